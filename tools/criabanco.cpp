// Creates a database from the project's schema, with or without the demo data, on a local file
// (embedded engine) or on a server (host:/path).
#include "lib/uCriaBanco.h"
#include "lib/uPastas.h"
#include "platform/fb/FbErro.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("criabanco"));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Cria um banco de dados novo a partir do esquema do Controle de Mesas."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("banco"),
                                 QStringLiteral("Arquivo local ou servidor:/caminho/DADOS.GDB"));
    const QCommandLineOption demo(QStringLiteral("demo"),
                                  QStringLiteral("Inclui os dados de demonstração."));
    const QCommandLineOption schema(QStringLiteral("schema"),
                                    QStringLiteral("Pasta dos arquivos do esquema."),
                                    QStringLiteral("pasta"), PastaSchema());
    const QCommandLineOption usuario(QStringLiteral("usuario"), QStringLiteral("Usuário."),
                                     QStringLiteral("nome"), QStringLiteral("SYSDBA"));
    const QCommandLineOption senha(QStringLiteral("senha"),
                                   QStringLiteral("Senha (ou a variável ISC_PASSWORD)."),
                                   QStringLiteral("senha"));
    parser.addOptions({demo, schema, usuario, senha});
    parser.process(app);
    if (parser.positionalArguments().size() != 1) {
        parser.showHelp(2);
    }
    const QString banco = parser.positionalArguments().first();
    fb::ParametrosConexao p{
        banco, parser.value(usuario),
        parser.isSet(senha) ? parser.value(senha) : qEnvironmentVariable("ISC_PASSWORD"), 5};
    try {
        PreparaPastaCompartilhada(banco);
        CriaBanco(p, parser.isSet(demo), parser.value(schema));
    } catch (const fb::Erro& e) {
        std::fprintf(stderr, "criabanco: %s\n", qPrintable(e.mensagem()));
        return 1;
    }
    return 0;
}
