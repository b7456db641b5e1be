#include "lib/uSenhaBanco.h"

#include <QFile>
#include <stdexcept>

QString SenhaBanco(const QString& arquivo, const QString& padrao) {
    if (arquivo.isEmpty()) {
        return qEnvironmentVariableIsSet("ISC_PASSWORD") ? qEnvironmentVariable("ISC_PASSWORD")
                                                         : padrao;
    }
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) {
        throw std::runtime_error(QStringLiteral("não foi possível ler o arquivo de senha %1 (%2).")
                                     .arg(arquivo, f.errorString())
                                     .toStdString());
    }
    // Written with echo or an editor, the file ends with a line break that is not the password's.
    QString senha = QString::fromUtf8(f.readLine());
    while (senha.endsWith(QLatin1Char('\n')) || senha.endsWith(QLatin1Char('\r'))) {
        senha.chop(1);
    }
    return senha;
}
