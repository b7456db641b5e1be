// The table board's refresh and table selection, through the board logic and as bare statements.
#include "bench/uBare.h"
#include "bench/uContagem.h"
#include "data/uDmTrevalo.h"
#include "data/uGravaTotaisMesas.h"
#include "lib/uLibrary.h"
#include "lib/uMensagens.h"
#include "platform/fb/FbComando.h"
#include "platform/fb/FbConexao.h"
#include "platform/fb/FbContador.h"
#include "platform/fb/FbParametros.h"
#include "platform/fb/FbTransacao.h"
#include "tables/uQuadroMesas.h"
#include "tests/apoio/uBancoTeste.h"
#include "ui/uDialogos.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstring>
#include <firebird/Interface.h>
#include <ibase.h>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace {

constexpr int kItensPorConta = 10;
constexpr int kBotaoSelecionado = 5; // the button pressed before the refresh is timed

struct Produto {
    int id;
    const char* descricao;
    double preco;
};

constexpr std::array<Produto, kItensPorConta> kCardapio{{
    {101, "Chope claro 300 ml", 9.90},
    {102, "Cerveja garrafa 600 ml", 14.50},
    {103, "Caipirinha de limão", 18.00},
    {104, "Água mineral sem gás", 5.00},
    {105, "Refrigerante lata", 6.50},
    {106, "Porção de calabresa acebolada", 38.90},
    {107, "Bolinho de bacalhau (6 un.)", 42.00},
    {108, "Pastel de carne", 8.50},
    {109, "Picanha na chapa para dois", 119.90},
    {110, "Pudim de leite condensado", 12.00},
}};

// Item k (0 to 9) of account `conta` (1 to N).
int idItem(int conta, int k) {
    return (conta - 1) * kItensPorConta + k + 1;
}
const Produto& produtoDoItem(int conta, int k) {
    return kCardapio[static_cast<size_t>((conta + k) % kItensPorConta)];
}
double quantidadeDoItem(int k) {
    return 1 + k % 3;
}

// What the dialogs and the error reporter were asked to show: a benchmark that sees any stops.
QStringList gAvisos;

// A fresh database with N registered tables, each with an open account of ten items (every fifth
// account has its last item cancelled), embedded or through the private server, the data module
// and the board over it, the board opened and refreshed once, and a button pressed.
class Ambiente {
public:
    Ambiente(int contas, bool servidor)
        : mContas(contas) {
        if (servidor) {
            mConexaoServidor = ServidorBench().conexao(QStringLiteral("MESAS%1").arg(contas));
            mPorta = ServidorBench().porta();
        } else {
            mBanco = std::make_unique<BancoTeste>();
        }
        ativaConexao();
        // The data module's views are built on the session connection.
        trevalo = std::make_unique<TDmTrevalo>(&conexao());
        quadro = std::make_unique<TQuadroMesas>(*trevalo);
        fb::Transacao t(conexao());
        fb::Comando mesa(t, "insert into mesas (id, numero_mesa, descricao) "
                            "values (:id, :numero, 'SALAO')");
        fb::Comando conta(t, "insert into mesas_abertas (id, id_mesa, numero_mesa, status, valor, "
                             "data, hora) values (:id, :id, :numero, 0, 0, '2024-03-01', "
                             "'1899-12-30 20:15:00')");
        fb::Comando item(t, "insert into mesas_itens (id, id_mesa, id_produto, quant, preco_unit, "
                            "preco_total, cancelado, descricao) values (:id, :conta, :produto, "
                            ":quant, :unit, :total, :cancelado, :descricao)");
        for (int c = 1; c <= contas; ++c) {
            for (fb::Comando* cmd : {&mesa, &conta}) {
                cmd->define("id", c);
                cmd->define("numero", QString::number(c));
                cmd->executa();
            }
            for (int k = 0; k < kItensPorConta; ++k) {
                const Produto& p = produtoDoItem(c, k);
                item.define("id", idItem(c, k));
                item.define("conta", c);
                item.define("produto", p.id);
                item.define("quant", quantidadeDoItem(k));
                item.define("unit", p.preco);
                item.define("total", p.preco * quantidadeDoItem(k));
                const bool cancelado = c % 5 == 0 && k == kItensPorConta - 1;
                item.define("cancelado", cancelado ? QStringLiteral("S") : QStringLiteral("N"));
                item.define("descricao", QString::fromUtf8(p.descricao));
                item.executa();
            }
        }
        t.commit();
        ativa();
        trevalo->Dados_Mesa();
        trevalo->Dados_MesasAbertas();
        quadro->PreencheMesas();
        quadro->AtualizaMesas();
        quadro->SelecionaMesa(quadro->botoes()[kBotaoSelecionado].caption);
    }

