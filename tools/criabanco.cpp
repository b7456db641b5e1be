// Creates a database from the project's schema, with or without the demo data, on a local file
// (embedded engine) or on a server (host:/path); optionally with the official NCM list.
#include "data/uDigestoProdutos.h"
#include "data/uTabelaNCM.h"
#include "lib/uCriaBanco.h"
#include "lib/uPastas.h"
#include "lib/uSenhaBanco.h"
#include "platform/fb/FbConexao.h"
#include "platform/fb/FbErro.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <stdexcept>

namespace {

// The server answers a database in a folder it lacks with the engine's English; the folder is the
// server's, which the administrator makes there (the embedded engine's is made here).
QString motivo(const fb::Erro& e, const QString& banco) {
    if (!fb::Conexao::ehLocal(banco) && e.mensagem().contains(QLatin1String("\"open O_CREAT\"")) &&
        e.mensagem().contains(QLatin1String("No such file or directory"))) {
        const QString pasta = QFileInfo(banco.section(QLatin1Char(':'), 1)).path();
        return QStringLiteral("a pasta %1 não existe no servidor. Crie-a lá, para o usuário do "
                              "servidor Firebird (sudo install -d -o firebird -g firebird %1), e "
                              "tente de novo.")
            .arg(pasta);
    }
    return e.mensagem();
}

} // namespace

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
                                   QStringLiteral("Senha (vista por todos em ps: prefira "
                                                  "--arquivo-senha ou a variável ISC_PASSWORD)."),
                                   QStringLiteral("senha"));
    const QCommandLineOption arquivoSenha(
        QStringLiteral("arquivo-senha"),
        QStringLiteral("Arquivo cuja primeira linha é a senha; sem ela, a variável ISC_PASSWORD."),
        QStringLiteral("arquivo"));
    const QCommandLineOption ncm(
        QStringLiteral("ncm"),
        QStringLiteral("Carrega na tabela NCM a lista oficial de códigos NCM (JSON)."),
        QStringLiteral("arquivo"));
    parser.addOptions({demo, schema, usuario, senha, arquivoSenha, ncm});
    parser.process(app);
    if (parser.positionalArguments().size() != 1) {
        parser.showHelp(2);
    }
    const QString banco = parser.positionalArguments().first();
    fb::ParametrosConexao p{banco, parser.value(usuario), {}, 5};
    try {
        p.senha =
            parser.isSet(senha) ? parser.value(senha) : SenhaBanco(parser.value(arquivoSenha), {});
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "criabanco: %s\n", e.what());
        return 1;
    }
    // The list is read before anything is created: a file that is not the list creates nothing.
    QList<CodigoNCM> codigosNcm;
    if (parser.isSet(ncm)) {
        try {
            QFile arquivo(parser.value(ncm));
            if (!arquivo.open(QIODevice::ReadOnly)) {
                throw std::runtime_error(QStringLiteral("não foi possível ler o arquivo (%1).")
                                             .arg(arquivo.errorString())
                                             .toStdString());
            }
            codigosNcm = LeListaNCM(arquivo.readAll(), QDate::currentDate());
        } catch (const std::runtime_error& e) {
            std::fprintf(stderr, "criabanco: tabela NCM %s: %s\n", qPrintable(parser.value(ncm)),
                         e.what());
            return 1;
        }
    }
    try {
        PreparaPastaCompartilhada(banco);
        CriaBanco(p, parser.isSet(demo), parser.value(schema));
        // The demo products carry the digest the program stores when it saves a product.
        if (parser.isSet(demo)) {
            GravaDigestoProdutos(p);
        }
        if (!codigosNcm.isEmpty()) {
            fb::Conexao conexao(p);
            conexao.abre();
            std::printf("criabanco: %d códigos NCM carregados.\n",
                        SubstituiTabelaNCM(conexao, codigosNcm));
            conexao.fecha();
        }
    } catch (const fb::Erro& e) {
        std::fprintf(stderr, "criabanco: %s\n", qPrintable(motivo(e, banco)));
        return 1;
    }
    return 0;
}
