/*
 * Checks the program's folder before start-up: the shared folder is readied first, and only a
 * folder in the machine's installed location is then checked to exist and be writable, with a
 * message telling the user how to fix each case.
 */
#include "app/uPreparaPasta.h"

#include "lib/uPastas.h"
#include "ui/uDialogos.h"

#include <QFileInfo>
#include <pwd.h>
#include <unistd.h>

namespace {

QString nomeUsuario() {
    const passwd* usuario = getpwuid(geteuid());
    // Without a passwd entry, the numeric effective user id names the user.
    return usuario != nullptr ? QString::fromLocal8Bit(usuario->pw_name)
                              : QString::number(geteuid());
}

} // namespace

bool PreparaPastaPrograma() {
    const QString pasta = PastaPrograma();
    PreparaPastaCompartilhada();
    if (!NaPastaMaquina(pasta)) {
        // Other folders are used as they are, without these checks.
        return true;
    }
    const QFileInfo info(pasta);
    if (!info.isDir()) {
        Dialogos::MostraErro(
            QStringLiteral("A pasta de dados %1 não existe. Ela é criada pela instalação do pacote "
                           "controle-mesas: instale-o de novo (sudo apt install --reinstall "
                           "controle-mesas).")
                .arg(pasta));
        return false;
    }
    if (!info.isWritable()) {
        const QString usuario = nomeUsuario();
        Dialogos::MostraErro(
            QStringLiteral("O usuário %1 não pode gravar na pasta de dados %2, onde ficam as "
                           "configurações e o banco de dados deste computador.\n\nPeça ao "
                           "administrador para incluí-lo no grupo controle-mesas (sudo adduser %1 "
                           "controle-mesas) e entre de novo no sistema.")
                .arg(usuario, pasta));
        return false;
    }
    return true;
}
