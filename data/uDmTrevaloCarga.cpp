// CarregaDadosEmpresa: the chosen company's configuration into the session.
#include "data/uDmTrevalo.h"
#include "data/uSessaoEmpresa.h"

void TDmTrevalo::CarregaDadosEmpresa() {
    const dataset::ClientDataSet& c = CdsConfig;
    const auto texto = [&](const char* coluna) { return c.texto(QLatin1String(coluna)); };
    const auto inteiro = [&](const char* coluna) { return c.inteiro(QLatin1String(coluna)); };
    const auto real = [&](const char* coluna) { return c.real(QLatin1String(coluna)); };
    const auto comissao = [&](const char* dia) {
        return c.texto(QStringLiteral("COMISSAO_INTEGRAL_") + QLatin1String(dia)) !=
               QLatin1String("F");
    };

    gTipoEmpresa = inteiro("TIPO_EMPRESA");
    gIndiceTijolo = real("INDICE_TIJOLO");
    gIndiceIsopor = real("INDICE_ISOPOR");
    gIndiceOutros = real("INDICE_OUTROS");
    gGrupoPadrao = inteiro("GRUPO_PADRAO");
    gTipoComissao = inteiro("TIPO_COMISSAO");
    gMargemLucro = real("MARGEM_LUCRO");
    gTipoCalcPerc = inteiro("TIPO_CALC_PERC");
    gPedEditarCli = texto("PED_EDITAR_CLI");
    gRazaoSocialEmpresa = CdsEmpresa.texto(QStringLiteral("RAZAO_SOCIAL"));
    gEstoqueNegativo = texto("ESTOQUE_NEGATICO");
    gConfLancCaixa = texto("CONF_LANC_CAIXA");
    gPermitirValorNegativo = texto("PERMITIRVALORNEGATIVO");
    gNumPedSeq = texto("NUMPED_SEQ");
    gAtualizarPreco = texto("ATUALIZAR_PRECO");
    gControlarEstComp = texto("CONTROLAR_ESTCOMP");
    gDiasAgenda = inteiro("DIAS_AGENDA");
    gModeloPedido = inteiro("MODELO_PEDIDO");
    gCodReceita = texto("COD_RECEITA");
    gVerificaGTIN = texto("VERIFICA_GTIN");
    gGerarGTIN = texto("GERAR_GTIN");
    sGradeProdutos = texto("GRADE_PRODUTOS");
    sClonarProdutos = texto("CLONAR_PRODUTO");
    gComissaoIntegralSeg = comissao("SEG");
    gComissaoIntegralTer = comissao("TER");
    gComissaoIntegralQua = comissao("QUA");
    gComissaoIntegralQui = comissao("QUI");
    gComissaoIntegralSex = comissao("SEX");
    gComissaoIntegralSab = comissao("SAB");
    gComissaoIntegralDom = comissao("DOM");

    sConfigEmpresa.clear();
    for (const dataset::DefCampo& d : c.campos()) {
        sConfigEmpresa.insert(d.nome, c.valor(d.nome));
    }

    Dados_DadosTecnicos();
    if (onValoresSAT) {
        onValoresSAT(texto("COD_ATV_SAT"),
                     CdsDadosTecnicos.texto(QStringLiteral("SWH_ASSINATURA")));
    }

    if (Dados_Contador()) {
        const QString cnpj = CdsContador.texto(QStringLiteral("CNPJ"));
        sDocumentoContador =
            cnpj.isEmpty() ? CdsContador.texto(QStringLiteral("CPF_CONTADOR")) : cnpj;
    }
}
