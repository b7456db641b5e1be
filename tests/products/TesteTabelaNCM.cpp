// The official NCM list: what is read from its published form, what is refused and why, and the
// NCM table of a fresh database made to hold its codes in one transaction.
#include "data/uTabelaNCM.h"
#include "platform/fb/FbComando.h"
#include "platform/fb/FbTransacao.h"
#include "tests/apoio/uRecusaBanco.h"
#include "tests/data/uAmbienteDados.h"

#include <stdexcept>

namespace {

// A fixed reference day, so whether a code is in force does not depend on the clock.
const QDate kHoje(2026, 12, 13);

// A list in the published form, one entry per {code, description, start, end}.
QByteArray lista(const QList<QStringList>& itens) {
    // Missing fields come out as empty strings through value(); the texts go in unescaped, so they
    // must hold no quotes or backslashes.
    QStringList objetos;
    for (const QStringList& i : itens) {
        objetos << QStringLiteral("{\"Codigo\": \"%1\", \"Descricao\": \"%2\", \"Data_Inicio\": "
                                  "\"%3\", \"Data_Fim\": \"%4\", \"Tipo_Ato_Ini\": \"Res Camex\"}")
                       .arg(i.value(0), i.value(1), i.value(2), i.value(3));
    }
    return QStringLiteral("{\"Data_Ultima_Atualizacao_NCM\": \"Vigente em 01/04/2026\", "
                          "\"Ato\": \"Resolução Gecex nº 272/2021\", \"Nomenclaturas\": [%1]}")
        .arg(objetos.join(QStringLiteral(", ")))
        .toUtf8();
}

// One line per code with ISO dates; a null date prints as empty, which leaves the trailing space
// seen in "01022110 Prenhes 2027-01-01 ".
QStringList codigos(const QList<CodigoNCM>& lidos) {
    QStringList c;
    for (const CodigoNCM& l : lidos) {
        c << QStringLiteral("%1 %2 %3 %4")
                 .arg(l.codigo, l.descricao, l.inicio.toString(Qt::ISODate),
                      l.fim.toString(Qt::ISODate));
    }
    return c;
}

// What LeListaNCM refuses, with the reason, for the text given.
QString recusa(const QByteArray& json) {
    try {
        LeListaNCM(json, kHoje);
    } catch (const std::runtime_error& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

TEST(ListaNCM, SoCodigosDeOitoDigitosEmVigorSemPontos) {
    const QByteArray json = lista({
        {"01", "Animais vivos.", "01/04/2022", "31/12/9999"},
        {"01.01", "Cavalos, asininos e muares, vivos.", "01/04/2022", "31/12/9999"},
        {"0101.2", "- Cavalos:", "01/04/2022", "31/12/9999"},
        {"0101.21.00", "-- Reprodutores de raça pura", "01/04/2022", "31/12/9999"},
        {"0101.29.00", "-- Outros", "01/04/2022", "12/12/2026"},  // ended yesterday
        {"0101.30.00", "- Asininos", "01/04/2022", "13/12/2026"}, // ends today
        {"0102.21.10", "Prenhes", "01/01/2027", ""},              // from next year, no end
        {"2203.00.00", "Cervejas de malte", "01/04/2022", "31/03/2026"},
        {"2203.00.00", "Cervejas de malte ≤ 5 % vol", "01/04/2026", "31/12/9999"},
    });
    // Chapter and heading entries with fewer than 8 digits are dropped and the dots are removed;
    // an entry that ended before the reference day goes, while one ending on it stays, as does one
    // that starts later; of the two 2203 entries, only the one in force stays.
    EXPECT_EQ(
        codigos(LeListaNCM(json, kHoje)),
        QStringList({"01012100 -- Reprodutores de raça pura 2022-04-01 9999-12-31",
                     "01013000 - Asininos 2022-04-01 2026-12-13", "01022110 Prenhes 2027-01-01 ",
                     // the engine's code page has no "≤"
                     "22030000 Cervejas de malte ? 5 % vol 2026-04-01 9999-12-31"}));
    // Empty start and end dates are accepted, and a description over 2048 characters is cut to its
    // first 2048.
    const QString longa(3000, QLatin1Char('X'));
    EXPECT_EQ(LeListaNCM(lista({{"0901.21.00", longa, "", ""}}), kHoje).first().descricao,
              longa.left(2048));
}

// Item numbers in the reasons count from 1; a numeric "Codigo" counts as missing; an ISO date and
// an impossible day such as 31/02 are both refused; an empty list and a list with only short or
// ended codes give the same reason.
TEST(ListaNCM, ArquivoForaDaFormaDizPorque) {
    const struct {
        QByteArray json;
        QString motivo;
    } casos[]{
        {"", "o arquivo está vazio."},
        {" \r\n ", "o arquivo está vazio."},
        {"{\"Nomenclaturas\": [", "o arquivo não é um JSON válido"},
        {"Codigo;Descricao\n0101.21.00;Cavalos", "o arquivo não é um JSON válido"},
        {"[]", "o arquivo não traz a lista \"Nomenclaturas\" da tabela NCM."},
        {"{\"nomenclaturas\": []}", "o arquivo não traz a lista \"Nomenclaturas\" da tabela NCM."},
        {"{\"Nomenclaturas\": {}}", "o arquivo não traz a lista \"Nomenclaturas\" da tabela NCM."},
        {"{\"Nomenclaturas\": [42]}", "o item 1 da lista \"Nomenclaturas\" não tem \"Codigo\"."},
        {"{\"Nomenclaturas\": [{\"Codigo\": \"0101.21.00\"}, {\"Codigo\": 1012100}]}",
         "o item 2 da lista \"Nomenclaturas\" não tem \"Codigo\"."},
        {lista({{"0101.21.00", "Cavalos", "2022-04-01", ""}}),
         "a data \"2022-04-01\" (Data_Inicio) do código 0101.21.00 não está no formato "
         "dd/mm/aaaa."},
        {lista({{"0101.21.00", "Cavalos", "01/04/2022", "31/02/2027"}}),
         "a data \"31/02/2027\" (Data_Fim) do código 0101.21.00 não está no formato dd/mm/aaaa."},
        {"{\"Nomenclaturas\": []}", "a lista não tem nenhum código NCM de 8 dígitos em vigor."},
        {lista({{"01", "Animais vivos.", "", ""}, {"0101.29.00", "Outros", "", "31/12/2025"}}),
         "a lista não tem nenhum código NCM de 8 dígitos em vigor."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.json.left(60).toStdString());
        // Only the start is compared, so a reason may carry further detail, such as the parser's
        // message after "não é um JSON válido".
        EXPECT_TRUE(recusa(c.json).startsWith(c.motivo)) << recusa(c.json).toStdString();
    }
}

class TabelaNCM : public AmbienteDados {
protected:
    // Every ncm row as pipe-joined text with nulls shown as "-", read in its own read transaction
    // and ordered by code and exception.
    static QStringList tabela() {
        fb::Transacao t(*gConexao, fb::Transacao::Modo::Leitura);
        fb::Comando q(t, "select codigo, excecao, tabela, aliq_nacional, descricao, "
                         "vigenciainicio, vigenciafim from ncm order by codigo, excecao");
        q.executa();
        QStringList linhas;
        while (q.proxima()) {
            QStringList valores;
            for (qsizetype i = 0; i < q.numeroColunas(); ++i) {
                const QVariant v = q.valor(i);
                valores << (v.isNull() ? QStringLiteral("-") : v.toString());
            }
            linhas << valores.join(QLatin1Char('|'));
        }
        return linhas;
    }
};

// A listed code keeps its rates and exceptions and takes the list's text and dates; a code the
// list no longer has goes, exceptions and all; a new code comes in with exception 0.
TEST_F(TabelaNCM, SubstituiOsCodigosEGuardaAsAliquotasDosQueFicam) {
    ExecutaComando("update ncm set aliq_nacional = 13.45 where codigo = '22030000'");
    ExecutaComando("insert into ncm (codigo, excecao, tabela, aliq_nacional, descricao) values "
                   "('22030000', 1, 0, 20, 'CERVEJA EX 01')");
    ExecutaComando("insert into ncm (codigo, excecao, tabela, aliq_nacional, descricao) values "
                   "('22042100', 1, 0, 20, 'VINHO EX 01')");
    // The database already holds more than 40 NCM rows, so the replacement has old codes to
    // remove.
    ASSERT_GT(tabela().size(), 40);
    const QList<CodigoNCM> codigos{
        {"22030000", "Cervejas de malte", QDate(2022, 4, 1), QDate(9999, 12, 31)},
        {"01012100", "-- Reprodutores de raça pura", QDate(2022, 4, 1), {}},
    };
    // The count returned equals the number of codes given.
    EXPECT_EQ(SubstituiTabelaNCM(*gConexao, codigos), 2);
    // 22030000 exception 0 keeps its 13.45 rate and takes the new text and dates, while its
    // exception 1 row stays as it was; both 22042100 rows and every other old code are gone;
    // 01012100 arrives with exception 0, table 0 and a null rate and end date.
    EXPECT_EQ(tabela(), QStringList({
                            "01012100|0|0|-|-- Reprodutores de raça pura|2022-04-01|-",
                            "22030000|0|0|13.45|Cervejas de malte|2022-04-01|9999-12-31",
                            "22030000|1|0|20|CERVEJA EX 01|-|-",
                        }));
}

TEST_F(TabelaNCM, FalhaNoMeioDeixaATabelaComoEstava) {
    const QStringList antes = tabela();
    // Inserting code 99999999 now fails with "ncm recusado"; it is listed after a valid code, so
    // the failure comes partway through the work and every earlier change must be undone.
    RecusaInsercoes(*gConexao, "ncm", "ncm recusado", "new.codigo = '99999999'");
    const QList<CodigoNCM> codigos{{"01012100", "Cavalos", {}, {}},
                                   {"99999999", "Recusado", {}, {}}};
    try {
        SubstituiTabelaNCM(*gConexao, codigos);
        ADD_FAILURE() << "the refused code was not reported";
    } catch (const fb::Erro& e) {
        EXPECT_TRUE(e.mensagem().contains("ncm recusado")) << e.mensagem().toStdString();
    }
    EXPECT_EQ(tabela(), antes);
}

} // namespace
