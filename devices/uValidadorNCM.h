#pragma once

// The NCM code check of the product register: whether a code is among the codes of its chapter.
#include "platform/fb/FbErro.h"

#include <QString>

// What the product register asks; a client of the federal revenue's NCM search service (its
// address is the setting enderecoConsultaNcm of AjustesSistema) can stand in for the default.
class TValidadorNCM {
public:
    virtual ~TValidadorNCM() = default;
    // Whether the code is among the NCM codes of its chapter (its first two characters); a code
    // shorter than that has no chapter and is not. Throws ErroConsultaNcm when the codes of the
    // chapter cannot be had.
    virtual bool Validar(const QString& codigo) = 0;
};

// The failure of a query of NCM codes: "Erro ao consultar Ncm", a line break and the reason.
fb::Erro ErroConsultaNcm(const QString& motivo);

// Answers from the NCM table of the database, over the session connection.
class TValidadorNCMBanco : public TValidadorNCM {
public:
    bool Validar(const QString& codigo) override;
};
