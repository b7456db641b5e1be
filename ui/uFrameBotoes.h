#pragma once

// The seven buttons of a register window (F2 to F10), in the order of its actions; the vertical
// and horizontal frames lay them out.
#include <QFrame>
#include <QList>

class QAbstractButton;
class QAction;

class TFrameBotoes : public QFrame {
    Q_OBJECT
public:
    QAbstractButton* BtnIncluir;
    QAbstractButton* BtnExcluir;
    QAbstractButton* BtnConfirmar;
    QAbstractButton* BtnCancelar;
    QAbstractButton* BtnPesquisar;
    QAbstractButton* BtnRelatorio;
    QAbstractButton* BtnEncerrar;

    QList<QAbstractButton*> botoes() const;
    // Each button stands for the action in its place (Incluir, Excluir, Confirmar, Cancelar,
    // Pesquisar, Relatorio, Encerrar) and shows the action's caption.
    void ligaAcoes(const QList<QAction*>& acoes);

protected:
    enum class Disposicao {
        Vertical,  // stacked, picture beside the caption
        Horizontal // side by side, picture above the caption
    };
    TFrameBotoes(Disposicao disposicao, const QSize& tamanhoBotao, QWidget* parent);
};
