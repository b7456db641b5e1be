// Fuzzes the bill composition over an embedded database. The input makes the products and the
// items of one account (quantities in thousandths, prices in cents, some cancelled, some of
// products that do not exist, any Windows-1252 text); the four compositions are then made and
// compared with bills worked out here from the items, with every amount written from whole
// cents: the totals are the sums of the live items whose product exists, grouped rows sum their
// product's items of one unit price, quantities and prices round half away from zero.
#include "data/uDmProdutos.h"
#include "data/uDmTrevalo.h"
#include "fuzz/uFalhaFuzz.h"
#include "lib/uLibrary.h"
#include "lib/uRelogio.h"
#include "platform/fb/FbComando.h"
#include "platform/fb/FbTransacao.h"
#include "tables/uComposicaoConta.h"
#include "tables/uQuadroMesas.h"
#include "tests/apoio/uBancoTeste.h"

#include <QCoreApplication>
#include <QStringDecoder>
#include <algorithm>
#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>
#include <map>
#include <memory>
#include <vector>

namespace {

const QString CRLF = QStringLiteral("\r\n");
const QString kEstrelas = QStringLiteral("-*").repeated(38);
const QString kEstrelasQuebrada =
    QStringLiteral("-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-**-*-**-*-*-*");
const QString kTracos = QString(89, u'-');
const QString kColunas = QStringLiteral("Produto(s)      |Qtd|     |Vl.unit|        |SubTotal|");
const QString kIndividual =
    QStringLiteral("-------------------------------ITEM INDIVIDUAL------------------------------");
const QDateTime kMomento(QDate(2024, 3, 9), QTime(21, 47, 5));
const QString kMomentoTexto = QStringLiteral("09/03/2024 21:47:05");
const int kConta = 1;

struct Item {
    int id = 0;
    int idProduto = 0;
    qint64 quant = 0; // thousandths
    qint64 unit = 0;  // cents
    qint64 total = 0; // cents
    bool cancelado = false;
    std::optional<QString> descricao; // none: NULL
};

struct Pedido {
    QString mesa;
    std::map<int, QString> produtos;
    std::vector<Item> itens;
    OpcoesConta opcoes;
    std::size_t atual = 0; // the board's current item
};

// Text of Windows-1252 characters from a blank on, none of the five bytes it leaves undefined.
QString texto(FuzzedDataProvider& fdp, int maximo) {
    static QStringDecoder decodificador("windows-1252");
    QByteArray bytes;
    for (int n = fdp.ConsumeIntegralInRange(0, maximo); n > 0; --n) {
        const auto b = fdp.ConsumeIntegralInRange<std::uint8_t>(0x20, 0xFF);
        bytes.append(QByteArray("\x81\x8D\x8F\x90\x9D").contains(static_cast<char>(b))
                         ? ' '
                         : static_cast<char>(b));
    }
    return decodificador(bytes);
}

Pedido pedido(FuzzedDataProvider& fdp) {
    Pedido p;
    p.mesa = texto(fdp, 20);
    p.opcoes = {fdp.ConsumeBool(), fdp.ConsumeBool(), fdp.ConsumeBool()};
    for (int n = fdp.ConsumeIntegralInRange(0, 5); n > 0; --n) {
        p.produtos[fdp.ConsumeIntegralInRange(1, 7)] = texto(fdp, 90);
    }
    for (int n = fdp.ConsumeIntegralInRange(0, 10); n > 0; --n) {
        Item i;
        i.id = static_cast<int>(p.itens.size()) + 1;
        i.idProduto = fdp.ConsumeIntegralInRange(1, 8); // 8 never exists
        i.quant = fdp.ConsumeIntegralInRange<qint64>(0, 100'000);
        i.unit = fdp.ConsumeIntegralInRange<qint64>(0, 1'000'000);
        // The line total mostly as the register makes it, sometimes as any amount.
        i.total = fdp.ConsumeBool() ? (i.quant * i.unit + 500) / 1000
                                    : fdp.ConsumeIntegralInRange<qint64>(0, 1'000'000);
        i.cancelado = fdp.ConsumeIntegralInRange(0, 3) == 0;
        if (fdp.ConsumeIntegralInRange(0, 7) != 0) {
            i.descricao = texto(fdp, 50);
        }
        p.itens.push_back(i);
    }
    p.atual = fdp.ConsumeIntegral<std::uint8_t>();
    return p;
}

void executa(fb::Transacao& t, const QString& sql, const dataset::Parametros& parametros = {}) {
    fb::Comando c(t, sql);
    for (const auto& [nome, valor] : parametros) {
        c.define(nome, valor);
    }
    c.executa();
}

// The database holds the order's table, account, products and items and nothing else.
void grava(const Pedido& p) {
    fb::Transacao t(*gConexao);
    for (const char* tabela : {"mesas_itens", "mesas_abertas", "mesas", "produtos"}) {
        executa(t, QStringLiteral("delete from %1").arg(QLatin1String(tabela)));
    }
    executa(t,
            QStringLiteral("insert into mesas (id, numero_mesa, descricao) values (1, :pNumero, "
                           "'SALAO')"),
            {{QStringLiteral("pNumero"), p.mesa}});
    executa(t,
            QStringLiteral("insert into mesas_abertas (id, id_mesa, numero_mesa, status, valor, "
                           "data, hora) values (:pID, 1, :pNumero, 0, 0, '2024-03-09', "
                           "'1899-12-30 20:15:00')"),
            {{QStringLiteral("pID"), kConta}, {QStringLiteral("pNumero"), p.mesa}});
    for (const auto& [id, descricao] : p.produtos) {
        executa(t,
                QStringLiteral("insert into produtos (id, descricao, unidade, ativo, codigo_ncm, "
                               "edita_desc_ped, bens_consumo, prod_componente, a_granel, "
                               "item_a_compor) values (:pID, :pDescricao, 'UN', 'T', '09012100', "
                               "'N', 'N', 'N', 'N', 'N')"),
                {{QStringLiteral("pID"), id}, {QStringLiteral("pDescricao"), descricao}});
    }
    for (const Item& i : p.itens) {
        executa(t,
                QStringLiteral("insert into mesas_itens (id, id_mesa, id_produto, quant, "
                               "preco_unit, preco_total, cancelado, descricao) values (:pID, "
                               ":pConta, :pProduto, :pQuant, :pUnit, :pTotal, :pCancelado, "
                               ":pDescricao)"),
                {{QStringLiteral("pID"), i.id},
                 {QStringLiteral("pConta"), kConta},
                 {QStringLiteral("pProduto"), i.idProduto},
                 {QStringLiteral("pQuant"), double(i.quant) / 1000},
                 {QStringLiteral("pUnit"), double(i.unit) / 100},
                 {QStringLiteral("pTotal"), double(i.total) / 100},
                 {QStringLiteral("pCancelado"),
                  i.cancelado ? QStringLiteral("S") : QStringLiteral("N")},
                 {QStringLiteral("pDescricao"),
                  i.descricao ? QVariant(*i.descricao) : QVariant(QMetaType(QMetaType::QString))}});
    }
    t.commit();
}

// Cents as "0.00" shows them.
QString dinheiro(qint64 centavos) {
    return QStringLiteral("%1,%2").arg(centavos / 100).arg(centavos % 100, 2, 10, QLatin1Char('0'));
}

// a / b rounded half away from zero, for a >= 0 and b > 0.
qint64 divide(qint64 a, qint64 b) {
    return a / b + (2 * (a % b) >= b ? 1 : 0);
}

QString quantidade(qint64 milesimos) {
    return dinheiro(divide(milesimos, 10));
}

// The unit price of a line total over a quantity: 0 for a quantity of 0.
qint64 unitario(qint64 totalCentavos, qint64 quantMilesimos) {
    return quantMilesimos == 0 ? 0 : divide(totalCentavos * 1000, quantMilesimos);
}

QString cabecalho(const Pedido& p, const QString& regraMeio, bool individual) {
    return CRLF + CRLF + kEstrelas + CRLF + u' ' + p.mesa + QStringLiteral(":   ") + kMomentoTexto +
           CRLF + regraMeio + CRLF + (individual ? kIndividual + CRLF : QString()) + kColunas +
           CRLF + kEstrelas;
}

QString valores(const OpcoesConta& o, qint64 quant, qint64 unit, qint64 total) {
    return QStringLiteral("Quantidade: ") + quantidade(quant) +
           (o.unitario ? QStringLiteral("   X  R$: ") + dinheiro(unit) : QString()) +
           (o.subtotal ? QStringLiteral("   = R$ ") + dinheiro(total) + CRLF : QString()) + kTracos;
}

QString blocoAgrupado(const OpcoesConta& o, int idProduto, const QString& descricao, qint64 quant,
                      qint64 total) {
    return QString::number(idProduto) + QStringLiteral(" - ") + descricao + CRLF +
           valores(o, quant, unitario(total, quant), total);
}

QString linhaTotal(const OpcoesConta& o, qint64 total) {
    return o.totalGeral ? CRLF + QStringLiteral("VALOR TOTAL DO PEDIDO  -> R$ ") + dinheiro(total)
                        : QString();
}

bool temProduto(const Pedido& p, const Item& i) {
    return p.produtos.count(i.idProduto) > 0;
}

// The items as the board's view holds them, in its order.
std::vector<Item> itensDaVisao(const Pedido& p) {
    std::vector<Item> itens;
    dataset::ClientDataSet& visao = DmTrevalo->CdsMesasItens;
    for (visao.primeiro(); !visao.eof(); visao.proximo()) {
        const int id = visao.inteiro(QStringLiteral("ID"));
        itens.push_back(p.itens.at(id - 1));
    }
    if (itens.size() != p.itens.size()) {
        Falha("the board's view lost items", QString::number(itens.size()));
    }
    return itens;
}

void compara(const char* composicao, const QString& obtido, const QString& esperado) {
    if (obtido != esperado) {
        Falha(composicao, QStringLiteral("got:\n%1\nexpected:\n%2").arg(obtido, esperado));
    }
}

void verificaItemAItem(const Pedido& p, const std::vector<Item>& visao) {
    const QString antes = QStringLiteral("ANTES");
    QString esperado = antes;
    qint64 total = 0;
    if (!visao.empty()) {
        esperado = cabecalho(p, kEstrelasQuebrada, false);
        for (const Item& i : visao) {
            esperado += CRLF;
            if (i.cancelado) {
                continue;
            }
            if (!temProduto(p, i)) {
                esperado += QStringLiteral("Produto não encontrado ") + CRLF;
                continue;
            }
            esperado +=
                p.produtos.at(i.idProduto) + CRLF + valores(p.opcoes, i.quant, i.unit, i.total);
            total += i.total;
        }
    }
    compara("bill item by item", ComposicaoContaMesa(antes, kConta, false, p.opcoes),
            esperado + linhaTotal(p.opcoes, total));
}

// The grouped bill: its rows come in product order, the order of one product's rows (one per
// unit price) being the database's, so each product's blocks are matched in any order.
void verificaAgrupada(const Pedido& p) {
    struct Grupo {
        qint64 quant = 0;
        qint64 total = 0;
    };
    std::map<int, std::map<qint64, Grupo>> grupos; // product, unit price
    qint64 total = 0;
    for (const Item& i : p.itens) {
        if (!i.cancelado && temProduto(p, i)) {
            Grupo& g = grupos[i.idProduto][i.unit];
            g.quant += i.quant;
            g.total += i.total;
            total += i.total;
        }
    }
    const QString antes = QStringLiteral("ANTES");
    const QString obtido = ComposicaoContaMesa(antes, kConta, true, p.opcoes);
    QString esperado = grupos.empty() ? antes : cabecalho(p, kEstrelas, false);
    qsizetype pos = esperado.size();
    if (!obtido.startsWith(esperado)) {
        Falha("grouped bill heading", obtido);
    }
    for (const auto& [idProduto, precos] : grupos) {
        QStringList blocos;
        for (const auto& [unit, g] : precos) {
            blocos.append(CRLF + blocoAgrupado(p.opcoes, idProduto, p.produtos.at(idProduto),
                                               g.quant, g.total));
        }
        while (!blocos.isEmpty()) {
            const auto achado = std::find_if(blocos.begin(), blocos.end(), [&](const QString& b) {
                return QStringView(obtido).sliced(pos).startsWith(b);
            });
            if (achado == blocos.end()) {
                Falha("grouped bill rows", QStringLiteral("got:\n%1\nexpected, in any order:\n%2")
                                               .arg(obtido.sliced(pos), blocos.join(QString())));
            }
            pos += achado->size();
            blocos.erase(achado);
        }
    }
    compara("grouped bill total", obtido.sliced(pos), linhaTotal(p.opcoes, total));
}

// The ticket and the single-item bill of the board's current item.
void verificaItemAtual(const Pedido& p, const std::vector<Item>& visao) {
    dataset::ClientDataSet& itens = DmTrevalo->CdsMesasItens;
    itens.primeiro();
    const std::size_t atual = visao.empty() ? 0 : p.atual % visao.size();
    for (std::size_t n = 0; n < atual; ++n) {
        itens.proximo();
    }
    std::optional<QString> ticket;
    std::optional<QString> conta;
    if (!visao.empty() && temProduto(p, visao[atual])) {
        const Item& i = visao[atual];
        const OpcoesConta& o = p.opcoes;
        ticket = QStringLiteral(" MESA ") + p.mesa + u':' + kMomentoTexto + CRLF +
                 quantidade(i.quant) + QStringLiteral("  UN:") + p.produtos.at(i.idProduto) +
                 (o.unitario ? CRLF + QStringLiteral("R$ UNIT: ") + dinheiro(i.unit) : QString()) +
                 (o.subtotal ? CRLF + QStringLiteral("R$ SUBT:               ") + dinheiro(i.total)
                             : QString()) +
                 CRLF + QStringLiteral("OBS.:  ");
        conta = cabecalho(p, kEstrelas, true) + CRLF +
                blocoAgrupado(o, i.idProduto, i.descricao.value_or(QString()), i.quant, i.total) +
                CRLF + QStringLiteral("OBS.:  ");
    }
    const auto texto = [](const std::optional<QString>& t) {
        return t ? *t : QStringLiteral("(nothing)");
    };
    compara("item ticket", texto(ComposicaoTicketItem(p.opcoes)), texto(ticket));
    compara("single-item bill", texto(ComposicaoContaItem(p.opcoes)), texto(conta));
}

// The database and the data modules, made once for the whole run.
struct Ambiente {
    BancoTeste banco;
    TDmTrevalo trevalo;
    std::unique_ptr<TDmProdutos> produtos;

    Ambiente() {
        DmTrevalo = &trevalo;
        produtos = std::make_unique<TDmProdutos>();
        DmProdutos = produtos.get();
        DefineRelogio([] { return kMomento; });
    }
};

} // namespace

// The database engine keeps memory and threads of its own until the process ends: no leak
// checking here (the leak checker cannot even stop those threads to look).
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    static Ambiente ambiente;
    FuzzedDataProvider fdp(dados, tamanho);
    const Pedido p = pedido(fdp);
    grava(p);
    gMesaSelecionada = p.mesa;
    DmTrevalo->Dados_MesasItens(kConta);
    const std::vector<Item> visao = itensDaVisao(p);
    verificaItemAtual(p, visao);
    verificaAgrupada(p);
    verificaItemAItem(p, visao);
    return 0;
}
