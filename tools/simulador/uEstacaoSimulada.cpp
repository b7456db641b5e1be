#include "tools/simulador/uEstacaoSimulada.h"

#include "lib/uLibrary.h"
#include "lib/uMensagens.h"
#include "platform/fb/FbComando.h"
#include "platform/fb/FbConexao.h"
#include "platform/fb/FbContador.h"
#include "platform/fb/FbErro.h"
#include "platform/fb/FbTransacao.h"
#include "tables/uCorrecaoItem.h"
#include "tables/uRegistroItens.h"
#include "tools/simulador/uDiario.h"
#include "tools/simulador/uFechamentoCaixa.h"
#include "ui/uDialogos.h"

#include <QDateTime>
#include <QThread>
#include <algorithm>
#include <array>

namespace {

// A waiter's day: mostly selling, some opening, moving and cancelling, the cashier closing.
struct Peso {
    int abrir = 15;
    int vender = 30;
    int transferir = 20;
    int cancelar = 10;
    int atualizar = 10;
    int fechar = 15;
};
constexpr Peso kPesos;

// Between two actions of a workstation that could not reach the server.
constexpr qint64 kEsperaSemConexaoMs = 500;

struct ProdutoCardapio {
    int id;
    const char* descricao;
    double preco;
    bool aGranel; // sold by weight: the waiter types grams
};
constexpr std::array<ProdutoCardapio, 6> kCardapio{{
    {1, "CERVEJA", 8.5, false},
    {2, "REFRIGERANTE", 6, false},
    {3, "PORCAO DE FRITAS", 29.9, false},
    {4, "BUFFET POR QUILO", 54.9, true},
    {5, "AGUA", 4.25, false},
    {6, "PICANHA POR QUILO", 119.9, true},
}};

QString nomeTipo(Dialogos::Tipo tipo) {
    switch (tipo) {
    case Dialogos::Tipo::Mensagem:
        return QStringLiteral("Mensagem");
    case Dialogos::Tipo::Aviso:
        return QStringLiteral("Aviso");
    case Dialogos::Tipo::Informacao:
        return QStringLiteral("Informacao");
    case Dialogos::Tipo::Erro:
        return QStringLiteral("Erro");
    case Dialogos::Tipo::Pergunta:
        return QStringLiteral("Pergunta");
    case Dialogos::Tipo::Confirmacao:
        return QStringLiteral("Confirmacao");
    case Dialogos::Tipo::Entrada:
        return QStringLiteral("Entrada");
    case Dialogos::Tipo::Arquivo:
        return QStringLiteral("Arquivo");
    case Dialogos::Tipo::Escolha:
        return QStringLiteral("Escolha");
    case Dialogos::Tipo::Senha:
        return QStringLiteral("Senha");
    }
    return {};
}

// The waiter agrees to every question; OK alone picks the first text of a choice.
Dialogos::Resposta resposta(Dialogos::Tipo tipo) {
    switch (tipo) {
    case Dialogos::Tipo::Pergunta:
    case Dialogos::Tipo::Confirmacao:
        return Dialogos::Resposta::Sim;
    case Dialogos::Tipo::Entrada:
    case Dialogos::Tipo::Arquivo:
    case Dialogos::Tipo::Senha:
        return Dialogos::Resposta::Cancelar;
    default:
        return Dialogos::Resposta::Ok;
    }
}

// The highest item ID handed out so far; items written later have higher ones.
int ultimoIDItem() {
    return ConsultaValor(QStringLiteral("select gen_id(mesas_itens_id, 0) from rdb$database"))
        .toInt();
}

} // namespace

EstacaoSimulada::EstacaoSimulada(const QString& marca, quint64 semente, Diario* diario)
    : mMarca(marca)
    , mSorteio(semente)
    , mDiario(diario) {
    DmTrevalo = &mTrevalo;
    Dialogos::DefineRespondedor([this](const Dialogos::Dialogo& d) {
        ++mRelatorio.mensagens[nomeTipo(d.tipo)][d.texto];
        if (d.tipo != Dialogos::Tipo::Pergunta && d.tipo != Dialogos::Tipo::Confirmacao &&
            d.tipo != Dialogos::Tipo::Escolha) {
            mUltimaCaixa = d.texto;
        }
        return resposta(d.tipo);
    });
    // As in the program: the data layer's messages go to a plain box.
    DefineExibidorMensagens(Dialogos::MostraErro);
    // The board as it opens.
    Dialogos::Executa([this] {
        mTrevalo.Dados_Mesa();
        mTrevalo.Dados_MesasAbertas();
        mQuadro.PreencheMesas();
    });
}

