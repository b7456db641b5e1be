// Saves screenshots of the program's real windows, drawn offscreen on a demo database.
#include "app/uFrmMenuRest.h"
#include "data/uDmAuxiliar.h"
#include "data/uDmClientes.h"
#include "data/uDmPosto.h"
#include "data/uDmProdutos.h"
#include "data/uDmSPED.h"
#include "data/uDmTrevalo.h"
#include "data/uTicketProducao.h"
#include "devices/uDmAcBr.h"
#include "lib/uAjustes.h"
#include "lib/uLibrary.h"
#include "lib/uMensagens.h"
#include "lib/uPastas.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/fb/FbConexao.h"
#include "platform/ini/uArquivoIni.h"
#include "products/uFrmCadGrupo.h"
#include "products/uFrmCadProdFornecedor.h"
#include "products/uFrmCadProdutos.h"
#include "products/uFrmEstoqueLojas.h"
#include "products/uFrmProdComposto.h"
#include "products/uFrmProdutoCores.h"
#include "products/uFrmProdutoTamanho.h"
#include "products/uFrmProdutos.h"
#include "products/uFrmProdutos_Multiplos.h"
#include "products/uFrmTabNCM.h"
#include "session/uDmConexao.h"
#include "session/uFrmLoginUsuario.h"
#include "tables/uFrmAbreRegistra.h"
#include "tables/uFrmAbreRegistra_multiplos.h"
#include "tables/uFrmCadMesas.h"
#include "tables/uFrmCadSetores.h"
#include "tables/uFrmHistoricoMesa.h"
#include "tables/uFrmMovMesas.h"
#include "tables/uFrmProducao.h"
#include "tools/uDesenhoTicket.h"
#include "ui/dados/uDbGrid.h"
#include "ui/dados/uFonteDados.h"
#include "ui/uDialogos.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <utility>

namespace {

// A screenshot: the file name without extension, and what builds the window and grabs it.
struct Tela {
    const char* arquivo;
    std::function<QPixmap()> captura;
};

// Stops the captures with a message.
void falha(const QString& texto) {
    throw std::runtime_error(texto.toStdString());
}

// No box can be answered offscreen: each is told on stderr and closed with OK, No or Cancel.
void respondeDialogos() {
    Dialogos::DefineRespondedor([](const Dialogos::Dialogo& d) -> Dialogos::Resposta {
        std::fprintf(stderr, "capturatelas: %s: %s\n", qPrintable(d.titulo), qPrintable(d.texto));
        switch (d.tipo) {
        case Dialogos::Tipo::Pergunta:
        case Dialogos::Tipo::Confirmacao:
            return Dialogos::Resposta::Nao;
        case Dialogos::Tipo::Entrada:
            return Dialogos::Resposta::Cancelar;
        default:
            return Dialogos::Resposta::Ok;
        }
    });
}

// The database given, or a new demo database made by criabanco in the program's folder.
QString preparaBanco(const QString& dado) {
    if (!dado.isEmpty()) {
        return fb::Conexao::ehLocal(dado) ? QFileInfo(dado).absoluteFilePath() : dado;
    }
    const QString banco = CaminhoPrograma(QStringLiteral("Dados/DADOS.GDB"));
    QProcess criabanco;
    criabanco.setProcessChannelMode(QProcess::ForwardedChannels);
    criabanco.start(QCoreApplication::applicationDirPath() + QStringLiteral("/criabanco"),
                    {banco, QStringLiteral("--demo"), QStringLiteral("--senha"),
                     AjustesSistema().senhaFabrica});
    if (!criabanco.waitForFinished(120000) || criabanco.exitStatus() != QProcess::NormalExit ||
        criabanco.exitCode() != 0) {
        falha(QStringLiteral("criabanco não criou o banco de demonstração: ") +
              criabanco.errorString());
    }
    return banco;
}

// The connection module reads the database from config.ini, as at every start of the program.
void escreveConfig(const QString& banco) {
    ArquivoIni ini(CaminhoPrograma(QStringLiteral("config.ini")));
    ini.escreveTexto(QStringLiteral("DADOS"), QStringLiteral("PATH"), banco);
    ini.escreveTexto(QStringLiteral("DADOS"), QStringLiteral("USUARIO"), QStringLiteral("SYSDBA"));
    ini.escreveTexto(QStringLiteral("DADOS"), QStringLiteral("SENHA"),
                     AjustesSistema().senhaFabrica);
}

// The user ADMIN with the default password, as the program creates it on a database without
// users.
void preencheLogin(TFrmLoginUsuario& login) {
    login.EdtUsuario->setText(QStringLiteral("ADMIN"));
    login.EdtSenha->setText(AjustesSistema().senhaPadraoUsuario);
}

// The main window after its login sequence, logged in as ADMIN.
QPixmap menuPrincipal() {
    TFrmMenuRest menu;
    FrmMenuRest = &menu;
    menu.show();
    // One attempt; a login window still open after it is cancelled.
    QTimer entra;
    bool tentou = false;
    QObject::connect(&entra, &QTimer::timeout, [&tentou] {
        auto* login = qobject_cast<TFrmLoginUsuario*>(QApplication::activeModalWidget());
        if (login == nullptr) {
            return;
        }
        if (tentou) {
            login->BtnCancelar->click();
            return;
        }
        tentou = true;
        preencheLogin(*login);
        login->BtnConfirmar->click();
    });
    entra.start(10);
    menu.Timer1Timer(); // now, rather than a second after the window's creation
    FrmMenuRest = nullptr;
    if (menu.StatusBar1[2]->text().isEmpty()) {
        falha(QStringLiteral("o login como ADMIN não entrou"));
    }
    QApplication::processEvents();
    return menu.grab();
}

// The login window with the user ADMIN and the password typed.
QPixmap login() {
    TFrmLoginUsuario janela;
    janela.show();
    preencheLogin(janela);
    QApplication::processEvents();
    return janela.grab();
}

// Draws every window offscreen, on one screen of a common desktop size described in arquivo.
void usaTelaFora(const QString& arquivo) {
    QFile f(arquivo);
    if (f.open(QIODevice::WriteOnly)) {
        f.write("{\"windowFrameMargins\": false, \"screens\": [{\"name\": \"tela\", \"x\": 0, "
                "\"y\": 0, \"width\": 1024, \"height\": 768, \"logicalDpi\": 96, "
                "\"logicalBaseDpi\": 96, \"dpr\": 1}]}");
    }
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(arquivo));
}

