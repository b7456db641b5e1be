// CarregaDadosEmpresa: the chosen company's configuration copied into the session, the SAT
// values handed to the device module, the accountant's document.
#include "data/uDmTrevalo.h"
#include "data/uSessaoEmpresa.h"
#include "devices/uDmAcBr.h"
#include "tests/data/uAmbienteDados.h"

#include <functional>

namespace {

// A column of CONFIG, the value the test stores, and the session value it lands in.
struct Valor {
    const char* coluna;
    // The value inserted into company 1's CONFIG row under coluna.
    QVariant gravado;
    // Reads the session global only when called, after CarregaDadosEmpresa, not when the table is
    // built.
    std::function<QVariant()> sessao;
    // The value expected when the company has no CONFIG row. A bool here also marks the column as
    // a commission flag for esperado.
    QVariant semConfig; // with no CONFIG row
};

// Captures the global's expression in a lambda. For the DmTrevalo entries, DmTrevalo must point at
// a live module when sessao runs, which SetUp ensures.
#define SESSAO(v) [] { return QVariant(v); }

const QList<Valor> kValores{
    {"TIPO_EMPRESA", 2, SESSAO(gTipoEmpresa), 0},
    {"INDICE_TIJOLO", 1.25, SESSAO(gIndiceTijolo), 0.0},
    {"INDICE_ISOPOR", 2.5, SESSAO(gIndiceIsopor), 0.0},
    {"INDICE_OUTROS", 3.75, SESSAO(gIndiceOutros), 0.0},
    {"GRUPO_PADRAO", 4, SESSAO(gGrupoPadrao), 0},
    {"TIPO_COMISSAO", 5, SESSAO(gTipoComissao), 0},
    {"MARGEM_LUCRO", 35.5, SESSAO(gMargemLucro), 0.0},
    {"TIPO_CALC_PERC", 2, SESSAO(gTipoCalcPerc), 0},
    {"PED_EDITAR_CLI", "N", SESSAO(gPedEditarCli), ""},
    {"ESTOQUE_NEGATICO", "S", SESSAO(gEstoqueNegativo), ""},
    {"CONF_LANC_CAIXA", "T", SESSAO(gConfLancCaixa), ""},
    {"PERMITIRVALORNEGATIVO", "F", SESSAO(gPermitirValorNegativo), ""},
    {"NUMPED_SEQ", "S", SESSAO(gNumPedSeq), ""},
    {"ATUALIZAR_PRECO", "N", SESSAO(gAtualizarPreco), ""},
    {"CONTROLAR_ESTCOMP", "S", SESSAO(gControlarEstComp), ""},
    {"DIAS_AGENDA", 15, SESSAO(gDiasAgenda), 0},
    {"MODELO_PEDIDO", 3, SESSAO(gModeloPedido), 0},
    {"COD_RECEITA", "0123", SESSAO(gCodReceita), ""},
    {"VERIFICA_GTIN", "S", SESSAO(gVerificaGTIN), ""},
    {"GERAR_GTIN", "N", SESSAO(gGerarGTIN), ""},
    {"GRADE_PRODUTOS", "S", SESSAO(DmTrevalo->sGradeProdutos), ""},
    {"CLONAR_PRODUTO", "N", SESSAO(DmTrevalo->sClonarProdutos), ""},
    {"COMISSAO_INTEGRAL_SEG", "F", SESSAO(gComissaoIntegralSeg), true},
    {"COMISSAO_INTEGRAL_TER", "T", SESSAO(gComissaoIntegralTer), true},
    {"COMISSAO_INTEGRAL_QUA", "F", SESSAO(gComissaoIntegralQua), true},
    {"COMISSAO_INTEGRAL_QUI", "f", SESSAO(gComissaoIntegralQui), true},
    {"COMISSAO_INTEGRAL_SEX", "F", SESSAO(gComissaoIntegralSex), true},
    {"COMISSAO_INTEGRAL_SAB", "N", SESSAO(gComissaoIntegralSab), true},
    {"COMISSAO_INTEGRAL_DOM", "F", SESSAO(gComissaoIntegralDom), true},
};

#undef SESSAO

// The session value a column's stored value gives: a commission flag is true unless "F".
QVariant esperado(const Valor& v) {
    // A stored "F" gives false; any other text gives true. For example, COMISSAO_INTEGRAL_TER "T"
    // gives true, and QUI "f" also gives true because the comparison is case-sensitive. Other
    // columns expect their stored value unchanged, such as 1.25 for INDICE_TIJOLO.
    return v.semConfig.typeId() == QMetaType::Bool ? QVariant(v.gravado != QVariant("F"))
                                                   : v.gravado;
}

class CarregaDadosEmpresa : public AmbienteDados {
protected:
    void SetUp() override {
        AmbienteDados::SetUp();
        DmTrevalo = &trevalo;
        // DmTrevalo is set before the SAT link and before any kValores lambda runs.
        LigaValoresSAT(trevalo, acbr);
        // Two companies, but criaConfig writes a CONFIG row only for company 1, so company 2
        // exercises the missing-configuration path.
        ExecutaComando("insert into empresa (id, razao_social, crt, cod_assin, perfil_pafecf) "
                       "values (1, 'PRIMEIRA', 0, 0, 'N')");
        ExecutaComando("insert into empresa (id, razao_social, crt, cod_assin, perfil_pafecf) "
                       "values (2, 'SEGUNDA LTDA', 0, 0, 'N')");
    }
    void TearDown() override {
        DmTrevalo = nullptr;
        AmbienteDados::TearDown();
    }

