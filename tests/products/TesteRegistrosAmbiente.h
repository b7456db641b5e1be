#pragma once

// The setting of the side-register window tests: product modules, scripted dialogs, grid helpers.
#include "platform/fb/FbComando.h"
#include "platform/fb/FbTransacao.h"
#include "tests/products/uAmbienteProdutos.h"
#include "tests/ui/uRoteiroDialogos.h"
#include "ui/dados/uDbGrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

class AmbienteRegistros : public AmbienteProdutos {
protected:
    // Shows the window as its opener would, and waits until it has the focus.
    static void abre(QWidget& janela) {
        janela.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    }
    // A key pressed where the focus is.
    static void tecla(Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); }
    // Replaces an edit's text by typing, leaving the focus in it.
    static void digita(QLineEdit* edit, const QString& texto) {
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, texto);
    }
    // Types into a grid cell and presses Enter in its editor.
    static void digitaNaCelula(DbGrid* grade, int linha, int coluna, const QString& texto) {
        const QModelIndex celula = grade->model()->index(linha, coluna);
        grade->setFocus();
        grade->setCurrentIndex(celula);
        grade->edit(celula);
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, grade) << "no editor opened";
        if (auto* linhaTexto = qobject_cast<QLineEdit*>(editor)) {
            linhaTexto->selectAll();
        }
        QTest::keyClicks(editor, texto);
        QTest::keyClick(editor, Qt::Key_Return);
        // The cell takes the text once the event loop runs, as it does between two keys.
        QApplication::processEvents();
    }
    static void clicaCelula(DbGrid* grade, int linha, int coluna = 0) {
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
                          grade->visualRect(grade->model()->index(linha, coluna)).center());
    }
    // The events of a real double click: a click, then the double click and its release.
    static void duploCliqueCelula(DbGrid* grade, int linha, int coluna = 0) {
        const QPoint ponto = grade->visualRect(grade->model()->index(linha, coluna)).center();
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, ponto);
        QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, ponto);
        QTest::mouseRelease(grade->viewport(), Qt::LeftButton, {}, ponto);
    }
    static QStringList titulos(const DbGrid* grade) {
        QStringList t;
        for (int c = 0; c < grade->model()->columnCount(); ++c) {
            t << grade->model()->headerData(c, Qt::Horizontal).toString();
        }
        return t;
    }
    // What the grid shows in one column, row by row.
    static QStringList colunaDaGrade(const DbGrid* grade, int coluna) {
        QStringList t;
        for (int l = 0; l < grade->model()->rowCount(); ++l) {
            t << grade->model()->index(l, coluna).data().toString();
        }
        return t;
    }

    // The rows of a query, each as its values joined by blanks (NULL reads as "-").
    static QStringList noBanco(const QString& sql) {
        fb::Transacao t(*gConexao, fb::Transacao::Modo::Leitura);
        fb::Comando q(t, sql);
        q.executa();
        QStringList linhas;
        while (q.proxima()) {
            QStringList valores;
            for (qsizetype i = 0; i < q.numeroColunas(); ++i) {
                const QVariant v = q.valor(i);
                valores << (v.isNull() ? QStringLiteral("-") : v.toString().trimmed());
            }
            linhas << valores.join(' ');
        }
        return linhas;
    }

    // A product written as another workstation would; answers its code.
    static int produto(const QString& descricao, const QString& unidade = QStringLiteral("UN"),
                       double precoCompra = 0, const QString& ativo = QStringLiteral("T")) {
        const int id = GeraID(QStringLiteral("PRODUTOS"));
        ExecutaComando(QStringLiteral("insert into produtos (id, descricao, unidade, preco_compra, "
                                      "ativo, codigo_ncm, edita_desc_ped, bens_consumo, "
                                      "prod_componente, a_granel, item_a_compor) values (:pID, "
                                      ":pDescricao, :pUnidade, :pPreco, :pAtivo, '09012100', "
                                      "'N', 'N', 'N', 'N', 'N')"),
                       {{"pID", id},
                        {"pDescricao", descricao},
                        {"pUnidade", unidade},
                        {"pPreco", precoCompra},
                        {"pAtivo", ativo}});
        return id;
    }

    RoteiroDialogos roteiro;
};
