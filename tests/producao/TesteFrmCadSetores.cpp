// The production sectors' register, the real window over a fresh database driven by its keys,
// lists and buttons; the sales afterwards go where the window said.
#include "lib/uCriaBanco.h"
#include "lib/uSessao.h"
#include "platform/fb/FbErro.h"
#include "tables/uFrmCadSetores.h"
#include "tests/producao/uAmbienteProducao.h"
#include "tests/tables/uAmbienteMesas.h"
#include "tests/tables/uVendaMesas.h"
#include "ui/dados/uDbCheckBox.h"
#include "ui/dados/uDbEdit.h"
#include "ui/dados/uFonteDados.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using namespace producao;
using Dialogos::Resposta;
using Estado = dataset::ClientDataSet::Estado;
using Item = TDmTrevalo::ItemMesa;

namespace {

constexpr int kLanches = 1;
constexpr int kBebidas = 2;
constexpr int kPerfilGerente = 5;
// The question asked when the typed device is absent from this workstation; a Sim answer saves the
// sector anyway.
const QString kNaoEncontrada = QStringLiteral("A impressora /dev/nao-existe não foi encontrada "
                                              "nesta estação. Gravar assim mesmo?");

class FrmCadSetores : public AmbienteMesas {
protected:
    // The manager profile is given the register's right so that the window opens. Groups 1 and 2
    // and the four products exist before any test.
    void SetUp() override {
        AmbienteMesas::SetUp();
        gIDPerfil = kPerfilGerente;
        ExecutaComando(QStringLiteral("insert into mesas_direitos_perfil (id_perfil, direito) "
                                      "values (:pPerfil, 'CADASTRA_SETORES')"),
                       {{"pPerfil", kPerfilGerente}});
        grupo(kLanches, "LANCHES");
        grupo(kBebidas, "BEBIDAS");
        burguer = produtoDoGrupo(QStringLiteral("X-BURGUER"), kLanches);
        suco = produtoDoGrupo(QStringLiteral("SUCO DE LARANJA"), kBebidas);
        cafe = produtoDoGrupo(QStringLiteral("CAFÉ"), kBebidas);
        agua = produtoDoGrupo(QStringLiteral("ÁGUA"), kBebidas);
    }
    void TearDown() override {
        gIDPerfil = 0;
        AmbienteMesas::TearDown();
    }
    static void grupo(int id, const char* descricao) {
        ExecutaComando(QStringLiteral("insert into grupo (id, descricao, ativo, ativo_venda) "
                                      "values (:pID, :pDescricao, 'T', 'T')"),
                       {{"pID", id}, {"pDescricao", QString::fromLatin1(descricao)}});
    }
    void abre() {
        janela.show();
        // The window has to be active, because tecla sends keys to whichever widget has the focus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    }
    static void tecla(Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); }
    // Select-all and Delete first, so the typed text replaces whatever the field held.
    static void digita(QWidget* e, const QString& texto) {
        e->setFocus();
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, texto);
    }
    // F2, the name and the printer typed, F4.
    void incluiSetor(const QString& nome, const QString& impressora) {
        // The sector's own fields are on tab 0.
        janela.PageControl->setCurrentIndex(0);
        tecla(Qt::Key_F2);
        digita(janela.EdtNome, nome);
        digita(janela.EdtImpressora, impressora);
        tecla(Qt::Key_F4);
    }
    // The row of the list whose column holds the text, selected.
    static void escolheLinha(QTableWidget* lista, int coluna, const QString& texto) {
        const QList<QTableWidgetItem*> achados = lista->findItems(texto, Qt::MatchExactly);
        for (const QTableWidgetItem* i : achados) {
            if (i->column() == coluna) {
                lista->selectRow(i->row());
                return;
            }
        }
        ADD_FAILURE() << "no row " << texto.toStdString();
    }
    static void escolheSetor(QComboBox* combo, const QString& nome) {
        const int i = combo->findText(nome);
        ASSERT_GE(i, 0) << nome.toStdString();
        combo->setCurrentIndex(i);
    }
    void setorDoGrupo(const QString& grupo, const QString& setor) {
        janela.PageControl->setCurrentIndex(1);
        escolheLinha(janela.GridGrupos, 0, grupo);
        escolheSetor(janela.CbxSetorGrupo, setor);
        QTest::mouseClick(janela.BtnSetorGrupo, Qt::LeftButton);
    }
    // The product picked through the lookup (none when 0), the sector chosen, "Gravar".
    void setorDoProduto(int idProduto, const QString& setor) {
        janela.PageControl->setCurrentIndex(2);
        if (idProduto != 0) {
            lookupEscolhe(idProduto);
            QTest::mouseClick(janela.BtnProduto, Qt::LeftButton);
        }
        escolheSetor(janela.CbxSetorProduto, setor);
        QTest::mouseClick(janela.BtnSetorProduto, Qt::LeftButton);
    }
    static QStringList linhas(const QTableWidget* lista) {
        QStringList texto;
        for (int r = 0; r < lista->rowCount(); ++r) {
            QStringList celulas;
            for (int c = 0; c < lista->columnCount(); ++c) {
                celulas << lista->item(r, c)->text();
            }
            texto << celulas.join(QLatin1Char('|'));
        }
        return texto;
    }
    static QStringList setoresNoBanco() {
        QStringList s;
        for (const QVariantList& l : consultaLinhas(QStringLiteral(
                 "select nome, impressora, corta_papel from producao_setor order by id"))) {
            s << l[0].toString() + ' ' + l[1].toString() + ' ' + l[2].toString();
        }
        return s;
    }
    static QStringList vinculosNoBanco() {
        QStringList v;
        for (const QVariantList& l : consultaLinhas(QStringLiteral(
                 "select 'G' || id_grupo || ':' || coalesce(s.nome, id_setor) from "
                 "producao_setor_grupo left join producao_setor s on s.id = id_setor union all "
                 "select 'P' || id_produto || ':' || coalesce(s.nome, id_setor) from "
                 "producao_setor_produto left join producao_setor s on s.id = id_setor"))) {
            v << l[0].toString();
        }
        v.sort();
        return v;
    }
    static Item item(int idProduto, const QString& descricao) {
        return {idProduto, descricao, 1, 10, 10, false};
    }

