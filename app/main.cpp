// Program entry: creates the modules in their start-up order and runs the message loop.
#include "app/uFrmMenuRest.h"
#include "lib/uMensagens.h"
#include "session/uDmConexao.h"
#include "ui/uDialogos.h"

#include <QApplication>
#include <memory>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("controle-mesas"));
    QApplication::setApplicationDisplayName(QStringLiteral("Controle de Mesas"));
    DefineExibidorMensagens(Dialogos::MostraMensagem);

    const auto conexao = std::make_unique<TDmConexao>();
    if (!conexao->conectado()) {
        return 1;
    }
    DmConexao = conexao.get();

    TFrmMenuRest menu;
    menu.show();
    const int resultado = QApplication::exec();
    DmConexao = nullptr;
    return resultado;
}
