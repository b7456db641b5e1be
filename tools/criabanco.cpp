// Creates a database from the project's schema, with or without the demo data, on a local file
// (embedded engine) or on a server (host:/path).
#include "platform/fb/FbComando.h"
#include "platform/fb/FbConexao.h"
#include "platform/fb/FbErro.h"
#include "platform/fb/FbTransacao.h"
#include "tools/uScriptSql.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <optional>

namespace {

const QStringList kArquivosSchema{QStringLiteral("tabelas.sql"), QStringLiteral("geradores.sql"),
                                  QStringLiteral("procedimentos.sql"),
                                  QStringLiteral("referencias.sql")};

QString leArquivo(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) {
        throw fb::Erro(QStringLiteral("Não foi possível ler %1: %2").arg(caminho, f.errorString()));
    }
    return QString::fromUtf8(f.readAll());
}

// Structure is committed statement by statement; data goes in one transaction per file.
void executaScript(fb::Conexao& conexao, const QString& caminho) {
    std::optional<fb::Transacao> dados;
    for (const QString& comando : DivideScriptSql(leArquivo(caminho))) {
        if (comando.compare(QLatin1String("COMMIT"), Qt::CaseInsensitive) == 0) {
            if (dados) {
                dados->commit();
                dados.reset();
            }
            continue;
        }
        try {
            if (EhComandoEstrutura(comando)) {
                if (dados) {
                    dados->commit();
                    dados.reset();
                }
                fb::Transacao t(conexao);
                fb::ExecutaTexto(t, comando);
                t.commit();
            } else {
                if (!dados) {
                    dados.emplace(conexao);
                }
                fb::ExecutaTexto(*dados, comando);
            }
        } catch (const fb::Erro& e) {
            throw fb::Erro(QStringLiteral("%1: %2\n%3")
                               .arg(QFileInfo(caminho).fileName(), e.mensagem(), comando.left(300)),
                           e.codigo(), e.sqlState());
        }
    }
    if (dados) {
        dados->commit();
    }
}

// An installed copy finds the schema under share/ beside its bin/ folder; a build, in the sources.
QString pastaSchemaPadrao() {
    const QDir instalada(QCoreApplication::applicationDirPath() +
                         QStringLiteral("/../share/controle-mesas/schema"));
    return instalada.exists() ? instalada.absolutePath() : QStringLiteral(CM_PASTA_SCHEMA);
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
                                    QStringLiteral("pasta"), pastaSchemaPadrao());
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
        if (fb::Conexao::ehLocal(banco)) {
            QDir().mkpath(QFileInfo(banco).absolutePath());
        }
        fb::Conexao::criaBanco(p);
        fb::Conexao conexao(p);
        conexao.abre();
        QStringList arquivos = kArquivosSchema;
        if (parser.isSet(demo)) {
            arquivos << QStringLiteral("demo.sql");
        }
        const QDir pasta(parser.value(schema));
        for (const QString& arquivo : arquivos) {
            executaScript(conexao, pasta.filePath(arquivo));
        }
        conexao.fecha();
    } catch (const fb::Erro& e) {
        std::fprintf(stderr, "criabanco: %s\n", qPrintable(e.mensagem()));
        return 1;
    }
    return 0;
}
