/*
 * Builds the seven register-window buttons from one table and keeps them in named members. The
 * order of those members matches the table, botoes() and the actions passed to ligaAcoes. A
 * vertical frame uses push buttons, a horizontal one tool buttons with the picture above the
 * caption; in both, each button gets the same fixed size, a standard icon and a hand cursor.
 */
#include "ui/uFrameBotoes.h"

#include "ui/uLigaAcao.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace {

struct Botao {
    const char* nome;
    const char* texto;
    QStyle::StandardPixmap figura;
};

// This order is also the order of the members assigned below, of botoes(), and of the actions
// ligaAcoes pairs with them.
const Botao kBotoes[] = {
    {"BtnIncluir", "F2 - Incluir", QStyle::SP_FileIcon},
    {"BtnExcluir", "F3 - Excluir", QStyle::SP_TrashIcon},
    {"BtnConfirmar", "F4 - Confirmar", QStyle::SP_DialogApplyButton},
    {"BtnCancelar", "F5 - Cancelar", QStyle::SP_DialogCancelButton},
    {"BtnPesquisar", "F6 - Pesquisar", QStyle::SP_FileDialogContentsView},
    {"BtnRelatorio", "F7 - Relatório", QStyle::SP_FileDialogDetailedView},
    {"BtnEncerrar", "F10 - Encerrar", QStyle::SP_DialogCloseButton},
};

} // namespace

TFrameBotoes::TFrameBotoes(Disposicao disposicao, const QSize& tamanhoBotao, QWidget* parent)
    : QFrame(parent) {
    const bool vertical = disposicao == Disposicao::Vertical;
    auto* layout =
        new QBoxLayout(vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    QList<QAbstractButton*> criados;
    for (const Botao& b : kBotoes) {
        QAbstractButton* botao = nullptr;
        if (vertical) {
            auto* p = new QPushButton(this);
            // Not auto-default, so a focused button does not become the window's default button
            // for Enter.
            p->setAutoDefault(false);
            botao = p;
        } else {
            auto* t = new QToolButton(this);
            t->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            botao = t;
        }
        botao->setObjectName(QLatin1String(b.nome));
        botao->setText(QString::fromUtf8(b.texto));
        botao->setIcon(style()->standardIcon(b.figura));
        botao->setFixedSize(tamanhoBotao);
        botao->setCursor(Qt::PointingHandCursor);
        layout->addWidget(botao);
        criados.append(botao);
    }
    // The stretch keeps the buttons packed at the start instead of spread over the frame.
    layout->addStretch();
    BtnIncluir = criados[0];
    BtnExcluir = criados[1];
    BtnConfirmar = criados[2];
    BtnCancelar = criados[3];
    BtnPesquisar = criados[4];
    BtnRelatorio = criados[5];
    BtnEncerrar = criados[6];
}

QList<QAbstractButton*> TFrameBotoes::botoes() const {
    return {BtnIncluir,   BtnExcluir,   BtnConfirmar, BtnCancelar,
            BtnPesquisar, BtnRelatorio, BtnEncerrar};
}

void TFrameBotoes::ligaAcoes(const QList<QAction*>& acoes) {
    const QList<QAbstractButton*> b = botoes();
    // Buttons and actions are paired by position, stopping at the shorter list: with five actions,
    // Relatório and Encerrar stay unlinked.
    for (qsizetype i = 0; i < b.size() && i < acoes.size(); ++i) {
        LigaBotaoAcao(b[i], acoes[i]);
    }
}
