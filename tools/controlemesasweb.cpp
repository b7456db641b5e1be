// controle-mesas-web: the order pad for the waiters' phones, served on the restaurant's network
// over the database that config.ini names. Runs while [WEB] ATIVO=S; stops on SIGTERM or SIGINT.
#include "data/uVerificaLogin.h"
#include "lib/uAjustes.h"
#include "lib/uLibrary.h"
#include "lib/uPastas.h"
#include "lib/uRede.h"
#include "lib/uSessao.h"
#include "platform/fb/FbErro.h"
#include "platform/ini/uArquivoIni.h"
#include "web/uAjustesWeb.h"
#include "web/uBancoWeb.h"
#include "web/uServidorWeb.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <csignal>
#include <exception>
#include <pthread.h>

namespace {

// One stream on stderr, built on first use and shared by every message of the service; lines that
// must show before a long step are flushed by hand.
QTextStream& saida() {
    static QTextStream s(stderr);
    return s;
}

// An embedded database is a file one process holds: the program that opened it serves the phones
// itself, and this service cannot attach beside it.
QString motivoDoErro(const fb::Erro& e, const QString& banco) {
    // Only a local database path together with a file-in-use error gets the long explanation; any
    // other error, or a server path, prints just the database's own message.
    if (fb::Conexao::ehLocal(banco) && e.arquivoEmUso()) {
        return QStringLiteral("o banco de dados %1 está aberto pelo Controle de Mesas nesta "
                              "máquina. Com o banco local, o próprio programa atende os "
                              "celulares (config.ini, [WEB] ATIVO=S); este serviço é para o "
                              "banco num servidor Firebird (PATH=servidor:/caminho).\n%2")
            .arg(banco, e.mensagem());
    }
    return e.mensagem();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The serving threads inherit the mask: the signals that stop the service wait for main.
    sigset_t sinais;
    sigemptyset(&sinais);
    sigaddset(&sinais, SIGTERM);
    sigaddset(&sinais, SIGINT);
    // Blocking before the server starts any thread keeps SIGTERM or SIGINT pending until the
    // sigwait below, instead of their default action ending the process from whichever thread got
    // them.
    pthread_sigmask(SIG_BLOCK, &sinais, nullptr);
    const QString caminho = CaminhoPrograma(QStringLiteral("config.ini"));
    // A missing config.ini exits with 2, apart from the 1 of a failed start and the 0 of a service
    // switched off.
    if (!QFile::exists(caminho)) {
        saida() << "controle-mesas-web: " << caminho << " não existe.\n";
        return 2;
    }
    const ArquivoIni ini(caminho);
    const AjustesWeb ajustes = LeAjustesWeb(ini);
    if (!ajustes.ativo) {
        saida() << "controle-mesas-web: desligado (config.ini, [WEB] ATIVO=S para ligar).\n";
        return 0;
    }
    // Without PATH the path is empty; user and password fall back to SYSDBA and the factory
    // password.
    const fb::ParametrosConexao banco{
        ini.leTexto(QStringLiteral("DADOS"), QStringLiteral("PATH"), {}),
        ini.leTexto(QStringLiteral("DADOS"), QStringLiteral("USUARIO"), QStringLiteral("SYSDBA")),
        ini.leTexto(QStringLiteral("DADOS"), QStringLiteral("SENHA"),
                    AjustesSistema().senhaFabrica),
        AjustesSistema().esperaBloqueio};
    PreparaPastaCompartilhada(banco.banco);
    saida() << "controle-mesas-web: pasta " << PastaPrograma() << ", banco de dados " << banco.banco
            << ", porta " << ajustes.porta << "\n";
    // Flushed so the chosen folder, database and port show before the connection, which can fail
    // or wait.
    saida().flush();
    try {
        fb::Conexao conexao(banco);
        conexao.abre();
        PreparaBancoWeb(conexao);
        if (UsuarioPadraoComSenhaDeFabrica(conexao)) {
            saida() << "controle-mesas-web: atenção: o usuário ADMIN ainda tem a senha de "
                       "fábrica; troque-a no cadastro de usuários do programa.\n";
        }
        // The company is set globally before the server starts; 0 means the database has none, and
        // the service stops with 1.
        gIDEmpresa = EmpresaDoServicoWeb(conexao, ajustes.idEmpresa);
        if (gIDEmpresa == 0) {
            saida() << "controle-mesas-web: nenhuma empresa cadastrada no banco.\n";
            return 1;
        }
        conexao.fecha();
        // The server gets the connection parameters, not the connection above, which is already
        // closed.
        ServidorWeb servidor(ajustes, banco);
        servidor.inicia();
        saida() << "controle-mesas-web: atendendo em " << ajustes.enderecoPaginas(IPLocal())
                << "\n";
        saida().flush();
        int sinal = 0;
        // Main sleeps here until SIGTERM or SIGINT arrives, then stops the server before it is
        // destroyed.
        sigwait(&sinais, &sinal);
        servidor.para();
    } catch (const fb::Erro& e) {
        saida() << "controle-mesas-web: " << motivoDoErro(e, banco.banco) << "\n";
        return 1;
    } catch (const std::exception& e) {
        saida() << "controle-mesas-web: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
