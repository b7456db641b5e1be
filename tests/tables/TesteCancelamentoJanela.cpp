// "Cancelar Item da Mesa" (F7) on the real board: the reason asked, the trail row written in the
// cancel's own transaction (none when the cancel fails), and the manager's authorisation the
// workstation's settings may ask for.
#include "data/uDmClientes.h"
#include "lib/uRelogio.h"
#include "lib/uSessao.h"
#include "platform/ini/uArquivoIni.h"
#include "tables/uCancelamentoItem.h"
#include "tests/tables/uAmbienteQuadro.h"

#include <QPlainTextEdit>

using Dialogos::Resposta;

namespace {

// These texts must match the program's boxes character for character, spelling included, because
// the checks compare them with ==.
const QString kConfirma = QStringLiteral("Confirma o cancelamendo do item selecionado?");
const QString kMotivo = QStringLiteral("Motivo do cancelamento:");
const QString kInvalido = QStringLiteral("Usuário ou senha inválidos. Verifique!!!");
const QString kEsgotadas = QStringLiteral(
    "Cancelamento não autorizado: as 3 tentativas se esgotaram. O item não foi cancelado.");
// The same instant the fixture's clock starts at. data_hora is compared with it.
const QDateTime kAgora(QDate(2024, 3, 9), QTime(21, 47, 5));

// The refusal of a wrong password that makes the name wait.
QString invalidoEspera(const QString& nome, int falhas, int segundos) {
    // The plain refusal followed by the wait. For example ("GERENTE", 3, 30) gives the text shown
    // after the third wrong password in a row.
    return kInvalido + QStringLiteral("\n\nA senha de %1 foi errada %2 vezes seguidas: a próxima "
                                      "tentativa só daqui a %3 segundos.")
                           .arg(nome)
                           .arg(falhas)
                           .arg(segundos);
}
// The refusal of a name still waiting, before its password is checked.
QString aguarde(const QString& nome, int falhas, int segundos) {
    // Shown instead of checking the password while the name still has to wait. After 29 of 30
    // seconds it reads "Aguarde 1 segundos".
    return QStringLiteral("A senha de %1 foi errada %2 vezes seguidas. Aguarde %3 segundos para "
                          "tentar de novo.")
        .arg(nome)
        .arg(falhas)
        .arg(segundos);
}

// Board fixture with a client data module, a clock a test can move, and table 1 holding an open
// account.
class CancelamentoJanela : public AmbienteQuadro {
protected:
    // The station name written here is what each trail row's estacao must hold. The account and
    // its first item exist before any cancel.
    void SetUp() override {
        AmbienteQuadro::SetUp();
        DmClientes = &clientes;
        // The clock reads the field agora, so moving it by hand moves the program's "now".
        DefineRelogio([this] { return agora; });
        gUsuario = QStringLiteral("JOAO");
        ArquivoIni(pasta.filePath("mesas.ini")).escreveTexto("ESTACAO", "NOME", "CAIXA 1");
        conta1 = conta(mesa("1"), "1", 0, 15);
        item(conta1, 5);
    }
    // Undone in the reverse order SetUp set them, before the base environment is torn down.
    void TearDown() override {
        gUsuario.clear();
        DefineRelogio({});
        DmClientes = nullptr;
        AmbienteQuadro::TearDown();
    }

    // A user with that password whose profile may or may not authorise cancels.
    void usuario(const QString& nome, const QString& senha, int perfil, bool autoriza) {
        dataset::ClientDataSet& u = clientes.CdsUsuarios;
        clientes.Dados_Usuarios();
        u.acrescenta();
        u.define("USUARIO", nome);
        u.define("SENHA", senha);
        u.define("ATIVO", "T");
        u.define("ID_PERFIL", perfil);
        ASSERT_TRUE(GravaAlteracoes(u));
        if (autoriza) {
            ExecutaComando("insert into mesas_direitos_perfil (id_perfil, direito) "
                           "values (:p, 'AUTORIZA_CANCELAMENTO')",
                           {{"p", perfil}});
        }
    }

