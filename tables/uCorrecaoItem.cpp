/*
 * Carries out the board's two corrections of an item over a TDmTrevalo: moving the current item to
 * another open account and cancelling it. A transfer takes calls in order. ItemParaTransferir
 * snapshots the item and its account from the grids, and PreencheDestinos fills a list built with
 * CamposDestinos from the open accounts already loaded. TransfereItem then checks the chosen table
 * again in the database and asks TransfereItemMesa to move the item. The cancel asks for
 * confirmation and for PerguntaRegistroCancelamento's trail before CancelaItemMesa, then reloads
 * the items and stores the account's new value. Data-module results showing that the data changed
 * meanwhile are turned into messages.
 */
#include "tables/uCorrecaoItem.h"

#include "tables/uCancelamentoItem.h"
#include "ui/uDialogos.h"

namespace {

const QString kMesaFechada =
    QStringLiteral("A mesa selecionada não esta aberta ou esta cancelada!!!");
const QString kItemCancelado = QStringLiteral("O item está cancelado.");

// The message of an account closed at the cashier while its item was being corrected: the board's
// words, then which table it was.
QString mesaFechadaNoCaixa(const QString& numero, const QString& consequencia) {
    // For example, numero "12" with "O item não foi cancelado." gives kMesaFechada, a blank line,
    // then "A mesa 12 foi fechada. O item não foi cancelado.".
    return kMesaFechada + QStringLiteral("\n\nA mesa %1 foi fechada. %2").arg(numero, consequencia);
}

QString textoDestino(const QString& numero, const QString& descricao) {
    const QString d = descricao.trimmed();
    // For example, "7" with " Varanda " gives "7 - Varanda", while a blank description gives just
    // "7".
    return d.isEmpty() ? numero : numero + QStringLiteral(" - ") + d;
}

} // namespace

std::optional<ItemATransferir> ItemParaTransferir(const TDmTrevalo& pTrevalo) {
    const dataset::ClientDataSet& itens = pTrevalo.CdsMesasItens;
    const dataset::ClientDataSet& contas = pTrevalo.CdsMesasAbertas;
    // Both an item row and an account row must be current, because the snapshot takes fields from
    // each.
    if (!itens.ativo() || itens.vazio() || !contas.ativo() || contas.vazio()) {
        Dialogos::MostraInformacao(QStringLiteral("Não há item na mesa para transferir."));
        return std::nullopt;
    }
    // Only "S" counts as cancelled here.
    if (itens.texto(QStringLiteral("CANCELADO")) == QLatin1String("S")) {
        Dialogos::MostraInformacao(kItemCancelado);
        return std::nullopt;
    }
    // The values follow the field order of ItemATransferir: idItem, idConta, idMesa, numeroMesa,
    // descricao.
    return ItemATransferir{
        itens.inteiro(QStringLiteral("ID")), contas.inteiro(QStringLiteral("ID")),
        contas.inteiro(QStringLiteral("ID_MESA")), contas.texto(QStringLiteral("NUMERO_MESA")),
        itens.texto(QStringLiteral("DESCRICAO")).trimmed()};
}

QList<dataset::DefCampo> CamposDestinos() {
    return {{QStringLiteral("ID_MESA"), dataset::TipoCampo::Inteiro},
            {QStringLiteral("NUMERO_MESA"), dataset::TipoCampo::Texto, 20},
            {QStringLiteral("MESA"), dataset::TipoCampo::Texto, 200}};
}

void PreencheDestinos(const TDmTrevalo& pTrevalo, int pIDContaOrigem,
                      dataset::ClientDataSet& pDestinos) {
    const dataset::ClientDataSet& contas = pTrevalo.CdsMesasAbertas;
    const dataset::ClientDataSet& mesas = pTrevalo.CdsMesas;
    // Table descriptions are keyed by table id and read by row index; a repeated id keeps the last
    // description read.
    QHash<int, QString> descricoes;
    if (mesas.ativo()) {
        const qsizetype cID = mesas.indiceCampo(QStringLiteral("ID"));
        const qsizetype cDescricao = mesas.indiceCampo(QStringLiteral("DESCRICAO"));
        for (qsizetype r = 0; r < mesas.quantidade(); ++r) {
            descricoes.insert(mesas.valor(r, cID).toInt(), mesas.valor(r, cDescricao).toString());
        }
    }
    pDestinos.criaDataSet();
    if (contas.ativo()) {
        const qsizetype cID = contas.indiceCampo(QStringLiteral("ID"));
        const qsizetype cMesa = contas.indiceCampo(QStringLiteral("ID_MESA"));
        const qsizetype cNumero = contas.indiceCampo(QStringLiteral("NUMERO_MESA"));
        for (qsizetype r = 0; r < contas.quantidade(); ++r) {
            // The source is skipped by its account id, so another account on the same table would
            // still be listed.
            if (contas.valor(r, cID).toInt() == pIDContaOrigem) {
                continue;
            }
            const int idMesa = contas.valor(r, cMesa).toInt();
            const QString numero = contas.valor(r, cNumero).toString();
            pDestinos.acrescenta();
            pDestinos.define(QStringLiteral("ID_MESA"), idMesa);
            pDestinos.define(QStringLiteral("NUMERO_MESA"), numero);
            pDestinos.define(QStringLiteral("MESA"),
                             textoDestino(numero, descricoes.value(idMesa)));
            pDestinos.posta();
        }
    }
    // The first row is made current so that TransfereItem has a destination even when the user
    // moves nothing.
    if (!pDestinos.vazio()) {
        pDestinos.primeiro();
    }
}

