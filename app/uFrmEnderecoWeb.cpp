/*
 * Builds the dialog that shows the phones' address in large, selectable text above its QR code,
 * with a button that closes it.
 */
#include "app/uFrmEnderecoWeb.h"

#include "app/uCodigoQR.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

TFrmEnderecoWeb::TFrmEnderecoWeb(const QString& endereco, QWidget* parent)
    : TFrmPadrao(parent) {
    setWindowTitle(QStringLiteral("Comanda nos celulares"));
    auto* instrucao =
        new QLabel(QStringLiteral("Aponte a câmera do celular para o código ou abra:"), this);
    LblEndereco = new QLabel(endereco, this);
    QFont grande = LblEndereco->font();
    grande.setPointSize(grande.pointSize() + 6);
    grande.setBold(true);
    LblEndereco->setFont(grande);
    LblEndereco->setTextInteractionFlags(Qt::TextSelectableByMouse);
    ImgCodigo = new QLabel(this);
    ImgCodigo->setAlignment(Qt::AlignCenter);
    // Each QR module is 8 pixels, with the four-module white margin on each side added by
    // ImagemQR.
    ImgCodigo->setPixmap(QPixmap::fromImage(ImagemQR(CodificaQR(endereco), 8)));
    auto* fechar = new QPushButton(QStringLiteral("Fechar"), this);
    connect(fechar, &QPushButton::clicked, this, [this] { close(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(instrucao);
    layout->addWidget(LblEndereco, 0, Qt::AlignHCenter);
    // Stretch 1 gives the code the space left over when the dialog grows.
    layout->addWidget(ImgCodigo, 1);
    layout->addWidget(fechar, 0, Qt::AlignRight);
}
