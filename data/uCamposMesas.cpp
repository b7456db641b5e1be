/*
 * Builds the column lists of the table-service views, one fresh list per call, in the order the
 * views read them.
 */
#include "data/uCamposMesas.h"

#include "data/uDefinicaoCampos.h"

using dataset::DefCampo;

QList<DefCampo> CamposMesas() {
    return {CampoInteiro(QStringLiteral("ID"), Marca::Chave),
            CampoTexto(QStringLiteral("NUMERO_MESA"), 20),
            CampoTexto(QStringLiteral("DESCRICAO"), 50)};
}

// ID_MESA and STATUS are the required columns. DATA and HORA are both timestamps, which
// FormataDatasHoras tells apart by name.
QList<DefCampo> CamposMesasAbertas() {
    return {CampoInteiro(QStringLiteral("ID"), Marca::Chave),
            CampoInteiro(QStringLiteral("ID_MESA"), Marca::Obrigatorio),
            CampoDataHora(QStringLiteral("DATA")),
            CampoDataHora(QStringLiteral("HORA")),
            CampoReal(QStringLiteral("VALOR")),
            CampoInteiro(QStringLiteral("CER_CONFERENCIA")),
            CampoInteiro(QStringLiteral("STATUS"), Marca::Obrigatorio),
            CampoInteiro(QStringLiteral("ID_MESA_ORIGEM")),
            CampoTexto(QStringLiteral("NUMERO_MESA"), 20),
            CampoInteiro(QStringLiteral("COO"))};
}

// TRANSFERIDA and INFORMA are built as text and then flagged calculado, since the constructors
// take no such flag. They come last, after the ten columns not flagged.
QList<DefCampo> CamposMesasItens() {
    DefCampo transferida = CampoTexto(QStringLiteral("TRANSFERIDA"), 30);
    transferida.calculado = true;
    DefCampo informa = CampoTexto(QStringLiteral("INFORMA"), 50);
    informa.calculado = true;
    return {CampoInteiro(QStringLiteral("ID"), Marca::Chave),
            CampoInteiro(QStringLiteral("ID_MESA"), Marca::Obrigatorio),
            CampoInteiro(QStringLiteral("ID_PRODUTO"), Marca::Obrigatorio),
            CampoReal(QStringLiteral("QUANT")),
            CampoReal(QStringLiteral("PRECO_UNIT")),
            CampoReal(QStringLiteral("PRECO_TOTAL")),
            CampoFixo(QStringLiteral("CANCELADO"), 1),
            CampoInteiro(QStringLiteral("ID_MESA_ORIGEM")),
            CampoTexto(QStringLiteral("DESCRICAO"), 50),
            CampoTexto(QStringLiteral("NUMERO_MESA_ORIG"), 20),
            transferida,
            informa};
}

// This list has no key and no required column. It repeats seven of MESAS_ITENS's columns with the
// same types and sizes, leaving out ID and the origin columns.
QList<DefCampo> CamposMesasItensAgrupa() {
    return {CampoInteiro(QStringLiteral("ID_MESA")),     CampoInteiro(QStringLiteral("ID_PRODUTO")),
            CampoTexto(QStringLiteral("DESCRICAO"), 50), CampoReal(QStringLiteral("QUANT")),
            CampoReal(QStringLiteral("PRECO_UNIT")),     CampoReal(QStringLiteral("PRECO_TOTAL")),
            CampoFixo(QStringLiteral("CANCELADO"), 1)};
}
