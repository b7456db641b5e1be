#pragma once

// A read-committed, record-version transaction that waits on locks (or, asked so, refuses a locked
// row at once); rolls back unless committed.
#include "platform/fb/FbObjeto.h"

namespace fb {

class Conexao;

class Transacao {
public:
    enum class Modo {
        Leitura,
        Escrita,
        // A write that never waits: a row another transaction holds is a lock conflict at once.
        EscritaSemEspera
    };

    // Starts it; an attachment found lost with the server is opened again first.
    explicit Transacao(Conexao& conexao, Modo modo = Modo::Escrita);
    ~Transacao();
    Transacao(const Transacao&) = delete;
    Transacao& operator=(const Transacao&) = delete;

    void commit();
    void rollback();
    bool ativa() const { return static_cast<bool>(mTransacao); }

    Conexao& conexao() const { return mConexao; }
    // The attachment the transaction was started on, kept while the transaction object lives.
    Firebird::IAttachment* anexo() const { return mAnexo.get(); }
    Firebird::ITransaction* handle() const;

private:
    Conexao& mConexao;
    api::Ref<Firebird::IAttachment> mAnexo;
    api::Ref<Firebird::ITransaction> mTransacao;
};

} // namespace fb
