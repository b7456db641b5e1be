// Program entry: creates the modules and windows in their start-up order and runs the message
// loop.
#include "app/uAgenteLocal.h"
#include "app/uEncerramentoPorSinal.h"
#include "app/uFrmMenuRest.h"
#include "app/uPreparaPasta.h"
#include "app/uServicoWebLocal.h"
#include "data/uDmAuxiliar.h"
#include "data/uDmClientes.h"
#include "data/uDmPosto.h"
#include "data/uDmProdutos.h"
#include "data/uDmSPED.h"
#include "data/uDmTrevalo.h"
#include "devices/uDmAcBr.h"
#include "lib/uCriaBanco.h"
#include "lib/uMensagens.h"
#include "lib/uPastas.h"
#include "platform/ini/uArquivoIni.h"
#include "session/uDmConexao.h"
#include "session/uFrmLoginUsuario.h"
#include "ui/uDialogos.h"
#include "ui/uTraducoesQt.h"
#include "web/uAjustesWeb.h"

#include <QApplication>
#include <QFile>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <memory>
#include <unistd.h>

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

// Milliseconds since the kernel started this process (its start time in /proc, in clock ticks
// since boot).
long long msDesdeInicio() {
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QByteArray linha = stat.readAll();
    const QList<QByteArray> campos = linha.mid(linha.lastIndexOf(')') + 2).split(' ');
    const double inicio = campos.value(19).toDouble() / static_cast<double>(sysconf(_SC_CLK_TCK));
    timespec agora{};
    clock_gettime(CLOCK_BOOTTIME, &agora);
    return static_cast<long long>(
        (static_cast<double>(agora.tv_sec) + static_cast<double>(agora.tv_nsec) / 1e9 - inicio) *
        1000);
}

// With CONTROLE_MESAS_MARCAS set, the start-up benchmark's moments go to stderr once the event
// loop is free after a show: "janela-principal <ms>" for the main window's first show, "login
// <ms>" for the login window; with the value "sair" the program then quits.
class MarcasInicio : public QObject {
public:
    explicit MarcasInicio(QWidget* principal)
        : principal_(principal) {}

    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() == QEvent::Show) {
            if (objeto == principal_) {
                principal_ = nullptr;
                marca("janela-principal", false);
            } else if (qobject_cast<TFrmLoginUsuario*>(objeto) != nullptr) {
                marca("login", qEnvironmentVariable("CONTROLE_MESAS_MARCAS") == u"sair");
            }
        }
        return false;
    }

private:
    static void marca(const char* nome, bool sai) {
        QTimer::singleShot(0, qApp, [nome, sai] {
            std::fprintf(stderr, "%s %lld\n", nome, msDesdeInicio());
            std::fflush(stderr);
            if (sai) {
                QCoreApplication::exit(0);
            }
        });
    }

    QWidget* principal_;
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // No display name: the window system would append it to every window's title.
    QApplication::setApplicationName(QStringLiteral("controle-mesas"));
    InstalaTraducoesQt();
    DefineExibidorMensagens(Dialogos::MostraErro);
    if (!PreparaPastaPrograma()) {
        return 1;
    }

    const auto acbr = cria(DmAcBr);
    const auto conexao = std::make_unique<TDmConexao>();
    if (!conexao->conectado()) {
        return 1;
    }
    DmConexao = conexao.get();
    // The program's own tables reach a database the suite's other programs made before any
    // window or agent uses them; without them the program does not start.
    if (!Dialogos::Executa([&] { CompletaTabelasProprias(*conexao->ConexaoDBX); })) {
        return 1;
    }
    const auto auxiliar = cria(DmAuxiliar);
    const auto trevalo = cria(DmTrevalo, [](TDmTrevalo& dm) { dm.DataModuleCreate(); });
    const std::unique_ptr<AgenteProducao> agente = IniciaAgenteProducao(*conexao->ConexaoDBX);
    LigaValoresSAT(*trevalo, *acbr);
    const auto posto = cria(DmPosto);
    TFrmMenuRest menu;
    FrmMenuRest = &menu;
    const EncerramentoPorSinal sinais([&menu] { menu.Sair1Click(); });
    // The phones' order pad of a single machine, from the login on; it stops before the
    // connection goes.
    ServicoWebLocal web;
    QObject::connect(&menu, &TFrmMenuRest::Entrou, &menu, [&] {
        web = IniciaServicoWebLocal(
            *conexao->ConexaoDBX,
            LeAjustesWeb(ArquivoIni(CaminhoPrograma(QStringLiteral("config.ini")))));
        if (!web.motivo.isEmpty()) {
            menu.PedidosWebDesligados(web.motivo);
        }
    });
    const auto clientes = cria(DmClientes);
    const auto produtos = cria(DmProdutos);
    const auto sped = cria(DmSPED);

    std::unique_ptr<MarcasInicio> marcas;
    if (qEnvironmentVariableIsSet("CONTROLE_MESAS_MARCAS")) {
        marcas = std::make_unique<MarcasInicio>(&menu);
        QApplication::instance()->installEventFilter(marcas.get());
    }
    menu.show();
    const int resultado = QApplication::exec();
    FrmMenuRest = nullptr;
    return resultado;
}
