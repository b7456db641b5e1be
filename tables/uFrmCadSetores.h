#pragma once

// The register of the production sectors: each sector's name and printer, the sector of each
// product group, and the products that print in another sector than their group's, or nowhere.
#include "data/uDmSetoresProducao.h"
#include "ui/uFrmCadPadrao.h"

class DbCheckBox;
class DbEdit;
class DbGrid;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class TFrameBotaoVertical;

class TFrmCadSetores : public TFrmCadPadrao {
    Q_OBJECT
public:
    explicit TFrmCadSetores(QWidget* parent = nullptr);

    QTabWidget* PageControl;
    // tab "Setores"
    DbEdit* EdtNome;
    DbEdit* EdtImpressora;
    DbCheckBox* CbxCortaPapel;
    DbCheckBox* CbxSemAcentos;
    DbGrid* GridSetores;
    // tab "Grupos": every group and its sector; the sector picked is written by the button
    QTableWidget* GridGrupos;
    QComboBox* CbxSetorGrupo;
    QPushButton* BtnSetorGrupo;
    // tab "Produtos": the products with a sector of their own; the product to set is picked in
    // the list or through the product lookup
    QTableWidget* GridProdutos;
    QPushButton* BtnProduto;
    QLineEdit* EdtProduto; // the product picked, shown

    QComboBox* CbxSetorProduto;
    QPushButton* BtnSetorProduto;
    QPushButton* BtnRetiraProduto;
    TFrameBotaoVertical* FrameBotoes;

protected:
    void FormShow() override;
    void FormClose() override;
    void ActionList1Update() override;
    void ActExcluirExecute() override;
    void ActConfirmarExecute() override;

private:
    QWidget* criaAbaSetores();
    QWidget* criaAbaGrupos();
    QWidget* criaAbaProdutos();
    // The sectors offered by the combos and the lists of the other tabs, read again.
    void atualizaVinculos();
    // Leaves the sectors' tab only with every sector saved.
    void abaMudou(int aba);
    void grupoEscolhido();
    void produtoEscolhido();
    void escolheProduto();
    void mostraProduto(int pID, const QString& pDescricao);
    void gravaSetorGrupo();
    void gravaSetorProduto();
    void retiraProduto();
    // The name of sector pID as the lists show it.
    QString nomeSetor(int pID) const;

    TDmSetoresProducao mDados;
    QList<TDmSetoresProducao::Vinculo> mVinculosGrupos;
    QList<TDmSetoresProducao::Vinculo> mVinculosProdutos;
    int mProdutoEscolhido = 0;
};
