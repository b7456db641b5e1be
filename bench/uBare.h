#pragma once

// What the benchmarks' bare variants share: the client library's master interface, a
// transaction started as the layer starts one, and a body whose engine error ends the benchmark.
#include <benchmark/benchmark.h>
#include <firebird/Interface.h>
#include <ibase.h>

inline Firebird::IMaster* mestre() {
    return Firebird::fb_get_master_interface();
}

// Read committed, record version, waiting a second on locks (or, asked so, never waiting); modo
// is isc_tpb_read or _write.
inline Firebird::ITransaction* iniciaTransacao(Firebird::ThrowStatusWrapper* st,
                                               Firebird::IAttachment* anexo, int modo,
                                               bool espera = true) {
    Firebird::IXpbBuilder* tpb =
        mestre()->getUtilInterface()->getXpbBuilder(st, Firebird::IXpbBuilder::TPB, nullptr, 0);
    for (const int tag : {modo, isc_tpb_read_committed, isc_tpb_rec_version,
                          espera ? isc_tpb_wait : isc_tpb_nowait}) {
        tpb->insertTag(st, tag);
    }
    if (espera) {
        tpb->insertInt(st, isc_tpb_lock_timeout, 1);
    }
    Firebird::ITransaction* t =
        anexo->startTransaction(st, tpb->getBufferLength(st), tpb->getBuffer(st));
    tpb->dispose();
    return t;
}

// Runs a bare benchmark's body; an engine error ends it with the engine's text.
template <class F> void protegido(benchmark::State& state, F&& corpo) {
    Firebird::ThrowStatusWrapper st(mestre()->getStatus());
    try {
        corpo(&st);
    } catch (const Firebird::FbException& e) {
        char texto[1024];
        mestre()->getUtilInterface()->formatStatus(texto, sizeof texto, e.getStatus());
        state.SkipWithError(texto);
    }
    st.dispose();
}
