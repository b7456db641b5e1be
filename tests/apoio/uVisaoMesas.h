#pragma once

// A view over the registered tables (MESAS) as a data module declares one, on the session
// connection.
#include "lib/uLibrary.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/Provider.h"
#include "platform/dataset/Query.h"

#include <QString>

// The view's rows come from sql; a new row takes its ID from the table's generator.
struct VisaoMesas {
    explicit VisaoMesas(const QString& sql = QStringLiteral("select * from mesas"))
        : query({sql}, gConexao) {
        cds.onNewRecord = [](dataset::ClientDataSet& d) { d.define("ID", GeraID("MESAS")); };
    }

    dataset::Query query;
    dataset::Provider provider{query};
    dataset::ClientDataSet cds{
        provider,
        {{.nome = "ID", .tipo = dataset::TipoCampo::Inteiro, .obrigatorio = true, .chave = true},
         {.nome = "NUMERO_MESA", .tamanho = 20},
         {.nome = "DESCRICAO", .tamanho = 50}}};
};
