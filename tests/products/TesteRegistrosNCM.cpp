// The NCM search, the real window over its own query, driven by its edit and its grid; and the
// table brought up to date from a file or from a tiny HTTP server on 127.0.0.1.
#include "products/uFrmTabNCM.h"
#include "tests/products/TesteRegistrosAmbiente.h"

#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <memory>

namespace {

// Fixture for the NCM search. Every test starts from the same five rows. The update tests reuse it
// through AtualizaNCM.
class BuscaNCM : public AmbienteRegistros {
protected:
    void SetUp() override {
        AmbienteRegistros::SetUp();
        amostra();
    }
    // The table holds these five rows only.
    static void amostra() {
        // Deleting first makes the table hold exactly these rows. This also holds when amostra is
        // called again inside a test to undo an update.
        ExecutaComando("delete from ncm");
        // Code 09012100 appears twice, with exceptions 0 and 1, so searches must tell apart rows
        // with the same code. The "%" in the rum text and the "_" in the PET text give the
        // wildcard cases something to match literally.
        ncm("22030000", 0, "Cervejas de malte");
        ncm("09012100", 0, "Café torrado, não descafeinado");
        ncm("09012100", 1, "CAFÉ TORRADO EM GRÃOS");
        ncm("22084000", 0, "Rum com teor alcoólico superior a 80 % vol");
        ncm("39233000", 0, "Garrafas_PET e frascos");
    }
    // Inserts one row with table 0 and fixed rates, so only code, exception and description differ
    // between rows.
    static void ncm(const QString& codigo, int excecao, const QString& descricao) {
        ExecutaComando("insert into ncm (codigo, excecao, tabela, aliq_nacional, "
                       "aliq_importacao, descricao) values (:pCod, :pEx, 0, 13.45, 15.2, :pDesc)",
                       {{"pCod", codigo}, {"pEx", excecao}, {"pDesc", descricao}});
    }
    // Types the text and leaves the edit with Enter, as the user does.
    void pesquisa(const QString& texto) {
        digita(janela.EdtDescricao, texto);
        tecla(Qt::Key_Return);
    }
    // Lists the grid as "code/exception" per row, in screen order, for example "09012100/1".
    QStringList achados() const {
        QStringList a;
        for (int l = 0; l < janela.GridNCM->model()->rowCount(); ++l) {
            a << janela.GridNCM->model()->index(l, 0).data().toString() + '/' +
                     janela.GridNCM->model()->index(l, 1).data().toString();
        }
        return a;
    }