// A few tables open in the middle of a service, one item cancelled.
void abreMesasDemonstracao() {
    static bool abertas = false;
    if (abertas) {
        return;
    }
    abertas = true;
    ExecutaComando(QStringLiteral(
        "insert into mesas_abertas (id, id_mesa, data, hora, valor, status, numero_mesa) "
        "select gen_id(MESAS_ABERTAS_ID, 1), m.id, current_date, current_time, 0, 0, "
        "m.numero_mesa from mesas m where m.numero_mesa in ('3', '5', '8', '12', '17')"));
    ExecutaComando(QStringLiteral(
        "insert into mesas_itens (id, id_mesa, id_produto, quant, preco_unit, preco_total, "
        "cancelado, descricao) select gen_id(MESAS_ITENS_ID, 1), a.id, p.id, 2, p.preco_venda, "
        "2 * p.preco_venda, 'N', p.descricao from mesas_abertas a join produtos p on "
        "mod(p.id + a.id_mesa, 6) = 0 where a.status = 0 and p.tipoprod = 0 "
        "and p.a_granel = 'N' and p.item_a_compor = 'N'"));
    ExecutaComando(QStringLiteral("update mesas_itens set cancelado = 'S' where id = "
                                  "(select min(id) from mesas_itens)"));
}

// The board with the tables opened above, the first one's items in the grid.
QPixmap quadroMesas() {
    abreMesasDemonstracao();
    TFrmMovMesas quadro;
    quadro.show();
    QApplication::processEvents();
    return quadro.grab();
}

// The board with table 3 chosen and its whole bill composed in the bill pane ("Seleciona Todos").
QPixmap quadroConta() {
    abreMesasDemonstracao();
    TFrmMovMesas quadro;
    quadro.show();
    QApplication::processEvents();
    quadro.SelecionaMesa(QStringLiteral("3"));
    quadro.AdicionaTodos1->trigger();
    QApplication::processEvents();
    if (quadro.Memo1->toPlainText().trimmed().isEmpty()) {
        falha(QStringLiteral("a conta da mesa 3 não foi composta"));
    }
    quadro.Memo1->moveCursor(QTextCursor::End); // the total at the bill's end
    return quadro.grab();
}