    // Makes this database the session's and this data module the program's.
    void ativa() {
        ativaConexao();
        DmTrevalo = trevalo.get();
    }
    fb::Conexao& conexao() { return mBanco ? mBanco->conexao() : *mConexaoServidor; }
    int contas() const { return mContas; }
    // The server's port; 0 on the embedded engine.
    quint16 porta() const { return mPorta; }

    // Flips the price of the first item of three accounts, so the next refresh writes three
    // totals; each round writes values the rows do not hold.
    void mudaPrecos() {
        ++mRodada;
        fb::Transacao t(conexao());
        fb::Comando c(t, "update mesas_itens set preco_total = :total where id = :id");
        for (const int conta : {1, mContas / 2, mContas}) {
            c.define("id", idItem(conta, 0));
            c.define("total", produtoDoItem(conta, 0).preco + mRodada % 2);
            c.executa();
        }
        t.commit();
    }

private:
    void ativaConexao() { gConexao = &conexao(); }

    std::unique_ptr<BancoTeste> mBanco;
    std::unique_ptr<fb::Conexao> mConexaoServidor;
    quint16 mPorta = 0;

public:
    std::unique_ptr<TDmTrevalo> trevalo;
    std::unique_ptr<TQuadroMesas> quadro;

private:
    int mContas;
    int mRodada = 0;
};

// The setting for N accounts, embedded or through the server, built at its first use and kept for
// the run.
Ambiente& ambiente(const benchmark::State& state) {
    static std::map<std::pair<int, bool>, std::unique_ptr<Ambiente>> ambientes;
    if (ambientes.empty()) {
        Dialogos::DefineRespondedor([](const Dialogos::Dialogo& d) {
            gAvisos << d.texto;
            return Dialogos::Resposta();
        });
        DefineExibidorMensagens([](const QString& texto) { gAvisos << texto; });
    }
    const auto chave = std::pair(static_cast<int>(state.range(0)), state.range(1) != 0);
    std::unique_ptr<Ambiente>& a = ambientes[chave];
    if (!a) {
        a = std::make_unique<Ambiente>(chave.first, chave.second);
    }
    a->ativa();
    return *a;
}

// Stops the benchmark when a box was shown or the work did not reach its end; answers whether it
// goes on.
bool confere(benchmark::State& state, bool chegou, const char* erro) {
    if (!gAvisos.isEmpty()) {
        state.SkipWithError(gAvisos.join(QLatin1Char('\n')).toStdString().c_str());
        gAvisos.clear();
        return false;
    }
    if (!chegou) {
        state.SkipWithError(erro);
    }
    return chegou;
}

// --- through the board logic

// Timed: what "Atualiza Mesas" runs, without the window: the registered tables read, then
// AtualizaValoresMesas (open accounts read, totals and statuses written by the database, buttons
// refilled with the pressed button's account current and its items read).
void BM_AtualizaMesas(benchmark::State& state) {
    Ambiente& a = ambiente(state);
    Contagem contagem(a.porta());
    for (auto _ : state) {
        state.PauseTiming();
        a.mudaPrecos();
        contagem.comeca();
        state.ResumeTiming();
        a.quadro->AtualizaMesas();
        state.PauseTiming();
        contagem.termina();
        state.ResumeTiming();
        if (!confere(state,
                     a.trevalo->CdsMesasAbertas.inteiro("ID") == a.quadro->sIDMesa &&
                         a.trevalo->CdsMesasItens.quantidade() == kItensPorConta,
                     "o quadro não voltou à mesa selecionada")) {
            break;
        }
    }
    contagem.publica(state);
}

