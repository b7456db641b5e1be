#pragma once

// A database that refuses rows the way another program's rule would: a trigger raising an
// exception of its own, with its own message.
#include "platform/fb/FbComando.h"
#include "platform/fb/FbConexao.h"
#include "platform/fb/FbTransacao.h"

#include <QString>

// Makes the database refuse with mensagem every row inserted into tabela for which condicao holds
// (every row when it is empty): the exception E_RECUSA and the trigger TG_RECUSA raising it, each
// committed on its own. The texts are the test's own and go into the statements as they stand.
inline void RecusaInsercoes(fb::Conexao& conexao, const QString& tabela, const QString& mensagem,
                            const QString& condicao = {}) {
    {
        fb::Transacao t(conexao);
        fb::ExecutaTexto(t, QStringLiteral("create exception e_recusa '%1'").arg(mensagem));
        t.commit();
    }
    const QString recusa = condicao.isEmpty()
                               ? QStringLiteral("exception e_recusa;")
                               : QStringLiteral("if (%1) then exception e_recusa;").arg(condicao);
    fb::Transacao t(conexao);
    fb::ExecutaTexto(t, QStringLiteral("create trigger tg_recusa for %1 before insert as begin %2 "
                                       "end")
                            .arg(tabela, recusa));
    t.commit();
}
