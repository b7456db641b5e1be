#pragma once

// The order pad's settings, in the [WEB] section of config.ini: whether it runs, where it listens,
// and the certificate that turns on HTTPS.
#include <QString>

class ArquivoIni;

struct AjustesWeb {
    bool ativo = false;                           // ATIVO=S turns the service on
    QString endereco = QStringLiteral("0.0.0.0"); // ENDERECO: the address it listens on
    int porta = 8080;                             // PORTA
    QString certificado;                          // CERTIFICADO: PEM file; with CHAVE, HTTPS
    QString chave;                                // CHAVE: the certificate's private key
    int idEmpresa = 0;                            // EMPRESA: the company sold for; 0 the first

    bool https() const { return !certificado.isEmpty() && !chave.isEmpty(); }
    // What a phone opens: http(s)://ADDRESS:PORT/, with the address the service listens on, or
    // the machine's address on the network when it listens on every interface.
    QString enderecoPaginas(const QString& ipLocal) const;
};

// Reads the section; a port outside 1..65535 falls back to 8080.
AjustesWeb LeAjustesWeb(const ArquivoIni& ini);
