/*
 * Opens its own connection from the given parameters and reads every product. It stores
 * CalculaMD5Registro's result in each row's MD5REGISTRO, then writes all the changes in one
 * transaction committed at the end.
 */
#include "data/uDigestoProdutos.h"

#include "data/uCamposProdutos.h"
#include "lib/uLibrary.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/Query.h"
#include "platform/fb/FbTransacao.h"

void GravaDigestoProdutos(const fb::ParametrosConexao& parametros) {
    fb::Conexao conexao(parametros);
    conexao.abre();
    dataset::Query qry({QStringLiteral("select * from produtos")}, &conexao);
    dataset::Provider dsp(qry);
    dataset::ClientDataSet cds(dsp, CamposProdutos());
    cds.abre();
    for (cds.primeiro(); !cds.eof(); cds.proximo()) {
        cds.edita();
        cds.define(QStringLiteral("MD5REGISTRO"), CalculaMD5Registro(cds));
        cds.posta();
    }
    fb::Transacao t(conexao);
    cds.aplicaAlteracoes(t);
    t.commit();
}
