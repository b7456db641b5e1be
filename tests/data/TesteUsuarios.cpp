// Users: passwords stored scrambled, look-up by name, and the default user.
#include "data/uDmClientes.h"
#include "platform/fb/FbErro.h"
#include "tests/data/uAmbienteDados.h"

using dataset::ClientDataSet;

namespace {

// The fixture owns a `TDmClientes`. Users are written through its `CdsUsuarios` view and read back
// with direct queries, so each test compares what the view holds with what the table stores.
class Usuarios : public AmbienteDados {
protected:
    // Appends a user and saves it; answers its ID.
    int criaUsuario(const QString& nome, const QString& senha) {
        ClientDataSet& u = clientes.CdsUsuarios;
        // The users view is opened only on first use. Later calls append to the view already open,
        // so it keeps every row the test created.
        if (!u.ativo()) {
            clientes.Dados_Usuarios();
        }
        u.acrescenta();
        u.define("USUARIO", nome);
        u.define("SENHA", senha);
        u.define("ATIVO", "T");
        u.define("ID_PERFIL", 0);
        // `EXPECT` rather than `ASSERT`, so a failed save still reaches the `return`. `mensagens`
        // carries the save's error texts into the failure message.
        EXPECT_TRUE(GravaAlteracoes(u)) << mensagens.join('\n').toStdString();
        return u.inteiro("ID");
    }

    // SENHA as the database holds it.
    static QVariant senhaNoBanco(int id) {
        return ConsultaValor("select senha from usuarios where id = :pID", {{"pID", id}});
    }

    TDmClientes clientes;
};

} // namespace

// Each stored character equals the typed character XORed with `chaveSenha`, so stored and typed
// lengths always match. Two users with the same password store the same text, and that text
// differs from what was typed.
TEST_F(Usuarios, SenhaEhGuardadaEmbaralhadaComOMesmoTamanho) {
    const quint8 chave = AjustesSistema().chaveSenha;
    for (const QString senha : {"123", "Segredo#9", "a", ""}) {
        SCOPED_TRACE(senha.toStdString());
        const int id = criaUsuario("USUARIO " + senha, senha);
        const QString guardada = senhaNoBanco(id).toString();
        ASSERT_EQ(guardada.size(), senha.size());
        for (qsizetype i = 0; i < senha.size(); ++i) {
            EXPECT_EQ(guardada[i].unicode(), senha[i].unicode() ^ chave) << i;
        }
        // After saving, the view holds the scrambled text rather than the typed one.
        EXPECT_EQ(clientes.CdsUsuarios.texto("SENHA"), guardada) << "the view holds what it saved";
    }
    const int primeiro = criaUsuario("JOAO", "4321");
    const int segundo = criaUsuario("MARIA", "4321");
    EXPECT_EQ(senhaNoBanco(primeiro), senhaNoBanco(segundo));
    EXPECT_NE(senhaNoBanco(primeiro).toString(), "4321");
}

TEST_F(Usuarios, EditarOutraColunaNaoMexeNaSenhaETrocarASenhaEmbaralhaANova) {
    const int id = criaUsuario("CAIXA", "123");
    const QVariant guardada = senhaNoBanco(id);
    ClientDataSet& u = clientes.CdsUsuarios;

    // Changing only `ATIVO` must leave `SENHA` as stored. The second edit-and-post changes nothing
    // and must not scramble the already scrambled text again.
    u.edita();
    u.define("ATIVO", "F");
    ASSERT_TRUE(GravaAlteracoes(u));
    EXPECT_EQ(senhaNoBanco(id), guardada);
    u.edita();
    u.posta();
    EXPECT_EQ(u.texto("SENHA"), guardada.toString()) << "posting an untouched row twice";

    // The row is reloaded by name before the password changes, so the edit starts from what the
    // database holds.
    clientes.Dados_Usuarios("CAIXA");
    u.edita();
    u.define("SENHA", "987");
    ASSERT_TRUE(GravaAlteracoes(u));
    EXPECT_EQ(senhaNoBanco(id).toString(), embaralha("987"));
    EXPECT_EQ(ConsultaValor("select ativo from usuarios where id = :pID", {{"pID", id}}), "F");
}

// A post refused for the missing `USUARIO` must not leave `SENHA` scrambled. After two refusals
// and one success, the stored value is "123" scrambled exactly once.
TEST_F(Usuarios, PostagemRecusadaNaoEmbaralhaASenhaDuasVezes) {
    clientes.Dados_Usuarios();
    ClientDataSet& u = clientes.CdsUsuarios;
    u.acrescenta();
    u.define("SENHA", "123");
    u.define("ATIVO", "T");
    u.define("ID_PERFIL", 0);
    EXPECT_THROW(u.posta(), fb::Erro) << "USUARIO is required";
    EXPECT_THROW(u.posta(), fb::Erro);
    u.define("USUARIO", "GARCOM");
    ASSERT_TRUE(GravaAlteracoes(u));
    EXPECT_EQ(senhaNoBanco(u.inteiro("ID")).toString(), embaralha("123"));

    // The same holds on edit. `USUARIO` is cleared and `SENHA` changed between refused posts, and
    // the saved text is "456" scrambled once.
    u.edita();
    u.define("USUARIO", QVariant());
    EXPECT_THROW(u.posta(), fb::Erro);
    u.define("SENHA", "456");
    EXPECT_THROW(u.posta(), fb::Erro);
    u.define("USUARIO", "GARCOM");
    ASSERT_TRUE(GravaAlteracoes(u));
    EXPECT_EQ(senhaNoBanco(u.inteiro("ID")).toString(), embaralha("456"));
}

