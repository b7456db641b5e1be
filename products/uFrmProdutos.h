#pragma once

// The product lookup "Consulta de Produtos": searches the active products with their stock, and
// picks one (pick and food modes) or manages them (delete, stock per company, clone).
#include "ui/dados/uModeloDataSet.h"
#include "ui/uFrmConsPadrao.h"

#include <functional>

class TFrmProdutos : public TFrmConsPadrao {
    Q_OBJECT
public:
    explicit TFrmProdutos(QWidget* parent = nullptr);

    // Inputs, set before showing: 1 leaves out composite products and composition items; food
    // mode picks the first row of every search; pick mode returns a row instead of editing it.
    int registraMesa = 0;
    bool isFood = false;
    bool sApenasConsulta = false;
    // Opened from the product register, which is editing the shared product view: the commands
    // that would load another product into it (new, change, delete, clone) are not offered.
    bool sDoCadastro = false;
    // The result: the code of the product picked, 0 when none.
    int sIDProd = 0;

    QPushButton* BtnEstoqueLojas;
    QPushButton* BtnClonarProduto;

protected:
    // Open the product register for a new product, or for the current row's, and search again.
    void ActNovoExecute() override;
    void ActAlterarExecute() override;
    void ActLocalizarExecute() override;
    void ActExcluirExecute() override;
    void ActImprimirExecute() override;
    void FormShow() override;

    // Writes and runs the search.
    virtual void Localizar();
    // Enter in the grid, and what a double click does.
    virtual void EnterNaGrade();
    virtual void DuploClique();
    // Closes the result, writes the statement for the chosen search type with its parameters
    // from the search text, and opens it.
    void AbreConsulta(const std::function<QStringList(int tipo)>& sql);
    // The grid's columns, and those present but hidden.
    void DefineColunas(const QList<ColunaGrid>& colunas, const QStringList& ocultas);
    // After the result opened: its formats, hidden columns and column widths, and the focus in
    // the grid.
    void MostraResultado();
    // Closes the window, unless it is still being shown.
    void FechaJanela();
    // The current row's code; 0 when the list is empty.
    int IDAtual() const;

private:
    // Widens each visible column to its heading and to the widest value read, in bold as the
    // current row is drawn; the description keeps its width.
    void ajustaLarguras();
    void abreCadastro(int id);
    void estoqueLojas();
    void clonarProduto();

    QStringList mOcultas;
    bool mMostrando = false;
};
