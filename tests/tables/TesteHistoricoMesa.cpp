// The history of a table and the cancellation report, against a database of a few hundred
// events: launches, transfers in and out, cancellations with and without a trail row.
#include "data/uHistoricoMesas.h"
#include "lib/uRelogio.h"
#include "tables/uFrmHistoricoMesa.h"
#include "tables/uRelatorioCancelamentos.h"
#include "tables/uTextoHistorico.h"
#include "tests/tables/uAmbienteQuadro.h"
#include "tests/ui/uQuandoAbrir.h"
#include "ui/uPaginasRelatorio.h"

#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <map>
#include <random>

using Dialogos::Resposta;
using Tipo = EventoMesa::Tipo;

namespace {

// The moment the tests expect as table 7's opening; mesaMovimentada times its trail rows from it,
// and the history grid shows it as 01/03/2024 20:15:00.
const QDateTime kAbertura(QDate(2024, 3, 1), QTime(20, 15));

// Adds to the board environment a writer for cancellation trail rows and a table 7 account with
// launches, transfers and cancellations; oito and nove are only set once mesaMovimentada has run.
class HistoricoMesa : public AmbienteQuadro {
protected:
    // A trail row as the board writes it, at that moment.
    static void trilha(int idItem, int idConta, const QDateTime& quando,
                       const QString& motivo = QStringLiteral("Demora"),
                       const QString& autorizou = {}) {
        // gen_id(…, 1) advances the generator for each row. Table, description, quantity, price,
        // user and station are fixed, and the grid and report tests compare against them ("1,000",
        // "2,50", "JOAO", "CAIXA 1"). An empty authoriser is written as SQL null, not as an empty
        // string, and motivo_texto is always null.
        ExecutaComando("insert into mesas_cancelamentos (id, id_item, id_conta, numero_mesa, "
                       "descricao, quant, preco_total, usuario, autorizado_por, estacao, "
                       "data_hora, motivo, motivo_texto) values (gen_id(mesas_cancelamentos_id, "
                       "1), :pItem, :pConta, '7', 'PRODUTO', 1, 2.5, 'JOAO', :pAutorizou, "
                       "'CAIXA 1', :pQuando, :pMotivo, null)",
                       {{"pItem", idItem},
                        {"pConta", idConta},
                        {"pAutorizou", autorizou.isEmpty() ? QVariant() : QVariant(autorizou)},
                        {"pQuando", quando},
                        {"pMotivo", motivo}});
    }

    // Table 7's account with 300 items: every third cancelled with a trail row written in
    // shuffled order, four cancelled elsewhere without one, ten moved in from table 8 and ten
    // moved out to table 9. Answers table 7's account.
    int mesaMovimentada() {
        // Tables 8 and 9 get accounts of their own so that items can name them as origin or
        // destination.
        const int sete = conta(mesa("7"), "7");
        oito = conta(mesa("8"), "8");
        nove = conta(mesa("9"), "9");
        QList<int> comTrilha;
        for (int n = 0; n < 300; ++n) {
            // Cancelled when n is a multiple of 3 (100 items, all with trail rows) or when n is
            // 250–254. Of those five only 252 is a multiple of 3, so 250, 251, 253 and 254 are the
            // four cancelled without a trail.
            const int id = item(sete, 2.5, n % 3 == 0 || (n >= 250 && n < 255) ? "S" : "N");
            if (n % 3 == 0) {
                comTrilha << id;
            }
            // Items 280–289 stay in table 7's account but carry table 8 as their origin, which
            // makes them arrivals.
            if (n >= 280 && n < 290) {
                ExecutaComando("update mesas_itens set id_mesa_origem = :pOito, "
                               "numero_mesa_orig = '8' where id = :pID",
                               {{"pOito", oito}, {"pID", id}});
            }
            // Items 290–299 move to table 9's account with table 7 as origin, which makes them
            // departures from table 7.
            if (n >= 290) {
                ExecutaComando("update mesas_itens set id_mesa = :pNove, id_mesa_origem = :pSete, "
                               "numero_mesa_orig = '7' where id = :pID",
                               {{"pNove", nove}, {"pSete", sete}, {"pID", id}});
            }
        }
        // A fixed seed keeps the shuffle the same on every run. Inserting trail rows out of time
        // order means the history cannot rely on the trail's insertion order to be in time order.
        std::mt19937 sorteio(20);
        QList<int> ordem = comTrilha;
        std::shuffle(ordem.begin(), ordem.end(), sorteio);
        for (const int id : ordem) {
            // Each traced item gets a time from its place in launch order, not from its place in
            // the shuffle: index k gives k+1 minutes after the opening. Index 99 gives 100
            // minutes, which is 21:55.
            trilha(id, sete, kAbertura.addSecs(60 * comTrilha.indexOf(id) + 60));
        }
        return sete;
    }

