// The table-service writes of TDmTrevalo: opening a table with its first items, adding items,
// moving and cancelling one item, each in one transaction serialised on the rows it depends on.
#include "data/uDmTrevalo.h"
#include "data/uHistoricoMesas.h"
#include "data/uSaidaProducao.h"
#include "lib/uProdutos.h"
#include "lib/uRelogio.h"
#include "platform/fb/FbComando.h"
#include "platform/fb/FbErro.h"
#include "platform/fb/FbTransacao.h"

#include <QDateTime>
#include <optional>

namespace {

constexpr qsizetype kTamanhoDescricao = 50;

const QString kSomaItensVivos =
    QStringLiteral("(select coalesce(sum(i.preco_total), 0) from mesas_itens i "
                   "where i.id_mesa = :pConta and i.cancelado = 'N')");

// Runs the write, tried again on lock conflicts; a conflict that outlasts the attempts is thrown
// in the user's words.
template <typename Acao> auto comRetentativa(fb::Conexao& conexao, Acao acao) {
    try {
        return ExecutaComRetentativa(conexao, acao);
    } catch (const fb::Erro& e) {
        if (e.conflito()) {
            throw fb::Erro(TDmTrevalo::kMensagemMesaEmUso);
        }
        throw;
    }
}

QVariant primeiroValor(fb::Transacao& t, const QString& sql, const QString& nome,
                       const QVariant& valor) {
    fb::Comando c(t, sql, fb::Preparo::Guardado);
    c.define(nome, valor);
    c.executa();
    return c.proxima() ? c.valor(0) : QVariant();
}

// The ID of the table's open account; null when it has none.
QVariant contaAbertaDaMesa(fb::Transacao& t, int idMesa) {
    return primeiroValor(t,
                         QStringLiteral("select a.id from mesas_abertas a "
                                        "where a.id_mesa = :pMesa and a.status = 0"),
                         QStringLiteral("pMesa"), idMesa);
}

int novoIDConta(fb::Transacao& t) {
    fb::Comando c(t, QStringLiteral("select gen_id(mesas_abertas_id, 1) from rdb$database"),
                  fb::Preparo::Guardado);
    c.executa();
    c.proxima();
    return c.valor(0).toInt();
}

// What the registration needs of an item's product: how its line total is cut to cents, and
// whether it is sold whole. A product not found is truncated and not checked.
struct RegraProduto {
    QString iat;
    bool soInteiro = false;
};

RegraProduto regraProduto(fb::Transacao& t, int idProduto) {
    fb::Comando c(t,
                  QStringLiteral("select p.iat, p.fracionado, p.a_granel from produtos p "
                                 "where p.id = :pProduto"),
                  fb::Preparo::Guardado);
    c.define(QStringLiteral("pProduto"), idProduto);
    c.executa();
    if (!c.proxima()) {
        return {};
    }
    return {c.valor(0).toString().trimmed(), c.valor(1).toString() == QLatin1String("N") &&
                                                 c.valor(2).toString() != QLatin1String("S")};
}

// Writes the items with their line totals in cents, so that the lines of a bill add up to the
// account's total and to the cashier's receipt; a fraction of a product sold whole is refused.
// Answers the IDs of the rows written, in the order of the items.
QList<int> insereItens(fb::Transacao& t, int idConta, const QList<TDmTrevalo::ItemMesa>& itens) {
    fb::Comando c(
        t,
        QStringLiteral("insert into mesas_itens (id, id_mesa, id_produto, descricao, quant, "
                       "preco_unit, preco_total, cancelado) values (gen_id(mesas_itens_id, 1), "
                       ":pConta, :pProduto, :pDescricao, :pQuant, :pPreco, :pTotal, 'N') "
                       "returning id"),
        fb::Preparo::Guardado);
    QList<int> ids;
    for (const TDmTrevalo::ItemMesa& item : itens) {
        const RegraProduto regra = regraProduto(t, item.idProduto);
        if (regra.soInteiro && !QuantidadeInteira(item.quant)) {
            throw ItemRecusado(TDmTrevalo::MensagemSemFracao(item.descricao));
        }
        c.define(QStringLiteral("pConta"), idConta);
        c.define(QStringLiteral("pProduto"), item.idProduto);
        c.define(QStringLiteral("pDescricao"), item.descricao.left(kTamanhoDescricao));
        c.define(QStringLiteral("pQuant"), item.quant);
        c.define(QStringLiteral("pPreco"), item.precoUnit);
        c.define(QStringLiteral("pTotal"), TotalLinhaCentavos(item.precoTotal, regra.iat));
        c.executa();
        ids.append(c.valor(0).toInt());
    }
    return ids;
}

// An account's row as read under its lock.
struct ContaTravada {
    QVariant numero;
    QVariant data;
    int status = 0;

