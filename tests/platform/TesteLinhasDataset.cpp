// Rows are kept packed in memory: every kind of value, null or not, long or short, in Latin-1 or
// beyond, must come back exactly as it went in, and changing one value must leave its neighbours.
#include "lib/uLibrary.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/Query.h"
#include "tests/apoio/uBancoTeste.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <gtest/gtest.h>
#include <limits>

using dataset::ClientDataSet;
using dataset::TipoCampo;

namespace {

// Same type, same value, same nullness.
void confere(const QVariant& lido, const QVariant& esperado, const char* onde) {
    SCOPED_TRACE(onde);
    EXPECT_EQ(lido.isNull(), esperado.isNull());
    EXPECT_EQ(lido.typeId(), esperado.typeId());
    EXPECT_EQ(lido, esperado);
}

struct Caso {
    const char* nome;
    TipoCampo tipo;
    QVariant primeiro;
    QVariant segundo; // what the row is edited to
};

QDateTime utc(int ano, int mes, int dia, QTime hora = QTime(0, 0)) {
    return {QDate(ano, mes, dia), hora, Qt::UTC};
}

const QList<Caso> kCasos = {
    {"inteiros nos extremos", TipoCampo::Inteiro, std::numeric_limits<int>::min(),
     std::numeric_limits<int>::max()},
    {"inteiro 64", TipoCampo::Inteiro64, std::numeric_limits<qlonglong>::min(), qlonglong(1)},
    {"real", TipoCampo::Real, -0.1, 1e308},
    {"decimal zero não é nulo", TipoCampo::BCD, 1234.56, 0.0},
    {"falso não é nulo", TipoCampo::Booleano, false, true},
    {"datas", TipoCampo::Data, QDate(1, 1, 1), QDate(2024, 2, 29)},
    {"meia-noite não é nula", TipoCampo::Hora, QTime(0, 0), QTime(23, 59, 59, 999)},
    {"data e hora sem fuso", TipoCampo::DataHora, utc(1899, 12, 30),
     utc(2018, 11, 4, QTime(0, 30, 15, 250))},
    {"texto latin-1 com zero", TipoCampo::Texto, QStringLiteral("SALÃO Ç\u00FF"),
     QString(QStringLiteral("PORÇÃO DE CALABRESA ACEBOLADA"))
         .append(QChar(0))
         .append(QLatin1Char('X'))},
    {"texto além do latin-1", TipoCampo::Texto, QStringLiteral("CAFÉ — 2 €"),
     QStringLiteral("\U0001F37A CERVEJA 600ML")},
    {"texto que volta ao latin-1", TipoCampo::Texto, QStringLiteral("€"), QStringLiteral("A")},
    {"memo longo", TipoCampo::Memo, QString(100000, 'x') + "fim", QString(300000, QChar(0x20AC))},
    {"blob", TipoCampo::Blob, QByteArray("\0\1\2\xff", 4), QByteArray(1 << 20, '\xAB')},
    {"blob vazio não é nulo", TipoCampo::Blob, QByteArray(""), QByteArray("x")},
};

} // namespace

TEST(LinhasNaMemoria, CadaTipoVoltaComoFoiGuardadoSemMexerNosVizinhos) {
    for (const Caso& caso : kCasos) {
        SCOPED_TRACE(caso.nome);
        // Texts on both sides: a value whose size changes moves the bytes of those after it.
        ClientDataSet ds{{{.nome = "ANTES", .tamanho = 10},
                          {.nome = "VALOR", .tipo = caso.tipo},
                          {.nome = "DEPOIS", .tipo = TipoCampo::Memo},
                          {.nome = "NUM", .tipo = TipoCampo::Inteiro}}};
        const auto vizinhosIntactos = [&] {
            confere(ds.valor("ANTES"), QStringLiteral("antes"), "antes");
            confere(ds.valor("DEPOIS"), QStringLiteral("depois ☕"), "depois");
            confere(ds.valor("NUM"), 7, "num");
        };
        ds.criaDataSet();
        ds.acrescenta();
        ds.define("ANTES", "antes");
        ds.define("VALOR", caso.primeiro);
        ds.define("DEPOIS", QStringLiteral("depois ☕"));
        ds.define("NUM", 7);
        ds.posta();
        ds.acrescenta(); // a row of nulls after it
        ds.posta();

        ds.primeiro();
        confere(ds.valor("VALOR"), caso.primeiro, "guardado");
        vizinhosIntactos();

        ds.edita();
        ds.define("VALOR", caso.segundo);
        confere(ds.valor("VALOR"), caso.segundo, "em edição");
        ds.cancela();
        confere(ds.valor("VALOR"), caso.primeiro, "edição cancelada");

        ds.edita();
        ds.define("VALOR", caso.segundo);
        ds.posta();
        confere(ds.valor("VALOR"), caso.segundo, "alterado");
        vizinhosIntactos();

        ds.edita();
        ds.define("VALOR", QVariant());
        ds.posta();
        confere(ds.valor("VALOR"), QVariant(), "anulado");
        vizinhosIntactos();

        ds.proximo();
        for (const char* campo : {"ANTES", "VALOR", "DEPOIS", "NUM"}) {
            confere(ds.valor(campo), QVariant(), campo);
        }
    }
}

