// The product lookup over 100,000 products: its first list and a description search shown in a
// grid, and the same statement read through the bare client library; memory after the list.
#include "bench/uBare.h"
#include "data/uDmTrevalo.h"
#include "lib/uLibrary.h"
#include "lib/uSessao.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/Query.h"
#include "platform/fb/FbComando.h"
#include "platform/fb/FbConexao.h"
#include "platform/fb/FbTransacao.h"
#include "products/uConsultaProdutos.h"
#include "tests/apoio/uBancoTeste.h"
#include "ui/dados/uFonteDados.h"
#include "ui/dados/uModeloDataSet.h"

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTableView>
#include <array>
#include <benchmark/benchmark.h>
#include <cstring>
#include <firebird/Interface.h>
#include <ibase.h>
#include <malloc.h>
#include <string>
#include <vector>

namespace {

constexpr size_t kProdutos = 100000;
constexpr int kEmpresa = 1;

// Descriptions as a bar's catalogue reads: an item, a brand or style, a size.
constexpr std::array<const char*, 20> kItens = {
    "CERVEJA",      "REFRIGERANTE", "SUCO",    "AGUA MINERAL", "VINHO TINTO",
    "VINHO BRANCO", "CACHACA",      "VODKA",   "WHISKY",       "ENERGETICO",
    "PORCAO",       "PASTEL",       "SALGADO", "SANDUICHE",    "PIZZA",
    "SORVETE",      "CHOCOLATE",    "CAFE",    "CHA GELADO",   "ESPETINHO",
};
constexpr std::array<const char*, 25> kVariantes = {
    "PILSEN",   "PURO MALTE", "IPA",      "WEISS",     "LAGER",      "COLA",    "GUARANA",
    "LARANJA",  "UVA",        "LIMAO",    "MARACUJA",  "CALABRESA",  "FRANGO",  "CARNE",
    "QUEIJO",   "PALMITO",    "BACALHAU", "MUSSARELA", "PORTUGUESA", "MORANGO", "BAUNILHA",
    "AO LEITE", "EXPRESSO",   "PESSEGO",  "PICANHA",
};
constexpr std::array<const char*, 8> kTamanhos = {
    "LATA 350ML", "LONG NECK 355ML", "GARRAFA 600ML", "1L", "2L", "UN", "MEIA", "INTEIRA"};

QString descricao(int i) {
    return QStringLiteral("%1 %2 %3 %4")
        .arg(QLatin1String(kItens[static_cast<size_t>(i) % kItens.size()]),
             QLatin1String(kVariantes[static_cast<size_t>(i / 20) % kVariantes.size()]),
             QLatin1String(kTamanhos[static_cast<size_t>(i / 500) % kTamanhos.size()]))
        .arg(i);
}

// A fresh database with the products (a third of them with a stock row in the company), the data
// module whose money mask the lookup's formats read, and the session's company.
class Banco {
public:
    Banco() {
        fb::Transacao t(mBanco.conexao());
        fb::Comando produto(
            t, "insert into produtos (id, descricao, referencia, ean13, unidade, preco_compra, "
               "preco_venda, aliquota_icms, cst_interno, cfop_interno, ippt, iat, tipoprod, ativo, "
               "codigo_ncm, edita_desc_ped, bens_consumo, prod_componente, a_granel, "
               "item_a_compor) values (:id, :descricao, :referencia, :ean, 'UN', :compra, "
               ":venda, 18, '000', '5102', 'T', 'A', 0, :ativo, '22030000', 'N', 'N', 'N', 'N', "
               "'N')");
        fb::Comando estoque(t, "insert into estoque (id, idempresa, idproduto, quantidade) "
                               "values (:id, :empresa, :id, :quantidade)");
        for (int i = 1; i <= static_cast<int>(kProdutos); ++i) {
            produto.define("id", i);
            produto.define("descricao", descricao(i));
            produto.define("referencia", QStringLiteral("REF%1").arg(i, 6, 10, QLatin1Char('0')));
            produto.define("ean", QStringLiteral("789%1").arg(i, 10, 10, QLatin1Char('0')));
            produto.define("compra", 1.5 + i % 97);
            produto.define("venda", 3.0 + i % 97 * 2);
            produto.define("ativo", i % 50 == 0 ? QStringLiteral("F") : QStringLiteral("T"));
            produto.executa();
            if (i % 3 == 0) {
                estoque.define("id", i);
                estoque.define("empresa", kEmpresa);
                estoque.define("quantidade", static_cast<double>(i % 240));
                estoque.executa();
            }
        }
        t.commit();
        gConexao = &mBanco.conexao();
        gIDEmpresa = kEmpresa;
        DmTrevalo = &mTrevalo;
    }
    fb::Conexao& conexao() { return mBanco.conexao(); }

private:
    BancoTeste mBanco; // first: the data module's views are built on its connection
    TDmTrevalo mTrevalo;
};

Banco& banco() {
    static Banco b;
    return b;
}

// The resident memory of the process, in megabytes.
double memoriaResidenteMB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    static const QRegularExpression vmrss(QStringLiteral("VmRSS:\\s+(\\d+) kB"));
    const QRegularExpressionMatch m = vmrss.match(QString::fromLatin1(status.readAll()));
    return m.hasMatch() ? m.captured(1).toDouble() / 1024 : 0;
}

