/*
 * Gathers what the record of a cancelled item needs. It asks for a reason from a fixed list, then
 * a free text when the reason is the last one. When the settings require it for this item, it also
 * asks for a manager's name and password. The settings are read once per cancel. Wrong manager
 * passwords are counted per name in gTentativasGerente across cancels, and a count can impose a
 * wait. Giving up at any question, or a refusal, yields no record.
 */
#include "tables/uCancelamentoItem.h"

#include "data/uDmClientes.h"
#include "data/uSaidaProducao.h"
#include "data/uVerificaLogin.h"
#include "lib/uSessao.h"
#include "platform/print/uWindows1252.h"
#include "tables/uAjustesMesas.h"
#include "tables/uTentativasGerente.h"
#include "ui/uDialogos.h"

namespace {

const QString kTituloMotivo = QStringLiteral("Cancelamento do Item");
const QString kTituloGerente = QStringLiteral("Autorização do Gerente");
const QString kInvalido = QStringLiteral("Usuário ou senha inválidos. Verifique!!!");

// The name and password checked, the name's failures counted across cancels: the user of an
// allowed profile, or empty (each refusal told).
std::optional<QString> confereGerente(const QString& nome, const QString& senha) {
    const QString usuario = nome.trimmed().toUpper();
    // The wait is checked before the database is asked, so a blocked name gets no password check
    // at all, right or wrong.
    if (const int espera = gTentativasGerente.espera(usuario); espera > 0) {
        Dialogos::MostraAviso(QStringLiteral("A senha de %1 foi errada %2 vezes seguidas. Aguarde "
                                             "%3 segundos para tentar de novo.")
                                  .arg(usuario)
                                  .arg(gTentativasGerente.falhas(usuario))
                                  .arg(espera));
        return std::nullopt;
    }
    // A user without a password cannot authorise with an empty one.
    const LoginVerificado v =
        senha.isEmpty() ? LoginVerificado{} : VerificaLogin(*DmClientes, nome.trimmed(), senha);
    if (v.resultado != LoginVerificado::Resultado::Aceito) {
        // An unknown name, a deactivated user or a wrong password each count against the
        // upper-cased name. registraFalha returns the wait it imposes, or 0 while there is none.
        const int espera = gTentativasGerente.registraFalha(usuario);
        Dialogos::MostraAviso(
            espera == 0 ? kInvalido
                        : kInvalido + QStringLiteral("\n\nA senha de %1 foi errada %2 vezes "
                                                     "seguidas: a próxima tentativa só daqui a "
                                                     "%3 segundos.")
                                          .arg(usuario)
                                          .arg(gTentativasGerente.falhas(usuario))
                                          .arg(espera));
        return std::nullopt;
    }
    // The success is recorded before the profile check, so a user without the right is refused
    // without adding a failure.
    gTentativasGerente.registraAcerto(usuario);
    if (!PerfilTemDireito(v.idPerfil, kDireitoAutorizaCancelamento)) {
        Dialogos::MostraAviso(
            QStringLiteral("O usuário %1 não tem permissão para autorizar cancelamentos.")
                .arg(v.usuario));
        return std::nullopt;
    }
    return v.usuario;
}

// The name of a manager allowed to authorise, after at most kTentativasGerente attempts; empty
// when the user gave up or the attempts ran out.
std::optional<QString> autorizacaoGerente() {
    // Each pass asks for the name and then the password; cancelling either question ends the
    // process. Each refusal inside confereGerente uses up one pass.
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
        if (const std::optional<QString> gerente = confereGerente(*nome, *senha)) {
            return gerente;
        }
    }
    Dialogos::MostraAviso(QStringLiteral("Cancelamento não autorizado: as %1 tentativas se "
                                         "esgotaram. O item não foi cancelado.")
                              .arg(kTentativasGerente));
    return std::nullopt;
}

// The text of the reason "Outro", asked again with what was typed until it can be stored whole;
// empty when the user gave up or typed nothing (told).
std::optional<QString> textoDoMotivo() {
    QString digitado;
    for (;;) {
        const std::optional<QString> texto =
            Dialogos::InputBox(kTituloMotivo, QStringLiteral("Descreva o motivo:"), digitado);
        if (!texto) {
            return std::nullopt;
        }
        digitado = *texto;
        const QString motivo = texto->trimmed();
        // Blank text ends the cancel rather than asking again.
        if (motivo.isEmpty()) {
            Dialogos::MostraAviso(
                QStringLiteral("Descreva o motivo do cancelamento. O item não foi cancelado."));
            return std::nullopt;
        }
        // Both checks use the trimmed text, so surrounding spaces count neither as characters nor
        // toward the length; either refusal loops back.
        if (const QString fora = ForaDeWindows1252(motivo); !fora.isEmpty()) {
            Dialogos::MostraAviso(QStringLiteral("O motivo não pode ter estes caracteres: %1\n"
                                                 "Corrija o texto.")
                                      .arg(fora));
        } else if (motivo.size() > kTamanhoMotivoTexto) {
            Dialogos::MostraAviso(QStringLiteral("O motivo tem %1 caracteres; cabem %2. Resuma o "
                                                 "texto.")
                                      .arg(motivo.size())
                                      .arg(kTamanhoMotivoTexto));
        } else {
            return motivo;
        }
    }
}

} // namespace

const QStringList& MotivosCancelamento() {
    // PerguntaRegistroCancelamento finds "Outro" with constLast, so it must stay the last entry
    // for the free-text question to follow it.
    static const QStringList motivos{QStringLiteral("Desistência do cliente"),
                                     QStringLiteral("Erro de lançamento"), QStringLiteral("Demora"),
                                     QStringLiteral("Produto em falta"), QStringLiteral("Outro")};
    return motivos;
}

bool CancelamentoExigeGerente(const AjustesMesas& ajustes, int idItem) {
    // With exigeGerente off, no cancel needs a manager. With GERENTE_PARA=ENVIADOS, only a sent
    // item does, and the database is asked about the item only in that case.
    return ajustes.exigeGerente && (!ajustes.gerenteSoEnviados || ItemEnviadoProducao(idItem));
}

std::optional<RegistroCancelamento> PerguntaRegistroCancelamento(int idItem) {
    const AjustesMesas ajustes = LeAjustesMesas();
    // The record starts with the logged-in user and the station's name; the steps below fill in
    // the rest.
    RegistroCancelamento registro{gUsuario, {}, ajustes.estacao};
    const std::optional<QString> motivo = Dialogos::Escolhe(
        kTituloMotivo, QStringLiteral("Motivo do cancelamento:"), MotivosCancelamento());
    if (!motivo) {
        return std::nullopt;
    }
    registro.motivo = *motivo;
    // Only the last reason asks for a free text.
    if (*motivo == MotivosCancelamento().constLast()) {
        const std::optional<QString> texto = textoDoMotivo();
        if (!texto) {
            return std::nullopt;
        }
        registro.motivoTexto = *texto;
    }
    // The manager is asked for last, so giving up on the reason never uses up a password attempt.
    if (CancelamentoExigeGerente(ajustes, idItem)) {
        const std::optional<QString> gerente = autorizacaoGerente();
        if (!gerente) {
            return std::nullopt;
        }
        registro.autorizadoPor = *gerente;
    }
    return registro;
}