    // Accounts of tables 8 and 9; zero until mesaMovimentada fills them.
    int oito = 0;
    int nove = 0;
};

TEST_F(HistoricoMesa, EventosEmOrdemDeTempo) {
    const int sete = mesaMovimentada();
    const QList<EventoMesa> h = HistoricoConta(sete);
    // The opening, 290 launches, 10 arrivals, 10 departures, 4 untraced and 100 traced cancels.
    ASSERT_EQ(h.size(), 1 + 290 + 10 + 10 + 4 + 100);
    EXPECT_EQ(h[0].tipo, Tipo::Abertura);
    EXPECT_EQ(h[0].quando, kAbertura);
    EXPECT_EQ(TextosHistorico(h[0])[1], "ABERTURA DA MESA 7");
    int lancados = 0, chegaram = 0, sairam = 0, semTrilha = 0;
    QDateTime anterior = kAbertura;
    int itemAnterior = 0;
    // Starts after the opening, which was checked above; any later opening is a failure.
    for (qsizetype i = 1; i < h.size(); ++i) {
        const EventoMesa& e = h[i];
        switch (e.tipo) {
        case Tipo::Abertura:
            ADD_FAILURE() << "a second opening";
            break;
        case Tipo::Lancamento:
            ++lancados;
            break;
        case Tipo::TransferidoDe:
            ++chegaram;
            EXPECT_EQ(TextosHistorico(e)[1], "TRANSFERIDO DA MESA 8");
            break;
        case Tipo::TransferidoPara:
            ++sairam;
            EXPECT_EQ(TextosHistorico(e)[1], "TRANSFERIDO PARA A MESA 9");
            break;
        case Tipo::Cancelamento:
            // An untimed cancellation is one with no trail row, so it carries no user either.
            if (!e.quando.isValid()) {
                ++semTrilha;
                EXPECT_TRUE(e.cancelamento.usuario.isEmpty());
            } else {
                EXPECT_EQ(e.cancelamento.usuario, "JOAO");
                EXPECT_EQ(e.cancelamento.motivo, "Demora");
            }
            break;
        }
        // Untimed events keep launch order; timed ones follow in time order.
        if (e.quando.isValid()) {
            EXPECT_GE(e.quando, anterior) << i;
            anterior = e.quando;
        } else if (e.tipo != Tipo::Cancelamento) {
            EXPECT_GE(e.idItem, itemAnterior) << i;
            itemAnterior = e.idItem;
            EXPECT_FALSE(anterior > kAbertura) << "an untimed launch after a timed cancel";
        }
    }
    EXPECT_EQ(lancados, 290);
    EXPECT_EQ(chegaram, 10);
    EXPECT_EQ(sairam, 10);
    EXPECT_EQ(semTrilha, 4);
    // An account that does not exist gives an empty history, without even an opening event.
    EXPECT_TRUE(HistoricoConta(999999).isEmpty());
}

TEST_F(HistoricoMesa, JanelaDoQuadroMostraOHistoricoDaMesaSelecionada) {
    const int sete = mesaMovimentada();
    abre();
    // Selects table 7 on the board, which is the table whose history F8 opens.
    clicaMesa(*janela, "7");
    int linhas = 0;
    QStringList primeira, ultima;
    QString titulo;
    // The handler is registered before the key press and runs when the dialog opens. It reads the
    // grid and closes the dialog, so the key press returns.
    quandoAbrir<TFrmHistoricoMesa>([&](TFrmHistoricoMesa& h) {
        titulo = h.windowTitle();
        linhas = h.GridHistorico->rowCount();
        for (int c = 0; c < h.GridHistorico->columnCount(); ++c) {
            // Reads every cell of the first and last rows; the test relies on each of those cells
            // having an item.
            primeira << h.GridHistorico->item(0, c)->text();
            ultima << h.GridHistorico->item(linhas - 1, c)->text();
        }
        h.close();
    });
    QTest::keyClick(janela.get(), Qt::Key_F8);
    EXPECT_EQ(titulo, "Histórico da Mesa 7");
    // One grid row per history event.
    EXPECT_EQ(linhas, HistoricoConta(sete).size());
    EXPECT_EQ(primeira, (QStringList{"01/03/2024 20:15:00", "ABERTURA DA MESA 7", "", "", "", "",
                                     "", "", "", ""}));
    // The last trail row: the 100th traced item, 100 minutes after the opening.
    EXPECT_EQ(ultima.mid(0, 2), (QStringList{"01/03/2024 21:55:00", "CANCELADO"}));
    // Columns 2 and 3 are skipped because the item id changes with the generator. What remains is
    // quantity, price, user, an empty authoriser, station and reason.
    EXPECT_EQ(ultima.mid(4), (QStringList{"1,000", "2,50", "JOAO", "", "CAIXA 1", "Demora"}));
    // Opening the history shows no message.
    EXPECT_TRUE(roteiro.textos().isEmpty());

    // Without a table chosen the board says so and opens nothing.
    janela.reset();
    gMesaSelecionada.clear();
    abre();
    QTest::keyClick(janela.get(), Qt::Key_F8);
    EXPECT_EQ(roteiro.mostrados().size(), 1);
}

TEST_F(HistoricoMesa, RelatorioDeCancelamentosPorPeriodo) {
    const int sete = conta(mesa("7"), "7");
    // 300 cancellations over ten days, 30 a day, the last at 23:59:59.
    for (int n = 0; n < 300; ++n) {
        // 30 rows a day, so n / 30 gives day offsets 0–9, from 1 to 10 March.
        const QDate dia = QDate(2024, 3, 1).addDays(n / 30);
        // Rows 0–28 of a day fall at 08:00–08:28 and row 29 at 23:59:59. Odd n gets "Outro" and
        // every fifth n gets GERENTE as authoriser. For example n = 30 is 2 March 08:00, "Demora",
        // GERENTE, which is um[0] below.
        trilha(item(sete, 2.5, "S"), sete,
               QDateTime(dia, n % 30 == 29 ? QTime(23, 59, 59) : QTime(8, n % 30)),
               n % 2 ? "Outro" : "Demora", n % 5 ? QString() : QStringLiteral("GERENTE"));
    }
    EXPECT_EQ(CancelamentosPeriodo(QDate(2024, 3, 1), QDate(2024, 3, 10)).size(), 300);
    // 3 and 4 March are n = 60–119, including the two rows at 23:59:59.
    EXPECT_EQ(CancelamentosPeriodo(QDate(2024, 3, 3), QDate(2024, 3, 4)).size(), 60)
        << "both days whole, the last second included";
    EXPECT_EQ(CancelamentosPeriodo(QDate(2024, 3, 11), QDate(2024, 3, 20)).size(), 0);
    const QList<EventoMesa> um = CancelamentosPeriodo(QDate(2024, 3, 2), QDate(2024, 3, 2));
    ASSERT_EQ(um.size(), 30);
    EXPECT_EQ(TextosHistorico(um[0]),
              (QStringList{"02/03/2024 08:00:00", "CANCELADO", QString::number(um[0].idItem),
                           "PRODUTO", "1,000", "2,50", "JOAO", "GERENTE", "CAIXA 1", "Demora"}));

    // Every row drawn, page after page, in a PDF of as many pages.
    const QTemporaryDir saida;
    // The painter lives in its own scope so that destroying it ends painting and finishes the PDF
    // before the file is read.
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(saida.filePath("rel.pdf"));
    int paginas = 0;
    {
        QPainter pintor(&pdf);
        // The callback starts each new page, and the return value is the number of pages drawn.
        paginas = DesenhaRelatorioCancelamentos(
            pintor, CancelamentosPeriodo(QDate(2024, 3, 1), QDate(2024, 3, 10)), QDate(2024, 3, 1),
            QDate(2024, 3, 10), [&pdf] { pdf.newPage(); });
    }
    // 300 rows do not fit on fewer than five pages.
    EXPECT_GE(paginas, 5);
    QFile arquivo(saida.filePath("rel.pdf"));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    // The \b after Page keeps "/Type /Pages" (the page tree) from being counted, so only page
    // objects are counted.
    EXPECT_EQ(QString::fromLatin1(arquivo.readAll())
                  .count(QRegularExpression(QStringLiteral("/Type /Page\\b"))),
              paginas);

    // From the board: F11, the two days, and the report written where the preview would be.
    abre();
    // The report is written under TMPDIR, so it is pointed at the fixture's folder for the key
    // press only and restored right after.
    const QByteArray antes = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(pasta.path()));
    // The queued answers go to the two date prompts in order: start date, then end date.
    roteiro.responde(Resposta(QStringLiteral("02/03/2024")));
    roteiro.responde(Resposta(QStringLiteral("03/03/2024")));
    QTest::keyClick(janela.get(), Qt::Key_F11);
    qputenv("TMPDIR", antes);
    EXPECT_EQ(roteiro.textos(),
              (QStringList{"Data inicial (dd/mm/aaaa):", "Data final (dd/mm/aaaa):"}));
    QFile relatorio(pasta.filePath("RelCancelamentos.pdf"));
    ASSERT_TRUE(relatorio.open(QIODevice::ReadOnly));
    EXPECT_TRUE(relatorio.readAll().startsWith("%PDF"));
    // Removing the file lets the cases below check that a refused period writes nothing.
    relatorio.remove();

