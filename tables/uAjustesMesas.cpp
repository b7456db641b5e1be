/*
 * Reads mesas.ini anew on every call into AjustesMesas. ExtrasDaConta turns those settings into a
 * bill's service charge, cover charge and guest count, asking for the count only when a setting
 * needs it.
 */
#include "tables/uAjustesMesas.h"

#include "lib/uFormatacao.h"
#include "lib/uPastas.h"
#include "platform/ini/uArquivoIni.h"
#include "ui/uDialogos.h"

#include <QSysInfo>

namespace {

constexpr int kMaximoPessoas = 99;

double valor(const ArquivoIni& ini, const QString& secao, const QString& chave) {
    const std::optional<double> lido = StrToFloatBR(ini.leTexto(secao, chave, QString()));
    // An unreadable value and one at or below zero both become 0, so a charge is on only with a
    // positive amount.
    return lido && *lido > 0 ? *lido : 0;
}

bool sim(const ArquivoIni& ini, const QString& secao, const QString& chave) {
    // Only "S" turns a flag on, after trimming and upper-casing: " s " counts, while "SIM" or a
    // missing key does not.
    return ini.leTexto(secao, chave, QString()).trimmed().toUpper() == QLatin1String("S");
}

} // namespace

AjustesMesas LeAjustesMesas() {
    const ArquivoIni ini(CaminhoPrograma(QStringLiteral("mesas.ini")));
    const QString conta = QStringLiteral("CONTA");
    AjustesMesas a;
    a.taxaServico = valor(ini, conta, QStringLiteral("TAXA_SERVICO"));
    a.couvert = valor(ini, conta, QStringLiteral("COUVERT"));
    a.perguntaPessoas = sim(ini, conta, QStringLiteral("PERGUNTA_PESSOAS"));
    a.exigeGerente = sim(ini, QStringLiteral("CANCELAMENTO"), QStringLiteral("EXIGE_GERENTE"));
    // Any value other than ENVIADOS, including a missing key, leaves every cancel needing the
    // manager.
    a.gerenteSoEnviados =
        ini.leTexto(QStringLiteral("CANCELAMENTO"), QStringLiteral("GERENTE_PARA"), QString())
            .trimmed()
            .toUpper() == QLatin1String("ENVIADOS");
    a.estacao = ini.leTexto(QStringLiteral("ESTACAO"), QStringLiteral("NOME"), QString()).trimmed();
    if (a.estacao.isEmpty()) {
        a.estacao = QSysInfo::machineHostName();
    }
    return a;
}

std::optional<ExtrasConta> ExtrasDaConta() {
    const AjustesMesas ajustes = LeAjustesMesas();
    // The bill starts with one guest, which stands when no question is asked.
    ExtrasConta extras{ajustes.taxaServico, ajustes.couvert, 1};
    // A cover charge is charged per guest: with one set the guests are always asked for.
    if (!ajustes.perguntaPessoas && ajustes.couvert <= 0) {
        return extras;
    }
    const std::optional<QString> resposta = Dialogos::InputBox(
        QStringLiteral("Conta da Mesa"), QStringLiteral("Número de pessoas:"), QStringLiteral("1"));
    if (!resposta) {
        return std::nullopt;
    }
    bool ok = false;
    // toInt fails on empty text or text like "2,5". The range check then refuses "0" or "100" with
    // a warning and returns no extras.
    extras.pessoas = resposta->trimmed().toInt(&ok);
    if (!ok || extras.pessoas < 1 || extras.pessoas > kMaximoPessoas) {
        Dialogos::MostraAviso(
            QStringLiteral("Número de pessoas inválido. Informe um número de 1 a %1.")
                .arg(kMaximoPessoas));
        return std::nullopt;
    }
    return extras;
}