// The bytes malloc has handed out and not yet taken back, in every arena and in mapped blocks.
double heapEmUsoMB() {
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd) / (1024 * 1024);
}

// The resident memory and the heap in use once the database is filled, before any lookup.
double gMemoriaBase = 0;
double gHeapBase = 0;

// The lookup's query chain and grid, as the window holds them.
struct Lookup {
    dataset::Query query{{}, &banco().conexao()};
    dataset::Provider provider{query};
    dataset::ClientDataSet cds{provider};
    FonteDados fonte;
    ModeloDataSet modelo;
    QTableView grade;

    Lookup() {
        cds.defineLinhasPorPacote(100);
        fonte.defineDataSet(&cds);
        modelo.defineFonte(&fonte);
        modelo.defineColunas(ColunasConsultaProdutos());
        grade.setModel(&modelo);
        grade.resize(1000, 600);
        grade.show();
    }

    // What a search does: close, write the statement, set its parameters, open, format, and the
    // grid painting its rows.
    void pesquisa(const QString& texto) {
        cds.fecha();
        cds.limpaParametros();
        query.defineSql(SqlConsultaProdutos(0, PesqDescricao));
        cds.atualizaParametros();
        for (const auto& [nome, valor] :
             ParametrosConsultaProdutos(gIDEmpresa, PesqDescricao, texto)) {
            cds.defineParametro(nome, valor);
        }
        cds.abre();
        FormataConsultaProdutos(cds);
        grade.viewport()->repaint();
    }
};

// The lookup's result for the search text, into the grid: its first rows, or every row as when
// the user goes to the end of the list.
void BM_Consulta(benchmark::State& state, const char* texto, bool ateOFim) {
    Lookup lookup;
    qsizetype linhas = 0;
    for (auto _ : state) {
        lookup.pesquisa(QString::fromLatin1(texto));
        if (ateOFim) {
            lookup.cds.ultimo();
            lookup.grade.scrollToBottom();
            lookup.grade.viewport()->repaint();
        }
        linhas = lookup.cds.quantidade();
    }
    if (linhas == 0 || lookup.modelo.rowCount() != linhas) {
        state.SkipWithError("the grid does not show the list");
        return;
    }
    const double residente = memoriaResidenteMB();
    state.counters["linhas"] = static_cast<double>(linhas);
    state.counters["VmRSS_base_MB"] = gMemoriaBase;
    state.counters["VmRSS_MB"] = residente;
    // What each row read costs: the resident memory the lookup added, and the part of it that is
    // live heap (the rest is freed memory the allocator keeps).
    state.counters["KB_por_linha"] =
        (residente - gMemoriaBase) * 1024 / static_cast<double>(linhas);
    state.counters["heap_KB_por_linha"] =
        (heapEmUsoMB() - gHeapBase) * 1024 / static_cast<double>(linhas);
}

// --- bare client library

struct Coluna {
    unsigned tipo, deslocamento, deslocamentoNulo, tamanho;
};

std::vector<Coluna> colunas(Firebird::ThrowStatusWrapper* st, Firebird::IMessageMetadata* m) {
    std::vector<Coluna> cs(m->getCount(st));
    for (unsigned i = 0; i < cs.size(); ++i) {
        cs[i] = {m->getType(st, i) & ~1u, m->getOffset(st, i), m->getNullOffset(st, i),
                 m->getLength(st, i)};
    }
    return cs;
}

// One decoded value: numbers as double, texts as bytes; null leaves both empty.
struct Valor {
    double numero = 0;
    std::string texto;
};

