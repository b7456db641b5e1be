// Workstation simulator: several processes of this program work the table service of one
// database at the same time, each as a waiter and a cashier would, and the database is then
// checked for what must always hold. See docs/reliability.md.
//
//   simulador --banco 127.0.0.1/3050:/dados/DADOS.GDB --estacoes 8 --segundos 600
#include "platform/fb/FbErro.h"
#include "tools/simulador/uCoordenador.h"
#include "tools/simulador/uTelefoneSimulado.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QTextStream>

namespace {

struct Argumentos {
    QCommandLineOption banco{"banco", "Banco de dados (host/porta:/caminho).", "banco"};
    QCommandLineOption usuario{"usuario", "Usuário do banco.", "usuario", "SYSDBA"};
    QCommandLineOption senha{"senha", "Senha do banco.", "senha", "masterkey"};
    QCommandLineOption estacoes{"estacoes", "Quantas estações.", "n", "4"};
    QCommandLineOption segundos{"segundos", "Por quanto tempo.", "s", "60"};
    QCommandLineOption semente{"semente", "Semente dos sorteios (padrão: o relógio).", "n"};
    QCommandLineOption mesas{"mesas", "Mesas cadastradas, quando o banco tem menos.", "n", "12"};
    // The parts of a child process playing one workstation.
    QCommandLineOption estacao{"estacao", "Marca da estação (processo filho).", "marca"};
    QCommandLineOption largada{"largada", "Início, em ms desde 1970 (processo filho).", "ms"};
    QCommandLineOption fim{"fim", "Fim, em ms desde 1970 (processo filho).", "ms"};
    QCommandLineOption registro{"registro", "Pasta do registro de cada operação (processo filho).",
                                "pasta"};
    // A phone of the order pad, a child process of its own.
    QCommandLineOption telefone{"telefone", "Marca do telefone (processo filho).", "marca"};
    QCommandLineOption web{"web", "Endereço do serviço de pedidos (http://host:porta).", "url"};
    QCommandLineOption usuarioWeb{"usuario-web", "Garçom do telefone.", "usuario"};
    QCommandLineOption senhaWeb{"senha-web", "Senha do garçom do telefone.", "senha"};
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Argumentos a;
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Várias estações trabalhando as mesas de um banco ao mesmo tempo."));
    parser.addHelpOption();
    parser.addOptions({a.banco, a.usuario, a.senha, a.estacoes, a.segundos, a.semente, a.mesas,
                       a.estacao, a.largada, a.fim, a.registro, a.telefone, a.web, a.usuarioWeb,
                       a.senhaWeb});
    parser.process(app);
    QTextStream saida(stdout);
    QTextStream erros(stderr);
    const quint64 semente = parser.isSet(a.semente)
                                ? parser.value(a.semente).toULongLong()
                                : static_cast<quint64>(QDateTime::currentMSecsSinceEpoch());
    if (parser.isSet(a.telefone)) {
        try {
            return ExecutaTelefone(
                {parser.value(a.telefone), parser.value(a.web), parser.value(a.usuarioWeb),
                 parser.value(a.senhaWeb), parser.value(a.largada).toLongLong(),
                 parser.value(a.fim).toLongLong(), semente, parser.value(a.registro)},
                saida);
        } catch (const std::exception& e) {
            erros << "simulador: " << e.what() << Qt::endl;
            return 2;
        }
    }
    if (!parser.isSet(a.banco)) {
        erros << "simulador: falta --banco" << Qt::endl;
        return 2;
    }
    const fb::ParametrosConexao conexao{parser.value(a.banco), parser.value(a.usuario),
                                        parser.value(a.senha)};
    try {
        if (parser.isSet(a.estacao)) {
            return ExecutaEstacao(
                conexao, parser.value(a.estacao), semente, parser.value(a.largada).toLongLong(),
                parser.value(a.fim).toLongLong(), parser.value(a.registro), saida);
        }
        return ExecutaSimulacao({conexao, parser.value(a.estacoes).toInt(),
                                 parser.value(a.segundos).toInt(), semente,
                                 parser.value(a.mesas).toInt()},
                                saida);
    } catch (const fb::Erro& e) {
        erros << "simulador: " << e.mensagem() << Qt::endl;
    } catch (const std::exception& e) {
        erros << "simulador: " << e.what() << Qt::endl;
    }
    return 2;
}