    TFrmTabNCM janela;
};

TEST_F(BuscaNCM, DescricaoVaziaListaTodosPorDescricaoEFocaAGrade) {
    abre(janela);
    EXPECT_EQ(janela.windowTitle(), "Consultar Código NCM");
    EXPECT_EQ(janela.findChild<QGroupBox*>()->title(), " Descrição NCM ");
    EXPECT_EQ(titulos(janela.GridNCM),
              QStringList({"Código", "Ex", "Tab.", "Aliq.Nac", "Aliq.Imp", "Descrição"}));
    EXPECT_EQ(QApplication::focusWidget(), janela.EdtDescricao);
    EXPECT_EQ(janela.GridNCM->model()->rowCount(), 0) << "nothing searched yet";
    // Enter on an empty description lists all five rows by description, so Garrafas comes before
    // Rum although its code is larger. Focus then moves to the grid.
    tecla(Qt::Key_Return);
    EXPECT_EQ(achados(),
              QStringList({"09012100/1", "09012100/0", "22030000/0", "39233000/0", "22084000/0"}));
    EXPECT_EQ(QApplication::focusWidget(), janela.GridNCM);
}

TEST_F(BuscaNCM, BuscaPorParteDaDescricaoSemDistinguirCaixa) {
    abre(janela);
    // Each text may match anywhere in the description and in either case. "torrado" finds both
    // coffee rows, "de MALTE" finds text in the middle of a description, and "vinho" finds
    // nothing.
    const std::pair<const char*, QStringList> casos[] = {
        {"torrado", {"09012100/1", "09012100/0"}},
        {"CERVEJA", {"22030000/0"}},
        {"de MALTE", {"22030000/0"}},
        {"vinho", {}},
    };
    for (const auto& [texto, esperados] : casos) {
        SCOPED_TRACE(texto);
        pesquisa(texto);
        EXPECT_EQ(achados(), esperados);
    }
    // Leaving the edit by a click on the grid searches as well.
    digita(janela.EdtDescricao, "garrafa");
    // The click takes the focus from the edit, which runs the search. Only the PET row must
    // remain.
    clicaCelula(janela.GridNCM, 0);
    EXPECT_EQ(achados(), QStringList{"39233000/0"});
}

// Texts that would change a statement they were joined into run as plain search text; "%" and
// "_" keep their meaning in LIKE (any text, any one character).
TEST_F(BuscaNCM, MetacaracteresSoMudamABusca) {
    abre(janela);
    const QStringList todos{"09012100/1", "09012100/0", "22030000/0", "39233000/0", "22084000/0"};
    // Texts with quotes must find nothing and raise no error. The count of 5 at the end shows the
    // delete text did not run. "%" or "_" alone matches every row, while "80 % vol" and
    // "garrafas_pet" still find their own rows. The 600-character text must find nothing, also
    // without error.
    const std::pair<QString, QStringList> casos[] = {
        {"a' or '1'='1", {}},
        {"'; delete from ncm; --", {}},
        {"\"", {}},
        {"'", {}},
        {"%", todos},
        {"_", todos},
        {"80 % vol", {"22084000/0"}},
        {"garrafas_pet", {"39233000/0"}},
        {QString(600, 'x'), {}},
    };
    for (const auto& [texto, esperados] : casos) {
        // Only the first 30 characters go into the trace, so the long case stays readable.
        SCOPED_TRACE(texto.left(30).toStdString());
        pesquisa(texto);
        EXPECT_EQ(achados(), esperados);
        EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
        EXPECT_TRUE(roteiro.textos().isEmpty()) << roteiro.textos().join('|').toStdString();
    }
    EXPECT_EQ(ConsultaValor("select count(*) from ncm").toInt(), 5);
}

// Each way of picking the highlighted row.
TEST_F(BuscaNCM, EnterOuDuploCliqueDevolvemCodigoEExcecaoDaLinha) {
    // Each way of picking runs on its own window, because picking closes the window.
    const std::pair<const char*, std::function<void(TFrmTabNCM&)>> escolhas[] = {
        {"Enter", [](TFrmTabNCM& j) { QTest::keyClick(j.GridNCM, Qt::Key_Return); }},
        {"double click", [](TFrmTabNCM& j) { duploCliqueCelula(j.GridNCM, 0); }},
    };
    for (const auto& [nome, escolhe] : escolhas) {
        SCOPED_TRACE(nome);
        TFrmTabNCM busca;
        abre(busca);
        digita(busca.EdtDescricao, "TORRADO");
        tecla(Qt::Key_Return);
        // "TORRADO" must bring both coffee rows before one of them is picked.
        ASSERT_EQ(busca.CdsNCM.quantidade(), 2);
        // Row 0 is the exception-1 coffee row, since the search order puts it first.
        clicaCelula(busca.GridNCM, 0);
        escolhe(busca);
        // Picking closes the window and leaves the row's code and exception in sCodigo and
        // sExcecao for the caller.
        EXPECT_FALSE(busca.isVisible());
        EXPECT_EQ(busca.sCodigo, "09012100");
        EXPECT_EQ(busca.sExcecao, 1);
    }
}

TEST_F(BuscaNCM, EscNaGradeDevolveCodigoVazioMesmoComLinhaSelecionada) {
    // These values are set before opening. Esc must overwrite them with an empty code and 0, even
    // though a row is selected, so the caller reads no earlier pick.
    janela.sCodigo = "22030000";
    janela.sExcecao = 3;
    abre(janela);
    tecla(Qt::Key_Return);
    clicaCelula(janela.GridNCM, 2);
    ASSERT_EQ(QApplication::focusWidget(), janela.GridNCM);
    tecla(Qt::Key_Escape);
    EXPECT_FALSE(janela.isVisible());
    EXPECT_EQ(janela.sCodigo, "");
    EXPECT_EQ(janela.sExcecao, 0);
}

TEST_F(BuscaNCM, FecharSemEscolherDevolveNadaEListaVaziaNaoEscolhe) {
    abre(janela);
    pesquisa("vinho");
    ASSERT_EQ(QApplication::focusWidget(), janela.GridNCM);
    // Enter and a double click on a grid with no rows must neither pick nor close. Closing the
    // window another way then leaves an empty code and exception 0.
    tecla(Qt::Key_Return);
    duploCliqueCelula(janela.GridNCM, 0);
    EXPECT_TRUE(janela.isVisible()) << "picking from an empty list does nothing";
    janela.close();
    EXPECT_FALSE(janela.isVisible());
    EXPECT_EQ(janela.sCodigo, "");
    EXPECT_EQ(janela.sExcecao, 0);
}

// Answers every request on 127.0.0.1 with one status and body, and closes the connection.
class ServidorHttp {
public:
    // Builds the whole response once, with Content-Length taken from the body size. Each
    // connection is answered once its request headers end with a blank line. Listening on port 0
    // lets the system choose a free port, which endereco reads back.
    ServidorHttp(const QByteArray& corpo, const QByteArray& status = "200 OK") {
        const QByteArray resposta =
            "HTTP/1.1 " + status + "\r\nContent-Type: application/json\r\nContent-Length: " +
            QByteArray::number(corpo.size()) + "\r\nConnection: close\r\n\r\n" + corpo;
        QObject::connect(&mServidor, &QTcpServer::newConnection, &mServidor, [this, resposta] {
            while (QTcpSocket* s = mServidor.nextPendingConnection()) {
                // Each socket gets its own buffer, shared with its lambda, because a request may
                // arrive over several reads.
                auto pedido = std::make_shared<QByteArray>();
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, pedido, resposta] {
                    *pedido += s->readAll();
                    if (pedido->contains("\r\n\r\n")) {
                        // Counted per answered request, so tests can tell a download from a file
                        // load.
                        ++pedidos;
                        s->write(resposta);
                        s->disconnectFromHost();
                    }
                });
                // The socket frees itself once the peer side of the close completes.
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
        EXPECT_TRUE(mServidor.listen(QHostAddress::LocalHost, 0));
    }
    QString endereco() const {
        return QStringLiteral("http://127.0.0.1:%1/ncm.json").arg(mServidor.serverPort());
    }
    // Kept across cases, so it counts every request since the server was built.
    int pedidos = 0;

private:
    QTcpServer mServidor;
};

// A small list in the shape the updater reads. It holds a two-digit chapter code, two dotted
// eight-digit codes in force, and one eight-digit code whose end date is already past. Only the
// two codes in force may reach the table, stored without dots as 22030000 and 22042100.
const QByteArray kListaOficial = R"({"Data_Ultima_Atualizacao_NCM": "Vigente em 01/04/2026",
 "Nomenclaturas": [
  {"Codigo": "22", "Descricao": "Bebidas, líquidos alcoólicos e vinagres.",
   "Data_Inicio": "01/04/2022", "Data_Fim": "31/12/9999"},
  {"Codigo": "2203.00.00", "Descricao": "- Cervejas de malte.",
   "Data_Inicio": "01/04/2022", "Data_Fim": "31/12/9999"},
  {"Codigo": "2204.21.00", "Descricao": "-- Em recipientes de capacidade não superior a 2 l",
   "Data_Inicio": "01/04/2022", "Data_Fim": "31/12/9999"},
  {"Codigo": "2208.40.00", "Descricao": "- Rum e outras aguardentes",
   "Data_Inicio": "01/04/2022", "Data_Fim": "31/03/2023"}
 ]})";

