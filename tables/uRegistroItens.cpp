#include "tables/uRegistroItens.h"

#include "lib/uFormatacao.h"
#include "lib/uRotinas.h"
#include "ui/uDialogos.h"

#include <QLocale>
#include <cmath>

namespace {

const QString kMascaraDinheiro = QStringLiteral("R$ ###,###,##0.00");
const QString kJaAberta = QStringLiteral("A mesa selecionada já esta aberta!!!");

} // namespace

std::optional<double> QuantidadeDigitada(const QString& texto, bool aGranel) {
    bool ok = false;
    const double valor = QLocale().toDouble(texto.trimmed(), &ok);
    if (!ok || !std::isfinite(valor)) {
        return std::nullopt;
    }
    return aGranel ? valor / 1000 : valor;
}

std::optional<double> PesoDigitado(const QString& gramas) {
    bool ok = false;
    const qlonglong valor = gramas.trimmed().toLongLong(&ok);
    if (!EhInteiro(gramas) || !ok || valor < 0) {
        return std::nullopt;
    }
    return static_cast<double>(valor) / 1000;
}

QString LinhaProdutoSelecionado(const TDmTrevalo::ItemMesa& item) {
    return QStringLiteral("\r\n%1\t%2\t%3\t%4\t%5")
        .arg(QString::number(item.idProduto), item.descricao, QString::number(item.quant),
             FormatFloatBR(kMascaraDinheiro, item.precoUnit),
             FormatFloatBR(kMascaraDinheiro, item.precoTotal));
}

bool MesaEscolhidaLivre(int sIDMesa, int idMesaEscolhida) {
    int idAberta = 0;
    if (sIDMesa == 0 && VerificaMesaAberta(idMesaEscolhida, idAberta)) {
        Dialogos::MostraAviso(kJaAberta);
        return false;
    }
    return true;
}

bool GravaItensMesa(int sIDMesa, int idMesaEscolhida, const QList<TDmTrevalo::ItemMesa>& itens) {
    if (sIDMesa == 0) {
        if (DmTrevalo->AbreMesaComItens(idMesaEscolhida, itens) == 0) {
            Dialogos::MostraAviso(kJaAberta);
            return false;
        }
        return true;
    }
    if (!DmTrevalo->RegistraItensMesa(DmTrevalo->CdsMesasAbertas.inteiro(QStringLiteral("ID")),
                                      itens)) {
        Dialogos::MostraAviso(
            QStringLiteral("A mesa selecionada não esta aberta ou esta cancelada!!!"));
    }
    return true;
}
