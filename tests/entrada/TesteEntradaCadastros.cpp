// Hostile text typed into the registers' edit boxes and grid cells: a text the database cannot
// hold is refused with a message and the record stays in edit; anything else is stored as typed,
// cut to the field's size; never a stray row.
#include "data/uDmClientes.h"
#include "devices/uDmAcBr.h"
#include "products/uFrmCadGrupo.h"
#include "products/uFrmCadProdutos.h"
#include "products/uFrmProdComposto.h"
#include "products/uFrmProdutoCores.h"
#include "tables/uFrmCadMesas.h"
#include "tests/entrada/uDigitacao.h"
#include "tests/entrada/uEntradasHostis.h"
#include "tests/products/TesteRegistrosAmbiente.h"
#include "tests/tables/uAmbienteMesas.h"
#include "ui/dados/uDbEdit.h"
#include "ui/dados/uDbLookupCombo.h"

#include <QTabWidget>

using Dialogos::Resposta;
using Estado = dataset::ClientDataSet::Estado;

namespace {

const QString kForaDoCodigo = QStringLiteral("caracteres que não podem ser gravados");
const QString kInteiroInvalido = QStringLiteral("is not a valid integer value");
const QString kRealInvalido = QStringLiteral("is not a valid floating point value");

// What a row of a table expects: the value the database ends with, or a refusal whose messages
// all hold a piece of text.
struct Esperado {
    QVariant valor;
    QString recusa;
};
Esperado guarda(QVariant valor) {
    return {std::move(valor), {}};
}
Esperado recusa(QString mensagem) {
    return {{}, std::move(mensagem)};
}

struct Caso {
    const char* campo;
    QString digitado;
    Esperado esperado;
};

// Every hostile text in a text field of the given size: only characters outside the code page
// are refused; the rest is stored as typed, cut to the size, a blank text as null.
QList<Caso> casosTexto(const char* campo, int tamanho, bool maiusculas = false) {
    const auto comoGuardado = [&](const QString& t) {
        const QString v = t.trimmed().isEmpty() ? QString() : t.left(tamanho);
        return guarda(v.isNull() ? QVariant() : QVariant(maiusculas ? v.toUpper() : v));
    };
    QList<Caso> casos;
    for (const QString& t :
         {hostil::kVazio, hostil::kEspacos, hostil::kLongo, hostil::kNegativo, hostil::kExpoente,
          hostil::kVinteNoves, hostil::kAspa, hostil::kDuasAspas, hostil::kComentario,
          hostil::kBloco, hostil::kInjecao, hostil::kAcentos}) {
        casos.append({campo, t, comoGuardado(t)});
    }
    for (const QString& t : {hostil::kEmoji, hostil::kCJK, hostil::kEmojisLongos}) {
        casos.append({campo, t, recusa(kForaDoCodigo)});
    }
    return casos;
}

QString nome(const Caso& c) {
    return QStringLiteral("%1 <- \"%2\"").arg(QLatin1String(c.campo), c.digitado.left(30));
}

// The register's F2, the text typed into the field and F4. A refused row is taken back with F5
// (and Yes), so the next row starts in browse.
void incluiDigitaConfirma(TFrmCadPadrao& janela, RoteiroDialogos& roteiro, const Caso& c,
                          const std::function<void()>& preenche = {}) {
    roteiro.limpa();
    QTest::keyClick(&janela, Qt::Key_F2);
    ASSERT_EQ(janela.DataWork->dataSet()->estado(), Estado::Insercao);
    if (preenche) {
        preenche();
    }
    auto* edit = janela.findChild<DbEdit*>(QStringLiteral("Edt") + c.campo);
    ASSERT_NE(edit, nullptr) << c.campo;
    Digita(edit, c.digitado);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
    const QStringList vistos = roteiro.textos();
    if (c.esperado.recusa.isEmpty()) {
        EXPECT_TRUE(vistos.isEmpty()) << vistos.join('|').toStdString();
        EXPECT_EQ(janela.DataWork->dataSet()->estado(), Estado::Navegacao);
        return;
    }
    ASSERT_FALSE(vistos.isEmpty()) << "refused without a word";
    for (const QString& m : vistos) {
        EXPECT_TRUE(m.contains(c.esperado.recusa)) << m.toStdString();
    }
    EXPECT_EQ(janela.DataWork->dataSet()->estado(), Estado::Insercao) << "the record stays";
    roteiro.responde(Resposta::Sim);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    EXPECT_EQ(janela.DataWork->dataSet()->estado(), Estado::Navegacao);
}

class EntradaMesas : public AmbienteMesas {};

TEST_F(EntradaMesas, CadastroDeMesas) {
    QList<Caso> casos = casosTexto("NUMERO_MESA", 20) + casosTexto("DESCRICAO", 50);
    TFrmCadMesas janela;
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    for (const Caso& c : casos) {
        SCOPED_TRACE(nome(c).toStdString());
        const int antes = ConsultaValor("select count(*) from mesas").toInt();
        incluiDigitaConfirma(janela, roteiro, c);
        const int depois = ConsultaValor("select count(*) from mesas").toInt();
        if (!c.esperado.recusa.isEmpty()) {
            EXPECT_EQ(depois, antes) << "nothing written";
            continue;
        }
        ASSERT_EQ(depois, antes + 1);
        EXPECT_EQ(ConsultaValor(QStringLiteral("select %1 from mesas order by id desc rows 1")
                                    .arg(QLatin1String(c.campo))),
                  c.esperado.valor);
    }
    EXPECT_EQ(ConsultaValor("select count(*) from rdb$relations where rdb$relation_name = "
                            "'PRODUTOS'")
                  .toInt(),
              1);
}

class EntradaRegistros : public AmbienteRegistros {};

TEST_F(EntradaRegistros, CadastroDeGrupos) {
    TFrmCadGrupo janela;
    abre(janela);
    for (const Caso& c : casosTexto("Descricao", 20, true)) {
        SCOPED_TRACE(nome(c).toStdString());
        const int antes = ConsultaValor("select count(*) from grupo").toInt();
        incluiDigitaConfirma(janela, roteiro, c);
        const int depois = ConsultaValor("select count(*) from grupo").toInt();
        if (!c.esperado.recusa.isEmpty()) {
            EXPECT_EQ(depois, antes) << "nothing written";
            continue;
        }
        ASSERT_EQ(depois, antes + 1);
        EXPECT_EQ(ConsultaValor("select descricao from grupo order by id desc rows 1"),
                  c.esperado.valor);
    }
}

// The component's code and quantity are numbers: what is not one is refused in the platform's
// words, a code no product has and a cost beyond the fixed point in the window's.
TEST_F(EntradaRegistros, ComposicaoDoProduto) {
    const int prato = produto("PRATO FEITO");
    const int arroz = produto("ARROZ", "KG", 2.5);
    ASSERT_TRUE(produtos->Dados_Produto(prato));
    const QString kNaoEncontrado = QStringLiteral("Produto não encontrado.");
    const QString kLimite = QStringLiteral("passa do limite dos cálculos em dinheiro");
    const QList<Caso> casos{
        {"ID_PRODUTO", hostil::kVazio, recusa(QStringLiteral("ID_PRODUTO"))},
        {"ID_PRODUTO", hostil::kLetras, recusa(kInteiroInvalido)},
        {"ID_PRODUTO", hostil::kLongo, recusa(kInteiroInvalido)},
        {"ID_PRODUTO", hostil::kNegativo, recusa(kNaoEncontrado)},
        {"ID_PRODUTO", hostil::kExpoente, recusa(kInteiroInvalido)},
        {"ID_PRODUTO", hostil::kVinteNoves, recusa(kInteiroInvalido)},
        {"ID_PRODUTO", hostil::kInjecao, recusa(kInteiroInvalido)},
        {"ID_PRODUTO", hostil::kEmoji, recusa(kInteiroInvalido)},
        {"QUANTIDADE", hostil::kLetras, recusa(kRealInvalido)},
        {"QUANTIDADE", hostil::kNaoNumero, recusa(kRealInvalido)},
        {"QUANTIDADE", hostil::kInfinito, recusa(kRealInvalido)},
        {"QUANTIDADE", hostil::kExpoente, recusa(kLimite)},
        {"QUANTIDADE", hostil::kVinteNoves, recusa(kLimite)},
        {"QUANTIDADE", hostil::kDuasAspas, recusa(kRealInvalido)},
        {"QUANTIDADE", hostil::kCJK, recusa(kRealInvalido)},
        {"QUANTIDADE", QStringLiteral("1000000"), guarda(2500000.0)},
    };
    TFrmProdComposto janela;
    janela.sIdProduto = prato;
    abre(janela);
    for (const Caso& c : casos) {
        SCOPED_TRACE(nome(c).toStdString());
        const bool quantidade = QLatin1String(c.campo) == QLatin1String("QUANTIDADE");
        incluiDigitaConfirma(janela, roteiro, c, [&] {
            Digita(quantidade ? janela.EdtIDProduto : janela.EdtQuantidade,
                   quantidade ? QString::number(arroz) : QStringLiteral("1"));
        });
        const QVariant valor = ConsultaValor("select valor from produto_composto");
        if (!c.esperado.recusa.isEmpty()) {
            EXPECT_TRUE(valor.isNull()) << "nothing written";
            continue;
        }
        EXPECT_EQ(valor, c.esperado.valor);
        ExecutaComando("delete from produto_composto");
        produtos->Dados_ProdComposto(prato);
    }
}

// A colour's name typed into the grid's cell and Enter: the cell takes no more than the field's
// 30 characters, and a name the database cannot hold is refused before it is asked to save.
TEST_F(EntradaRegistros, GradeDeCores) {
    TFrmProdutoCores cores;
    abre(cores);
    for (const Caso& c : casosTexto("NOME", 30)) {
        if (c.esperado.valor.isNull() && c.esperado.recusa.isEmpty()) {
            continue; // a blank cell leaves no new row to save
        }
        SCOPED_TRACE(nome(c).toStdString());
        roteiro.limpa();
        dataset::ClientDataSet& lista = produtos->CdsProdutoCor;
        const int antes = ConsultaValor("select count(*) from produto_cores").toInt();
        cores.Grid->setFocus();
        QTest::keyClick(cores.Grid, Qt::Key_Insert);
        ASSERT_EQ(lista.estado(), Estado::Insercao);
        const QModelIndex celula = cores.Grid->model()->index(lista.registroAtual(), 1);
        cores.Grid->setCurrentIndex(celula);
        cores.Grid->edit(celula);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        Digita(editor, c.digitado);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        if (!c.esperado.recusa.isEmpty()) {
            ASSERT_FALSE(roteiro.textos().isEmpty());
            EXPECT_TRUE(roteiro.textos().first().contains(c.esperado.recusa))
                << roteiro.textos().join('|').toStdString();
            lista.cancela();
            EXPECT_EQ(ConsultaValor("select count(*) from produto_cores").toInt(), antes);
            continue;
        }
        roteiro.responde(Resposta::Sim);
        QTest::keyClick(cores.Grid, Qt::Key_Return);
        EXPECT_EQ(roteiro.textos(), QStringList{"Confirma os dados?"});
        EXPECT_EQ(ConsultaValor("select nome from produto_cores order by id desc rows 1"),
                  c.esperado.valor);
    }
}

// The product register: each text typed into one field of a new product that is otherwise
// complete, then F4. A refusal leaves no product behind (F5 drops it); anything else is saved and
// the window closes.
class EntradaCadastroProdutos : public EntradaRegistros {
protected:
    void SetUp() override {
        EntradaRegistros::SetUp();
        clientes = std::make_unique<TDmClientes>();
        DmClientes = clientes.get();
        acbr = std::make_unique<TDmAcBr>();
        DmAcBr = acbr.get();
    }
    void TearDown() override {
        DmAcBr = nullptr;
        DmClientes = nullptr;
        acbr.reset();
        clientes.reset();
        EntradaRegistros::TearDown();
    }
    std::unique_ptr<TDmClientes> clientes;
    std::unique_ptr<TDmAcBr> acbr;
};

TEST_F(EntradaCadastroProdutos, CamposDoProduto) {
    QList<Caso> casos = casosTexto("REFERENCIA", 20) + casosTexto("DUN14", 14);
    for (Caso c : casosTexto("DESCRICAO", 90, true)) {
        if (c.esperado.recusa.isEmpty() && c.esperado.valor.isNull()) {
            c.esperado = recusa(QStringLiteral("DESCRICAO")); // a product needs its description
        }
        casos.append(c);
    }
    for (const char* campo : {"PRECO_COMPRA", "MARGEM_LUCRO", "QUANT_CAIXA"}) {
        for (const QString& t : {hostil::kLetras, hostil::kNaoNumero, hostil::kInfinito,
                                 hostil::kDuasAspas, hostil::kInjecao, hostil::kEmoji}) {
            casos.append({campo, t, recusa(kRealInvalido)});
        }
        casos.append({campo, hostil::kNegativo, guarda(-1.0)});
        casos.append({campo, hostil::kVinteNoves, guarda(1e20)});
        casos.append({campo, hostil::kExpoente, guarda(1e300)});
    }
    casos.append({"QUANT_CAIXA", hostil::kVazio, guarda(QVariant())});

    for (const Caso& c : casos) {
        SCOPED_TRACE(nome(c).toStdString());
        roteiro.limpa();
        TFrmCadProdutos janela;
        janela.sIDProduto = 0;
        abre(janela);
        dataset::ClientDataSet& produto = produtos->CdsProdutos;
        const int id = produto.inteiro("ID");
        produto.define("DESCRICAO", "SUCO DE LARANJA");
        produto.define("CODIGO_NCM", "09012100");
        produto.define("PRECO_COMPRA", 2.0);
        produto.define("PRECO_VENDA", 5.0);
        auto* edit = janela.findChild<DbEdit*>(QStringLiteral("Edt") + c.campo);
        ASSERT_NE(edit, nullptr);
        Digita(edit, c.digitado);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
        const QStringList vistos = roteiro.textos();
        const auto noBanco = [&] {
            return ConsultaValor(
                QStringLiteral("select %1 from produtos where id = :pID").arg(c.campo),
                {{"pID", id}});
        };
        if (c.esperado.recusa.isEmpty()) {
            EXPECT_TRUE(vistos.isEmpty()) << vistos.join('|').toStdString();
            EXPECT_FALSE(janela.isVisible()) << "saved and closed";
            EXPECT_EQ(noBanco(), c.esperado.valor);
            continue;
        }
        ASSERT_FALSE(vistos.isEmpty()) << "refused without a word";
        for (const QString& m : vistos) {
            EXPECT_TRUE(m.contains(c.esperado.recusa)) << m.toStdString();
        }
        roteiro.responde(Resposta::Sim);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
        EXPECT_FALSE(janela.isVisible());
        EXPECT_EQ(ConsultaValor("select count(*) from produtos where id = :pID", {{"pID", id}}), 0)
            << "nothing written";
    }
}

} // namespace
