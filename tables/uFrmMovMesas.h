#pragma once

// The board of open tables: 42 table buttons (in pages when more tables are open), the items of
// the selected table, the bill pane and the table-service actions.
#include "platform/dataset/ClientDataSet.h"
#include "tables/uCorrecaoItem.h"
#include "tables/uQuadroMesas.h"
#include "ui/uFrmPadrao.h"

#include <QList>
#include <optional>

class DbGrid;
class DbLookupCombo;
class FonteDados;
class QAction;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class TAvisoProducao;

class TFrmMovMesas : public TFrmPadrao {
    Q_OBJECT

    // Declared first: sIDMesa refers to it.
    TQuadroMesas mQuadro;

public:
    explicit TFrmMovMesas(QWidget* parent = nullptr);

    // The selected open account (TQuadroMesas::sIDMesa); 0 while no table is selected.
    int& sIDMesa;

    // The buttons from the open accounts as last read, the selected account kept current while
    // it is among them.
    void PreencheMesas();
    // Selects the open account carrying a button's number, or says why not.
    void SelecionaMesa(const QString& caption);
    // Re-reads the open accounts, stores their totals and statuses and refills the buttons.
    void AtualizaValoresMesas();

    // --- data sources, bound to DmTrevalo's views on every show
    FonteDados* const DataMesas;
    FonteDados* const DataMesasAbertas;
    FonteDados* const DataMesaItens;
    FonteDados* const DataMesaItensAgrupa;
    // The transfer chooser's list: the open tables other than the item's (CamposDestinos).
    dataset::ClientDataSet CdsDestinos;
    FonteDados* const DataDestinos;

    // --- " Mesas Abertas ": Mesas[0] is Mesa1, Mesas[41] is Mesa42
    QGroupBox* GroupBox1;
    QFrame* Panel1;
    QList<QPushButton*> Mesas;
    QStatusBar* StatusBar1;
    QList<QLabel*> StatusBar1Panels; // 950 and 50 pixels wide
    // The pages of the open accounts, at the right of the first status panel; shown only while
    // they do not fit on the buttons. PageUp and PageDown turn them too.
    QFrame* PnPaginas;
    QPushButton* BtnPaginaAnterior;
    QLabel* LblPagina;
    QPushButton* BtnProximaPagina;
    // On the status bar while production tickets are late; F9 opens "Produção" at any time.
    TAvisoProducao* AvisoProducao;
    QAction* ActProducao;

    // --- " Itens da Mesa "
    QGroupBox* GroupBox2;
    DbGrid* DBGrid2;
    QFrame* PnMesas; // the transfer panel, hidden until a transfer starts
    DbLookupCombo* ComboMesas;
    QPushButton* BtnCancelaTransferencia; // "Cancelar": leaves the transfer, as Esc does
    QFrame* PnCupom;                      // the bill pane
    QPlainTextEdit* Memo1;
    QCheckBox* CheckSubtotal;
    QCheckBox* CheckUnitario;
    QCheckBox* CheckTotalGeral;
    QPushButton* BitBtn2; // "&Imprimir"

    // --- the items grid's popup menu; its keys work anywhere on the board
    QMenu* PopupMenu1;
    QAction* CancelarItemdaMesa1; // F7
    QAction* ImprimeItem1;        // F1
    QAction* ImprAdicionaritem1;  // F2
    QAction* AdicionaTodos1;      // F3
    QAction* Imprime1;            // F4
    QAction* HistoricoMesa1;      // F8
    QAction* RelCancelamentos1;   // F9

    // --- the action bar
    QAction* ActAbreMesa;
    QAction* ActVendeItem;
    QAction* ActTransfereItem;
    QAction* ActAtualizaMesas;
    QAction* ActEncerrar;
    QList<QPushButton*> BotoesAcoes; // in the bar's order, left to right

protected:
    void FormShow() override;
    // Esc leaves the transfer panel while it is shown; Enter in the chooser transfers. Elsewhere
    // Enter presses the focused button, PageUp and PageDown turn the board's pages (but scroll
    // the items grid and the bill text when they have the focus), and every other key goes to its
    // control: Enter is not Tab on the board, so it breaks a line in the bill text and leaves the
    // check boxes alone.
    bool FormKeyDown(QKeyEvent* evento) override;

private:
    void FormCreate();
    void criaMesasAbertas();
    void criaPaginas();
    // Shows the page that many pages after (before, when negative) the one shown.
    void mudaPagina(int passo);
    void criaItensDaMesa();
    void criaMenuItens();
    void criaBarraAcoes();
    // The show's steps around reading the board: the data sources bound, the bill's options ticked.
    void ligaDataSources();
    void marcaOpcoesConta();
    void ActAtualizaMesasExecute();
    void ActEncerrarExecute();
    // A refresh that failed (the connection to the database lost) leaves the board's views closed
    // and its buttons stale: the next action reads them again first, bringing back the account of
    // the last button press. Answers whether it had to.
    bool retomaQuadro();
    // The same before an action on the grid's current item: a board read again shows another
    // current item than the one the user chose, so the user is told to choose it again.
    bool retomaQuadroParaItem();

    // --- opening tables and selling items
    void ActAbreMesaExecute();
    void ActVendeItemExecute();
    // Shows the simple or the composite registration window for the table; answers the table
    // the window ended with.
    int mostraRegistro(bool composto, int idMesa);

    // --- the item corrections: transfer panel and cancellation
    void ligaCorrecoes();
    void ActTransfereItemExecute();
    void ComboMesasEnter();
    // Hides the transfer panel and forgets the item it was to move.
    void fechaTransferencia();
    void CancelarItemdaMesa1Click();
    // Shows the buttons and the status panels as the board's logic holds them.
    void mostraQuadro();
    // The pressed table's items changed (a sale, a transfer, a cancel, a refresh): the bill
    // composed before no longer holds, and is emptied so that it cannot be printed.
    void itensAlterados();

    // The item the open transfer panel moves, taken when it opened.
    std::optional<ItemATransferir> sItemTransferido;

    // --- the bill pane
    void ligaPainelConta();
    // Every character put into the bill text is held in capitals.
    void maiusculasNaConta();
    // The bill text with CR LF line breaks, and back.
    QString textoConta() const;
    void defineTextoConta(const QString& texto);
    void ImprimeItem1Click();
    void ImprAdicionaritem1Click();
    void AdicionaTodos1Click();
    void BitBtn2Click();
    // "Histórico da Mesa": the history of the selected table's account.
    void HistoricoMesa1Click();
};
