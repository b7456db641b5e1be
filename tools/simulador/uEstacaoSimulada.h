#pragma once

// One simulated workstation: the program's own data module and board logic over the session
// connection, doing a seeded random mix of the table service's operations as a waiter and the
// cashier would, until a deadline. Every box the program would show is answered (Yes, OK, Cancel
// for an input box or a file chooser) and counted by kind and text, never shown.
#include "data/uDmTrevalo.h"
#include "tables/uQuadroMesas.h"
#include "tools/simulador/uRelatorioEstacao.h"

#include <QList>
#include <QString>
#include <random>

class EstacaoSimulada {
public:
    // gConexao must be open. `marca` starts the DESCRICAO of every item this workstation writes,
    // which makes each one unique in the run.
    EstacaoSimulada(const QString& marca, quint64 semente);
    ~EstacaoSimulada();
    EstacaoSimulada(const EstacaoSimulada&) = delete;
    EstacaoSimulada& operator=(const EstacaoSimulada&) = delete;

    // Runs one operation after another until the moment `fim` (milliseconds since the epoch).
    void executa(qint64 fim);
    // What it did so far; the engine's conflict count is read at the call.
    RelatorioEstacao relatorio() const;

private:
    enum class Operacao { Abrir, Vender, Transferir, Cancelar, Atualizar, Fechar };
    static QString nome(Operacao operacao);

    Operacao sorteiaOperacao();
    int sorteia(int limite); // 0 to limite - 1
    // Presses one of the board's red buttons; false when the board shows no open table.
    bool pressionaMesaAberta();
    QList<TDmTrevalo::ItemMesa> sorteiaItens();
    // Looks up, among the items written since `ultimoID`, those just written; adds them to the
    // report and answers how many there were.
    int registraItens(int ultimoID, const QList<TDmTrevalo::ItemMesa>& itens);
    // Boxes shown so far, questions apart: an operation that showed none went through.
    qint64 caixasMostradas() const;

    // Each operation answers whether it wrote.
    bool abreMesa();
    bool vendeItem();
    bool transfereItem();
    bool cancelaItem();
    bool atualizaMesas();
    bool fechaNoCaixa();

    QString mMarca;
    std::mt19937_64 mSorteio;
    int mSequencia = 0;
    TDmTrevalo mTrevalo;
    TQuadroMesas mQuadro{mTrevalo};
    RelatorioEstacao mRelatorio;
};
