/*
 * Builds a new database from the schema folder's SQL files and adds to any database what the
 * program's own tables lack. CriaBanco creates the empty database, and executaSchema runs the
 * suite's files, the completion and, for a demo, demo.sql on one connection.
 * CompletaTabelasProprias reads a Catalogo once, turns each own file into Passo steps for what is
 * missing, and runs each step in its own transaction. Failures surface as fb::Erro naming the file
 * and the start of the statement.
 */
#include "lib/uCriaBanco.h"

#include "lib/uPastas.h"
#include "lib/uScriptSql.h"
#include "platform/fb/FbComando.h"
#include "platform/fb/FbErro.h"
#include "platform/fb/FbTransacao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <ibase.h>
#include <optional>

namespace {

// The suite's tables, which its other programs also make and read: run on a new database only.
const QStringList kArquivosSuite{QStringLiteral("tabelas.sql"), QStringLiteral("geradores.sql"),
                                 QStringLiteral("procedimentos.sql"),
                                 QStringLiteral("referencias.sql")};
// This program's own tables, completed on any database by CompletaTabelasProprias.
const QStringList kArquivosProprios{QStringLiteral("trilha.sql"), QStringLiteral("producao.sql"),
                                    QStringLiteral("producao_trabalhos.sql"),
                                    QStringLiteral("pedidos_web.sql")};

// Throws fb::Erro, so an unreadable file takes the same path as a database error, including
// CriaBanco's removal of a half-made file.
QString leArquivo(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) {
        throw fb::Erro(QStringLiteral("Não foi possível ler %1: %2").arg(caminho, f.errorString()));
    }
    return QString::fromUtf8(f.readAll());
}