bool TransfereItem(TDmTrevalo& pTrevalo, const ItemATransferir& pItem,
                   const dataset::ClientDataSet& pDestinos) {
    // Answering true here closes the chooser, since there is nothing left to choose.
    if (pDestinos.vazio()) {
        Dialogos::MostraInformacao(QStringLiteral("Não há outra mesa aberta para receber o item."));
        return true;
    }
    const int idMesaDestino = pDestinos.inteiro(QStringLiteral("ID_MESA"));
    const QString numeroDestino = pDestinos.texto(QStringLiteral("NUMERO_MESA"));
    int idContaDestino = 0;
    // The table is checked again because the list may be stale. Answering false keeps the chooser
    // open for another choice.
    if (!VerificaMesaAberta(pTrevalo.conexao(), idMesaDestino, idContaDestino)) {
        Dialogos::MostraAviso(kMesaFechada);
        return false;
    }
    if (!ConfirmaMensagem(QStringLiteral("Confirma a transferencia do item selecinado?\n\n"
                                         "%1\nda mesa %2 para a mesa %3")
                              .arg(pItem.descricao, pItem.numeroMesa, numeroDestino))) {
        return true;
    }
    // The destination is passed as a table id; the data module resolves which account receives the
    // item.
    switch (pTrevalo.TransfereItemMesa(pItem.idItem, pItem.idConta, idMesaDestino)) {
    case TDmTrevalo::ResultadoTransferencia::DestinoFechado:
        Dialogos::MostraAviso(kMesaFechada);
        return false;
    case TDmTrevalo::ResultadoTransferencia::OrigemFechada:
        // The board's table was closed at the cashier: the refresh that follows takes it away.
        Dialogos::MostraAviso(
            mesaFechadaNoCaixa(pItem.numeroMesa, QStringLiteral("O item não foi transferido.")));
        return true;
    case TDmTrevalo::ResultadoTransferencia::ItemCancelado:
        Dialogos::MostraInformacao(kItemCancelado);
        return true;
    case TDmTrevalo::ResultadoTransferencia::SemItem:
        Dialogos::MostraInformacao(
            QStringLiteral("Nenhum item foi transferido: o item não está mais nesta mesa."));
        return true;
    case TDmTrevalo::ResultadoTransferencia::Transferido:
        break;
    }
    return true;
}

bool CancelaItemAtual(TDmTrevalo& pTrevalo) {
    dataset::ClientDataSet& contas = pTrevalo.CdsMesasAbertas;
    dataset::ClientDataSet& itens = pTrevalo.CdsMesasItens;
    if (!itens.ativo() || itens.vazio()) {
        return false;
    }
    const QString jaCancelado = QStringLiteral("O item já está cancelado.");
    if (itens.texto(QStringLiteral("CANCELADO")) == QLatin1String("S")) {
        Dialogos::MostraInformacao(jaCancelado);
        return false;
    }
    if (!ConfirmaMensagem(QStringLiteral("Confirma o cancelamendo do item selecionado?"))) {
        return false;
    }
    const int idItem = itens.inteiro(QStringLiteral("ID"));
    const int idConta = contas.inteiro(QStringLiteral("ID"));
    const QString numero = contas.texto(QStringLiteral("NUMERO_MESA"));
    // The reason and any authorisation are asked only after the confirmation. An empty answer
    // writes nothing.
    const std::optional<RegistroCancelamento> registro = PerguntaRegistroCancelamento(idItem);
    if (!registro) {
        return false;
    }
    const TDmTrevalo::Cancelamento cancelamento =
        pTrevalo.CancelaItemMesa(idItem, idConta, &*registro);
    switch (cancelamento.resultado) {
    case TDmTrevalo::ResultadoCancelamento::ContaFechada:
        Dialogos::MostraAviso(
            mesaFechadaNoCaixa(numero, QStringLiteral("O item não foi cancelado.")));
        return false;
    case TDmTrevalo::ResultadoCancelamento::JaCancelado:
        Dialogos::MostraInformacao(jaCancelado);
        // The items are reloaded so the grid shows the item as cancelled, and the cursor goes back
        // to its row.
        pTrevalo.Dados_MesasItens(idConta);
        itens.localiza(QStringLiteral("ID"), idItem);
        return false;
    case TDmTrevalo::ResultadoCancelamento::SemItem:
        Dialogos::MostraInformacao(QStringLiteral("Nenhum item foi cancelado: o item não está mais "
                                                  "nesta mesa. Confira os itens da mesa."));
        // The items are reloaded without relocating, since the item is no longer on this account.
        pTrevalo.Dados_MesasItens(idConta);
        return false;
    case TDmTrevalo::ResultadoCancelamento::Cancelado:
        break;
    }
    // The views take what the database now holds, with nothing left to save.
    contas.edita();
    contas.define(QStringLiteral("VALOR"), cancelamento.total);
    contas.posta();
    contas.confirmaAlteracoes();
    pTrevalo.Dados_MesasItens(idConta);
    // After the reload, the cancelled item's row is made current again.
    itens.localiza(QStringLiteral("ID"), idItem);
    return true;
}
