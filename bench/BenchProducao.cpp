// Production tickets: the cost they add to registering an item, and the time from a sale's commit
// to the last byte of its ticket in the capture file of a private CUPS queue, through the agent
// woken by the database's event, on the embedded engine and through a private server.
#include "data/uAgenteProducao.h"
#include "data/uDmTrevalo.h"
#include "lib/uLibrary.h"
#include "platform/fb/FbComando.h"
#include "platform/fb/FbConexao.h"
#include "platform/fb/FbContador.h"
#include "platform/fb/FbTransacao.h"
#include "tests/apoio/uBancoTeste.h"
#include "tests/apoio/uFilaCupsTeste.h"
#include "tests/apoio/uServidorFirebird.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace {

const QString kFila = QStringLiteral("COZINHA_BENCH");
constexpr int kVendas = 200;
const QList<TDmTrevalo::ItemMesa> kUmItem{{1, "X-BURGUER", 2, 20, 40}};

void executa(fb::Conexao& c, const QString& sql) {
    fb::Transacao t(c);
    fb::ExecutaTexto(t, sql);
    t.commit();
}

// A table, a product and, when asked, its group's sector printing to `impressora`.
void prepara(fb::Conexao& c, bool comSetor, const QString& impressora = kFila) {
    executa(c, "insert into mesas (id, numero_mesa, descricao) values (1, '1', 'SALAO')");
    executa(c, "insert into produtos (id, descricao, grupo, unidade, ativo, codigo_ncm, "
               "edita_desc_ped, bens_consumo, prod_componente, a_granel, item_a_compor) values "
               "(1, 'X-BURGUER', 1, 'UN', 'T', '09012100', 'N', 'N', 'N', 'N', 'N')");
    if (comSetor) {
        executa(c, "insert into producao_setor (id, nome, impressora) values (1, 'COZINHA', '" +
                       impressora + "')");
        executa(c, "insert into producao_setor_grupo (id_grupo, id_setor) values (1, 1)");
    }
}

// The cost of one item sold to an open table, with or without a sector for its product.
void BM_RegistraUmItem(benchmark::State& state) {
    BancoTeste banco;
    prepara(banco.conexao(), state.range(0) != 0, QStringLiteral("sem-impressora"));
    TDmTrevalo trevalo;
    const int conta = trevalo.AbreMesaComItens(1, kUmItem);
    // Once before the loop: the counters show what every registration after the first sends.
    trevalo.RegistraItensMesa(conta, kUmItem);
    fb::Idas soma;
    for (auto _ : state) {
        const fb::Idas antes = fb::ContadorIdas().leitura();
        trevalo.RegistraItensMesa(conta, kUmItem);
        const fb::Idas depois = fb::ContadorIdas().leitura();
        soma.preparos += depois.preparos - antes.preparos;
        soma.execucoes += depois.execucoes - antes.execucoes;
        soma.buscas += depois.buscas - antes.buscas;
    }
    const auto media = [&state](quint64 v) {
        return benchmark::Counter(static_cast<double>(v) / static_cast<double>(state.iterations()));
    };
    state.counters["preparos"] = media(soma.preparos);
    state.counters["execucoes"] = media(soma.execucoes);
    state.counters["buscas"] = media(soma.buscas);
}
BENCHMARK(BM_RegistraUmItem)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// 200 sales one after the other, each timed from its commit to the last byte of its ticket.
void latencias(benchmark::State& state, const fb::ParametrosConexao& parametros) {
    static FilaCupsTeste fila(QStringLiteral("CONTA_BENCH"));
    static const QString erroFila = fila.erro().isEmpty() ? fila.adicionaFila(kFila) : fila.erro();
    if (!erroFila.isEmpty()) {
        state.SkipWithError(erroFila.toStdString().c_str());
        return;
    }
    const QString captura = fila.captura(kFila);
    QFile::remove(captura);
    TDmTrevalo trevalo;
    const int conta = trevalo.AbreMesaComItens(1, kUmItem);
    AgenteProducao::Opcoes opcoes;
    opcoes.banco = parametros;
    AgenteProducao agente(opcoes);
    agente.Inicia();
    const auto tamanho = [&captura] { return QFileInfo(captura).size(); };
    // The first ticket, printed before the timing, gives a ticket's size.
    QElapsedTimer espera;
    espera.start();
    while (tamanho() == 0 && espera.elapsed() < 10000) {
        QThread::msleep(1);
    }
    const qint64 porTicket = tamanho();
    std::vector<double> ms;
    for (auto _ : state) {
        for (int v = 0; v < kVendas; ++v) {
            const qint64 esperado = tamanho() + porTicket;
            trevalo.RegistraItensMesa(conta, kUmItem);
            QElapsedTimer relogio;
            relogio.start();
            while (tamanho() < esperado && relogio.elapsed() < 10000) {
                QThread::usleep(200);
            }
            ms.push_back(static_cast<double>(relogio.nsecsElapsed()) / 1e6);
        }
    }
    agente.Para();
    std::sort(ms.begin(), ms.end());
    state.counters["mediana_ms"] = ms[ms.size() / 2];
    state.counters["p95_ms"] = ms[ms.size() * 95 / 100];
    state.counters["max_ms"] = ms.back();
}

void BM_LatenciaEmbarcado(benchmark::State& state) {
    BancoTeste banco;
    prepara(banco.conexao(), true);
    latencias(state, banco.conexao().parametros());
}

void BM_LatenciaServidor(benchmark::State& state) {
    ServidorFirebird servidor;
    const std::unique_ptr<fb::Conexao> conexao = servidor.conexao();
    gConexao = conexao.get();
    prepara(*conexao, true);
    latencias(state,
              {servidor.caminhoBanco(), QStringLiteral("SYSDBA"), QStringLiteral("masterkey"), 5});
    gConexao = nullptr;
}

} // namespace

BENCHMARK(BM_LatenciaEmbarcado)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LatenciaServidor)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
