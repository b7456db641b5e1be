#include "platform/fb/FbTransacao.h"

#include "platform/fb/FbApi.h"
#include "platform/fb/FbConexao.h"

#include <ibase.h>

namespace fb {

Transacao::Transacao(Conexao& conexao, Modo modo)
    : mConexao(conexao) {
    mTransacao = api::chama([&](Firebird::ThrowStatusWrapper* st) {
        Firebird::IXpbBuilder* tpb =
            api::util()->getXpbBuilder(st, Firebird::IXpbBuilder::TPB, nullptr, 0);
        struct Libera {
            Firebird::IXpbBuilder* b;
            ~Libera() { b->dispose(); }
        } libera{tpb};
        tpb->insertTag(st, modo == Modo::Escrita ? isc_tpb_write : isc_tpb_read);
        tpb->insertTag(st, isc_tpb_read_committed);
        tpb->insertTag(st, isc_tpb_rec_version);
        tpb->insertTag(st, isc_tpb_wait);
        tpb->insertInt(st, isc_tpb_lock_timeout, conexao.parametros().esperaBloqueio);
        return conexao.anexo()->startTransaction(st, tpb->getBufferLength(st), tpb->getBuffer(st));
    });
}

Transacao::~Transacao() {
    if (mTransacao == nullptr) {
        return;
    }
    try {
        rollback();
    } catch (const Erro&) {
        // The connection is gone; the server drops the transaction with it.
    }
}

Firebird::ITransaction* Transacao::handle() const {
    if (mTransacao == nullptr) {
        throw Erro(QStringLiteral("A transação já foi encerrada."));
    }
    return mTransacao;
}

void Transacao::commit() {
    Firebird::ITransaction* t = handle();
    api::chama([&](Firebird::ThrowStatusWrapper* st) { t->commit(st); });
    mTransacao = nullptr;
}

void Transacao::rollback() {
    Firebird::ITransaction* t = handle();
    mTransacao = nullptr;
    try {
        api::chama([&](Firebird::ThrowStatusWrapper* st) { t->rollback(st); });
    } catch (const Erro&) {
        t->release();
        throw;
    }
}

} // namespace fb
