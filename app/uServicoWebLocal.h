#pragma once

// The order pad inside the program, on the workstation that opens its database as a local file:
// one process holds an embedded database, so the phones are served from the program's own
// process, each serving thread on an attachment of its own. With a server database the program
// starts nothing: the service installed beside the server answers the phones.
#include "web/uAjustesWeb.h"
#include "web/uServidorWeb.h"

#include <QString>
#include <memory>

struct ServicoWebLocal {
    // Serving; empty when the settings leave it off, the database is on a server, or it could
    // not start.
    std::unique_ptr<ServidorWeb> servidor;
    // Why it is off although the settings turn it on; empty otherwise.
    QString motivo;
};

// Told once when the service starts while anyone on the network could log in as ADMIN.
inline const QString kAvisoSenhaDeFabrica = QStringLiteral(
    "Os pedidos pelos celulares estão ligados e o usuário ADMIN ainda tem a senha de fábrica: "
    "qualquer pessoa na rede do restaurante pode entrar com ela. Troque a senha do ADMIN no "
    "cadastro de usuários.");

// Starts the service after the login, for the company of [WEB] EMPRESA or else the session's, when
// the database is a local file and the settings turn it on. A failure (port in use, certificate
// unreadable, no such company) is told once and the program goes on without it; so is a default
// user that still has the factory password. The service stops when the pointer goes, before the
// connection it copied its parameters from.
ServicoWebLocal IniciaServicoWebLocal(fb::Conexao& conexao, const AjustesWeb& ajustes);
