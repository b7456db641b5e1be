#include "platform/fb/FbTransacao.h"

#include "platform/fb/FbApi.h"
#include "platform/fb/FbConexao.h"

#include <ibase.h>

namespace fb {

namespace {

Firebird::ITransaction* inicia(Conexao& conexao, Transacao::Modo modo) {
    return api::chama([&](Firebird::ThrowStatusWrapper* st) {
        Firebird::IXpbBuilder* tpb =
            api::util()->getXpbBuilder(st, Firebird::IXpbBuilder::TPB, nullptr, 0);
        struct Libera {
            Firebird::IXpbBuilder* b;
            ~Libera() { b->dispose(); }
        } libera{tpb};
        tpb->insertTag(st, modo == Transacao::Modo::Leitura ? isc_tpb_read : isc_tpb_write);
        tpb->insertTag(st, isc_tpb_read_committed);
        tpb->insertTag(st, isc_tpb_rec_version);
        if (modo == Transacao::Modo::EscritaSemEspera) {
            tpb->insertTag(st, isc_tpb_nowait);
        } else {
            tpb->insertTag(st, isc_tpb_wait);
            tpb->insertInt(st, isc_tpb_lock_timeout, conexao.parametros().esperaBloqueio);
        }
        return conexao.anexo()->startTransaction(st, tpb->getBufferLength(st), tpb->getBuffer(st));
    });
}

} // namespace

// A new transaction is where a connection lost with the server is taken up again: nothing has
// been asked of the database in it yet, so nothing is repeated. Work that failed with the old
// attachment is not run again here; its caller reports it.
Transacao::Transacao(Conexao& conexao, Modo modo)
    : mConexao(conexao) {
    if (conexao.perdida()) {
        conexao.reconecta();
    }
    try {
        mTransacao = inicia(conexao, modo);
    } catch (const Erro& e) {
        if (!e.conexaoPerdida()) {
            throw;
        }
        conexao.reconecta();
        mTransacao = inicia(conexao, modo);
    }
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
