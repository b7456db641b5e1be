#pragma once

// The product register "Cadastro de Produtos": one product with all its columns, its stock in the
// session's company, its commission bands, picture and state tax rows, and the ways to its
// composition and suppliers. The window is built in uFrmCadProdutosTela.cpp.
#include "ui/uFrmCadPadrao.h"

class DbComboBox;
class DbEdit;
class DbGrid;
class DbLookupCombo;
class DbMemo;
class DbRadioGroup;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class TAbaAliquotasProduto;

class TFrmCadProdutos : public TFrmCadPadrao {
    Q_OBJECT
public:
    explicit TFrmCadProdutos(QWidget* parent = nullptr);

    // The product to edit, 0 for a new one; set before showing.
    int sIDProduto = 0;

    QTabWidget* PageControl;
    // Tab "Dados do produto" (only the controls the window works with are named here; every
    // other one carries the object name "Edt"/"Cbx"/"Chk" + its column).
    DbEdit* EdtDescricao;
    DbEdit* EdtEAN13;
    DbEdit* EdtNCM;
    DbEdit* EdtExcecao;
    DbLookupCombo* CbxGrupo;
    DbLookupCombo* CbxCest;
    DbComboBox* CbxUnidade;
    DbRadioGroup* RgTipoProduto;
    DbEdit* EdtPrecoCompra;
    DbEdit* EdtPrecoVenda;
    DbEdit* EdtAliqSimples;
    DbEdit* EdtEstoque;
    QPushButton* BtnCalcular;
    DbGrid* GridComissao;
    QGroupBox* GbAtivoPermanente;
    DbMemo* MemoFinalidade;
    QLabel* ImgProduto;
    QPushButton* BtnImagem;
    QPushButton* BtnGrupo;
    QPushButton* BtnCor;
    QPushButton* BtnTamanho;
    QPushButton* BtnFornecedores;
    QPushButton* BtnComposicao;
    QPushButton* BtnIsentar;
    QPushButton* BtnConfirmar;
    QPushButton* BtnCancelar;
    // Tab "Aliquotas para NFe e NFCe".
    TAbaAliquotasProduto* AbaAliquotas;
    // The window's pop-up menu.
    QMenu* MenuPopup;
    QAction* ActAcertarEstoque;
    QAction* ActGerarEstoque;

    FonteDados* const DataEstoque;
    FonteDados* const DataGrupo;
    FonteDados* const DataSubGrupo;
    FonteDados* const DataComissao;
    FonteDados* const DataCest;
    FonteDados* const DataCSTPisCofins;
    FonteDados* const DataCST;
    FonteDados* const DataCSOSN;
    FonteDados* const DataCor;
    FonteDados* const DataTamanho;

protected:
    void ActIncluirExecute() override;
    // Saves; then, when the save went through and the purchase price is given, marks the
    // terminals not synchronised, creates the missing stock row and closes.
    void ActConfirmarExecute() override;
    void ActCancelarExecute() override;
    void ActPesquisarExecute() override;
    void ActionList1Update() override;
    void FormShow() override;
    void FormClose() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // uFrmCadProdutosTela.cpp
    void criaTela();
    QWidget* criaAbaDados();
    QWidget* criaIdentificacao(QWidget* pai);
    QWidget* criaTributacao(QWidget* pai);
    QWidget* criaValores(QWidget* pai);
    QWidget* criaOpcoes(QWidget* pai);
    QWidget* criaAtivoPermanente(QWidget* pai);
    QWidget* criaGrade(QWidget* pai);
    void criaMenu();

    // uFrmCadProdutos.cpp
    void carregaProduto(int id);
    void mostraImagem();
    void escolheImagem();
    void calculaValores();
    void composicao();
    void fornecedores();
    void cadastraGrupo();
    void cadastraCores();
    void cadastraTamanhos();
    void gravaComissoes();
    void verificaEAN();
    void verificaNCM();
    // Gives the focus back to an edit whose value was refused, its text selected.
    void voltaPara(DbEdit* edit);
};
