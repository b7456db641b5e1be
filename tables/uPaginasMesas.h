#pragma once

// The board's pages: the open accounts, in the order they were read, a page of buttons at a
// time. With no more accounts than buttons there is a single page, the board as it always was.
#include <QtGlobal>

class PaginasMesas {
public:
    explicit PaginasMesas(int botoes)
        : mBotoes(botoes) {}

    // Lays out that many accounts; the page shown stays, or becomes the last when there are no
    // longer as many pages.
    void defineContas(qsizetype contas);
    qsizetype contas() const { return mContas; }
    // How many pages: at least one, even with no account.
    int quantidade() const;
    // The page shown, 0 for the first.
    int pagina() const { return mPagina; }
    // Shows that page, kept within the pages there are; answers whether the page shown changed.
    bool mostraPagina(int pagina);
    // Shows the page holding the account at that position of the list (the first page for -1).
    void mostraConta(qsizetype registro);
    // The page holding the account at that position of the list.
    int paginaDaConta(qsizetype registro) const;
    // The position in the list of the account on that button of the page shown; -1 when the
    // button has none.
    qsizetype contaDoBotao(int botao) const;

private:
    int mBotoes;
    qsizetype mContas = 0;
    int mPagina = 0;
};
