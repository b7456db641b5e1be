// The table-service writes through the data module: one item sold to an open table, a table
// opened with five composite items, one item moved to another table and one item cancelled, on the
// embedded engine and through the private server, with the calls each sends counted.
#include "bench/uContagem.h"
#include "data/uDmTrevalo.h"
#include "lib/uLibrary.h"
#include "platform/fb/FbComando.h"
#include "platform/fb/FbConexao.h"
#include "platform/fb/FbTransacao.h"
#include "tests/apoio/uBancoTeste.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kMesas = 42;

const QList<TDmTrevalo::ItemMesa> kUmItem{{101, "CHOPE CLARO 300 ML", 2, 9.9, 19.8}};
const QList<TDmTrevalo::ItemMesa> kCincoCompostos{{201, "HAMBURGUER DA CASA", 1, 32, 32},
                                                  {202, "BACON", 1, 4, 4},
                                                  {203, "QUEIJO CHEDDAR", 1, 3.5, 3.5},
                                                  {204, "OVO", 1, 2, 2},
                                                  {205, "PICANHA", 0.35, 80, 28}};

// A fresh database with 42 registered tables, embedded (servidor 0) or through the private
// server (1), the data module over it.
class Ambiente {
public:
    explicit Ambiente(const benchmark::State& state) {
        if (state.range(0) != 0) {
            static int banco = 0;
            mConexaoServidor = ServidorBench().conexao(QStringLiteral("REGISTRO%1").arg(++banco));
            gConexao = mConexaoServidor.get();
            porta = ServidorBench().porta();
        } else {
            mBanco = std::make_unique<BancoTeste>();
        }
        trevalo = std::make_unique<TDmTrevalo>();
        fb::Transacao t(*gConexao);
        fb::Comando mesa(t, "insert into mesas (id, numero_mesa, descricao) "
                            "values (:id, :numero, 'SALAO')");
        for (int id = 1; id <= kMesas; ++id) {
            mesa.define("id", id);
            mesa.define("numero", QString::number(id));
            mesa.executa();
        }
        t.commit();
    }
    // The items of an account, by ID.
    static QList<int> itens(int conta) {
        QList<int> ids;
        fb::Transacao t(*gConexao);
        fb::Comando c(t, "select id from mesas_itens where id_mesa = :p order by id");
        c.define("p", conta);
        c.executa();
        while (c.proxima()) {
            ids << c.valor(0).toInt();
        }
        return ids;
    }

private:
    std::unique_ptr<BancoTeste> mBanco;
    std::unique_ptr<fb::Conexao> mConexaoServidor;

public:
    std::unique_ptr<TDmTrevalo> trevalo;
    quint16 porta = 0;
};

// Each benchmark runs its action once before the timed loop, so that the counters show what
// every use after the first sends: the first prepares the statements the connection keeps.
void BM_RegistraUmItem(benchmark::State& state) {
    Ambiente a(state);
    const int conta = a.trevalo->AbreMesaComItens(1, kUmItem);
    a.trevalo->RegistraItensMesa(conta, kUmItem);
    Contagem contagem(a.porta);
    for (auto _ : state) {
        contagem.comeca();
        if (!a.trevalo->RegistraItensMesa(conta, kUmItem)) {
            state.SkipWithError("the account is not open");
            break;
        }
        contagem.termina();
    }
    contagem.publica(state);
}

void BM_AbreMesaCincoCompostos(benchmark::State& state) {
    Ambiente a(state);
    a.trevalo->AbreMesaComItens(kMesas, kCincoCompostos);
    ExecutaComando("update mesas_abertas set status = 3 where id_mesa = :p", {{"p", kMesas}});
    Contagem contagem(a.porta);
    int mesa = 0;
    for (auto _ : state) {
        mesa = mesa % kMesas + 1;
        contagem.comeca();
        if (a.trevalo->AbreMesaComItens(mesa, kCincoCompostos) == 0) {
            state.SkipWithError("the table was already open");
            break;
        }
        contagem.termina();
        state.PauseTiming();
        ExecutaComando("update mesas_abertas set status = 3 where id_mesa = :p", {{"p", mesa}});
        state.ResumeTiming();
    }
    contagem.publica(state);
}

// One item moved from table 1's account to table 2's, then back from 2 to 1, in turn.
void BM_TransfereItem(benchmark::State& state) {
    Ambiente a(state);
    const int contas[2] = {a.trevalo->AbreMesaComItens(1, kCincoCompostos),
                           a.trevalo->AbreMesaComItens(2, kUmItem)};
    const int item = Ambiente::itens(contas[0]).front();
    a.trevalo->TransfereItemMesa(item, contas[0], 2);
    Contagem contagem(a.porta);
    int de = 1;
    for (auto _ : state) {
        contagem.comeca();
        if (a.trevalo->TransfereItemMesa(item, contas[de], 2 - de) !=
            TDmTrevalo::ResultadoTransferencia::Transferido) {
            state.SkipWithError("the item was not moved");
            break;
        }
        contagem.termina();
        de = 1 - de;
    }
    contagem.publica(state);
}

// The next live item of an account with plenty cancelled; with the timer paused, the items are
// made live again when all are cancelled.
void BM_CancelaItem(benchmark::State& state) {
    Ambiente a(state);
    QList<TDmTrevalo::ItemMesa> itens;
    for (int i = 0; i < 50; ++i) {
        itens << kUmItem.front();
    }
    const int conta = a.trevalo->AbreMesaComItens(1, itens);
    const QList<int> ids = Ambiente::itens(conta);
    a.trevalo->CancelaItemMesa(ids.front(), conta);
    Contagem contagem(a.porta);
    qsizetype proximo = 1;
    for (auto _ : state) {
        if (proximo == ids.size()) {
            state.PauseTiming();
            ExecutaComando("update mesas_itens set cancelado = 'N' where id_mesa = :p",
                           {{"p", conta}});
            proximo = 0;
            state.ResumeTiming();
        }
        contagem.comeca();
        if (a.trevalo->CancelaItemMesa(ids[proximo++], conta).resultado !=
            TDmTrevalo::ResultadoCancelamento::Cancelado) {
            state.SkipWithError("the item was not cancelled");
            break;
        }
        contagem.termina();
    }
    contagem.publica(state);
}

void Onde(benchmark::internal::Benchmark* b) {
    b->ArgNames({"servidor"})->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_RegistraUmItem)->Apply(Onde);
BENCHMARK(BM_AbreMesaCincoCompostos)->Apply(Onde);
BENCHMARK(BM_TransfereItem)->Apply(Onde);
BENCHMARK(BM_CancelaItem)->Apply(Onde);

} // namespace
