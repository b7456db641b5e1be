/*
 * Checks a finished run's database against the merged workstation report. leBanco reads accounts
 * and items into hash maps, summing each account's live items. The totals are checked on a first
 * snapshot; then the board's data module refreshes totals and statuses, and the database is read
 * again for every later check. Each check goes through Verificacao, which counts every violation
 * but keeps only the first few texts. VerificaInvariantes returns the eight results in the order
 * of Regra.
 */
#include "tools/simulador/uInvariantes.h"

#include "data/uDmTrevalo.h"
#include "lib/uLibrary.h"
#include "platform/fb/FbComando.h"
#include "platform/fb/FbTransacao.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace {

using Regra = Invariante::Regra;

// Money is compared as doubles with half a cent of slack: 10.004 against 10.00 passes, while
// 10.006 is a violation.
constexpr double kCentavo = 0.005;
// Texts kept per invariant; violations beyond this number are only counted.
constexpr qsizetype kViolacoesMostradas = 10;

// Holds an account's status and VALOR, with VALOR kept as a QVariant so that a null value is not
// read as zero.
struct Conta {
    int status = 0;
    QVariant valor;
    double soma = 0;  // live items
    QList<int> itens; // ascending
};

struct Item {
    QString descricao;
    int conta = 0;
};

// The table service's rows as they stand.
struct EstadoBanco {
    QHash<int, Conta> contas;
    QHash<int, Item> itens;
};

// Both queries run in one read transaction, so accounts and items come from the same state. An
// item whose account is not in mesas_abertas is still kept, with its account id, so criadosNoBanco
// can report it. Only items with cancelado 'N' add to an account's sum, but every item id is
// listed, in id order.
EstadoBanco leBanco() {
    EstadoBanco banco;
    fb::Transacao t(*gConexao, fb::Transacao::Modo::Leitura);
    fb::Comando contas(t, QStringLiteral("select a.id, a.status, a.valor from mesas_abertas a"));
    contas.executa();
    while (contas.proxima()) {
        banco.contas.insert(contas.valor(0).toInt(),
                            {contas.valor(1).toInt(), contas.valor(2), 0, {}});
    }
    fb::Comando itens(t, QStringLiteral("select i.id, i.descricao, i.id_mesa, i.cancelado, "
                                        "i.preco_total from mesas_itens i order by i.id"));
    itens.executa();
    while (itens.proxima()) {
        const int id = itens.valor(0).toInt();
        const int conta = itens.valor(2).toInt();
        banco.itens.insert(id, {itens.valor(1).toString(), conta});
        const auto c = banco.contas.find(conta);
        if (c != banco.contas.end()) {
            c->itens << id;
            if (itens.valor(3).toString() == QLatin1String("N")) {
                c->soma += itens.valor(4).toDouble();
            }
        }
    }
    t.commit();
    return banco;
}

bool diferentes(double a, double b) {
    return std::abs(a - b) > kCentavo;
}

class Verificacao {
public:
    Verificacao(Regra regra, QString nome)
        : mInvariante{regra, std::move(nome), {}} {}

    void viola(const QString& texto) {
        ++mViolacoes;
        if (mInvariante.violacoes.size() < kViolacoesMostradas) {
            mInvariante.violacoes << texto;
        }
    }
    // With 13 violations this returns the first 10 texts followed by "... e mais 3".
    Invariante resultado() {
        if (mViolacoes > kViolacoesMostradas) {
            mInvariante.violacoes
                << QStringLiteral("... e mais %1").arg(mViolacoes - kViolacoesMostradas);
        }
        return mInvariante;
    }

private:
    Invariante mInvariante;
    qsizetype mViolacoes = 0;
};