// A kitchen ticket of a composite sale, drawn from the bytes the printer receives.
QPixmap ticketProducao() {
    TicketProducao t;
    t.id = 128;
    t.setor = QStringLiteral("COZINHA");
    t.numeroMesa = QStringLiteral("12");
    t.garcom = QStringLiteral("ADMIN");
    t.criadoEm = QDateTime(QDate(2026, 12, 13), QTime(20, 5, 9));
    t.linhas = {{2, QStringLiteral("HAMBÚRGUER DA CASA"), false},
                {1, QStringLiteral("BACON"), true},
                {1, QStringLiteral("QUEIJO CHEDDAR"), true},
                {0.35, QStringLiteral("PICANHA NA CHAPA"), false}};
    return QPixmap::fromImage(DesenhaTicket(BytesTicketProducao(t)));
}

// "Produção" during a service: the kitchen's and the bar's tickets of the demo tables, one
// printed, one waiting for the agent, one whose printer was out of paper.
QPixmap producao() {
    abreMesasDemonstracao();
    ExecutaComando(QStringLiteral("insert into producao_setor (id, nome, impressora) values "
                                  "(1, 'COZINHA', 'COZINHA')"));
    ExecutaComando(QStringLiteral("insert into producao_setor (id, nome, impressora) values "
                                  "(2, 'BAR', 'BAR')"));
    ExecutaComando(QStringLiteral("insert into producao_setor_grupo (id_grupo, id_setor) select "
                                  "id, iif(id in (1, 2, 3), 2, 1) from grupo"));
    const QDateTime agora = QDateTime::currentDateTime();
    const QList<QList<TDmTrevalo::ItemMesa>> vendas{
        {{33, QStringLiteral("FILÉ À PARMEGIANA"), 1, 58, 58},
         {13, QStringLiteral("CHOPE PILSEN 300ML"), 2, 9.9, 19.8}},
        {{32, QStringLiteral("PICANHA NA CHAPA (2 PESSOAS)"), 1, 89, 89},
         {58, QStringLiteral("ADICIONAL BACON"), 1, 6, 6, true}},
        {{21, QStringLiteral("CAIPIRINHA DE LIMÃO"), 2, 18, 36}}};
    const QStringList numeros{QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("8")};
    for (qsizetype v = 0; v < vendas.size(); ++v) {
        const int conta = DmTrevalo->LocalizaIDMesa(numeros[v]);
        if (conta == 0 || !DmTrevalo->RegistraItensMesa(conta, vendas[v])) {
            falha(QStringLiteral("a venda da mesa %1 não foi registrada").arg(numeros[v]));
        }
    }
    ExecutaComando(QStringLiteral("update producao_ticket set estado = 'I', impressoes = 1, "
                                  "impresso_em = current_timestamp where id <= 2"));
    ExecutaComando(QStringLiteral("update producao_ticket set tentativas = 3, motivo = "
                                  "'Impressora BAR parada: sem papel' where id = 4"));
    ExecutaComando(QStringLiteral("update producao_ticket set criado_em = :pAgora"),
                   {{QStringLiteral("pAgora"), agora}});
    TFrmProducao janela;
    janela.show();
    QApplication::processEvents();
    return janela.grab();
}

// The sectors of "Produção" with printers of each kind, the kitchen chosen. Taken after it.
QPixmap cadastroSetores() {
    ExecutaComando(QStringLiteral("update producao_setor set impressora = iif(nome = 'COZINHA', "
                                  "'192.168.0.60:9100', 'BAR')"));
    ExecutaComando(QStringLiteral("insert into producao_setor (id, nome, impressora, corta_papel) "
                                  "values (gen_id(producao_setor_id, 1) + 10, 'CHURRASQUEIRA', "
                                  "'/dev/usb/lp0', 'N')"));
    TFrmCadSetores janela;
    janela.show();
    QApplication::processEvents();
    janela.DataWork->dataSet()->localiza(QStringLiteral("NOME"), QStringLiteral("COZINHA"));
    QApplication::processEvents();
    return janela.grab();
}

