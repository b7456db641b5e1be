/*
 * An NCM lookup. CdsNCM reads through DspNCM from QryNCM the codes whose description contains the
 * typed text. The search runs when the edit loses the focus, and a double click or Enter copies
 * the row into sCodigo and sExcecao and accepts the window. A button replaces the NCM table from a
 * downloaded list or a chosen file, using LeListaNCM and SubstituiTabelaNCM, and then repeats an
 * open search. FormShow sets the connection that every search needs.
 */
#include "products/uFrmTabNCM.h"

#include "data/uDefinicaoCampos.h"
#include "data/uTabelaNCM.h"
#include "lib/uFormatacao.h"
#include "lib/uLibrary.h"
#include "lib/uRelogio.h"
#include "ui/dados/uDbGrid.h"
#include "ui/dados/uFonteDados.h"
#include "ui/uDialogos.h"
#include "ui/uOrdenaGrid.h"

#include <QFile>
#include <QFocusEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

TFrmTabNCM::TFrmTabNCM(QWidget* parent)
    : TFrmPadrao(parent)
    , QryNCM({QStringLiteral("select * from ncm"),
              QStringLiteral("where upper(ncm.descricao) like '%'||upper(:pDesc)||'%'"),
              QStringLiteral("order by ncm.descricao")})
    , CdsNCM(DspNCM,
             {CampoTexto(QStringLiteral("CODIGO"), 10), CampoInteiro(QStringLiteral("EXCECAO")),
              CampoInteiro(QStringLiteral("TABELA")), CampoTexto(QStringLiteral("DESCRICAO"), 512),
              CampoReal(QStringLiteral("ALIQ_NACIONAL")),
              CampoReal(QStringLiteral("ALIQ_IMPORTACAO"))})
    , DataNCM(new FonteDados(this)) {
    setWindowTitle(QStringLiteral("Consultar Código NCM"));

    auto* caixa = new QGroupBox(QStringLiteral(" Descrição NCM "), this);
    EdtDescricao = new QLineEdit(caixa);
    EdtDescricao->setObjectName(QStringLiteral("EdtDescricao"));
    // The filter lets the window see when the edit loses the focus.
    EdtDescricao->installEventFilter(this);
    (new QVBoxLayout(caixa))->addWidget(EdtDescricao);
    BtnAtualizarNCM = new QPushButton(QStringLiteral("Atualizar Tabela NCM"), this);
    BtnAtualizarNCM->setAutoDefault(false);
    connect(BtnAtualizarNCM, &QPushButton::clicked, this, [this] { atualizaTabela(); });

    DataNCM->defineDataSet(&CdsNCM);
    GridNCM = new DbGrid(this);
    GridNCM->setObjectName(QStringLiteral("GridNCM"));
    GridNCM->defineFonte(DataNCM);
    GridNCM->defineColunas({{QStringLiteral("CODIGO"), QStringLiteral("Código"), 80},
                            {QStringLiteral("EXCECAO"), QStringLiteral("Ex"), 30},
                            {QStringLiteral("TABELA"), QStringLiteral("Tab."), 35},
                            {QStringLiteral("ALIQ_NACIONAL"), QStringLiteral("Aliq.Nac"), 60},
                            {QStringLiteral("ALIQ_IMPORTACAO"), QStringLiteral("Aliq.Imp"), 60},
                            {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), 600}});
    // Clicking a column title sorts the list by that column.
    connect(GridNCM, &DbGrid::tituloClicado, this,
            [this](int coluna) { OrdenaGridPeloTitulo(&CdsNCM, GridNCM, coluna); });
    connect(GridNCM, &DbGrid::doubleClicked, this, [this] { escolhe(); });
    connect(GridNCM, &DbGrid::enterPressionado, this, [this] { escolhe(); });

    auto* topo = new QHBoxLayout;
    topo->addWidget(caixa, 1);
    topo->addWidget(BtnAtualizarNCM, 0, Qt::AlignBottom);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addWidget(GridNCM, 1);
}

void TFrmTabNCM::FormShow() {
    QryNCM.defineConexao(gConexao);
    EdtDescricao->setFocus();
}

