#pragma once

// A drop-down list of fixed texts bound to a text field: it shows the item equal to the field
// (none when the value is not in the list), and picking an item writes it at once.
#include <QComboBox>

class FonteDados;
class LigacaoCampo;

class DbComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit DbComboBox(QWidget* parent = nullptr);

    void defineCampo(FonteDados* fonte, const QString& campo);
    // Replaces the items, keeping the field's value on show.
    void defineItens(const QStringList& itens);

private:
    void mostra();

    LigacaoCampo* mLigacao;
};
