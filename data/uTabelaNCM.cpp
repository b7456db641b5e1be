/*
 * Fetches the published NCM list, reads it into codes and replaces the NCM table with them.
 * BaixaListaNCM returns the raw bytes over http or https. LeListaNCM turns them into eight-digit
 * codes still in force, one per code. SubstituiTabelaNCM writes that list in one transaction:
 * codes not listed are deleted, and listed ones are updated or inserted. Each refusal throws
 * std::runtime_error with a message for the user.
 */
#include "data/uTabelaNCM.h"

#include "platform/fb/FbComando.h"
#include "platform/fb/FbTransacao.h"
#include "platform/print/uWindows1252.h"

#include <QEventLoop>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>
#include <memory>
#include <stdexcept>

namespace {

constexpr qsizetype kTamanhoDescricao = 2048; // NCM.DESCRICAO
constexpr qint64 kMegabyte = qint64{1024} * 1024;
constexpr qint64 kLimiteDownload = 64 * kMegabyte; // the published list is a few megabytes
// A transfer timeout: the download is aborted after two minutes with no bytes received, not after
// two minutes in total.
constexpr int kEsperaDownload = 120000;            // milliseconds without data

[[noreturn]] void recusa(const QString& motivo) {
    throw std::runtime_error(motivo.toStdString());
}

// An optional date of the list: empty is none; anything else must be dd/mm/yyyy.
QDate data(const QJsonObject& item, const char* chave, const QString& codigo) {
    // A missing or blank value gives an invalid QDate, meaning that the code has no start or no
    // end.
    const QString texto = item.value(QLatin1String(chave)).toString().trimmed();
    if (texto.isEmpty()) {
        return {};
    }
    // "dd" and "MM" need two digits, so "1/1/2022" is refused while "01/01/2022" is read.
    const QDate d = QDate::fromString(texto, QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid()) {
        recusa(QStringLiteral("a data \"%1\" (%2) do código %3 não está no formato dd/mm/aaaa.")
                   .arg(texto, QLatin1String(chave), codigo));
    }
    return d;
}

// The description as the table keeps it: its length, and "?" for what the code page lacks.
QString descricaoGravavel(QString descricao) {
    // Each character that ForaDeWindows1252 reports is replaced by '?' everywhere it occurs, and
    // the result is then cut to the column's 2048 characters.
    for (const QChar c : ForaDeWindows1252(descricao)) {
        descricao.replace(c, QLatin1Char('?'));
    }
    return descricao.left(kTamanhoDescricao);
}

} // namespace

QList<CodigoNCM> LeListaNCM(const QByteArray& json, const QDate& hoje) {
    // Blank or whitespace-only input is refused before JSON parsing, with a clearer message.
    if (json.trimmed().isEmpty()) {
        recusa(QStringLiteral("o arquivo está vazio."));
    }
    QJsonParseError erro{};
    const QJsonDocument documento = QJsonDocument::fromJson(json, &erro);
    if (erro.error != QJsonParseError::NoError) {
        recusa(QStringLiteral("o arquivo não é um JSON válido (%1, no caractere %2).")
                   .arg(erro.errorString())
                   .arg(erro.offset));
    }
    // On a non-object document object() is empty, so the value is undefined; both cases get the
    // same refusal.
    const QJsonValue lista = documento.object().value(QLatin1String("Nomenclaturas"));
    if (!documento.isObject() || !lista.isArray()) {
        recusa(QStringLiteral("o arquivo não traz a lista \"Nomenclaturas\" da tabela NCM."));
    }
    static const QRegularExpression oitoDigitos(QStringLiteral("^[0-9]{8}$"));
    QList<CodigoNCM> codigos;
    QHash<QString, qsizetype> posicoes;
    const QJsonArray itens = lista.toArray();
    for (qsizetype i = 0; i < itens.size(); ++i) {
        const QJsonObject item = itens[i].toObject();
        const QJsonValue codigoJson = item.value(QLatin1String("Codigo"));
        if (!itens[i].isObject() || !codigoJson.isString()) {
            recusa(QStringLiteral("o item %1 da lista \"Nomenclaturas\" não tem \"Codigo\".")
                       .arg(i + 1));
        }
        // "0101.10.10" becomes "01011010". The messages quote the code as it was written in the
        // file.
        const QString codigo = codigoJson.toString().trimmed().remove(QLatin1Char('.'));
        // Dates are checked before the skip below, so a malformed date on a chapter or an expired
        // code is refused all the same.
        const QDate inicio = data(item, "Data_Inicio", codigoJson.toString());
        const QDate fim = data(item, "Data_Fim", codigoJson.toString());
        // Chapters, headings and subheadings have fewer digits: only full codes are used.
        if (!oitoDigitos.match(codigo).hasMatch() || (fim.isValid() && fim < hoje)) {
            continue;
        }
        CodigoNCM c{codigo,
                    descricaoGravavel(item.value(QLatin1String("Descricao")).toString().trimmed()),
                    inicio, fim};
        // A repeated code replaces the earlier entry in the same position, so the last entry wins
        // and the first order stays.
        if (const auto p = posicoes.constFind(codigo); p != posicoes.constEnd()) {
            codigos[*p] = std::move(c);
        } else {
            posicoes.insert(codigo, codigos.size());
            codigos.append(std::move(c));
        }
    }
    // A list with no usable code is refused here.
    if (codigos.isEmpty()) {
        recusa(QStringLiteral("a lista não tem nenhum código NCM de 8 dígitos em vigor."));
    }
    return codigos;
}