// A full night in a large house: 60 tables open, more than the board's 42 buttons; the second
// page shown, table 50 of it chosen. Taken last: it registers and opens the tables it needs.
QPixmap quadroPaginas() {
    abreMesasDemonstracao();
    ExecutaComando(
        QStringLiteral("insert into mesas (id, numero_mesa, descricao) with recursive n (i) as "
                       "(select 21 from rdb$database union all select i + 1 from n where i < 60) "
                       "select gen_id(MESAS_ID, 1), i, 'MESA ' || i || ' - VARANDA' from n"));
    ExecutaComando(QStringLiteral(
        "insert into mesas_abertas (id, id_mesa, data, hora, valor, status, numero_mesa) "
        "select gen_id(MESAS_ABERTAS_ID, 1), m.id, current_date, current_time, 0, 0, "
        "m.numero_mesa from mesas m where not exists "
        "(select 1 from mesas_abertas a where a.id_mesa = m.id and a.status = 0) order by m.id"));
    ExecutaComando(QStringLiteral(
        "insert into mesas_itens (id, id_mesa, id_produto, quant, preco_unit, preco_total, "
        "cancelado, descricao) select gen_id(MESAS_ITENS_ID, 1), a.id, p.id, 1, p.preco_venda, "
        "p.preco_venda, 'N', p.descricao from mesas_abertas a join produtos p on "
        "mod(p.id + a.id_mesa, 9) = 0 where a.status = 0 and p.tipoprod = 0 "
        "and p.a_granel = 'N' and p.item_a_compor = 'N' "
        "and not exists (select 1 from mesas_itens i where i.id_mesa = a.id)"));
    TFrmMovMesas quadro;
    quadro.show();
    QApplication::processEvents();
    quadro.BtnProximaPagina->click();
    quadro.SelecionaMesa(QStringLiteral("50"));
    QApplication::processEvents();
    if (gMesaSelecionada != QStringLiteral("50")) {
        falha(QStringLiteral("a mesa 50 não foi escolhida na segunda página"));
    }
    return quadro.grab();
}

// The board with table 3's bill composed with a service charge, a cover charge and three guests,
// as a mesas.ini with those settings makes it.
QPixmap quadroContaExtras() {
    abreMesasDemonstracao();
    const QString ajustes = CaminhoPrograma(QStringLiteral("mesas.ini"));
    {
        ArquivoIni ini(ajustes);
        ini.escreveTexto(QStringLiteral("CONTA"), QStringLiteral("TAXA_SERVICO"),
                         QStringLiteral("10"));
        ini.escreveTexto(QStringLiteral("CONTA"), QStringLiteral("COUVERT"),
                         QStringLiteral("7,50"));
        ini.escreveTexto(QStringLiteral("CONTA"), QStringLiteral("PERGUNTA_PESSOAS"),
                         QStringLiteral("S"));
    }
    Dialogos::DefineRespondedor(
        [](const Dialogos::Dialogo&) { return Dialogos::Resposta(QStringLiteral("3")); });
    TFrmMovMesas quadro;
    quadro.show();
    QApplication::processEvents();
    quadro.SelecionaMesa(QStringLiteral("3"));
    quadro.AdicionaTodos1->trigger();
    respondeDialogos();
    QFile::remove(ajustes);
    QApplication::processEvents();
    if (!quadro.Memo1->toPlainText().contains(QStringLiteral("VALOR POR PESSOA"))) {
        falha(QStringLiteral("a conta da mesa 3 não trouxe a divisão por pessoa"));
    }
    quadro.Memo1->moveCursor(QTextCursor::End);
    return quadro.grab();
}

