// The table-service views of TDmTrevalo: registered tables, open accounts and their items.
#include "data/uDmTrevalo.h"
#include "lib/uRelogio.h"

#include <QDateTime>

using dataset::ClientDataSet;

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
    return ConsultaValor(QStringLiteral("select m.id from mesas_abertas m "
                                        "where m.numero_mesa = :pNumMesa and m.status = 0"),
                         {{QStringLiteral("pNumMesa"), pNumMesa}})
        .toInt();
}

void TDmTrevalo::CdsMesasAbertasAfterScroll(ClientDataSet& DataSet) {
    Dados_MesasItens(DataSet.inteiro(QStringLiteral("ID")));
}

void TDmTrevalo::CdsMesasNewRecord(ClientDataSet& DataSet) {
    DataSet.define(QStringLiteral("ID"), GeraID(QStringLiteral("MESAS")));
}

void TDmTrevalo::CdsMesasAbertasNewRecord(ClientDataSet& DataSet) {
    DataSet.define(QStringLiteral("ID"), GeraID(QStringLiteral("MESAS_ABERTAS")));
    DataSet.define(QStringLiteral("DATA"), DataAtual());
    DataSet.define(QStringLiteral("HORA"), HoraAtual());
    DataSet.define(QStringLiteral("STATUS"), 0);
}

void TDmTrevalo::CdsMesasItensNewRecord(ClientDataSet& DataSet) {
    DataSet.define(QStringLiteral("ID"), GeraID(QStringLiteral("MESAS_ITENS")));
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
