// The order pad inside the program of a single machine: its serving threads attach to the
// program's embedded database from the program's own process, the board's data module on the
// program's connection sees what a phone sent, and it ends with the program leaving no thread.
#include "app/uServicoWebLocal.h"
#include "tests/ui/uRoteiroDialogos.h"
#include "tests/web/uServidorWebTeste.h"

#include <QDir>
#include <QJsonArray>
#include <QTcpServer>
#include <httplib.h>

namespace {

// The threads of this process as the kernel lists them.
qsizetype threadsDoProcesso() {
    // Linux lists one directory per thread under /proc/self/task, so the count of entries is the
    // number of threads this process has at the moment of the call.
    return QDir(QStringLiteral("/proc/self/task"))
        .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
        .size();
}

// Adds to the base fixture a builder for settings that turn the service on, and a dialog script
// that every test reads afterwards to check what the service showed, or that it showed nothing.
class ServicoWebLocalTeste : public AmbienteWeb {
protected:
    // Port 0 is passed through as is; the first test reads the real port back from the running
    // server, so 0 leaves the choice of port to it.
    static AjustesWeb ligado(int porta = 0) {
        AjustesWeb a;
        a.ativo = true;
        a.endereco = QStringLiteral("127.0.0.1");
        a.porta = porta;
        return a;
    }