// Only open accounts (status 0) are checked. A null VALOR is a violation even when the account has
// no live items.
Invariante totais(const EstadoBanco& banco, Regra regra, const QString& nome) {
    Verificacao v(regra, nome);
    for (auto c = banco.contas.cbegin(); c != banco.contas.cend(); ++c) {
        if (c->status == 0 && (c->valor.isNull() || diferentes(c->valor.toDouble(), c->soma))) {
            v.viola(QStringLiteral("conta %1: VALOR %2, itens vivos %3")
                        .arg(c.key())
                        .arg(c->valor.toString())
                        .arg(c->soma));
        }
    }
    return v.resultado();
}

// Queries the database directly instead of a snapshot, counting open accounts per table.
Invariante umaContaAbertaPorMesa() {
    Verificacao v(Regra::UmaContaAbertaPorMesa, QStringLiteral("uma conta aberta por mesa"));
    fb::Transacao t(*gConexao, fb::Transacao::Modo::Leitura);
    fb::Comando c(t, QStringLiteral("select a.id_mesa, count(*) from mesas_abertas a "
                                    "where a.status = 0 group by a.id_mesa having count(*) > 1"));
    c.executa();
    while (c.proxima()) {
        v.viola(QStringLiteral("mesa %1: %2 contas abertas")
                    .arg(c.valor(0).toInt())
                    .arg(c.valor(1).toInt()));
    }
    t.commit();
    return v.resultado();
}

// An open account with no item rows at all, cancelled ones included, breaks the rule.
Invariante contasAbertasComItens(const EstadoBanco& banco) {
    Verificacao v(Regra::ContasAbertasComItens, QStringLiteral("contas abertas com itens"));
    for (auto c = banco.contas.cbegin(); c != banco.contas.cend(); ++c) {
        if (c->status == 0 && c->itens.isEmpty()) {
            v.viola(QStringLiteral("conta %1 aberta sem itens").arg(c.key()));
        }
    }
    return v.resultado();
}

// Sorts a copy, so each extra copy of an id is one violation: an id reported three times gives
// two.
void repetidos(Verificacao& v, const QString& oQue, QList<int> ids) {
    std::sort(ids.begin(), ids.end());
    for (qsizetype i = 1; i < ids.size(); ++i) {
        if (ids[i] == ids[i - 1]) {
            v.viola(QStringLiteral("%1 %2 entregue duas vezes").arg(oQue).arg(ids[i]));
        }
    }
}

// Uses only what the workstations reported, merged across all of them, so an id handed to two
// workstations shows up here.
Invariante identificadoresUnicos(const RelatorioEstacao& total) {
    Verificacao v(Regra::IdentificadoresUnicos, QStringLiteral("identificadores únicos"));
    repetidos(v, QStringLiteral("conta"), total.contas);
    QList<int> itens;
    for (const ItemCriado& item : total.itens) {
        itens << item.id;
    }
    repetidos(v, QStringLiteral("item"), itens);
    return v.resultado();
}

Invariante criadosNoBanco(const EstadoBanco& banco, const RelatorioEstacao& total,
                          const QString& prefixo) {
    Verificacao v(Regra::CriadosNoBanco, QStringLiteral("contas e itens criados no banco"));
    for (const int conta : total.contas) {
        if (!banco.contas.contains(conta)) {
            v.viola(QStringLiteral("conta %1 não está no banco").arg(conta));
        }
    }
    for (const ItemCriado& criado : total.itens) {
        const auto item = banco.itens.constFind(criado.id);
        if (item == banco.itens.cend()) {
            v.viola(QStringLiteral("item %1 (%2) não está no banco")
                        .arg(criado.id)
                        .arg(criado.descricao));
        } else if (item->descricao != criado.descricao) {
            v.viola(QStringLiteral("item %1 é \"%2\", não \"%3\"")
                        .arg(criado.id)
                        .arg(item->descricao, criado.descricao));
        } else if (!banco.contas.contains(item->conta)) {
            v.viola(QStringLiteral("item %1 está na conta %2, que não existe")
                        .arg(criado.id)
                        .arg(item->conta));
        }
    }
    // Counts the database items whose description starts with the run's prefix and compares that
    // with the number of reported items, so items written but never reported also show up.
    const qsizetype daRodada =
        std::count_if(banco.itens.cbegin(), banco.itens.cend(),
                      [&prefixo](const Item& item) { return item.descricao.startsWith(prefixo); });
    if (daRodada != total.itens.size()) {
        v.viola(QStringLiteral("%1 itens da rodada no banco, %2 relatados")
                    .arg(daRodada)
                    .arg(total.itens.size()));
    }
    return v.resultado();
}