// Structure is committed statement by statement; data goes in one transaction per file.
void executaScript(fb::Conexao& conexao, const QString& caminho) {
    // The open data transaction, if any; data statements gather in it until a COMMIT line, a
    // structure statement or the end of the file.
    std::optional<fb::Transacao> dados;
    for (const QString& comando : DivideScriptSql(leArquivo(caminho))) {
        // A COMMIT line is never sent to the engine: it commits the pending data, and does nothing
        // when none is pending.
        if (comando.compare(QLatin1String("COMMIT"), Qt::CaseInsensitive) == 0) {
            if (dados) {
                dados->commit();
                dados.reset();
            }
            continue;
        }
        try {
            if (EhComandoEstrutura(comando)) {
                // Pending data is committed first so the statements take effect in the file's
                // order; the structure statement is then committed at once on its own.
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
            // Keeps the engine's code and SQLSTATE while naming the file and the first 300
            // characters of the statement.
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

namespace {

// One statement the completion runs, and what it adds ("TABELA", "TABELA.COLUNA", an index's
// name...).
struct Passo {
    QString arquivo;
    QString comando;
    QString falta;
};

const QRegularExpression& criaTabela() {
    // The greedy (.*), with dots matching newlines, takes all from the first '(' to the last ')':
    // for create table T (A int, B numeric(15,2)) it captures T and A int, B numeric(15,2).
    static const QRegularExpression r(
        QStringLiteral(R"(^CREATE\s+TABLE\s+("[^"]+"|\w+)\s*\((.*)\)\s*$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return r;
}

const QRegularExpression& criaObjeto() {
    // Matches only the head of a statement and captures the kind and the name, so create unique
    // desc index IX_A on T (A) gives INDEX and IX_A.
    static const QRegularExpression r(
        QStringLiteral(
            R"(^(?:RE)?CREATE(?:\s+OR\s+ALTER)?\s+(?:UNIQUE\s+)?)"
            R"((?:(?:ASC|ASCENDING|DESC|DESCENDING)\s+)?)"
            R"((INDEX|SEQUENCE|GENERATOR|TRIGGER|PROCEDURE|VIEW|EXCEPTION)\s+("[^"]+"|\w+))"),
        QRegularExpression::CaseInsensitiveOption);
    return r;
}

// The name as the catalogue keeps it: a quoted name as written, any other in capitals.
QString nomeCatalogo(const QString& nome) {
    // "Mesa" keeps its case as Mesa while mesa becomes MESA, the form in which the catalogue holds
    // them.
    if (nome.startsWith(QLatin1Char('"'))) {
        return nome.mid(1, nome.size() - 2);
    }
    return nome.toUpper();
}

// The parts of a create table's list split at its own commas, not at those inside parentheses
// or quotes.
QStringList partesTabela(const QString& lista) {
    QStringList partes;
    QString atual;
    int nivel = 0;
    QChar aspa;
    for (const QChar c : lista) {
        // Inside quotes only the same quote ends them; a doubled quote closes and reopens, so its
        // contents still never split.
        if (!aspa.isNull()) {
            aspa = c == aspa ? QChar() : aspa;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            aspa = c;
        } else if (c == QLatin1Char('(')) {
            ++nivel;
        } else if (c == QLatin1Char(')')) {
            --nivel;
        } else if (c == QLatin1Char(',') && nivel == 0) {
            partes << atual.trimmed();
            atual.clear();
            continue;
        }
        atual += c;
    }
    // The text after the last comma is the final part; an empty list yields one empty part, which
    // nomeColuna rejects for having no name.
    partes << atual.trimmed();
    return partes;
}

// A column's definition, or nothing for a table constraint.
std::optional<QString> nomeColuna(const QString& parte) {
    static const QRegularExpression primeira(QStringLiteral(R"(^("[^"]+"|\w+))"));
    const QString nome = primeira.match(parte).captured(1);
    static const QStringList restricoes{QStringLiteral("CONSTRAINT"), QStringLiteral("PRIMARY"),
                                        QStringLiteral("UNIQUE"), QStringLiteral("FOREIGN"),
                                        QStringLiteral("CHECK")};
    // A part starting with a table constraint's keyword is no column, so constraints of an
    // existing table are never added.
    if (nome.isEmpty() || restricoes.contains(nome.toUpper())) {
        return std::nullopt;
    }
    return nomeCatalogo(nome);
}

// What the database has: the names of its relations, indexes, sequences, triggers, procedures
// and exceptions and the columns of its user relations, read by one statement, so that checking a
// complete database costs one prepare whatever our files hold.
class Catalogo {
public:
    explicit Catalogo(fb::Conexao& conexao) {
        fb::Transacao t(conexao, fb::Transacao::Modo::Leitura);
        // The left join takes fields only of non-system relations, so a system relation gives one
        // row with a null column and a user relation one row per column; varchar(9) gives the
        // first column room for nine-letter kinds such as PROCEDURE, and trim removes the blanks
        // of the catalogue's padded names.
        fb::Comando c(
            t, QStringLiteral(
                   "select cast('TABLE' as varchar(9)), trim(r.rdb$relation_name), "
                   "trim(f.rdb$field_name) from rdb$relations r left join rdb$relation_fields f "
                   "on f.rdb$relation_name = r.rdb$relation_name "
                   "and coalesce(r.rdb$system_flag, 0) = 0 "
                   "union all select 'INDEX', trim(rdb$index_name), null from rdb$indices "
                   "union all select 'SEQUENCE', trim(rdb$generator_name), null "
                   "from rdb$generators "
                   "union all select 'TRIGGER', trim(rdb$trigger_name), null from rdb$triggers "
                   "union all select 'PROCEDURE', trim(rdb$procedure_name), null "
                   "from rdb$procedures "
                   "union all select 'EXCEPTION', trim(rdb$exception_name), null "
                   "from rdb$exceptions"));
        c.executa();
        while (c.proxima()) {
            const QString nome = c.valor(1).toString();
            mNomes[c.valor(0).toString()].insert(nome);
            if (!c.valor(2).isNull()) {
                mColunas[nome].insert(c.valor(2).toString());
            }
        }
        t.commit();
    }

    // tipo as a create statement names it: a view is a relation, a generator a sequence.
    bool existe(const QString& tipo, const QString& nome) const {
        static const QHash<QString, QString> grupos{
            {QStringLiteral("VIEW"), QStringLiteral("TABLE")},
            {QStringLiteral("GENERATOR"), QStringLiteral("SEQUENCE")}};
        const QString maiusculo = tipo.toUpper();
        // An unknown kind gives an empty set and so false; names match exactly, which is why
        // callers pass them through nomeCatalogo.
        return mNomes.value(grupos.value(maiusculo, maiusculo)).contains(nome);
    }

    QSet<QString> colunas(const QString& tabela) const { return mColunas.value(tabela); }

private:
    QHash<QString, QSet<QString>> mNomes;
    QHash<QString, QSet<QString>> mColunas;
};

// What one of our files adds to the database as it is.
QList<Passo> passosArquivo(const Catalogo& catalogo, const QString& arquivo,
                           const QString& caminho) {
    QList<Passo> passos;
    // Unset until the file's first create table; then whether that table was missing and is
    // created here.
    std::optional<bool> primeiraTabelaCriada;
    for (const QString& comando : DivideScriptSql(leArquivo(caminho))) {
        if (comando.compare(QLatin1String("COMMIT"), Qt::CaseInsensitive) == 0) {
            continue;
        }
        const QRegularExpressionMatch tabela = criaTabela().match(comando);
        if (tabela.hasMatch()) {
            const QString nome = nomeCatalogo(tabela.captured(1));
            const bool falta = !catalogo.existe(QStringLiteral("TABLE"), nome);
            if (!primeiraTabelaCriada) {
                primeiraTabelaCriada = falta;
            }
            if (falta) {
                passos.append({arquivo, comando, nome});
                continue;
            }
            // The table exists: each listed column the catalogue lacks becomes an alter step, e.g.
            // a missing OBS varchar(100) of T gives alter table T add OBS varchar(100), with falta
            // T.OBS.
            const QSet<QString> existentes = catalogo.colunas(nome);
            for (const QString& parte : partesTabela(tabela.captured(2))) {
                const std::optional<QString> coluna = nomeColuna(parte);
                if (coluna && !existentes.contains(*coluna)) {
                    passos.append({arquivo,
                                   QStringLiteral("alter table %1 add %2").arg(nome, parte),
                                   nome + QLatin1Char('.') + *coluna});
                }
            }
            continue;
        }
        const QRegularExpressionMatch objeto = criaObjeto().match(comando);
        if (objeto.hasMatch()) {
            const QString nome = nomeCatalogo(objeto.captured(2));
            if (!catalogo.existe(objeto.captured(1), nome)) {
                passos.append({arquivo, comando, nome});
            }
            continue;
        }
        // Any other statement (data, grants) follows the file's first table: it runs only when
        // that table is created here, never before it, nor in a file whose first table exists or
        // that has none, and it names nothing missing.
        if (primeiraTabelaCriada.value_or(false)) {
            passos.append({arquivo, comando, {}});
        }
    }
    return passos;
}

// The engine refused a change of the schema to this user.
bool semPermissao(const fb::Erro& e) {
    return e.sqlState() == QLatin1String("28000") ||
           (e.sqlState() == QLatin1String("42000") && e.codigo() == isc_no_meta_update);
}

void executaPasso(fb::Conexao& conexao, const Passo& passo) {
    // Each step is committed on its own, so the steps before a failing one stay in the database.
    fb::Transacao t(conexao);
    fb::ExecutaTexto(t, passo.comando);
    t.commit();
}

void executaSchema(const fb::ParametrosConexao& parametros, bool demo, const QString& pasta) {
    fb::Conexao conexao(parametros);
    conexao.abre();
    for (const QString& arquivo : kArquivosSuite) {
        ExecutaScriptSchema(conexao, arquivo, pasta);
    }
    // The completion comes after the suite's files, so its catalogue already holds the suite's
    // objects.
    CompletaTabelasProprias(conexao, pasta);
    if (demo) {
        ExecutaScriptSchema(conexao, QStringLiteral("demo.sql"), pasta);
    }
    conexao.fecha();
}

} // namespace

QStringList CompletaTabelasProprias(fb::Conexao& conexao, const QString& pastaSchema) {
    QList<Passo> passos;
    // The catalogue is read once before any step runs, so every file is judged against the
    // database as it was on entry, not as earlier steps left it.
    const Catalogo catalogo(conexao);
    for (const QString& arquivo : kArquivosProprios) {
        passos += passosArquivo(catalogo, arquivo, QDir(pastaSchema).filePath(arquivo));
    }
    QStringList faltas;
    // Gathered before anything runs, so a refusal can name all that is missing, even what comes
    // after the failing step.
    for (const Passo& passo : passos) {
        if (!passo.falta.isEmpty()) {
            faltas << passo.falta;
        }
    }
    for (const Passo& passo : passos) {
        try {
            executaPasso(conexao, passo);
        } catch (const fb::Erro& e) {
            // A refusal becomes a message naming what is missing and the connected user in
            // capitals; any other failure keeps its code and SQLSTATE and names the file and the
            // statement's start.
            if (semPermissao(e)) {
                throw fb::Erro(
                    QStringLiteral("O banco de dados precisa ser completado para esta versão do "
                                   "programa (%1), e o usuário %2 não tem permissão para alterar "
                                   "a estrutura do banco. Abra o programa uma vez com o usuário "
                                   "dono do banco de dados (em geral SYSDBA; no config.ini, "
                                   "USUARIO e SENHA); depois os demais usuários podem usá-lo.\n\n"
                                   "%3")
                        .arg(faltas.join(QStringLiteral(", ")),
                             conexao.parametros().usuario.toUpper(), e.mensagem()));
            }
            throw fb::Erro(QStringLiteral("%1: %2\n%3")
                               .arg(passo.arquivo, e.mensagem(), passo.comando.left(300)),
                           e.codigo(), e.sqlState());
        }
    }
    // Statements with no name of their own run but are not listed; a complete database gives an
    // empty list.
    return faltas;
}

QString PastaSchema() {
    return CopiaInstalada() ? PastaDadosInstalados() + QStringLiteral("/schema")
                            : QStringLiteral(CM_PASTA_SCHEMA);
}

void CriaBanco(const fb::ParametrosConexao& parametros, bool demo, const QString& pastaSchema) {
    // Only a local file gets its folder made beforehand and is removed on failure; a database on a
    // server stays as far as it was made.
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