// The history of table 3 after one item moved in from table 5 and two cancelled with a reason.
QPixmap historicoMesa() {
    abreMesasDemonstracao();
    const auto conta = [](const QString& numero) {
        return ConsultaValor(QStringLiteral("select id from mesas_abertas where status = 0 and "
                                            "numero_mesa = :pNumero"),
                             {{QStringLiteral("pNumero"), numero}})
            .toInt();
    };
    const int tres = conta(QStringLiteral("3"));
    ExecutaComando(
        QStringLiteral("update mesas_itens set id_mesa = :pTres, id_mesa_origem = "
                       ":pCinco, numero_mesa_orig = '5' where id = (select max(id) "
                       "from mesas_itens where id_mesa = :pCinco)"),
        {{QStringLiteral("pTres"), tres}, {QStringLiteral("pCinco"), conta(QStringLiteral("5"))}});
    const struct {
        const char* motivo;
        const char* texto;
        const char* autorizou;
        int minutos;
    } cancelamentos[]{{"Erro de lançamento", nullptr, nullptr, 12},
                      {"Outro", "CLIENTE TROCOU O PEDIDO", "GERENTE", 31}};
    for (const auto& c : cancelamentos) {
        ExecutaComando(
            QStringLiteral(
                "insert into mesas_cancelamentos (id, id_item, id_conta, numero_mesa, "
                "id_produto, descricao, quant, preco_total, usuario, autorizado_por, estacao, "
                "data_hora, motivo, motivo_texto) select gen_id(mesas_cancelamentos_id, 1), i.id, "
                "i.id_mesa, '3', i.id_produto, i.descricao, i.quant, i.preco_total, 'ADMIN', "
                "cast(:pAutorizou as varchar(20)), 'CAIXA 1', dateadd(minute, cast(:pMinutos as "
                "integer), "
                "current_date + cast(a.hora as time)), cast(:pMotivo as varchar(30)), "
                "cast(:pTexto as varchar(100)) from mesas_itens i join "
                "mesas_abertas a on a.id = i.id_mesa where i.id_mesa = :pTres and i.id = (select "
                "min(id) from mesas_itens where id_mesa = :pTres and cancelado = 'N') "
                "and i.id_mesa_origem is null"),
            {{QStringLiteral("pAutorizou"),
              c.autorizou ? QVariant(QString::fromUtf8(c.autorizou)) : QVariant()},
             {QStringLiteral("pMinutos"), c.minutos},
             {QStringLiteral("pMotivo"), QString::fromUtf8(c.motivo)},
             {QStringLiteral("pTexto"),
              c.texto ? QVariant(QString::fromUtf8(c.texto)) : QVariant()},
             {QStringLiteral("pTres"), tres}});
        ExecutaComando(QStringLiteral("update mesas_itens set cancelado = 'S' where id = (select "
                                      "max(id_item) from mesas_cancelamentos)"));
    }
    if (ConsultaValor(QStringLiteral("select count(*) from mesas_cancelamentos")).toInt() != 2) {
        falha(QStringLiteral("o histórico da mesa 3 ficou sem cancelamentos"));
    }
    TFrmHistoricoMesa historico(tres, QStringLiteral("3"));
    historico.show();
    QApplication::processEvents();
    return historico.grab();
}

// The code of the registered table carrying a number.
int idMesa(const QString& numero) {
    return ConsultaValor(QStringLiteral("select id from mesas where numero_mesa = :pNumero"),
                         {{QStringLiteral("pNumero"), numero}})
        .toInt();
}

// Searches a lookup by description for texto.
void pesquisaDescricao(TFrmProdutos& consulta, const QString& texto) {
    consulta.CbxTipoPesq->setCurrentIndex(1);
    consulta.EdtLocalizar->setText(texto);
    consulta.SbLocalizar->click();
}

// While it lives, drives the first product lookup opened as a modal window with acao (in the
// food mode a search picks the first row and closes the lookup); a lookup still open after that
// is closed.
class RespondeConsulta {
public:
    explicit RespondeConsulta(std::function<void(TFrmProdutos&)> acao)
        : mAcao(std::move(acao)) {
        QObject::connect(&mTimer, &QTimer::timeout, [this] {
            auto* consulta = qobject_cast<TFrmProdutos*>(QApplication::activeModalWidget());
            if (consulta == nullptr) {
                return;
            }
            if (mFeito) {
                consulta->close();
                return;
            }
            mFeito = true;
            mAcao(*consulta);
        });
        mTimer.start(10);
    }

private:
    std::function<void(TFrmProdutos&)> mAcao;
    QTimer mTimer;
    bool mFeito = false;
};

// "Abertura e Registro de Itens" over open table 3: the lookup that opens with the window picks
// a draught beer, and two of them are typed.
QPixmap registroItem() {
    abreMesasDemonstracao();
    TFrmAbreRegistra janela;
    janela.sIDMesa = idMesa(QStringLiteral("3"));
    {
        RespondeConsulta responde(
            [](TFrmProdutos& consulta) { pesquisaDescricao(consulta, QStringLiteral("CHOPE")); });
        janela.show();
        QApplication::processEvents();
    }
    if (janela.EdtProduto->text().isEmpty()) {
        falha(QStringLiteral("a consulta do registro não escolheu um produto"));
    }
    janela.DbQuant->setText(QStringLiteral("2"));
    QApplication::processEvents();
    return janela.grab();
}

