// Workstation simulator: several processes of this program work the table service of one
// database at the same time, each as a waiter and a cashier would, and the database is then
// checked for what must always hold. See docs/reliability.md.
//
//   simulador --banco 127.0.0.1/3050:/dados/DADOS.GDB --estacoes 8 --segundos 600
//   simulador --falhas estacao,servidor,rede,impressora,telefone --intervalo 10 --telefones 2
#include "platform/fb/FbErro.h"
#include "tools/simulador/uCoordenador.h"
#include "tools/simulador/uCoordenadorFalhas.h"
#include "tools/simulador/uTelefoneSimulado.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QTextStream>

namespace {

// Holds the options of every role the one program can take: a parent run against a given database,
// a fault run that builds its own environment, and child processes playing one workstation or one
// phone. Options given a fourth argument have a default; the others read as an empty string when
// unset, so a number parsed from them is 0.
struct Argumentos {
    QCommandLineOption banco{"banco", "Banco de dados (host/porta:/caminho).", "banco"};
    QCommandLineOption usuario{"usuario", "Usuário do banco.", "usuario", "SYSDBA"};
    QCommandLineOption senha{"senha", "Senha do banco.", "senha", "masterkey"};
    QCommandLineOption estacoes{"estacoes", "Quantas estações.", "n", "4"};
    QCommandLineOption segundos{"segundos", "Por quanto tempo.", "s", "60"};
    // No default on purpose of the parser: main falls back to the clock in milliseconds, so a run
    // repeats its draws only when the seed is passed.
    QCommandLineOption semente{"semente", "Semente dos sorteios (padrão: o relógio).", "n"};
    QCommandLineOption mesas{"mesas", "Mesas cadastradas, quando o banco tem menos.", "n", "12"};
    // The parts of a child process playing one workstation.
    QCommandLineOption estacao{"estacao", "Marca da estação (processo filho).", "marca"};
    // Read with toLongLong, so a missing or malformed value becomes 0 rather than an error.
    QCommandLineOption largada{"largada", "Início, em ms desde 1970 (processo filho).", "ms"};
    QCommandLineOption fim{"fim", "Fim, em ms desde 1970 (processo filho).", "ms"};
    // A run with faults, in an environment of its own (needs root).
    QCommandLineOption falhas{"falhas",
                              "Roda com falhas destes tipos, separados por vírgula: estacao, "
                              "servidor, rede, impressora, telefone. Monta o próprio ambiente "
                              "(rede isolada, servidor Firebird, CUPS, agente de produção e "
                              "serviço web); dispensa --banco e precisa de root.",
                              "tipos"};
    QCommandLineOption intervalo{"intervalo", "Segundos entre duas falhas do mesmo tipo.", "s",
                                 "10"};
    QCommandLineOption pausa{"pausa", "Espera média de uma estação entre duas ações, em ms.", "ms",
                             "0"};
    QCommandLineOption telefones{"telefones", "Quantos telefones (com --falhas).", "n", "2"};
    QCommandLineOption registro{
        "registro", "Pasta dos registros da execução (padrão: uma nova em /tmp).", "pasta"};
    QCommandLineOption agente{"agente-producao", "O agente de produção (padrão: ao lado).",
                              "programa"};
    QCommandLineOption web{"servico-web", "O serviço web (padrão: ao lado).", "programa"};
    // The parts of a child process playing one phone.
    QCommandLineOption telefone{"telefone", "Marca do telefone (processo filho).", "marca"};
    QCommandLineOption enderecoWeb{"web", "Endereço do serviço web (processo filho).", "url"};
    QCommandLineOption usuarioWeb{"usuario-web", "Garçom do telefone (processo filho).", "nome"};
    QCommandLineOption senhaWeb{"senha-web", "Senha do garçom (processo filho).", "senha"};
};

// A program built beside this one's folder (tools/ holds the simulator's folder).
QString aoLado(const QString& nome) {
    // Example: with the simulator in /build/tools/simulador, "controle-mesas-web" gives
    // /build/tools/simulador/../controle-mesas-web, which resolves to
    // /build/tools/controle-mesas-web.
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../") + nome);
}

// Runs one of the modes; an error that stops it is written out and ends the run with 2.
template <typename Modo> int executaModo(QTextStream& erros, Modo modo) {
    // The mode's own return value passes through unchanged; fb::Erro is caught first so its
    // mensagem() is what gets written.
    try {
        return modo();
    } catch (const fb::Erro& e) {
        erros << "simulador: " << e.mensagem() << Qt::endl;
    } catch (const std::exception& e) {
        erros << "simulador: " << e.what() << Qt::endl;
    }
    // Reached only after a caught exception, so a failed run ends with the same code 2 as a bad
    // command line.
    return 2;
}

} // namespace

