#pragma once

// The board's logic over the open accounts of DmTrevalo: fills the 42 table buttons, selects a
// table by the number on its button and refreshes totals and statuses; the board shows its state.
#include <QColor>
#include <QObject>
#include <QString>
#include <array>

// The table number of the last button press that found its account; emptied at every press.
extern QString gMesaSelecionada;

class TQuadroMesas : public QObject {
    Q_OBJECT
public:
    static constexpr int kBotoes = 42;
    static constexpr QColor kCorAberta{255, 0, 0};
    static constexpr QColor kCorFechada{0, 128, 0};
    static inline const QString kFechada = QStringLiteral("FECHADA");

    // What one table button shows.
    struct Botao {
        QString caption;
        QColor cor;
    };

    explicit TQuadroMesas(QObject* parent = nullptr);

    // The open account of the last button press; 0 until a button has been pressed.
    int sIDMesa = 0;

    // Mesa1 to Mesa42 are botoes()[0] to botoes()[41].
    const std::array<Botao, kBotoes>& botoes() const { return mBotoes; }
    // The status bar's two panels (0 and 1).
    const QString& painel(int i) const { return mPaineis.at(i); }

    // The buttons from the open accounts as last read; the first account becomes current.
    void PreencheMesas();
    // Makes current the open account carrying the number on a button, or says why not.
    void SelecionaMesa(const QString& caption);
    // Re-reads the open accounts, stores their totals and statuses, refills the buttons and
    // brings back the account of the last button press.
    void AtualizaValoresMesas();

signals:
    // A button or a status panel changed.
    void alterado();

private:
    std::array<Botao, kBotoes> mBotoes{};
    std::array<QString, 2> mPaineis{};
};
