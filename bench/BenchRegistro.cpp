// Registering items on tables through the data module: one item sold to an open table, and a
// table opened with five composite items, with the statements each sends counted.
#include "data/uDmTrevalo.h"
#include "lib/uLibrary.h"
#include "platform/fb/FbComando.h"
#include "platform/fb/FbConexao.h"
#include "platform/fb/FbContador.h"
#include "platform/fb/FbTransacao.h"
#include "tests/apoio/uBancoTeste.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kMesas = 42;

const QList<TDmTrevalo::ItemMesa> kUmItem{{101, "CHOPE CLARO 300 ML", 2, 9.9, 19.8}};
const QList<TDmTrevalo::ItemMesa> kCincoCompostos{{201, "HAMBURGUER DA CASA", 1, 32, 32},
                                                  {202, "BACON", 1, 4, 4},
                                                  {203, "QUEIJO CHEDDAR", 1, 3.5, 3.5},
                                                  {204, "OVO", 1, 2, 2},
                                                  {205, "PICANHA", 0.35, 80, 28}};

// A fresh database with 42 registered tables, the data module over it.
class Ambiente {
public:
    Ambiente() {
        fb::Transacao t(banco.conexao());
        fb::Comando mesa(t, "insert into mesas (id, numero_mesa, descricao) "
                            "values (:id, :numero, 'SALAO')");
        for (int id = 1; id <= kMesas; ++id) {
            mesa.define("id", id);
            mesa.define("numero", QString::number(id));
            mesa.executa();
        }
        t.commit();
    }
    BancoTeste banco;
    TDmTrevalo trevalo;
};

// The statements sent between comeca() and the counters, per iteration.
class Contagem {
public:
    void comeca() { mInicio = fb::ContadorIdas().leitura(); }
    void soma() {
        const fb::Idas agora = fb::ContadorIdas().leitura();
        mSoma.preparos += agora.preparos - mInicio.preparos;
        mSoma.execucoes += agora.execucoes - mInicio.execucoes;
        mSoma.buscas += agora.buscas - mInicio.buscas;
    }
    void publica(benchmark::State& state) const {
        const auto media = [&state](quint64 v) {
            return benchmark::Counter(static_cast<double>(v) /
                                      static_cast<double>(state.iterations()));
        };
        state.counters["preparos"] = media(mSoma.preparos);
        state.counters["execucoes"] = media(mSoma.execucoes);
        state.counters["buscas"] = media(mSoma.buscas);
    }

private:
    fb::Idas mInicio;
    fb::Idas mSoma;
};

void BM_RegistraUmItem(benchmark::State& state) {
    Ambiente a;
    const int conta = a.trevalo.AbreMesaComItens(1, kUmItem);
    Contagem contagem;
    for (auto _ : state) {
        contagem.comeca();
        if (!a.trevalo.RegistraItensMesa(conta, kUmItem)) {
            state.SkipWithError("the account is not open");
            break;
        }
        contagem.soma();
    }
    contagem.publica(state);
}
BENCHMARK(BM_RegistraUmItem)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_AbreMesaCincoCompostos(benchmark::State& state) {
    Ambiente a;
    Contagem contagem;
    int mesa = 0;
    for (auto _ : state) {
        mesa = mesa % kMesas + 1;
        contagem.comeca();
        if (a.trevalo.AbreMesaComItens(mesa, kCincoCompostos) == 0) {
            state.SkipWithError("the table was already open");
            break;
        }
        contagem.soma();
        state.PauseTiming();
        ExecutaComando("update mesas_abertas set status = 3 where id_mesa = :p", {{"p", mesa}});
        state.ResumeTiming();
    }
    contagem.publica(state);
}
BENCHMARK(BM_AbreMesaCincoCompostos)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
