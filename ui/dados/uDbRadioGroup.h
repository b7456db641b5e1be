#pragma once

// A group of radio buttons bound to one field: each item stands for a value, written at once
// when the user picks it.
#include <QGroupBox>

class FonteDados;
class LigacaoCampo;
class QButtonGroup;

class DbRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit DbRadioGroup(const QString& titulo = {}, QWidget* parent = nullptr);

    void defineCampo(FonteDados* fonte, const QString& campo);
    // The captions of the items and the value each stands for; without values, each item
    // stands for its own caption.
    void defineItens(const QStringList& itens, const QStringList& valores = {});
    // The item picked; -1 when the field's value is none of them.
    int itemSelecionado() const;

private:
    void mostra();

    LigacaoCampo* mLigacao;
    QButtonGroup* mGrupo;
    QStringList mValores;
};