// Timed: a press on each of the 42 buttons in turn (the account located by its number, made
// current, its items read).
void BM_SelecionaMesa(benchmark::State& state) {
    Ambiente& a = ambiente(state);
    Contagem contagem(a.porta());
    contagem.comeca();
    int botao = 0;
    for (auto _ : state) {
        const QString& caption = a.quadro->botoes()[botao].caption;
        botao = (botao + 1) % TQuadroMesas::kBotoes;
        a.quadro->SelecionaMesa(caption);
        if (!confere(state,
                     gMesaSelecionada == caption &&
                         a.trevalo->CdsMesasItens.quantidade() == kItensPorConta,
                     "a mesa não foi selecionada")) {
            break;
        }
    }
    contagem.termina();
    contagem.publica(state);
}

// --- the same statements through the client library only

using Parametro = std::variant<int, std::string>;
using Valor = std::variant<std::monostate, ISC_INT64, double, std::string>;
using Linha = std::vector<Valor>;

// Runs statements as the layer does, decoding every column of every row, and counts the calls.
class Bare {
public:
    Bare(Firebird::ThrowStatusWrapper* st, Firebird::IAttachment* anexo)
        : mSt(st)
        , mAnexo(anexo) {}

    // One statement in a transaction of its own, committed after the read.
    std::vector<Linha> consulta(const char* sql, const std::vector<Parametro>& parametros,
                                int modo = isc_tpb_read, size_t maximo = SIZE_MAX) {
        Firebird::ITransaction* t = inicia(modo);
        std::vector<Linha> linhas = roda(t, sql, parametros, maximo);
        confirma(t);
        return linhas;
    }

    Firebird::ITransaction* inicia(int modo, bool espera = true) {
        ++idas.inicios;
        return iniciaTransacao(mSt, mAnexo, modo, espera);
    }
    void confirma(Firebird::ITransaction* t) {
        ++idas.fins;
        t->commit(mSt);
    }

    // Prepares, runs with the parameters, reads up to `maximo` rows and frees the statement.
    std::vector<Linha> roda(Firebird::ITransaction* t, const char* sql,
                            const std::vector<Parametro>& parametros, size_t maximo = SIZE_MAX) {
        ++idas.preparos;
        Firebird::IStatement* s =
            mAnexo->prepare(mSt, t, 0, sql, 3, Firebird::IStatement::PREPARE_PREFETCH_METADATA);
        Firebird::IMessageMetadata* entrada = s->getInputMetadata(mSt);
        Firebird::IMessageMetadata* saida = s->getOutputMetadata(mSt);
        std::vector<unsigned char> msgEntrada = monta(t, entrada, parametros);
        std::vector<unsigned char> msg(saida->getMessageLength(mSt));
        std::vector<Linha> linhas;
        ++idas.execucoes;
        const unsigned tipo = s->getType(mSt);
        if (tipo == isc_info_sql_stmt_select) {
            Firebird::IResultSet* cursor =
                s->openCursor(mSt, t, entrada, msgEntrada.data(), saida, 0);
            while (linhas.size() < maximo) {
                ++idas.buscas;
                if (cursor->fetchNext(mSt, msg.data()) != Firebird::IStatus::RESULT_OK) {
                    break;
                }
                linhas.push_back(decodifica(saida, msg.data()));
            }
            cursor->close(mSt);
        } else {
            s->execute(mSt, t, entrada, msgEntrada.data(), nullptr, nullptr);
        }
        entrada->release();
        saida->release();
        s->free(mSt);
        return linhas;
    }

