/*
 * Holds three product-register tools, each run through Dialogos::Executa. The first applies the
 * tax preset from tributos.ini's TRIBUTOS section to the current product and to its rows for the
 * preset's state. The second sets the stock quantity by hand, and the third creates stock records
 * for the company. The stock tools work on DmProdutos->CdsEstoque for gIDEmpresa and reload it
 * through Dados_Estoque after changing it.
 */
#include "products/uFerramentasProduto.h"

#include "data/uDmProdutos.h"
#include "lib/uFormatacao.h"
#include "lib/uPastas.h"
#include "lib/uSessao.h"
#include "platform/fb/FbErro.h"
#include "platform/ini/uArquivoIni.h"
#include "ui/uDialogos.h"

using dataset::ClientDataSet;

namespace {

// The product columns the preset fills, each from the key of the same name.
constexpr const char* kColunasProduto[] = {
    "ALIQUOTA_ICMS", "ALIQUOTA_IPI", "TRIBUTACAO", "ALIQUOTA_PIS", "ALIQUOTA_COFINS",
    "CST_INTERNO",   "CFOP_INTERNO", "CST_PIS",    "CST_COFINS",   "CSOSN_INTERNO",
};

// The state row's columns and their keys, in the order they are set.
struct ColunaLinha {
    const char* chave;
    const char* campo;
};
constexpr ColunaLinha kColunasLinha[] = {
    {"AliquotaCST", "CST"},           {"AliquotaCFOP", "CFOP"},   {"AliquotaALIQUOTA", "ALIQUOTA"},
    {"REDUCAO_BASE", "REDUCAO_BASE"}, {"AliquotaCSOSN", "CSOSN"},
};

using Valores = QList<std::pair<QString, QVariant>>;

// A preset text as the field's value: empty is null, numbers in the workstation's format.
QVariant valorDoCampo(const dataset::DefCampo& campo, const QString& chave, const QString& texto) {
    // An empty key clears the field to null rather than leaving it unchanged.
    if (texto.isEmpty()) {
        return {};
    }
    switch (campo.tipo) {
    case dataset::TipoCampo::Real:
        if (const std::optional<double> numero = StrToFloatBR(texto)) {
            return *numero;
        }
        break;
    case dataset::TipoCampo::Inteiro: {
        bool ok = false;
        const int numero = texto.toInt(&ok);
        if (ok) {
            return numero;
        }
        break;
    }
    // Fields that are neither real nor integer take the text as it is; only the two numeric kinds
    // can fail.
    default:
        return texto;
    }
    throw fb::Erro(QStringLiteral("O valor \"%1\" da chave %2 de tributos.ini não é um número.")
                       .arg(texto, chave));
}

void defineValores(ClientDataSet& view, const Valores& valores) {
    for (const auto& [campo, valor] : valores) {
        view.define(campo, valor);
    }
}

// Whether the product view holds a product that is in the database (a new one is not).
bool produtoGravado() {
    const ClientDataSet& produto = DmProdutos->CdsProdutos;
    return produto.ativo() && !produto.vazio() &&
           produto.estado() != ClientDataSet::Estado::Insercao;
}

int idProduto() {
    return DmProdutos->CdsProdutos.inteiro(QStringLiteral("ID"));
}

void aplicaTributos() {
    const ArquivoIni ini(CaminhoPrograma(QStringLiteral("tributos.ini")));
    const auto le = [&ini](const char* chave) {
        return ini.leTexto(QStringLiteral("TRIBUTOS"), QLatin1String(chave), {});
    };
    ClientDataSet& produto = DmProdutos->CdsProdutos;
    ClientDataSet& linhas = DmProdutos->CdsProduto_Aliquota;

    // Every value is read and converted before any edit, so a non-numeric key throws fb::Erro with
    // both views untouched.
    Valores doProduto;
    for (const char* campo : kColunasProduto) {
        doProduto.append({QLatin1String(campo),
                          valorDoCampo(produto.campo(QLatin1String(campo)), campo, le(campo))});
    }
    Valores daLinha;
    for (const ColunaLinha& c : kColunasLinha) {
        daLinha.append({QLatin1String(c.campo),
                        valorDoCampo(linhas.campo(QLatin1String(c.campo)), c.chave, le(c.chave))});
    }
    // Rows are matched against this value after trimming their own UF, while the key itself is
    // compared exactly as read.
    const QString uf = le("AliquotaUF");

    produto.edita();
    defineValores(produto, doProduto);

    // The rows are found first: a saved row may move when the view is kept sorted.
    QList<QVariant> doEstado;
    for (qsizetype i = 0; i < linhas.quantidade(); ++i) {
        linhas.vaiPara(i);
        if (linhas.texto(QStringLiteral("UF")).trimmed() == uf) {
            doEstado.append(linhas.valor(QStringLiteral("ID")));
        }
    }
    for (const QVariant& id : std::as_const(doEstado)) {
        linhas.localiza(QStringLiteral("ID"), id);
        linhas.edita();
        defineValores(linhas, daLinha);
        // Stops at the first row whose save fails, leaving any later matching rows unchanged.
        if (!GravaAlteracoes(linhas)) {
            return;
        }
    }
    // When no row exists for the preset's state, one is appended with that UF and the same values.
    if (doEstado.isEmpty()) {
        linhas.acrescenta();
        linhas.define(QStringLiteral("UF"), uf);
        defineValores(linhas, daLinha);
        GravaAlteracoes(linhas);
    }
}

void acertaEstoque() {
    // A product still being inserted is refused, just like an empty view.
    if (!produtoGravado()) {
        Dialogos::MostraAviso(
            QStringLiteral("É necessário selecionar um produto para atualizar os dados!"));
        return;
    }
    const std::optional<QString> texto =
        Dialogos::InputBox(QStringLiteral("Acerto Manual de Estoque"),
                           QStringLiteral("Estoque Atual"), QStringLiteral("0"));
    if (!texto) {
        return;
    }
    // Text that LeNumeroBR cannot read gets a warning; zero or negative quantities are dropped
    // silently below.
    const std::optional<double> quantidade = LeNumeroBR(*texto);
    if (!quantidade) {
        Dialogos::MostraAviso(QStringLiteral("Erro ao executar comando!!!"));
        return;
    }
    // Dados_Estoque loads this product's stock row for gIDEmpresa into CdsEstoque; when it returns
    // false, nothing is edited.
    if (*quantidade <= 0 || !DmProdutos->Dados_Estoque(idProduto(), gIDEmpresa)) {
        return;
    }
    ClientDataSet& estoque = DmProdutos->CdsEstoque;
    estoque.edita();
    estoque.define(QStringLiteral("QUANTIDADE"), *quantidade);
    if (GravaAlteracoes(estoque)) {
        // Reloads after a successful save to show the stored quantity.
        DmProdutos->Dados_Estoque(idProduto(), gIDEmpresa);
    }
}

void geraEstoque() {
    // Checks CdsEstoque as it is already loaded; it is not reloaded here first.
    if (!DmProdutos->CdsEstoque.vazio()) {
        Dialogos::MostraInformacao(
            QStringLiteral("Já existe a informação de estoque do produto nesta filial!!"));
        return;
    }
    int produto = 0;
    if (produtoGravado()) {
        produto = idProduto();
    } else if (Dialogos::Confirma(QStringLiteral("Será Gerado Informação de estoque para todos os "
                                                 "produtos. Interromper?"))) {
        return;
    }
    // A failure is shown, and the stock is read again all the same.
    Dialogos::Executa([produto] { GeraEstoqueEmpresa(produto, gIDEmpresa, 0); });
    DmProdutos->Dados_Estoque(idProduto(), gIDEmpresa);
}

} // namespace

void IsentaTribAliqSimples() {
    Dialogos::Executa(aplicaTributos);
}

void AcertaEstoqueManual() {
    Dialogos::Executa(acertaEstoque);
}

void GeraDadosEstoque() {
    Dialogos::Executa(geraEstoque);
}
