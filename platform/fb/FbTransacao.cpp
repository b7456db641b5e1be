#include "platform/fb/FbTransacao.h"

#include "platform/fb/FbApi.h"
#include "platform/fb/FbConexao.h"
#include "platform/fb/FbContador.h"
#include "platform/fb/FbErroUso.h"

#include <exception>
#include <ibase.h>
#include <utility>

namespace fb {

namespace {

api::Ref<Firebird::ITransaction> inicia(Firebird::IAttachment* anexo, Transacao::Modo modo,
                                        int esperaBloqueio) {
    return api::chama([&](api::Estado* st) {
        const auto tpb =
            api::unico(api::util()->getXpbBuilder(st, Firebird::IXpbBuilder::TPB, nullptr, 0));
        tpb->insertTag(st, modo == Transacao::Modo::Leitura ? isc_tpb_read : isc_tpb_write);
        tpb->insertTag(st, isc_tpb_read_committed);
        tpb->insertTag(st, isc_tpb_rec_version);
        if (modo == Transacao::Modo::EscritaSemEspera) {
            tpb->insertTag(st, isc_tpb_nowait);
        } else {
            tpb->insertTag(st, isc_tpb_wait);
            tpb->insertInt(st, isc_tpb_lock_timeout, esperaBloqueio);
        }
        ++ContadorIdas().inicios;
        return api::Ref(anexo->startTransaction(st, tpb->getBufferLength(st), tpb->getBuffer(st)));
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
    const int espera = conexao.parametros().esperaBloqueio;
    try {
        mAnexo = conexao.compartilhaAnexo();
        mTransacao = inicia(mAnexo.get(), modo, espera);
    } catch (const Erro& e) {
        if (!e.conexaoPerdida()) {
            throw;
        }
        conexao.reconecta();
        mAnexo = conexao.compartilhaAnexo();
        mTransacao = inicia(mAnexo.get(), modo, espera);
    }
}

Transacao::~Transacao() {
    if (!mTransacao) {
        return;
    }
    try {
        rollback();
    } catch (const std::exception&) {
        // The connection is gone; the server drops the transaction with it. (The transaction is
        // still held here, so the misuse a rollback reports for an ended one cannot arise.)
    }
}

Firebird::ITransaction* Transacao::handle() const {
    if (!mTransacao) {
        throw ErroUso(QStringLiteral("A transação já foi encerrada."));
    }
    return mTransacao.get();
}

void Transacao::commit() {
    handle();
    ++ContadorIdas().fins;
    api::chama([&](api::Estado* st) {
        mTransacao.encerra(&Firebird::ITransaction::commit<api::Estado>, st);
    });
}

void Transacao::rollback() {
    handle();
    // Ended whether or not the engine answers: a failed rollback lets the handle go.
    api::Ref<Firebird::ITransaction> aberta = std::move(mTransacao);
    ++ContadorIdas().fins;
    api::chama([&](api::Estado* st) {
        aberta.encerra(&Firebird::ITransaction::rollback<api::Estado>, st);
    });
}

} // namespace fb
