#pragma once

// The board's logic over the open accounts of a data module: fills the 42 table buttons, a page
// of accounts at a time, selects a table by the number on its button and refreshes totals and
// statuses; the board shows its state.
#include "data/uDmTrevalo.h"
#include "tables/uPaginasMesas.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <array>

// The table number of the selected account (sIDMesa); empty while no table is selected.
extern QString gMesaSelecionada;

class TQuadroMesas : public QObject {
    Q_OBJECT
public:
    static constexpr int kBotoes = 42;
    static constexpr QColor kCorAberta{255, 0, 0};
    static constexpr QColor kCorFechada{0, 128, 0};
    static inline const QString kFechada = QStringLiteral("FECHADA");

    // What one table button shows.
    struct Botao {
        QString caption;
        QColor cor;
        bool selecionada = false; // the button of the table pressed last
    };

    // The board of pTrevalo's views (the windows': *DmTrevalo), which must outlive it.
    explicit TQuadroMesas(TDmTrevalo& pTrevalo, QObject* parent = nullptr);

    // The selected open account: the last button press's, while it stays on the board; 0 when
    // no table is selected. Whenever it is not 0 it is the current account of the view, the one
    // the items view, the status bar and gMesaSelecionada name.
    int sIDMesa = 0;

    // Mesa1 to Mesa42 are botoes()[0] to botoes()[41], showing the accounts of the page shown.
    const std::array<Botao, kBotoes>& botoes() const { return mBotoes; }
    // The pages of the open accounts as last laid out: one while they fit on the buttons.
    const PaginasMesas& paginas() const { return mPaginas; }
    // The status bar's two panels (0 and 1).
    const QString& painel(int i) const { return mPaineis.at(i); }

    // The buttons from the open accounts as last read. The selected account stays current when
    // it is still among them; otherwise the selection is cleared, the first account becomes
    // current and the items view is emptied: no table's items show until one is pressed. The
    // page shown is the current account's.
    void PreencheMesas();
    // Shows another page of the open accounts as last read; the selection stays as it is.
    void MostraPagina(int pagina);
    // Selects the open account carrying the number on a button, or says why not and keeps the
    // selection.
    void SelecionaMesa(const QString& caption);
    // Whether a table is selected; when none is, tells the user to press one before the action
    // ("montar a conta").
    bool ExigeMesaSelecionada(const QString& acao) const;
    // Re-reads the open accounts, stores their totals and statuses and refills the buttons.
    void AtualizaValoresMesas();
    // "Atualiza Mesas": the registered tables read again, then the refresh above.
    void AtualizaMesas();

signals:
    // A button or a status panel changed.
    void alterado();

private:
    void defineSelecao(int idConta, const QString& numero);
    void limpaSelecao();
    // The buttons from the accounts of the page shown.
    void preencheBotoes();

    TDmTrevalo& mTrevalo;
    std::array<Botao, kBotoes> mBotoes{};
    PaginasMesas mPaginas{kBotoes};
    std::array<QString, 2> mPaineis{};
};