    // Records the dialogs the service would show, read through mostrados() and textos() and
    // emptied with limpa() between cases.
    RoteiroDialogos roteiro;
};

TEST_F(ServicoWebLocalTeste, PedidoDoCelularChegaAoQuadroDoProgramaESemThreadAoEncerrar) {
    // A database made before the order pad: the service makes its table.
    ExecutaComando(QStringLiteral("drop table mesas_pedidos_web"));
    // Counted before the service starts, so the equality after reset() proves that every thread
    // the service made, serving ones included, has ended with it.
    const qsizetype threadsAntes = threadsDoProcesso();
    ServicoWebLocal servico = IniciaServicoWebLocal(banco.conexao(), ligado());
    ASSERT_TRUE(servico.servidor) << servico.motivo.toStdString();
    EXPECT_TRUE(servico.motivo.isEmpty());
    const int porta = servico.servidor->porta();

    httplib::Client c("127.0.0.1", porta);
    c.set_read_timeout(20);
    const auto login =
        c.Post("/api/login", R"({"usuario":"GARCOM","senha":"segredo"})", "application/json");
    ASSERT_TRUE(login);
    ASSERT_EQ(login->status, 200) << login->body;
    const httplib::Headers h = CabecalhosTelefone(*login);
    // The second item goes by weight: 450 grams must reach the board as quantity 0.45, as checked
    // below, while the beer's quant 3 goes through unchanged.
    const QJsonObject pedido{
        {"chave", "celular-local-0001"},
        {"mesa", mesa12},
        {"conta", 0},
        {"itens", QJsonArray{QJsonObject{{"produto", cerveja}, {"quant", 3}},
                             QJsonObject{{"produto", picanha}, {"gramas", 450}}}}};
    const auto enviado =
        c.Post("/api/enviar", h, QJsonDocument(pedido).toJson().toStdString(), "application/json");
    ASSERT_TRUE(enviado);
    ASSERT_EQ(enviado->status, 200) << enviado->body;

    // The board of the program, on the program's own connection, while the service runs.
    ASSERT_TRUE(trevalo.Dados_MesasAbertas());
    // The account is found by the table's number on the board's own data module, while the service
    // is still running.
    const int conta = trevalo.LocalizaIDMesa(QStringLiteral("12"));
    ASSERT_GT(conta, 0);
    ASSERT_TRUE(trevalo.Dados_MesasItens(conta));
    dataset::ClientDataSet& itens = trevalo.CdsMesasItens;
    ASSERT_EQ(itens.quantidade(), 2);
    itens.primeiro();
    EXPECT_EQ(itens.inteiro(QStringLiteral("ID_PRODUTO")), cerveja);
    EXPECT_DOUBLE_EQ(itens.valor(QStringLiteral("QUANT")).toDouble(), 3);
    itens.proximo();
    EXPECT_EQ(itens.inteiro(QStringLiteral("ID_PRODUTO")), picanha);
    EXPECT_DOUBLE_EQ(itens.valor(QStringLiteral("QUANT")).toDouble(), 0.45);
    // One row for the one order sent, in the table dropped at the start, so the service has made
    // that table again.
    EXPECT_EQ(contar("select count(*) from mesas_pedidos_web"), 1);

    // The program ends: the service first, every serving thread with its attachment.
    servico.servidor.reset();
    EXPECT_EQ(threadsDoProcesso(), threadsAntes);
    httplib::Client depois("127.0.0.1", porta);
    depois.set_connection_timeout(2);
    // With nothing listening, the call fails within the two-second connection timeout and its
    // result tests false.
    EXPECT_FALSE(depois.Get("/"));
    // A start and stop that succeed show no dialog; if any was shown, its texts are printed.
    EXPECT_TRUE(roteiro.mostrados().isEmpty()) << roteiro.textos().join('\n').toStdString();
}

TEST_F(ServicoWebLocalTeste, NadaIniciaDesligadoOuComBancoNumServidor) {
    AjustesWeb desligado = ligado();
    desligado.ativo = false;
    // The path carries a host prefix, the form of a database reached through a server, for which
    // this service must not start.
    fb::Conexao servidor(fb::ParametrosConexao{QStringLiteral("127.0.0.1:/srv/DADOS.FDB"),
                                               QStringLiteral("SYSDBA"),
                                               QStringLiteral("masterkey"), 1});
    // Each case holds a reference to a connection, so both banco's connection and servidor must
    // outlive the loop, as they do here.
    const struct {
        const char* nome;
        fb::Conexao& conexao;
        AjustesWeb ajustes;
    } casos[]{{"turned off", banco.conexao(), desligado},
              {"a server database: its own service answers", servidor, ligado()}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const ServicoWebLocal servico = IniciaServicoWebLocal(caso.conexao, caso.ajustes);
        EXPECT_FALSE(servico.servidor);
        // Both cases decline silently: no server, an empty reason, and no dialog, which is checked
        // after the loop.
        EXPECT_TRUE(servico.motivo.isEmpty());
    }
    EXPECT_TRUE(roteiro.mostrados().isEmpty());
}

TEST_F(ServicoWebLocalTeste, SemPortaOuCertificadoOProgramaSegueEDizUmaVezPorque) {
    QTcpServer ocupante;
    // Listening holds a port the system picked for the whole test, so a service asked for that
    // port cannot bind it.
    ASSERT_TRUE(ocupante.listen(QHostAddress::LocalHost));
    AjustesWeb portaOcupada = ligado(ocupante.serverPort());
    AjustesWeb semCertificado = ligado();
    // Neither file exists in the database folder; the reason, and the one dialog, must contain the
    // certificate's path.
    semCertificado.certificado = banco.pasta() + QStringLiteral("/nao-existe.pem");
    semCertificado.chave = banco.pasta() + QStringLiteral("/nao-existe.key");
    const struct {
        const char* nome;
        AjustesWeb ajustes;
        QString motivo;
    } casos[]{
        {"port in use", portaOcupada,
         QStringLiteral("a porta %1 já está em uso por outro programa").arg(ocupante.serverPort())},
        {"certificate missing", semCertificado, semCertificado.certificado},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Cleared for each case, so the count of one dialog belongs to this case alone.
        roteiro.limpa();
        const ServicoWebLocal servico = IniciaServicoWebLocal(banco.conexao(), caso.ajustes);
        EXPECT_FALSE(servico.servidor);
        EXPECT_TRUE(servico.motivo.contains(caso.motivo)) << servico.motivo.toStdString();
        ASSERT_EQ(roteiro.mostrados().size(), 1);
        EXPECT_EQ(roteiro.mostrados()[0].tipo, Dialogos::Tipo::Aviso);
        EXPECT_TRUE(roteiro.mostrados()[0].texto.contains(caso.motivo))
            << roteiro.mostrados()[0].texto.toStdString();
    }
    // Nothing written, and the program's connection goes on.
    EXPECT_EQ(linhasGravadas(), 0);
}

TEST_F(ServicoWebLocalTeste, AvisaUmaVezQueOAdminAindaTemASenhaDeFabrica) {
    const struct {
        const char* nome;
        QString senha;
        QString ativo;
        bool aviso;
    } casos[]{
        {"factory password", AjustesSistema().senhaPadraoUsuario, QStringLiteral("T"), true},
        {"changed", QStringLiteral("outra"), QStringLiteral("T"), false},
        {"inactive", AjustesSistema().senhaPadraoUsuario, QStringLiteral("F"), false},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // ADMIN is removed and made again for each case, so no case sees the password or state
        // left by the one before.
        ExecutaComando(QStringLiteral("delete from usuarios where usuario = 'ADMIN'"));
        usuario(9, QStringLiteral("ADMIN"), caso.senha, caso.ativo);
        roteiro.limpa();
        // The service starts in every case; only the warning differs: the factory password on an
        // active account ('T') warns once, a changed password or an inactive account ('F') shows
        // nothing.
        ServicoWebLocal servico = IniciaServicoWebLocal(banco.conexao(), ligado());
        ASSERT_TRUE(servico.servidor) << servico.motivo.toStdString();
        if (caso.aviso) {
            ASSERT_EQ(roteiro.mostrados().size(), 1);
            EXPECT_EQ(roteiro.mostrados()[0].tipo, Dialogos::Tipo::Aviso);
            EXPECT_EQ(roteiro.mostrados()[0].texto, kAvisoSenhaDeFabrica);
        } else {
            EXPECT_TRUE(roteiro.mostrados().isEmpty()) << roteiro.textos().join('\n').toStdString();
        }
    }
}

TEST_F(ServicoWebLocalTeste, AtendePelaEmpresaDoConfigIni) {
    for (const int id : {1, 2}) {
        ExecutaComando(QStringLiteral("insert into empresa (id, razao_social, crt, cod_assin, "
                                      "perfil_pafecf) values (:pID, 'BAR', 1, 0, 'N')"),
                       {{"pID", id}});
    }
    // The desktop's session works for another company than the one the phones sell for.
    gIDEmpresa = 1;
    AjustesWeb daPrimeira = ligado();
    // The company in the settings wins over gIDEmpresa 1 of the desktop session, so empresa() must
    // report 2.
    daPrimeira.idEmpresa = 2;
    ServicoWebLocal servico = IniciaServicoWebLocal(banco.conexao(), daPrimeira);
    ASSERT_TRUE(servico.servidor) << servico.motivo.toStdString();
    EXPECT_EQ(servico.servidor->empresa(), 2);
    servico.servidor.reset();

    AjustesWeb semEmpresa = ligado();
    // Company 99 was never inserted: the start declines, its reason names the company, and one
    // dialog is shown.
    semEmpresa.idEmpresa = 99;
    roteiro.limpa();
    servico = IniciaServicoWebLocal(banco.conexao(), semEmpresa);
    EXPECT_FALSE(servico.servidor);
    EXPECT_TRUE(servico.motivo.contains(QStringLiteral("empresa 99")))
        << servico.motivo.toStdString();
    EXPECT_EQ(roteiro.mostrados().size(), 1);
}

} // namespace
