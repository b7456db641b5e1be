#pragma once

// Settings of the installation that are not the user's business: the database server's factory
// administrator password (written as the default of a new config.ini), the key of the text
// scrambler, the password of the default user, how long a write waits on another
// workstation's lock, and the address of the NCM search service. Each has its default here
// and can be changed in ajustes.ini ([AJUSTES]) in the program's folder.
#include <QString>

struct Ajustes {
    QString senhaFabrica = QStringLiteral("masterkey");
    quint8 chaveSenha = 0x93; // printable ASCII scrambles to 0xA0..0xFF, all WIN1252 letters
    int esperaBloqueio = 5;   // seconds
    QString senhaPadraoUsuario = QStringLiteral("123"); // of "ADMIN", created on an empty database
    // The federal revenue's NCM search service, which a web-service NCM validator would ask.
    QString enderecoConsultaNcm = QStringLiteral(
        "https://portalunico.siscomex.gov.br/classif/api/publico/nomenclatura/download/json");
    // This workstation prints the production tickets ([PRODUCAO] AGENTE=S): the program runs the
    // printing agent beside its windows. One workstation, or the headless agent, does it.
    bool agenteProducao = false;
};

// Reads ajustes.ini once; keys missing there keep their defaults.
const Ajustes& AjustesSistema();
// Reads ajustes.ini as it is now, for what is decided once at start-up.
Ajustes LeAjustes();
