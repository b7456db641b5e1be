#pragma once

// A table model over the dataset of a data source: one row per record, one column per chosen
// field, texts in the field's display format. It follows the dataset's changes, and lets the
// window paint rows (colours, bold) and the grid colour column titles.
#include "ui/dados/uFonteDados.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <functional>

namespace dataset {
struct DefCampo;
}

// One column of a grid: the field it shows, its title and width.
struct ColunaGrid {
    QString campo;
    QString titulo{}; // the field's title when empty
    int largura = 0;  // pixels; the grid's default when 0
    bool somenteLeitura = false;
};

// How a row is painted; invalid colours leave the grid's own.
struct EstiloLinha {
    QColor fundo{};
    QColor texto{};
    bool negrito = false;
};

class ModeloDataSet : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModeloDataSet(QObject* parent = nullptr);

    void defineFonte(FonteDados* fonte);
    dataset::ClientDataSet* dataSet() const;

    // The columns on show; with none, every field of the dataset in its order.
    void defineColunas(QList<ColunaGrid> colunas);
    int larguraColuna(int coluna) const;
    // The field a column shows; null when the dataset is closed or lacks it.
    const dataset::DefCampo* campoDaColuna(int coluna) const;

    // Whether cells may be typed into (stored fields of columns not marked read-only).
    void defineEditavel(bool editavel);

    // Background of a column title; an invalid colour gives the grid's own.
    void defineCorTitulo(int coluna, const QColor& cor);
    QColor corTitulo(int coluna) const;

    // How each record's row is painted; set by the window.
    std::function<EstiloLinha(qsizetype registro)> estiloLinha;

    int rowCount(const QModelIndex& pai = {}) const override;
    int columnCount(const QModelIndex& pai = {}) const override;
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao,
                        int papel = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& indice) const override;
    bool setData(const QModelIndex& indice, const QVariant& valor,
                 int papel = Qt::EditRole) override;
    // A dataset that reads on demand hands its next rows over when the grid reaches its end.
    bool canFetchMore(const QModelIndex& pai) const override;
    void fetchMore(const QModelIndex& pai) override;

signals:
    // The dataset's cursor moved to this record (-1: none).
    void registroAtualMudou(qsizetype registro);

private:
    struct Coluna {
        ColunaGrid definicao;
        qsizetype indiceCampo = -1;
    };

    // The record a row stands for: while a change is being announced, the rows after it keep
    // the numbers they had before, though the dataset already moved its records. -1: none.
    qsizetype registroDaLinha(int linha) const;
    void religa();
    void reinicia();
    void linhaAlterada(qsizetype registro);
    void registroInserido(qsizetype registro);
    void registrosAcrescentados(qsizetype primeiro, qsizetype ultimo);
    void registroRemovido(qsizetype registro);
    void cursorMovido(qsizetype registro);

    QPointer<FonteDados> mFonte;
    QMetaObject::Connection mConexaoFonte;
    QList<QMetaObject::Connection> mConexoes;
    QList<ColunaGrid> mColunasPedidas;
    QList<Coluna> mColunas;
    QHash<int, QColor> mCoresTitulo;
    int mLinhas = 0;
    int mLinhaMudando = -1; // the row being inserted or removed
    int mDeslocamento = 0;  // +1 inserting, -1 removing
    qsizetype mAtual = -1;
    bool mEditavel = false;
};
