// The company, configuration, terminal, fiscal and user views: their declarations against the
// database, new-record defaults, the configuration that follows the company, and post rules.
#include "data/uDmClientes.h"
#include "data/uDmTrevalo.h"
#include "lib/uSessao.h"
#include "platform/fb/FbErro.h"
#include "tests/apoio/uColunasBanco.h"
#include "tests/data/uAmbienteDados.h"

#include <functional>

using dataset::ClientDataSet;
using dataset::DefCampo;

namespace {

// The fixture owns both data modules. Its helpers write rows straight to the database, bypassing
// the views, so the views under test read prepared rows without their own defaults.
class Visoes : public AmbienteDados {
protected:
    // Current value of a table's generator.
    static int geradorAtual(const QString& tabela) {
        // `gen_id(X_ID, 0)` reads the generator of table X without advancing it. The generator's
        // name is the table name followed by `_ID`.
        return ConsultaValor(
                   QStringLiteral("select gen_id(%1_ID, 0) from rdb$database").arg(tabela))
            .toInt();
    }

    static void criaEmpresa(int id, const QString& razaoSocial) {
        ExecutaComando("insert into empresa (id, razao_social, crt, cod_assin, perfil_pafecf) "
                       "values (:pID, :pRazao, 0, 0, 'N')",
                       {{"pID", id}, {"pRazao", razaoSocial}});
    }

    // `margem_lucro` is the only value that varies, so tests tell each company's configuration
    // apart by its margin.
    static void criaConfig(int idEmpresa, double margemLucro) {
        ExecutaComando("insert into config (id_empresa, cadastrar_cheques, comissao_integral_seg, "
                       "comissao_integral_ter, comissao_integral_qua, comissao_integral_qui, "
                       "comissao_integral_sex, comissao_integral_sab, comissao_integral_dom, "
                       "controlar_estcomp, ped_editar_cli, nfe_versaodf, grade_multipla, "
                       "margem_lucro) values (:pID, 'N', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'N', "
                       "'S', 0, 'N', :pMargem)",
                       {{"pID", idEmpresa}, {"pMargem", margemLucro}});
    }

    TDmTrevalo trevalo;
    TDmClientes clientes;
};

// One view under test: the table it maps, how to reach the view in either module, and how to open
// it so it returns no row.
struct CasoVisao {
    const char* tabela;
    std::function<ClientDataSet&(TDmTrevalo&, TDmClientes&)> visao;
    std::function<void(TDmTrevalo&, TDmClientes&)> abre; // opens it with no row
};

// Every view checked here. `DADOS_PDV` appears twice, once for `CdsPDV` and once for `CdsPDVaux`,
// which map the same table. Each opener's parameters match no row in the test database, as the
// `vazio` check below requires.
const QList<CasoVisao> kVisoes{
    {"EMPRESA", [](auto& t, auto&) -> ClientDataSet& { return t.CdsEmpresa; },
     [](auto& t, auto&) { t.Dados_Empresa(0); }},
    {"CONFIG", [](auto& t, auto&) -> ClientDataSet& { return t.CdsConfig; },
     [](auto& t, auto&) { t.Dados_Config(0); }},
    {"CONTADOR", [](auto& t, auto&) -> ClientDataSet& { return t.CdsContador; },
     [](auto& t, auto&) {
         t.CdsContador.reabre({{"pID", 0}});
     }},
    {"DADOS_PDV", [](auto& t, auto&) -> ClientDataSet& { return t.CdsPDV; },
     [](auto& t, auto&) {
         t.CdsPDV.reabre({{"pCaixa", "001"}});
     }},
    {"DADOS_PDV", [](auto& t, auto&) -> ClientDataSet& { return t.CdsPDVaux; },
     [](auto& t, auto&) {
         t.CdsPDVaux.reabre({{"pCaixa", "001"}});
     }},
    {"CONFIG_PDV", [](auto& t, auto&) -> ClientDataSet& { return t.CdsConfigECF; },
     [](auto& t, auto&) { t.CdsConfigECF.abre(); }},
    {"DADOS_TECNICOS", [](auto& t, auto&) -> ClientDataSet& { return t.CdsDadosTecnicos; },
     [](auto& t, auto&) { t.Dados_DadosTecnicos(); }},
    {"CONTROLEDOCECF", [](auto& t, auto&) -> ClientDataSet& { return t.CdsControleDoc; },
     [](auto& t, auto&) {
         t.CdsControleDoc.reabre(
             {{"pDatai", QDate(2024, 1, 1)}, {"pDataf", QDate(2024, 1, 31)}, {"pCaixa", "001"}});
     }},
    {"USUARIOS", [](auto&, auto& c) -> ClientDataSet& { return c.CdsUsuarios; },
     [](auto&, auto& c) { c.Dados_Usuarios("NINGUEM"); }},
    {"USUARIOS_PERFIL", [](auto&, auto& c) -> ClientDataSet& { return c.CdsUsuariosPerfil; },
     [](auto&, auto& c) { c.CdsUsuariosPerfil.abre(); }},
    {"USUARIOS_PERMISSOES",
     [](auto&, auto& c) -> ClientDataSet& { return c.CdsUsuariosPermissoes; },
     [](auto&, auto& c) {
         c.CdsUsuariosPermissoes.reabre({{"pIDPerfil", 0}});
     }},
    {"USUARIOS_ITENS", [](auto&, auto& c) -> ClientDataSet& { return c.CdsUsuariosItens; },
     [](auto&, auto& c) { c.CdsUsuariosItens.abre(); }},
};

} // namespace