    dataset::ClientDataSet* setores() const { return janela.DataWork->dataSet(); }
    int burguer = 0, suco = 0, cafe = 0, agua = 0;
    TFrmCadSetores janela;
};

TEST_F(FrmCadSetores, SetoresGruposEProdutosDaJanelaDecidemOndeCadaVendaImprime) {
    abre();
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Cadastro de Setores de Produção"));
    // "cozinha" is saved as "COZINHA" and " BAR " as "BAR", both with corta_papel S.
    incluiSetor(QStringLiteral("cozinha"), QStringLiteral("127.0.0.1:9100"));
    EXPECT_TRUE(roteiro.textos().isEmpty()) << roteiro.textos().join('|').toStdString();
    // The answer is queued before the question that it answers is asked.
    roteiro.responde(Resposta::Sim);
    incluiSetor(QStringLiteral(" BAR "), QStringLiteral("/dev/nao-existe"));
    EXPECT_EQ(roteiro.textos(), QStringList{kNaoEncontrada})
        << "a printer this workstation does not know is kept when the user says so";
    EXPECT_EQ(setores()->estado(), Estado::Navegacao);
    EXPECT_EQ(setoresNoBanco(), (QStringList{"COZINHA 127.0.0.1:9100 S", "BAR /dev/nao-existe S"}));

    setorDoGrupo(QStringLiteral("LANCHES"), QStringLiteral("COZINHA"));
    setorDoGrupo(QStringLiteral("BEBIDAS"), QStringLiteral("COZINHA"));
    // BEBIDAS is moved from COZINHA to BAR rather than added to it, as the grid and
    // vinculosNoBanco show.
    setorDoGrupo(QStringLiteral("BEBIDAS"), QStringLiteral("BAR"));
    EXPECT_EQ(linhas(janela.GridGrupos), (QStringList{"BEBIDAS|BAR", "LANCHES|COZINHA"}));
    setorDoProduto(cafe, QStringLiteral("COZINHA"));
    // "(não imprime)" is stored as sector 0.
    setorDoProduto(agua, QStringLiteral("(não imprime)"));
    EXPECT_EQ(linhas(janela.GridProdutos),
              (QStringList{QString::number(agua) + "|ÁGUA|(não imprime)",
                           QString::number(cafe) + "|CAFÉ|COZINHA"}));
    EXPECT_EQ(vinculosNoBanco(),
              (QStringList{"G1:COZINHA", "G2:BAR", QStringLiteral("P%1:COZINHA").arg(cafe),
                           QStringLiteral("P%1:0").arg(agua)}))
        << "a group and a product each in one sector only";
    // mid(1) skips kNaoEncontrada, still recorded because the script was not cleared since.
    EXPECT_TRUE(roteiro.textos().mid(1).isEmpty()) << roteiro.textos().join('|').toStdString();

    ASSERT_GT(trevalo.AbreMesaComItens(mesa(QStringLiteral("12")),
                                       {item(burguer, "X-BURGUER"), item(suco, "SUCO"),
                                        item(cafe, "CAFÉ"), item(agua, "ÁGUA")}),
              0);
    // X-BURGUER follows its group and CAFÉ its own product entry, both to COZINHA; SUCO follows
    // BEBIDAS to BAR; ÁGUA makes no ticket.
    EXPECT_EQ(ticketsGravados(),
              (QList<TicketGravado>{{0, "COZINHA", "V", "12", "", "P", {"1 X-BURGUER", "1 CAFÉ"}},
                                    {0, "BAR", "V", "12", "", "P", {"1 SUCO DE LARANJA"}}}));

    // The product given back to its group prints where the group does.
    escolheLinha(janela.GridProdutos, 1, QStringLiteral("CAFÉ"));
    EXPECT_EQ(janela.EdtProduto->text(), QString::number(cafe) + " - CAFÉ");
    EXPECT_EQ(janela.CbxSetorProduto->currentText(), QStringLiteral("COZINHA"));
    QTest::mouseClick(janela.BtnRetiraProduto, Qt::LeftButton);
    EXPECT_EQ(linhas(janela.GridProdutos),
              QStringList{QString::number(agua) + "|ÁGUA|(não imprime)"});
    ASSERT_GT(trevalo.AbreMesaComItens(mesa(QStringLiteral("13")), {item(cafe, "CAFÉ")}), 0);
    // With its product entry gone, CAFÉ follows BEBIDAS to BAR.
    EXPECT_EQ(ticketsGravados().constLast(),
              (TicketGravado{0, "BAR", "V", "13", "", "P", {"1 CAFÉ"}}));
}