QByteArray BaixaListaNCM(const QString& endereco) {
    const QUrl url(endereco.trimmed(), QUrl::StrictMode);
    if (!url.isValid() ||
        (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
        recusa(QStringLiteral("o endereço de download \"%1\" não é um endereço http ou https. "
                              "Corrija ENDERECO_CONSULTA_NCM em ajustes.ini.")
                   .arg(endereco));
    }
    QNetworkAccessManager rede;
    QNetworkRequest pedido(url);
    pedido.setTransferTimeout(kEsperaDownload);
    // Redirects are followed except those from https to http.
    pedido.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                        QNetworkRequest::NoLessSafeRedirectPolicy);
    // Declared after the manager, so the reply is deleted before the manager when the function
    // returns or throws.
    const std::unique_ptr<QNetworkReply> resposta(rede.get(pedido));
    QByteArray dados;
    bool grandeDemais = false;
    // Gathers the data as it arrives. Past 64 MB it sets the flag and aborts, which also ends the
    // reply with an error; that is why the flag is checked before the error below.
    QObject::connect(resposta.get(), &QNetworkReply::readyRead, resposta.get(), [&] {
        dados += resposta->readAll();
        if (dados.size() > kLimiteDownload) {
            grandeDemais = true;
            resposta->abort();
        }
    });
    QEventLoop espera;
    QObject::connect(resposta.get(), &QNetworkReply::finished, &espera, &QEventLoop::quit);
    // Skips the wait when the reply has already finished, since its finished signal would not come
    // again. User input is held back while the loop runs.
    if (!resposta->isFinished()) {
        espera.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (grandeDemais) {
        recusa(QStringLiteral("o arquivo de %1 passa de %2 MB e não é a tabela NCM.")
                   .arg(endereco)
                   .arg(kLimiteDownload / kMegabyte));
    }
    if (resposta->error() != QNetworkReply::NoError) {
        recusa(QStringLiteral("não foi possível baixar a tabela de %1. Verifique a conexão com a "
                              "internet e o endereço ENDERECO_CONSULTA_NCM em ajustes.ini, ou "
                              "escolha um arquivo já baixado. (%2)")
                   .arg(endereco, resposta->errorString()));
    }
    // Appends whatever readyRead has not yet taken.
    return dados + resposta->readAll();
}

int SubstituiTabelaNCM(fb::Conexao& conexao, const QList<CodigoNCM>& codigos) {
    fb::Transacao t(conexao);
    QSet<QString> listados;
    for (const CodigoNCM& c : codigos) {
        listados.insert(c.codigo);
    }
    // The codes to delete are collected first, and the select is finished and destroyed at the
    // block's end, before the deletes run.
    QStringList fora;
    {
        fb::Comando atuais(t, QStringLiteral("select distinct ncm.codigo from ncm"));
        atuais.executa();
        while (atuais.proxima()) {
            if (const QString codigo = atuais.valor(0).toString(); !listados.contains(codigo)) {
                fora << codigo;
            }
        }
    }
    // Deletes every row of a code that is not listed, exception rows included.
    fb::Comando exclui(t, QStringLiteral("delete from ncm where ncm.codigo = :pCodigo"));
    for (const QString& codigo : std::as_const(fora)) {
        exclui.define(QStringLiteral("pCodigo"), codigo);
        exclui.executa();
    }
    // Only the row with excecao 0 is updated. When none exists the insert adds one with excecao 0
    // and tabela 0, even if the code has exception rows.
    fb::Comando altera(t, QStringLiteral("update ncm set descricao = :pDescricao, "
                                         "vigenciainicio = :pInicio, vigenciafim = :pFim "
                                         "where ncm.codigo = :pCodigo and ncm.excecao = 0"));
    fb::Comando insere(t, QStringLiteral("insert into ncm (codigo, excecao, tabela, descricao, "
                                         "vigenciainicio, vigenciafim) values (:pCodigo, 0, 0, "
                                         ":pDescricao, :pInicio, :pFim)"));
    for (const CodigoNCM& c : codigos) {
        // Both statements get the same parameters for each code, so the insert is ready when the
        // update changes no row.
        for (fb::Comando* comando : {&altera, &insere}) {
            comando->define(QStringLiteral("pCodigo"), c.codigo);
            comando->define(QStringLiteral("pDescricao"), c.descricao);
            comando->define(QStringLiteral("pInicio"),
                            c.inicio.isValid() ? QVariant(c.inicio) : QVariant());
            comando->define(QStringLiteral("pFim"), c.fim.isValid() ? QVariant(c.fim) : QVariant());
        }
        altera.executa();
        if (altera.linhasAfetadas() == 0) {
            insere.executa();
        }
    }
    t.commit();
    // The number of codes in the list, not the number of rows changed.
    return static_cast<int>(codigos.size());
}