// The update tests share the search fixture, so the five sample rows are there to be replaced or
// kept.
class AtualizaNCM : public BuscaNCM {
protected:
    // Code and exception of every row, sorted, as "code exception" strings.
    static QStringList codigosNoBanco() {
        return noBanco("select codigo, excecao from ncm order by codigo, excecao");
    }
    // Writes a file in the test folder and returns its full path. The file is flushed and closed
    // when f goes out of scope.
    QString arquivo(const QString& nome, const QByteArray& conteudo) const {
        QFile f(pasta.filePath(nome));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
        return f.fileName();
    }
};

// From a file picked, or downloaded from the address: the table then holds the list's 8-digit
// codes in force, the user is told how many, and the list on screen shows them.
TEST_F(AtualizaNCM, CarregaAListaOficialDeArquivoOuBaixada) {
    ServidorHttp servidor(kListaOficial);
    // The window is pointed at the local server before it opens.
    janela.sEnderecoNCM = servidor.endereco();
    abre(janela);
    EXPECT_EQ(janela.BtnAtualizarNCM->text(), "Atualizar Tabela NCM");
    const QString pergunta = "Baixar a tabela NCM oficial de " + servidor.endereco() +
                             "?\n\nResponda Não para escolher um arquivo já baixado.";
    // Each case gives the answers queued for the dialogs in order, the texts expected, and how
    // many requests the server must have received. In the file case, No turns down the download
    // and the path answers the file chooser, whose filter is recorded as the second text.
    const struct {
        const char* caso;
        QList<Dialogos::Resposta> respostas;
        QStringList textos;
        int pedidos;
    } casos[]{
        {"file",
         {Dialogos::Resposta::Nao, Dialogos::Resposta(arquivo("ncm.json", kListaOficial))},
         {pergunta, "Tabela NCM (*.json);;Todos os arquivos (*.*)",
          "Tabela NCM atualizada: 2 códigos carregados."},
         0},
        {"download",
         {Dialogos::Resposta::Sim},
         {pergunta, "Tabela NCM atualizada: 2 códigos carregados."},
         1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Restores the five rows and lists them, so the grid afterwards shows that the list on
        // screen was refreshed by the update.
        amostra();
        pesquisa("");
        ASSERT_EQ(janela.GridNCM->model()->rowCount(), 5);
        roteiro.limpa();
        for (const Dialogos::Resposta& r : c.respostas) {
            roteiro.responde(r);
        }
        QTest::mouseClick(janela.BtnAtualizarNCM, Qt::LeftButton);
        EXPECT_EQ(roteiro.textos(), c.textos);
        EXPECT_EQ(roteiro.mostrados().last().tipo, Dialogos::Tipo::Informacao);
        // The count is cumulative over the loop: 0 after the file case and 1 after the download.
        EXPECT_EQ(servidor.pedidos, c.pedidos);
        // Both ways must give the same two rows, with exception 0, in place of the five.
        EXPECT_EQ(codigosNoBanco(), QStringList({"22030000 0", "22042100 0"}));
        EXPECT_EQ(achados(), QStringList({"22030000/0", "22042100/0"}));
    }
}

// Whatever goes wrong, the table keeps every row and the user reads why.
TEST_F(AtualizaNCM, ListaQueNaoSeLeDeixaATabelaComoEstava) {
    // Answers 404 to every request.
    ServidorHttp ausente("{}", "404 Not Found");
    // Gets a free port and then closes it, so a download from that port finds no server.
    QTcpServer fechado;
    ASSERT_TRUE(fechado.listen(QHostAddress::LocalHost, 0));
    const QString semServidor = QStringLiteral("http://127.0.0.1:%1/").arg(fechado.serverPort());
    fechado.close();
    // The first 200 bytes of the list, cut in the middle of the JSON.
    const QString quebrado = arquivo("quebrado.json", kListaOficial.left(200));
    const QString vazio = arquivo("vazio.json", {});
    const struct {
        const char* caso;
        QString endereco;
        QList<Dialogos::Resposta> respostas;
        QString motivo;
    } casos[]{
        {"broken file",
         {},
         {Dialogos::Resposta::Nao, Dialogos::Resposta(quebrado)},
         "o arquivo não é um JSON válido"},
        {"empty file",
         {},
         {Dialogos::Resposta::Nao, Dialogos::Resposta(vazio)},
         "o arquivo está vazio."},
        {"missing file",
         {},
         {Dialogos::Resposta::Nao, Dialogos::Resposta(pasta.filePath("nao-existe.json"))},
         "não foi possível ler o arquivo " + pasta.filePath("nao-existe.json")},
        {"not found",
         ausente.endereco(),
         {Dialogos::Resposta::Sim},
         "não foi possível baixar a tabela de " + ausente.endereco()},
        {"no server",
         semServidor,
         {Dialogos::Resposta::Sim},
         "não foi possível baixar a tabela de " + semServidor},
        {"not a web address",
         "ftp://127.0.0.1/ncm.json",
         {Dialogos::Resposta::Sim},
         "o endereço de download \"ftp://127.0.0.1/ncm.json\" não é um endereço http ou https"},
    };
    // The whole table is captured once. Each failing case must leave it identical.
    const QStringList antes = noBanco("select * from ncm order by codigo, excecao");
    abre(janela);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // File cases use an empty address. There the path reaches the window as the second queued
        // answer, after No to the download.
        janela.sEnderecoNCM = c.endereco;
        roteiro.limpa();
        for (const Dialogos::Resposta& r : c.respostas) {
            roteiro.responde(r);
        }
        QTest::mouseClick(janela.BtnAtualizarNCM, Qt::LeftButton);
        ASSERT_FALSE(roteiro.mostrados().isEmpty());
        const Dialogos::Dialogo& ultimo = roteiro.mostrados().last();
        EXPECT_EQ(ultimo.tipo, Dialogos::Tipo::Erro);
        // Only the start of the text is compared, since more detail may follow the reason.
        EXPECT_TRUE(ultimo.texto.startsWith("A tabela NCM não foi atualizada: " + c.motivo))
            << ultimo.texto.toStdString();
        EXPECT_EQ(noBanco("select * from ncm order by codigo, excecao"), antes);
    }

    // A file chooser closed with Cancel does nothing more.
    roteiro.limpa();
    // No to the download question, then Cancel in the chooser. Only these two dialogs may appear,
    // and the table stays as it was.
    roteiro.responde(Dialogos::Resposta::Nao);
    roteiro.responde(Dialogos::Resposta::Cancelar);
    QTest::mouseClick(janela.BtnAtualizarNCM, Qt::LeftButton);
    EXPECT_EQ(roteiro.mostrados().size(), 2);
    EXPECT_EQ(noBanco("select * from ncm order by codigo, excecao"), antes);
}

} // namespace