EstacaoSimulada::~EstacaoSimulada() {
    DefineExibidorMensagens(nullptr);
    Dialogos::DefineRespondedor({});
    DmTrevalo = nullptr;
}

QString EstacaoSimulada::nome(Operacao operacao) {
    switch (operacao) {
    case Operacao::Abrir:
        return QStringLiteral("abrir");
    case Operacao::Vender:
        return QStringLiteral("vender");
    case Operacao::Transferir:
        return QStringLiteral("transferir");
    case Operacao::Cancelar:
        return QStringLiteral("cancelar");
    case Operacao::Atualizar:
        return QStringLiteral("atualizar");
    case Operacao::Fechar:
        return QStringLiteral("fechar");
    }
    return {};
}

QString EstacaoSimulada::nome(Desfecho::Resultado resultado) {
    switch (resultado) {
    case Desfecho::Resultado::Confirmado:
        return QStringLiteral("confirmado");
    case Desfecho::Resultado::Recusado:
        return QStringLiteral("recusado");
    case Desfecho::Resultado::Falhou:
        return QStringLiteral("falhou");
    case Desfecho::Resultado::Desconhecido:
        return QStringLiteral("desconhecido");
    }
    return {};
}

void EstacaoSimulada::executa(qint64 fim, int pausa) {
    while (QDateTime::currentMSecsSinceEpoch() < fim) {
        // A waiter who cannot reach the server reads the box and tries again a moment later.
        const qint64 espera = (pausa > 0 ? sorteia(2 * pausa + 1) : 0) +
                              (gConexao->perdida() ? kEsperaSemConexaoMs : 0);
        if (espera > 0) {
            // The wait ends with the shift: no action starts after the deadline.
            const qint64 ate = std::min(QDateTime::currentMSecsSinceEpoch() + espera, fim);
            QThread::msleep(static_cast<unsigned long>(ate - QDateTime::currentMSecsSinceEpoch()));
            if (ate >= fim) {
                break;
            }
        }
        Operacao operacao = sorteiaOperacao();
        // Without a red button on the board the waiter opens a table first.
        const bool quadroVazio = mQuadro.botoes()[0].caption == TQuadroMesas::kFechada;
        if (quadroVazio && (operacao == Operacao::Vender || operacao == Operacao::Transferir ||
                            operacao == Operacao::Cancelar)) {
            operacao = Operacao::Abrir;
        }
        executaOperacao(operacao);
    }
}

