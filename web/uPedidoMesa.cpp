/*
 * Reads a table order from a JSON body, checks it and writes it to the table's account at most
 * once per key. LePedidoMesa turns the body into a PedidoMesa or a 400 answer naming the bad
 * field; ResumoPedido hashes the order's content. EnviaPedidoMesa first returns any answer
 * recorded under the key, then checks each line against produtos in a read transaction, and
 * finally opens the table or adds to its account through TDmTrevalo. There the registra callback
 * checks the account's table and inserts the key's record in the transaction it is handed. A
 * repeated key with the same content gets the recorded answer with repetido true; with different
 * content it gets 422.
 */
#include "web/uPedidoMesa.h"

#include "data/uDmTrevalo.h"
#include "lib/uFormatacao.h"
#include "lib/uLibrary.h"
#include "lib/uProdutos.h"
#include "platform/fb/FbComando.h"
#include "platform/fb/FbErro.h"
#include "platform/fb/FbTransacao.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <climits>
#include <cmath>
#include <optional>

namespace {

// Composite lines keep at most this many characters of the product's description.
constexpr qsizetype kTamanhoDescricaoComposto = 20;

// Why a body is not an order: the field and what is wrong with it.
struct Recusa {
    // The field's path, such as itens[2].composto[0].gramas, sent back as campo in the 400 answer.
    QString campo;
    QString mensagem;
};

// The object's fields must all be among the known ones.
void soCampos(const QJsonObject& o, const QStringList& conhecidos, const QString& onde) {
    // Any key outside the list throws, so a misspelled field is refused instead of ignored.
    for (auto it = o.begin(); it != o.end(); ++it) {
        if (!conhecidos.contains(it.key())) {
            throw Recusa{onde + it.key(), QStringLiteral("Campo desconhecido.")};
        }
    }
}

// Requires a JSON number with no fractional part, from minimo to maximo. A missing field is an
// undefined value, not a double, and is refused the same way: 3.0 passes as 3, while 3.5, "3" or
// an absent field throw.
qint64 inteiro(const QJsonObject& o, const QString& nome, qint64 minimo, qint64 maximo,
               const QString& onde) {
    const QJsonValue v = o.value(nome);
    const double d = v.toDouble();
    if (!v.isDouble() || !std::isfinite(d) || d != std::trunc(d) ||
        d < static_cast<double>(minimo) || d > static_cast<double>(maximo)) {
        throw Recusa{
            onde + nome,
            QStringLiteral("Deve ser um número inteiro de %1 a %2.").arg(minimo).arg(maximo)};
    }
    return static_cast<qint64>(d);
}

QJsonArray lista(const QJsonObject& o, const QString& nome, qsizetype maximo, const QString& onde) {
    const QJsonValue v = o.value(nome);
    // An empty list is refused as well as one longer than maximo.
    if (!v.isArray() || v.toArray().isEmpty() || v.toArray().size() > maximo) {
        throw Recusa{onde + nome,
                     QStringLiteral("Deve ser uma lista de 1 a %1 itens.").arg(maximo)};
    }
    return v.toArray();
}

QJsonObject objeto(const QJsonValue& v, const QString& onde) {
    if (!v.isObject()) {
        throw Recusa{onde, QStringLiteral("Deve ser um objeto.")};
    }
    return v.toObject();
}

// {"produto": ID, "quant": units} or {"produto": ID, "gramas": grams}; in a composite sale a
// product sold by the unit goes once, so "quant" is not accepted there.
LinhaPedido leLinha(const QJsonObject& o, bool composto, const QString& onde) {
    soCampos(o,
             composto ? QStringList{QStringLiteral("produto"), QStringLiteral("gramas")}
                      : QStringList{QStringLiteral("produto"), QStringLiteral("quant"),
                                    QStringLiteral("gramas")},
             onde);
    LinhaPedido l;
    // produto is required in every line; inteiro throws when it is missing.
    l.idProduto = static_cast<int>(inteiro(o, QStringLiteral("produto"), 1, INT_MAX, onde));
    const bool temQuant = o.contains(QStringLiteral("quant"));
    const bool temGramas = o.contains(QStringLiteral("gramas"));
    if (temQuant && temGramas) {
        throw Recusa{onde + QStringLiteral("gramas"),
                     QStringLiteral("Informe a quantidade ou o peso, não os dois.")};
    }
    if (temGramas) {
        // Grams are whole numbers from 1 to TDmTrevalo::kGramasMaximo.
        l.gramas = static_cast<int>(inteiro(o, QStringLiteral("gramas"), 1,
                                            static_cast<qint64>(TDmTrevalo::kGramasMaximo), onde));
    } else if (temQuant) {
        const QJsonValue v = o.value(QStringLiteral("quant"));
        // 1.5 passes; 1.2345 is refused because 1234.5 is not whole within 1e-6; 0 and negatives
        // are refused.
        const double q = v.toDouble();
        // Thousandths at most, as the board shows and stores them.
        if (!v.isDouble() || !std::isfinite(q) || q <= 0 || q > TDmTrevalo::kQuantidadeMaxima ||
            std::abs(q * 1000 - std::round(q * 1000)) > 1e-6) {
            throw Recusa{
                onde + QStringLiteral("quant"),
                QStringLiteral("A quantidade deve ser maior que zero e no máximo %1, "
                               "com até três casas decimais.")
                    .arg(FormatFloatBR(QStringLiteral("#,##0"), TDmTrevalo::kQuantidadeMaxima))};
        }
        l.quant = q;
    } else if (!composto) {
        throw Recusa{onde + QStringLiteral("quant"), QStringLiteral("Informe a quantidade.")};
    }
    return l;
}

PedidoMesa lePedido(const QJsonObject& raiz) {
    soCampos(raiz,
             {QStringLiteral("chave"), QStringLiteral("mesa"), QStringLiteral("conta"),
              QStringLiteral("itens")},
             {});
    // Static, so the pattern is built once for every call.
    static const QRegularExpression formaChave(QStringLiteral("^[A-Za-z0-9_-]{16,64}$"));
    const QJsonValue chave = raiz.value(QStringLiteral("chave"));
    if (!chave.isString() || !formaChave.match(chave.toString()).hasMatch()) {
        throw Recusa{QStringLiteral("chave"),
                     QStringLiteral("A chave do pedido deve ter de 16 a 64 letras, algarismos, "
                                    "\"-\" ou \"_\".")};
    }
    PedidoMesa p;
    p.chave = chave.toString();
    p.idMesa = static_cast<int>(inteiro(raiz, QStringLiteral("mesa"), 1, INT_MAX, {}));
    // conta 0 asks for the table to be opened; any other value names the account the phone saw.
    p.idConta = static_cast<int>(inteiro(raiz, QStringLiteral("conta"), 0, INT_MAX, {}));
    // Counts lines across all groups, so each part of a composite sale counts: two composites of
    // 30 parts make 60 lines.
    qsizetype linhas = 0;
    const QJsonArray itens = lista(raiz, QStringLiteral("itens"), kLinhasPorPedido, {});
    for (qsizetype i = 0; i < itens.size(); ++i) {
        const QString onde = QStringLiteral("itens[%1].").arg(i);
        // onde without its final dot names the item itself, such as itens[3].
        const QJsonObject item = objeto(itens.at(i), onde.chopped(1));
        GrupoPedido g;
        // An item with a composto key may carry no other field; one without it is read as a single
        // line.
        if (item.contains(QStringLiteral("composto"))) {
            soCampos(item, {QStringLiteral("composto")}, onde);
            g.composto = true;
            const QJsonArray partes =
                lista(item, QStringLiteral("composto"), kLinhasPorPedido, onde);
            for (qsizetype j = 0; j < partes.size(); ++j) {
                const QString ondeParte = onde + QStringLiteral("composto[%1]").arg(j);
                g.linhas.append(
                    leLinha(objeto(partes.at(j), ondeParte), true, ondeParte + QLatin1Char('.')));
            }
        } else {
            g.linhas.append(leLinha(item, false, onde));
        }
        linhas += g.linhas.size();
        if (linhas > kLinhasPorPedido) {
            throw Recusa{
                QStringLiteral("itens"),
                QStringLiteral("Um pedido leva no máximo %1 linhas.").arg(kLinhasPorPedido)};
        }
        p.grupos.append(g);
    }
    return p;
}

// --- writing

struct ProdutoLido {
    QString descricao;
    double preco = 0;
    bool aGranel = false;
    bool ativo = false;
    bool simples = false;   // offered by the lookup of single items
    bool compoe = false;    // offered by the lookup of composite sales
    bool principal = false; // a composite sale's dish, the additions go under it
    QString iat;            // how its line totals are cut to cents
};

// Reuses one prepared statement, binding pID again for each product; an id not in produtos gives
// nullopt. ativo needs 'T'. simples needs tipoprod 0 and item_a_compor 'N'; compoe takes any
// nonzero tipoprod or item_a_compor 'S'; principal is any nonzero tipoprod. A product with
// tipoprod 0 and item_a_compor neither 'S' nor 'N' fits neither kind of sale.
std::optional<ProdutoLido> leProduto(fb::Comando& c, int id) {
    c.define(QStringLiteral("pID"), id);
    c.executa();
    if (!c.proxima()) {
        return std::nullopt;
    }
    const int tipo = c.valor(4).toInt();
    const bool aCompor = c.valor(5).toString() == QLatin1String("S");
    return ProdutoLido{c.valor(0).toString(),
                       c.valor(1).toDouble(),
                       c.valor(2).toString() == QLatin1String("S"),
                       c.valor(3).toString() == QLatin1String("T"),
                       tipo == 0 && c.valor(5).toString() == QLatin1String("N"),
                       tipo != 0 || aCompor,
                       tipo != 0,
                       c.valor(6).toString()};
}

struct ItensResolvidos {
    QString numeroMesa;
    QList<TDmTrevalo::ItemMesa> itens;
};

// The order's lines as the registration windows would write them, with the products' own
// descriptions and prices; or why one of them cannot be sold.
std::variant<ItensResolvidos, RespostaApi> resolve(fb::Conexao& conexao, const PedidoMesa& pedido) {
    // Every line is read in one read transaction; the first failing line ends the loop with 422
    // (404 for an unknown table), and nothing is written.
    fb::Transacao t(conexao, fb::Transacao::Modo::Leitura);
    fb::Comando mesa(t, QStringLiteral("select m.numero_mesa from mesas m where m.id = :pID"));
    mesa.define(QStringLiteral("pID"), pedido.idMesa);
    mesa.executa();
    if (!mesa.proxima()) {
        return ErroApi(404, QStringLiteral("mesa_inexistente"),
                       QStringLiteral("A mesa %1 não está cadastrada.").arg(pedido.idMesa));
    }
    ItensResolvidos r{mesa.valor(0).toString(), {}};
    fb::Comando produto(t, QStringLiteral("select p.descricao, p.preco_venda, p.a_granel, p.ativo, "
                                          "p.tipoprod, p.item_a_compor, p.iat from produtos p "
                                          "where p.id = :pID"));
    const auto recusa = [](const QString& mensagem) {
        return ErroApi(422, QStringLiteral("produto_invalido"), mensagem);
    };
    for (const GrupoPedido& g : pedido.grupos) {
        for (qsizetype i = 0; i < g.linhas.size(); ++i) {
            const LinhaPedido& l = g.linhas[i];
            const std::optional<ProdutoLido> p = leProduto(produto, l.idProduto);
            if (!p || !p->ativo) {
                return recusa(
                    QStringLiteral("O produto %1 não existe ou está inativo.").arg(l.idProduto));
            }
            // A composite line needs a product offered for composite sales, a single line one
            // offered for single items.
            if (g.composto ? !p->compoe : !p->simples) {
                return recusa(g.composto ? QStringLiteral("O produto %1 - %2 não é vendido em "
                                                          "pratos compostos.")
                                               .arg(l.idProduto)
                                               .arg(p->descricao)
                                         : QStringLiteral("O produto %1 - %2 só é vendido em "
                                                          "pratos compostos.")
                                               .arg(l.idProduto)
                                               .arg(p->descricao));
            }
            // One dish, first, and its additions after it: the ticket prints the additions under
            // the first line.
            if (g.composto && p->principal != (i == 0)) {
                return recusa(QStringLiteral("Um prato composto leva exatamente um produto "
                                             "principal, o primeiro, e depois só os adicionais."));
            }
            // Grams are required exactly for products sold by weight: grams for a unit product, or
            // none for a weighed one, is refused.
            if (p->aGranel != (l.gramas > 0)) {
                return recusa(
                    p->aGranel ? QStringLiteral("Informe o peso em gramas de %1.").arg(p->descricao)
                               : QStringLiteral("%1 é vendido por unidade: informe a "
                                                "quantidade.")
                                     .arg(p->descricao));
            }
            // A single item must have its price, as the simple window checks.
            if (!g.composto && p->preco <= 0) {
                return recusa(QStringLiteral("É necessários informar todos os dados!!!"));
            }
            // Weight becomes the quantity in kilograms, 350 grams giving 0.350; a unit product in
            // a composite counts as 1; otherwise the quant sent is used.
            const double quant = l.gramas > 0 ? l.gramas / 1000.0 : (g.composto ? 1 : l.quant);
            // In a composite sale the lines after the main product are its additions, printed
            // under it in its sector's ticket.
            r.itens.append(
                {l.idProduto,
                 g.composto ? p->descricao.left(kTamanhoDescricaoComposto) : p->descricao, quant,
                 p->preco, TotalLinhaCentavos(p->preco * quant, p->iat), g.composto && i > 0});
        }
    }
    t.commit();
    return r;
}

struct Registro {
    int idConta = 0;
    int idMesa = 0;
    int itens = 0;
    double total = 0;
    QByteArray resumo;
};

// Gives nullopt when no order is recorded under the key.
std::optional<Registro> leRegistro(fb::Conexao& conexao, const QString& chave) {
    fb::Transacao t(conexao, fb::Transacao::Modo::Leitura);
    fb::Comando c(t, QStringLiteral("select r.id_conta, r.id_mesa, r.itens, r.total, r.resumo "
                                    "from mesas_pedidos_web r "
                                    "where r.chave = :pChave"));
    c.define(QStringLiteral("pChave"), chave);
    c.executa();
    if (!c.proxima()) {
        return std::nullopt;
    }
    return Registro{c.valor(0).toInt(), c.valor(1).toInt(), c.valor(2).toInt(),
                    c.valor(3).toDouble(), c.valor(4).toString().toLatin1()};
}

// Both a fresh order and a repeat answer with this body, told apart only by repetido.
RespostaApi aceito(const Registro& r, bool repetido) {
    return {200, QJsonObject{{QStringLiteral("conta"), r.idConta},
                             {QStringLiteral("mesa"), r.idMesa},
                             {QStringLiteral("itens"), r.itens},
                             {QStringLiteral("total"), r.total},
                             {QStringLiteral("repetido"), repetido}}};
}

// The account the phone saw belongs to another table: nothing of the order is kept.
struct ContaDeOutraMesa {};

} // namespace

