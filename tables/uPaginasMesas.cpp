/*
 * Maps positions in the list of open accounts to pages of mBotoes buttons: account r sits on page
 * r / mBotoes, at button r % mBotoes.
 */
#include "tables/uPaginasMesas.h"

#include <algorithm>

void PaginasMesas::defineContas(qsizetype contas) {
    mContas = std::max<qsizetype>(contas, 0);
    mPagina = std::min(mPagina, quantidade() - 1);
}

int PaginasMesas::quantidade() const {
    // With 42 buttons and 43 accounts the last account is on page 1, giving 2 pages. With 0
    // accounts paginaDaConta(-1) is 0, giving 1.
    return std::max(paginaDaConta(mContas - 1) + 1, 1);
}

bool PaginasMesas::mostraPagina(int pagina) {
    const int anterior = mPagina;
    mPagina = std::clamp(pagina, 0, quantidade() - 1);
    return mPagina != anterior;
}

void PaginasMesas::mostraConta(qsizetype registro) {
    mostraPagina(paginaDaConta(registro));
}

int PaginasMesas::paginaDaConta(qsizetype registro) const {
    return registro < 0 ? 0 : int(registro / mBotoes);
}

qsizetype PaginasMesas::contaDoBotao(int botao) const {
    if (botao < 0 || botao >= mBotoes) {
        return -1;
    }
    const qsizetype registro = qsizetype(mPagina) * mBotoes + botao;
    return registro < mContas ? registro : -1;
}
