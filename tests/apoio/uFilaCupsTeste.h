#pragma once

// A private CUPS scheduler for one test suite, on 127.0.0.1 only, with a raw queue whose backend
// appends every job's bytes to a file; while it runs, CUPS_SERVER points the program at it.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class FilaCupsTeste {
public:
    // Starts the scheduler and creates the queue; erro() says why when it could not.
    explicit FilaCupsTeste(const QString& fila);
    // Stops the scheduler and gives CUPS_SERVER back.
    ~FilaCupsTeste();
    FilaCupsTeste(const FilaCupsTeste&) = delete;
    FilaCupsTeste& operator=(const FilaCupsTeste&) = delete;

    // Empty when the scheduler runs; otherwise the script's own output.
    const QString& erro() const { return mErro; }
    // "127.0.0.1:PORT".
    const QString& servidor() const { return mServidor; }
    // The file the queue's jobs are appended to.
    QString captura() const;
    // What reached the queue's file, waiting up to `esperaMs` for `tamanho` bytes.
    QByteArray capturado(qsizetype tamanho, int esperaMs = 5000) const;

    // Stops the scheduler (as a service restart does) and starts it again on the same port, with
    // the queues and the jobs it kept; empty when it listens again, otherwise the script's output.
    QString reinicia();

    // Another raw queue on the same scheduler, with a capture file of its own; empty when it was
    // made, otherwise the script's output. With a pause (seconds), a slow printer that writes
    // half of each job, waits that long, then the rest.
    QString adicionaFila(const QString& fila, const QString& pausa = {});
    // The capture file of a queue added with adicionaFila, and what reached it.
    QString captura(const QString& fila) const;
    QByteArray capturado(const QString& fila, qsizetype tamanho, int esperaMs = 5000) const;

private:
    QTemporaryDir mPasta;
    QString mServidor;
    QString mErro;
    QByteArray mServidorAntes;
    QString mPorta;
};
