// controle-mesas-producao: the printing agent of the production tickets as a program of its own,
// for a server install (a systemd service). Reads the database's location from the program's
// config.ini unless told otherwise, prints until SIGTERM, SIGINT or SIGHUP.
#include "data/uAgenteProducao.h"
#include "lib/uAjustes.h"
#include "lib/uCriaBanco.h"
#include "lib/uPastas.h"
#include "lib/uSenhaBanco.h"
#include "platform/fb/FbConexao.h"
#include "platform/fb/FbErro.h"
#include "platform/ini/uArquivoIni.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <stdexcept>
#include <unistd.h>

namespace {

// The exit of a start that cannot succeed by trying again: the unit does not restart it.
constexpr int kSemRecomeco = 2;

void escreve(FILE* saida, const QString& linha) {
    std::fprintf(saida, "%s\n", linha.toUtf8().constData());
    std::fflush(saida);
}

// The connection of config.ini ([DADOS] PATH, USUARIO, SENHA), as the program reads it.
fb::ParametrosConexao bancoDoConfig() {
    const ArquivoIni ini(CaminhoPrograma(QStringLiteral("config.ini")));
    const QString secao = QStringLiteral("DADOS");
    return {ini.leTexto(secao, QStringLiteral("PATH"),
                        CaminhoPrograma(QStringLiteral("Dados/DADOS.GDB"))),
            ini.leTexto(secao, QStringLiteral("USUARIO"), QStringLiteral("SYSDBA")),
            ini.leTexto(secao, QStringLiteral("SENHA"), AjustesSistema().senhaFabrica),
            AjustesSistema().esperaBloqueio};
}

} // namespace

int main(int argc, char* argv[]) {
    // Blocked before any thread starts, the client library's included: only sigwait takes them.
    sigset_t sinais;
    sigemptyset(&sinais);
    for (const int s : {SIGTERM, SIGINT, SIGHUP}) {
        sigaddset(&sinais, s);
    }
    pthread_sigmask(SIG_BLOCK, &sinais, nullptr);

    const QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("controle-mesas-producao"));
    QCommandLineParser linha;
    linha.setApplicationDescription(
        QStringLiteral("Imprime os pedidos de produção (cozinha, bar, ...) nas impressoras dos "
                       "setores."));
    linha.addHelpOption();
    const QCommandLineOption banco(QStringLiteral("banco"),
                                   QStringLiteral("Banco de dados (arquivo ou servidor:/caminho); "
                                                  "sem ela, o PATH do config.ini."),
                                   QStringLiteral("banco"));
    const QCommandLineOption usuario(QStringLiteral("usuario"), QStringLiteral("Usuário do banco."),
                                     QStringLiteral("nome"));
    const QCommandLineOption senha(QStringLiteral("senha"),
                                   QStringLiteral("Senha do banco (vista por todos em ps: prefira "
                                                  "--arquivo-senha ou ISC_PASSWORD)."),
                                   QStringLiteral("senha"));
    const QCommandLineOption arquivoSenha(
        QStringLiteral("arquivo-senha"),
        QStringLiteral("Arquivo cuja primeira linha é a senha do banco; sem ela, a variável "
                       "ISC_PASSWORD ou a SENHA do config.ini."),
        QStringLiteral("arquivo"));
    const QCommandLineOption reserva(
        QStringLiteral("reserva"),
        QStringLiteral("Segundos após os quais um pedido reservado e não marcado é reimpresso "
                       "(padrão 60)."),
        QStringLiteral("segundos"), QStringLiteral("60"));
    const QCommandLineOption varredura(
        QStringLiteral("varredura"),
        QStringLiteral("Intervalo da busca lenta, em segundos, além do aviso do banco (padrão "
                       "30)."),
        QStringLiteral("segundos"), QStringLiteral("30"));
    const QCommandLineOption nome(QStringLiteral("nome"),
                                  QStringLiteral("Nome deste agente nas reservas."),
                                  QStringLiteral("nome"));
    linha.addOptions({banco, usuario, senha, arquivoSenha, reserva, varredura, nome});
    linha.process(app);

    AgenteProducao::Opcoes opcoes;
    opcoes.banco = bancoDoConfig();
    if (linha.isSet(banco)) {
        opcoes.banco.banco = linha.value(banco);
    }
    if (linha.isSet(usuario)) {
        opcoes.banco.usuario = linha.value(usuario);
    }
    try {
        opcoes.banco.senha = linha.isSet(senha)
                                 ? linha.value(senha)
                                 : SenhaBanco(linha.value(arquivoSenha), opcoes.banco.senha);
    } catch (const std::runtime_error& e) {
        escreve(stderr, QString::fromStdString(e.what()));
        return kSemRecomeco;
    }
    PreparaPastaCompartilhada(opcoes.banco.banco);
    // A missing file is not a failure that passes: retrying it would fill the journal.
    if (fb::Conexao::ehLocal(opcoes.banco.banco) && !QFileInfo::exists(opcoes.banco.banco)) {
        escreve(stderr,
                QStringLiteral("o banco de dados %1 não existe: crie-o com criabanco ou "
                               "aponte o PATH de %2 para o banco; o agente não tenta de "
                               "novo até ser iniciado outra vez.")
                    .arg(opcoes.banco.banco, CaminhoPrograma(QStringLiteral("config.ini"))));
        return kSemRecomeco;
    }
    escreve(stderr,
            QStringLiteral("pasta %1, banco de dados %2").arg(PastaPrograma(), opcoes.banco.banco));
    opcoes.segundosReserva = std::max(1, linha.value(reserva).toInt());
    opcoes.msVarredura = std::max(1, linha.value(varredura).toInt()) * 1000;
    opcoes.nome = linha.value(nome);
    opcoes.registro = [](const QString& texto) { escreve(stderr, texto); };
    // For the tests of an agent that dies between the print and the mark: it says which ticket
    // went and waits there to be killed.
    if (qEnvironmentVariableIsSet("CONTROLE_MESAS_PRODUCAO_PARA_ANTES_DE_MARCAR")) {
        opcoes.antesDeMarcar = [](int id) {
            escreve(stdout, QStringLiteral("impresso sem marcar %1").arg(id));
            for (;;) {
                pause();
            }
        };
    }

    // The tickets' tables reach a database the suite's other programs made, as at the program's
    // start; an agent that cannot add them says why and stops.
    try {
        fb::Conexao conexao(opcoes.banco);
        conexao.abre();
        CompletaTabelasProprias(conexao);
    } catch (const fb::Erro& e) {
        escreve(stderr, QStringLiteral("controle-mesas-producao: ") + e.mensagem());
        return 1;
    }

    AgenteProducao agente(opcoes);
    agente.Inicia();
    int recebido = 0;
    sigwait(&sinais, &recebido);
    escreve(stderr, QStringLiteral("encerrando (sinal %1)").arg(recebido));
    agente.Para();
    return 0;
}
