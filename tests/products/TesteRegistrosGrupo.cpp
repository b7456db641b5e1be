// The group and subgroup register, the real window over the products module, driven by its keys,
// its grids and its button.
#include "products/uFrmCadGrupo.h"
#include "tests/products/TesteRegistrosAmbiente.h"
#include "ui/dados/uDbCheckBox.h"
#include "ui/dados/uDbEdit.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

using Dialogos::Resposta;
using Estado = dataset::ClientDataSet::Estado;

namespace {

// Fixture for the group and subgroup window. Groups and subgroups are inserted straight into the
// database before the window opens, so each test sets up only the data it needs.
class RegistroGrupo : public AmbienteRegistros {
protected:
    // Inserts a group with a generator id and returns that id. The ativo flag defaults to "T" and
    // ativo_venda is always "T", so a test passes "F" only when it wants an inactive group.
    static int grupo(const QString& descricao, const QString& ativo = QStringLiteral("T")) {
        const int id = GeraID(QStringLiteral("GRUPO"));
        ExecutaComando(QStringLiteral("insert into grupo (id, descricao, ativo, ativo_venda) "
                                      "values (:pID, :pDescricao, :pAtivo, 'T')"),
                       {{"pID", id}, {"pDescricao", descricao}, {"pAtivo", ativo}});
        return id;
    }
    // Inserts an active subgroup under idGrupo, with type 0 unless one is given, and returns its
    // id.
    static int subgrupo(int idGrupo, const QString& descricao, int tipo = 0) {
        const int id = GeraID(QStringLiteral("SUBGRUPO"));
        ExecutaComando(
            QStringLiteral("insert into subgrupo (id, idgrupo, descricao, ativo, tipo) "
                           "values (:pID, :pGrupo, :pDescricao, 'T', :pTipo)"),
            {{"pID", id}, {"pGrupo", idGrupo}, {"pDescricao", descricao}, {"pTipo", tipo}});
        return id;
    }
    // Descriptions in the first column of the subgroup grid, top to bottom.
    QStringList subgruposNaGrade() const { return colunaDaGrade(janela.GridSubGrupos, 0); }
    // Moving to tab 1 and focusing the subgroup grid is how the tests enter the subgroup tab. The
    // reread test shows that this switch reloads the subgroups of the current group.
    void abaSubGrupo() {
        janela.PageControl->setCurrentIndex(1);
        janela.GridSubGrupos->setFocus();
    }

