#pragma once

// Ends the program on SIGTERM, SIGINT and SIGHUP (a logout, a shutdown, Ctrl+C, a closed
// terminal) the way "Sair" does, so that open work is rolled back and the database connection is
// closed. The signal handler only writes to a pipe; the message loop reads it and runs the end.
#include <QObject>
#include <functional>

class QSocketNotifier;

class EncerramentoPorSinal : public QObject {
public:
    // Takes the three signals over from whatever handled them before, the database engine's own
    // handlers included: create it after the connection is open.
    explicit EncerramentoPorSinal(std::function<void()> encerra, QObject* parent = nullptr);
    // Gives the signals back to their default handling.
    ~EncerramentoPorSinal() override;

    EncerramentoPorSinal(const EncerramentoPorSinal&) = delete;
    EncerramentoPorSinal& operator=(const EncerramentoPorSinal&) = delete;

private:
    void sinalRecebido();

    std::function<void()> mEncerra;
    QSocketNotifier* mNotificador = nullptr;
    bool mEncerrando = false;
};