// A body that is not valid JSON or not an object answers 400 json_invalido; a Recusa thrown while
// reading becomes 400 pedido_invalido with its field in campo.
std::variant<PedidoMesa, RespostaApi> LePedidoMesa(const QByteArray& corpo) {
    QJsonParseError erro{};
    const QJsonDocument doc = QJsonDocument::fromJson(corpo, &erro);
    if (erro.error != QJsonParseError::NoError || !doc.isObject()) {
        return ErroApi(400, QStringLiteral("json_invalido"),
                       QStringLiteral("O pedido não é um objeto JSON válido."));
    }
    try {
        return lePedido(doc.object());
    } catch (const Recusa& r) {
        RespostaApi resposta = ErroApi(400, QStringLiteral("pedido_invalido"), r.mensagem);
        resposta.corpo.insert(QStringLiteral("campo"), r.campo);
        return resposta;
    }
}

// Joins table, account, each group's kind and each line's product, quantity and grams into one
// text, then its MD5 in upper-case hex, so equal content gives the same resumo whatever the key.
// Table 4, account 0 and one single line of product 7 with quant 2 give "4|0|S;7,2,0" before
// hashing.
QByteArray ResumoPedido(const PedidoMesa& pedido) {
    QByteArray texto = QByteArray::number(pedido.idMesa) + '|' + QByteArray::number(pedido.idConta);
    for (const GrupoPedido& g : pedido.grupos) {
        texto += g.composto ? "|C" : "|S";
        for (const LinhaPedido& l : g.linhas) {
            texto += ';' + QByteArray::number(l.idProduto) + ',' +
                     QByteArray::number(l.quant, 'g', 17) + ',' + QByteArray::number(l.gramas);
        }
    }
    // Stored with the order and compared byte for byte by jaGravado, so the form written and the
    // one read back have to match.
    return QCryptographicHash::hash(texto, QCryptographicHash::Md5).toHex().toUpper();
}

