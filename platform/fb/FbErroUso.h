#pragma once

// A mistake of the program's own, not of the database: a field or parameter name that does not
// exist, a view used closed or out of its edit state, a transaction used after it ended. Thrown
// by the database and dataset layers with a message that names the field or the state; no retry
// or database wording applies to it.
#include <QString>
#include <stdexcept>

namespace fb {

class ErroUso : public std::logic_error {
public:
    explicit ErroUso(const QString& mensagem);

    const QString& mensagem() const { return mMensagem; }

private:
    QString mMensagem;
};

} // namespace fb
