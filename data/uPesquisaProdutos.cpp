/*
 * Builds the product lookups' statements as lists of text lines and binds the parameters of a
 * search. Both statements share the joins and two column lines, then add the active-product
 * filter, the mode's filter, the search type's condition and the ordering. The statement and
 * ParametrosConsultaProdutos must be given the same search type, usually the one from
 * TipoPesquisaEfetivo: each type's condition names the parameter, :pID or :pLoc, that only that
 * type binds.
 */
#include "data/uPesquisaProdutos.h"

#include "lib/uRotinas.h"

#include <cstdint>
#include <stdexcept>

namespace {

// Lines 6 to 10 of both statements: the stock row of the company, the group, colour and size.
const QStringList kJuncoes = {
    QStringLiteral("left outer join estoque on (estoque.idproduto = produtos.id and"),
    QStringLiteral("                            estoque.idempresa = :pIDEmpresa)"),
    QStringLiteral("left outer join grupo on produtos.grupo = grupo.id"),
    QStringLiteral("left outer join produto_cores on produtos.id_cor = produto_cores.id"),
    QStringLiteral("left outer join produto_tamanho on produtos.id_tamanho = produto_tamanho.id"),
};

// Used only by the single lookup; the multi-select statement writes its own second line, which
// adds produtos.tipoprod.
const QString kLinha2 =
    QStringLiteral("produtos.referencia,produtos.unidade,produtos.cst_interno,");
const QString kLinha3 =
    QStringLiteral("produtos.cfop_interno,estoque.quantidade,produtos.preco_venda,");
const QString kLinha4 =
    QStringLiteral("produtos.ippt,produtos.iat,produtos.ALIQUOTA_ICMS,produtos.id_cor,");

// PesqTodos and any unknown type give an empty text, so no condition is added and no :pID or :pLoc
// is expected. Each fragment starts with "and" because it follows the always-present "where
// produtos.ativo = 'T'".
QString condicaoPesquisa(int tipoPesq) {
    switch (tipoPesq) {
    case PesqCodigo:
        return QStringLiteral("and produtos.id = :pID");
    case PesqDescricao:
        return QStringLiteral("and produtos.descricao like :pLoc");
    case PesqReferencia:
        return QStringLiteral("and produtos.referencia like :pLoc");
    case PesqEAN:
        return QStringLiteral("and produtos.ean13 = :pLoc");
    default:
        return {};
    }
}

void acrescentaCondicao(QStringList& sql, int tipoPesq) {
    const QString condicao = condicaoPesquisa(tipoPesq);
    if (!condicao.isEmpty()) {
        sql << condicao;
    }
}

// The text as a whole number, read as the platform's conversion reads it.
int converteInteiro(const QString& texto) {
    // A text EhInteiro rejects is refused before any conversion, with the text quoted as it was
    // typed.
    if (!EhInteiro(texto)) {
        throw std::runtime_error(
            QStringLiteral("O código \"%1\" não é um número. Digite só os algarismos do código "
                           "do produto.")
                .arg(texto)
                .toStdString());
    }
    QString t = texto.trimmed();
    const bool negativo = t.startsWith(QLatin1Char('-'));
    if (negativo || t.startsWith(QLatin1Char('+'))) {
        t.remove(0, 1);
    }
    // A '$' or "0x" prefix is read as hexadecimal, as an unsigned 32-bit value taken back as
    // signed: "$FFFFFFFF" gives -1, "-$10" gives -16 and "0x1F" gives 31. Anything else is read as
    // a decimal 64-bit value and narrowed to int, so " 42 " gives 42.
    std::int64_t valor = 0;
    if (t.startsWith(QLatin1Char('$'))) {
        valor = static_cast<std::int32_t>(t.mid(1).toUInt(nullptr, 16));
    } else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        valor = static_cast<std::int32_t>(t.mid(2).toUInt(nullptr, 16));
    } else {
        valor = t.toLongLong();
    }
    return static_cast<int>(negativo ? -valor : valor);
}

} // namespace

int TipoPesquisaEfetivo(int tipoPesq, const QString& texto) {
    // Only a Código search with blank text changes. It becomes PesqTodos, so the statement gets no
    // condition and the parameters hold only pIDEmpresa, instead of an empty code being converted.
    return tipoPesq == PesqCodigo && texto.trimmed().isEmpty() ? PesqTodos : tipoPesq;
}

QStringList SqlConsultaProdutos(int registraMesa, int tipoPesq) {
    QStringList sql = {
        QStringLiteral("select produtos.id,produtos.EAN13,produtos.descricao,"),
        kLinha2,
        kLinha3,
        kLinha4,
        QStringLiteral(
            "produtos.id_tamanho,produto_cores.nome,produto_tamanho.metragem from produtos"),
    };
    sql << kJuncoes << QStringLiteral("where produtos.ativo = 'T'");
    // Only the value 1 filters. Any other value lists composite products and composition items
    // too.
    if (registraMesa == 1) {
        sql << QStringLiteral(" and (produtos.tipoprod = 0 ")
            << QStringLiteral("and produtos.item_a_compor = 'N')");
    }
    // No grouping: the joins give one row per product (a company holds one stock row per product),
    // and without it the engine walks the description index instead of sorting the catalogue
    // before the first row.
    acrescentaCondicao(sql, tipoPesq);
    sql << QStringLiteral(" order by produtos.descricao");
    return sql;
}

QStringList SqlConsultaProdutosMultiplos(bool multiplo, int tipoPesq) {
    QStringList sql = {
        QStringLiteral("select 0 as selecionado, produtos.id,produtos.EAN13,produtos.descricao,"),
        QStringLiteral(
            "produtos.referencia,produtos.unidade,produtos.cst_interno, produtos.tipoprod,"),
        kLinha3,
        kLinha4,
        QStringLiteral("produtos.id_tamanho,produto_cores.nome,produto_tamanho.metragem, "
                       "produtos.grupo from produtos"),
    };
    sql << kJuncoes << QStringLiteral("where produtos.ativo = 'T'");
    // The opposite of the single lookup's filter: a product is kept when it is composite (tipoprod
    // not 0) or a composition item.
    if (multiplo) {
        sql << QStringLiteral(" and (produtos.tipoprod <> 0 or produtos.item_a_compor = 'S')");
    }
    acrescentaCondicao(sql, tipoPesq);
    // The multiple list is grouped by produtos.grupo before the description, so the additions of
    // one group come together.
    if (multiplo) {
        sql << QStringLiteral(" order by produtos.grupo,") << QStringLiteral(" produtos.descricao");
    } else {
        sql << QStringLiteral(" order by produtos.descricao ");
    }
    return sql;
}

dataset::Parametros ParametrosConsultaProdutos(int idEmpresa, int tipoPesq, const QString& texto) {
    // pIDEmpresa is always bound because the stock join names it, even when the search adds no
    // condition.
    dataset::Parametros parametros = {{QStringLiteral("pIDEmpresa"), idEmpresa}};
    switch (tipoPesq) {
    case PesqCodigo:
        parametros.append({QStringLiteral("pID"), converteInteiro(texto)});
        break;
    case PesqDescricao:
    case PesqReferencia:
        // Upper-cases the text and wraps it in wildcards: "cafe" is bound as "%CAFE%".
        parametros.append({QStringLiteral("pLoc"), QLatin1Char('%') + texto.toUpper() + '%'});
        break;
    case PesqEAN:
        // An EAN must match exactly; the text is bound as given, spaces included.
        parametros.append({QStringLiteral("pLoc"), texto});
        break;
    default:
        break;
    }
    return parametros;
}
