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
        if (pSeguido.inicio == pEstado.inicio) {
            return {};
        }
        // Begun again since it was seen, or begun while the spooler could not be asked, which
        // is how a restarted spooler sends again what it was printing when it stopped.
        if (pSeguido.inicio != 0 || pSeguido.semResposta) {
            return {Acao::Interrompido, QStringLiteral("%1 recomeçado pelo spooler").arg(trabalho),
                    true};
        }
        return {Acao::AnotaInicio, {}, false};
    case Fase::Interrompido:
        return {Acao::Interrompido, interrompido, true};
    case Fase::Concluido:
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