Invariante contasFechadasIntactas(const EstadoBanco& banco, const RelatorioEstacao& total) {
    Verificacao v(Regra::ContasFechadasIntactas, QStringLiteral("contas fechadas intactas"));
    for (const ContaFechada& fechada : total.fechadas) {
        if (diferentes(fechada.valor, fechada.soma)) {
            v.viola(QStringLiteral("conta %1 fechada com VALOR %2 e itens vivos %3")
                        .arg(fechada.id)
                        .arg(fechada.valor)
                        .arg(fechada.soma));
        }
        // An account gone from the database reads as a default Conta, with status 0, no items and
        // VALOR 0. It is reported as changed whenever that differs from how it was closed.
        const Conta agora = banco.contas.value(fechada.id);
        if (agora.status != fechada.status || agora.itens != fechada.itens ||
            diferentes(agora.soma, fechada.soma) ||
            diferentes(agora.valor.toDouble(), fechada.valor)) {
            v.viola(QStringLiteral("conta %1 mudou depois de fechada: status %2, %3 itens, "
                                   "VALOR %4, itens vivos %5 (fechada: %6, %7 itens, %8)")
                        .arg(fechada.id)
                        .arg(agora.status)
                        .arg(agora.itens.size())
                        .arg(agora.valor.toDouble())
                        .arg(agora.soma)
                        .arg(fechada.status)
                        .arg(fechada.itens.size())
                        .arg(fechada.valor));
        }
    }
    return v.resultado();
}

// Each workstation that gave no report is one violation. Boxes count only when
// EhMensagemInesperada says so, and each text is reported once along with its count.
Invariante semErrosInesperados(const RelatorioEstacao& total) {
    Verificacao v(Regra::SemErrosInesperados, QStringLiteral("sem erros inesperados"));
    for (const QString& falha : total.falhas) {
        v.viola(falha);
    }
    for (auto tipo = total.mensagens.cbegin(); tipo != total.mensagens.cend(); ++tipo) {
        for (auto texto = tipo->cbegin(); texto != tipo->cend(); ++texto) {
            if (EhMensagemInesperada(tipo.key(), texto.key())) {
                v.viola(QStringLiteral("%1 %2x: %3")
                            .arg(tipo.key())
                            .arg(texto.value())
                            .arg(texto.key()));
            }
        }
    }
    return v.resultado();
}

} // namespace

QList<Invariante> VerificaInvariantes(const RelatorioEstacao& total, const QString& prefixo) {
    // This snapshot must come before the refresh, which rewrites the totals; read afterwards, it
    // would hide totals the workstations left wrong.
    QList<Invariante> resultado{totais(leBanco(), Regra::TotaisSemAtualizacao,
                                       QStringLiteral("totais certos sem atualização"))};
    {
        // The board's refresh: totals and the statuses of accounts left without items.
        TDmTrevalo trevalo;
        trevalo.Dados_MesasAbertas();
        trevalo.GravaTotaisMesasAbertas();
    }
    // Second snapshot, shared by every check that needs the database as it stands after the
    // refresh.
    const EstadoBanco banco = leBanco();
    resultado << umaContaAbertaPorMesa() << contasAbertasComItens(banco)
              << totais(banco, Regra::TotaisAposAtualizacao,
                        QStringLiteral("totais certos após atualização"))
              << identificadoresUnicos(total) << criadosNoBanco(banco, total, prefixo)
              << contasFechadasIntactas(banco, total) << semErrosInesperados(total);
    return resultado;
}