// Steps run in this order: the recorded answer under the key, the product checks, then the write.
// Conflicts found during the write are checked against the key's record once more, so two sends of
// the same order get the same answer.
RespostaApi EnviaPedidoMesa(TDmTrevalo& dm, const PedidoMesa& pedido, int idUsuario) {
    const QByteArray resumo = ResumoPedido(pedido);
    // The answer of an order already written under this key.
    const auto jaGravado = [&]() -> std::optional<RespostaApi> {
        const std::optional<Registro> r = leRegistro(dm.conexao(), pedido.chave);
        if (!r) {
            return std::nullopt;
        }
        if (r->resumo != resumo) {
            return ErroApi(422, QStringLiteral("chave_reutilizada"),
                           QStringLiteral("Esta chave já foi usada por outro pedido."));
        }
        return aceito(*r, true);
    };
    // Checked before resolve, so a repeat is answered as recorded even if a product has since
    // become inactive.
    if (std::optional<RespostaApi> r = jaGravado()) {
        return *r;
    }
    std::variant<ItensResolvidos, RespostaApi> resolvido = resolve(dm.conexao(), pedido);
    if (auto* recusa = std::get_if<RespostaApi>(&resolvido)) {
        return *recusa;
    }
    const QList<TDmTrevalo::ItemMesa>& itens = std::get<ItensResolvidos>(resolvido).itens;
    double total = 0;
    for (const TDmTrevalo::ItemMesa& item : itens) {
        total += item.precoTotal;
    }
    // Sum of the lines' precoTotal, rounded once; this is the total recorded and answered.
    total = ArredondaCasas(total, 2);
    // Handed to TDmTrevalo, which calls it with a transaction and the account id. For an account
    // named by the phone it first checks that the account belongs to the ordered table, throwing
    // ContaDeOutraMesa when it does not; then it inserts the key's record in that same
    // transaction.
    const auto registra = [&](fb::Transacao& t, int idConta) {
        if (pedido.idConta != 0) {
            fb::Comando conta(t, QStringLiteral("select a.id_mesa from mesas_abertas a "
                                                "where a.id = :pConta"));
            conta.define(QStringLiteral("pConta"), idConta);
            conta.executa();
            if (!conta.proxima() || conta.valor(0).toInt() != pedido.idMesa) {
                throw ContaDeOutraMesa{};
            }
        }
        fb::Comando c(t, QStringLiteral("insert into mesas_pedidos_web (chave, id_conta, id_mesa, "
                                        "itens, total, resumo, id_usuario, data_hora) values "
                                        "(:pChave, :pConta, :pMesa, :pItens, :pTotal, :pResumo, "
                                        ":pUsuario, :pDataHora)"));
        c.define(QStringLiteral("pChave"), pedido.chave);
        c.define(QStringLiteral("pConta"), idConta);
        c.define(QStringLiteral("pMesa"), pedido.idMesa);
        c.define(QStringLiteral("pItens"), static_cast<int>(itens.size()));
        c.define(QStringLiteral("pTotal"), total);
        c.define(QStringLiteral("pResumo"), QString::fromLatin1(resumo));
        c.define(QStringLiteral("pUsuario"), idUsuario);
        c.define(QStringLiteral("pDataHora"), QDateTime::currentDateTime());
        c.executa();
    };
    const auto recusado = [&](const QString& codigo, const QString& mensagem) {
        // Refused now, but written by the same order sent a moment before.
        if (std::optional<RespostaApi> r = jaGravado()) {
            return *r;
        }
        return ErroApi(409, codigo, mensagem);
    };
    try {
        if (pedido.idConta == 0) {
            // 0 means the table already has an open account: 409 mesa_aberta, unless this key has
            // been recorded meanwhile.
            const int idConta = dm.AbreMesaComItens(pedido.idMesa, itens, registra);
            if (idConta == 0) {
                return recusado(QStringLiteral("mesa_aberta"), TDmTrevalo::kMensagemMesaJaAberta);
            }
            return aceito({idConta, pedido.idMesa, static_cast<int>(itens.size()), total, resumo},
                          false);
        }
        // false means the account is no longer open: 409 mesa_fechada, unless this key has been
        // recorded meanwhile.
        if (!dm.RegistraItensMesa(pedido.idConta, itens, registra)) {
            return recusado(QStringLiteral("mesa_fechada"), TDmTrevalo::kMensagemMesaNaoAberta);
        }
        return aceito(
            {pedido.idConta, pedido.idMesa, static_cast<int>(itens.size()), total, resumo}, false);
    } catch (const ItemRecusado& e) {
        return ErroApi(422, QStringLiteral("produto_invalido"), e.mensagem());
    } catch (const ContaDeOutraMesa&) {
        return ErroApi(409, QStringLiteral("mesa_fechada"), TDmTrevalo::kMensagemMesaNaoAberta);
    } catch (const fb::Erro& e) {
        // A unique violation while a record under the key now exists is answered from that record;
        // otherwise the error goes on to the checks below.
        if (e.violacaoUnica()) {
            if (std::optional<RespostaApi> r = jaGravado()) {
                return *r;
            }
        }
        // Only this message becomes a 503 answer; any other database error is rethrown to the
        // caller.
        if (e.mensagem() == TDmTrevalo::kMensagemMesaEmUso) {
            return ErroApi(503, QStringLiteral("mesa_em_uso"), e.mensagem());
        }
        throw;
    }
}