    // The module datasets behind the two grids. Tests read states, values and row counts through
    // them.
    dataset::ClientDataSet& grupos() { return produtos->CdsGrupo; }
    dataset::ClientDataSet& subgrupos() { return produtos->CdsSubGrupo; }
    TFrmCadGrupo janela;
};

// PRATOS is inactive and has its own subgroup. The grid must list both groups by description, and
// at opening only the subgroups of the first group, BEBIDAS, may be loaded.
TEST_F(RegistroGrupo, AbreNosGruposPorDescricaoComOsSubgruposDoPrimeiro) {
    const int bebidas = grupo("BEBIDAS");
    const int pratos = grupo("PRATOS", "F");
    subgrupo(bebidas, "REFRIGERANTE");
    subgrupo(pratos, "MASSAS");
    abre(janela);

    EXPECT_EQ(janela.windowTitle(), "Cadastro de Grupos/SubGrupos");
    EXPECT_EQ(janela.PageControl->tabText(0), "&Grupos");
    EXPECT_EQ(janela.PageControl->tabText(1), "&SubGrupo");
    EXPECT_EQ(janela.PageControl->currentIndex(), 0);
    EXPECT_EQ(QApplication::focusWidget(), janela.EdtDescricao);
    EXPECT_EQ(titulos(janela.GridGrupos), QStringList({"Descrição", "Ativo", "Ativo Venda"}));
    EXPECT_EQ(titulos(janela.GridSubGrupos), QStringList({"Descricao", "Ativo", "Tipo"}));
    EXPECT_EQ(colunaDaGrade(janela.GridGrupos, 0), QStringList({"BEBIDAS", "PRATOS"}));
    EXPECT_EQ(subgruposNaGrade(), QStringList{"REFRIGERANTE"});
    EXPECT_EQ(janela.EdtDescricao->text(), "BEBIDAS");
    EXPECT_EQ(janela.EdtGrupo->text(), "BEBIDAS");
    // The group name on the subgroup tab is shown but cannot be edited, like the id.
    EXPECT_FALSE(janela.EdtGrupo->isEnabled());
    EXPECT_FALSE(janela.findChild<DbEdit*>("EdtID")->isEnabled());
    EXPECT_TRUE(janela.findChild<DbCheckBox*>("CbxAtivo")->isChecked());

    QStringList legenda;
    // Collects the labels inside the " Tipos " group box, which must list the six subgroup types
    // from 0 to 5 in order.
    for (const auto* caixa : janela.findChildren<QGroupBox*>()) {
        if (caixa->title() == " Tipos ") {
            for (const QLabel* l : caixa->findChildren<QLabel*>()) {
                legenda << l->text();
            }
        }
    }
    EXPECT_EQ(legenda, QStringList({"0 - Marca", "1 - Modelo", "2 - Detalhe", "3 - Cor",
                                    "4 - Categoria", "5 - Derivação"}));
    EXPECT_EQ(janela.BtnConfirmaSub->text(), "Confirmar os Dados");

    // Moving in the group list brings that group's subgroups.
    clicaCelula(janela.GridGrupos, 1);
    // Row 1 is PRATOS. The unchecked Ativo box and the subgroup list show that the edits and the
    // subgroups follow the selected group.
    EXPECT_EQ(janela.EdtGrupo->text(), "PRATOS");
    EXPECT_FALSE(janela.findChild<DbCheckBox*>("CbxAtivo")->isChecked());
    EXPECT_EQ(subgruposNaGrade(), QStringList{"MASSAS"});
}

TEST_F(RegistroGrupo, F2IncluiGrupoEmMaiusculasAtivoEF4Grava) {
    abre(janela);
    tecla(Qt::Key_F2);
    ASSERT_EQ(grupos().estado(), Estado::Insercao);
    // The new row's id must equal the grupo_id generator's current value, read with an increment
    // of 0. This shows the id is drawn from the generator when F2 starts the insert.
    const int id = grupos().inteiro("ID");
    EXPECT_EQ(id, ConsultaValor("select gen_id(grupo_id, 0) from rdb$database").toInt());
    EXPECT_EQ(janela.findChild<DbEdit*>("EdtID")->text(), QString::number(id));
    EXPECT_TRUE(janela.findChild<DbCheckBox*>("CbxAtivo")->isChecked());
    EXPECT_TRUE(janela.findChild<DbCheckBox*>("CbxAtivoVenda")->isChecked());
    // Lower-case typing must appear upper case in the edit and in the saved row.
    digita(janela.EdtDescricao, "sobremesas");
    EXPECT_EQ(janela.EdtDescricao->text(), "SOBREMESAS");
    // Clicking unchecks ativo_venda, which is why the saved row reads "T F".
    janela.findChild<DbCheckBox*>("CbxAtivoVenda")->click();
    tecla(Qt::Key_F4);
    EXPECT_EQ(grupos().estado(), Estado::Navegacao);
    EXPECT_EQ(noBanco("select id, descricao, ativo, ativo_venda from grupo"),
              QStringList{QString::number(id) + " SOBREMESAS T F"});
    EXPECT_TRUE(roteiro.textos().isEmpty());
}

TEST_F(RegistroGrupo, FecharComGrupoEmEdicaoAvisaEFicaAberta) {
    grupo("BEBIDAS");
    abre(janela);
    digita(janela.EdtDescricao, "SUCOS");
    // F10 while the group is being edited is refused with a message, and the window stays open.
    tecla(Qt::Key_F10);
    EXPECT_TRUE(janela.isVisible());
    EXPECT_EQ(roteiro.textos(),
              QStringList{"É necessário confirmar ou cancelar os dados no botão correspondente "
                          "(Confirmar ou Cancelar) !!!"});
    // Yes is queued before F5, so any question raised while cancelling is accepted. Once
    // cancelled, the typed SUCOS is gone and F10 closes the window. The database keeps only
    // BEBIDAS.
    roteiro.responde(Resposta::Sim);
    tecla(Qt::Key_F5);
    tecla(Qt::Key_F10);
    EXPECT_FALSE(janela.isVisible());
    EXPECT_FALSE(grupos().ativo()) << "closing closes both views";
    EXPECT_FALSE(subgrupos().ativo());
    EXPECT_EQ(noBanco("select descricao from grupo"), QStringList{"BEBIDAS"});
}

TEST_F(RegistroGrupo, EntrarNaAbaDeSubgruposReleOsSubgruposDoGrupoAtual) {
    const int bebidas = grupo("BEBIDAS");
    abre(janela);
    EXPECT_TRUE(subgruposNaGrade().isEmpty());
    // Inserted after opening, so only a reload on entering the tab can make it appear.
    subgrupo(bebidas, "SUCOS"); // another workstation
    abaSubGrupo();
    EXPECT_EQ(subgruposNaGrade(), QStringList{"SUCOS"});
}

TEST_F(RegistroGrupo, AbaDeSubgruposSemGruposNaoFalha) {
    // With no group at all, entering the tab must leave an empty grid and show no dialog or logged
    // message.
    abre(janela);
    abaSubGrupo();
    EXPECT_TRUE(subgruposNaGrade().isEmpty());
    EXPECT_TRUE(roteiro.textos().isEmpty());
    EXPECT_TRUE(mensagens.isEmpty());
}

// Each way of saving the subgroups typed in the grid.
TEST_F(RegistroGrupo, SubgruposDigitadosNaGradeSaoGravadosNoGrupoAtual) {
    // There are two ways of saving: Enter in the grid and the Confirmar button. Each case empties
    // both tables and opens its own window, so rows from one case cannot reach the other.
    const std::pair<const char*, std::function<void(TFrmCadGrupo&)>> gravacoes[] = {
        {"Enter in the grid",
         [](TFrmCadGrupo& j) { QTest::keyClick(j.GridSubGrupos, Qt::Key_Return); }},
        {"Confirmar os Dados", [](TFrmCadGrupo& j) { j.BtnConfirmaSub->click(); }},
    };
    for (const auto& [nome, grava] : gravacoes) {
        SCOPED_TRACE(nome);
        ExecutaComando("delete from subgrupo");
        ExecutaComando("delete from grupo");
        grupo("BEBIDAS");
        const int pratos = grupo("PRATOS");
        TFrmCadGrupo janelaCaso;
        abre(janelaCaso);
        // Row 1 selects PRATOS, so the new subgroups must carry its id, not the first group's.
        clicaCelula(janelaCaso.GridGrupos, 1);
        janelaCaso.PageControl->setCurrentIndex(1);
        janelaCaso.GridSubGrupos->setFocus();
        // Insert starts a subgroup row already filled with the current group's id and ativo "T".
        QTest::keyClick(janelaCaso.GridSubGrupos, Qt::Key_Insert);
        ASSERT_EQ(subgrupos().estado(), Estado::Insercao);
        EXPECT_EQ(subgrupos().inteiro("IDGRUPO"), pratos);
        EXPECT_EQ(subgrupos().texto("ATIVO"), "T");
        digitaNaCelula(janelaCaso.GridSubGrupos, 0, 0, "MASSAS");
        // Column 2 is the type. The second row leaves it unset, so that row is saved with a null
        // type.
        digitaNaCelula(janelaCaso.GridSubGrupos, 0, 2, "4");
        // Down on the last row adds another.
        janelaCaso.GridSubGrupos->setFocus();
        QTest::keyClick(janelaCaso.GridSubGrupos, Qt::Key_Down);
        digitaNaCelula(janelaCaso.GridSubGrupos, 1, 0, "GRELHADOS");
        // Rows typed in the grid stay in the dataset until one of the save actions runs.
        EXPECT_TRUE(noBanco("select * from subgrupo").isEmpty()) << "nothing saved before asked";
        janelaCaso.GridSubGrupos->setFocus();
        grava(janelaCaso);
        // Both rows must be saved in entry order under PRATOS, and no message may be logged.
        EXPECT_EQ(noBanco("select idgrupo, descricao, ativo, tipo from subgrupo order by id"),
                  QStringList({QString::number(pratos) + " MASSAS T 4",
                               QString::number(pratos) + " GRELHADOS T -"}));
        EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
    }
}

TEST_F(RegistroGrupo, TipoDoSubgrupoEscolhidoNaListaDeZeroACinco) {
    const int bebidas = grupo("BEBIDAS");
    subgrupo(bebidas, "SUCOS", 0);
    abre(janela);
    abaSubGrupo();
    // Editing the type cell opens a combo as its editor. The combo takes the focus, which is how
    // the test gets hold of it.
    const QModelIndex tipo = janela.GridSubGrupos->model()->index(0, 2);
    janela.GridSubGrupos->setCurrentIndex(tipo);
    janela.GridSubGrupos->edit(tipo);
    auto* lista = qobject_cast<QComboBox*>(QApplication::focusWidget());
    ASSERT_NE(lista, nullptr);
    QStringList itens;
    for (int i = 0; i < lista->count(); ++i) {
        itens << lista->itemText(i);
    }
    EXPECT_EQ(itens, QStringList({"0", "1", "2", "3", "4", "5"}));
    EXPECT_EQ(lista->currentText(), "0");
    // Typing 5 selects that item. Return closes the editor, and processEvents lets the queued
    // events run before the dataset value is read.
    QTest::keyClick(lista, Qt::Key_5);
    EXPECT_EQ(lista->currentText(), "5");
    QTest::keyClick(lista, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(produtos->CdsSubGrupo.inteiro("TIPO"), 5);
    // Return in the grid then saves the changed type.
    QTest::keyClick(janela.GridSubGrupos, Qt::Key_Return);
    EXPECT_EQ(noBanco("select descricao, tipo from subgrupo"), QStringList{"SUCOS 5"});
}

TEST_F(RegistroGrupo, EscDescartaOSubgrupoDigitadoSemFecharAJanela) {
    grupo("BEBIDAS");
    abre(janela);
    abaSubGrupo();
    // Insert starts a subgroup row that Esc must drop while the window stays open. The dataset
    // ends with no rows and back in browsing.
    QTest::keyClick(janela.GridSubGrupos, Qt::Key_Insert);
    digitaNaCelula(janela.GridSubGrupos, 0, 0, "SUCOS");
    janela.GridSubGrupos->setFocus();
    QTest::keyClick(janela.GridSubGrupos, Qt::Key_Escape);
    EXPECT_TRUE(janela.isVisible());
    EXPECT_EQ(subgrupos().quantidade(), 0);
    EXPECT_EQ(subgrupos().estado(), Estado::Navegacao);
}

} // namespace