    const struct {
        const char* nome;
        QList<Resposta> respostas;
        QString aviso;
    } errados[]{
        {"not a date",
         {Resposta(QStringLiteral("31/02/2024"))},
         "Data inválida: \"31/02/2024\". Informe a data como dd/mm/aaaa."},
        {"range backwards",
         {Resposta(QStringLiteral("03/03/2024")), Resposta(QStringLiteral("02/03/2024"))},
         "A data final é anterior à data inicial."},
    };
    for (const auto& e : errados) {
        SCOPED_TRACE(e.nome);
        // Clears the previous case's messages and answers, so the last message shown belongs to
        // this case.
        roteiro.limpa();
        for (const Resposta& r : e.respostas) {
            roteiro.responde(r);
        }
        qputenv("TMPDIR", QFile::encodeName(pasta.path()));
        QTest::keyClick(janela.get(), Qt::Key_F11);
        qputenv("TMPDIR", antes);
        EXPECT_EQ(roteiro.textos().constLast(), e.aviso);
        EXPECT_FALSE(QFile::exists(pasta.filePath("RelCancelamentos.pdf")));
    }
}

// The words pdftotext finds in a column of the PDF's table (a word whose left edge lies between
// the column's edges, in millimetres of the printable area), in reading order, one space apart.
QString textoDaColuna(const QString& pdf, double esquerda, double direita) {
    // Needs pdftotext on the PATH. With -bbox and "-" it writes to standard output an HTML page
    // listing each word with its box in points.
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"),
                    {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(pdftotext.waitForFinished(30000));
    const QString html = QString::fromUtf8(pdftotext.readAllStandardOutput());
    // The first alternative matches each page start with capture 1 left empty, which the loop
    // counts as a page break. The second captures a word's left edge, top edge and text.
    const QRegularExpression pagina(
        QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\"[^>]*>([^<]*)</word>"));
    constexpr double kMargem = 10; // the report's margin, in millimetres
    // 72 points to the inch, 25.4 mm to the inch.
    constexpr double kPontosPorMm = 72 / 25.4;
    // The key (page, top, left) orders words by page, then by line, then left to right, which
    // gives reading order. Two words with the same key keep only the last one.
    std::map<std::tuple<int, double, double>, QString> palavras;
    int paginas = 0;
    for (const QRegularExpressionMatch& m : pagina.globalMatch(html)) {
        if (m.captured(1).isEmpty()) {
            ++paginas;
            continue;
        }
        // For example a word at 141.73 pt is 50 mm from the paper's edge, which is 40 mm into the
        // printable area.
        const double x = m.captured(1).toDouble() / kPontosPorMm - kMargem;
        // Half a millimetre of slack on the left lets a word drawn right at the column's edge
        // count as inside it.
        if (x >= esquerda - 0.5 && x < direita) {
            palavras[{paginas, m.captured(2).toDouble(), x}] = m.captured(3);
        }
    }
    QStringList texto;
    for (const auto& [onde, palavra] : palavras) {
        texto << palavra;
    }
    return texto.join(QLatin1Char(' '));
}