    bool aberta() const { return status == 0; }
};

// Locks the account's row, so that nobody closes it before this transaction ends, and reads it;
// empty when there is no such account.
std::optional<ContaTravada> travaConta(fb::Transacao& t, int idConta) {
    fb::Comando c(t,
                  QStringLiteral("select a.numero_mesa, a.data, a.status from mesas_abertas a "
                                 "where a.id = :pConta with lock"),
                  fb::Preparo::Guardado);
    c.define(QStringLiteral("pConta"), idConta);
    c.executa();
    if (!c.proxima()) {
        return std::nullopt;
    }
    return ContaTravada{c.valor(0), c.valor(1), c.valor(2).toInt()};
}

// Locks the account's row and answers whether it is still open.
bool travaContaAberta(fb::Transacao& t, int idConta) {
    const std::optional<ContaTravada> conta = travaConta(t, idConta);
    return conta && conta->aberta();
}

// Stores the account's total from its live items and answers it, in the one statement.
double gravaTotalConta(fb::Transacao& t, int idConta) {
    fb::Comando c(t,
                  QStringLiteral("update mesas_abertas m set m.valor = ") + kSomaItensVivos +
                      QStringLiteral(" where m.id = :pConta returning m.valor"),
                  fb::Preparo::Guardado);
    c.define(QStringLiteral("pConta"), idConta);
    c.executa();
    return c.valor(0).toDouble();
}

// Whether the item is on the account, cancelled.
bool itemCanceladoNaConta(fb::Transacao& t, int idItem, int idConta) {
    fb::Comando c(t,
                  QStringLiteral("select 1 from mesas_itens where id = :pItem "
                                 "and id_mesa = :pConta and cancelado = 'S'"),
                  fb::Preparo::Guardado);
    c.define(QStringLiteral("pItem"), idItem);
    c.define(QStringLiteral("pConta"), idConta);
    c.executa();
    return c.proxima();
}

} // namespace

const QString TDmTrevalo::kMensagemMesaEmUso =
    QStringLiteral("Esta mesa está sendo usada em outro terminal. "
                   "Aguarde um instante e tente novamente.");
const QString TDmTrevalo::kMensagemMesaJaAberta =
    QStringLiteral("A mesa selecionada já esta aberta!!!");
const QString TDmTrevalo::kMensagemMesaNaoAberta =
    QStringLiteral("A mesa selecionada não esta aberta ou esta cancelada!!!");

QString TDmTrevalo::MensagemSemFracao(const QString& descricao) {
    return QStringLiteral("%1 não é vendido em frações: informe uma quantidade inteira.")
        .arg(descricao);
}

int TDmTrevalo::AbreMesaComItens(int pIDMesa, const QList<ItemMesa>& pItens,
                                 const PassoNaTransacao& pPasso) {
    try {
        return comRetentativa(conexao(), [&](fb::Transacao& t) {
            // The table's row is the lock every opening of this table waits on.
            const QVariant numero =
                primeiroValor(t,
                              QStringLiteral("select m.numero_mesa from mesas m "
                                             "where m.id = :pMesa with lock"),
                              QStringLiteral("pMesa"), pIDMesa);
            if (!contaAbertaDaMesa(t, pIDMesa).isNull()) {
                return 0;
            }
            const int idConta = novoIDConta(t);
            fb::Comando c(t,
                          QStringLiteral("insert into mesas_abertas (id, id_mesa, numero_mesa, "
                                         "data, hora, valor, status) values (:pConta, :pMesa, "
                                         ":pNumero, :pData, :pHora, 0, 0)"),
                          fb::Preparo::Guardado);
            c.define(QStringLiteral("pConta"), idConta);
            c.define(QStringLiteral("pMesa"), pIDMesa);
            c.define(QStringLiteral("pNumero"), numero);
            c.define(QStringLiteral("pData"), QDateTime(DataAtual(), QTime(0, 0)));
            c.define(QStringLiteral("pHora"), QDateTime(QDate(1899, 12, 30), HoraAtual()));
            c.executa();
            GravaProducaoVenda(t, sSessao.Usuario, idConta, numero, pItens,
                               insereItens(t, idConta, pItens));
            gravaTotalConta(t, idConta);
            if (pPasso) {
                pPasso(t, idConta);
            }
            t.commit();
            return idConta;
        });
    } catch (const fb::Erro& e) {
        // Another program opened the table without the lock: the unique index holds the rule.
        if (e.violacaoUnica()) {
            return 0;
        }
        throw;
    }
}

bool TDmTrevalo::RegistraItensMesa(int pIDConta, const QList<ItemMesa>& pItens,
                                   const PassoNaTransacao& pPasso) {
    return comRetentativa(conexao(), [&](fb::Transacao& t) {
        const std::optional<ContaTravada> conta = travaConta(t, pIDConta);
        if (!conta || !conta->aberta()) {
            return false;
        }
        GravaProducaoVenda(t, sSessao.Usuario, pIDConta, conta->numero, pItens,
                           insereItens(t, pIDConta, pItens));
        gravaTotalConta(t, pIDConta);
        if (pPasso) {
            pPasso(t, pIDConta);
        }
        t.commit();
        return true;
    });
}

