// CarregaDadosEmpresa: the chosen company's configuration into the session.
#include "data/uDmTrevalo.h"

// Reads the current rows of CdsConfig, CdsEmpresa and CdsDadosTecnicos and opens neither of the
// first two, so they must already sit on the chosen company before this is called.
void TDmTrevalo::CarregaDadosEmpresa() {
    const dataset::ClientDataSet& c = CdsConfig;
    const auto texto = [&](const char* coluna) { return c.texto(QLatin1String(coluna)); };
    const auto inteiro = [&](const char* coluna) { return c.inteiro(QLatin1String(coluna)); };
    const auto real = [&](const char* coluna) { return c.real(QLatin1String(coluna)); };
    // A day counts as integral commission unless its COMISSAO_INTEGRAL_ column holds exactly "F":
    // an empty value or "S" both give true.
    const auto comissao = [&](const char* dia) {
        return c.texto(QStringLiteral("COMISSAO_INTEGRAL_") + QLatin1String(dia)) !=
               QLatin1String("F");
    };

    sSessao.TipoEmpresa = inteiro("TIPO_EMPRESA");
    sSessao.IndiceTijolo = real("INDICE_TIJOLO");
    sSessao.IndiceIsopor = real("INDICE_ISOPOR");
    sSessao.IndiceOutros = real("INDICE_OUTROS");
    sSessao.GrupoPadrao = inteiro("GRUPO_PADRAO");
    sSessao.TipoComissao = inteiro("TIPO_COMISSAO");
    sSessao.MargemLucro = real("MARGEM_LUCRO");
    sSessao.TipoCalcPerc = inteiro("TIPO_CALC_PERC");
    sSessao.PedEditarCli = texto("PED_EDITAR_CLI");
    sSessao.RazaoSocialEmpresa = CdsEmpresa.texto(QStringLiteral("RAZAO_SOCIAL"));
    sSessao.EstoqueNegativo = texto("ESTOQUE_NEGATICO");
    sSessao.ConfLancCaixa = texto("CONF_LANC_CAIXA");
    sSessao.PermitirValorNegativo = texto("PERMITIRVALORNEGATIVO");
    sSessao.NumPedSeq = texto("NUMPED_SEQ");
    sSessao.AtualizarPreco = texto("ATUALIZAR_PRECO");
    sSessao.ControlarEstComp = texto("CONTROLAR_ESTCOMP");
    sSessao.DiasAgenda = inteiro("DIAS_AGENDA");
    sSessao.ModeloPedido = inteiro("MODELO_PEDIDO");
    sSessao.CodReceita = texto("COD_RECEITA");
    sSessao.VerificaGTIN = texto("VERIFICA_GTIN");
    sSessao.GerarGTIN = texto("GERAR_GTIN");
    sGradeProdutos = texto("GRADE_PRODUTOS");
    sClonarProdutos = texto("CLONAR_PRODUTO");
    sSessao.ComissaoIntegralSeg = comissao("SEG");
    sSessao.ComissaoIntegralTer = comissao("TER");
    sSessao.ComissaoIntegralQua = comissao("QUA");
    sSessao.ComissaoIntegralQui = comissao("QUI");
    sSessao.ComissaoIntegralSex = comissao("SEX");
    sSessao.ComissaoIntegralSab = comissao("SAB");
    sSessao.ComissaoIntegralDom = comissao("DOM");

    // Cleared first so that a column from a company loaded earlier does not remain; every field
    // definition of the view is stored by its name, with its value as read.
    sConfigEmpresa.clear();
    for (const dataset::DefCampo& d : c.campos()) {
        sConfigEmpresa.insert(d.nome, c.valor(d.nome));
    }

    // Rereads the technical-data view for SWH_ASSINATURA; the SAT values are handed on only when
    // the device module has set onValoresSAT.
    Dados_DadosTecnicos();
    if (onValoresSAT) {
        onValoresSAT(texto("COD_ATV_SAT"),
                     CdsDadosTecnicos.texto(QStringLiteral("SWH_ASSINATURA")));
    }

    // When the accountant view holds no row, sDocumentoContador keeps its earlier value.
    if (Dados_Contador()) {
        const QString cnpj = CdsContador.texto(QStringLiteral("CNPJ"));
        // An empty CNPJ falls back to CPF_CONTADOR, which may itself be empty.
        sDocumentoContador =
            cnpj.isEmpty() ? CdsContador.texto(QStringLiteral("CPF_CONTADOR")) : cnpj;
    }
}
