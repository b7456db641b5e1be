/*
 * Exercises ClientDataSet over the Firebird layer against a test database. Most tests edit a view
 * in memory through acrescenta, edita, define and posta, save with GravaAlteracoes, and then read
 * the table back in a separate read transaction. The fixture routes every message the program
 * would show into a list, so a test can assert what the user would have seen, or that nothing was
 * shown at all. Other tests drive the generator, the cursor, packet reads, record digests,
 * in-memory tables and the usage errors directly.
 */
#include "lib/uLibrary.h"
#include "lib/uMensagens.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/Query.h"
#include "platform/fb/FbComando.h"
#include "platform/fb/FbErro.h"
#include "platform/fb/FbErroUso.h"
#include "platform/fb/FbTransacao.h"
#include "tests/apoio/uBancoTeste.h"
#include "tests/apoio/uVisaoMesas.h"

#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <thread>

using dataset::ClientDataSet;
using dataset::DefCampo;
using dataset::TipoCampo;

namespace {

// Each test gets a fresh BancoTeste and an empty message list; the helpers read the MESAS table
// and append rows through a dataset.
class Dataset : public ::testing::Test {
protected:
    void SetUp() override {
        // Messages are collected here instead of being shown, so a test can check the exact text
        // GravaAlteracoes reported.
        DefineExibidorMensagens([this](const QString& t) { mensagens << t; });
    }
    // The exhibitor lambda captures this, so it must be cleared before the fixture is destroyed,
    // or a later message would reach a dead object.
    void TearDown() override { DefineExibidorMensagens(nullptr); }

    // The table as the database holds it: "ID NUMERO DESCRICAO" per row, by ID.
    QStringList noBanco(fb::Conexao& c) {
        // Reads in its own read-only transaction, so it sees only what was committed, never the
        // view's pending log.
        fb::Transacao t(c, fb::Transacao::Modo::Leitura);
        fb::Comando q(t, "select ID, NUMERO_MESA, DESCRICAO from MESAS order by ID");
        q.executa();
        QStringList linhas;
        while (q.proxima()) {
            // A null DESCRICAO turns into an empty string, so a row with only ID 1000 and NUMERO
            // 'X' reads "1000 X " with a trailing space.
            linhas << QStringLiteral("%1 %2 %3")
                          .arg(q.valor(0).toInt())
                          .arg(q.valor(1).toString(), q.valor(2).toString());
        }
        return linhas;
    }
    // Reads through the fixture's own connection.
    QStringList noBanco() { return noBanco(banco.conexao()); }

    // ID is not set here; it keeps whatever acrescenta put in the new record, which in the first
    // test comes out as 1 and then 2.
    void insereMesa(ClientDataSet& cds, const QString& numero, const QString& descricao = {}) {
        cds.acrescenta();
        cds.define("NUMERO_MESA", numero);
        cds.define("DESCRICAO", descricao);
        cds.posta();
    }

    BancoTeste banco;
    QStringList mensagens;
};

} // namespace

TEST_F(Dataset, InsereAlteraEExcluiPelaChave) {
    VisaoMesas v;
    v.cds.abre();
    insereMesa(v.cds, "1", "SALAO");
    insereMesa(v.cds, "2", "VARANDA");
    // Success empties the change log, as the next checks show.
    ASSERT_TRUE(GravaAlteracoes(v.cds));
    EXPECT_EQ(noBanco(), (QStringList{"1 1 SALAO", "2 2 VARANDA"}));
    EXPECT_FALSE(v.cds.temAlteracoes());

    // Another workstation changes columns this view does not touch; only the changed column
    // is written back and the row is found by its key alone.
    ExecutaComando("update MESAS set NUMERO_MESA = '10' where ID = 1");
    ExecutaComando("update MESAS set DESCRICAO = 'OUTRA' where ID = 2");
    // localiza moves the current record, so the following edita and exclui act on the row found.
    ASSERT_TRUE(v.cds.localiza("ID", 1));
    v.cds.edita();
    v.cds.define("DESCRICAO", "JANELA");
    v.cds.posta();
    ASSERT_TRUE(v.cds.localiza("ID", 2));
    v.cds.exclui();
    ASSERT_TRUE(GravaAlteracoes(v.cds));
    // Row 1 keeps the NUMERO_MESA '10' written from outside, so only DESCRICAO was sent. Row 2 is
    // gone although its DESCRICAO no longer matched the view's copy.
    EXPECT_EQ(noBanco(), (QStringList{"1 10 JANELA"}));
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
}

