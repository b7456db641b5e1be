// Workstation simulator: several processes of this program work the table service of one
// database at the same time, each as a waiter and a cashier would, and the database is then
// checked for what must always hold. See docs/reliability.md.
//
//   simulador --banco 127.0.0.1/3050:/dados/DADOS.GDB --estacoes 8 --segundos 600
#include "platform/fb/FbErro.h"
#include "tools/simulador/uCoordenador.h"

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
                       a.estacao, a.largada, a.fim});
    parser.process(app);
    QTextStream saida(stdout);
    QTextStream erros(stderr);
    if (!parser.isSet(a.banco)) {
        erros << "simulador: falta --banco" << Qt::endl;
        return 2;
    }
    const fb::ParametrosConexao conexao{parser.value(a.banco), parser.value(a.usuario),
                                        parser.value(a.senha)};
    const quint64 semente = parser.isSet(a.semente)
                                ? parser.value(a.semente).toULongLong()
                                : static_cast<quint64>(QDateTime::currentMSecsSinceEpoch());
    try {
        if (parser.isSet(a.estacao)) {
            return ExecutaEstacao(conexao, parser.value(a.estacao), semente,
                                  parser.value(a.largada).toLongLong(),
                                  parser.value(a.fim).toLongLong(), saida);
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
