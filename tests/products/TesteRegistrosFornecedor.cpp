// The supplier register of a product, the real window over the products module and the supplier
// list of the main module.
#include "products/uFrmCadProdFornecedor.h"
#include "tests/products/TesteRegistrosAmbiente.h"
#include "ui/dados/uDbEdit.h"
#include "ui/dados/uDbLookupCombo.h"

#include <QHeaderView>
#include <QTabWidget>

using Estado = dataset::ClientDataSet::Estado;

namespace {

// Fixture for the supplier window over one product. Each test starts with the product CAFE loaded
// in the products module, and with four contacts: one each of types F, A and C, and one with no
// type. This lets the tests check which types reach the supplier list.
class RegistroFornecedor : public AmbienteRegistros {
protected:
    void SetUp() override {
        AmbienteRegistros::SetUp();
        cafe = produto("CAFE");
        // The module must have CAFE's data before the window is told its id. The assertion stops
        // the test if loading fails, since nothing after it would mean anything.
        ASSERT_TRUE(produtos->Dados_Produto(cafe));
        janela.sIDProduto = cafe;
        torrefacao = contato("TORREFACAO BOA", "F");
        atacado = contato("ATACADO CENTRAL", "A");
        cliente = contato("CLIENTE JOAO", "C");
        // The untyped contact has no variable because it only needs to exist and stay out of the
        // combo.
        contato("SEM TIPO", QString());
    }
    // Inserts a contact with a fresh id from the CONTATO generator and returns that id. An empty
    // type is written as SQL null, not as an empty string, which is how the untyped contact in
    // SetUp is made.
    static int contato(const QString& nome, const QString& tipo) {
        const int id = GeraID(QStringLiteral("CONTATO"));
        ExecutaComando("insert into contato (id, nome, tipo_contato) values (:pID, :pNome, :pTipo)",
                       {{"pID", id},
                        {"pNome", nome},
                        {"pTipo", tipo.isEmpty() ? QVariant() : QVariant(tipo)}});
        return id;
    }
    // Adds a supplier row for a product straight into the table, without the window. The id comes
    // from the generator inside the statement. The last purchase date is fixed, so the grid's date
    // column has a known value to compare.
    static void fornecimento(int idProduto, int idFornecedor, const QString& nome, double valor) {
        ExecutaComando(
            "insert into produto_fornecedor (id, idproduto, idfornecedor, "
            "nome_fornecedor, valor_compra, data_ultcompra) values "
            "(gen_id(produto_fornecedor_id, 1), :pProd, :pForn, :pNome, :pValor, "
            "'2024-05-10')",
            {{"pProd", idProduto}, {"pForn", idFornecedor}, {"pNome", nome}, {"pValor", valor}});
    }
    // Reads every supplier row, in insertion order, as one string per row. The date is cast to a
    // date so no time part enters the text. Null value and date show as "-" in the expected
    // strings below.
    QStringList fornecedoresNoBanco() {
        return noBanco("select idproduto, idfornecedor, nome_fornecedor, valor_compra, "
                       "cast(data_ultcompra as date) from produto_fornecedor order by id");
    }
    // Finds a data edit by object name, which is "Edt" followed by the field name. For example,
    // edit("VALOR_COMPRA") looks up EdtVALOR_COMPRA. If no such child exists, the result is null.
    DbEdit* edit(const char* campo) const {
        return janela.findChild<DbEdit*>(QStringLiteral("Edt") + campo);
    }
    // Focuses the supplier combo and types the start of a name. The tests rely on this choosing
    // the matching entry and filling EdtIDFornecedor with that contact's id.
    void escolheNaLista(const QString& inicio) {
        janela.CbxFornecedor->setFocus();
        QTest::keyClicks(janela.CbxFornecedor, inicio);
    }

