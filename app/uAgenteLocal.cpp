/*
 * Starts the in-process production printing agent when this workstation's settings ask for it,
 * handing it the connection's parameters and a log writer that appends one timestamped line per
 * call to producao.log.
 */
#include "app/uAgenteLocal.h"

#include "lib/uAjustes.h"
#include "lib/uPastas.h"

#include <QDateTime>
#include <QFile>

namespace {

// One line, with its date and time, at the end of producao.log in the program's folder.
void anota(const QString& texto) {
    // Each call opens, appends and closes the file; a file that cannot be opened drops the line
    // without any message.
    QFile f(CaminhoPrograma(QStringLiteral("producao.log")));
    if (f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        f.write(
            QStringLiteral("%1 %2\n")
                .arg(QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")),
                     texto)
                .toUtf8());
    }
}

} // namespace

std::unique_ptr<AgenteProducao> IniciaAgenteProducao(const fb::Conexao& conexao) {
    if (!LeAjustes().agenteProducao) {
        return nullptr;
    }
    AgenteProducao::Opcoes opcoes;
    opcoes.banco = conexao.parametros();
    opcoes.registro = anota;
    auto agente = std::make_unique<AgenteProducao>(opcoes);
    agente->Inicia();
    return agente;
}