void EstacaoSimulada::executaOperacao(Operacao operacao) {
    using Resultado = Desfecho::Resultado;
    ++mRelatorio.operacoes[nome(operacao)];
    ++mOperacoes;
    const QString id = idOperacao();
    mDesfecho = {};
    // The items to write are drawn first, so that the record names them before anything is
    // asked of the database.
    mItens.clear();
    if (operacao == Operacao::Abrir || operacao == Operacao::Vender) {
        mItens = sorteiaItens();
        for (const TDmTrevalo::ItemMesa& item : std::as_const(mItens)) {
            mDesfecho.itens.append(item.descricao);
        }
    }
    if (mDiario != nullptr) {
        mDiario->registra({{QStringLiteral("t"), Diario::agora()},
                           {QStringLiteral("fase"), QStringLiteral("inicio")},
                           {QStringLiteral("op"), nome(operacao)},
                           {QStringLiteral("id"), id},
                           {QStringLiteral("itens"), mDesfecho.itens}});
    }
    mUltimaCaixa.clear();
    const qint64 caixasAntes = caixasMostradas();
    mExecucoesNaEscrita.reset();
    bool gravou = false;
    // Each operation runs as the board runs its commands: an error is shown in a box. Whether
    // the database kept what was asked is told by the error: a connection lost once the write
    // may have reached the server leaves it unknown; a connection lost before (the reads that
    // lead to it, or the reconnection at its start) or any other error wrote nothing.
    const auto erro = [&](Resultado resultado, const QString& texto) {
        mDesfecho.resultado = mDesfecho.escrito ? Resultado::Confirmado : resultado;
        mDesfecho.mensagem = texto;
        Dialogos::MostraErro(texto);
    };
    try {
        switch (operacao) {
        case Operacao::Abrir:
            gravou = abreMesa();
            break;
        case Operacao::Vender:
            gravou = vendeItem();
            break;
        case Operacao::Transferir:
            gravou = transfereItem();
            break;
        case Operacao::Cancelar:
            gravou = cancelaItem();
            break;
        case Operacao::Atualizar:
            gravou = atualizaMesas();
            break;
        case Operacao::Fechar:
            gravou = fechaNoCaixa();
            break;
        }
        // The refresh writes what is due whenever it runs: done when it ran to the end.
        const bool feito = gravou || mDesfecho.escrito || operacao == Operacao::Atualizar;
        mDesfecho.resultado = feito ? Resultado::Confirmado : Resultado::Recusado;
        mDesfecho.mensagem = caixasMostradas() != caixasAntes ? mUltimaCaixa : QString();
    } catch (const fb::Erro& e) {
        erro(e.conexaoPerdida() && escritaPodeTerChegado() ? Resultado::Desconhecido
                                                           : Resultado::Falhou,
             TextoErroBanco(e));
    } catch (const std::exception& e) {
        erro(Resultado::Falhou, QString::fromUtf8(e.what()));
    }
    if (gravou) {
        ++mRelatorio.gravadas[nome(operacao)];
    }
    if (mDiario != nullptr) {
        QJsonObject fim{{QStringLiteral("t"), Diario::agora()},
                        {QStringLiteral("fase"), QStringLiteral("fim")},
                        {QStringLiteral("op"), nome(operacao)},
                        {QStringLiteral("id"), id},
                        {QStringLiteral("resultado"), nome(mDesfecho.resultado)},
                        {QStringLiteral("mesa"), mDesfecho.mesa},
                        {QStringLiteral("itens"), mDesfecho.itens}};
        if (mDesfecho.conta != 0) {
            fim.insert(QStringLiteral("conta"), mDesfecho.conta);
        }
        if (mDesfecho.destino != 0) {
            fim.insert(QStringLiteral("destino"), mDesfecho.destino);
        }
        if (!mDesfecho.mensagem.isEmpty()) {
            fim.insert(QStringLiteral("mensagem"), mDesfecho.mensagem);
        }
        if (!mDesfecho.fechada.isEmpty()) {
            fim.insert(QStringLiteral("fechada"), mDesfecho.fechada);
        }
        mDiario->registra(fim);
    }
}

RelatorioEstacao EstacaoSimulada::relatorio() const {
    RelatorioEstacao r = mRelatorio;
    r.conflitos = static_cast<qint64>(fb::ContadorIdas().conflitos.load());
    return r;
}

EstacaoSimulada::Operacao EstacaoSimulada::sorteiaOperacao() {
    int n = sorteia(kPesos.abrir + kPesos.vender + kPesos.transferir + kPesos.cancelar +
                    kPesos.atualizar + kPesos.fechar);
    for (const auto& [operacao, peso] :
         {std::pair{Operacao::Abrir, kPesos.abrir}, std::pair{Operacao::Vender, kPesos.vender},
          std::pair{Operacao::Transferir, kPesos.transferir},
          std::pair{Operacao::Cancelar, kPesos.cancelar},
          std::pair{Operacao::Atualizar, kPesos.atualizar}}) {
        if (n < peso) {
            return operacao;
        }
        n -= peso;
    }
    return Operacao::Fechar;
}

int EstacaoSimulada::sorteia(int limite) {
    return static_cast<int>(std::uniform_int_distribution<int>(0, limite - 1)(mSorteio));
}

bool EstacaoSimulada::pressionaMesaAberta() {
    // As the board window before a click: views a lost connection left closed are read again.
    dataset::ClientDataSet& mesas = mTrevalo.CdsMesas;
    if (!mesas.ativo() || !mTrevalo.CdsMesasAbertas.ativo() || !mTrevalo.CdsMesasItens.ativo()) {
        mTrevalo.Dados_Mesa();
        mQuadro.AtualizaValoresMesas();
    }
    QStringList abertas;
    for (const TQuadroMesas::Botao& botao : mQuadro.botoes()) {
        if (botao.caption != TQuadroMesas::kFechada) {
            abertas << botao.caption;
        }
    }
    if (abertas.isEmpty()) {
        return false;
    }
    mQuadro.SelecionaMesa(abertas.at(sorteia(static_cast<int>(abertas.size()))));
    return true;
}

