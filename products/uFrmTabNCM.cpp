#include "products/uFrmTabNCM.h"

#include "data/uDefinicaoCampos.h"
#include "lib/uLibrary.h"
#include "ui/dados/uDbGrid.h"
#include "ui/dados/uFonteDados.h"
#include "ui/uDialogos.h"
#include "ui/uOrdenaGrid.h"

#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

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
    EdtDescricao->installEventFilter(this);
    (new QVBoxLayout(caixa))->addWidget(EdtDescricao);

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
    connect(GridNCM, &DbGrid::tituloClicado, this,
            [this](int coluna) { OrdenaGridPeloTitulo(&CdsNCM, GridNCM, coluna); });
    connect(GridNCM, &DbGrid::doubleClicked, this, [this] { escolhe(); });
    connect(GridNCM, &DbGrid::enterPressionado, this, [this] { escolhe(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caixa);
    layout->addWidget(GridNCM, 1);
}

void TFrmTabNCM::FormShow() {
    QryNCM.defineConexao(gConexao);
    EdtDescricao->setFocus();
}

bool TFrmTabNCM::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == EdtDescricao && evento->type() == QEvent::FocusOut && isVisible()) {
        // Another window or a popup took the focus for a while: the user has not left the edit.
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(evento)->reason();
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason) {
            pesquisa();
        }
    }
    return TFrmPadrao::eventFilter(objeto, evento);
}

bool TFrmTabNCM::FormKeyDown(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_Escape && GridNCM->hasFocus()) {
        sCodigo.clear();
        sExcecao = 0;
        close();
        return true;
    }
    return TFrmPadrao::FormKeyDown(evento);
}

void TFrmTabNCM::pesquisa() {
    if (Dialogos::Executa([this] {
            CdsNCM.reabre({{QStringLiteral("pDesc"), EdtDescricao->text()}});
        })) {
        GridNCM->setFocus();
    }
}

void TFrmTabNCM::escolhe() {
    if (!CdsNCM.ativo() || CdsNCM.vazio()) {
        return;
    }
    sCodigo = CdsNCM.texto(QStringLiteral("CODIGO"));
    sExcecao = CdsNCM.inteiro(QStringLiteral("EXCECAO"));
    accept();
}