    fb::Idas idas;

private:
    std::vector<unsigned char> monta(Firebird::ITransaction* t, Firebird::IMessageMetadata* m,
                                     const std::vector<Parametro>& parametros) {
        std::vector<unsigned char> msg(m->getMessageLength(mSt), 0);
        for (unsigned i = 0; i < parametros.size(); ++i) {
            unsigned char* p = msg.data() + m->getOffset(mSt, i);
            const Parametro& v = parametros[i];
            switch (m->getType(mSt, i) & ~1u) {
            case SQL_LONG: {
                const ISC_LONG n = std::get<int>(v);
                std::memcpy(p, &n, sizeof n);
                break;
            }
            case SQL_VARYING: {
                const std::string& s = std::get<std::string>(v);
                const auto n = static_cast<ISC_USHORT>(s.size());
                std::memcpy(p, &n, sizeof n);
                std::memcpy(p + sizeof n, s.data(), s.size());
                break;
            }
            case SQL_BLOB: {
                const std::string& s = std::get<std::string>(v);
                ISC_QUAD id{};
                Firebird::IBlob* blob = mAnexo->createBlob(mSt, t, &id, 0, nullptr);
                blob->putSegment(mSt, static_cast<unsigned>(s.size()), s.data());
                blob->close(mSt);
                std::memcpy(p, &id, sizeof id);
                break;
            }
            default:
                throw std::runtime_error("tipo de parâmetro inesperado");
            }
        }
        return msg;
    }

    Linha decodifica(Firebird::IMessageMetadata* m, const unsigned char* msg) const {
        const unsigned n = m->getCount(mSt);
        Linha linha(n);
        for (unsigned i = 0; i < n; ++i) {
            short nulo;
            std::memcpy(&nulo, msg + m->getNullOffset(mSt, i), sizeof nulo);
            if (nulo != 0) {
                continue;
            }
            const unsigned char* p = msg + m->getOffset(mSt, i);
            switch (m->getType(mSt, i) & ~1u) {
            case SQL_LONG: {
                ISC_LONG v;
                std::memcpy(&v, p, sizeof v);
                linha[i] = ISC_INT64{v};
                break;
            }
            case SQL_TIMESTAMP: {
                ISC_TIMESTAMP v;
                std::memcpy(&v, p, sizeof v);
                linha[i] = ISC_INT64{v.timestamp_date} * 864000000 + v.timestamp_time;
                break;
            }
            case SQL_DOUBLE: {
                double v;
                std::memcpy(&v, p, sizeof v);
                linha[i] = v;
                break;
            }
            case SQL_VARYING: {
                ISC_USHORT tamanho;
                std::memcpy(&tamanho, p, sizeof tamanho);
                linha[i] = std::string(reinterpret_cast<const char*>(p) + sizeof tamanho, tamanho);
                break;
            }
            case SQL_TEXT: {
                std::string s(reinterpret_cast<const char*>(p), m->getLength(mSt, i));
                s.erase(s.find_last_not_of(' ') + 1);
                linha[i] = std::move(s);
                break;
            }
            default:
                throw std::runtime_error("tipo de coluna inesperado");
            }
        }
        return linha;
    }

    Firebird::ThrowStatusWrapper* mSt;
    Firebird::IAttachment* mAnexo;
};

constexpr const char* kLeMesas = "select * from mesas";
constexpr const char* kLeContas = "select * from mesas_abertas where mesas_abertas.status = 0";
constexpr const char* kLeItens = "select * from mesas_itens where mesas_itens.id_mesa = ?";
constexpr const char* kLocalizaConta =
    "select m.id from mesas_abertas m where m.numero_mesa = ? and m.status = 0";

int id(const Linha& l) {
    return static_cast<int>(std::get<ISC_INT64>(l[0]));
}

