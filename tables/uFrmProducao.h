#pragma once

// "Produção": the production tickets of the last hours by sector and state, with the reason of a
// failed send, and "Reimprimir", which prints a ticket again headed "REIMPRESSÃO".
#include "ui/uFrmPadrao.h"

class QPushButton;
class QTableWidget;

class TFrmProducao : public TFrmPadrao {
    Q_OBJECT
public:
    explicit TFrmProducao(QWidget* parent = nullptr);

    QTableWidget* GridTickets;
    QPushButton* BtnAtualizar;
    QPushButton* BtnReimprimir;
    QPushButton* BtnFechar;

    // How far back the list goes.
    static constexpr int kHoras = 6;

    // Reads the tickets again, keeping the selected one selected.
    void Atualiza();

protected:
    void FormShow() override;

private:
    void reimprime();
    int idSelecionado() const;
};