// A save that fails on one insert must write nothing, keep the whole log, and accept a corrected
// record afterwards.
TEST_F(Dataset, InsercaoRecusadaMantemRegistroEPodeSerCorrigida) {
    ExecutaComando("insert into MESAS (ID, NUMERO_MESA) values (1000, 'X')");
    VisaoMesas v;
    v.cds.abre();
    insereMesa(v.cds, "1", "PRIMEIRA");
    v.cds.acrescenta();
    v.cds.define("ID", 1000); // collides with the row already there
    v.cds.define("NUMERO_MESA", "2");
    v.cds.posta();
    // Two entries: the PRIMEIRA insert and the colliding one with ID 1000.
    ASSERT_EQ(v.cds.alteracoesPendentes(), 2);

    EXPECT_FALSE(GravaAlteracoes(v.cds));
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens[0].contains("PRIMARY or UNIQUE KEY")) << mensagens[0].toStdString();
    // PRIMEIRA is absent too, so the valid first insert was undone along with the failed one.
    EXPECT_EQ(noBanco(), (QStringList{"1000 X "})) << "nothing of the failed save is written";
    EXPECT_EQ(v.cds.alteracoesPendentes(), 2) << "the log is kept as it was";

    // The current record is still the colliding insert, so edita changes its key in place inside
    // the kept log.
    v.cds.edita();
    v.cds.define("ID", GeraID("MESAS"));
    v.cds.posta();
    EXPECT_TRUE(GravaAlteracoes(v.cds));
    // Three rows: the one inserted from outside, PRIMEIRA and the corrected one.
    EXPECT_EQ(noBanco().size(), 3);
    EXPECT_FALSE(v.cds.temAlteracoes());
}

// Two datasets passed to one GravaAlteracoes call share its outcome: the failure of the second
// undoes the first.
TEST_F(Dataset, VisoesSalvasJuntasSaoTudoOuNada) {
    dataset::Query qContas{{"select * from mesas_abertas"}, gConexao};
    dataset::Provider pContas{qContas};
    // The field list declares ID as the key, which saving uses to address rows.
    ClientDataSet contas{pContas,
                         {{.nome = "ID", .tipo = TipoCampo::Inteiro, .chave = true},
                          {.nome = "ID_MESA", .tipo = TipoCampo::Inteiro},
                          {.nome = "STATUS", .tipo = TipoCampo::Inteiro}}};
    VisaoMesas mesas;
    contas.abre();
    mesas.cds.abre();
    contas.acrescenta();
    contas.define("ID", 1);
    contas.define("ID_MESA", 7);
    contas.define("STATUS", 0);
    // This insert is left unposted; the contas insert before it is likewise never posted, so the
    // save itself must post open records.
    mesas.cds.acrescenta();
    mesas.cds.define("ID", QVariant()); // the database refuses a row without key
    mesas.cds.define("NUMERO_MESA", "7");

    EXPECT_FALSE(GravaAlteracoes({&contas, &mesas.cds}));
    // contas comes first in the list, yet none of its row was committed.
    EXPECT_EQ(ConsultaValor("select count(*) from MESAS_ABERTAS").toInt(), 0);
    EXPECT_TRUE(contas.temAlteracoes());
}