// The composite registration over open table 5: a composite dish and its first additions chosen
// in the multi-select lookup.
QPixmap registroMultiplos() {
    abreMesasDemonstracao();
    TFrmAbreRegistra_multiplos janela;
    janela.sIDMesa = idMesa(QStringLiteral("5"));
    janela.show();
    QApplication::processEvents();
    {
        RespondeConsulta responde([](TFrmProdutos& consulta) {
            auto& multiplos = static_cast<TFrmProdutos_Multiplos&>(consulta);
            multiplos.multiplo = true;
            pesquisaDescricao(multiplos, QString());
            for (int linha = 0; linha < 3; ++linha) {
                emit multiplos.GridDados->clicked(multiplos.GridDados->model()->index(linha, 0));
            }
            multiplos.BtnIncluirProdutos->click();
        });
        janela.BtnIncluir->click();
    }
    QApplication::processEvents();
    if (janela.ProdutosSelecionados->toPlainText().trimmed().isEmpty()) {
        falha(QStringLiteral("a consulta múltipla não incluiu produtos"));
    }
    return janela.grab();
}

// The product lookup with a search by description.
QPixmap consultaProdutos() {
    TFrmProdutos consulta;
    consulta.show();
    QApplication::processEvents();
    pesquisaDescricao(consulta, QStringLiteral("CERVEJA"));
    QApplication::processEvents();
    return consulta.grab();
}

// The multi-select lookup, a search by description with two rows ticked.
QPixmap consultaMultipla() {
    TFrmProdutos_Multiplos consulta;
    consulta.show();
    QApplication::processEvents();
    pesquisaDescricao(consulta, QStringLiteral("PORÇÃO"));
    emit consulta.GridDados->clicked(consulta.GridDados->model()->index(0, 0));
    emit consulta.GridDados->clicked(consulta.GridDados->model()->index(2, 0));
    QApplication::processEvents();
    return consulta.grab();
}

// A side register shown and drawn; prepara sets it up before it is shown.
template <class Janela> QPixmap janelaSimples(const std::function<void(Janela&)>& prepara = {}) {
    Janela janela;
    if (prepara) {
        prepara(janela);
    }
    janela.show();
    QApplication::processEvents();
    return janela.grab();
}

// The code of the demo product with a description.
int idProduto(const QString& descricao) {
    return ConsultaValor(QStringLiteral("select id from produtos where descricao = :pDescricao"),
                         {{QStringLiteral("pDescricao"), descricao}})
        .toInt();
}

// The product register on a demo product; its edit is dropped after the picture.
QPixmap cadastroProdutos() {
    TFrmCadProdutos cadastro;
    cadastro.sIDProduto = idProduto(QStringLiteral("CHOPE PILSEN 300ML"));
    cadastro.show();
    QApplication::processEvents();
    QPixmap imagem = cadastro.grab();
    DmProdutos->CdsProdutos.cancela();
    cadastro.close();
    return imagem;
}

QPixmap cadastroGrupos() {
    return janelaSimples<TFrmCadGrupo>();
}

QPixmap produtoComposto() {
    return janelaSimples<TFrmProdComposto>([](TFrmProdComposto& j) {
        j.sIdProduto = idProduto(QStringLiteral("PRATO EXECUTIVO DE CARNE"));
    });
}

QPixmap produtoFornecedores() {
    return janelaSimples<TFrmCadProdFornecedor>([](TFrmCadProdFornecedor& j) {
        j.sIDProduto = idProduto(QStringLiteral("CHOPE PILSEN 300ML"));
    });
}

// The NCM search after "cerveja" was typed and the edit left.
QPixmap tabelaNcm() {
    TFrmTabNCM janela;
    janela.show();
    QApplication::processEvents();
    janela.EdtDescricao->setText(QStringLiteral("cerveja"));
    QFocusEvent saida(QEvent::FocusOut, Qt::OtherFocusReason);
    QApplication::sendEvent(janela.EdtDescricao, &saida);
    QApplication::processEvents();
    return janela.grab();
}

QPixmap produtoCores() {
    return janelaSimples<TFrmProdutoCores>();
}

QPixmap produtoTamanhos() {
    return janelaSimples<TFrmProdutoTamanho>();
}

QPixmap estoqueLojas() {
    return janelaSimples<TFrmEstoqueLoja>([](TFrmEstoqueLoja& j) {
        j.sIDProduto = idProduto(QStringLiteral("CERVEJA PILSEN LONG NECK 355ML"));
    });
}

