/*
 * The product register window. FormShow binds its data sources to the DmProdutos and DmTrevalo
 * datasets and loads the product sIDProduto. It then leaves that product in edit, or appends a new
 * one when the product is not found. Confirm saves the product, requires a purchase price and
 * creates missing stock rows. Cancel deletes the satellite rows of a product that was never saved.
 * Focus leaving the EAN or NCM edit runs a check through the event filter, and a failed check
 * takes the focus back through a zero timer. The group, color, size, supplier and composition
 * windows open modally, and their lists are read again afterwards.
 */
#include "products/uFrmCadProdutos.h"

#include "data/uDmClientes.h"
#include "data/uDmProdutos.h"
#include "data/uDmTrevalo.h"
#include "data/uSessaoEmpresa.h"
#include "devices/uDmAcBr.h"
#include "lib/uFormatacao.h"
#include "lib/uLibrary.h"
#include "lib/uSessao.h"
#include "products/uAbaAliquotasProduto.h"
#include "products/uCalculoPreco.h"
#include "products/uFrmCadGrupo.h"
#include "products/uFrmCadProdFornecedor.h"
#include "products/uFrmProdComposto.h"
#include "products/uFrmProdutoCores.h"
#include "products/uFrmProdutoTamanho.h"
#include "products/uFrmProdutos.h"
#include "products/uFrmTabNCM.h"
#include "products/uUnidades.h"
#include "products/uVerificacaoEAN.h"
#include "ui/dados/uDbComboBox.h"
#include "ui/dados/uDbEdit.h"
#include "ui/dados/uDbGrid.h"
#include "ui/dados/uDbMemo.h"
#include "ui/uAbreFormModal.h"
#include "ui/uDialogos.h"

#include <QFileInfo>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

using dataset::ClientDataSet;

namespace {

// Most characters kept in the "finalidade" memo.
constexpr int kTamanhoFinalidade = 250;

const QString kSemPrecoCompra =
    QStringLiteral("É necessário informar um valor para o preço de compra");
const QString kNCMNaoCadastrado =
    QStringLiteral("O código NCM informação não possui no cadastro. Verifique!");

// Every method here works on this one shared dataset, DmProdutos->CdsProdutos.
ClientDataSet& produtos() {
    return DmProdutos->CdsProdutos;
}

// The user left the edit for another control of the window, not for a dialog or a popup.
bool saidaDoUsuario(const QEvent* evento) {
    if (evento->type() != QEvent::FocusOut) {
        return false;
    }
    const Qt::FocusReason motivo = static_cast<const QFocusEvent*>(evento)->reason();
    // A window losing activation, such as when a dialog opens, or a popup opening also sends
    // FocusOut. These reasons are ignored so the checks run only on a real move, and the dialogs
    // the checks open do not trigger them again.
    return motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason;
}

} // namespace

TFrmCadProdutos::TFrmCadProdutos(QWidget* parent)
    : TFrmCadPadrao(parent)
    , DataEstoque(new FonteDados(this))
    , DataGrupo(new FonteDados(this))
    , DataSubGrupo(new FonteDados(this))
    , DataComissao(new FonteDados(this))
    , DataCest(new FonteDados(this))
    , DataCSTPisCofins(new FonteDados(this))
    , DataCST(new FonteDados(this))
    , DataCSOSN(new FonteDados(this))
    , DataCor(new FonteDados(this))
    , DataTamanho(new FonteDados(this)) {
    setWindowTitle(QStringLiteral("Cadastro de Produtos"));
    criaTela();
    // Text pasted past 250 characters is cut to the first 250. The cursor is moved to the end
    // because the text is replaced. The replacement fires textChanged again, but the size is then
    // 250 and nothing more happens.
    connect(MemoFinalidade, &DbMemo::textChanged, this, [this] {
        if (MemoFinalidade->toPlainText().size() > kTamanhoFinalidade) {
            MemoFinalidade->setPlainText(MemoFinalidade->toPlainText().left(kTamanhoFinalidade));
            MemoFinalidade->moveCursor(QTextCursor::End);
        }
    });
}

