#include "tables/uQuadroMesas.h"

#include "data/uDmTrevalo.h"
#include "lib/uMensagens.h"
#include "platform/fb/FbErro.h"
#include "ui/uDialogos.h"

QString gMesaSelecionada;

namespace {

const QString kSelecionada = QStringLiteral("Selecionada a mesa número: ");

} // namespace

TQuadroMesas::TQuadroMesas(QObject* parent)
    : QObject(parent) {}

void TQuadroMesas::PreencheMesas() {
    dataset::ClientDataSet& contas = DmTrevalo->CdsMesasAbertas;
    const qsizetype n = contas.quantidade();
    // The numbers are read row by row without moving the cursor: no account's items are loaded
    // on the way.
    const qsizetype cNumero = n > 0 ? contas.indiceCampo(QStringLiteral("NUMERO_MESA")) : -1;
    for (qsizetype b = 0; b < kBotoes; ++b) {
        Botao& botao = mBotoes[b];
        if (b < n) {
            botao = {contas.valor(b, cNumero).toString(), kCorAberta};
        } else {
            botao = {kFechada, kCorFechada};
        }
    }
    if (n == 0) {
        mPaineis[0] = QStringLiteral("Nenhuma mesa aberta no momento.");
        DmTrevalo->Dados_MesasItens(0);
    } else {
        // The items view follows the first account (CdsMesasAbertasAfterScroll).
        contas.primeiro();
        mPaineis[0] = kSelecionada + mBotoes[0].caption;
    }
    emit alterado();
}

void TQuadroMesas::SelecionaMesa(const QString& caption) {
    gMesaSelecionada.clear();
    if (caption == kFechada) {
        Dialogos::MostraAviso(QStringLiteral("Mesa fechada. Selecione outra!"));
        return;
    }
    sIDMesa = DmTrevalo->LocalizaIDMesa(caption);
    // The items view follows the located account (CdsMesasAbertasAfterScroll).
    if (!DmTrevalo->CdsMesasAbertas.localiza(QStringLiteral("ID"), sIDMesa)) {
        Dialogos::MostraAviso(QStringLiteral("Número da mesa não encontrado no cadastro!"));
        return;
    }
    gMesaSelecionada = caption;
    mPaineis[0] = kSelecionada + caption;
    mPaineis[1] = QString::number(sIDMesa);
    emit alterado();
}

void TQuadroMesas::AtualizaValoresMesas() {
    DmTrevalo->Dados_MesasAbertas();
    if (DmTrevalo->CdsMesas.vazio()) {
        DmTrevalo->Dados_MesasItens(0);
        return;
    }
    try {
        DmTrevalo->GravaTotaisMesasAbertas();
    } catch (const fb::Erro& e) {
        ExibeMensagemErro(TextoErroBanco(e));
    }
    PreencheMesas();
    DmTrevalo->CdsMesasAbertas.localiza(QStringLiteral("ID"), sIDMesa);
}
