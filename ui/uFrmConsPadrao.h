#pragma once

// The base query window "Consulta": a search panel (type of search, text, "Localizar"), a
// read-only result grid over the window's own query chain, and the command buttons. Only
// "Fechar" acts here; descendants write the query and give the other commands their work.
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/Provider.h"
#include "platform/dataset/Query.h"
#include "ui/uFrmPadrao.h"

class DbGrid;
class FonteDados;
class QAction;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

class TFrmConsPadrao : public TFrmPadrao {
    Q_OBJECT
public:
    explicit TFrmConsPadrao(QWidget* parent = nullptr);

    // The result: a query with no statement of its own, its provider and the rows in memory.
    dataset::Query QryConsulta;
    dataset::Provider DspConsulta{QryConsulta};
    dataset::ClientDataSet CdsConsulta{DspConsulta};
    FonteDados* const DataConsulta;

    QLabel* LblTipoPesq;
    QComboBox* CbxTipoPesq; // "Código", "Descrição"
    QLabel* LblLocalizar;
    QLineEdit* EdtLocalizar;
    QPushButton* SbLocalizar;
    DbGrid* GridDados;         // tag 1 while it has the focus
    QHBoxLayout* LayoutBotoes; // the bottom row; descendants may add buttons
    QPushButton* BtnNovo;
    QPushButton* BtnAlterar;
    QPushButton* BtnExcluir;
    QPushButton* BtnImprimir;
    QPushButton* BtnFechar;

    QAction* const ActNovo;
    QAction* const ActAlterar;
    QAction* const ActExcluir;
    QAction* const ActImprimir;
    QAction* const ActFechar;
    QAction* const ActLocalizar;

protected:
    virtual void ActNovoExecute() {}
    virtual void ActAlterarExecute() {}
    virtual void ActExcluirExecute() {}
    virtual void ActImprimirExecute() {}
    virtual void ActLocalizarExecute() {}
    virtual void ActFecharExecute();

    // Connects the query to the session's database, closes the result and focuses the search
    // text.
    void FormShow() override;
    // Closes the result.
    void FormClose() override;

private:
    QAction* criaAcao(const QString& texto, void (TFrmConsPadrao::*execucao)());
    QPushButton* criaBotao(QAction* acao);
};
