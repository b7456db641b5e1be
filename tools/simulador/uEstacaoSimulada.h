#pragma once

// One simulated workstation: the program's own data module and board logic over the session
// connection, doing a seeded random mix of the table service's operations as a waiter and the
// cashier would, until a deadline. Every box the program would show is answered (Yes, OK, Cancel
// for an input box or a file chooser) and counted by kind and text, never shown. With a record,
// each operation leaves a line as it starts and one with what it came to as it ends.
#include "data/uDmTrevalo.h"
#include "tables/uQuadroMesas.h"
#include "tools/simulador/uRelatorioEstacao.h"

#include <QJsonArray>
#include <QList>
#include <QString>
#include <optional>
#include <random>

class Diario;

class EstacaoSimulada {
public:
    // gConexao must be open. `marca` starts the DESCRICAO of every item this workstation writes,
    // which makes each one unique in the run. `diario`, when given, must outlive the workstation.
    EstacaoSimulada(const QString& marca, quint64 semente, Diario* diario = nullptr);
    ~EstacaoSimulada();
    EstacaoSimulada(const EstacaoSimulada&) = delete;
    EstacaoSimulada& operator=(const EstacaoSimulada&) = delete;

    // Runs one operation after another until the moment `fim` (milliseconds since the epoch),
    // waiting between two of them a drawn time of `pausa` milliseconds on average, as a waiter
    // does between two orders (0: none).
    void executa(qint64 fim, int pausa = 0);
    // What it did so far; the engine's conflict count is read at the call.
    RelatorioEstacao relatorio() const;

private:
    enum class Operacao { Abrir, Vender, Transferir, Cancelar, Atualizar, Fechar };
    static QString nome(Operacao operacao);

    // What the operation under way came to, and the identifiers it knows: the table (MESAS.ID),
    // the account, the items (DESCRICAO of those it writes, IDs of those it moves or cancels).
    struct Desfecho {
        enum class Resultado { Confirmado, Recusado, Falhou, Desconhecido };
        Resultado resultado = Resultado::Recusado;
        bool escrito = false; // the write returned: an error after it does not undo it
        int mesa = 0;
        int destino = 0;
        int conta = 0;
        QJsonArray itens;
        QString mensagem;
        QJsonObject fechada; // an account the cashier closed, as it closed it
    };
    static QString nome(Desfecho::Resultado resultado);

    // Runs the operation, tells its outcome apart and writes it to the record.
    void executaOperacao(Operacao operacao);
    Operacao sorteiaOperacao();
    int sorteia(int limite); // 0 to limite - 1
    // Presses one of the board's red buttons; false when the board shows no open table.
    bool pressionaMesaAberta();
    // One to three items, each DESCRICAO "<marca>.<operation>.<n> <product>".
    QList<TDmTrevalo::ItemMesa> sorteiaItens();
    // The board's current table, account and item, as the operation under way knows them.
    void anotaItemAtual();
    // The record's line of what the operation under way is about to write to (its table and
    // account, the item, the destination), before it asks the database.
    void registraAlvo();
    // The operation under way starts to ask for its write: what the engine was asked from here
    // on may have changed the database.
    void comecaEscrita();
    // Whether the operation under way asked the engine for anything since its write began.
    bool escritaPodeTerChegado() const;
    // The operation under way, "<marca>-<n>".
    QString idOperacao() const;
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
    Diario* mDiario;
    int mOperacoes = 0;
    QList<TDmTrevalo::ItemMesa> mItens; // drawn for the operation under way
    Desfecho mDesfecho;
    QString mUltimaCaixa; // the text of the last box that was not a question
    // The engine's count of statements run when the operation under way began its write; none
    // before it.
    std::optional<quint64> mExecucoesNaEscrita;
    TDmTrevalo mTrevalo;
    TQuadroMesas mQuadro{mTrevalo};
    RelatorioEstacao mRelatorio;
};