void TFrmCadProdutos::FormShow() {
    // Every source is bound before the loads below, so the controls see the data as it arrives.
    DataWork->defineDataSet(&produtos());
    DataEstoque->defineDataSet(&DmProdutos->CdsEstoque);
    DataGrupo->defineDataSet(&DmProdutos->CdsGrupo);
    DataSubGrupo->defineDataSet(&DmProdutos->CdsSubGrupo);
    DataComissao->defineDataSet(&DmTrevalo->CdsTabelaComissao);
    DataCest->defineDataSet(&DmProdutos->CdsCest);
    DataCSTPisCofins->defineDataSet(&DmProdutos->CdsCSTPisCofins);
    DataCST->defineDataSet(&DmTrevalo->CdsCST);
    DataCSOSN->defineDataSet(&DmTrevalo->CdsCSOSN);
    DataCor->defineDataSet(&DmProdutos->CdsProdutoCor);
    DataTamanho->defineDataSet(&DmProdutos->CdsProdutoTamanho);
    // The units list also gives a new product its default unit.
    const QStringList unidades = CarregaUnidades();
    CbxUnidade->defineItens(unidades);
    PageControl->setCurrentIndex(0);

    // Dados_Produto reports whether sIDProduto exists; stock, commissions and rates are loaded for
    // the same ID either way.
    const bool existe = DmProdutos->Dados_Produto(sIDProduto);
    DmProdutos->Dados_Estoque(sIDProduto, gIDEmpresa);
    DmProdutos->Dados_Grupo();
    DmTrevalo->Dados_TabelaComissao(sIDProduto);
    DmTrevalo->Dados_CFOP();
    DmTrevalo->Dados_CST();
    DmTrevalo->Dados_CSOSN();
    DmProdutos->Dados_CST_Pis_Cofins();
    DmProdutos->Dados_Cest(QString());
    DmProdutos->Dados_ProdCor();
    DmProdutos->Dados_ProdTamanho();
    DmClientes->Dados_UF();
    DmProdutos->Dados_Produto_Aliquota(sIDProduto, QString());
    AbaAliquotas->Prepara();
    EdtEAN13->setFocus();
    // The commission grid is usable only when gTipoComissao is 2, and the picture is loaded at
    // opening only when gTipoEmpresa is 2.
    GridComissao->setEnabled(gTipoComissao == 2);
    if (gTipoEmpresa == 2) {
        mostraImagem();
    }
    // Either way, the product ends in edit or insert, so the controls can be typed into at once.
    if (!existe) {
        produtos().acrescenta();
        if (!unidades.isEmpty()) {
            produtos().define(QStringLiteral("UNIDADE"), unidades.first());
        }
    } else {
        produtos().edita();
    }
}

void TFrmCadProdutos::FormClose() {
    for (ClientDataSet* v :
         {&produtos(), &DmProdutos->CdsGrupo, &DmProdutos->CdsSubGrupo,
          &DmTrevalo->CdsTabelaComissao, &DmProdutos->CdsProduto_Aliquota, &DmTrevalo->CdsCFOP,
          &DmTrevalo->CdsCST, &DmClientes->CdsUF, &DmProdutos->CdsNCM}) {
        v->fecha();
    }
}

void TFrmCadProdutos::ActionList1Update() {
    // Fixed-asset data belong to goods for use and consumption; composition to composite
    // products.
    const bool aberto = produtos().ativo() && !produtos().vazio();
    GbAtivoPermanente->setEnabled(aberto &&
                                  produtos().texto(QStringLiteral("BENS_CONSUMO")) == "S");
    BtnComposicao->setEnabled(aberto && produtos().inteiro(QStringLiteral("TIPOPROD")) == 1);
}

