// The order pad under load against a private Firebird server: 30 phones each sending an order
// every 2 seconds (wrk with bench/web/enviar.lua), and what the service costs in memory. Prints
// the figures docs/performance.md records.
#include "lib/uLibrary.h"
#include "lib/uSessao.h"
#include "tests/apoio/uServidorFirebird.h"
#include "tests/web/uAmbienteWeb.h"
#include "web/uServidorWeb.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTcpSocket>
#include <cstdio>

namespace {

constexpr int kMesas = 30;

// Reads the number after the VmRSS label in /proc/self/status, which is in kB; for example "VmRSS:
// 51234 kB" gives 51234. Answers 0 when no such line is found.
long rssKb() {
    QFile f(QStringLiteral("/proc/self/status"));
    f.open(QIODevice::ReadOnly);
    for (const QByteArray& linha : f.readAll().split('\n')) {
        if (linha.startsWith("VmRSS:")) {
            return linha.mid(6).trimmed().split(' ').first().toLong();
        }
    }
    return 0;
}

// One plain HTTP/1.1 exchange; the whole answer.
QByteArray troca(quint16 porta, const QByteArray& pedido) {
    // Reads until the blank line that ends the headers has arrived and the body reaches its
    // Content-Length; for example, headers ending at byte 120 with Content-Length 40 stop the loop
    // at 160 bytes. With no Content-Length, it reads until 5 seconds pass with nothing new.
    QTcpSocket s;
    s.connectToHost(QStringLiteral("127.0.0.1"), porta);
    s.waitForConnected(5000);
    s.write(pedido);
    QByteArray resposta;
    while (s.waitForReadyRead(5000)) {
        resposta += s.readAll();
        if (resposta.contains("\r\n\r\n")) {
            const qsizetype fim = resposta.indexOf("\r\n\r\n") + 4;
            const qsizetype i = resposta.indexOf("Content-Length: ");
            if (i >= 0 &&
                resposta.size() >= fim + resposta.mid(i + 16, 12).split('\r').first().toInt()) {
                break;
            }
        }
    }
    return resposta;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ServidorFirebird firebird;
    const std::unique_ptr<fb::Conexao> conexao = firebird.conexao();
    gConexao = conexao.get();
    gIDEmpresa = 1;
    const CardapioWeb cardapio = CardapioWeb::cria();
    TDmTrevalo trevalo;
    QStringList contas;
    // Each of the 30 tables, numbered 100 to 129, gets an account opened with one beer, and is
    // recorded as "mesa:conta" for the load script.
    for (int i = 0; i < kMesas; ++i) {
        const int mesa = CardapioWeb::mesa(QString::number(100 + i));
        const int conta = trevalo.AbreMesaComItens(
            mesa, {{cardapio.cerveja, QStringLiteral("CERVEJA LATA"), 1, 8.5, 8.5}});
        contas << QStringLiteral("%1:%2").arg(mesa).arg(conta);
    }

    // Taken before the server starts, so the growth measured later is the service's own.
    const long antes = rssKb();
    AjustesWeb ajustes;
    ajustes.endereco = QStringLiteral("127.0.0.1");
    // Port 0 lets the server pick a free port, which is read back once it has started.
    ajustes.porta = 0;
    // Every connection of the load comes from this machine's one address.
    ServidorWeb::Opcoes opcoes;
    // Matches the -c count given to wrk, so none of its 30 connections goes over the per-address
    // limit.
    opcoes.limites.porEndereco = kMesas;
    ServidorWeb servidor(ajustes, conexao->parametros(), opcoes);
    servidor.inicia();
    const auto porta = static_cast<quint16>(servidor.porta());
    const QByteArray corpo = R"({"usuario":"GARCOM","senha":"segredo"})";
    const QByteArray login =
        troca(porta, "POST /api/login HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                     "Content-Type: application/json\r\nContent-Length: " +
                         QByteArray::number(corpo.size()) + "\r\n\r\n" + corpo);
    // The offset 12 skips "Set-Cookie: ", and only name=value up to the first ';' is kept, leaving
    // the cookie's attributes out.
    const qsizetype c = login.indexOf("Set-Cookie: ") + 12;
    const QByteArray cookie = login.mid(c, login.indexOf(';', c) - c);
    // The login's JSON body follows the blank line, and its csrf field goes to the script.
    const QJsonObject o =
        QJsonDocument::fromJson(login.mid(login.indexOf("\r\n\r\n") + 4)).object();

    QProcess wrk;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CM_COOKIE"), QString::fromLatin1(cookie));
    env.insert(QStringLiteral("CM_CSRF"), o.value("csrf").toString());
    env.insert(QStringLiteral("CM_CONTAS"), contas.join(QLatin1Char(',')));
    env.insert(QStringLiteral("CM_PRODUTO"), QString::number(cardapio.cerveja));
    wrk.setProcessEnvironment(env);
    wrk.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The first argument sets the run's length, for example "60s".
    const QString duracao = argc > 1 ? QString::fromLatin1(argv[1]) : QStringLiteral("30s");
    wrk.start(QStringLiteral("wrk"),
              {QStringLiteral("-t2"), QStringLiteral("-c%1").arg(kMesas),
               QStringLiteral("-d") + duracao, QStringLiteral("-s"), QStringLiteral(CM_SCRIPT_WRK),
               QStringLiteral("http://127.0.0.1:%1/").arg(porta)});
    wrk.waitForFinished(-1);
    const QByteArray saida = wrk.readAllStandardOutput();
    std::fputs(saida.constData(), stdout);
    // Taken after the load but while the server still runs.
    const long depois = rssKb();
    servidor.para();
    std::printf("MEMORIA rss_antes_kb=%ld rss_servindo_kb=%ld acrescimo_kb=%ld\n", antes, depois,
                depois - antes);
    // Each table already had one item from setup, so 30 is taken off to count only what the load
    // wrote.
    std::printf("VENDAS itens_gravados=%d pedidos_gravados=%d\n",
                ConsultaValor(QStringLiteral("select count(*) from mesas_itens")).toInt() - kMesas,
                ConsultaValor(QStringLiteral("select count(*) from mesas_pedidos_web")).toInt());
    // Cleared before the connection it points to is destroyed when main returns.
    gConexao = nullptr;
    return wrk.exitCode();
}
