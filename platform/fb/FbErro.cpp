/*
 * Builds Erro and sorts it by the engine's error code and SQLSTATE, so callers can decide to
 * retry, report a duplicate, reconnect or report a locked file.
 */
#include "platform/fb/FbErro.h"

#include <algorithm>
#include <array>
#include <ibase.h>

namespace fb {

Erro::Erro(const QString& mensagem, long codigo, const QString& sqlState)
    : std::runtime_error(mensagem.toStdString())
    , mMensagem(mensagem)
    , mCodigo(codigo)
    , mSqlState(sqlState) {}

// SQLSTATE 40001 is the standard serialization failure; the engine codes cover a deadlock, a lock
// wait that failed and an update conflict.
bool Erro::conflito() const {
    return mSqlState == QLatin1String("40001") || mCodigo == isc_deadlock ||
           mCodigo == isc_lock_conflict || mCodigo == isc_update_conflict;
}

bool Erro::violacaoUnica() const {
    return mCodigo == isc_unique_key_violation || mCodigo == isc_no_dup;
}

bool Erro::conexaoPerdida() const {
    static constexpr std::array codigos{isc_network_error,      isc_net_read_err, isc_net_write_err,
                                        isc_lost_db_connection, isc_shutdown,     isc_att_shutdown,
                                        isc_conn_lost};
    return std::find(codigos.begin(), codigos.end(), mCodigo) != codigos.end() ||
           mSqlState == QLatin1String("08006") || mSqlState == QLatin1String("08003");
}

// The code alone covers any file error, so the quoted word in the text is what marks a lock on the
// file.
bool Erro::arquivoEmUso() const {
    return mCodigo == isc_io_error && mMensagem.contains(QLatin1String("\"lock\""));
}

} // namespace fb
