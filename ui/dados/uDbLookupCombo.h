#pragma once

// A drop-down bound to a key field, listing the rows of another data source: it shows the list
// row whose key equals the field, and picking a row writes its key into the field and makes it
// the list's current row. Bound to no field, it is a chooser over the list: it shows the list's
// current row, and picking a row makes it current. The open list shows each row on one line and
// is as wide as its text.
#include <QComboBox>

class FonteDados;
class LigacaoCampo;
class ModeloDataSet;

class DbLookupCombo : public QComboBox {
    Q_OBJECT
public:
    explicit DbLookupCombo(QWidget* parent = nullptr);

    void defineCampo(FonteDados* fonte, const QString& campo);
    // The list: its key field and the fields shown (the first is the one the box shows closed).
    void defineLista(FonteDados* lista, const QString& campoChave, const QStringList& camposLista);
    // Width of the open list, in pixels, when its text needs less.
    void defineLarguraLista(int largura);

    void showPopup() override;

private:
    void mostra();
    QVariant chaveDaLinha(int linha) const;
    void escolhido(int linha);

    LigacaoCampo* mLigacao;
    ModeloDataSet* mLista;
    QString mCampoChave;
    bool mLigado = false; // defineCampo was called
    int mLarguraLista = 0;
};
