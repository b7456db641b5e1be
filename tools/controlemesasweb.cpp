// controle-mesas-web: the order pad for the waiters' phones, served on the restaurant's network
// over the database that config.ini names. Runs while [WEB] ATIVO=S; stops on SIGTERM or SIGINT.
#include "lib/uAjustes.h"
#include "lib/uCriaBanco.h"
#include "lib/uLibrary.h"
#include "lib/uPastas.h"
#include "lib/uRede.h"
#include "lib/uSessao.h"
#include "platform/fb/FbComando.h"
#include "platform/fb/FbErro.h"
#include "platform/fb/FbTransacao.h"
#include "platform/ini/uArquivoIni.h"
#include "web/uAjustesWeb.h"
#include "web/uServidorWeb.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <csignal>
#include <exception>
#include <pthread.h>

namespace {

QTextStream& saida() {
    static QTextStream s(stderr);
    return s;
}

// The company the phones sell for: the one the settings name, or the first one.
int empresaDoServico(fb::Conexao& conexao, int idEmpresa) {
    fb::Transacao t(conexao, fb::Transacao::Modo::Leitura);
    fb::Comando c(t, idEmpresa > 0
                         ? QStringLiteral("select e.id from empresa e where e.id = :pID")
                         : QStringLiteral("select first 1 e.id from empresa e order by e.id"));
    if (idEmpresa > 0) {
        c.define(QStringLiteral("pID"), idEmpresa);
    }
    c.executa();
    return c.proxima() ? c.valor(0).toInt() : 0;
}

// A database made before the order pad has no table for its orders yet.
void criaTabelaPedidos(fb::Conexao& conexao) {
    bool existe = false;
    {
        fb::Transacao t(conexao, fb::Transacao::Modo::Leitura);
        fb::Comando c(t, QStringLiteral("select 1 from rdb$relations "
                                        "where rdb$relation_name = 'MESAS_PEDIDOS_WEB'"));
        c.executa();
        existe = c.proxima();
    }
    if (!existe) {
        ExecutaScriptSchema(conexao, QStringLiteral("pedidos_web.sql"));
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The serving threads inherit the mask: the signals that stop the service wait for main.
    sigset_t sinais;
    sigemptyset(&sinais);
    sigaddset(&sinais, SIGTERM);
    sigaddset(&sinais, SIGINT);
    pthread_sigmask(SIG_BLOCK, &sinais, nullptr);
    const QString caminho = CaminhoPrograma(QStringLiteral("config.ini"));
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
    const fb::ParametrosConexao banco{
        ini.leTexto(QStringLiteral("DADOS"), QStringLiteral("PATH"), {}),
        ini.leTexto(QStringLiteral("DADOS"), QStringLiteral("USUARIO"), QStringLiteral("SYSDBA")),
        ini.leTexto(QStringLiteral("DADOS"), QStringLiteral("SENHA"),
                    AjustesSistema().senhaFabrica),
        AjustesSistema().esperaBloqueio};
    try {
        fb::Conexao conexao(banco);
        conexao.abre();
        criaTabelaPedidos(conexao);
        gIDEmpresa = empresaDoServico(conexao, ajustes.idEmpresa);
        if (gIDEmpresa == 0) {
            saida() << "controle-mesas-web: nenhuma empresa cadastrada no banco.\n";
            return 1;
        }
        conexao.fecha();
        ServidorWeb servidor(ajustes, banco);
        servidor.inicia();
        saida() << "controle-mesas-web: atendendo em " << ajustes.enderecoPaginas(IPLocal())
                << "\n";
        saida().flush();
        int sinal = 0;
        sigwait(&sinais, &sinal);
        servidor.para();
    } catch (const fb::Erro& e) {
        saida() << "controle-mesas-web: " << e.mensagem() << "\n";
        return 1;
    } catch (const std::exception& e) {
        saida() << "controle-mesas-web: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
