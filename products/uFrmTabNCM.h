#pragma once

// The NCM search: the codes whose description holds the typed text, one of them picked; and the
// table brought up to date with the official list.
#include "lib/uAjustes.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/Provider.h"
#include "platform/dataset/Query.h"
#include "ui/uFrmPadrao.h"

class DbGrid;
class FonteDados;
class QLineEdit;
class QPushButton;

class TFrmTabNCM : public TFrmPadrao {
    Q_OBJECT
public:
    explicit TFrmTabNCM(QWidget* parent = nullptr);

    // The code and exception picked; empty and 0 when none.
    QString sCodigo;
    int sExcecao = 0;
    // Where "Atualizar Tabela NCM" downloads the official list from.
    QString sEnderecoNCM = AjustesSistema().enderecoConsultaNcm;

    dataset::Query QryNCM;
    dataset::Provider DspNCM{QryNCM};
    dataset::ClientDataSet CdsNCM;
    FonteDados* const DataNCM;

    QLineEdit* EdtDescricao;
    QPushButton* BtnAtualizarNCM;
    DbGrid* GridNCM;

protected:
    // Esc in the grid closes with no code.
    bool FormKeyDown(QKeyEvent* evento) override;
    void FormShow() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void pesquisa();
    void escolhe();
    // Loads the official list, downloaded or from a file the user picks, into the NCM table
    // and says how many codes it holds; a list that cannot be had or read changes nothing and
    // says why.
    void atualizaTabela();
};