TEST_F(FrmCadSetores, EntradaRecusadaDizOMotivoENadaGrava) {
    producao::setor(QStringLiteral("BAR"), QStringLiteral("BAR_TESTE"));
    const QString semImpressora = QStringLiteral(
        "Informe a impressora do setor: uma fila do CUPS, host:porta, socket://host[:porta] ou o "
        "caminho de um dispositivo, como /dev/usb/lp0.");
    const QString naoDispositivo = QStringLiteral("A impressora %1 não é um dispositivo: uma "
                                                  "impressora ligada à máquina fica em /dev/, "
                                                  "como /dev/usb/lp0.");
    struct Caso {
        const char* nome;
        const char* impressora;
        QList<Resposta> respostas;
        QStringList mostrados;
    };
    // Duplicate names are caught whatever their case or surrounding blanks; "/dev/../etc/passwd"
    // and a bare "/dev/" are refused as devices.
    const QList<Caso> casos{
        {"", "127.0.0.1:9100", {}, {"Informe o nome do setor."}},
        {"   ", "127.0.0.1:9100", {}, {"Informe o nome do setor."}},
        {"bar", "127.0.0.1:9100", {}, {"Já existe um setor chamado BAR."}},
        {" BAR ", "127.0.0.1:9100", {}, {"Já existe um setor chamado BAR."}},
        {"FORNO", "", {}, {semImpressora}},
        {"FORNO", "   ", {}, {semImpressora}},
        {"FORNO", "/dev/nao-existe", {Resposta::Nao}, {kNaoEncontrada}},
        {"FORNO", "/root/.bashrc", {}, {naoDispositivo.arg("/root/.bashrc")}},
        {"FORNO", "/dev/../etc/passwd", {}, {naoDispositivo.arg("/dev/../etc/passwd")}},
        {"FORNO", "/dev/", {}, {naoDispositivo.arg("/dev/")}},
    };
    abre();
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.nome) + '/' + c.impressora);
        roteiro.limpa();
        for (const Resposta& r : c.respostas) {
            roteiro.responde(r);
        }
        incluiSetor(QString::fromUtf8(c.nome), QString::fromUtf8(c.impressora));
        EXPECT_EQ(roteiro.textos(), c.mostrados);
        // Each refusal leaves the row in insert mode, with only BAR saved.
        EXPECT_EQ(setores()->estado(), Estado::Insercao) << "the row stays to be corrected";
        EXPECT_EQ(setoresNoBanco(), QStringList{"BAR BAR_TESTE S"});
        // F5 cancels the insert, and the queued Sim answers its question, so the next case starts
        // from browsing.
        roteiro.responde(Resposta::Sim);
        tecla(Qt::Key_F5);
        ASSERT_EQ(setores()->estado(), Estado::Navegacao);
    }

    // Renaming a sector to another's name is refused too; its own name is not another's.
    incluiSetor(QStringLiteral("COZINHA"), QStringLiteral("127.0.0.1:9100"));
    ASSERT_EQ(setoresNoBanco(), (QStringList{"BAR BAR_TESTE S", "COZINHA 127.0.0.1:9100 S"}));
    roteiro.limpa();
    // After its insert the COZINHA row is current, so this renames it.
    digita(janela.EdtNome, QStringLiteral("Bar"));
    tecla(Qt::Key_F4);
    EXPECT_EQ(roteiro.textos(), QStringList{"Já existe um setor chamado BAR."});
    // Its own name in another case is accepted, and the new address is saved with it.
    digita(janela.EdtNome, QStringLiteral("cozinha"));
    digita(janela.EdtImpressora, QStringLiteral("socket://127.0.0.1"));
    tecla(Qt::Key_F4);
    EXPECT_EQ(setoresNoBanco(), (QStringList{"BAR BAR_TESTE S", "COZINHA socket://127.0.0.1 S"}));

    // Groups and products are only given sectors that are saved, and products that exist.
    tecla(Qt::Key_F2);
    roteiro.limpa();
    janela.PageControl->setCurrentIndex(1);
    // While a row is being inserted, changing tab is refused and tab 0 stays current.
    EXPECT_EQ(janela.PageControl->currentIndex(), 0);
    EXPECT_EQ(roteiro.textos(),
              QStringList{"É necessário confirmar ou cancelar os dados no botão correspondente "
                          "(Confirmar ou Cancelar) !!!"});
    roteiro.responde(Resposta::Sim);
    tecla(Qt::Key_F5);
    struct Falta {
        const char* nome;
        std::function<void()> acao;
        QString aviso;
    };
    const QList<Falta> faltas{
        {"no group chosen", [this] { QTest::mouseClick(janela.BtnSetorGrupo, Qt::LeftButton); },
         "Escolha um grupo na lista."},
        {"no product chosen", [this] { setorDoProduto(0, "BAR"); }, "Escolha o produto."},
        {"the lookup closed without a product",
         [this] {
             // The lookup is closed as soon as it opens, so no product is picked.
             quandoAbrir<TFrmProdutos>([](TFrmProdutos& j) { j.close(); });
             QTest::mouseClick(janela.BtnProduto, Qt::LeftButton);
             QTest::mouseClick(janela.BtnSetorProduto, Qt::LeftButton);
         },
         "Escolha o produto."},
        {"no product chosen to give back",
         [this] { QTest::mouseClick(janela.BtnRetiraProduto, Qt::LeftButton); },
         "Escolha um produto na lista."},
    };
    for (const Falta& f : faltas) {
        SCOPED_TRACE(f.nome);
        janela.PageControl->setCurrentIndex(0);
        // Going through tab 0 makes each case reach its tab by an actual change, even when an
        // earlier case left the window on it.
        janela.PageControl->setCurrentIndex(f.aviso.startsWith("Escolha um grupo") ? 1 : 2);
        roteiro.limpa();
        f.acao();
        EXPECT_EQ(roteiro.textos(), QStringList{f.aviso});
        EXPECT_TRUE(vinculosNoBanco().isEmpty());
    }
}