    // A new item on table 1, chosen on the board, then F7 with the answers given.
    int cancela(const QList<Resposta>& respostas) {
        // Each call adds a fresh item of 10, so every cancel targets a line that has not been
        // cancelled yet. The window is opened only on the first call and then reused.
        const int id = item(conta1, 10);
        if (!janela) {
            abre();
        }
        clicaMesa(*janela, "1");
        // F7 cancels the current line, so the new item must be made current after clicaMesa
        // reloads the items.
        EXPECT_TRUE(trevalo.CdsMesasItens.localiza("ID", id));
        roteiro.limpa();
        // The answers are queued before the key, because every box F7 opens is modal.
        for (const Resposta& r : respostas) {
            roteiro.responde(r);
        }
        QTest::keyClick(janela.get(), Qt::Key_F7);
        return id;
    }

    static QString cancelado(int idItem) {
        return ConsultaValor("select cancelado from mesas_itens where id = :p", {{"p", idItem}})
            .toString();
    }
    static int linhasTrilha(int idItem) {
        return ConsultaValor("select count(*) from mesas_cancelamentos where id_item = :p",
                             {{"p", idItem}})
            .toInt();
    }
    // The column name is spliced into the SQL, so callers pass only column names of
    // mesas_cancelamentos.
    static QVariant trilha(int idItem, const QString& coluna) {
        return ConsultaValor("select " + coluna + " from mesas_cancelamentos where id_item = :p",
                             {{"p", idItem}});
    }