void TFrmCadProdutos::ActIncluirExecute() {
    PageControl->setCurrentIndex(0);
    TFrmCadPadrao::ActIncluirExecute();
    // The commission table is read again for the row just added, so it does not keep the previous
    // product's rows.
    DmTrevalo->Dados_TabelaComissao(produtos().inteiro(QStringLiteral("ID")));
    EdtDescricao->setFocus();
}

void TFrmCadProdutos::ActConfirmarExecute() {
    // Typed values reach the record first; a refused value stops the confirm.
    if (!DataWork->gravaEdicoes()) {
        return;
    }
    if (editando()) {
        produtos().posta();
    }
    // GravaAlteracoes writes the product to the database. On failure, a product that dropped out
    // of edit is put back in edit so it can be corrected.
    if (!GravaAlteracoes(produtos())) {
        // Not in the database: the product stays in edit, nothing else runs.
        if (!produtos().vazio() && !editando()) {
            produtos().edita();
        }
        return;
    }
    // The product is already saved at this point; a missing purchase price keeps the window open
    // so it can be filled in.
    if (produtos().nulo(QStringLiteral("PRECO_COMPRA"))) {
        Dialogos::MostraMensagem(kSemPrecoCompra);
        return;
    }
    DmTrevalo->GravaPDVNaoSincronizado();
    // With no stock row in the session's company, one is generated. The product and its stock are
    // read again, so the window shows the saved state.
    if (DmProdutos->CdsEstoque.vazio()) {
        const int id = produtos().inteiro(QStringLiteral("ID"));
        // A failure is shown; the product, saved, is read again and the window closes.
        Dialogos::Executa([id] { GeraEstoqueEmpresa(id, gIDEmpresa, 0); });
        DmProdutos->Dados_Produto(id);
        DmProdutos->Dados_Estoque(id, gIDEmpresa);
    }
    close();
}

void TFrmCadProdutos::ActCancelarExecute() {
    // State and ID are taken before the base cancel, which discards the inserted row.
    const bool novo = produtos().estado() == ClientDataSet::Estado::Insercao;
    const int id = produtos().inteiro(QStringLiteral("ID"));
    TFrmCadPadrao::ActCancelarExecute();
    // The rows are deleted only when the cancel did leave the edit state.
    if (novo && !editando()) {
        // The tools saved rows for it at once; without the product they belong to nothing.
        DmProdutos->ExcluiLinhasProdutoNaoGravado(id);
    }
    close();
}

void TFrmCadProdutos::ActPesquisarExecute() {
    // The product picked would take the place of the one being typed: refused as closing is.
    if (!FormCloseQuery()) {
        return;
    }
    // sIDProd starts at 0; the lookup sets it above 0 only when a product is picked.
    TFrmProdutos consulta(this);
    consulta.sApenasConsulta = true;
    consulta.sDoCadastro = true;
    consulta.sIDProd = 0;
    consulta.exec();
    if (consulta.sIDProd > 0) {
        carregaProduto(consulta.sIDProd);
    }
    // Groups are read again whether or not a product was picked.
    DmProdutos->Dados_Grupo();
}

// The product picked in the lookup takes the window's place, as at opening.
void TFrmCadProdutos::carregaProduto(int id) {
    DmProdutos->Dados_Produto(id);
    DmProdutos->Dados_Estoque(id, gIDEmpresa);
    DmProdutos->Dados_Produto_Aliquota(id, QString());
    // For a composite product (TIPOPROD 1), the purchase price becomes the composition cost when
    // that cost is above 0. This puts the product in edit; otherwise it is left as loaded.
    if (produtos().inteiro(QStringLiteral("TIPOPROD")) == 1) {
        if (const double custo = CustoProdutoComposto(id); custo > 0) {
            produtos().edita();
            produtos().define(QStringLiteral("PRECO_COMPRA"), custo);
        }
    }
    DmTrevalo->Dados_TabelaComissao(id);
    mostraImagem();
    EdtDescricao->setFocus();
}

