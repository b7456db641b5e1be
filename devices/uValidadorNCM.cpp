/*
 * Checks an NCM code by loading every code of its two-character chapter from the ncm table over
 * gConexao and looking for the whole code in that result. A database error comes back with
 * ErroConsultaNcm's prefix.
 */
#include "devices/uValidadorNCM.h"

#include "lib/uLibrary.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/Query.h"

fb::Erro ErroConsultaNcm(const QString& motivo) {
    return fb::Erro(QStringLiteral("Erro ao consultar Ncm\n") + motivo);
}

bool TValidadorNCMBanco::Validar(const QString& codigo) {
    // "02011000" gives chapter "02". A shorter code answers false with no query.
    const QString capitulo = codigo.left(2);
    if (capitulo.size() < 2) {
        return false;
    }
    try {
        dataset::Query consulta({QStringLiteral("select ncm.codigo from ncm"),
                                 QStringLiteral("where ncm.codigo starting with :pCapitulo")},
                                gConexao);
        dataset::Provider provedor(consulta);
        dataset::ClientDataSet codigos(provedor);
        codigos.reabre({{QStringLiteral("pCapitulo"), capitulo}});
        return codigos.localiza(QStringLiteral("CODIGO"), codigo);
    } catch (const fb::Erro& e) {
        throw ErroConsultaNcm(e.mensagem());
    }
}
