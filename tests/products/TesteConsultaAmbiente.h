#pragma once

// The setting of the product lookup tests: products of every kind written as another workstation
// would, a way to read the list on show, and answers to the modal pick windows of the clone.
#include "tests/products/TesteRegistrosAmbiente.h"
#include "tests/ui/uQuandoAbrir.h"
#include "ui/uFrmConsPadrao.h"

#include <QComboBox>
#include <QPushButton>

class AmbienteConsulta : public AmbienteRegistros {
protected:
    struct Produto {
        QString descricao;
        int tipoprod = 0;
        QString itemACompor = QStringLiteral("N");
        QString ativo = QStringLiteral("T");
        int grupo = 1;
        QVariant ean{};
    };

    // Writes the product; answers its code.
    static int grava(const Produto& p) {
        const int id = produto(p.descricao, QStringLiteral("UN"), 0, p.ativo);
        ExecutaComando(QStringLiteral("update produtos set tipoprod = :pTipo, item_a_compor = "
                                      ":pItem, grupo = :pGrupo, ean13 = :pEAN where id = :pID"),
                       {{"pTipo", p.tipoprod},
                        {"pItem", p.itemACompor},
                        {"pGrupo", p.grupo},
                        {"pEAN", p.ean},
                        {"pID", id}});
        return id;
    }

    // The descriptions the grid shows, row by row.
    static QStringList descricoes(const TFrmConsPadrao& janela) {
        return colunaDaGrade(janela.GridDados, 1);
    }

    // Types the text into the search of that type and presses "Localizar".
    static void pesquisa(TFrmConsPadrao& janela, int tipo, const QString& texto) {
        janela.CbxTipoPesq->setCurrentIndex(tipo);
        janela.EdtLocalizar->clear();
        digita(janela.EdtLocalizar, texto);
        QTest::mouseClick(janela.SbLocalizar, Qt::LeftButton);
    }
};
