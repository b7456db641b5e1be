// The table-service views of TDmTrevalo: registered tables, open accounts and their items.
#include "data/uDmTrevalo.h"
#include "data/uGravaTotaisMesas.h"
#include "lib/uRelogio.h"
#include "platform/dataset/SemAfterScroll.h"
#include "platform/dataset/Valores.h"
#include "platform/fb/FbComando.h"
#include "platform/fb/FbConexao.h"
#include "platform/fb/FbErro.h"
#include "platform/fb/FbTransacao.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>

using dataset::ClientDataSet;

namespace {

// Holds the value and status that gravaTotais read back for one account; the result is keyed by
// the account's ID.
struct ValoresConta {
    QVariant valor;
    QVariant status;
};

// Writes the accounts that need it and reads back what they all hold, in one transaction.
QHash<int, ValoresConta> gravaTotais(fb::Conexao& conexao, const QByteArray& contas) {
    fb::Transacao t = IniciaTransacaoSemEspera(conexao);
    fb::Comando c(t, SqlGravaTotaisMesas(), fb::Preparo::Guardado);
    // Takes the fixed-width ID string that GravaTotaisMesasAbertas builds.
    c.define(QStringLiteral("pContas"), contas);
    c.executa();
    QHash<int, ValoresConta> lidas;
    while (c.proxima()) {
        // Each row carries the ID, value and status. If an ID comes back twice, the later row
        // replaces the earlier one in the hash.
        lidas.insert(c.valor(0).toInt(), {c.valor(1), c.valor(2)});
    }
    // The commit comes only after every row has been read, so the writes and the values read back
    // are part of the same transaction.
    t.commit();
    return lidas;
}

} // namespace

// Assigns the two providers' table-name callbacks and the record, scroll and calculated-field
// events of the three table-service views.
void TDmTrevalo::ligaVisoesMesas() {
    // The board reads these again at every refresh and button press: their statements stay
    // prepared on the connection.
    for (dataset::Query* q : {&QryMesas, &QryMesasAbertas, &QryMesasItens}) {
        q->defineGuardaPreparo(true);
    }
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

// Rewrites the statement on every call and always keeps status 0. An invalid pDataBase drops the
// date condition, so every open account is listed.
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

// Answers the ID of the open account that has this table number, taking the first row if there are
// several. It answers 0 when there is none.
int TDmTrevalo::LocalizaIDMesa(const QString& pNumMesa) {
    fb::Transacao t(conexao(), fb::Transacao::Modo::Leitura);
    fb::Comando c(t,
                  QStringLiteral("select m.id from mesas_abertas m "
                                 "where m.numero_mesa = :pNumMesa and m.status = 0"),
                  fb::Preparo::Guardado);
    c.define(QStringLiteral("pNumMesa"), pNumMesa);
    c.executa();
    const int id = c.proxima() ? c.valor(0).toInt() : 0;
    t.commit();
    return id;
}

// Does nothing when the open-accounts view is closed or empty. It throws if the user is editing or
// has pending changes.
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
    QByteArray ids;
    ids.reserve(contas.quantidade() * kLarguraIDConta);
    // Each ID is right-justified with spaces to kLarguraIDConta characters; for example, 42
    // becomes spaces followed by "42".
    for (qsizetype r = 0; r < contas.quantidade(); ++r) {
        ids +=
            QByteArray::number(contas.valor(r, cID).toInt()).rightJustified(kLarguraIDConta, ' ');
    }
    const QHash<int, ValoresConta> gravadas = gravaTotais(conexao(), ids);

    // The rows take what the database holds now; the items view stays with the current account.
    const dataset::SemAfterScroll semAfterScroll(contas);
    const qsizetype atual = contas.registroAtual();
    const qsizetype cValor = contas.indiceCampo(QStringLiteral("VALOR"));
    const qsizetype cStatus = contas.indiceCampo(QStringLiteral("STATUS"));
    for (qsizetype r = 0; r < contas.quantidade(); ++r) {
        // A row whose ID came back missing, or whose value and status already match, is left
        // untouched and logs no change.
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
    // The edits only mirror what gravaTotais already committed, so they are accepted into the view
    // without a write of their own.
    contas.confirmaAlteracoes();
    // Puts the cursor back on the row that was current before the loop moved it with vaiPara.
    contas.vaiPara(atual);
}

void TDmTrevalo::CdsMesasAbertasAfterScroll(ClientDataSet& DataSet) {
    // Each scroll reloads the items of the account the cursor now stands on.
    Dados_MesasItens(DataSet.inteiro(QStringLiteral("ID")));
}

void TDmTrevalo::CdsMesasNewRecord(ClientDataSet& DataSet) {
    DataSet.define(QStringLiteral("ID"), GeraID(conexao(), QStringLiteral("MESAS")));
}

void TDmTrevalo::CdsMesasAbertasNewRecord(ClientDataSet& DataSet) {
    DataSet.define(QStringLiteral("ID"), GeraID(conexao(), QStringLiteral("MESAS_ABERTAS")));
    DataSet.define(QStringLiteral("DATA"), DataAtual());
    DataSet.define(QStringLiteral("HORA"), HoraAtual());
    // Status 0 is the value that Dados_MesasAbertas and LocalizaIDMesa treat as open.
    DataSet.define(QStringLiteral("STATUS"), 0);
}

void TDmTrevalo::CdsMesasItensNewRecord(ClientDataSet& DataSet) {
    DataSet.define(QStringLiteral("ID"), GeraID(conexao(), QStringLiteral("MESAS_ITENS")));
    // The item belongs to whichever account is current in the open-accounts view at the moment it
    // is appended.
    DataSet.define(QStringLiteral("ID_MESA"), CdsMesasAbertas.valor(QStringLiteral("ID")));
    DataSet.define(QStringLiteral("CANCELADO"), QStringLiteral("N"));
}

void TDmTrevalo::CdsMesasItensCalcFields(ClientDataSet& DataSet) {
    // Only items with an origin ID above 0 get the label; for example, NUMERO_MESA_ORIG "12" gives
    // "Mesa Transf. 12". Other items keep TRANSFERIDA as it is.
    if (DataSet.inteiro(QStringLiteral("ID_MESA_ORIGEM")) > 0) {
        DataSet.define(QStringLiteral("TRANSFERIDA"),
                       QStringLiteral("Mesa Transf. ") +
                           DataSet.texto(QStringLiteral("NUMERO_MESA_ORIG")));
    }
}
