// The fault runs' isolated network: made and removed whole, also after a run that died without
// removing its own, and never another living run's. Needs root and iproute2: without them the
// tests fail, they do not skip.
#include "tools/simulador/uComandoExterno.h"
#include "tools/simulador/uRedeIsolada.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QTcpSocket>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

QString ip(const QStringList& argumentos) {
    return ExecutaComandoExterno(RedeIsolada::programaIp(), argumentos).saida;
}

bool existeNamespace(const QString& nome) {
    return ip({"netns", "list"})
               .split('\n')
               .filter(QRegularExpression("^" + nome + "( |$)"))
               .size() == 1;
}

bool existeInterface(const QString& nome) {
    return ExecutaComandoExterno(RedeIsolada::programaIp(), {"link", "show", nome}).ok();
}

// A TCP connection from this machine to the namespace's address answers (a refusal is an answer:
// nothing listens there) or times out while the link is cut.
bool alcanca(const QString& endereco) {
    QTcpSocket s;
    s.connectToHost(endereco, 9);
    s.waitForConnected(1000);
    return s.state() == QAbstractSocket::ConnectedState ||
           s.error() == QAbstractSocket::ConnectionRefusedError;
}

TEST(RedeIsolada, CriaCortaReligaERemoveTudo) {
    ASSERT_EQ(geteuid(), 0u) << "ip netns precisa de root";
    QString nome;
    QString ladoExterno;
    {
        RedeIsolada rede;
        nome = rede.nome();
        ladoExterno = QStringLiteral("cmf%1h").arg(getpid());
        EXPECT_TRUE(existeNamespace(nome));
        EXPECT_TRUE(existeInterface(ladoExterno));
        EXPECT_TRUE(alcanca(rede.enderecoInterno()));
        rede.corta();
        EXPECT_FALSE(alcanca(rede.enderecoInterno())) << "o corte não cortou";
        rede.religa();
        // The neighbour entry that failed during the cut takes a moment to be asked again.
        const QDeadlineTimer prazo(5000);
        bool voltou = false;
        while (!voltou && !prazo.hasExpired()) {
            voltou = alcanca(rede.enderecoInterno());
        }
        EXPECT_TRUE(voltou) << "não voltou depois do corte";
    }
    EXPECT_FALSE(existeNamespace(nome));
    EXPECT_FALSE(existeInterface(ladoExterno));
}

TEST(RedeIsolada, RemoveAsDeixadasPorExecucoesMortasENaoAsDeOutrasVivas) {
    // A pid no process has (above the kernel's limit) and one that lives (init).
    const QString morta = QStringLiteral("cmf-99999999");
    const QString viva = QStringLiteral("cmf-1");
    for (const QString& n : {morta, viva}) {
        ASSERT_TRUE(ExecutaComandoExterno(RedeIsolada::programaIp(), {"netns", "add", n}).ok());
    }
    ASSERT_TRUE(ExecutaComandoExterno(RedeIsolada::programaIp(),
                                      {"link", "add", "cmf99999999h", "type", "veth", "peer",
                                       "name", "cmf99999999n", "netns", morta})
                    .ok());
    const QStringList removidas = RedeIsolada::removeAbandonadas();
    const bool vivaFicou = existeNamespace(viva);
    ExecutaComandoExterno(RedeIsolada::programaIp(), {"netns", "del", viva});
    EXPECT_EQ(removidas, QStringList{morta});
    EXPECT_FALSE(existeNamespace(morta));
    EXPECT_FALSE(existeInterface("cmf99999999h"));
    EXPECT_TRUE(vivaFicou);
}

} // namespace
