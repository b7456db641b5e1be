#include "tables/uCorrecaoItem.h"

#include "tables/uCancelamentoItem.h"
#include "ui/uDialogos.h"

namespace {

const QString kMesaFechada =
    QStringLiteral("A mesa selecionada não esta aberta ou esta cancelada!!!");

} // namespace

bool ExisteItemParaTransferir(const TDmTrevalo& pTrevalo) {
    const dataset::ClientDataSet& itens = pTrevalo.CdsMesasItens;
    if (itens.ativo() && !itens.vazio()) {
        return true;
    }
    Dialogos::MostraInformacao(QStringLiteral("Não há item na mesa para transferir."));
    return false;
}

void EscolheMesaDestino(TDmTrevalo& pTrevalo, int linha) {
    dataset::ClientDataSet& mesas = pTrevalo.CdsMesas;
    if (linha < 0 || linha >= mesas.quantidade()) {
        return;
    }
    mesas.vaiPara(linha);
    // The chooser's key is the description: tables that share one cannot be told apart.
    mesas.localiza(QStringLiteral("DESCRICAO"), mesas.valor(QStringLiteral("DESCRICAO")));
}

bool TransfereItemAtual(TDmTrevalo& pTrevalo) {
    dataset::ClientDataSet& mesas = pTrevalo.CdsMesas;
    dataset::ClientDataSet& contas = pTrevalo.CdsMesasAbertas;
    dataset::ClientDataSet& itens = pTrevalo.CdsMesasItens;
    if (!ExisteItemParaTransferir(pTrevalo)) {
        return true;
    }
    const int idMesaDestino = mesas.inteiro(QStringLiteral("ID"));
    if (idMesaDestino == contas.inteiro(QStringLiteral("ID_MESA"))) {
        Dialogos::MostraInformacao(QStringLiteral("Selecione uma mesa diferente!!!"));
        return false;
    }
    int idContaDestino = 0;
    if (!VerificaMesaAberta(pTrevalo.conexao(), idMesaDestino, idContaDestino)) {
        Dialogos::MostraAviso(kMesaFechada);
        return false;
    }
    if (!ConfirmaMensagem(QStringLiteral("Confirma a transferencia do item selecinado?"))) {
        return true;
    }
    switch (pTrevalo.TransfereItemMesa(itens.inteiro(QStringLiteral("ID")),
                                       contas.inteiro(QStringLiteral("ID")), idMesaDestino)) {
    case TDmTrevalo::ResultadoTransferencia::DestinoFechado:
        Dialogos::MostraAviso(kMesaFechada);
        return false;
    case TDmTrevalo::ResultadoTransferencia::OrigemFechada:
        // The board's table was closed at the cashier: the refresh that follows takes it away.
        Dialogos::MostraAviso(kMesaFechada);
        return true;
    case TDmTrevalo::ResultadoTransferencia::SemItem:
        Dialogos::MostraInformacao(
            QStringLiteral("Nenhum item foi transferido: a mesa não tem item selecionado."));
        return true;
    case TDmTrevalo::ResultadoTransferencia::Transferido:
        break;
    }
    return true;
}

bool CancelaItemAtual(TDmTrevalo& pTrevalo) {
    dataset::ClientDataSet& contas = pTrevalo.CdsMesasAbertas;
    dataset::ClientDataSet& itens = pTrevalo.CdsMesasItens;
    if (!itens.ativo() || itens.vazio() ||
        !ConfirmaMensagem(QStringLiteral("Confirma o cancelamendo do item selecionado?"))) {
        return false;
    }
    const int idItem = itens.inteiro(QStringLiteral("ID"));
    const int idConta = contas.inteiro(QStringLiteral("ID"));
    const std::optional<RegistroCancelamento> registro = PerguntaRegistroCancelamento(idItem);
    if (!registro) {
        return false;
    }
    const TDmTrevalo::Cancelamento cancelamento =
        pTrevalo.CancelaItemMesa(idItem, idConta, &*registro);
    switch (cancelamento.resultado) {
    case TDmTrevalo::ResultadoCancelamento::ContaFechada:
        Dialogos::MostraAviso(kMesaFechada);
        return false;
    case TDmTrevalo::ResultadoCancelamento::SemItem:
        Dialogos::MostraInformacao(QStringLiteral("Nenhum item foi cancelado: o item não está mais "
                                                  "nesta mesa. Confira os itens da mesa."));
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
    itens.localiza(QStringLiteral("ID"), idItem);
    return true;
}