// The stored name is matched uppercased against the typed text as it is. "MARIA" finds "Maria",
// while "maria" and "Admin" find nothing. Quotes in the typed name are matched as plain
// characters.
TEST_F(Usuarios, BuscaPeloNomeEmMaiusculas) {
    criaUsuario("ADMIN", "1");
    criaUsuario("Maria", "2");
    criaUsuario("D'AVILA", "3");
    const QList<std::pair<QString, QString>> casos{
        {"ADMIN", "ADMIN"}, {"admin", ""}, {"Admin", ""},          {"MARIA", "Maria"},
        {"maria", ""},      {"JOSE", ""},  {"D'AVILA", "D'AVILA"}, {"' OR ''='", ""},
    };
    for (const auto& [digitado, achado] : casos) {
        SCOPED_TRACE(digitado.toStdString());
        // `Dados_Usuarios(name)` answers whether a row was found and leaves the view with that row
        // or none.
        EXPECT_EQ(clientes.Dados_Usuarios(digitado), !achado.isEmpty());
        EXPECT_EQ(clientes.CdsUsuarios.texto("USUARIO"), achado);
        EXPECT_EQ(clientes.CdsUsuarios.quantidade(), achado.isEmpty() ? 0 : 1);
    }
    // With no name, all three users are listed again.
    EXPECT_TRUE(clientes.Dados_Usuarios());
    EXPECT_EQ(clientes.CdsUsuarios.quantidade(), 3) << "the name of the last call is not kept";
}

// With no users, the lookup answers false. `Adciona_UsuarioPadrao` then adds ADMIN with the next
// generator value, active, type 0, profile 0, and the default password scrambled.
TEST_F(Usuarios, UsuarioPadraoEhAdminComASenhaPadraoEmbaralhada) {
    EXPECT_FALSE(clientes.Dados_Usuarios());
    // `gen_id` with step 0 reads the generator without advancing it, so adding 1 gives the ID the
    // next insert draws.
    const int proximoID =
        ConsultaValor("select gen_id(usuarios_id, 0) from rdb$database").toInt() + 1;
    ASSERT_NO_THROW(clientes.Adciona_UsuarioPadrao());
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();

    const QString senhaPadrao = AjustesSistema().senhaPadraoUsuario;
    EXPECT_EQ(senhaPadrao.size(), 3);
    // The default password is three digits: either a positive number or "000".
    EXPECT_TRUE(senhaPadrao.toInt() > 0 || senhaPadrao == "000");
    EXPECT_EQ(ConsultaValor("select id || '|' || usuario || '|' || ativo || '|' || tipo_usuario || "
                            "'|' || id_perfil from usuarios")
                  .toString(),
              QStringLiteral("%1|ADMIN|T|0|0").arg(proximoID));
    EXPECT_EQ(senhaNoBanco(proximoID).toString(), embaralha(senhaPadrao));

    // What the login does: any letter case of the name, the typed password scrambled.
    ASSERT_TRUE(clientes.Dados_Usuarios(QStringLiteral("admin").toUpper()));
    EXPECT_EQ(clientes.CdsUsuarios.texto("SENHA"), embaralha(senhaPadrao));
}

// Without the `usuarios_id` sequence, the call throws an error naming it and adds nothing to
// `mensagens`. The view is left browsing with no pending change, and the table stays empty.
TEST_F(Usuarios, UsuarioPadraoSemGeradorLancaOMotivoSemDeixarNadaPendente) {
    clientes.Dados_Usuarios();
    // The sequence is dropped after the view is open, so only the add step meets the missing
    // generator.
    ExecutaComando("drop sequence usuarios_id");
    try {
        clientes.Adciona_UsuarioPadrao();
        ADD_FAILURE() << "created without its generator";
    } catch (const fb::Erro& e) {
        EXPECT_TRUE(e.mensagem().contains("USUARIOS_ID")) << e.mensagem().toStdString();
    }
    EXPECT_TRUE(mensagens.isEmpty())
        << "the caller says it: " << mensagens.join('\n').toStdString();
    EXPECT_EQ(clientes.CdsUsuarios.estado(), ClientDataSet::Estado::Navegacao);
    EXPECT_FALSE(clientes.CdsUsuarios.temAlteracoes());
    EXPECT_EQ(ConsultaValor("select count(*) from usuarios").toInt(), 0);
}