TEST_F(Dataset, CampoObrigatorioVazioRecusaOPost) {
    VisaoMesas v;
    v.cds.abre();
    v.cds.acrescenta();
    v.cds.define("ID", QVariant());
    v.cds.define("NUMERO_MESA", "");
    // GravaAlteracoes posts the open insert itself; the required-field check refuses it and the
    // failure is reported as one message, not as an exception.
    EXPECT_FALSE(GravaAlteracoes(v.cds));
    ASSERT_EQ(mensagens, QStringList{"Field 'ID' must have a value"});
    // The refused post leaves the record in insert mode so it can still be filled in.
    EXPECT_EQ(v.cds.estado(), ClientDataSet::Estado::Insercao);
    EXPECT_TRUE(v.cds.nulo("NUMERO_MESA")) << "an empty text is null";

    try {
        // Called directly, posta reports the same refusal by throwing fb::Erro.
        v.cds.posta();
        FAIL() << "post accepted an empty required field";
    } catch (const fb::Erro& e) {
        EXPECT_EQ(e.mensagem(), "Field 'ID' must have a value");
    }
}

// The ID a new record receives on acrescenta is spent even if the record is cancelled; if
// cancelado is 5, the next append gets 6.
TEST_F(Dataset, IdentificadorDeRegistroCanceladoNaoVolta) {
    VisaoMesas v;
    v.cds.abre();
    v.cds.acrescenta();
    const int cancelado = v.cds.inteiro("ID");
    v.cds.cancela();
    // Cancelling an append leaves no row behind.
    EXPECT_TRUE(v.cds.vazio());
    v.cds.acrescenta();
    EXPECT_EQ(v.cds.inteiro("ID"), cancelado + 1);
}

TEST_F(Dataset, DuasEstacoesGeramIdentificadoresDiferentes) {
    // Each thread is a workstation with its own attachment drawing from the same generator.
    constexpr int kPorEstacao = 200;
    std::vector<int> a, b;
    const auto gera = [this](std::vector<int>& saida) {
        // Each thread opens its own attachment, so the draws really come from two connections.
        auto c = banco.outraConexao();
        for (int i = 0; i < kPorEstacao; ++i) {
            // One short transaction per draw, committed at once, so the two threads interleave
            // freely.
            fb::Transacao t(*c);
            fb::Comando q(t, "select gen_id(MESAS_ID, 1) from rdb$database");
            q.executa();
            q.proxima();
            // gen_id gives a 64-bit value; it is narrowed to int for the comparison.
            saida.push_back(static_cast<int>(q.valor(0).toLongLong()));
            t.commit();
        }
    };
    std::thread ta(gera, std::ref(a)), tb(gera, std::ref(b));
    ta.join();
    tb.join();
    std::set<int> todos(a.begin(), a.end());
    todos.insert(b.begin(), b.end());
    // 400 distinct values means no number was handed to both attachments.
    EXPECT_EQ(todos.size(), 2u * kPorEstacao);
}

// Each reescreve replaces the SQL lines and the whole parameter list; nothing from the previous
// call is carried over.
TEST_F(Dataset, ReescritaNaoGuardaParametrosDaChamadaAnterior) {
    ExecutaComando("insert into MESAS (ID, NUMERO_MESA) values (1, '1')");
    ExecutaComando("insert into MESAS (ID, NUMERO_MESA) values (2, '2')");
    VisaoMesas v;
    // The SQL is given as a list of lines and the parameters as name and value pairs; the result
    // is true when the new query returns rows.
    EXPECT_TRUE(v.cds.reescreve({"select * from mesas", "where mesas.id = :pID"}, {{"pID", 2}}));
    EXPECT_EQ(v.cds.quantidade(), 1);
    EXPECT_EQ(v.cds.inteiro("ID"), 2);

    EXPECT_TRUE(v.cds.reescreve({"select * from mesas", "where mesas.numero_mesa = :pNum"},
                                {{"pNum", "1"}}));
    // Only pNum is left; pID from the first call was dropped.
    ASSERT_EQ(v.cds.parametros().size(), 1);
    EXPECT_EQ(v.cds.parametros()[0].first, "pNum");
    EXPECT_EQ(v.cds.inteiro("ID"), 1);

    EXPECT_TRUE(v.cds.reescreve({"select * from mesas"}));
    EXPECT_TRUE(v.cds.parametros().isEmpty());
    EXPECT_EQ(v.cds.quantidade(), 2);
    // No row has ID 9, so the result is false, yet the dataset stays open on an empty result.
    EXPECT_FALSE(v.cds.reescreve({"select * from mesas", "where mesas.id = :pID"}, {{"pID", 9}}));
    EXPECT_TRUE(v.cds.ativo());
}