    TDmClientes clientes;
    int conta1 = 0;
    QDateTime agora = kAgora;
};

TEST_F(CancelamentoJanela, CadaMotivoGravaUmaLinhaNaTransacaoDoCancelamento) {
    for (const QString& motivo : MotivosCancelamento()) {
        SCOPED_TRACE(motivo.toStdString());
        const bool outro = motivo == "Outro";
        // Leading and trailing spaces in the free text are expected to be trimmed before storing
        // (see motivo_texto below).
        QList<Resposta> respostas{Resposta::Sim, Resposta(motivo)};
        if (outro) {
            respostas << Resposta(QStringLiteral("  cliente foi embora  "));
        }
        const int id = cancela(respostas);
        // Confirm, then the reason list, plus the free-text box for "Outro" only.
        ASSERT_EQ(roteiro.mostrados().size(), outro ? 3 : 2);
        EXPECT_EQ(roteiro.mostrados()[1].texto, kMotivo);
        EXPECT_EQ(roteiro.mostrados()[1].itens, MotivosCancelamento());
        EXPECT_EQ(cancelado(id), "S");
        // The same 5 on every pass, so lines cancelled in earlier passes never change the account
        // again.
        EXPECT_DOUBLE_EQ(valorNoBanco(conta1), 5);
        ASSERT_EQ(linhasTrilha(id), 1);
        // The same transaction wrote the item's flag and the trail row.
        EXPECT_EQ(
            trilha(id, "rdb$record_version"),
            ConsultaValor("select rdb$record_version from mesas_itens where id = :p", {{"p", id}}));
        EXPECT_EQ(trilha(id, "id_conta").toInt(), conta1);
        EXPECT_EQ(trilha(id, "numero_mesa").toString(), "1");
        EXPECT_DOUBLE_EQ(trilha(id, "preco_total").toDouble(), 10);
        EXPECT_EQ(trilha(id, "usuario").toString(), "JOAO");
        // No manager is required in this fixture, so no one is recorded as authorising.
        EXPECT_TRUE(trilha(id, "autorizado_por").isNull());
        EXPECT_EQ(trilha(id, "estacao").toString(), "CAIXA 1");
        EXPECT_EQ(trilha(id, "data_hora").toDateTime(), kAgora);
        EXPECT_EQ(trilha(id, "motivo").toString(), motivo);
        EXPECT_EQ(trilha(id, "motivo_texto").toString(), outro ? "cliente foi embora" : "");
    }
    // A second F7 on a cancelled item is told at once: no question, no reason, no second row.
    const int id = trevalo.CdsMesasItens.inteiro("ID");
    roteiro.limpa();
    QTest::keyClick(janela.get(), Qt::Key_F7);
    EXPECT_EQ(roteiro.textos(), QStringList{QStringLiteral("O item já está cancelado.")});
    EXPECT_EQ(linhasTrilha(id), 1);
}

TEST_F(CancelamentoJanela, CancelamentoQueNaoAconteceNaoDeixaLinha) {
    struct Caso {
        const char* nome;
        QList<Resposta> respostas;
        std::function<void()> antes;
        QStringList avisos; // shown after the boxes answered
    };
    const QString motivoVazio =
        QStringLiteral("Descreva o motivo do cancelamento. O item não foi cancelado.");
    // avisos lists only the boxes shown after those the answers consumed, one box per answer.
    const QList<Caso> casos{
        {"question answered No", {Resposta::Nao}, [] {}, {}},
        {"reason cancelled", {Resposta::Sim, Resposta::Cancelar}, [] {}, {}},
        {"a reason not offered", {Resposta::Sim, Resposta(QStringLiteral("Briga"))}, [] {}, {}},
        {"\"Outro\" without a text",
         {Resposta::Sim, Resposta(QStringLiteral("Outro")), Resposta(QStringLiteral("   "))},
         [] {},
         {motivoVazio}},
        {"\"Outro\" cancelled",
         {Resposta::Sim, Resposta(QStringLiteral("Outro")), Resposta::Cancelar},
         [] {},
         {}},
        {"account closed at the cashier meanwhile",
         {Resposta::Sim, Resposta(QStringLiteral("Demora"))},
         [this] {
             // Runs after the item is chosen but before F7, as if the cashier closed the account
             // in the meantime.
             ExecutaComando("update mesas_abertas set status = 3 where id = :p", {{"p", conta1}});
         },
         {"A mesa selecionada não esta aberta ou esta cancelada!!!\n\nA mesa 1 foi fechada. O "
          "item não foi cancelado."}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The board is rebuilt and the account reopened for each case, so an earlier case's status
        // 3 does not carry over.
        janela.reset();
        ExecutaComando("update mesas_abertas set status = 0 where id = :p", {{"p", conta1}});
        const int id = item(conta1, 10);
        abre();
        clicaMesa(*janela, "1");
        ASSERT_TRUE(trevalo.CdsMesasItens.localiza("ID", id));
        c.antes();
        roteiro.limpa();
        for (const Resposta& r : c.respostas) {
            roteiro.responde(r);
        }
        QTest::keyClick(janela.get(), Qt::Key_F7);
        EXPECT_EQ(roteiro.textos().mid(int(c.respostas.size())), c.avisos);
        EXPECT_EQ(cancelado(id), "N");
        EXPECT_EQ(linhasTrilha(id), 0);
    }
}

// A database that refuses the item's flag: the trail row written before it goes with the
// rolled-back transaction.
TEST_F(CancelamentoJanela, FalhaNoBancoDesfazATrilha) {
    // The trigger refuses any update that sets cancelado to S. The trail row inserted earlier in
    // the same transaction must then roll back with it.
    ExecutaComando("create exception e_recusa 'cancelamento recusado'");
    ExecutaComando("create trigger t_recusa for mesas_itens before update as begin "
                   "if (new.cancelado = 'S') then exception e_recusa; end");
    const int id = cancela({Resposta::Sim, Resposta(QStringLiteral("Demora"))});
    EXPECT_EQ(roteiro.mostrados().constLast().tipo, Dialogos::Tipo::Erro);
    EXPECT_EQ(cancelado(id), "N");
    EXPECT_EQ(linhasTrilha(id), 0);
    // The count covers the whole table, not only this item.
    EXPECT_EQ(ConsultaValor("select count(*) from mesas_cancelamentos").toInt(), 0);
}

TEST_F(CancelamentoJanela, GerenteAutorizaComSenhaEDireito) {
    ArquivoIni(pasta.filePath("mesas.ini")).escreveTexto("CANCELAMENTO", "EXIGE_GERENTE", "S");
    // GERENTE has the right, PEDRO has none, and SEMSENHA has the right but an empty stored
    // password.
    usuario("GERENTE", "321", 5, true);
    usuario("PEDRO", "456", 6, false);
    usuario("SEMSENHA", "", 7, true);
    const Resposta sim = Resposta::Sim;
    const Resposta demora(QStringLiteral("Demora"));
    const auto r = [](const char* t) { return Resposta(QString::fromUtf8(t)); };
    const QString semDireito =
        QStringLiteral("O usuário PEDRO não tem permissão para autorizar cancelamentos.");
    struct Caso {
        const char* nome;
        QList<Resposta> respostas;
        QString autorizou; // empty: not cancelled
        QStringList avisos;
    };
    const QList<Caso> casos{
        {"right and password", {sim, demora, r("gerente"), r("321")}, "GERENTE", {}},
        {"wrong password, then the right one",
         {sim, demora, r("gerente"), r("123"), r("gerente"), r("321")},
         "GERENTE",
         {kInvalido}},
        {"a user without the right, then the manager",
         {sim, demora, r("pedro"), r("456"), r("GERENTE"), r("321")},
         "GERENTE",
         {semDireito}},
        {"wrong password three times",
         {sim, demora, r("gerente"), r("1"), r("gerente"), r("2"), r("gerente"), r("3")},
         "",
         {kInvalido, kInvalido, invalidoEspera("GERENTE", 3, 30), kEsgotadas}},
        {"missing password, even for a user stored without one",
         {sim, demora, r("gerente"), r(""), r("semsenha"), r(""), r("x"), r("")},
         "",
         {kInvalido, kInvalido, kInvalido, kEsgotadas}},
        {"unknown user",
         {sim, demora, r("ninguem"), r("321"), Resposta::Cancelar},
         "",
         {kInvalido}},
        {"name cancelled", {sim, demora, Resposta::Cancelar}, "", {}},
        {"password cancelled", {sim, demora, r("gerente"), Resposta::Cancelar}, "", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Failed passwords are counted across cancels, so the count is reset for each case to keep
        // the cases apart.
        gTentativasGerente = {};
        const int id = cancela(c.respostas);
        QStringList avisos;
        for (const Dialogos::Dialogo& d : roteiro.mostrados()) {
            if (d.tipo == Dialogos::Tipo::Aviso) {
                avisos << d.texto;
            }
        }
        EXPECT_EQ(avisos, c.avisos);
        for (const Dialogos::Dialogo& d : roteiro.mostrados()) {
            // Any password prompt must be of type Senha, the one whose input is not shown as
            // typed.
            if (d.texto.startsWith("Senha de")) {
                EXPECT_EQ(d.tipo, Dialogos::Tipo::Senha) << "a password is never shown";
            }
        }
        if (c.autorizou.isEmpty()) {
            EXPECT_EQ(cancelado(id), "N");
            EXPECT_EQ(linhasTrilha(id), 0);
            continue;
        }
        EXPECT_EQ(cancelado(id), "S");
        EXPECT_EQ(trilha(id, "usuario").toString(), "JOAO");
        EXPECT_EQ(trilha(id, "autorizado_por").toString(), c.autorizou);
    }
}

// Wrong passwords are counted per name across cancels: from the third in a row the name waits,
// twice as long at each further failure, and is not even checked while it waits; another
// manager is not held up, and the right password clears the count.
TEST_F(CancelamentoJanela, SenhasErradasContamPorGerenteEntreCancelamentosComEsperaCrescente) {
    ArquivoIni(pasta.filePath("mesas.ini")).escreveTexto("CANCELAMENTO", "EXIGE_GERENTE", "S");
    usuario("GERENTE", "321", 5, true);
    usuario("SUBGERENTE", "654", 6, true);
    const Resposta sim = Resposta::Sim;
    const Resposta demora(QStringLiteral("Demora"));
    const Resposta desiste = Resposta::Cancelar;
    const auto r = [](const char* t) { return Resposta(QString::fromUtf8(t)); };
    // The steps run in order on one shared count and one clock, each starting from the state the
    // previous one left.
    const struct {
        const char* nome;
        int segundosDepois; // the clock moved before the cancel
        QList<Resposta> respostas;
        QStringList avisos;
        QString autorizou; // empty: not cancelled
    } passos[]{
        {"two wrong, then given up",
         0,
         {sim, demora, r("gerente"), r("1"), r("gerente"), r("2"), desiste},
         {kInvalido, kInvalido},
         ""},
        {"the third in a row, at the next cancel, makes the name wait",
         0,
         {sim, demora, r("gerente"), r("3"), r("gerente"), r("321"), desiste},
         {invalidoEspera("GERENTE", 3, 30), aguarde("GERENTE", 3, 30)},
         ""},
        {"another manager is not held up",
         10,
         {sim, demora, r("subgerente"), r("654")},
         {},
         "SUBGERENTE"},
        {"still waiting",
         19,
         {sim, demora, r("gerente"), r("321"), desiste},
         {aguarde("GERENTE", 3, 1)},
         ""},
        {"the wait over, a fourth failure waits twice as long",
         1,
         {sim, demora, r("gerente"), r("4"), r("gerente"), r("321"), desiste},
         {invalidoEspera("GERENTE", 4, 60), aguarde("GERENTE", 4, 60)},
         ""},
        {"the right password after the wait",
         60,
         {sim, demora, r("gerente"), r("321")},
         {},
         "GERENTE"},
        {"the count starts again",
         0,
         {sim, demora, r("gerente"), r("5"), desiste},
         {kInvalido},
         ""},
    };
    for (const auto& p : passos) {
        SCOPED_TRACE(p.nome);
        // The moves add up, so each step's offset counts from the previous step's time.
        agora = agora.addSecs(p.segundosDepois);
        const int id = cancela(p.respostas);
        QStringList avisos;
        for (const Dialogos::Dialogo& d : roteiro.mostrados()) {
            if (d.tipo == Dialogos::Tipo::Aviso) {
                avisos << d.texto;
            }
        }
        EXPECT_EQ(avisos, p.avisos);
        EXPECT_EQ(cancelado(id), p.autorizou.isEmpty() ? "N" : "S");
        if (!p.autorizou.isEmpty()) {
            EXPECT_EQ(trilha(id, "autorizado_por").toString(), p.autorizou);
        }
    }
}

// The text of "Outro" must fit the trail whole: a text too long or with characters the database
// cannot hold is refused with the reason and asked again with what was typed, which the user
// corrects; nothing is cut or lost.
TEST_F(CancelamentoJanela, TextoDoOutroQueNaoCabeEPerguntadoDeNovoComOQueFoiDigitado) {
    // One character over the 100 the message says fit, and exactly 100 for the correction.
    const QString longo = QString(101, QLatin1Char('a'));
    const QString cabe = QString(100, QLatin1Char('a'));
    const QString emoji = QStringLiteral("cliente ficou bravo \U0001F620");
    const struct {
        const char* nome;
        QString digitado;
        QString aviso;
        QString corrigido;
    } casos[]{
        {"101 characters", longo, "O motivo tem 101 caracteres; cabem 100. Resuma o texto.", cabe},
        {"an emoji", emoji,
         QStringLiteral("O motivo não pode ter estes caracteres: \U0001F620\nCorrija o texto."),
         "cliente ficou bravo"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const int id = cancela({Resposta::Sim, Resposta(QStringLiteral("Outro")),
                                Resposta(c.digitado), Resposta(c.corrigido)});
        const QList<Dialogos::Dialogo>& d = roteiro.mostrados();
        // Confirm, reason, first text, the refusal, then the text box again.
        ASSERT_EQ(d.size(), 5);
        EXPECT_EQ(d[3].texto, c.aviso);
        EXPECT_EQ(d[4].tipo, Dialogos::Tipo::Entrada);
        // The repeated box is filled with what was typed, so nothing the user wrote is lost.
        EXPECT_EQ(d[4].padrao, c.digitado);
        EXPECT_EQ(cancelado(id), "S");
        EXPECT_EQ(trilha(id, "motivo_texto").toString(), c.corrigido);
    }
}

} // namespace
