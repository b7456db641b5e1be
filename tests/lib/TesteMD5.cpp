/*
 * Tests CalculaMD5Campos, which appends a text for each field of a record, in order and without
 * separators, and returns the MD5 digest of that text as 32 uppercase hex digits. The field type
 * chooses the text, through the Brazilian date and number formats, and some types and some names
 * add nothing. Most cases compare against md5DoTexto of the expected text, so they pin the text
 * built rather than digest values. One test pins real digests, and one runs under a set local time
 * zone.
 */
#include "lib/uMD5.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <ctime>
#include <gtest/gtest.h>
#include <ostream>

// Gives gtest a readable form for QString digests in failure messages.
static void PrintTo(const QString& texto, std::ostream* saida) {
    *saida << '"' << texto.toStdString() << '"';
}

namespace {

using dataset::TipoCampo;

// A null QVariant that still carries type T, unlike QVariant(); the cases check that both kinds of
// null write the same text.
template <typename T> QVariant nulo() {
    return QVariant(QMetaType::fromType<T>());
}

// The digest of a text alone: a single text field adds its value as it stands.
QString md5DoTexto(const QString& texto) {
    // Valid for expected texts with no edge blanks and only plain ASCII, which the text rule
    // leaves as they are.
    return CalculaMD5Campos({{"TEXTO", TipoCampo::Texto, texto}});
}

// A label for the trace, the fields of one record, and the text they must add.
struct CasoCampo {
    const char* descricao;
    QList<CampoRegistro> campos;
    QString textoEsperado;
};

// What each record adds to the digest text.
TEST(CalculaMD5Campos, TextoDeCadaTipo) {
    const QDate dia(2024, 3, 5);
    const CasoCampo casos[] = {
        {"data", {{"DATA", TipoCampo::Data, dia}}, "05/03/2024"},
        {"data nula", {{"DATA", TipoCampo::Data, nulo<QDate>()}}, "30/12/1899"},
        {"data e hora",
         {{"MOMENTO", TipoCampo::DataHora, QDateTime(dia, QTime(14, 7, 9))}},
         "05/03/2024 14:07:09"},
        {"data e hora à meia-noite",
         {{"MOMENTO", TipoCampo::DataHora, QDateTime(dia, QTime(0, 0))}},
         "05/03/2024"},
        {"data e hora nula", {{"MOMENTO", TipoCampo::DataHora, QVariant()}}, "30/12/1899"},
        {"hora", {{"HORA", TipoCampo::Hora, QTime(14, 7)}}, "30/12/1899 14:07:00"},
        {"hora meia-noite", {{"HORA", TipoCampo::Hora, QTime(0, 0)}}, "30/12/1899"},
        {"hora nula", {{"HORA", TipoCampo::Hora, nulo<QTime>()}}, "30/12/1899"},
        {"real 10,5", {{"PRECO", TipoCampo::Real, 10.5}}, "10,5"},
        {"real 10", {{"PRECO", TipoCampo::Real, 10.0}}, "10"},
        {"real 0,1", {{"PRECO", TipoCampo::Real, 0.1}}, "0,1"},
        {"real nulo", {{"PRECO", TipoCampo::Real, nulo<double>()}}, "0"},
        {"real sem tipo nulo", {{"PRECO", TipoCampo::Real, QVariant()}}, "0"},
        {"bcd", {{"ALIQ", TipoCampo::BCD, 1.0 / 3}}, "0,333333333333333"},
        {"bcd nulo", {{"ALIQ", TipoCampo::BCD, QVariant()}}, "0"},
        {"inteiro", {{"ID", TipoCampo::Inteiro, -15}}, "-15"},
        {"inteiro zero", {{"ID", TipoCampo::Inteiro, 0}}, "0"},
        {"inteiro nulo", {{"ID", TipoCampo::Inteiro, nulo<int>()}}, "0"},
        {"texto aparado",
         {{"DESCRICAO", TipoCampo::Texto, QString(" \t\x01 Pizza grande \r\n\x1f")}},
         "Pizza grande"},
        {"texto nulo", {{"DESCRICAO", TipoCampo::Texto, nulo<QString>()}}, ""},
        {"texto vazio", {{"DESCRICAO", TipoCampo::Texto, QString("")}}, ""},
        {"acentos viram ?", {{"DESCRICAO", TipoCampo::Texto, QString("Pão ° €")}}, "P?o ? ?"},
        {"fora do plano básico vira ??",
         {{"DESCRICAO", TipoCampo::Texto, QString::fromUtf8("a\xF0\x9F\x98\x80")}},
         "a??"},
        {"memo, blob, lógico e inteiro de 64 bits nada somam",
         {{"OBS", TipoCampo::Memo, QString("nota")},
          {"FOTO", TipoCampo::Blob, QByteArray("\x01\x02")},
          {"ATIVO", TipoCampo::Booleano, true},
          {"GRANDE", TipoCampo::Inteiro64, qlonglong(123)}},
         ""},
        {"campos deixados de fora pelo nome",
         {{"MD5REGISTRO", TipoCampo::Texto, QString("ABC")},
          {"md5Registro", TipoCampo::Texto, QString("ABC")},
          {"COO_1", TipoCampo::Inteiro, 12},
          {"ccf_1", TipoCampo::Inteiro, QVariant()}},
         ""},
        {"campos em ordem, sem separador",
         {{"A", TipoCampo::Texto, QString("a ")},
          {"MD5REGISTRO", TipoCampo::Texto, QString("X")},
          {"B", TipoCampo::Inteiro, 1},
          {"COO", TipoCampo::Inteiro, 2},
          {"C", TipoCampo::Real, 2.5}},
         "a122,5"},
    };
    for (const CasoCampo& c : casos) {
        SCOPED_TRACE(c.descricao);
        EXPECT_EQ(CalculaMD5Campos(c.campos), md5DoTexto(c.textoEsperado));
    }
}

TEST(CalculaMD5Campos, ValorConhecido) {
    const QList<CampoRegistro> produto = {
        {"ID", TipoCampo::Inteiro, 7},
        {"DESCRICAO", TipoCampo::Texto, QString(" Pão de queijo ")},
        {"PRECO", TipoCampo::Real, 4.5},
        {"OBS", TipoCampo::Memo, QString("assar antes")},
        {"DATA", TipoCampo::Data, QDate(2024, 3, 5)},
        {"HORA", TipoCampo::Hora, QTime(14, 7)},
        {"MD5REGISTRO", TipoCampo::Texto, QString("0123456789ABCDEF0123456789ABCDEF")},
        {"ESTOQUE", TipoCampo::BCD, -3.0},
    };
    // printf '%s' '7P?o de queijo4,505/03/202430/12/1899 14:07:00-3' | md5sum
    EXPECT_EQ(CalculaMD5Campos(produto), "F8166C79ADDAD7755360D956279DF9FF");
    // No fields add nothing, so the digest is that of empty input.
    EXPECT_EQ(CalculaMD5Campos({}), "D41D8CD98F00B204E9800998ECF8427E");
}

TEST(CalculaMD5Campos, MudaComValorOuOrdemDosCampos) {
    // Since nothing separates the fields, only order and values tell these records apart.
    const CampoRegistro um{"A", TipoCampo::Inteiro, 1};
    const CampoRegistro dois{"B", TipoCampo::Inteiro, 2};
    EXPECT_NE(CalculaMD5Campos({um, dois}), CalculaMD5Campos({dois, um}));
    EXPECT_NE(CalculaMD5Campos({um}), CalculaMD5Campos({dois}));
    EXPECT_EQ(CalculaMD5Campos({um}).size(), 32);
}

// A date whose midnight did not exist on the local clock (Brazilian summer time began at
// 00:00 on 4 November 2018) keeps its day and shows no time.
TEST(CalculaMD5Campos, DataSemMeiaNoiteNoHorarioDeVerao) {
    // TZ is saved and restored around the call, with tzset so the C library rereads it, so that
    // later tests keep the machine's zone whatever the result.
    const bool tinhaTZ = qEnvironmentVariableIsSet("TZ");
    const QByteArray tzAnterior = qgetenv("TZ");
    qputenv("TZ", "America/Sao_Paulo");
    tzset();
    // The digest is taken while the zone is set; the check waits until the environment is
    // restored.
    const QString digest = CalculaMD5Campos({{"DATA", TipoCampo::Data, QDate(2018, 11, 4)}});
    if (tinhaTZ) {
        qputenv("TZ", tzAnterior);
    } else {
        qunsetenv("TZ");
    }
    tzset();
    EXPECT_EQ(digest, md5DoTexto("04/11/2018"));
}

} // namespace