// Picks one mode in a fixed order: phone child, fault run, then the two modes that need --banco
// (workstation child or parent simulation).
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Argumentos a;
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Várias estações trabalhando as mesas de um banco ao mesmo tempo."));
    parser.addHelpOption();
    parser.addOptions({a.banco,      a.usuario,  a.senha,   a.estacoes, a.segundos, a.semente,
                       a.mesas,      a.estacao,  a.largada, a.fim,      a.falhas,   a.intervalo,
                       a.telefones,  a.registro, a.agente,  a.web,      a.telefone, a.enderecoWeb,
                       a.usuarioWeb, a.senhaWeb, a.pausa});
    parser.process(app);
    QTextStream saida(stdout);
    QTextStream erros(stderr);
    // Computed once and handed to whichever mode runs, so one seed describes the whole run.
    const quint64 semente = parser.isSet(a.semente)
                                ? parser.value(a.semente).toULongLong()
                                : static_cast<quint64>(QDateTime::currentMSecsSinceEpoch());
    // Checked first because a phone child talks to the web service at --web and never opens the
    // database, so it needs no --banco.
    if (parser.isSet(a.telefone)) {
        return executaModo(erros, [&] {
            return ExecutaTelefone(
                {parser.value(a.telefone), parser.value(a.enderecoWeb), parser.value(a.usuarioWeb),
                 parser.value(a.senhaWeb), parser.value(a.largada).toLongLong(),
                 parser.value(a.fim).toLongLong(), semente, parser.value(a.registro)},
                saida);
        });
    }
    if (parser.isSet(a.falhas)) {
        // An empty result means a name outside the known list; it is refused before any
        // environment is built.
        const auto tipos = LeTiposFalha(parser.value(a.falhas));
        if (!tipos) {
            erros << "simulador: tipo de falha desconhecido em --falhas " << parser.value(a.falhas)
                  << Qt::endl;
            return 2;
        }
        return executaModo(erros, [&] {
            return ExecutaFalhas(
                {parser.value(a.estacoes).toInt(), parser.value(a.telefones).toInt(),
                 parser.value(a.segundos).toInt(), parser.value(a.intervalo).toInt(), semente,
                 parser.value(a.mesas).toInt(), *tipos, parser.value(a.registro),
                 parser.isSet(a.agente) ? parser.value(a.agente)
                                        : aoLado(QStringLiteral("controle-mesas-producao")),
                 parser.isSet(a.web) ? parser.value(a.web)
                                     : aoLado(QStringLiteral("controle-mesas-web")),
                 parser.value(a.pausa).toInt()},
                saida);
        });
    }
    // Only the workstation child and the parent simulation remain, and both open the database
    // directly.
    if (!parser.isSet(a.banco)) {
        erros << "simulador: falta --banco" << Qt::endl;
        return 2;
    }
    // Only three fields are given; the fourth (5 in criabanco) keeps its default here.
    const fb::ParametrosConexao conexao{parser.value(a.banco), parser.value(a.usuario),
                                        parser.value(a.senha)};
    return executaModo(erros, [&] {
        // --estacao marks a child playing one workstation between largada and fim; without it this
        // process is the parent, which takes the station count and duration instead.
        if (parser.isSet(a.estacao)) {
            return ExecutaEstacao(conexao, parser.value(a.estacao), semente,
                                  parser.value(a.largada).toLongLong(),
                                  parser.value(a.fim).toLongLong(), parser.value(a.registro),
                                  parser.value(a.pausa).toInt(), saida);
        }
        return ExecutaSimulacao({conexao, parser.value(a.estacoes).toInt(),
                                 parser.value(a.segundos).toInt(), semente,
                                 parser.value(a.mesas).toInt(), parser.value(a.pausa).toInt()},
                                saida);
    });
}