// For each view, several things must hold. The declared columns and key equal the database's, and
// the provider names the table. Opening runs the view's statement and leaves it active and empty.
TEST_F(Visoes, DeclaramCadaColunaDaTabelaComoOBancoAGuardaEGravamNela) {
    for (const CasoVisao& caso : kVisoes) {
        SCOPED_TRACE(caso.tabela);
        // `CdsPDV` and `CdsPDVaux` are both compared with `DADOS_PDV`, so both must declare every
        // column of that table.
        ClientDataSet& v = caso.visao(trevalo, clientes);
        EXPECT_EQ(ColunasDeclaradas(v), ColunasNoBanco(*gConexao, caso.tabela));
        EXPECT_EQ(ChaveDeclarada(v), ChaveNoBanco(*gConexao, caso.tabela));
        EXPECT_EQ(v.provider().nomeTabela(), caso.tabela);
        EXPECT_NO_THROW(caso.abre(trevalo, clientes)) << "the design statement runs";
        EXPECT_TRUE(v.ativo());
        EXPECT_TRUE(v.vazio());
    }
}

// After `acrescenta`, `ID` equals the next generator value when the view draws its key. Every
// other field equals its listed default, or a null `QVariant` when none is listed.
TEST_F(Visoes, NovoRegistroRecebeIdentificadorDoGeradorEOsPadroesDaTabela) {
    struct Caso {
        const char* tabela;
        std::function<ClientDataSet&(TDmTrevalo&, TDmClientes&)> visao;
        QString gerador; // empty: the key is not drawn
        QVariantMap padroes;
    };
    // `CONFIG` defaults: `ID_EMPRESA` comes from the session's company (7, set in the loop), and
    // the rest are fixed. All seven `COMISSAO_INTEGRAL_` days are "F".
    QVariantMap padroesConfig{{"ID_EMPRESA", 7},       {"CADASTRAR_CHEQUES", "N"},
                              {"TELAVENDAPADRAO", 0},  {"TIPO_BUSCA_CLIENTE", 0},
                              {"EXIBIR", 0},           {"TIPO_EMPRESA", 0},
                              {"TIPO_CALC_PERC", 1},   {"TIPODOC_PADRAO", 0},
                              {"TIPO_COMISSAO", 0},    {"CONTROLAR_ESTCOMP", "N"},
                              {"PED_EDITAR_CLI", "S"}, {"ATUALIZAR_PRECO", "S"},
                              {"NFE_VERSAODF", 0}};
    for (const char* dia : {"SEG", "TER", "QUA", "QUI", "SEX", "SAB", "DOM"}) {
        padroesConfig.insert(QStringLiteral("COMISSAO_INTEGRAL_") + dia, "F");
    }
    // This picks the first `kVisoes` entry for the table, so `DADOS_PDV` resolves to `CdsPDV`.
    // `CdsPDVaux` gets its own lambda and expects no defaults at all.
    const auto visao = [](const char* tabela) {
        return std::find_if(kVisoes.begin(), kVisoes.end(),
                            [&](const CasoVisao& v) { return qstrcmp(v.tabela, tabela) == 0; })
            ->visao;
    };
    const QList<Caso> casos{
        {"CONFIG", visao("CONFIG"), {}, padroesConfig},
        {"CONTADOR", visao("CONTADOR"), "CONTADOR", {}},
        {"DADOS_TECNICOS", visao("DADOS_TECNICOS"), "DADOS_TECNICOS", {}},
        {"CONTROLEDOCECF",
         visao("CONTROLEDOCECF"),
         "CONTROLEDOCECF",
         {{"IDEMPRESA", 7}, {"COO", 11}, {"GNF", 12}, {"GRG", 13}, {"CDC", 14}, {"CAIXA", "003"}}},
        {"DADOS_PDV", visao("DADOS_PDV"), {}, {{"ATIVO", "T"}, {"SINCRONIZADO", "S"}}},
        {"DADOS_PDV (aux)", [](auto& t, auto&) -> ClientDataSet& { return t.CdsPDVaux; }, {}, {}},
        {"USUARIOS", visao("USUARIOS"), "USUARIOS", {{"TIPO_USUARIO", 0}}},
        {"USUARIOS_PERFIL", visao("USUARIOS_PERFIL"), "USUARIOS_PERFIL", {}},
        {"USUARIOS_PERMISSOES",
         visao("USUARIOS_PERMISSOES"),
         "USUARIOS_PERMISSOES",
         {{"ID_PERFIL", 0}}},
        {"USUARIOS_ITENS", visao("USUARIOS_ITENS"), "USUARIOS_ITENS", {}},
        {"EMPRESA",
         visao("EMPRESA"),
         "EMPRESA",
         {{"COD_ASSIN", 0}, {"CRT", 0}, {"PERFIL_PAFECF", "N"}}},
    };
    // The companies and profiles views stay closed: the configuration takes the session's
    // company, a permission profile 0.
    trevalo.PAFECF.gCOO = 11;
    // `CONTROLEDOCECF`'s new row takes `COO`, `GNF`, `GRG`, `CDC` and `CAIXA` from these `PAFECF`
    // fields, as its expected defaults list shows.
    trevalo.PAFECF.gGNF = 12;
    trevalo.PAFECF.gGRG = 13;
    trevalo.PAFECF.gCDC = 14;
    trevalo.PAFECF.gCaixa = "003";
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.tabela);
        // This is set again for every case, because appending a company sets `gIDEmpresa` to the
        // new ID, as a later test shows.
        gIDEmpresa = 7;
        ClientDataSet& v = caso.visao(trevalo, clientes);
        // The opener is found by the view's address rather than by table name, so `CdsPDVaux` is
        // opened by its own entry and not by `CdsPDV`'s.
        const auto abre = std::find_if(kVisoes.begin(), kVisoes.end(), [&](const CasoVisao& c) {
            return &c.visao(trevalo, clientes) == &v;
        });
        abre->abre(trevalo, clientes);
        // The generator is read before `acrescenta`, which draws the key as the row is appended.
        // The expected ID is therefore the current value plus one, e.g. 4 when the generator
        // stands at 3.
        const int proximoID = caso.gerador.isEmpty() ? 0 : geradorAtual(caso.gerador) + 1;
        v.acrescenta();
        // Every declared field is checked, so a field that gets a value not listed in `padroes`
        // fails the case.
        for (const DefCampo& d : v.campos()) {
            if (d.nome == "ID" && !caso.gerador.isEmpty()) {
                EXPECT_EQ(v.valor("ID"), QVariant(proximoID));
            } else {
                EXPECT_EQ(v.valor(d.nome), caso.padroes.value(d.nome)) << d.nome.toStdString();
            }
        }
        // Cancelling discards the appended row, so nothing is saved and the generator reading in
        // the next case is not disturbed by a pending row.
        v.cancela();
    }
}