QList<TDmTrevalo::ItemMesa> EstacaoSimulada::sorteiaItens() {
    QList<TDmTrevalo::ItemMesa> itens;
    const int quantos = 1 + sorteia(3);
    for (int k = 1; k <= quantos; ++k) {
        const ProdutoCardapio& p = kCardapio.at(sorteia(static_cast<int>(kCardapio.size())));
        const double quant = p.aGranel ? (200 + sorteia(600)) / 1000.0 : 1 + sorteia(3);
        itens.append({p.id,
                      QStringLiteral("%1.%2.%3 %4")
                          .arg(mMarca)
                          .arg(mOperacoes)
                          .arg(k)
                          .arg(QLatin1String(p.descricao)),
                      quant, p.preco, quant * p.preco});
    }
    return itens;
}

int EstacaoSimulada::registraItens(int ultimoID, const QList<TDmTrevalo::ItemMesa>& itens) {
    fb::Transacao t(*gConexao, fb::Transacao::Modo::Leitura);
    fb::Comando c(t, QStringLiteral("select i.id, i.descricao from mesas_itens i "
                                    "where i.id > :pUltimo and i.descricao starting with :pLote"));
    c.define(QStringLiteral("pUltimo"), ultimoID);
    // The items of one operation share "<marca>.<sequence>.".
    c.define(QStringLiteral("pLote"),
             itens.first().descricao.section(QLatin1Char('.'), 0, 1) + QLatin1Char('.'));
    c.executa();
    int achados = 0;
    while (c.proxima()) {
        mRelatorio.itens.append({c.valor(0).toInt(), c.valor(1).toString()});
        ++achados;
    }
    t.commit();
    return achados;
}

qint64 EstacaoSimulada::caixasMostradas() const {
    qint64 t = 0;
    for (auto i = mRelatorio.mensagens.cbegin(); i != mRelatorio.mensagens.cend(); ++i) {
        if (i.key() != nomeTipo(Dialogos::Tipo::Pergunta) &&
            i.key() != nomeTipo(Dialogos::Tipo::Confirmacao) &&
            i.key() != nomeTipo(Dialogos::Tipo::Escolha)) {
            t += RelatorioEstacao::total(i.value());
        }
    }
    return t;
}

QString EstacaoSimulada::idOperacao() const {
    return QStringLiteral("%1-%2").arg(mMarca).arg(mOperacoes);
}

void EstacaoSimulada::comecaEscrita() {
    mExecucoesNaEscrita = fb::ContadorIdas().execucoes.load();
}

bool EstacaoSimulada::escritaPodeTerChegado() const {
    return mExecucoesNaEscrita && fb::ContadorIdas().execucoes.load() != *mExecucoesNaEscrita;
}

void EstacaoSimulada::registraAlvo() {
    if (mDiario != nullptr) {
        mDiario->registra({{QStringLiteral("t"), Diario::agora()},
                           {QStringLiteral("fase"), QStringLiteral("alvo")},
                           {QStringLiteral("id"), idOperacao()},
                           {QStringLiteral("mesa"), mDesfecho.mesa},
                           {QStringLiteral("conta"), mDesfecho.conta},
                           {QStringLiteral("itens"), mDesfecho.itens},
                           {QStringLiteral("destino"), mDesfecho.destino}});
    }
}

void EstacaoSimulada::anotaItemAtual() {
    const dataset::ClientDataSet& itens = mTrevalo.CdsMesasItens;
    mDesfecho.mesa = mTrevalo.CdsMesasAbertas.inteiro(QStringLiteral("ID_MESA"));
    mDesfecho.conta = mTrevalo.CdsMesasAbertas.inteiro(QStringLiteral("ID"));
    if (itens.ativo() && !itens.vazio()) {
        mDesfecho.itens.append(itens.inteiro(QStringLiteral("ID")));
    }
}

// "Abrir Mesas" on a table of the chooser, confirmed in the registration window.
bool EstacaoSimulada::abreMesa() {
    dataset::ClientDataSet& mesas = mTrevalo.CdsMesas;
    // The window reads the registered tables as it opens.
    mTrevalo.Dados_Mesa();
    mesas.vaiPara(sorteia(static_cast<int>(mesas.quantidade())));
    const int idMesa = mesas.inteiro(QStringLiteral("ID"));
    mDesfecho.mesa = idMesa;
    bool gravou = false;
    if (MesaEscolhidaLivre(mTrevalo, 0, idMesa)) {
        const int ultimo = ultimoIDItem();
        comecaEscrita();
        const int idConta = mTrevalo.AbreMesaComItens(idMesa, mItens);
        if (idConta > 0) {
            mDesfecho.escrito = true;
            mDesfecho.conta = idConta;
            mRelatorio.contas << idConta;
            registraItens(ultimo, mItens);
            gravou = true;
        }
    }
    mQuadro.AtualizaValoresMesas();
    mTrevalo.Dados_MesasAbertas();
    mQuadro.PreencheMesas();
    return gravou;
}