TEST_F(Dataset, ReaberturaUsaOsParametrosDoDesenho) {
    ExecutaComando("insert into MESAS (ID, NUMERO_MESA) values (5, '5')");
    dataset::Query q{{"select * from mesas", "where mesas.id = :pID"}, gConexao};
    dataset::Provider p{q};
    // No field list is given, so the fields are taken from the query's columns.
    ClientDataSet cds{p};
    EXPECT_TRUE(cds.reabre({{"pID", 5}}));
    EXPECT_EQ(cds.texto("NUMERO_MESA"), "5") << "fields come from the columns when none declared";
    // false because no row has ID 0.
    EXPECT_FALSE(cds.reabre({{"pID", 0}}));
    // A parameter name the SQL does not contain is a usage error, not a database error.
    EXPECT_THROW(cds.reabre({{"pOutro", 0}}), fb::ErroUso);
}

TEST_F(Dataset, CursorEventosOrdenacaoELocalizacao) {
    for (int i = 1; i <= 3; ++i) {
        // Gives IDs 1, 2, 3 the NUMERO_MESA values '3', '2', '1', so sorting by NUMERO_MESA
        // reverses the ID order.
        ExecutaComando("insert into MESAS (ID, NUMERO_MESA, DESCRICAO) values (:pID, :pN, :pD)",
                       {{"pID", i}, {"pN", QString::number(4 - i)}, {"pD", "Mesa"}});
    }
    VisaoMesas v;
    QList<int> rolagens;
    v.cds.afterScroll = [&](ClientDataSet& d) { rolagens << d.inteiro("ID"); };
    v.cds.abre();
    // The handler fires once on open, for the first row.
    EXPECT_EQ(rolagens, QList<int>{1}) << "opening scrolls to the first row";
    QList<int> visitados;
    for (v.cds.primeiro(); !v.cds.eof(); v.cds.proximo()) {
        visitados << v.cds.inteiro("ID");
    }
    EXPECT_EQ(visitados, (QList<int>{1, 2, 3}));

    // After the loop the cursor is on the last row, ID 3. Sorting keeps it current, and it is now
    // also the first row, since its NUMERO_MESA is '1'.
    v.cds.ordenaPor("NUMERO_MESA");
    EXPECT_EQ(v.cds.inteiro("ID"), 3) << "the current record stays current";
    v.cds.primeiro();
    EXPECT_EQ(v.cds.inteiro("ID"), 3);
    EXPECT_TRUE(v.cds.localiza("descricao", "MESA", true));
    EXPECT_FALSE(v.cds.localiza("DESCRICAO", "MESA"));
    // The text "2" finds the integer ID 2.
    EXPECT_TRUE(v.cds.localiza("ID", "2"));
    EXPECT_EQ(v.cds.texto("NUMERO_MESA"), "2");
}

