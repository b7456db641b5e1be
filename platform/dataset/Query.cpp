/*
 * Answers the connection the query was given, throwing fb::Erro when none was set.
 */
#include "platform/dataset/Query.h"

#include "platform/fb/FbErro.h"

namespace dataset {

fb::Conexao& Query::conexao() const {
    if (mConexao == nullptr) {
        throw fb::Erro(QStringLiteral("A consulta não tem conexão com o banco de dados."));
    }
    return *mConexao;
}

} // namespace dataset