TEST_F(FrmCadSetores, ExcluirGuardaOHistoricoDosPedidosESoltaGruposEProdutos) {
    const int cozinha = producao::setor(QStringLiteral("COZINHA"), QStringLiteral("COZINHA_T"));
    const int bar = producao::setor(QStringLiteral("BAR"), QStringLiteral("BAR_T"));
    producao::setorDoGrupo(kLanches, cozinha);
    producao::setorDoGrupo(kBebidas, bar);
    producao::setorDoProduto(cafe, bar);
    producao::setorDoProduto(burguer, cozinha);
    // The sale leaves one COZINHA ticket in the history, which blocks COZINHA's deletion.
    ASSERT_GT(trevalo.AbreMesaComItens(mesa(QStringLiteral("5")), {item(burguer, "X-BURGUER")}), 0);
    const QList<TicketGravado> historico = ticketsGravados();
    const QString comPedidos = QStringLiteral(
        "Este setor não pode ser excluído: 1 pedido(s) de produção dele estão no histórico. Para "
        "deixar de usá-lo, retire dele os grupos e os produtos.");
    // BAR's two are group 2 and CAFÉ.
    const QString comVinculos = QStringLiteral("O setor BAR imprime 2 grupo(s) e produto(s), que "
                                               "deixarão de ser impressos nele. Confirma a "
                                               "exclusão?");
    struct Caso {
        const char* setor;
        QList<Resposta> respostas;
        QStringList mostrados;
        QStringList setoresDepois;
        QStringList vinculosDepois;
    };
    const QStringList todos{"COZINHA COZINHA_T S", "BAR BAR_T S"};
    const QStringList vinculos{"G1:COZINHA", "G2:BAR", QStringLiteral("P%1:BAR").arg(cafe),
                               QStringLiteral("P%1:COZINHA").arg(burguer)};
    const QList<Caso> casos{
        {"COZINHA", {}, {comPedidos}, todos, vinculos},
        {"BAR", {Resposta::Nao}, {comVinculos}, todos, vinculos},
        {"BAR",
         {Resposta::Sim},
         {comVinculos},
         {"COZINHA COZINHA_T S"},
         {"G1:COZINHA", QStringLiteral("P%1:COZINHA").arg(burguer)}},
    };
    abre();
    for (const Caso& c : casos) {
        // The count of answers tells the two BAR cases apart.
        SCOPED_TRACE(std::string(c.setor) + ' ' + std::to_string(c.respostas.size()));
        ASSERT_TRUE(setores()->localiza(QStringLiteral("NOME"), QString::fromLatin1(c.setor)));
        roteiro.limpa();
        for (const Resposta& r : c.respostas) {
            roteiro.responde(r);
        }
        tecla(Qt::Key_F3);
        EXPECT_EQ(roteiro.textos(), c.mostrados);
        EXPECT_EQ(setoresNoBanco(), c.setoresDepois);
        QStringList vinculosDepois = c.vinculosDepois;
        vinculosDepois.sort();
        EXPECT_EQ(vinculosNoBanco(), vinculosDepois);
        EXPECT_EQ(ticketsGravados(), historico);
    }
    // Only COZINHA is left after BAR's deletion.
    EXPECT_EQ(setores()->quantidade(), 1) << "the list follows the database";
    // The database keeps the history as well, whatever deletes the sector.
    EXPECT_THROW(
        ExecutaComando(QStringLiteral("delete from producao_setor where id = %1").arg(cozinha)),
        fb::Erro);
    EXPECT_EQ(ticketsGravados(), historico);
}

} // namespace