TEST_F(Dataset, LeituraPorPacotesEntregaTodasAsLinhasUmaVezENaOrdem) {
    for (int i = 1; i <= 25; ++i) {
        ExecutaComando("insert into MESAS (ID, NUMERO_MESA) values (:pID, :pN)",
                       {{"pID", i}, {"pN", QString::number(i)}});
    }
    const auto ids = [](const ClientDataSet& d) {
        QList<int> r;
        for (qsizetype i = 0; i < d.quantidade(); ++i) {
            // Reads by row index and field position, without moving the cursor; position 0 is ID.
            r << d.valor(i, 0).toInt();
        }
        return r;
    };
    QList<int> todos;
    for (int i = 1; i <= 25; ++i) {
        todos << i;
    }
    VisaoMesas v;
    // Ordered by ID so that the packets arrive in a known order.
    v.query.defineSql({"select * from mesas order by id"});
    v.cds.defineLinhasPorPacote(10);
    QList<std::pair<qsizetype, qsizetype>> acrescimos;
    // The signal gives the first and last index of the rows each packet added.
    QObject::connect(&v.cds, &ClientDataSet::registrosAcrescentados, [&](qsizetype p, qsizetype u) {
        acrescimos.append({p, u});
    });

    // Walking the cursor reads packet after packet, each row once.
    v.cds.abre();
    // Opening reads only the first packet.
    EXPECT_EQ(v.cds.quantidade(), 10);
    EXPECT_TRUE(v.cds.haMaisRegistros());
    QList<int> visitados;
    for (v.cds.primeiro(); !v.cds.eof(); v.cds.proximo()) {
        visitados << v.cds.inteiro("ID");
    }
    EXPECT_EQ(visitados, todos);
    EXPECT_FALSE(v.cds.haMaisRegistros());
    // 25 rows in packets of 10: opening takes rows 0 to 9 without the signal, then walking adds 10
    // to 19 and 20 to 24.
    EXPECT_EQ(acrescimos, (QList<std::pair<qsizetype, qsizetype>>{{10, 19}, {20, 24}}));

    // Whole-result operations read the rest first; an append goes after every row.
    const QList<std::function<void(ClientDataSet&)>> operacoes = {
        [](ClientDataSet& d) { d.ultimo(); },
        [](ClientDataSet& d) { EXPECT_TRUE(d.localiza("ID", 25)); },
        [](ClientDataSet& d) {
            d.acrescenta();
            d.define("ID", 26);
            d.define("NUMERO_MESA", "26");
            d.posta();
        },
    };
    for (const auto& operacao : operacoes) {
        // Closing and reopening returns each operation to a single packet of 10 rows.
        v.cds.fecha();
        v.cds.abre();
        ASSERT_EQ(v.cds.quantidade(), 10);
        operacao(v.cds);
        EXPECT_FALSE(v.cds.haMaisRegistros());
        // Compared over the first 25 rows, because the append leaves a 26th after them.
        EXPECT_EQ(ids(v.cds).mid(0, 25), todos);
    }
    // After the last operation the appended row exists and is current.
    ASSERT_EQ(v.cds.quantidade(), 26);
    EXPECT_EQ(v.cds.texto("NUMERO_MESA"), "26");
    ASSERT_TRUE(GravaAlteracoes(v.cds));
    EXPECT_EQ(noBanco().size(), 26);

    // Sorting needs every row, and a sorted view reads them all when it opens again.
    VisaoMesas ordenada;
    ordenada.cds.defineLinhasPorPacote(10);
    ordenada.cds.abre();
    ordenada.cds.ordenaPor("ID", true);
    ordenada.cds.primeiro();
    // Descending, so the appended ID 26 comes first.
    EXPECT_EQ(ordenada.cds.inteiro("ID"), 26);
    ordenada.cds.fecha();
    ordenada.cds.abre();
    // All 26 rows arrive at once because the view is sorted, though the packet size is still 10.
    EXPECT_EQ(ordenada.cds.quantidade(), 26);
    EXPECT_FALSE(ordenada.cds.haMaisRegistros());
}

TEST_F(Dataset, ConflitoComOutraEstacaoEhTentadoDeNovoEDitoEmPortugues) {
    ExecutaComando("insert into MESAS (ID, NUMERO_MESA) values (1, '1')");
    VisaoMesas v;
    // One row in the table, so edita acts on ID 1.
    v.cds.abre();
    v.cds.edita();
    v.cds.define("DESCRICAO", "NOSSA");
    v.cds.posta();

    auto outra = banco.outraConexao();
    {
        // This transaction updates the same row and stays open for the whole block, holding the
        // row against the view's save.
        fb::Transacao segura(*outra);
        fb::Comando(segura, "update MESAS set DESCRICAO = 'DELES' where ID = 1").executa();
        EXPECT_FALSE(GravaAlteracoes(v.cds));
        ASSERT_EQ(mensagens.size(), 1);
        // The message is in Portuguese and names another terminal, not the database's own wording.
        EXPECT_TRUE(mensagens[0].contains("outro terminal")) << mensagens[0].toStdString();
        // The failed save keeps the edit in the log for a later attempt.
        EXPECT_TRUE(v.cds.temAlteracoes());
    } // the other workstation gives up its change

    // With the other transaction gone, the same log now saves.
    EXPECT_TRUE(GravaAlteracoes(v.cds));
    EXPECT_EQ(noBanco(), (QStringList{"1 1 NOSSA"}));
}

