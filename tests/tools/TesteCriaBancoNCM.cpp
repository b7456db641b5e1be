// criabanco's option for installers: the new database's NCM table loaded from the official list,
// and a list that cannot be read stopping it before anything is created.
#include "platform/fb/FbComando.h"
#include "platform/fb/FbConexao.h"
#include "platform/fb/FbTransacao.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Three entries, though the test expects only two to be loaded: the two-digit "01" entry does not
// reach the table, and codes are stored with their dots removed (0101.21.00 becomes 01012100). One
// entry has an empty "Data_Fim".
const QByteArray kLista = R"({"Nomenclaturas": [
  {"Codigo": "01", "Descricao": "Animais vivos.", "Data_Inicio": "01/04/2022",
   "Data_Fim": "31/12/9999"},
  {"Codigo": "0101.21.00", "Descricao": "-- Reprodutores de raça pura",
   "Data_Inicio": "01/04/2022", "Data_Fim": "31/12/9999"},
  {"Codigo": "2203.00.00", "Descricao": "Cervejas de malte", "Data_Inicio": "01/04/2022",
   "Data_Fim": ""}]})";

struct Execucao {
    int saida;
    QString mensagens;
};

// Runs the criabanco binary at CM_CRIABANCO and waits up to 120 seconds for it to finish. Standard
// output and standard error are joined, in that order, so a test can search one text for either.
Execucao criabanco(const QStringList& argumentos) {
    QProcess p;
    p.start(QStringLiteral(CM_CRIABANCO), argumentos);
    EXPECT_TRUE(p.waitForFinished(120000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
}

class CriaBancoNCM : public ::testing::Test {
protected:
    // Writes the content to a file in the test's temporary folder and answers its full path. A
    // failed open is recorded as a test failure, but the path is still answered.
    QString arquivo(const QString& nome, const QByteArray& conteudo) const {
        QFile f(pasta.filePath(nome));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
        return f.fileName();
    }
    QTemporaryDir pasta;
};

TEST_F(CriaBancoNCM, BancoNovoComATabelaNCMOficial) {
    const QString banco = pasta.filePath(QStringLiteral("DADOS.FDB"));
    const Execucao e = criabanco(
        {banco, "--senha", "masterkey", "--ncm", arquivo(QStringLiteral("ncm.json"), kLista)});
    ASSERT_EQ(e.saida, 0) << e.mensagens.toStdString();
    EXPECT_EQ(e.mensagens.trimmed(), QStringLiteral("criabanco: 2 códigos NCM carregados."));
    fb::Conexao conexao({banco, QStringLiteral("SYSDBA"), QStringLiteral("masterkey")});
    conexao.abre();
    {
        // The read-only transaction lives in its own block so it is gone before the connection is
        // closed.
        fb::Transacao t(conexao, fb::Transacao::Modo::Leitura);
        fb::Comando q(t, "select codigo, descricao from ncm order by codigo");
        q.executa();
        QStringList linhas;
        while (q.proxima()) {
            linhas << q.valor(0).toString() + ' ' + q.valor(1).toString();
        }
        EXPECT_EQ(linhas, QStringList({"01012100 -- Reprodutores de raça pura",
                                       "22030000 Cervejas de malte"}));
    }
    conexao.fecha();
}

// Each case names its own database file, so a file left by one case cannot hide another case's
// result. The broken list is the valid one cut to its first 60 bytes, and the missing one is a
// path that is never written.
TEST_F(CriaBancoNCM, ListaQueNaoSeLeNaoCriaOBanco) {
    const struct {
        const char* caso;
        QString lista;
        QString motivo;
    } casos[]{
        {"broken", arquivo(QStringLiteral("quebrado.json"), kLista.left(60)),
         "o arquivo não é um JSON válido"},
        {"empty", arquivo(QStringLiteral("vazio.json"), {}), "o arquivo está vazio."},
        {"missing", pasta.filePath(QStringLiteral("nao-existe.json")),
         "não foi possível ler o arquivo"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QString banco = pasta.filePath(QStringLiteral("%1.FDB").arg(c.caso));
        const Execucao e = criabanco({banco, "--senha", "masterkey", "--ncm", c.lista});
        EXPECT_EQ(e.saida, 1);
        EXPECT_TRUE(e.mensagens.contains(c.motivo)) << e.mensagens.toStdString();
        // The database must not exist afterwards, so the list has to be read and rejected before
        // anything is created.
        EXPECT_FALSE(QFile::exists(banco));
    }
}

} // namespace
