#include "tables/uQuadroMesas.h"

#include "lib/uMensagens.h"
#include "platform/dataset/SemAfterScroll.h"
#include "platform/fb/FbErro.h"
#include "ui/uDialogos.h"

QString gMesaSelecionada;

namespace {

const QString kSelecionada = QStringLiteral("Selecionada a mesa número: ");
const QString kNenhumaSelecionada =
    QStringLiteral("Nenhuma mesa selecionada. Clique no botão de uma mesa.");

} // namespace

TQuadroMesas::TQuadroMesas(TDmTrevalo& pTrevalo, QObject* parent)
    : QObject(parent)
    , mTrevalo(pTrevalo) {}

void TQuadroMesas::PreencheMesas() {
    dataset::ClientDataSet& contas = mTrevalo.CdsMesasAbertas;
    const qsizetype n = contas.quantidade();
    // The items view follows the current account (CdsMesasAbertasAfterScroll): the table pressed
    // last when it is still open, otherwise the first, with no table selected.
    if (n == 0) {
        limpaSelecao();
        mPaineis[0] = QStringLiteral("Nenhuma mesa aberta no momento.");
        mTrevalo.Dados_MesasItens(0);
    } else if (sIDMesa != 0 && contas.localiza(QStringLiteral("ID"), sIDMesa)) {
        defineSelecao(sIDMesa, contas.texto(QStringLiteral("NUMERO_MESA")));
    } else {
        limpaSelecao();
        {
            const dataset::SemAfterScroll semItens(contas);
            contas.primeiro();
        }
        mPaineis[0] = kNenhumaSelecionada;
        mTrevalo.Dados_MesasItens(0);
    }
    mPaginas.defineContas(n);
    mPaginas.mostraConta(contas.registroAtual());
    preencheBotoes();
    emit alterado();
}

void TQuadroMesas::MostraPagina(int pagina) {
    mPaginas.defineContas(mTrevalo.CdsMesasAbertas.quantidade());
    mPaginas.mostraPagina(pagina);
    preencheBotoes();
    emit alterado();
}

void TQuadroMesas::preencheBotoes() {
    const dataset::ClientDataSet& contas = mTrevalo.CdsMesasAbertas;
    // The numbers are read row by row without moving the cursor: no account's items are loaded
    // on the way.
    const qsizetype cNumero =
        mPaginas.contas() > 0 ? contas.indiceCampo(QStringLiteral("NUMERO_MESA")) : -1;
    for (int b = 0; b < kBotoes; ++b) {
        const qsizetype registro = mPaginas.contaDoBotao(b);
        mBotoes[b] = registro >= 0 ? Botao{contas.valor(registro, cNumero).toString(), kCorAberta,
                                           sIDMesa != 0 && registro == contas.registroAtual()}
                                   : Botao{kFechada, kCorFechada};
    }
}

void TQuadroMesas::SelecionaMesa(const QString& caption) {
    // A press that finds no account leaves the selection as it was.
    if (caption == kFechada) {
        Dialogos::MostraAviso(QStringLiteral("Mesa fechada. Selecione outra!"));
        return;
    }
    const int idConta = mTrevalo.LocalizaIDMesa(caption);
    // The items view follows the located account (CdsMesasAbertasAfterScroll).
    if (idConta == 0 || !mTrevalo.CdsMesasAbertas.localiza(QStringLiteral("ID"), idConta)) {
        Dialogos::MostraAviso(QStringLiteral("Número da mesa não encontrado no cadastro!"));
        return;
    }
    defineSelecao(idConta, caption);
    preencheBotoes();
    emit alterado();
}

bool TQuadroMesas::ExigeMesaSelecionada(const QString& acao) const {
    if (sIDMesa != 0) {
        return true;
    }
    Dialogos::MostraInformacao(
        QStringLiteral("Nenhuma mesa selecionada. Clique no botão da mesa antes de %1.").arg(acao));
    return false;
}

void TQuadroMesas::AtualizaMesas() {
    mTrevalo.Dados_Mesa();
    if (mTrevalo.CdsMesas.vazio()) {
        // With no registered table the refresh stops before filling the board: the buttons show
        // the open accounts as the show reads them.
        mTrevalo.Dados_MesasAbertas();
        PreencheMesas();
    }
    AtualizaValoresMesas();
}

void TQuadroMesas::AtualizaValoresMesas() {
    {
        // The accounts' rows are read and written without loading anybody's items on the way:
        // the items are read once, for the account the board ends on.
        const dataset::SemAfterScroll semItens(mTrevalo.CdsMesasAbertas);
        mTrevalo.Dados_MesasAbertas();
        if (!mTrevalo.CdsMesas.vazio()) {
            try {
                mTrevalo.GravaTotaisMesasAbertas();
            } catch (const fb::Erro& e) {
                ExibeMensagemErro(TextoErroBanco(e));
            }
        }
    }
    if (mTrevalo.CdsMesas.vazio()) {
        mTrevalo.Dados_MesasItens(0);
        limpaSelecao();
        mPaineis[0].clear();
        emit alterado();
        return;
    }
    PreencheMesas();
}

void TQuadroMesas::defineSelecao(int idConta, const QString& numero) {
    sIDMesa = idConta;
    gMesaSelecionada = numero;
    mPaineis[0] = kSelecionada + numero;
    mPaineis[1] = QString::number(idConta);
}

void TQuadroMesas::limpaSelecao() {
    sIDMesa = 0;
    gMesaSelecionada.clear();
    mPaineis[1].clear();
}
