// The dataset layer against the bare client library: a 10,000-row view read, 1,000 edits saved.
#include "bench/uBare.h"
#include "lib/uLibrary.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/Query.h"
#include "platform/fb/FbComando.h"
#include "platform/fb/FbConexao.h"
#include "platform/fb/FbTransacao.h"
#include "tests/apoio/uBancoTeste.h"

#include <array>
#include <benchmark/benchmark.h>
#include <cstring>
#include <firebird/Interface.h>
#include <ibase.h>
#include <string>
#include <vector>

using dataset::ClientDataSet;
using dataset::TipoCampo;

namespace {

// Inserted once, and read in full by each reading round.
constexpr int kLinhas = 10000;
constexpr int kAlteracoes = 1000;
// Positions 0, 10, ..., 9990.
constexpr int kPasso = kLinhas / kAlteracoes; // every tenth row is edited
constexpr const char* kSelect = "select * from mesas_itens";
// Parameters in order preco_unit, preco_total, id, which BM_Bare_1000Updates writes at metadata
// indexes 0, 1 and 2.
constexpr const char* kUpdate = "update mesas_itens set preco_unit=?, preco_total=? where id=?";

struct Produto {
    int id;
    const char* descricao;
    double preco;
};

constexpr std::array<Produto, 15> kCardapio{{
    {101, "Chope claro 300 ml", 9.90},
    {102, "Cerveja garrafa 600 ml", 14.50},
    {103, "Caipirinha de limão", 18.00},
    {104, "Água mineral sem gás", 5.00},
    {105, "Refrigerante lata", 6.50},
    {106, "Suco de maracujá", 9.00},
    {107, "Porção de calabresa acebolada", 38.90},
    {108, "Porção de fritas com queijo", 32.00},
    {109, "Bolinho de bacalhau (6 un.)", 42.00},
    {110, "Pastel de carne", 8.50},
    {111, "Picanha na chapa para dois", 119.90},
    {112, "Feijoada completa", 54.90},
    {113, "Moqueca de peixe", 89.00},
    {114, "Pão de queijo", 4.50},
    {115, "Pudim de leite condensado", 12.00},
}};

// The row the set-up inserts at position i (ID i + 1).
struct Item {
    int id, mesa;
    const Produto* produto;
    double quant;
    bool cancelado, transferido;
};

// Every value derives from i alone, so the set-up and the saving benchmarks agree on a row without
// reading it. For i = 2: ID 3, table 1 + 14 % 80 = 15, product 26 % 15 = 11 (Feijoada), quantity
// 3, neither cancelled nor transferred. Row 0 is both cancelled and transferred.
Item itemGerado(int i) {
    return {i + 1,
            1 + (i * 7) % 80,
            &kCardapio[static_cast<size_t>(i * 13) % kCardapio.size()],
            static_cast<double>(1 + i % 4),
            i % 41 == 0,
            i % 53 == 0};
}

// Every timed round writes prices none of the rows holds yet, so each update changes the row.
int gRodada = 0;
double novoPreco(const Produto& p, int rodada) {
    // Adds 0.01 to 5.00 by round: round 1 adds 0.02, round 499 adds 5.00, round 500 adds 0.01. The
    // set-up price has no increment and consecutive rounds always differ, so every save changes
    // the row.
    return p.preco + 0.01 * (rodada % 500 + 1);
}

class Banco {
public:
    // Fills the table in a single transaction with one prepared insert bound again for each row;
    // the commit comes after all 10,000.
    Banco() {
        fb::Transacao t(mBanco.conexao());
        fb::Comando c(t, "insert into mesas_itens (id, id_mesa, id_produto, quant, preco_unit, "
                         "preco_total, cancelado, id_mesa_origem, descricao, numero_mesa_orig) "
                         "values (:id, :mesa, :produto, :quant, :unit, :total, :cancelado, "
                         ":origem, :descricao, :numeroOrigem)");
        for (int i = 0; i < kLinhas; ++i) {
            const Item it = itemGerado(i);
            // The origin table is five past the row's own, wrapping within 1 to 80: table 78 comes
            // from 1 + 83 % 80 = 4.
            const int origem = 1 + (it.mesa + 5) % 80;
            c.define("id", it.id);
            c.define("mesa", it.mesa);
            c.define("produto", it.produto->id);
            c.define("quant", it.quant);
            c.define("unit", it.produto->preco);
            c.define("total", it.produto->preco * it.quant);
            c.define("cancelado", it.cancelado ? QStringLiteral("S") : QStringLiteral("N"));
            // Rows that are not transferred get a null origin and a null origin number.
            c.define("origem", it.transferido ? QVariant(origem) : QVariant());
            c.define("descricao", QString::fromUtf8(it.produto->descricao));
            c.define("numeroOrigem",
                     it.transferido ? QVariant(QString::number(origem)) : QVariant());
            c.executa();
        }
        t.commit();
    }
    fb::Conexao& conexao() { return mBanco.conexao(); }

private:
    BancoTeste mBanco;
};

Banco& banco() {
    // Built on first use and then shared, so the rows are inserted once for all benchmarks and the
    // set-up stays out of the timed loops.
    static Banco b;
    return b;
}

// The view over every ordered item, declared as a data module declares it.
struct VisaoItens {
    dataset::Query query{{kSelect}, &banco().conexao()};
    dataset::Provider provider{query};
    // The same ten columns in the select's order; ID is the key the save updates by.
    ClientDataSet cds{
        provider,
        {{.nome = "ID", .tipo = TipoCampo::Inteiro, .obrigatorio = true, .chave = true},
         {.nome = "ID_MESA", .tipo = TipoCampo::Inteiro, .obrigatorio = true},
         {.nome = "ID_PRODUTO", .tipo = TipoCampo::Inteiro, .obrigatorio = true},
         {.nome = "QUANT", .tipo = TipoCampo::Real},
         {.nome = "PRECO_UNIT", .tipo = TipoCampo::Real},
         {.nome = "PRECO_TOTAL", .tipo = TipoCampo::Real},
         {.nome = "CANCELADO", .tamanho = 1, .fixo = true},
         {.nome = "ID_MESA_ORIGEM", .tipo = TipoCampo::Inteiro},
         {.nome = "DESCRICAO", .tamanho = 50},
         {.nome = "NUMERO_MESA_ORIG", .tamanho = 20}}};
};

// --- bare client library: messages decoded by hand

struct ColunaBare {
    // Type without the nullable bit, the value's and the null indicator's offsets in the message,
    // and the declared length.
    unsigned tipo, deslocamento, deslocamentoNulo, tamanho;
};

struct LinhaBare {
    int id = 0, idMesa = 0, idProduto = 0;
    double quant = 0, precoUnit = 0, precoTotal = 0;
    std::string cancelado;
    int idMesaOrigem = 0;
    std::string descricao, numeroMesaOrig;
};

bool nulo(const unsigned char* msg, const ColunaBare& c) {
    short n;
    std::memcpy(&n, msg + c.deslocamentoNulo, sizeof n);
    // A nonzero null indicator marks a null column.
    return n != 0;
}

int inteiro(const unsigned char* msg, const ColunaBare& c) {
    ISC_LONG v = 0;
    // Null numbers read as 0.
    if (!nulo(msg, c)) {
        std::memcpy(&v, msg + c.deslocamento, sizeof v);
    }
    return v;
}

double real(const unsigned char* msg, const ColunaBare& c) {
    double v = 0;
    if (!nulo(msg, c)) {
        std::memcpy(&v, msg + c.deslocamento, sizeof v);
    }
    return v;
}

// VARCHAR: a two-byte length, then the bytes; CHAR: the bytes padded with blanks.
std::string texto(const unsigned char* msg, const ColunaBare& c) {
    if (nulo(msg, c)) {
        return {};
    }
    const char* p = reinterpret_cast<const char*>(msg + c.deslocamento);
    if (c.tipo == SQL_VARYING) {
        ISC_USHORT n;
        std::memcpy(&n, p, sizeof n);
        return std::string(p + sizeof n, n);
    }
    std::string s(p, c.tamanho);
    // Trims trailing blanks; an all-blank value becomes empty, as npos + 1 is 0.
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

std::vector<ColunaBare> colunas(Firebird::ThrowStatusWrapper* st, Firebird::IMessageMetadata* m) {
    std::vector<ColunaBare> cs(m->getCount(st));
    for (unsigned i = 0; i < cs.size(); ++i) {
        // Clearing bit 0 removes the nullable flag, so the type compares equal to SQL_VARYING
        // whether or not the column allows null.
        cs[i] = {m->getType(st, i) & ~1u, m->getOffset(st, i), m->getNullOffset(st, i),
                 m->getLength(st, i)};
    }
    return cs;
}

// --- reading

void BM_AbreVisao10000(benchmark::State& state) {
    VisaoItens v;
    for (auto _ : state) {
        // Each round opens and closes the view, so every round reads all rows anew.
        v.cds.abre();
        // A short read stops the benchmark instead of reporting a fast, wrong time.
        if (v.cds.quantidade() != kLinhas) {
            state.SkipWithError("a visão não trouxe todas as linhas");
            break;
        }
        v.cds.fecha();
    }
    state.SetItemsProcessed(state.iterations() * kLinhas);
}

void BM_Bare_Le10000(benchmark::State& state) {
    Firebird::IAttachment* anexo = banco().conexao().anexo();
    protegido(state, [&](Firebird::ThrowStatusWrapper* st) {
        for (auto _ : state) {
            // Each round pays for its own transaction, prepare and cursor.
            Firebird::ITransaction* t = iniciaTransacao(st, anexo, isc_tpb_read);
            Firebird::IStatement* s = anexo->prepare(
                st, t, 0, kSelect, 3, Firebird::IStatement::PREPARE_PREFETCH_METADATA);
            Firebird::IMessageMetadata* saida = s->getOutputMetadata(st);
            const std::vector<ColunaBare> c = colunas(st, saida);
            // One buffer sized from the metadata receives every fetched row; m stays valid because
            // the vector is never resized.
            std::vector<unsigned char> msg(saida->getMessageLength(st));
            Firebird::IResultSet* cursor = s->openCursor(st, t, nullptr, nullptr, saida, 0);
            std::vector<LinhaBare> linhas;
            const unsigned char* m = msg.data();
            while (cursor->fetchNext(st, msg.data()) == Firebird::IStatus::RESULT_OK) {
                // Columns by position in the select's order, the texts copied into owned strings.
                linhas.push_back({inteiro(m, c[0]), inteiro(m, c[1]), inteiro(m, c[2]),
                                  real(m, c[3]), real(m, c[4]), real(m, c[5]), texto(m, c[6]),
                                  inteiro(m, c[7]), texto(m, c[8]), texto(m, c[9])});
            }
            cursor->close(st);
            saida->release();
            s->free(st);
            t->commit(st);
            // Keeps the copied rows from being optimized away.
            benchmark::DoNotOptimize(linhas.data());
            if (linhas.size() != kLinhas) {
                state.SkipWithError("o cursor não trouxe todas as linhas");
                break;
            }
        }
    });
    state.SetItemsProcessed(state.iterations() * kLinhas);
}

// --- saving

// Timed: editing the rows in memory, then one save (post, UPDATE by key, commit).
void BM_Aplica1000Alteracoes(benchmark::State& state) {
    VisaoItens v;
    // Opened before the loop, so the 10,000-row read is not timed.
    v.cds.abre();
    for (auto _ : state) {
        const int rodada = ++gRodada;
        for (int k = 0; k < kAlteracoes; ++k) {
            v.cds.vaiPara(k * kPasso);
            v.cds.edita();
            // The product comes from the row's ID, not its position, so the price matches the row
            // whatever order the select returned.
            const double unit = novoPreco(*itemGerado(v.cds.inteiro("ID") - 1).produto, rodada);
            v.cds.define("PRECO_UNIT", unit);
            v.cds.define("PRECO_TOTAL", unit * v.cds.real("QUANT"));
            v.cds.posta();
        }
        // Exactly 1,000 pending edits must be there before the save, or the round is reported as
        // an error.
        if (v.cds.alteracoesPendentes() != kAlteracoes || !GravaAlteracoes(v.cds)) {
            state.SkipWithError("as alterações não foram gravadas");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kAlteracoes);
}

// Timed: the same new prices computed, and the same rows written by one prepared UPDATE.
void BM_Bare_1000Updates(benchmark::State& state) {
    Firebird::IAttachment* anexo = banco().conexao().anexo();
    protegido(state, [&](Firebird::ThrowStatusWrapper* st) {
        for (auto _ : state) {
            // Shares gRodada with the dataset benchmark, so the prices differ from whatever either
            // of them wrote last.
            const int rodada = ++gRodada;
            Firebird::ITransaction* t = iniciaTransacao(st, anexo, isc_tpb_write);
            Firebird::IStatement* s = anexo->prepare(st, t, 0, kUpdate, 3, 0);
            Firebird::IMessageMetadata* entrada = s->getInputMetadata(st);
            const std::vector<ColunaBare> c = colunas(st, entrada);
            // Zero-filled, so every null indicator says not null; only the three values are
            // written for each row.
            std::vector<unsigned char> msg(entrada->getMessageLength(st), 0);
            for (int k = 0; k < kAlteracoes; ++k) {
                const Item it = itemGerado(k * kPasso);
                const double unit = novoPreco(*it.produto, rodada);
                const double total = unit * it.quant;
                const ISC_LONG id = it.id;
                std::memcpy(msg.data() + c[0].deslocamento, &unit, sizeof unit);
                std::memcpy(msg.data() + c[1].deslocamento, &total, sizeof total);
                std::memcpy(msg.data() + c[2].deslocamento, &id, sizeof id);
                // One execute per row inside a single transaction, committed after all 1,000.
                s->execute(st, t, entrada, msg.data(), nullptr, nullptr);
            }
            entrada->release();
            s->free(st);
            t->commit(st);
        }
    });
    state.SetItemsProcessed(state.iterations() * kAlteracoes);
}

} // namespace

// Reported in milliseconds of wall-clock time rather than CPU time.
BENCHMARK(BM_AbreVisao10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Bare_Le10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Aplica1000Alteracoes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Bare_1000Updates)->Unit(benchmark::kMillisecond)->UseRealTime();
