#pragma once

// Interest in one event of the database (POST_EVENT): a callable is told, on the client library's
// own thread, each time the event may have been posted by a committed transaction. The interest
// lasts until the owner arms it again: after a call, nothing more is told until rearma().
#include "platform/fb/FbObjeto.h"

#include <QByteArray>
#include <functional>
#include <memory>
#include <mutex>

namespace fb {

class Conexao;

class Eventos {
public:
    // Registers the interest on the connection's attachment, which must outlive this object.
    Eventos(Conexao& conexao, const QByteArray& nome, std::function<void()> aviso);
    ~Eventos();
    Eventos(const Eventos&) = delete;
    Eventos& operator=(const Eventos&) = delete;

    // Registers the interest again after a call, with the counts the last call brought: an event
    // posted in between calls back at once.
    void rearma();

private:
    class Retorno;
    void recebe(unsigned tamanho, const unsigned char* contagens);
    void cancela();

    Conexao& mConexao;
    std::function<void()> mAviso;
    std::unique_ptr<Retorno> mRetorno;
    std::mutex mTrava;
    QByteArray mBloco;    // the event block with the counts known so far
    QByteArray mRecebido; // the block of the last call
    api::Ref<Firebird::IEvents> mPedido;
};

} // namespace fb