void TFrmCadProdutos::mostraImagem() {
    const QString caminho =
        produtos().vazio() ? QString() : produtos().texto(QStringLiteral("PATH_IMAGEM"));
    // An empty path or a file that is not there clears the picture.
    ImgProduto->setPixmap(!caminho.isEmpty() && QFileInfo::exists(caminho) ? QPixmap(caminho)
                                                                           : QPixmap());
}

void TFrmCadProdutos::escolheImagem() {
    // The product is in edit before the dialog, so the chosen path can be stored.
    if (!editando()) {
        produtos().edita();
    }
    const std::optional<QString> arquivo = Dialogos::EscolheArquivo(
        BtnImagem->text(), QStringLiteral("Imagem JPeg (*.jpg);;Todos os arquivos (*.*)"));
    if (!arquivo) {
        return;
    }
    // The path is stored even if the file does not exist. The picture is refreshed only for an
    // existing file, otherwise the previous one stays.
    produtos().define(QStringLiteral("PATH_IMAGEM"), *arquivo);
    if (QFileInfo::exists(*arquivo)) {
        mostraImagem();
    }
}

void TFrmCadProdutos::calculaValores() {
    if (!DataWork->gravaEdicoes()) {
        return;
    }
    if (produtos().nulo(QStringLiteral("PRECO_COMPRA"))) {
        Dialogos::MostraMensagem(kSemPrecoCompra);
        return;
    }
    // A null component is written as 0 into the record, so the calculation and the saved values
    // agree.
    const auto valor = [](const char* campo) {
        const QString nome = QLatin1String(campo);
        if (produtos().nulo(nome)) {
            produtos().edita();
            produtos().define(nome, 0);
        }
        return produtos().real(nome);
    };
    ValoresPreco v;
    v.compra = produtos().real(QStringLiteral("PRECO_COMPRA"));
    v.margem = valor("MARGEM_LUCRO");
    v.frete = valor("FRETE");
    v.outrasDespesas = valor("OUTRAS_DESP");
    v.custoOperacional = valor("CUSTO_OPER");
    v.aliquotaSimples = valor("ALIQ_SSIMPLES");
    // The price passes through its three-decimal text. A result such as 12.3456 is stored as the
    // three-decimal number the text shows, so the column and the edit hold the same value.
    const QString preco = FormatFloatBR(QStringLiteral("0.000"), PrecoVendaCalculado(v));
    produtos().edita();
    produtos().define(QStringLiteral("PRECO_VENDA"), StrToFloatBR(preco).value_or(0));
    // The edit shows the price as calculated, with its three decimals.
    EdtPrecoVenda->setText(preco);
    BtnConfirmar->setFocus();
}

void TFrmCadProdutos::composicao() {
    if (!DataWork->gravaEdicoes()) {
        return;
    }
    // The composite product must exist before its rows.
    if (editando() && !GravaAlteracoes(produtos())) {
        return;
    }
    // After the save above, the ID is the one the composition rows will reference.
    const int id = produtos().inteiro(QStringLiteral("ID"));
    TFrmProdComposto janela(this);
    janela.sIdProduto = id;
    janela.exec();
    // A cost of 0, such as when there are no rows, leaves the purchase price as it was.
    if (const double custo = CustoProdutoComposto(id); custo > 0) {
        if (!editando()) {
            produtos().edita();
        }
        produtos().define(QStringLiteral("PRECO_COMPRA"), custo);
    }
}

void TFrmCadProdutos::fornecedores() {
    // Only a product already in the database has suppliers.
    if (!produtos().ativo() || produtos().vazio() ||
        produtos().estado() == ClientDataSet::Estado::Insercao) {
        return;
    }
    TFrmCadProdFornecedor janela(this);
    janela.sIDProduto = produtos().inteiro(QStringLiteral("ID"));
    janela.exec();
}

void TFrmCadProdutos::cadastraGrupo() {
    // Groups are read again so groups created there appear in this window's lists.
    AbreFormModal<TFrmCadGrupo>(this);
    DmProdutos->Dados_Grupo();
}