// "Vender Item" on a table of the board, confirmed in the registration window.
bool EstacaoSimulada::vendeItem() {
    pressionaMesaAberta();
    const int idMesa = mTrevalo.CdsMesasAbertas.inteiro(QStringLiteral("ID_MESA"));
    mDesfecho.mesa = idMesa;
    mDesfecho.conta = mTrevalo.CdsMesasAbertas.inteiro(QStringLiteral("ID"));
    const int ultimo = ultimoIDItem();
    const qint64 antes = caixasMostradas();
    comecaEscrita();
    GravaItensMesa(mTrevalo, idMesa, idMesa, mItens);
    // Without the warning of a closed account the items were written.
    mDesfecho.escrito = caixasMostradas() == antes;
    const bool gravou = registraItens(ultimo, mItens) > 0;
    mQuadro.AtualizaValoresMesas();
    return gravou;
}

// "Tranferir Item" of an item of a table of the board to a table of the chooser, then Enter.
bool EstacaoSimulada::transfereItem() {
    pressionaMesaAberta();
    dataset::ClientDataSet& itens = mTrevalo.CdsMesasItens;
    if (!itens.vazio()) {
        itens.vaiPara(sorteia(static_cast<int>(itens.quantidade())));
    }
    anotaItemAtual();
    // The chooser offers the other open tables; none opens for a cancelled item or an empty grid.
    const std::optional<ItemATransferir> item = ItemParaTransferir(mTrevalo);
    dataset::ClientDataSet destinos(CamposDestinos());
    if (item) {
        PreencheDestinos(mTrevalo, item->idConta, destinos);
    }
    if (!destinos.vazio()) {
        destinos.vaiPara(sorteia(static_cast<int>(destinos.quantidade())));
        mDesfecho.destino = destinos.inteiro(QStringLiteral("ID_MESA"));
    }
    registraAlvo();
    if (!item || destinos.vazio()) {
        return false;
    }
    const qint64 antes = caixasMostradas();
    comecaEscrita();
    if (!TransfereItem(mTrevalo, *item, destinos)) {
        return false; // the waiter gives up with Esc
    }
    // Nothing but the question was shown: the item moved.
    const bool gravou = caixasMostradas() == antes;
    mDesfecho.escrito = gravou;
    mQuadro.AtualizaValoresMesas();
    mTrevalo.Dados_MesasAbertas();
    mQuadro.PreencheMesas();
    return gravou;
}

// "Cancelar Item da Mesa" on an item of a table of the board.
bool EstacaoSimulada::cancelaItem() {
    pressionaMesaAberta();
    dataset::ClientDataSet& itens = mTrevalo.CdsMesasItens;
    if (!itens.vazio()) {
        itens.vaiPara(sorteia(static_cast<int>(itens.quantidade())));
    }
    anotaItemAtual();
    registraAlvo();
    const qint64 antes = caixasMostradas();
    comecaEscrita();
    return CancelaItemAtual(mTrevalo) && caixasMostradas() == antes;
}

// "Atualiza Mesas": what writes, if anything, are totals already due.
bool EstacaoSimulada::atualizaMesas() {
    comecaEscrita();
    mTrevalo.Dados_Mesa();
    mTrevalo.Dados_MesasAbertas();
    mQuadro.PreencheMesas();
    mQuadro.AtualizaValoresMesas();
    return false;
}

// The cashier, at its own program, closes one of the open accounts.
bool EstacaoSimulada::fechaNoCaixa() {
    QList<int> abertas;
    {
        fb::Transacao t(*gConexao, fb::Transacao::Modo::Leitura);
        fb::Comando c(t, QStringLiteral("select a.id from mesas_abertas a where a.status = 0"));
        c.executa();
        while (c.proxima()) {
            abertas << c.valor(0).toInt();
        }
        t.commit();
    }
    if (abertas.isEmpty()) {
        return false;
    }
    mDesfecho.conta = abertas.at(sorteia(static_cast<int>(abertas.size())));
    registraAlvo();
    comecaEscrita();
    const std::optional<ContaFechada> fechada = FechaContaNoCaixa(mDesfecho.conta);
    if (fechada) {
        mRelatorio.fechadas << *fechada;
        mDesfecho.fechada = fechada->paraJson();
    }
    return fechada.has_value();
}