TEST(LinhasNaMemoria, OrdemELocalizacaoDeTextosDeTodoAlfabeto) {
    ClientDataSet ds{{{.nome = "NOME"}}};
    ds.criaDataSet();
    for (const QVariant& nome :
         {QVariant("b"), QVariant("€"), QVariant("Á"), QVariant("a"), QVariant(), QVariant("B")}) {
        ds.acrescenta();
        ds.define("NOME", nome);
        ds.posta();
    }
    const auto nomes = [&] {
        QStringList r;
        for (qsizetype i = 0; i < ds.quantidade(); ++i) {
            r << (ds.valor(i, 0).isNull() ? QStringLiteral("<nulo>") : ds.valor(i, 0).toString());
        }
        return r;
    };
    // By UTF-16 code unit, nulls first, whatever way each text is kept.
    ds.ordenaPor("NOME");
    EXPECT_EQ(nomes(), (QStringList{"<nulo>", "B", "a", "b", "Á", "€"}));
    ds.ordenaPor("NOME", true);
    EXPECT_EQ(nomes(), (QStringList{"€", "Á", "b", "a", "B", "<nulo>"}));
    EXPECT_TRUE(ds.localiza("NOME", "á", true));
    EXPECT_EQ(ds.texto("NOME"), "Á");
    EXPECT_FALSE(ds.localiza("NOME", "á"));
    EXPECT_TRUE(ds.localiza("NOME", "€"));
    EXPECT_EQ(ds.registroAtual(), 0);
}

// Read a few at a time from the database, changed (key included), deleted after a change, saved:
// the database ends up with exactly the values in memory.
TEST(LinhasNoBanco, AlteracoesDeLinhasLidasSaoGravadasPelosValoresOriginais) {
    BancoTeste banco;
    const QString longo = QString(40000, QChar(u'ç')) + QStringLiteral("— 5 €");
    ExecutaComando("insert into CONTATO (ID, NOME, DATA_CADASTRO, OBSERVACAO) values "
                   "(1, 'JOSÉ — BAR €', '2024-03-05 14:07:09', :pObs)",
                   {{"pObs", longo}});
    ExecutaComando("insert into CONTATO (ID) values (2)");
    ExecutaComando("insert into CONTATO (ID, NOME) values (3, 'MARIA')");
    dataset::Query q{{"select * from contato order by id"}, gConexao};
    dataset::Provider p{q};
    ClientDataSet ds{p,
                     {{.nome = "ID", .tipo = TipoCampo::Inteiro, .chave = true},
                      {.nome = "NOME", .tamanho = 50},
                      {.nome = "DATA_CADASTRO", .tipo = TipoCampo::DataHora},
                      {.nome = "OBSERVACAO", .tipo = TipoCampo::Memo}}};
    ds.defineLinhasPorPacote(2);
    ds.abre();
    confere(ds.valor("NOME"), QStringLiteral("JOSÉ — BAR €"), "nome lido");
    confere(ds.valor("DATA_CADASTRO"), utc(2024, 3, 5, QTime(14, 7, 9)), "data lida");
    confere(ds.valor("OBSERVACAO"), longo, "memo lido");

    ds.edita(); // the key and the memo change; the row is found by the key it was read with
    ds.define("ID", 10);
    ds.define("OBSERVACAO", "curta");
    ds.posta();
    ds.proximo();
    confere(ds.valor("NOME"), QVariant(), "nulo lido");
    ds.edita();
    ds.define("NOME", QStringLiteral("ANTÔNIO — CHOPERIA DO ANTÔNIO €"));
    ds.define("OBSERVACAO", longo);
    ds.posta();
    ds.proximo(); // the third row comes with the next packet
    ds.edita();
    ds.define("ID", 30);
    ds.posta();
    ds.exclui(); // found by the key it was read with, not the one it was changed to
    ASSERT_TRUE(GravaAlteracoes(ds));

    EXPECT_EQ(ConsultaValor("select list(id) from (select id from contato order by id)"), "2,10");
    EXPECT_EQ(ConsultaValor("select observacao from contato where id = 10"), "curta");
    EXPECT_EQ(ConsultaValor("select nome from contato where id = 10"), "JOSÉ — BAR €");
    EXPECT_EQ(ConsultaValor("select nome from contato where id = 2"),
              QStringLiteral("ANTÔNIO — CHOPERIA DO ANTÔNIO €"));
    EXPECT_EQ(ConsultaValor("select observacao from contato where id = 2"), longo);

    // After the save, what was written is what a further change is compared with: only the
    // name goes, and another workstation's note stays.
    ExecutaComando("update CONTATO set OBSERVACAO = 'DELES' where ID = 2");
    ASSERT_TRUE(ds.localiza("ID", 2));
    ds.edita();
    ds.define("NOME", "ANTONIO");
    ds.posta();
    ASSERT_TRUE(GravaAlteracoes(ds));
    EXPECT_EQ(ConsultaValor("select nome from contato where id = 2"), "ANTONIO");
    EXPECT_EQ(ConsultaValor("select observacao from contato where id = 2"), "DELES");
}