    // Company 1's configuration with every value of the list.
    static void criaConfig() {
        // Six columns outside kValores come first. Among them, COD_ATV_SAT and NFE_WS_UF are
        // checked by the tests below.
        QStringList colunas{"ID_EMPRESA",     "CADASTRAR_CHEQUES", "NFE_VERSAODF",
                            "GRADE_MULTIPLA", "COD_ATV_SAT",       "NFE_WS_UF"};
        dataset::Parametros valores{{"p0", 1},   {"p1", "N"},       {"p2", 0},
                                    {"p3", "N"}, {"p4", "ATV-123"}, {"p5", "SP"}};
        for (const Valor& v : kValores) {
            // The parameter name is taken from the column count before the column is appended, so
            // the first kValores entry becomes p6 next to the six fixed ones and names stay
            // aligned with columns.
            valores.append({QStringLiteral("p%1").arg(colunas.size()), v.gravado});
            colunas << v.coluna;
        }
        QStringList marcas;
        // The placeholders follow the same order as valores, so each :pN sits under its column.
        for (const auto& p : valores) {
            marcas << ':' + p.first;
        }
        ExecutaComando(QStringLiteral("insert into config (%1) values (%2)")
                           .arg(colunas.join(','), marcas.join(',')),
                       valores);
    }

    // Every session value set to something no load gives.
    static void sujaSessao() {
        // -1 differs from both the stored values and the 0 that a missing configuration gives, so
        // an untouched global fails the check.
        gTipoEmpresa = gGrupoPadrao = gTipoComissao = gTipoCalcPerc = gDiasAgenda = gModeloPedido =
            -1;
        gIndiceTijolo = gIndiceIsopor = gIndiceOutros = gMargemLucro = -1;
        for (QString* t : {&gPedEditarCli, &gRazaoSocialEmpresa, &gEstoqueNegativo, &gConfLancCaixa,
                           &gPermitirValorNegativo, &gNumPedSeq, &gAtualizarPreco,
                           &gControlarEstComp, &gCodReceita, &gVerificaGTIN, &gGerarGTIN,
                           &DmTrevalo->sGradeProdutos, &DmTrevalo->sClonarProdutos}) {
            *t = "?";
        }
        // false differs from the true that a missing configuration must give each commission flag.
        for (bool* b : {&gComissaoIntegralSeg, &gComissaoIntegralTer, &gComissaoIntegralQua,
                        &gComissaoIntegralQui, &gComissaoIntegralSex, &gComissaoIntegralSab,
                        &gComissaoIntegralDom}) {
            *b = false;
        }
    }

