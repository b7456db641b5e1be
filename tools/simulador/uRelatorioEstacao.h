#pragma once

// What simulated workstations did, as each hands it to the coordinator and as the coordinator
// adds them up: operations by kind, lock conflicts, boxes shown by kind and text, and every
// identifier the database gave them.
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

// An item a workstation wrote: its ID and the text it wrote in DESCRICAO, unique in the run.
struct ItemCriado {
    int id = 0;
    QString descricao;
};

// An account as the cashier found it when it closed it.
struct ContaFechada {
    int id = 0;
    int status = 0;   // the status it set: 3, or 2 for a zero total
    double valor = 0; // VALOR as read
    double soma = 0;  // PRECO_TOTAL of its live items
    QList<int> itens; // IDs of its item rows, ascending

    QJsonObject paraJson() const;
    static ContaFechada deJson(const QJsonObject& json);
};

struct RelatorioEstacao {
    QMap<QString, qint64> operacoes; // by kind: abrir, vender, transferir, ...
    QMap<QString, qint64> gravadas;  // the operations of each kind that wrote
    qint64 conflitos = 0;            // lock conflicts the engine reported
    // Boxes shown, by kind ("Aviso", "Erro", ...) and text.
    QMap<QString, QMap<QString, qint64>> mensagens;
    QList<int> contas;       // accounts opened
    QList<ItemCriado> itens; // items written
    QList<ContaFechada> fechadas;
    QStringList falhas; // workstations that did not finish with a report

    static qint64 total(const QMap<QString, qint64>& contador);

    qint64 mensagensInesperadas() const;
    // Lock conflicts shown to the user after every try.
    qint64 conflitosMostrados() const;

    void soma(const RelatorioEstacao& outro);
    QJsonObject paraJson() const;
    static RelatorioEstacao deJson(const QJsonObject& json);
};

// The texts a lock conflict reaches the user with, after the tries.
bool EhMensagemDeConflito(const QString& texto);
// What a working table service never shows: an error or message box ("Erro", "Mensagem") whose
// text is not a lock conflict's. Warnings, information and questions are its everyday answers.
bool EhMensagemInesperada(const QString& tipo, const QString& texto);