namespace {

// A database made before production tickets existed: the program's start creates their tables,
// and the register then keeps a sector as in any other.
TEST_F(FrmCadSetores, BancoSemAsTabelasDeProducaoGanhaAsTabelasAoAbrir) {
    // Dependents are dropped first: the trigger, then the items before the tickets, and the group
    // and product links before the sectors, with the sequences last.
    for (const char* ddl : {"drop trigger producao_ticket_avisa", "drop table producao_ticket_item",
                            "drop table producao_ticket", "drop table producao_setor_produto",
                            "drop table producao_setor_grupo", "drop table producao_setor",
                            "drop sequence producao_setor_id", "drop sequence producao_ticket_id",
                            "drop sequence producao_ticket_item_id"}) {
        ExecutaComando(QString::fromLatin1(ddl));
    }
    // The same step the program's start runs, recreating everything dropped above.
    CompletaTabelasProprias(banco.conexao());
    abre();
    incluiSetor(QStringLiteral("COZINHA"), QStringLiteral("127.0.0.1:9100"));
    EXPECT_TRUE(roteiro.textos().isEmpty()) << roteiro.textos().join('|').toStdString();
    EXPECT_EQ(setoresNoBanco(), QStringList{QStringLiteral("COZINHA 127.0.0.1:9100 S")});
}

} // namespace

