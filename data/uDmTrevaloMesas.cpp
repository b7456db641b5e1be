// The table-service views of TDmTrevalo: registered tables, open accounts and their items.
#include "data/uDmTrevalo.h"
#include "lib/uRelogio.h"
#include "platform/dataset/Valores.h"
#include "platform/fb/FbComando.h"
#include "platform/fb/FbErro.h"
#include "platform/fb/FbTransacao.h"

#include <QDateTime>
#include <QHash>
#include <algorithm>
#include <functional>
#include <limits>
#include <utility>

using dataset::ClientDataSet;

namespace {

// The accounts of the view: their IDs travel in one parameter, ",12,15,", whatever their number;
// the range lets the database use the key.
const QString kContasDaVisao =
    QStringLiteral("m.id between :pMenor and :pMaior "
                   "and position(',' || m.id || ',' in cast(:pContas as blob sub_type text)) > 0");
const QString kSomaItensVivos =
    QStringLiteral("(select coalesce(sum(i.preco_total), 0) from mesas_itens i "
                   "where i.id_mesa = m.id and i.cancelado = 'N')");
const QString kSemItens =
    QStringLiteral("not exists (select 1 from mesas_itens i where i.id_mesa = m.id)");
// The accounts of the view still open whose status or total the database would change now.
const QString kContasAGravar = QStringLiteral("select m.id from mesas_abertas m where ") +
                               kContasDaVisao + QStringLiteral(" and m.status = 0 and (") +
                               kSemItens + QStringLiteral(" or m.valor is distinct from ") +
                               kSomaItensVivos + QStringLiteral(")");
// An item committed meanwhile by another workstation keeps its account open.
const QString kFechaContaSemItens = QStringLiteral("update mesas_abertas m set m.status = 2 "
                                                   "where m.id = :pID and m.status = 0 and ") +
                                    kSemItens;
const QString kGravaTotal = QStringLiteral("update mesas_abertas m set m.valor = ") +
                            kSomaItensVivos +
                            QStringLiteral(" where m.id = :pID and m.status = 0 "
                                           "and m.valor is distinct from ") +
                            kSomaItensVivos;
const QString kLeContas =
    QStringLiteral("select m.id, m.valor, m.status from mesas_abertas m where ") + kContasDaVisao;

struct ValoresConta {
    QVariant valor;
    QVariant status;
};

void executa(fb::Comando& c, const dataset::Parametros& parametros) {
    for (const auto& [nome, valor] : parametros) {
        c.define(nome, valor);
    }
    c.executa();
}

QList<int> ids(fb::Transacao& t, const QString& sql, const dataset::Parametros& parametros) {
    fb::Comando c(t, sql);
    executa(c, parametros);
    QList<int> lidos;
    while (c.proxima()) {
        lidos << c.valor(0).toInt();
    }
    return lidos;
}

// Writes the accounts that need it and reads back what they all hold, in one transaction that
// never waits: an account another workstation holds is left as it is, since that workstation
// stores its total in its own transaction.
QHash<int, ValoresConta> gravaTotais(fb::Conexao& conexao, const dataset::Parametros& parametros) {
    fb::Transacao t = IniciaTransacaoSemEspera(conexao);
    for (const int id : ids(t, kContasAGravar, parametros)) {
        try {
            for (const QString& sql : {kFechaContaSemItens, kGravaTotal}) {
                fb::Comando c(t, sql);
                executa(c, {{QStringLiteral("pID"), id}});
            }
        } catch (const fb::Erro& e) {
            // The failed statement is undone on its own; the transaction goes on.
            if (!e.conflito()) {
                throw;
            }
        }
    }
    fb::Comando c(t, kLeContas);
    executa(c, parametros);
    QHash<int, ValoresConta> contas;
    while (c.proxima()) {
        contas.insert(c.valor(0).toInt(), {c.valor(1), c.valor(2)});
    }
    t.commit();
    return contas;
}

// Keeps a view's after-scroll handler away while the view's rows are being visited.
class SemAfterScroll {
public:
    explicit SemAfterScroll(ClientDataSet& view)
        : mView(view)
        , mHandler(std::exchange(view.afterScroll, nullptr)) {}
    ~SemAfterScroll() { mView.afterScroll = std::move(mHandler); }
    SemAfterScroll(const SemAfterScroll&) = delete;
    SemAfterScroll& operator=(const SemAfterScroll&) = delete;

private:
    ClientDataSet& mView;
    std::function<void(ClientDataSet&)> mHandler;
};

} // namespace

void TDmTrevalo::ligaVisoesMesas() {
    DspMesasAbertas.onGetTableName = DspMesasAbertasGetTableName;
    DspMesasItens.onGetTableName = DspMesasItensGetTableName;
    CdsMesas.onNewRecord = [this](ClientDataSet& d) { CdsMesasNewRecord(d); };
    CdsMesasAbertas.onNewRecord = [this](ClientDataSet& d) { CdsMesasAbertasNewRecord(d); };
    CdsMesasAbertas.afterScroll = [this](ClientDataSet& d) { CdsMesasAbertasAfterScroll(d); };
    CdsMesasItens.onNewRecord = [this](ClientDataSet& d) { CdsMesasItensNewRecord(d); };
    CdsMesasItens.onCalcFields = [this](ClientDataSet& d) { CdsMesasItensCalcFields(d); };
}