bool TFrmTabNCM::eventFilter(QObject* objeto, QEvent* evento) {
    // When the window is not visible, for example while it closes, losing the focus starts no
    // search.
    if (objeto == EdtDescricao && evento->type() == QEvent::FocusOut && isVisible()) {
        // Another window or a popup took the focus for a while: the user has not left the edit.
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(evento)->reason();
        // Tabbing or clicking into the grid searches. Losing the focus to another window or to a
        // popup does not.
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason) {
            pesquisa();
        }
    }
    return TFrmPadrao::eventFilter(objeto, evento);
}

bool TFrmTabNCM::FormKeyDown(QKeyEvent* evento) {
    // Esc counts only while the grid has the focus. It clears the result and closes without
    // accepting. Any other key goes to the base.
    if (evento->key() == Qt::Key_Escape && GridNCM->hasFocus()) {
        sCodigo.clear();
        sExcecao = 0;
        close();
        return true;
    }
    return TFrmPadrao::FormKeyDown(evento);
}

void TFrmTabNCM::pesquisa() {
    // The focus moves to the grid only when Executa reports that the reopen went through.
    if (Dialogos::Executa([this] {
            CdsNCM.reabre({{QStringLiteral("pDesc"), EdtDescricao->text()}});
        })) {
        GridNCM->setFocus();
    }
}

void TFrmTabNCM::escolhe() {
    // A closed or empty list picks nothing, and the window stays open.
    if (!CdsNCM.ativo() || CdsNCM.vazio()) {
        return;
    }
    sCodigo = CdsNCM.texto(QStringLiteral("CODIGO"));
    sExcecao = CdsNCM.inteiro(QStringLiteral("EXCECAO"));
    accept();
}

namespace {

// The list the user chose: downloaded from the address, or read from a file.
QByteArray leLista(const std::optional<QString>& arquivo, const QString& endereco) {
    // With no file, the list is downloaded under a wait cursor. The local struct's destructor
    // restores the cursor whether the download returns or throws.
    if (!arquivo) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        struct Cursor {
            ~Cursor() { QGuiApplication::restoreOverrideCursor(); }
        } const volta;
        return BaixaListaNCM(endereco);
    }
    QFile f(*arquivo);
    if (!f.open(QIODevice::ReadOnly)) {
        // An unreadable file throws with its name and the reason; atualizaTabela catches it and
        // shows it.
        throw std::runtime_error(QStringLiteral("não foi possível ler o arquivo %1 (%2).")
                                     .arg(*arquivo, f.errorString())
                                     .toStdString());
    }
    return f.readAll();
}

} // namespace

void TFrmTabNCM::atualizaTabela() {
    std::optional<QString> arquivo;
    // Yes downloads the list from sEnderecoNCM, and No asks for a file. Cancelling the file dialog
    // stops with nothing changed.
    if (!Dialogos::Pergunta(QStringLiteral("Atualizar Tabela NCM"),
                            QStringLiteral("Baixar a tabela NCM oficial de %1?\n\nResponda Não "
                                           "para escolher um arquivo já baixado.")
                                .arg(sEnderecoNCM))) {
        arquivo = Dialogos::EscolheArquivo(
            QStringLiteral("Atualizar Tabela NCM"),
            QStringLiteral("Tabela NCM (*.json);;Todos os arquivos (*.*)"));
        if (!arquivo) {
            return;
        }
    }
    const QString falha = QStringLiteral("A tabela NCM não foi atualizada: ");
    try {
        // The list is read, parsed together with the current date, and loaded into the table. The
        // count of codes returned is shown with grouped thousands.
        const int codigos =
            SubstituiTabelaNCM(*gConexao, LeListaNCM(leLista(arquivo, sEnderecoNCM), DataAtual()));
        Dialogos::MostraInformacao(QStringLiteral("Tabela NCM atualizada: %1 códigos carregados.")
                                       .arg(FormatFloatBR(QStringLiteral("#,##0"), codigos)));
    } catch (const fb::Erro& e) {
        // Database errors and any other exception are shown after the same prefix, and the early
        // return skips the new search.
        Dialogos::MostraErro(falha + TextoErroBanco(e));
        return;
    } catch (const std::exception& e) {
        Dialogos::MostraErro(falha + QString::fromUtf8(e.what()));
        return;
    }
    // The search runs again only if a result was open, so it shows the new table.
    if (CdsNCM.ativo()) {
        pesquisa();
    }
}