// Appending a company draws its ID and makes it the session's company at once, before any save,
// and leaves the configuration view open and empty. Saving then fills `PERFIL_PAFECF`, `CRT` and
// `COD_ASSIN` from the defaults: "BAR DO ZÉ" + "N" + "0" + "0".
TEST_F(Visoes, NovaEmpresaViraAEmpresaDaSessaoAoSerAcrescentada) {
    gIDEmpresa = 1;
    trevalo.Dados_Empresa();
    trevalo.CdsEmpresa.acrescenta();
    const int id = trevalo.CdsEmpresa.inteiro("ID");
    EXPECT_GT(id, 0);
    EXPECT_EQ(gIDEmpresa, id) << "before anything is saved";
    EXPECT_EQ(ConsultaValor("select count(*) from empresa").toInt(), 0);
    EXPECT_TRUE(trevalo.CdsConfig.ativo() && trevalo.CdsConfig.vazio())
        << "the new company has no configuration yet";

    trevalo.CdsEmpresa.define("RAZAO_SOCIAL", "BAR DO ZÉ");
    ASSERT_TRUE(GravaAlteracoes(trevalo.CdsEmpresa)) << mensagens.join('\n').toStdString();
    EXPECT_EQ(ConsultaValor("select razao_social || perfil_pafecf || crt || cod_assin from empresa "
                            "where id = :pID",
                            {{"pID", id}})
                  .toString(),
              "BAR DO ZÉN00");
}

