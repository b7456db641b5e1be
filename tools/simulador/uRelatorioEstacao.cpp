/*
 * Merges and serializes workstation reports, and classifies the message boxes they counted. soma
 * adds another report into this one, summing counters key by key and appending the id lists, so
 * duplicates across workstations stay visible to later checks. paraJson and deJson turn a report
 * into a JSON object and back using the same keys. EhMensagemDeConflito and EhMensagemInesperada
 * decide which counted boxes are lock conflicts and which are unexpected, and the summary counters
 * rely on them.
 */
#include "tools/simulador/uRelatorioEstacao.h"

#include "data/uDmTrevalo.h"
#include "lib/uLibrary.h"
#include "platform/fb/FbErro.h"

#include <QJsonArray>

namespace {

// Missing keys start at zero through operator[], so every key found in either map ends up in the
// destination.
void somaContador(QMap<QString, qint64>& destino, const QMap<QString, qint64>& origem) {
    for (auto i = origem.cbegin(); i != origem.cend(); ++i) {
        destino[i.key()] += i.value();
    }
}

QJsonObject contadorParaJson(const QMap<QString, qint64>& contador) {
    QJsonObject json;
    for (auto i = contador.cbegin(); i != contador.cend(); ++i) {
        json.insert(i.key(), i.value());
    }
    return json;
}

// toInteger keeps 64-bit counts; a non-numeric value reads as 0.
QMap<QString, qint64> contadorDeJson(const QJsonObject& json) {
    QMap<QString, qint64> contador;
    for (auto i = json.constBegin(); i != json.constEnd(); ++i) {
        contador.insert(i.key(), i.value().toInteger());
    }
    return contador;
}

QJsonArray inteirosParaJson(const QList<int>& valores) {
    QJsonArray json;
    for (const int v : valores) {
        json.append(v);
    }
    return json;
}

// A missing or non-array value gives an empty list.
QList<int> inteirosDeJson(const QJsonValue& json) {
    QList<int> valores;
    for (const QJsonValue& v : json.toArray()) {
        valores << v.toInt();
    }
    return valores;
}

} // namespace

// The conflict text is built once, from what TextoErroBanco gives for an fb::Erro carrying
// "40001", and kept in a function-local static. TDmTrevalo's table-in-use message also counts as a
// conflict.
bool EhMensagemDeConflito(const QString& texto) {
    static const QString kConflito =
        TextoErroBanco(fb::Erro(QString(), 0, QStringLiteral("40001")));
    return texto == kConflito || texto == TDmTrevalo::kMensagemMesaEmUso;
}

// Only boxes of kind Erro or Mensagem can be unexpected, and of those every text except a
// conflict's is.
bool EhMensagemInesperada(const QString& tipo, const QString& texto) {
    return (tipo == QLatin1String("Erro") || tipo == QLatin1String("Mensagem")) &&
           !EhMensagemDeConflito(texto);
}

QJsonObject ContaFechada::paraJson() const {
    return {{"id", id},
            {"status", status},
            {"valor", valor},
            {"soma", soma},
            {"itens", inteirosParaJson(itens)}};
}

ContaFechada ContaFechada::deJson(const QJsonObject& json) {
    return {json.value("id").toInt(), json.value("status").toInt(), json.value("valor").toDouble(),
            json.value("soma").toDouble(), inteirosDeJson(json.value("itens"))};
}

// Sums the counts of all kinds; an empty map gives 0.
qint64 RelatorioEstacao::total(const QMap<QString, qint64>& contador) {
    qint64 t = 0;
    for (const qint64 v : contador) {
        t += v;
    }
    return t;
}

qint64 RelatorioEstacao::mensagensInesperadas() const {
    qint64 t = 0;
    for (auto tipo = mensagens.cbegin(); tipo != mensagens.cend(); ++tipo) {
        for (auto texto = tipo->cbegin(); texto != tipo->cend(); ++texto) {
            t += EhMensagemInesperada(tipo.key(), texto.key()) ? texto.value() : 0;
        }
    }
    return t;
}

// Counts conflict texts under every kind of box, not only Erro and Mensagem.
qint64 RelatorioEstacao::conflitosMostrados() const {
    qint64 t = 0;
    for (const QMap<QString, qint64>& textos : mensagens) {
        for (auto i = textos.cbegin(); i != textos.cend(); ++i) {
            t += EhMensagemDeConflito(i.key()) ? i.value() : 0;
        }
    }
    return t;
}

// Counters add up, while the lists are appended without dropping duplicates.
void RelatorioEstacao::soma(const RelatorioEstacao& outro) {
    somaContador(operacoes, outro.operacoes);
    somaContador(gravadas, outro.gravadas);
    conflitos += outro.conflitos;
    for (auto i = outro.mensagens.cbegin(); i != outro.mensagens.cend(); ++i) {
        somaContador(mensagens[i.key()], i.value());
    }
    contas += outro.contas;
    itens += outro.itens;
    fechadas += outro.fechadas;
    falhas += outro.falhas;
}

QJsonObject RelatorioEstacao::paraJson() const {
    QJsonObject porTipo;
    for (auto i = mensagens.cbegin(); i != mensagens.cend(); ++i) {
        porTipo.insert(i.key(), contadorParaJson(i.value()));
    }
    QJsonArray jsonItens;
    for (const ItemCriado& item : itens) {
        // Each item is a two-element array [id, descricao], and deJson reads it back by position.
        jsonItens.append(QJsonArray{item.id, item.descricao});
    }
    QJsonArray jsonFechadas;
    for (const ContaFechada& c : fechadas) {
        jsonFechadas.append(c.paraJson());
    }
    return {{"operacoes", contadorParaJson(operacoes)},
            {"gravadas", contadorParaJson(gravadas)},
            {"conflitos", conflitos},
            {"mensagens", porTipo},
            {"contas", inteirosParaJson(contas)},
            {"itens", jsonItens},
            {"fechadas", jsonFechadas},
            {"falhas", QJsonArray::fromStringList(falhas)}};
}

// Reverses paraJson; a missing field leaves its member empty or zero.
RelatorioEstacao RelatorioEstacao::deJson(const QJsonObject& json) {
    RelatorioEstacao r;
    r.operacoes = contadorDeJson(json.value("operacoes").toObject());
    r.gravadas = contadorDeJson(json.value("gravadas").toObject());
    r.conflitos = json.value("conflitos").toInteger();
    const QJsonObject porTipo = json.value("mensagens").toObject();
    for (auto i = porTipo.constBegin(); i != porTipo.constEnd(); ++i) {
        r.mensagens.insert(i.key(), contadorDeJson(i.value().toObject()));
    }
    r.contas = inteirosDeJson(json.value("contas"));
    for (const QJsonValue& v : json.value("itens").toArray()) {
        const QJsonArray item = v.toArray();
        r.itens.append({item.at(0).toInt(), item.at(1).toString()});
    }
    for (const QJsonValue& v : json.value("fechadas").toArray()) {
        r.fechadas.append(ContaFechada::deJson(v.toObject()));
    }
    for (const QJsonValue& v : json.value("falhas").toArray()) {
        r.falhas << v.toString();
    }
    return r;
}