TEST(RelatorioCancelamentos, CadaMotivoEDescricaoSaiInteiroNoPdf) {
    const QString longo = QStringLiteral(
        "Cliente pediu para trocar o acompanhamento depois que o prato saiu da cozinha; "
        "gerente ciente");
    // The third case has free text, which the report shows after the reason as "Outro: …".
    const QList<std::pair<QString, RegistroCancelamento>> casos{
        {QStringLiteral("CAFÉ EXPRESSO"), {.motivo = QStringLiteral("Desistência do cliente")}},
        {QStringLiteral("PRATO EXECUTIVO DE CARNE ASSADA COM FAROFA E VINAGRETE"),
         {.motivo = QStringLiteral("Erro de lançamento")}},
        {QStringLiteral("CHOPE"), {.motivo = QStringLiteral("Outro"), .motivoTexto = longo}},
    };
    QList<EventoMesa> cancelamentos;
    // n % 3 spreads the cases evenly, so each description and reason appears in exactly 30 rows.
    for (int n = 0; n < 90; ++n) { // past the first page
        const auto& [descricao, registro] = casos[n % casos.size()];
        EventoMesa e{.tipo = Tipo::Cancelamento,
                     .quando = kAbertura.addSecs(60 * n),
                     .idItem = n + 1,
                     .numeroMesa = QStringLiteral("7"),
                     .descricao = descricao,
                     .quant = 1,
                     .precoTotal = 12.5,
                     .cancelamento = registro};
        e.cancelamento.usuario = QStringLiteral("JOAO");
        cancelamentos << e;
    }
    const QTemporaryDir saida;
    const QString arquivo = saida.filePath("rel.pdf");
    {
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(arquivo);
        // The page is set up as for the real report, so the column edges in millimetres used below
        // apply.
        ConfiguraPaginaRelatorio(pdf);
        QPainter pintor(&pdf);
        EXPECT_GE(DesenhaRelatorioCancelamentos(pintor, cancelamentos, kAbertura.date(),
                                                kAbertura.date(), [&pdf] { pdf.newPage(); }),
                  2);
    }
    // The columns' edges as the report lays them out: Descrição 41–81 mm, Motivo from 166 mm. A
    // word wider than its column is broken where it must: the texts are compared without blanks.
    const auto semBrancos = [](QString t) { return t.remove(QLatin1Char(' ')); };
    const QString descricoes = semBrancos(textoDaColuna(arquivo, 41, 81));
    const QString motivos = semBrancos(textoDaColuna(arquivo, 166, 300));
    for (const auto& [descricao, registro] : casos) {
        const QString motivo = registro.motivoTexto.isEmpty()
                                   ? registro.motivo
                                   : registro.motivo + QStringLiteral(": ") + registro.motivoTexto;
        // Each description and each full reason must be found whole in all 30 of its rows, which
        // means none was cut off.
        EXPECT_EQ(descricoes.count(semBrancos(descricao)), 30) << descricao.toStdString();
        EXPECT_EQ(motivos.count(semBrancos(motivo)), 30) << motivo.toStdString();
    }
}

} // namespace
