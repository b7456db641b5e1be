#pragma once

// A network of its own for a fault run: a network namespace joined to this machine by a veth pair
// with private addresses, whose link can be cut and joined again. Only the namespace and the pair
// made here are touched; both go when the object does. Needs root and iproute2.
#include <QString>
#include <QStringList>

class RedeIsolada {
public:
    // The namespaces' prefix: "cmf-<pid of the process that made it>".
    static constexpr const char* kPrefixo = "cmf-";

    // Removes the namespaces left by runs that died before removing theirs, then makes a new one;
    // throws std::runtime_error, with ip's answer, when it cannot.
    RedeIsolada();
    ~RedeIsolada();
    RedeIsolada(const RedeIsolada&) = delete;
    RedeIsolada& operator=(const RedeIsolada&) = delete;

    const QString& nome() const { return mNome; }
    // The namespace's address (the server's) and this machine's end of the pair.
    QString enderecoInterno() const;
    QString enderecoExterno() const;

    // Takes the pair's link down, and up again.
    void corta();
    void religa();
    bool cortada() const { return mCortada; }

    // The program and arguments that run another program inside the namespace.
    static QString programaIp();
    QStringList dentro(const QString& programa, const QStringList& argumentos = {}) const;

    // Removes every namespace of our prefix whose process is gone; answers their names.
    static QStringList removeAbandonadas();

private:
    void remove() const;

    QString mNome;
    QString mLadoExterno; // the pair's interface names: the machine's side and the namespace's
    QString mLadoInterno;
    int mSubrede = 0; // 10.213.<n>.0/30
    bool mCortada = false;
};