QPixmap cadastroMesas() {
    TFrmCadMesas cadastro;
    cadastro.show();
    QApplication::processEvents();
    return cadastro.grab();
}

const Tela kTelas[]{
    {"menu-principal", menuPrincipal},
    {"login", login},
    {"cadastro-mesas", cadastroMesas},
    {"quadro-mesas", quadroMesas},
    {"quadro-mesas-conta", quadroConta},
    {"quadro-mesas-conta-extras", quadroContaExtras},
    {"historico-mesa", historicoMesa},
    {"registro-item", registroItem},
    {"registro-multiplos", registroMultiplos},
    {"consulta-produtos", consultaProdutos},
    {"consulta-produtos-multipla", consultaMultipla},
    {"cadastro-produtos", cadastroProdutos},
    {"cadastro-grupos", cadastroGrupos},
    {"produto-composto", produtoComposto},
    {"produto-fornecedores", produtoFornecedores},
    {"tabela-ncm", tabelaNcm},
    {"produto-cores", produtoCores},
    {"produto-tamanhos", produtoTamanhos},
    {"estoque-lojas", estoqueLojas},
    {"ticket-producao", ticketProducao},
    {"producao", producao},
    {"cadastro-setores", cadastroSetores},
    {"quadro-mesas-paginas", quadroPaginas},
};

// Creates the modules in the program's start-up order and saves every screenshot.
void capturaTudo(const QString& banco, const QDir& destino) {
    TDmAcBr acbr;
    DmAcBr = &acbr;
    escreveConfig(preparaBanco(banco));
    TDmConexao conexao;
    if (!conexao.conectado()) {
        falha(QStringLiteral("sem conexão com o banco"));
    }
    DmConexao = &conexao;
    TDmAuxiliar auxiliar;
    DmAuxiliar = &auxiliar;
    TDmTrevalo trevalo;
    DmTrevalo = &trevalo;
    trevalo.DataModuleCreate();
    LigaValoresSAT(trevalo, acbr);
    TDmPosto posto;
    DmPosto = &posto;
    TDmClientes clientes;
    DmClientes = &clientes;
    TDmProdutos produtos;
    DmProdutos = &produtos;
    TDmSPED sped;
    DmSPED = &sped;

    for (const Tela& t : kTelas) {
        const QString arquivo = destino.filePath(QString::fromLatin1(t.arquivo) + ".png");
        if (!t.captura().save(arquivo)) {
            falha(QStringLiteral("não foi possível gravar ") + arquivo);
        }
        std::printf("%s\n", qPrintable(arquivo));
    }
    DmSPED = nullptr;
    DmProdutos = nullptr;
    DmClientes = nullptr;
    DmPosto = nullptr;
    DmTrevalo = nullptr;
    DmAuxiliar = nullptr;
    DmConexao = nullptr;
    DmAcBr = nullptr;
}

} // namespace

int main(int argc, char* argv[]) {
    QTemporaryDir pasta;
    if (!pasta.isValid()) {
        std::fprintf(stderr, "capturatelas: sem pasta temporária\n");
        return 1;
    }
    usaTelaFora(pasta.filePath(QStringLiteral("tela.json")));
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("capturatelas"));
    QApplication::setApplicationDisplayName(QStringLiteral("Controle de Mesas"));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Grava imagens PNG das janelas do Controle de Mesas, desenhadas fora da "
                       "tela sobre um banco de demonstração."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("pasta"),
                                 QStringLiteral("Pasta das imagens (docs/screenshots)."));
    const QCommandLineOption banco(
        QStringLiteral("banco"),
        QStringLiteral("Banco a usar em vez de um banco de demonstração novo."),
        QStringLiteral("arquivo"));
    parser.addOption(banco);
    parser.process(app);

    const QDir destino(parser.positionalArguments().value(0, QStringLiteral("docs/screenshots")));
    if (!QDir().mkpath(destino.path())) {
        std::fprintf(stderr, "capturatelas: não foi possível criar %s\n",
                     qPrintable(destino.path()));
        return 1;
    }
    DefinePastaPrograma(pasta.path());
    DefineExibidorMensagens(Dialogos::MostraErro);
    respondeDialogos();
    try {
        capturaTudo(parser.value(banco), destino);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "capturatelas: %s\n", e.what());
        return 1;
    }
    return 0;
}
