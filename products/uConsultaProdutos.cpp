/*
 * Supplies the product lookup screens with display formats, column lists and hidden columns for
 * the single and multi-select grids, and per-row colours. It also holds two parameterised queries
 * used when cloning a product into a colour and size. The lists are rebuilt on every call, and the
 * hidden-column list for a mode must match that mode's column list.
 */
#include "products/uConsultaProdutos.h"

#include "data/uDmTrevalo.h"
#include "lib/uLibrary.h"
#include "platform/dataset/ClientDataSet.h"

void FormataConsultaProdutos(dataset::ClientDataSet& consulta) {
    // Money follows the workstation's decimal mask from DmTrevalo rather than a fixed pattern.
    consulta.campo(QStringLiteral("PRECO_VENDA")).formatoExibicao = DmTrevalo->PAFECF.gMascaraDec;
    consulta.campo(QStringLiteral("QUANTIDADE")).formatoExibicao =
        QStringLiteral("###,###,###0.000");
    consulta.campo(QStringLiteral("ALIQUOTA_ICMS")).formatoExibicao = QStringLiteral("###,###0.00");
}

namespace {

QList<ColunaGrid> colunas(bool multiplo) {
    QList<ColunaGrid> c = {{QStringLiteral("EAN13"), QStringLiteral("EAN"), 110},
                           {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), 300}};
    // The selection column goes third, right after EAN and description.
    if (multiplo) {
        c.append({QStringLiteral("SELECIONADO"), QStringLiteral("Selecionado"), 80});
    }
    // ID_COR and ID_TAMANHO carry no width; ColunasOcultasConsultaProdutos hides them in both
    // modes.
    c.append({{QStringLiteral("NOME"), QStringLiteral("Cor"), 90},
              {QStringLiteral("METRAGEM"), QStringLiteral("Tam."), 60},
              {QStringLiteral("UNIDADE"), QStringLiteral("Unid."), 45},
              {QStringLiteral("QUANTIDADE"), QStringLiteral("Estoque"), 80},
              {QStringLiteral("PRECO_VENDA"), QStringLiteral("Preço Unit."), 80},
              {QStringLiteral("CST_INTERNO"), QStringLiteral("CST"), 40},
              {QStringLiteral("CFOP_INTERNO"), QStringLiteral("CFOP"), 45},
              {QStringLiteral("ALIQUOTA_ICMS"), QStringLiteral("Aliq.ICMS"), 65},
              {QStringLiteral("IPPT"), QStringLiteral("IPPT"), 40},
              {QStringLiteral("IAT"), QStringLiteral("IAT"), 40},
              {QStringLiteral("ID"), QStringLiteral("Cód.Interno"), 70},
              {QStringLiteral("REFERENCIA"), QStringLiteral("Referência"), 100},
              {QStringLiteral("ID_COR"), QStringLiteral("ID_COR")},
              {QStringLiteral("ID_TAMANHO"), QStringLiteral("ID_TAMANHO")}});
    return c;
}

} // namespace

QList<ColunaGrid> ColunasConsultaProdutos() {
    return colunas(false);
}

QList<ColunaGrid> ColunasConsultaProdutosMultiplos() {
    return colunas(true);
}

QStringList ColunasOcultasConsultaProdutos(bool multiplo) {
    QStringList ocultas = {QStringLiteral("ID_COR"), QStringLiteral("ID_TAMANHO")};
    if (multiplo) {
        // The multi-select grid also hides the Cor and Tam. columns.
        ocultas << QStringLiteral("NOME") << QStringLiteral("METRAGEM");
    }
    return ocultas;
}

EstiloLinha EstiloLinhaConsultaProdutos(qsizetype registro, qsizetype atual, qsizetype total) {
    // Records are numbered from 1: the first is odd.
    EstiloLinha estilo;
    // Parity alone sets the background: record 1 gets (192,220,192) and record 2 gets
    // (192,192,192).
    estilo.fundo = registro % 2 == 0 ? QColor(192, 192, 192) : QColor(192, 220, 192);
    // With no rows, nothing is highlighted and the text colour is left unset.
    if (total > 0) {
        // For example, registro 3 with atual 3 and total 10 is yellow with blue bold text, while
        // registro 4 gets black text on grey.
        if (registro == atual) {
            estilo.fundo = QColor(Qt::yellow);
            estilo.texto = QColor(Qt::blue);
            estilo.negrito = true;
        } else {
            estilo.texto = QColor(Qt::black);
        }
    }
    return estilo;
}

bool VerificaProdutoGrade(int IDProduto, int IDCor, int IDTamanho) {
    // True only when ConsultaValor returns a valid value, which needs a product row matching all
    // three ids.
    return ConsultaValor(QStringLiteral("select p.id from produtos p\n"
                                        "where p.id = :pID\n"
                                        "and p.id_cor = :pIDCor\n"
                                        "and p.id_tamanho = :pIDTamanho"),
                         {{QStringLiteral("pID"), IDProduto},
                          {QStringLiteral("pIDCor"), IDCor},
                          {QStringLiteral("pIDTamanho"), IDTamanho}})
        .isValid();
}

int ClonarProdutoCodTamanho(int IDProduto, int IDCor, int IDTamanho) {
    // The procedure's value is read as an int, and an invalid QVariant converts to 0, so no result
    // gives 0.
    return ConsultaValor(QStringLiteral("select * from proc_clonar_produto (\n"
                                        "    :pID,:pIDCor,:pIDTamanho)"),
                         {{QStringLiteral("pID"), IDProduto},
                          {QStringLiteral("pIDCor"), IDCor},
                          {QStringLiteral("pIDTamanho"), IDTamanho}})
        .toInt();
}
