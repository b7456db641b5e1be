#include "ui/uDialogos.h"

#include <QApplication>
#include <QMessageBox>

namespace Dialogos {

namespace {

Respondedor& respondedor() {
    static Respondedor r;
    return r;
}

} // namespace

void DefineRespondedor(Respondedor r) {
    respondedor() = std::move(r);
}

Resposta Mostra(const Dialogo& dialogo) {
    if (respondedor()) {
        return respondedor()(dialogo);
    }
    QMessageBox caixa(dialogo.tipo == Tipo::Aviso ? QMessageBox::Warning : QMessageBox::NoIcon,
                      dialogo.titulo, dialogo.texto, QMessageBox::Ok, QApplication::activeWindow());
    caixa.exec();
    return Resposta::Ok;
}

void MostraMensagem(const QString& texto) {
    Mostra({Tipo::Mensagem, QApplication::applicationDisplayName(), texto});
}

void MostraAviso(const QString& texto) {
    Mostra({Tipo::Aviso, QStringLiteral("Aviso"), texto});
}

} // namespace Dialogos
