#include "data/uAgenteProducaoCups.h"

namespace {

QString comMotivo(const QString& texto, const QString& motivo) {
    return motivo.isEmpty() ? texto : QStringLiteral("%1: %2").arg(texto, motivo);
}

} // namespace

DecisaoTrabalho DecideTrabalho(const TrabalhoSeguido& pSeguido, const EstadoTrabalhoCups& pEstado) {
    using Acao = DecisaoTrabalho::Acao;
    using Fase = EstadoTrabalhoCups::Fase;
    const QString trabalho = QStringLiteral("trabalho %1 da fila %2")
                                 .arg(pSeguido.trabalho.id)
                                 .arg(pSeguido.trabalho.fila);
    const QString interrompido =
        comMotivo(QStringLiteral("%1 interrompido").arg(trabalho), pEstado.motivo);
    // Some of it may have reached the printer.
    const bool comecou = pEstado.inicio != 0 || pSeguido.inicio != 0 || pSeguido.semResposta;
    switch (pEstado.fase) {
    case Fase::SemResposta:
        return {pSeguido.semResposta ? Acao::Segue : Acao::AnotaSemResposta, pEstado.motivo, false};
    case Fase::Aguardando:
        // Seen printing before: the spooler put it back without saying it had begun.
        return pSeguido.inicio != 0 ? DecisaoTrabalho{Acao::Interrompido, interrompido, true}
                                    : DecisaoTrabalho{};
    case Fase::Imprimindo:
        // Begun again since it was seen, or going to the printer across a time the spooler could
        // not be asked: a restarted spooler sends again from its start what it was printing when
        // it stopped, within the same second or later.
        if (pSeguido.semResposta || (pSeguido.inicio != 0 && pSeguido.inicio != pEstado.inicio)) {
            return {Acao::Interrompido, QStringLiteral("%1 recomeçado pelo spooler").arg(trabalho),
                    true};
        }
        if (pSeguido.inicio == pEstado.inicio) {
            return {};
        }
        return {Acao::AnotaInicio, {}, false};
    case Fase::Interrompido:
        return {Acao::Interrompido, interrompido, true};
    case Fase::Concluido:
        // Seen going to the printer, then begun again or across a time the spooler could not be
        // asked: it may have gone out whole after a torn copy, which calls for a reprint.
        if (pSeguido.inicio != 0 && (pSeguido.semResposta || pEstado.inicio != pSeguido.inicio)) {
            return {Acao::Interrompido,
                    QStringLiteral("%1 recomeçado pelo spooler e impresso inteiro de novo")
                        .arg(trabalho),
                    true};
        }
        return {Acao::Impresso, {}, false};
    case Fase::Cancelado:
        return {Acao::Falhou,
                comMotivo(QStringLiteral("%1 cancelado no spooler").arg(trabalho), pEstado.motivo),
                comecou};
    case Fase::Abortado:
        return {Acao::Falhou,
                comMotivo(QStringLiteral("o spooler desistiu do %1").arg(trabalho), pEstado.motivo),
                comecou};
    case Fase::Sumiu:
        // It may have printed whole, in part or not at all.
        return {Acao::Falhou, comMotivo(trabalho, pEstado.motivo), true};
    }
    return {};
}