    TDmTrevalo trevalo;
    TDmAcBr acbr;
};

} // namespace

TEST_F(CarregaDadosEmpresa, CopiaAConfiguracaoDaEmpresaEscolhida) {
    criaConfig();
    sujaSessao();
    ASSERT_TRUE(trevalo.Dados_Empresa(1));
    trevalo.CarregaDadosEmpresa();
    for (const Valor& v : kValores) {
        EXPECT_EQ(v.sessao(), esperado(v)) << v.coluna;
    }
    EXPECT_EQ(gRazaoSocialEmpresa, "PRIMEIRA");
    EXPECT_EQ(trevalo.sConfigEmpresa.value("NFE_WS_UF"), QVariant("SP"));
    // sConfigEmpresa holds one entry per CONFIG field, not just the fields the session copies.
    EXPECT_EQ(trevalo.sConfigEmpresa.size(), trevalo.CdsConfig.campos().size());
}

TEST_F(CarregaDadosEmpresa, EmpresaSemConfiguracaoDaValoresVaziosEComissaoIntegral) {
    criaConfig();
    sujaSessao();
    // Loads every company and then positions on company 2, the way a login choice would.
    // Dados_Config(2) finds no row, so CarregaDadosEmpresa falls back to empty values.
    ASSERT_TRUE(trevalo.Dados_Empresa());
    ASSERT_TRUE(trevalo.CdsEmpresa.localiza("ID", 2)) << "the company chosen in the login";
    ASSERT_FALSE(trevalo.Dados_Config(2));
    trevalo.CarregaDadosEmpresa();
    for (const Valor& v : kValores) {
        EXPECT_EQ(v.sessao(), v.semConfig) << v.coluna;
    }
    EXPECT_EQ(gRazaoSocialEmpresa, "SEGUNDA LTDA");
    // With no configuration, the activation code handed to acbr is empty.
    EXPECT_EQ(acbr.sCodAtivacao, "");
}

TEST_F(CarregaDadosEmpresa, EntregaOsValoresDoSATEGuardaODocumentoDoContador) {
    criaConfig();
    ExecutaComando("insert into dados_tecnicos (id, empresa, nr_laudo_tecnico, cnpj, inscest, "
                   "inscmun, denominacao, pafecf, versao, md5, versao_erpafecf, contato, "
                   "endereco, telefone, swh_assinatura) values (1, 'E', 'L', 'C', 'I', 'M', 'D', "
                   "'P', 'V', 'M', 'V', 'C', 'E', 'T', :pAssinatura)",
                   {{"pAssinatura", QString(344, 'A')}});
    ExecutaComando("insert into contador (id, cnpj, cpf_contador) values (1, null, '12345678900')");
    // The return value is not checked here; the assertions below depend on company 1 being
    // current.
    trevalo.Dados_Empresa(1);
    trevalo.CarregaDadosEmpresa();
    EXPECT_EQ(acbr.sCodAtivacao, "ATV-123");
    EXPECT_EQ(acbr.sSwHAssinatura, QString(344, 'A'));
    EXPECT_EQ(trevalo.sDocumentoContador, "12345678900") << "the CPF when there is no CNPJ";

    // A second load without choosing the company again picks up the changed accountant, showing
    // that the CNPJ wins over the CPF once it is present.
    ExecutaComando("update contador set cnpj = '11222333000181'");
    trevalo.CarregaDadosEmpresa();
    EXPECT_EQ(trevalo.sDocumentoContador, "11222333000181");
}
