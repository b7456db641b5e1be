#pragma once

// A read-committed, record-version transaction that waits on locks (or, asked so, refuses a locked
// row at once); rolls back unless committed.
namespace Firebird {
class ITransaction;
}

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
    bool ativa() const { return mTransacao != nullptr; }

    Conexao& conexao() const { return mConexao; }
    Firebird::ITransaction* handle() const;

private:
    Conexao& mConexao;
    Firebird::ITransaction* mTransacao = nullptr;
};

} // namespace fb