namespace {

// Who may see and change where the agents print: a profile holding the register's right.
TEST_F(FrmCadSetores, SemODireitoDoPerfilOCadastroNaoAbre) {
    producao::setor(QStringLiteral("BAR"), QStringLiteral("BAR_TESTE"));
    // A profile without CADASTRA_SETORES.
    gIDPerfil = kPerfilGerente + 1;
    TFrmCadSetores outra;
    // Runs first once the window waits for the user: the sectors it shows, then closed.
    bool setoresLidos = false;
    // Fires once exec's event loop is running. It records whether the sectors were loaded and then
    // rejects the dialog.
    QTimer::singleShot(0, &outra, [&] {
        setoresLidos = outra.DataWork->dataSet()->ativo();
        outra.reject();
    });
    // exec runs inside Dialogos::Executa, where the refusal message shows up in roteiro.
    Dialogos::Executa([&] { outra.exec(); });
    EXPECT_FALSE(setoresLidos);
    EXPECT_FALSE(outra.isVisible());
    EXPECT_EQ(roteiro.textos(),
              QStringList{"O seu usuário não tem permissão para cadastrar os setores de produção. "
                          "Peça a um gerente."});
}

// A new sector starts from the register's own choices, whatever the sector shown before it had;
// the choices made are the ones kept.
TEST_F(FrmCadSetores, IncluirComecaComAsEscolhasDeUmSetorNovo) {
    // BAR's choices, N for corta_papel and S for sem_acentos, are the opposite of a new sector's.
    ExecutaComando(QStringLiteral("insert into producao_setor (id, nome, impressora, corta_papel, "
                                  "sem_acentos) values (gen_id(producao_setor_id, 1), 'BAR', "
                                  "'BAR_TESTE', 'N', 'S')"));
    abre();
    ASSERT_TRUE(setores()->localiza(QStringLiteral("NOME"), QStringLiteral("BAR")));
    ASSERT_FALSE(janela.CbxCortaPapel->isChecked());
    ASSERT_TRUE(janela.CbxSemAcentos->isChecked());
    // COZINHA starts from the defaults, S and N, not from BAR's N and S.
    incluiSetor(QStringLiteral("COZINHA"), QStringLiteral("127.0.0.1:9100"));
    EXPECT_EQ(setoresNoBanco(), (QStringList{"BAR BAR_TESTE N", "COZINHA 127.0.0.1:9100 S"}));

    tecla(Qt::Key_F2);
    EXPECT_TRUE(janela.CbxCortaPapel->isChecked());
    EXPECT_FALSE(janela.CbxSemAcentos->isChecked());
    digita(janela.EdtNome, QStringLiteral("FORNO"));
    digita(janela.EdtImpressora, QStringLiteral("127.0.0.1:9101"));
    // Clicking flips both choices, so FORNO is saved as "NS".
    QTest::mouseClick(janela.CbxSemAcentos, Qt::LeftButton);
    QTest::mouseClick(janela.CbxCortaPapel, Qt::LeftButton);
    tecla(Qt::Key_F4);
    EXPECT_EQ(ConsultaValor("select corta_papel || sem_acentos from producao_setor where nome = "
                            "'FORNO'")
                  .toString(),
              "NS");
    EXPECT_EQ(ConsultaValor("select corta_papel || sem_acentos from producao_setor where nome = "
                            "'COZINHA'")
                  .toString(),
              "SN");

    // Straight after a sector whose choices were clicked, a new one starts from its own again.
    tecla(Qt::Key_F2);
    // The dataset's fields, not only the checkboxes, return to S and N.
    EXPECT_TRUE(janela.CbxCortaPapel->isChecked());
    EXPECT_FALSE(janela.CbxSemAcentos->isChecked());
    EXPECT_EQ(setores()->texto("CORTA_PAPEL") + setores()->texto("SEM_ACENTOS"), "SN");
    EXPECT_TRUE(roteiro.textos().isEmpty()) << roteiro.textos().join('|').toStdString();
}

} // namespace