TDmTrevalo::ResultadoTransferencia TDmTrevalo::TransfereItemMesa(int pIDItem, int pIDContaOrigem,
                                                                 int pIDMesaDestino) {
    if (pIDItem <= 0) {
        return ResultadoTransferencia::SemItem;
    }
    return comRetentativa(conexao(), [&](fb::Transacao& t) {
        const QVariant destino = contaAbertaDaMesa(t, pIDMesaDestino);
        if (destino.isNull()) {
            return ResultadoTransferencia::DestinoFechado;
        }
        const int idDestino = destino.toInt();
        if (idDestino == pIDContaOrigem) {
            return ResultadoTransferencia::SemItem;
        }
        // Both accounts stay as they are until this transaction ends. Every transfer locks the
        // lower ID first, so two transfers between the same accounts in opposite directions
        // wait for each other instead of deadlocking.
        std::optional<ContaTravada> contaDestino;
        std::optional<ContaTravada> origem;
        if (idDestino < pIDContaOrigem) {
            contaDestino = travaConta(t, idDestino);
            origem = travaConta(t, pIDContaOrigem);
        } else {
            origem = travaConta(t, pIDContaOrigem);
            contaDestino = travaConta(t, idDestino);
        }
        // Closed between the look-up and the lock.
        if (!contaDestino || !contaDestino->aberta()) {
            return ResultadoTransferencia::DestinoFechado;
        }
        if (!origem) {
            return ResultadoTransferencia::SemItem;
        }
        // A closed account's items were sold with it: none leaves it.
        if (!origem->aberta()) {
            return ResultadoTransferencia::OrigemFechada;
        }
        const QVariant numeroOrigem = origem->numero;
        const QVariant dataOrigem = origem->data;
        fb::Comando move(t,
                         QStringLiteral("update mesas_itens set id_mesa_origem = :pOrigem, "
                                        "numero_mesa_orig = :pNumero, id_mesa = :pDestino "
                                        "where id = :pItem and id_mesa = :pOrigem "
                                        "and cancelado = 'N'"),
                         fb::Preparo::Guardado);
        move.define(QStringLiteral("pOrigem"), pIDContaOrigem);
        move.define(QStringLiteral("pNumero"), numeroOrigem);
        move.define(QStringLiteral("pDestino"), idDestino);
        move.define(QStringLiteral("pItem"), pIDItem);
        move.executa();
        if (move.linhasAfetadas() == 0) {
            // A cancelled item stays on the account it was cancelled on, with its trail.
            return itemCanceladoNaConta(t, pIDItem, pIDContaOrigem)
                       ? ResultadoTransferencia::ItemCancelado
                       : ResultadoTransferencia::SemItem;
        }
        GravaProducaoTransferencia(t, sSessao.Usuario, pIDItem, numeroOrigem, contaDestino->numero);
        gravaTotalConta(t, pIDContaOrigem);
        gravaTotalConta(t, idDestino);
        if (!dataOrigem.isNull()) {
            fb::Comando data(t,
                             QStringLiteral("update mesas_abertas set data = :pData "
                                            "where id = :pConta and data > :pData"),
                             fb::Preparo::Guardado);
            data.define(QStringLiteral("pData"), dataOrigem);
            data.define(QStringLiteral("pConta"), idDestino);
            data.executa();
        }
        t.commit();
        return ResultadoTransferencia::Transferido;
    });
}

TDmTrevalo::Cancelamento TDmTrevalo::CancelaItemMesa(int pIDItem, int pIDConta,
                                                     const RegistroCancelamento* pRegistro) {
    return comRetentativa(conexao(), [&](fb::Transacao& t) -> Cancelamento {
        if (!travaContaAberta(t, pIDConta)) {
            return {ResultadoCancelamento::ContaFechada};
        }
        if (pRegistro != nullptr) {
            GravaCancelamento(t, pIDItem, pIDConta, *pRegistro);
        }
        fb::Comando c(t,
                      QStringLiteral("update mesas_itens set cancelado = 'S' "
                                     "where id = :pItem and id_mesa = :pConta "
                                     "and cancelado = 'N'"),
                      fb::Preparo::Guardado);
        c.define(QStringLiteral("pItem"), pIDItem);
        c.define(QStringLiteral("pConta"), pIDConta);
        c.executa();
        if (c.linhasAfetadas() == 0) {
            // Rolled back with the trail row: the item was cancelled, or went to another table,
            // meanwhile.
            return {itemCanceladoNaConta(t, pIDItem, pIDConta) ? ResultadoCancelamento::JaCancelado
                                                               : ResultadoCancelamento::SemItem};
        }
        GravaProducaoCancelamento(t, sSessao.Usuario, pIDItem);
        const double total = gravaTotalConta(t, pIDConta);
        t.commit();
        return {ResultadoCancelamento::Cancelado, total};
    });
}