Valor decodifica(const unsigned char* msg, const Coluna& c) {
    short nulo;
    std::memcpy(&nulo, msg + c.deslocamentoNulo, sizeof nulo);
    if (nulo != 0) {
        return {};
    }
    const unsigned char* p = msg + c.deslocamento;
    switch (c.tipo) {
    case SQL_LONG: {
        ISC_LONG v;
        std::memcpy(&v, p, sizeof v);
        return {static_cast<double>(v), {}};
    }
    case SQL_DOUBLE: {
        double v;
        std::memcpy(&v, p, sizeof v);
        return {v, {}};
    }
    case SQL_VARYING: {
        ISC_USHORT n;
        std::memcpy(&n, p, sizeof n);
        return {0, std::string(reinterpret_cast<const char*>(p) + sizeof n, n)};
    }
    default: { // CHAR: blank padded
        std::string s(reinterpret_cast<const char*>(p), c.tamanho);
        s.erase(s.find_last_not_of(' ') + 1);
        return {0, s};
    }
    }
}

// The lookup's statement with positional parameters: the company, then the description pattern.
std::string sqlPosicional() {
    QString sql = SqlConsultaProdutos(0, PesqDescricao).join(QLatin1Char('\n'));
    sql.replace(QLatin1String(":pIDEmpresa"), QLatin1String("?"));
    sql.replace(QLatin1String(":pLoc"), QLatin1String("?"));
    return sql.toStdString();
}

// Prepare, bind the company and the pattern, fetch the rows (every one, or the first `limite`, as
// a fetch on demand would for the grid's first screen) decoded into memory, commit.
void BM_Bare_Consulta(benchmark::State& state, const char* texto, size_t limite) {
    Firebird::IAttachment* anexo = banco().conexao().anexo();
    const std::string sql = sqlPosicional();
    const std::string padrao = std::string("%") + texto + "%";
    Firebird::ThrowStatusWrapper st(mestre()->getStatus());
    size_t linhas = 0;
    try {
        for (auto _ : state) {
            Firebird::ITransaction* t = iniciaTransacao(&st, anexo, isc_tpb_read);
            Firebird::IStatement* s = anexo->prepare(
                &st, t, 0, sql.c_str(), 3, Firebird::IStatement::PREPARE_PREFETCH_METADATA);
            Firebird::IMessageMetadata* entrada = s->getInputMetadata(&st);
            const std::vector<Coluna> e = colunas(&st, entrada);
            std::vector<unsigned char> parametros(entrada->getMessageLength(&st), 0);
            const ISC_LONG empresa = kEmpresa;
            std::memcpy(parametros.data() + e[0].deslocamento, &empresa, sizeof empresa);
            const auto n = static_cast<ISC_USHORT>(padrao.size());
            std::memcpy(parametros.data() + e[1].deslocamento, &n, sizeof n);
            std::memcpy(parametros.data() + e[1].deslocamento + sizeof n, padrao.data(), n);
            Firebird::IMessageMetadata* saida = s->getOutputMetadata(&st);
            const std::vector<Coluna> c = colunas(&st, saida);
            std::vector<unsigned char> msg(saida->getMessageLength(&st));
            Firebird::IResultSet* cursor =
                s->openCursor(&st, t, entrada, parametros.data(), saida, 0);
            std::vector<std::vector<Valor>> resultado;
            while (resultado.size() < limite &&
                   cursor->fetchNext(&st, msg.data()) == Firebird::IStatus::RESULT_OK) {
                std::vector<Valor> linha;
                linha.reserve(c.size());
                for (const Coluna& coluna : c) {
                    linha.push_back(decodifica(msg.data(), coluna));
                }
                resultado.push_back(std::move(linha));
            }
            cursor->close(&st);
            saida->release();
            entrada->release();
            s->free(&st);
            t->commit(&st);
            linhas = resultado.size();
            benchmark::DoNotOptimize(resultado.data());
        }
    } catch (const Firebird::FbException& erro) {
        char mensagem[1024];
        mestre()->getUtilInterface()->formatStatus(mensagem, sizeof mensagem, erro.getStatus());
        state.SkipWithError(mensagem);
    }
    st.dispose();
    state.counters["linhas"] = static_cast<double>(linhas);
}

} // namespace

// The first list (type "Descrição", empty text: every active product) and a word search.
BENCHMARK_CAPTURE(BM_Consulta, primeira_lista, "", false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Consulta, primeira_lista_ate_o_fim, "", true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Bare_Consulta, primeira_lista, "", kProdutos)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Bare_Consulta, primeira_lista_100_linhas, "", 100)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Consulta, descricao_cerveja, "CERVEJA", false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Bare_Consulta, descricao_cerveja, "CERVEJA", kProdutos)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The grid needs an application; under the offscreen platform unless another is asked for.
int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    banco();
    // The set-up's freed heap goes back to the system, so the memory read is the lookup's.
    malloc_trim(0);
    gMemoriaBase = memoriaResidenteMB();
    gHeapBase = heapEmUsoMB();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
