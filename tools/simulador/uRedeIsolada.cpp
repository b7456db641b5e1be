#include "tools/simulador/uRedeIsolada.h"

#include "tools/simulador/uComandoExterno.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <stdexcept>

namespace {

const QString kIp = QStringLiteral("/usr/sbin/ip");

// The pair's interface names, under the kernel's 15 characters: "cmf<pid>h" and "cmf<pid>n".
QString interface(const QString& numero, char lado) {
    return QStringLiteral("cmf") + numero + QLatin1Char(lado);
}

// The first 10.213.<n>.0/30 no route of the machine covers.
int subredeLivre() {
    const QString rotas = ExecutaComandoExterno(kIp, {"-4", "route", "show"}).saida;
    for (int n = 1; n < 255; ++n) {
        if (!rotas.contains(QStringLiteral("10.213.%1.").arg(n))) {
            return n;
        }
    }
    throw std::runtime_error("RedeIsolada: nenhuma sub-rede 10.213.n.0/30 livre");
}

} // namespace

RedeIsolada::RedeIsolada() {
    if (!QFileInfo::exists(kIp)) {
        throw std::runtime_error("RedeIsolada: /usr/sbin/ip não existe (pacote iproute2)");
    }
    removeAbandonadas();
    const QString numero = QString::number(QCoreApplication::applicationPid());
    mNome = QLatin1String(kPrefixo) + numero;
    mLadoExterno = interface(numero, 'h');
    mLadoInterno = interface(numero, 'n');
    mSubrede = subredeLivre();
    try {
        ExigeComandoExterno(kIp, {"netns", "add", mNome});
        ExigeComandoExterno(kIp, {"link", "add", mLadoExterno, "type", "veth", "peer", "name",
                                  mLadoInterno, "netns", mNome});
        ExigeComandoExterno(kIp, {"addr", "add", enderecoExterno() + "/30", "dev", mLadoExterno});
        ExigeComandoExterno(
            kIp, {"-n", mNome, "addr", "add", enderecoInterno() + "/30", "dev", mLadoInterno});
        ExigeComandoExterno(kIp, {"-n", mNome, "link", "set", "lo", "up"});
        ExigeComandoExterno(kIp, {"-n", mNome, "link", "set", mLadoInterno, "up"});
        ExigeComandoExterno(kIp, {"link", "set", mLadoExterno, "up"});
    } catch (...) {
        remove();
        throw;
    }
}

RedeIsolada::~RedeIsolada() {
    remove();
}

void RedeIsolada::remove() const {
    // Removing one end of the pair removes the other; the namespace takes its end with it too.
    ExecutaComandoExterno(kIp, {"link", "del", mLadoExterno});
    ExecutaComandoExterno(kIp, {"netns", "del", mNome});
}

QString RedeIsolada::enderecoInterno() const {
    return QStringLiteral("10.213.%1.1").arg(mSubrede);
}

QString RedeIsolada::enderecoExterno() const {
    return QStringLiteral("10.213.%1.2").arg(mSubrede);
}

// The namespace's end goes down, not the machine's: its route stays, and what is sent to the
// server waits on a link without carrier, as over a dropped Wi-Fi, instead of taking the
// machine's default route out.
void RedeIsolada::corta() {
    ExigeComandoExterno(kIp, {"-n", mNome, "link", "set", mLadoInterno, "down"});
    mCortada = true;
}

void RedeIsolada::religa() {
    ExigeComandoExterno(kIp, {"-n", mNome, "link", "set", mLadoInterno, "up"});
    mCortada = false;
}

QString RedeIsolada::programaIp() {
    return kIp;
}

QStringList RedeIsolada::dentro(const QString& programa, const QStringList& argumentos) const {
    return QStringList{QStringLiteral("netns"), QStringLiteral("exec"), mNome, programa} +
           argumentos;
}

QStringList RedeIsolada::removeAbandonadas() {
    QStringList removidas;
    const QString lista = ExecutaComandoExterno(kIp, {"netns", "list"}).saida;
    for (const QString& linha : lista.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // "cmf-1234 (id: 3)"
        const QString nome = linha.section(QLatin1Char(' '), 0, 0);
        if (!nome.startsWith(QLatin1String(kPrefixo))) {
            continue;
        }
        bool numerico = false;
        const QString numero = nome.mid(qsizetype(qstrlen(kPrefixo)));
        numero.toLongLong(&numerico);
        if (!numerico || QFileInfo::exists(QStringLiteral("/proc/") + numero)) {
            continue;
        }
        ExecutaComandoExterno(kIp, {"link", "del", interface(numero, 'h')});
        ExecutaComandoExterno(kIp, {"netns", "del", nome});
        removidas << nome;
    }
    return removidas;
}