// Timed: the statements BM_AtualizaMesas sends, in its order and transactions: registered tables,
// open accounts, then in one write transaction that never waits the block writing and reading back
// the accounts (the rows take the values read back), and the selected account's items.
void BM_Bare_AtualizaMesas(benchmark::State& state) {
    Ambiente& a = ambiente(state);
    const int selecionada = a.quadro->sIDMesa;
    // The block as the data module sends it, its parameter in the library's positional form.
    const std::string gravaTotais = fb::TraduzParametros(SqlGravaTotaisMesas()).sql.toStdString();
    Contagem contagem(a.porta());
    protegido(state, [&](Firebird::ThrowStatusWrapper* st) {
        Bare bare(st, a.conexao().anexo());
        for (auto _ : state) {
            state.PauseTiming();
            a.mudaPrecos();
            contagem.comeca();
            state.ResumeTiming();
            const std::vector<Linha> mesas = bare.consulta(kLeMesas, {});
            std::vector<Linha> contas = bare.consulta(kLeContas, {});
            std::string lista;
            for (const Linha& l : contas) {
                const std::string n = std::to_string(id(l));
                lista += std::string(kLarguraIDConta - n.size(), ' ') + n;
            }
            Firebird::ITransaction* t = bare.inicia(isc_tpb_write, false);
            std::unordered_map<int, Linha> gravadas;
            for (Linha& l : bare.roda(t, gravaTotais.c_str(), {lista})) {
                gravadas.emplace(id(l), std::move(l));
            }
            bare.confirma(t);
            for (Linha& l : contas) {
                const Linha& g = gravadas.at(id(l));
                l[4] = g[1]; // VALOR
                l[6] = g[2]; // STATUS
            }
            const std::vector<Linha> itens = bare.consulta(kLeItens, {selecionada});
            benchmark::DoNotOptimize(mesas.data());
            benchmark::DoNotOptimize(contas.data());
            state.PauseTiming();
            contagem.termina();
            state.ResumeTiming();
            if (itens.size() != kItensPorConta) {
                state.SkipWithError("a mesa selecionada não trouxe seus itens");
                break;
            }
        }
        contagem.soma(bare.idas);
    });
    contagem.publica(state);
}

// Timed: the statements BM_SelecionaMesa sends for each button: the account by its number (a read
// transaction, one row read), the account found among the rows read beforehand, its items.
void BM_Bare_SelecionaMesa(benchmark::State& state) {
    Ambiente& a = ambiente(state);
    Contagem contagem(a.porta());
    protegido(state, [&](Firebird::ThrowStatusWrapper* st) {
        Bare bare(st, a.conexao().anexo());
        const std::vector<Linha> contas = bare.consulta(kLeContas, {});
        bare.idas = {};
        contagem.comeca();
        int botao = 0;
        for (auto _ : state) {
            const std::string numero = a.quadro->botoes()[botao].caption.toStdString();
            botao = (botao + 1) % TQuadroMesas::kBotoes;
            const std::vector<Linha> achada =
                bare.consulta(kLocalizaConta, {numero}, isc_tpb_read, 1);
            const int conta = achada.empty() ? 0 : id(achada.front());
            const auto linha = std::find_if(contas.begin(), contas.end(),
                                            [&](const Linha& l) { return id(l) == conta; });
            if (linha == contas.end() ||
                bare.consulta(kLeItens, {conta}).size() != kItensPorConta) {
                state.SkipWithError("a mesa não foi selecionada");
                break;
            }
        }
        contagem.termina();
        contagem.soma(bare.idas);
    });
    contagem.publica(state);
}

// Sizes: accounts, and 1 through the private server.
void Refresh(benchmark::internal::Benchmark* b) {
    b->ArgNames({"contas", "servidor"});
    for (const int n : {42, 500, 2000, 5000}) {
        b->Args({n, 0});
    }
    b->Args({42, 1});
}
void Selecao(benchmark::internal::Benchmark* b) {
    b->ArgNames({"contas", "servidor"})->Args({42, 0})->Args({42, 1});
}

} // namespace

BENCHMARK(BM_AtualizaMesas)->Apply(Refresh)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Bare_AtualizaMesas)->Apply(Refresh)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SelecionaMesa)->Apply(Selecao)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_Bare_SelecionaMesa)->Apply(Selecao)->Unit(benchmark::kMicrosecond)->UseRealTime();
