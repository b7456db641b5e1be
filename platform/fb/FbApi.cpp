#include "platform/fb/FbApi.h"

#include "platform/fb/FbContador.h"

#include <ibase.h>

namespace fb::api {

Firebird::IMaster* mestre() {
    static Firebird::IMaster* const m = Firebird::fb_get_master_interface();
    return m;
}

Firebird::IUtil* util() {
    static Firebird::IUtil* const u = mestre()->getUtilInterface();
    return u;
}

Firebird::IProvider* provedor() {
    static Firebird::IProvider* const p = mestre()->getDispatcher();
    return p;
}

Erro converte(Firebird::IStatus* status) {
    char texto[2048];
    util()->formatStatus(texto, sizeof texto, status);
    long codigo = 0;
    for (const intptr_t* v = status->getErrors(); *v != isc_arg_end;) {
        switch (*v) {
        case isc_arg_gds:
            if (codigo == 0) {
                codigo = static_cast<long>(v[1]);
            }
            v += 2;
            break;
        case isc_arg_cstring:
            v += 3;
            break;
        default:
            v += 2;
            break;
        }
    }
    // The engine does not always send the SQLSTATE; the library derives it from the codes.
    char sqlState[FB_SQLSTATE_SIZE] = {};
    fb_sqlstate(sqlState, status->getErrors());
    Erro erro(QString::fromUtf8(texto).trimmed(), codigo, QString::fromLatin1(sqlState));
    if (erro.conflito()) {
        ++ContadorIdas().conflitos;
    }
    return erro;
}

} // namespace fb::api
