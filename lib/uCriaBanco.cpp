#include "lib/uCriaBanco.h"

#include "lib/uScriptSql.h"
#include "platform/fb/FbComando.h"
#include "platform/fb/FbErro.h"
#include "platform/fb/FbTransacao.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>

namespace {

const QStringList kArquivosSchema{
    QStringLiteral("tabelas.sql"),     QStringLiteral("geradores.sql"),
    QStringLiteral("trilha.sql"),      QStringLiteral("procedimentos.sql"),
    QStringLiteral("referencias.sql"), QStringLiteral("producao.sql"),
    QStringLiteral("pedidos_web.sql")};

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

} // namespace

void ExecutaScriptSchema(fb::Conexao& conexao, const QString& arquivo, const QString& pastaSchema) {
    executaScript(conexao, QDir(pastaSchema).filePath(arquivo));
}

void CompletaSchema(fb::Conexao& conexao, const QString& tabela, const QString& arquivo,
                    const QString& pastaSchema) {
    bool existe = false;
    {
        fb::Transacao t(conexao, fb::Transacao::Modo::Leitura);
        fb::Comando c(t, QStringLiteral("select 1 from rdb$relations "
                                        "where rdb$relation_name = :pTabela"));
        c.define(QStringLiteral("pTabela"), tabela);
        c.executa();
        existe = c.proxima();
    }
    if (!existe) {
        ExecutaScriptSchema(conexao, arquivo, pastaSchema);
    }
}

namespace {

void executaSchema(const fb::ParametrosConexao& parametros, bool demo, const QString& pasta) {
    fb::Conexao conexao(parametros);
    conexao.abre();
    QStringList arquivos = kArquivosSchema;
    if (demo) {
        arquivos << QStringLiteral("demo.sql");
    }
    for (const QString& arquivo : arquivos) {
        ExecutaScriptSchema(conexao, arquivo, pasta);
    }
    conexao.fecha();
}

} // namespace

QString PastaSchema() {
    const QDir instalada(QCoreApplication::applicationDirPath() +
                         QStringLiteral("/../share/controle-mesas/schema"));
    return instalada.exists() ? instalada.absolutePath() : QStringLiteral(CM_PASTA_SCHEMA);
}

void CriaBanco(const fb::ParametrosConexao& parametros, bool demo, const QString& pastaSchema) {
    const bool local = fb::Conexao::ehLocal(parametros.banco);
    if (local) {
        QDir().mkpath(QFileInfo(parametros.banco).absolutePath());
    }
    fb::Conexao::criaBanco(parametros);
    try {
        executaSchema(parametros, demo, pastaSchema);
    } catch (const fb::Erro&) {
        // A database without its whole schema would be opened at the next start as if it were
        // sound; the file is new, so nothing of the user's goes with it.
        if (local) {
            QFile::remove(parametros.banco);
        }
        throw;
    }
}