// A new configuration's `ID_EMPRESA` is the companies view's current row when there is one. With
// that view closed, or with no row because company 4 does not exist, it falls back to
// `gIDEmpresa`, 9 here.
TEST_F(Visoes, ConfiguracaoNovaEhDaEmpresaEmQueAVisaoDeEmpresasEsta) {
    criaEmpresa(5, "CINCO");
    struct Caso {
        const char* nome;
        std::function<void()> posiciona;
        int esperado;
    };
    const QList<Caso> casos{
        {"on company 5", [&] { trevalo.Dados_Empresa(5); }, 5},
        {"companies view closed", [&] { trevalo.CdsEmpresa.fecha(); }, 9},
        {"companies view without a row", [&] { trevalo.Dados_Empresa(4); }, 9},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        gIDEmpresa = 9;
        caso.posiciona();
        trevalo.Dados_Config(0);
        trevalo.CdsConfig.acrescenta();
        EXPECT_EQ(trevalo.CdsConfig.inteiro("ID_EMPRESA"), caso.esperado);
        trevalo.CdsConfig.cancela();
    }

    // Likewise, a new permission's `ID_PERFIL` is the ID of the profile just saved in the profiles
    // view, not the 0 used to open the permissions.
    clientes.CdsUsuariosPerfil.abre();
    clientes.CdsUsuariosPerfil.acrescenta();
    clientes.CdsUsuariosPerfil.define("ATIVO", "T");
    ASSERT_TRUE(GravaAlteracoes(clientes.CdsUsuariosPerfil));
    clientes.CdsUsuariosPermissoes.reabre({{"pIDPerfil", 0}});
    clientes.CdsUsuariosPermissoes.acrescenta();
    EXPECT_EQ(clientes.CdsUsuariosPermissoes.valor("ID_PERFIL"),
              clientes.CdsUsuariosPerfil.valor("ID"))
        << "a permission belongs to the profile the profiles view stands on";
}

// Moving the companies view reloads the configuration for the company it reaches. Company 2 has
// none, so the view is empty and `MARGEM_LUCRO` is null, while 3 and 1 show their margins.
TEST_F(Visoes, ConfiguracaoAcompanhaAEmpresaCorrente) {
    criaEmpresa(1, "UM");
    criaEmpresa(2, "DOIS");
    criaEmpresa(3, "TRES");
    criaConfig(1, 10.5);
    criaConfig(3, 30);

    ASSERT_TRUE(trevalo.Dados_Empresa());
    EXPECT_EQ(trevalo.CdsEmpresa.quantidade(), 3);
    // Visiting company 2 first and last shows the empty configuration is reloaded after others
    // were shown, not kept from before.
    const QList<std::pair<int, QVariant>> margens{{2, {}}, {3, 30.0}, {1, 10.5}, {2, {}}};
    for (const auto& [id, margem] : margens) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(trevalo.CdsEmpresa.localiza("ID", id));
        ASSERT_TRUE(trevalo.CdsConfig.ativo());
        EXPECT_EQ(trevalo.CdsConfig.valor("MARGEM_LUCRO"), margem);
        EXPECT_EQ(trevalo.CdsConfig.quantidade(), margem.isNull() ? 0 : 1);
    }

    // `Dados_Empresa(id)` and `Dados_Config(id)` answer whether a row was found. A missing company
    // still leaves the configuration open and empty.
    EXPECT_TRUE(trevalo.Dados_Empresa(3)) << "opening brings the configuration along";
    EXPECT_EQ(trevalo.CdsConfig.valor("MARGEM_LUCRO"), QVariant(30.0));
    EXPECT_TRUE(trevalo.Dados_Empresa(2));
    EXPECT_TRUE(trevalo.CdsConfig.vazio());
    EXPECT_FALSE(trevalo.Dados_Config(2));
    EXPECT_TRUE(trevalo.Dados_Config(1));
    EXPECT_FALSE(trevalo.Dados_Empresa(4));
    EXPECT_TRUE(trevalo.CdsConfig.ativo() && trevalo.CdsConfig.vazio());
}

