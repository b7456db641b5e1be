// Program entry: creates the modules and windows in their start-up order and runs the message
// loop.
#include "app/uFrmMenuRest.h"
#include "data/uDmAuxiliar.h"
#include "data/uDmClientes.h"
#include "data/uDmPosto.h"
#include "data/uDmProdutos.h"
#include "data/uDmSPED.h"
#include "data/uDmTrevalo.h"
#include "devices/uDmAcBr.h"
#include "lib/uMensagens.h"
#include "session/uDmConexao.h"
#include "ui/uDialogos.h"

#include <QApplication>
#include <memory>

namespace {

// Creates a module and hands it to its global reference. An error of its creation step is shown
// and start-up goes on with the next step.
template <class Modulo, class Passo>
std::unique_ptr<Modulo> cria(Modulo*& global, Passo&& passoCriacao) {
    auto modulo = std::make_unique<Modulo>();
    global = modulo.get();
    Dialogos::Executa([&] { passoCriacao(*modulo); });
    return modulo;
}

template <class Modulo> std::unique_ptr<Modulo> cria(Modulo*& global) {
    return cria(global, [](Modulo&) {});
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("controle-mesas"));
    QApplication::setApplicationDisplayName(QStringLiteral("Controle de Mesas"));
    DefineExibidorMensagens(Dialogos::MostraMensagem);

    const auto acbr = cria(DmAcBr);
    const auto conexao = std::make_unique<TDmConexao>();
    if (!conexao->conectado()) {
        return 1;
    }
    DmConexao = conexao.get();
    const auto auxiliar = cria(DmAuxiliar);
    const auto trevalo = cria(DmTrevalo, [](TDmTrevalo& dm) { dm.DataModuleCreate(); });
    LigaValoresSAT(*trevalo, *acbr);
    const auto posto = cria(DmPosto);
    TFrmMenuRest menu;
    FrmMenuRest = &menu;
    const auto clientes = cria(DmClientes);
    const auto produtos = cria(DmProdutos);
    const auto sped = cria(DmSPED);

    menu.show();
    const int resultado = QApplication::exec();
    FrmMenuRest = nullptr;
    return resultado;
}