    // The module's dataset behind the grid and the edits. Tests read its state and activity
    // through it.
    dataset::ClientDataSet& linhas() { return produtos->CdsProdutoFornecedor; }
    // Filled by SetUp, and zero before it runs.
    int cafe = 0, torrefacao = 0, atacado = 0, cliente = 0;
    TFrmCadProdFornecedor janela;
};

// A row for another product is added, so the grid must show only CAFE's row. Only the F and A
// contacts may fill the combo. Sorting the combo texts keeps the check independent of the order
// the list comes in.
TEST_F(RegistroFornecedor, AbreNosFornecedoresDoProdutoComAListaDeFornecedores) {
    const int suco = produto("SUCO");
    fornecimento(cafe, torrefacao, "TORREFACAO BOA", 30);
    fornecimento(suco, atacado, "ATACADO CENTRAL", 5);
    abre(janela);
    EXPECT_EQ(janela.windowTitle(), "Cadastro de Fornecedores do produto");
    EXPECT_EQ(janela.PageControl->tabText(0), "Consultar");
    EXPECT_EQ(janela.PageControl->tabText(1), "Cadastrar");
    EXPECT_EQ(janela.PageControl->currentIndex(), 0);
    EXPECT_EQ(QApplication::focusWidget(), janela.GridFornecedores);
    EXPECT_EQ(titulos(janela.GridFornecedores),
              QStringList({"Código", "Nome Fornecedor", "Valor compra", "Data Ult. Compra"}));
    EXPECT_EQ(colunaDaGrade(janela.GridFornecedores, 1), QStringList{"TORREFACAO BOA"});
    EXPECT_EQ(colunaDaGrade(janela.GridFornecedores, 3), QStringList{"10/05/2024"});
    QStringList lista;
    for (int i = 0; i < janela.CbxFornecedor->count(); ++i) {
        lista << janela.CbxFornecedor->itemText(i);
    }
    lista.sort();
    EXPECT_EQ(lista, QStringList({"ATACADO CENTRAL", "TORREFACAO BOA"}))
        << "only contacts of type F or A";
    EXPECT_FALSE(edit("ID")->isEnabled());
    EXPECT_FALSE(edit("IDPRODUTO")->isEnabled());

    // F10 closes the window. Both the contact list and the module's supplier rows must then be
    // inactive.
    tecla(Qt::Key_F10);
    EXPECT_FALSE(janela.isVisible());
    EXPECT_FALSE(trevalo->CdsConsulta.ativo()) << "closing closes the list and the view";
    EXPECT_FALSE(linhas().ativo());
}

TEST_F(RegistroFornecedor, F2EF4GravamOFornecedorComONomeDaLista) {
    abre(janela);
    tecla(Qt::Key_F2);
    EXPECT_EQ(janela.PageControl->currentIndex(), 1);
    ASSERT_EQ(linhas().estado(), Estado::Insercao);
    EXPECT_EQ(QApplication::focusWidget(), janela.EdtIDFornecedor);
    EXPECT_EQ(edit("IDPRODUTO")->text(), QString::number(cafe));
    // "ATA" selects ATACADO CENTRAL, and that contact's id must land in the code edit.
    escolheNaLista("ATA");
    EXPECT_EQ(janela.EdtIDFornecedor->text(), QString::number(atacado));
    // The value is typed with a decimal comma and is stored as 12.5. The date is typed as bare
    // digits, day then month then year, and is read back as the ISO date.
    digita(edit("VALOR_COMPRA"), "12,5");
    digita(edit("DATA_ULTCOMPRA"), "03022024");
    tecla(Qt::Key_F4);
    EXPECT_EQ(linhas().estado(), Estado::Navegacao);
    // No dialog may appear while saving.
    EXPECT_TRUE(roteiro.textos().isEmpty()) << roteiro.textos().join('|').toStdString();
    EXPECT_EQ(fornecedoresNoBanco(),
              QStringList{QString("%1 %2 ATACADO CENTRAL 12.5 2024-02-03").arg(cafe).arg(atacado)});
}

TEST_F(RegistroFornecedor, CodigoDigitadoLevaONomeDoFornecedorDigitado) {
    abre(janela);
    tecla(Qt::Key_F2);
    escolheNaLista("ATA"); // the list now stands on ATACADO CENTRAL
    // A different code is typed after picking from the list. The saved name must follow the typed
    // code, not the combo's current entry. Value and date are left null.
    digita(janela.EdtIDFornecedor, QString::number(torrefacao));
    tecla(Qt::Key_F4);
    EXPECT_TRUE(roteiro.textos().isEmpty()) << roteiro.textos().join('|').toStdString();
    EXPECT_EQ(fornecedoresNoBanco(),
              QStringList{QString("%1 %2 TORREFACAO BOA - -").arg(cafe).arg(torrefacao)});
}

// F3 while a row is being typed saves it without F4: the name still follows the typed code.
TEST_F(RegistroFornecedor, LinhaGravadaPorF3TambemLevaONomeDoCodigoDigitado) {
    abre(janela);
    tecla(Qt::Key_F2);
    escolheNaLista("ATA");
    digita(janela.EdtIDFornecedor, QString::number(torrefacao));
    // Yes is queued for the single question that F3 asks. The expected table still holds the row,
    // named after the typed code.
    roteiro.responde(Dialogos::Resposta::Sim);
    tecla(Qt::Key_F3);
    EXPECT_EQ(roteiro.textos(), QStringList{"Confirma a exclusão deste registro?"});
    EXPECT_EQ(fornecedoresNoBanco(),
              QStringList{QString("%1 %2 TORREFACAO BOA - -").arg(cafe).arg(torrefacao)});
}

TEST_F(RegistroFornecedor, CodigoForaDaListaDeFornecedoresEAvisadoENadaGrava) {
    abre(janela);
    // A contact of type C and a code with no contact must both be refused. Each time, the dialog
    // says the supplier was not found, the row stays in insertion with focus back on the code, and
    // nothing is written. The dialog list is cleared on each pass so each code is judged alone.
    for (const int codigo : {cliente, 999}) {
        SCOPED_TRACE(codigo);
        roteiro.limpa();
        tecla(Qt::Key_F2);
        escolheNaLista("TOR");
        digita(janela.EdtIDFornecedor, QString::number(codigo));
        tecla(Qt::Key_F4);
        EXPECT_EQ(roteiro.textos(), QStringList{"Fornecedor não encontrado."});
        EXPECT_EQ(linhas().estado(), Estado::Insercao);
        EXPECT_EQ(QApplication::focusWidget(), janela.EdtIDFornecedor);
        EXPECT_TRUE(fornecedoresNoBanco().isEmpty());
    }
}

TEST_F(RegistroFornecedor, TituloClicadoOrdenaAGrade) {
    fornecimento(cafe, torrefacao, "TORREFACAO BOA", 30);
    fornecimento(cafe, atacado, "ATACADO CENTRAL", 50);
    abre(janela);
    // Clicks 5 pixels inside a header section, so the click lands on that column's title whatever
    // the column's width.
    const auto clicaTitulo = [this](int coluna) {
        auto* titulo = janela.GridFornecedores->horizontalHeader();
        QTest::mouseClick(titulo->viewport(), Qt::LeftButton, {},
                          QPoint(titulo->sectionViewportPosition(coluna) + 5, 5));
    };
    // Clicking the name title sorts the rows by name and paints that title with the highlight
    // colour.
    clicaTitulo(1);
    EXPECT_EQ(colunaDaGrade(janela.GridFornecedores, 1),
              QStringList({"ATACADO CENTRAL", "TORREFACAO BOA"}));
    EXPECT_EQ(janela.GridFornecedores->modelo().corTitulo(1), QColor(119, 187, 255));
    // Sorting by the purchase value, 30 against 50, puts TORREFACAO BOA first.
    clicaTitulo(2);
    EXPECT_EQ(colunaDaGrade(janela.GridFornecedores, 1),
              QStringList({"TORREFACAO BOA", "ATACADO CENTRAL"}));
}

} // namespace
