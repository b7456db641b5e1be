/*
 * Turns the typed quantity or weight into a value, or into a refusal message carried in
 * QuantidadeLida, and writes chosen items through the data module. MesaEscolhidaLivre is the check
 * before the confirmation and GravaItensMesa the write after it. Both branch on sIDMesa 0, which
 * opens a new table instead of adding to the board's current account.
 */
#include "tables/uRegistroItens.h"

#include "lib/uFormatacao.h"
#include "ui/uDialogos.h"

#include <cmath>

namespace {

const QString kMascaraDinheiro = QStringLiteral("R$ ###,###,##0.00");

QString maximo(double valor) {
    return FormatFloatBR(QStringLiteral("#,##0"), valor);
}

} // namespace

QuantidadeLida QuantidadeDigitada(const QString& texto, bool aGranel) {
    // A blank box answers neither a value nor a refusal.
    if (texto.trimmed().isEmpty()) {
        return {};
    }
    const std::optional<double> valor = LeNumeroBR(texto);
    if (!valor) {
        return {std::nullopt, QStringLiteral("\"%1\" não é uma quantidade válida. Digite um "
                                             "número, como 2 ou 1,5.")
                                  .arg(texto)};
    }
    // For products sold by weight the limit applies to the grams as typed, before the division by
    // 1000.
    if (aGranel && *valor > TDmTrevalo::kGramasMaximo) {
        return {std::nullopt, QStringLiteral("O peso máximo de um lançamento é %1 gramas.")
                                  .arg(maximo(TDmTrevalo::kGramasMaximo))};
    }
    if (!aGranel && *valor > TDmTrevalo::kQuantidadeMaxima) {
        return {std::nullopt, QStringLiteral("A quantidade máxima de um lançamento é %1.")
                                  .arg(maximo(TDmTrevalo::kQuantidadeMaxima))};
    }
    // For example, 1500 grams typed for a product sold by weight become 1.5.
    return {aGranel ? *valor / 1000 : *valor, {}};
}

QuantidadeLida PesoDigitado(const QString& gramas) {
    const std::optional<double> valor = LeNumeroBR(gramas);
    if (valor && *valor > TDmTrevalo::kGramasMaximo) {
        return {std::nullopt,
                QStringLiteral("O peso máximo de um lançamento é %1 gramas - Deseja digitar "
                               "outro Peso?")
                    .arg(maximo(TDmTrevalo::kGramasMaximo))};
    }
    // std::trunc refuses fractions: 250,5 grams is refused, while 250 is accepted and becomes
    // 0.25.
    if (!valor || *valor < 0 || std::trunc(*valor) != *valor) {
        return {std::nullopt, QStringLiteral("Valor inválido - Deseja digitar outro Peso?")};
    }
    return {*valor / 1000, {}};
}

QString LinhaProdutoSelecionado(const TDmTrevalo::ItemMesa& item) {
    return QStringLiteral("\r\n%1\t%2\t%3\t%4\t%5")
        .arg(QString::number(item.idProduto), item.descricao, FloatToStrBR(item.quant),
             FormatFloatBR(kMascaraDinheiro, item.precoUnit),
             FormatFloatBR(kMascaraDinheiro, item.precoTotal));
}

bool MesaEscolhidaLivre(TDmTrevalo& pTrevalo, int sIDMesa, int idMesaEscolhida) {
    int idAberta = 0;
    if (sIDMesa == 0 && VerificaMesaAberta(pTrevalo.conexao(), idMesaEscolhida, idAberta)) {
        Dialogos::MostraAviso(TDmTrevalo::kMensagemMesaJaAberta);
        return false;
    }
    return true;
}

bool GravaItensMesa(TDmTrevalo& pTrevalo, int sIDMesa, int idMesaEscolhida,
                    const QList<TDmTrevalo::ItemMesa>& itens) {
    if (sIDMesa == 0) {
        // A 0 id means the table was opened elsewhere since MesaEscolhidaLivre. The false answer
        // keeps the window open.
        if (pTrevalo.AbreMesaComItens(idMesaEscolhida, itens) == 0) {
            Dialogos::MostraAviso(TDmTrevalo::kMensagemMesaJaAberta);
            return false;
        }
        return true;
    }
    // The account is taken from the ID field of CdsMesasAbertas' current row. A failed
    // registration only warns and still answers true.
    if (!pTrevalo.RegistraItensMesa(pTrevalo.CdsMesasAbertas.inteiro(QStringLiteral("ID")),
                                    itens)) {
        Dialogos::MostraAviso(TDmTrevalo::kMensagemMesaNaoAberta);
    }
    return true;
}