void TFrmCadProdutos::cadastraCores() {
    TFrmProdutoCores janela(this);
    janela.exec();
    DmProdutos->Dados_ProdCor();
}

void TFrmCadProdutos::cadastraTamanhos() {
    TFrmProdutoTamanho janela(this);
    janela.exec();
    DmProdutos->Dados_ProdTamanho();
}

void TFrmCadProdutos::gravaComissoes() {
    // Commission rows are saved at once and not with the product's Confirm.
    GravaAlteracoes(DmTrevalo->CdsTabelaComissao);
}

bool TFrmCadProdutos::eventFilter(QObject* objeto, QEvent* evento) {
    // Runs only for the EAN and NCM edits, and only while the window is shown, so hiding or
    // closing it does not start a check.
    if ((objeto == EdtEAN13 || objeto == EdtNCM) && saidaDoUsuario(evento) && isVisible()) {
        Dialogos::Executa([this, objeto] {
            // What was typed reaches the record before it is checked.
            if (DataWork->gravaEdicoes()) {
                objeto == EdtEAN13 ? verificaEAN() : verificaNCM();
            }
        });
    }
    return TFrmCadPadrao::eventFilter(objeto, evento);
}

void TFrmCadProdutos::verificaEAN() {
    if (!editando()) {
        return;
    }
    // PESAVEL counts as weighable for any value but "N", including an empty one.
    const QString ean = produtos().texto(QStringLiteral("EAN13"));
    const ResultadoEAN r =
        VerificaEAN(ean, produtos().inteiro(QStringLiteral("ID")),
                    {gGerarGTIN == QLatin1String("S"), gVerificaGTIN == QLatin1String("S"),
                     produtos().texto(QStringLiteral("PESAVEL")) != QLatin1String("N")});
    // A rejected code keeps the focus on the EAN edit and leaves the typed value in the record.
    if (!r.erro.isEmpty()) {
        Dialogos::MostraErro(r.erro);
        voltaPara(EdtEAN13);
        return;
    }
    // The check may return a different code, such as one it generated; only then is the column
    // rewritten.
    if (r.ean != ean) {
        produtos().define(QStringLiteral("EAN13"), r.ean);
    }
}

void TFrmCadProdutos::verificaNCM() {
    const auto codigo = [] { return produtos().texto(QStringLiteral("CODIGO_NCM")); };
    // An empty NCM typed during an edit opens the lookup. An empty choice there stores a null
    // code, and the exception is stored as returned.
    if (codigo().isEmpty() && editando()) {
        TFrmTabNCM busca(this);
        busca.exec();
        produtos().define(QStringLiteral("CODIGO_NCM"),
                          busca.sCodigo.isEmpty() ? QVariant() : QVariant(busca.sCodigo));
        produtos().define(QStringLiteral("EXCECAO_NCM"), busca.sExcecao);
        if (!codigo().isEmpty()) {
            // A failing service stops the check with its own message.
            if (DmAcBr->ACBrNCMs1->Validar(codigo())) {
                // A code with no CEST rows falls back to loading the CEST list unfiltered.
                if (!DmProdutos->Dados_Cest(codigo())) {
                    DmProdutos->Dados_Cest(QString());
                }
            } else {
                Dialogos::MostraAviso(kNCMNaoCadastrado);
                voltaPara(EdtNCM);
            }
        }
    }
    // Every non-empty code, typed or just picked, must also exist in the NCM table with its
    // exception.
    if (!codigo().isEmpty() &&
        !DmProdutos->Dados_NCM(codigo(), produtos().inteiro(QStringLiteral("EXCECAO_NCM")))) {
        Dialogos::MostraAviso(kNCMNaoCadastrado);
        voltaPara(EdtNCM);
    }
}

void TFrmCadProdutos::voltaPara(DbEdit* edit) {
    // The focus is still on its way to the next control: it is taken back once it got there.
    QTimer::singleShot(0, edit, [edit] {
        edit->setFocus();
        edit->selectAll();
    });
}
