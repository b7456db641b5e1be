#pragma once

// The wrong passwords given in a manager's name to authorise a cancel, counted per name across
// cancels while the program runs: after a few in a row the name must wait before it is tried
// again, longer at each further failure, so that the passwords cannot be guessed one cancel after
// another.
#include <QDateTime>
#include <QHash>
#include <QString>

class TentativasGerente {
public:
    // Failures in a row a name may have without waiting.
    static constexpr int kFalhasSemEspera = 2;
    // The wait after the first failure past them, doubled at each further one, up to the longest.
    static constexpr int kPrimeiraEspera = 30;
    static constexpr int kMaiorEspera = 15 * 60;

    // Seconds the name must still wait before its password is checked again; 0 when it may try.
    int espera(const QString& nome) const;
    // A wrong password for the name; answers the seconds it must now wait (0 while it may still
    // try at once).
    int registraFalha(const QString& nome);
    // The failures in a row of the name, the one just registered included.
    int falhas(const QString& nome) const;
    // The right password: the name's failures are forgotten.
    void registraAcerto(const QString& nome);

private:
    struct Estado {
        int falhas = 0;
        QDateTime liberadoEm;
    };
    static QString chave(const QString& nome) { return nome.trimmed().toUpper(); }
    QHash<QString, Estado> mEstados;
};

// The program's count, shared by every cancel of every board opened.
extern TentativasGerente gTentativasGerente;
