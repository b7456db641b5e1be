#pragma once

// A check box bound to a one-letter flag field, with the field's own letters for checked and
// unchecked ("T"/"F" by default, or "S"/"N"); a click writes the letter at once.
#include <QCheckBox>

class FonteDados;
class LigacaoCampo;

class DbCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit DbCheckBox(const QString& texto = {}, QWidget* parent = nullptr);

    void defineCampo(FonteDados* fonte, const QString& campo);
    void defineLetras(const QString& marcado, const QString& desmarcado);

private:
    void mostra();

    LigacaoCampo* mLigacao;
    QString mMarcado = QStringLiteral("T");
    QString mDesmarcado = QStringLiteral("F");
};
