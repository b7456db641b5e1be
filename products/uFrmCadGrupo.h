#pragma once

// The register of product groups, with the subgroups of each group typed in a grid.
#include "ui/uFrmCadPadrao.h"

class DbEdit;
class DbGrid;
class QPushButton;
class QTabWidget;
class TFrameBotaoVertical;

class TFrmCadGrupo : public TFrmCadPadrao {
    Q_OBJECT
public:
    explicit TFrmCadGrupo(QWidget* parent = nullptr);

    QTabWidget* PageControl;
    DbEdit* EdtDescricao;        // tab "Grupos"
    DbGrid* GridGrupos;          // tab "Grupos", read-only
    DbGrid* GridSubGrupos;       // tab "SubGrupo", editable
    DbEdit* EdtGrupo;            // the current group's description on the subgroup tab
    QPushButton* BtnConfirmaSub; // "Confirmar os Dados"
    TFrameBotaoVertical* FrameBotoes;
    FonteDados* const DataSubGrupo;

protected:
    void FormShow() override;
    void FormClose() override;
    void ActionList1Update() override;

private:
    QWidget* criaAbaGrupos();
    QWidget* criaAbaSubGrupos();
    void abaMudou(int aba);
    void gravaSubGrupos();
};
