// Every path of the database layer gives back the library objects it took, when any one library
// call fails: each call of a short piece of work is made to fail in turn, and the count of objects
// the handles hold must come back to where it was.
#include "platform/fb/FbApi.h"
#include "platform/fb/FbComando.h"
#include "platform/fb/FbConexao.h"
#include "platform/fb/FbErro.h"
#include "platform/fb/FbTransacao.h"
#include "tests/apoio/uBancoTeste.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <ibase.h>

namespace {

// Longer than one blob segment, so that writing and reading it take more than one call.
const QString kNotaLonga = QString(40000, QLatin1Char('n'));

void escreve(const fb::ParametrosConexao& p) {
    fb::Conexao c(p);
    c.abre();
    fb::Transacao t(c);
    fb::Comando insere(t, "insert into T_NOTAS (ID, NOTA) values (:pID, :pNota)");
    insere.define("pID", 1);
    insere.define("pNota", kNotaLonga);
    insere.executa();
    // Other value types: the input message is built again.
    insere.define("pID", QStringLiteral("1"));
    insere.define("pNota", QVariant());
    insere.executa();
    t.commit();
    c.fecha();
}

void le(const fb::ParametrosConexao& p) {
    fb::Conexao c(p);
    c.abre();
    fb::Transacao t(c, fb::Transacao::Modo::Leitura);
    fb::Comando consulta(t, "select ID, NOTA from T_NOTAS where ID = 0");
    consulta.executa();
    while (consulta.proxima()) {
        if (consulta.valor("NOTA").toString() != kNotaLonga) {
            throw fb::Erro(QStringLiteral("nota lida diferente da gravada"));
        }
    }
    t.commit();
}

// A read left open while the server is lost, then a new transaction on the same connection.
void retoma(const fb::ParametrosConexao& p) {
    fb::Conexao c(p);
    c.abre();
    fb::Transacao t(c, fb::Transacao::Modo::Leitura);
    fb::Comando consulta(t, "select ID from T_NOTAS");
    consulta.executa();
    consulta.proxima();
    c.reconecta();
    fb::Transacao outra(c);
    fb::Comando(outra, "select ID from T_NOTAS where ID = 0").executa();
    outra.commit();
}

struct Caso {
    const char* nome;
    void (*roteiro)(const fb::ParametrosConexao&);
};

const Caso kCasos[] = {{"escrita", escreve}, {"leitura", le}, {"retomada", retoma}};

class FbObjetos : public ::testing::Test {
protected:
    void SetUp() override {
        {
            fb::Transacao t(banco.conexao());
            fb::ExecutaTexto(t, "create table T_NOTAS (ID integer, NOTA blob sub_type text)");
            t.commit();
        }
        fb::Transacao t(banco.conexao());
        fb::Comando insere(t, "insert into T_NOTAS (ID, NOTA) values (0, :pNota)");
        insere.define("pNota", kNotaLonga);
        insere.executa();
        insere.executa();
        t.commit();
    }
    void TearDown() override { fb::api::falhaNaChamada(0, 0); }

    // Makes the n-th call of the piece of work fail, for n = 1, 2, ... until the work makes fewer
    // calls; each time, every object taken must have been given back. Answers how many calls the
    // work makes.
    quint64 falhaCadaChamada(const std::function<void()>& trabalho, intptr_t codigo,
                             const char* nome) {
        for (quint64 n = 1;; ++n) {
            const qint64 antes = fb::api::objetosPresos();
            fb::api::falhaNaChamada(n, codigo);
            try {
                trabalho();
            } catch (const fb::Erro&) {
                // A failure on the way is the point; a reconnection may also get past it.
            }
            const bool disparou = fb::api::falhaNaChamada(0, 0) == 0;
            EXPECT_EQ(fb::api::objetosPresos(), antes)
                << nome << ", código " << codigo << ": objetos presos após falha na chamada " << n;
            if (!disparou) {
                return n - 1;
            }
        }
    }

    BancoTeste banco;
};

} // namespace

TEST_F(FbObjetos, OsObjetosSaoContadosEnquantoPresos) {
    const qint64 antes = fb::api::objetosPresos();
    {
        fb::Transacao t(banco.conexao());
        fb::Comando consulta(t, "select NOTA from T_NOTAS");
        consulta.executa();
        EXPECT_GE(fb::api::objetosPresos(), antes + 4) << "transaction, statement, its metadata";
    }
    EXPECT_EQ(fb::api::objetosPresos(), antes);
}

TEST_F(FbObjetos, FalhaEmQualquerChamadaDevolveOQueFoiTomado) {
    const fb::ParametrosConexao parametros = banco.conexao().parametros();
    for (const Caso& caso : kCasos) {
        SCOPED_TRACE(caso.nome);
        ASSERT_NO_THROW(caso.roteiro(parametros)) << "the work must pass when nothing fails";
        for (const intptr_t codigo : {isc_random, isc_network_error}) {
            const quint64 chamadas =
                falhaCadaChamada([&] { caso.roteiro(parametros); }, codigo, caso.nome);
            EXPECT_GT(chamadas, 20u) << "the work did not reach the library";
        }
    }
}

TEST_F(FbObjetos, FalhaAoCriarUmBancoDevolveOQueFoiTomado) {
    QTemporaryDir pasta;
    int numero = 0;
    const auto cria = [&] {
        fb::ParametrosConexao p = banco.conexao().parametros();
        p.banco = pasta.filePath(QStringLiteral("NOVO%1.FDB").arg(++numero));
        fb::Conexao::criaBanco(p);
    };
    EXPECT_GT(falhaCadaChamada(cria, isc_random, "criação"), 5u);
}