TEST_F(Dataset, DigestoDoRegistroEmEdicaoSegueAOrdemDosCampos) {
    dataset::Query q{{"select * from controledocecf"}, gConexao};
    dataset::Provider p{q};
    ClientDataSet doc{p,
                      {{.nome = "ID", .tipo = TipoCampo::Inteiro, .chave = true},
                       {.nome = "SIGLA", .tamanho = 2},
                       {.nome = "DATA", .tipo = TipoCampo::DataHora},
                       {.nome = "MD5REGISTRO", .tamanho = 32},
                       {.nome = "IDEMPRESA", .tipo = TipoCampo::Inteiro}}};
    // The digest is stored just before each post.
    doc.beforePost = [](ClientDataSet& d) { d.define("MD5REGISTRO", CalculaMD5Registro(d)); };
    doc.abre();
    doc.acrescenta();
    doc.define("ID", 7);
    // The surrounding spaces do not reach the digest: the existing comment below counts "RG".
    doc.define("SIGLA", " RG ");
    doc.define("DATA", QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    doc.define("IDEMPRESA", 1);
    doc.posta();
    // "7" + "RG" + "05/03/2024 14:07:09" + "1", digested with md5sum.
    EXPECT_EQ(doc.texto("MD5REGISTRO"), "5F94F7DFFDD71B6FD1485C5E7790D34F");
    // Recomputing after the digest is stored gives the same value, so the MD5REGISTRO field does
    // not feed its own digest.
    EXPECT_EQ(CalculaMD5Registro(doc), doc.texto("MD5REGISTRO"))
        << "storing the digest does not change it";
}

// A ClientDataSet built from fields alone lives only in memory.
TEST(TabelaEmMemoria, CriadaVaziaRecebeLinhasENaoSeSalva) {
    ClientDataSet bicos{{{.nome = "TANQUE", .tipo = TipoCampo::Inteiro},
                         {.nome = "BICO", .tamanho = 2, .obrigatorio = true}}};
    // criaDataSet opens the empty table; nothing has to be read from the database.
    bicos.criaDataSet();
    EXPECT_TRUE(bicos.ativo());
    bicos.acrescenta();
    bicos.define("TANQUE", 1);
    // TANQUE is set but the required BICO is not, so the post throws.
    EXPECT_THROW(bicos.posta(), fb::Erro) << "required fields hold in memory too";
    bicos.define("BICO", "01");
    bicos.posta();
    EXPECT_EQ(bicos.quantidade(), 1);
    // Calling criaDataSet again discards the rows.
    bicos.criaDataSet();
    EXPECT_TRUE(bicos.vazio());
}

// A mistake of the program's own is an fb::ErroUso naming the field, parameter or state, never a
// database error that would be retried or shown in the database's words.
TEST_F(Dataset, UsoErradoLancaErroDeUsoQueDizOQue) {
    // Each case is a short action on a fresh view and the exact usage-error text it must raise.
    struct Caso {
        const char* nome;
        std::function<void(VisaoMesas&)> acao;
        QString mensagem;
    };
    const QList<Caso> casos{
        {"campo lido que não existe",
         [](VisaoMesas& v) {
             v.cds.abre();
             v.cds.valor("NUMERO");
         },
         "Campo 'NUMERO' não encontrado."},
        {"campo escrito que não existe",
         [](VisaoMesas& v) {
             v.cds.abre();
             v.cds.acrescenta();
             v.cds.define("NUMERO", "1");
         },
         "Campo 'NUMERO' não encontrado."},
        {"definição de campo que não existe", [](VisaoMesas& v) { v.cds.campo("MESA"); },
         "Campo 'MESA' não encontrado."},
        {"campo declarado que a consulta não traz",
         [](VisaoMesas& v) {
             // The query leaves out DESCRICAO, a field VisaoMesas declares, so opening fails.
             v.query.defineSql({"select ID, NUMERO_MESA from mesas"});
             v.cds.abre();
         },
         "Campo 'DESCRICAO' não encontrado."},
        {"valor sem edição",
         [](VisaoMesas& v) {
             ExecutaComando("insert into MESAS (ID, NUMERO_MESA) values (1, '1')");
             v.cds.abre();
             // define without edita or acrescenta.
             v.cds.define("NUMERO_MESA", "2");
         },
         "A consulta não está em edição ou inclusão."},
        {"edição da consulta fechada", [](VisaoMesas& v) { v.cds.edita(); },
         "Operação não permitida: a consulta está fechada."},
        {"gravação da consulta fechada", [](VisaoMesas& v) { v.cds.posta(); },
         "Operação não permitida: a consulta está fechada."},
        {"inclusão na consulta fechada", [](VisaoMesas& v) { v.cds.acrescenta(); },
         "Operação não permitida: a consulta está fechada."},
        {"registro fora da consulta",
         [](VisaoMesas& v) {
             v.cds.abre();
             // Records are numbered from 0 in the call and from 1 in the message; the table was
             // emptied before this case.
             v.cds.vaiPara(4);
         },
         "Registro 5 fora da consulta."},
        {"parâmetro que a consulta não tem",
         [](VisaoMesas& v) { v.cds.defineParametro("pOutro", 1); },
         "Parâmetro 'pOutro' não encontrado."},
        {"parâmetro sem valor",
         [](VisaoMesas& v) {
             v.query.defineSql({"select * from mesas where id = :pID"});
             v.cds.abre();
         },
         "Parâmetro 'pID' sem valor."},
        {"gravação sem campo chave",
         [](VisaoMesas& v) {
             ExecutaComando("insert into MESAS (ID, NUMERO_MESA) values (1, '1')");
             v.cds.abre();
             // With no key field, aplicaAlteracoes cannot address the row to update.
             v.cds.campo("ID").chave = false;
             v.cds.edita();
             v.cds.define("NUMERO_MESA", "9");
             v.cds.posta();
             fb::Transacao t(*gConexao);
             v.cds.aplicaAlteracoes(t);
         },
         "A tabela MESAS não tem campo chave definido."},
        {"tabela em memória sem consulta",
         [](VisaoMesas& v) { ClientDataSet(v.cds.campos()).provider(); },
         "Tabela em memória não tem consulta no banco de dados."},
        {"parâmetro que o comando não tem",
         [](VisaoMesas&) {
             fb::Transacao t(*gConexao);
             fb::Comando c(t, "select * from MESAS where ID = :pID");
             c.define("pOutro", 1);
         },
         "Parâmetro 'pOutro' não existe no comando."},
        {"coluna que o resultado não tem",
         [](VisaoMesas&) {
             fb::Transacao t(*gConexao);
             fb::Comando c(t, "select ID from MESAS");
             c.executa();
             c.valor("NUMERO");
         },
         "Coluna 'NUMERO' não existe no resultado."},
        {"transação já encerrada",
         [](VisaoMesas&) {
             fb::Transacao t(*gConexao);
             t.commit();
             t.commit();
         },
         "A transação já foi encerrada."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Every case starts from an empty MESAS table.
        ExecutaComando("delete from MESAS");
        VisaoMesas v;
        try {
            c.acao(v);
            // Reached only if the action threw nothing.
            ADD_FAILURE() << "no error";
        } catch (const fb::ErroUso& e) {
            // Both the stored message and what() must carry the same text.
            EXPECT_EQ(e.mensagem(), c.mensagem);
            EXPECT_EQ(QString::fromUtf8(e.what()), c.mensagem);
        } catch (const fb::Erro& e) {
            ADD_FAILURE() << "a database error: " << e.mensagem().toStdString();
        }
    }
    // No usage error went to the user as a message.
    EXPECT_TRUE(mensagens.isEmpty());
}