// A direct post without `GRADE_MULTIPLA` throws and keeps the row in insert state.
// `GravaAlteracoes` instead answers false and puts the same text into `mensagens`, also keeping
// the input, so setting the field and saving again succeeds.
TEST_F(Visoes, ConfiguracaoSemGradeMultiplaEhRecusadaAtePreenchida) {
    criaEmpresa(1, "UM");
    trevalo.Dados_Empresa(1);
    ClientDataSet& config = trevalo.CdsConfig;
    config.acrescenta();
    try {
        config.posta();
        ADD_FAILURE() << "posted without GRADE_MULTIPLA";
    } catch (const fb::Erro& e) {
        EXPECT_EQ(e.mensagem(), "Field 'GRADE_MULTIPLA' must have a value");
    }
    EXPECT_EQ(config.estado(), ClientDataSet::Estado::Insercao);

    EXPECT_FALSE(GravaAlteracoes(config));
    EXPECT_EQ(mensagens, QStringList{"Field 'GRADE_MULTIPLA' must have a value"});
    EXPECT_EQ(config.estado(), ClientDataSet::Estado::Insercao) << "the input is kept";

    config.define("GRADE_MULTIPLA", "N");
    ASSERT_TRUE(GravaAlteracoes(config));
    // "11SFN" reads as: company 1, then the defaults `TIPO_CALC_PERC` 1, `PED_EDITAR_CLI` S and
    // `COMISSAO_INTEGRAL_DOM` F, then `GRADE_MULTIPLA` N as set.
    EXPECT_EQ(ConsultaValor("select id_empresa || tipo_calc_perc || ped_editar_cli || "
                            "comissao_integral_dom || grade_multipla from config")
                  .toString(),
              "11SFN");
}

// Posting a technical-data or document-control row fills `MD5REGISTRO` with the 32-character
// digest `CalculaMD5Registro` gives for that row. An edit and post recomputes it, and the saved
// column equals the view's value.
TEST_F(Visoes, DadosTecnicosEControleDeDocumentosGuardamOResumoDoRegistroPostado) {
    gIDEmpresa = 1;
    trevalo.Dados_DadosTecnicos();
    trevalo.Dados_DocECF(0);
    ClientDataSet& tecnicos = trevalo.CdsDadosTecnicos;
    tecnicos.acrescenta();
    for (const char* c :
         {"EMPRESA", "NR_LAUDO_TECNICO", "CNPJ", "INSCEST", "INSCMUN", "DENOMINACAO", "PAFECF",
          "VERSAO", "MD5", "VERSAO_ERPAFECF", "CONTATO", "ENDERECO", "TELEFONE"}) {
        // Each text field is given its own column name cut to its first 10 characters, so every
        // field holds distinct text for the digest.
        tecnicos.define(c, QString::fromLatin1(c).left(10));
    }
    ClientDataSet& documento = trevalo.CdsControleDoc;
    documento.acrescenta();
    documento.define("SIGLA", "RG");
    documento.define("DATA", QDateTime(QDate(2024, 3, 5), QTime(0, 0)));

    for (ClientDataSet* v : {&tecnicos, &documento}) {
        SCOPED_TRACE(v->provider().nomeTabela().toStdString());
        v->posta();
        const QString resumo = v->texto("MD5REGISTRO");
        EXPECT_EQ(resumo, CalculaMD5Registro(*v));
        EXPECT_EQ(resumo.size(), 32);

        v->edita();
        // `CIDADE` is a column not set before on the technical row. `SIGLA` is overwritten on the
        // document, so either change must alter the digest.
        v->define(v == &tecnicos ? "CIDADE" : "SIGLA", "XX");
        v->posta();
        EXPECT_NE(v->texto("MD5REGISTRO"), resumo) << "an edit refreshes the digest";
        EXPECT_EQ(v->texto("MD5REGISTRO"), CalculaMD5Registro(*v));
        ASSERT_TRUE(GravaAlteracoes(*v)) << mensagens.join('\n').toStdString();
        EXPECT_EQ(ConsultaValor(
                      QStringLiteral("select md5registro from %1").arg(v->provider().nomeTabela()))
                      .toString(),
                  v->texto("MD5REGISTRO"));
    }
}
