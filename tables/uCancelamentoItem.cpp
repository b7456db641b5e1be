#include "tables/uCancelamentoItem.h"

#include "data/uDmClientes.h"
#include "data/uSaidaProducao.h"
#include "data/uVerificaLogin.h"
#include "lib/uSessao.h"
#include "tables/uAjustesMesas.h"
#include "ui/uDialogos.h"

namespace {

const QString kTituloMotivo = QStringLiteral("Cancelamento do Item");
const QString kTituloGerente = QStringLiteral("Autorização do Gerente");

// The name of a manager allowed to authorise, after at most kTentativasGerente attempts; empty
// when the user gave up or the attempts ran out.
std::optional<QString> autorizacaoGerente() {
    for (int tentativa = 1; tentativa <= kTentativasGerente; ++tentativa) {
        const std::optional<QString> nome = Dialogos::InputBox(
            kTituloGerente, QStringLiteral("Usuário que autoriza o cancelamento:"));
        if (!nome) {
            return std::nullopt;
        }
        const std::optional<QString> senha = Dialogos::InputSenha(
            kTituloGerente, QStringLiteral("Senha de %1:").arg(nome->trimmed().toUpper()));
        if (!senha) {
            return std::nullopt;
        }
        // A user without a password cannot authorise with an empty one.
        const LoginVerificado v = senha->isEmpty()
                                      ? LoginVerificado{}
                                      : VerificaLogin(*DmClientes, nome->trimmed(), *senha);
        if (v.resultado != LoginVerificado::Resultado::Aceito) {
            Dialogos::MostraAviso(QStringLiteral("Usuário ou senha inválidos. Verifique!!!"));
        } else if (!PerfilTemDireito(v.idPerfil, kDireitoAutorizaCancelamento)) {
            Dialogos::MostraAviso(
                QStringLiteral("O usuário %1 não tem permissão para autorizar cancelamentos.")
                    .arg(v.usuario));
        } else {
            return v.usuario;
        }
    }
    Dialogos::MostraAviso(QStringLiteral("Cancelamento não autorizado: as %1 tentativas se "
                                         "esgotaram. O item não foi cancelado.")
                              .arg(kTentativasGerente));
    return std::nullopt;
}

} // namespace

const QStringList& MotivosCancelamento() {
    static const QStringList motivos{QStringLiteral("Desistência do cliente"),
                                     QStringLiteral("Erro de lançamento"), QStringLiteral("Demora"),
                                     QStringLiteral("Produto em falta"), QStringLiteral("Outro")};
    return motivos;
}

bool CancelamentoExigeGerente(int idItem) {
    // Where the kitchen and the bar get tickets, only what they may already have prepared needs
    // a manager; elsewhere every item does.
    return !ProducaoEmUso() || ItemEnviadoProducao(idItem);
}

std::optional<RegistroCancelamento> PerguntaRegistroCancelamento(int idItem) {
    const AjustesMesas ajustes = LeAjustesMesas();
    RegistroCancelamento registro{gUsuario, {}, ajustes.estacao};
    const std::optional<QString> motivo = Dialogos::Escolhe(
        kTituloMotivo, QStringLiteral("Motivo do cancelamento:"), MotivosCancelamento());
    if (!motivo) {
        return std::nullopt;
    }
    registro.motivo = *motivo;
    if (*motivo == MotivosCancelamento().constLast()) {
        const std::optional<QString> texto =
            Dialogos::InputBox(kTituloMotivo, QStringLiteral("Descreva o motivo:"));
        if (!texto) {
            return std::nullopt;
        }
        registro.motivoTexto = texto->trimmed();
        if (registro.motivoTexto.isEmpty()) {
            Dialogos::MostraAviso(
                QStringLiteral("Descreva o motivo do cancelamento. O item não foi cancelado."));
            return std::nullopt;
        }
    }
    if (ajustes.exigeGerente && CancelamentoExigeGerente(idItem)) {
        const std::optional<QString> gerente = autorizacaoGerente();
        if (!gerente) {
            return std::nullopt;
        }
        registro.autorizadoPor = *gerente;
    }
    return registro;
}