bool TDmTrevalo::Dados_Mesa() {
    return CdsMesas.reabre();
}

bool TDmTrevalo::Dados_MesasAbertas(const QDateTime& pDataBase) {
    QStringList sql{QStringLiteral("select * from mesas_abertas"),
                    QStringLiteral("where mesas_abertas.status = 0")};
    dataset::Parametros parametros;
    // The cut-off date goes as a parameter: only accounts opened up to that day.
    if (pDataBase.isValid()) {
        sql << QStringLiteral("and mesas_abertas.data <= :pDataBase");
        parametros.append({QStringLiteral("pDataBase"), pDataBase});
    }
    return CdsMesasAbertas.reescreve(sql, parametros);
}

bool TDmTrevalo::Dados_MesasItens(int pID) {
    return CdsMesasItens.reabre({{QStringLiteral("pID"), pID}});
}

int TDmTrevalo::LocalizaIDMesa(const QString& pNumMesa) {
    return ConsultaValor(conexao(),
                         QStringLiteral("select m.id from mesas_abertas m "
                                        "where m.numero_mesa = :pNumMesa and m.status = 0"),
                         {{QStringLiteral("pNumMesa"), pNumMesa}})
        .toInt();
}

void TDmTrevalo::GravaTotaisMesasAbertas() {
    ClientDataSet& contas = CdsMesasAbertas;
    if (!contas.ativo() || contas.vazio()) {
        return;
    }
    // The view's rows are about to be marked as saved: none may hold a change of the user's.
    if (contas.estado() != ClientDataSet::Estado::Navegacao || contas.temAlteracoes()) {
        throw fb::Erro(QStringLiteral("As mesas abertas têm alterações não gravadas."));
    }
    const qsizetype cID = contas.indiceCampo(QStringLiteral("ID"));
    QStringList ids;
    int menor = std::numeric_limits<int>::max();
    int maior = std::numeric_limits<int>::min();
    for (qsizetype r = 0; r < contas.quantidade(); ++r) {
        const int id = contas.valor(r, cID).toInt();
        ids << QString::number(id);
        menor = std::min(menor, id);
        maior = std::max(maior, id);
    }
    const QHash<int, ValoresConta> gravadas =
        gravaTotais(conexao(), {{QStringLiteral("pContas"),
                                 QLatin1Char(',') + ids.join(QLatin1Char(',')) + QLatin1Char(',')},
                                {QStringLiteral("pMenor"), menor},
                                {QStringLiteral("pMaior"), maior}});

    // The rows take what the database holds now; the items view stays with the current account.
    const SemAfterScroll semAfterScroll(contas);
    const qsizetype atual = contas.registroAtual();
    const qsizetype cValor = contas.indiceCampo(QStringLiteral("VALOR"));
    const qsizetype cStatus = contas.indiceCampo(QStringLiteral("STATUS"));
    for (qsizetype r = 0; r < contas.quantidade(); ++r) {
        const auto conta = gravadas.constFind(contas.valor(r, cID).toInt());
        if (conta == gravadas.constEnd() ||
            (dataset::ValoresIguais(contas.valor(r, cValor), conta->valor) &&
             dataset::ValoresIguais(contas.valor(r, cStatus), conta->status))) {
            continue;
        }
        contas.vaiPara(r);
        contas.edita();
        contas.define(QStringLiteral("VALOR"), conta->valor);
        contas.define(QStringLiteral("STATUS"), conta->status);
        contas.posta();
    }
    contas.confirmaAlteracoes();
    contas.vaiPara(atual);
}

void TDmTrevalo::CdsMesasAbertasAfterScroll(ClientDataSet& DataSet) {
    Dados_MesasItens(DataSet.inteiro(QStringLiteral("ID")));
}

void TDmTrevalo::CdsMesasNewRecord(ClientDataSet& DataSet) {
    DataSet.define(QStringLiteral("ID"), GeraID(conexao(), QStringLiteral("MESAS")));
}

void TDmTrevalo::CdsMesasAbertasNewRecord(ClientDataSet& DataSet) {
    DataSet.define(QStringLiteral("ID"), GeraID(conexao(), QStringLiteral("MESAS_ABERTAS")));
    DataSet.define(QStringLiteral("DATA"), DataAtual());
    DataSet.define(QStringLiteral("HORA"), HoraAtual());
    DataSet.define(QStringLiteral("STATUS"), 0);
}

void TDmTrevalo::CdsMesasItensNewRecord(ClientDataSet& DataSet) {
    DataSet.define(QStringLiteral("ID"), GeraID(conexao(), QStringLiteral("MESAS_ITENS")));
    DataSet.define(QStringLiteral("ID_MESA"), CdsMesasAbertas.valor(QStringLiteral("ID")));
    DataSet.define(QStringLiteral("CANCELADO"), QStringLiteral("N"));
}

void TDmTrevalo::CdsMesasItensCalcFields(ClientDataSet& DataSet) {
    if (DataSet.inteiro(QStringLiteral("ID_MESA_ORIGEM")) > 0) {
        DataSet.define(QStringLiteral("TRANSFERIDA"),
                       QStringLiteral("Mesa Transf. ") +
                           DataSet.texto(QStringLiteral("NUMERO_MESA_ORIG")));
    }
}
