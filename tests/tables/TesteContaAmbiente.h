#pragma once

// The setting of the bill tests: the table-service setting with the products module, a fixed
// clock, products and items written directly, and the fixed texts of the bills to compare with.
#include "data/uDmProdutos.h"
#include "lib/uRelogio.h"
#include "platform/ini/uArquivoIni.h"
#include "tests/tables/uAmbienteQuadro.h"

namespace conta {

inline const QString CRLF = QStringLiteral("\r\n");
inline const QString kEstrelas =
    QStringLiteral("-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*");
inline const QString kEstrelasQuebrada =
    QStringLiteral("-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-**-*-**-*-*-*");
inline const QString kTracos = QStringLiteral(
    "---------------------------------------------------------------------------------------"
    "--");
inline const QString kColunas =
    QStringLiteral("Produto(s)      |Qtd|     |Vl.unit|        |SubTotal|");
inline const QString kIndividual =
    QStringLiteral("-------------------------------ITEM INDIVIDUAL------------------------------");
// The fixed clock's moment as the bills show it.
inline const QString kMomento = QStringLiteral("09/03/2024 21:47:05");

// A bill's heading for table `mesa`, the middle rule given.
inline QString cabecalho(const QString& mesa, const QString& regraMeio, bool individual = false) {
    return CRLF + CRLF + kEstrelas + CRLF + " " + mesa + ":   " + kMomento + CRLF + regraMeio +
           CRLF + (individual ? kIndividual + CRLF : QString()) + kColunas + CRLF + kEstrelas;
}

inline QString total(const QString& valor) {
    return CRLF + "VALOR TOTAL DO PEDIDO  -> R$ " + valor;
}

// What a printer that refused the bill is said to have done, and what to do, before the words
// of the print system.
inline QString recusaImpressora(const QString& impressora) {
    return QStringLiteral("A conta não foi impressa: a impressora \"%1\" não aceitou o trabalho. "
                          "Verifique se ela está ligada, com papel e liberada no sistema de "
                          "impressão, e imprima de novo; a conta continua na tela.\n\n"
                          "Resposta da impressora: ")
        .arg(impressora);
}

} // namespace conta

class AmbienteConta : public AmbienteQuadro {
protected:
    void SetUp() override {
        AmbienteQuadro::SetUp();
        DmProdutos = &produtos;
        DefineRelogio([] { return QDateTime(QDate(2024, 3, 9), QTime(21, 47, 5)); });
    }
    void TearDown() override {
        janela.reset();
        DefineRelogio({});
        DmProdutos = nullptr;
        AmbienteQuadro::TearDown();
    }

    // A product of that code and description.
    static int produto(int id, const QString& descricao) {
        ExecutaComando(QStringLiteral("insert into produtos (id, descricao, unidade, ativo, "
                                      "codigo_ncm, edita_desc_ped, bens_consumo, "
                                      "prod_componente, a_granel, item_a_compor) values (:pID, "
                                      ":pDescricao, 'UN', 'T', '09012100', 'N', 'N', 'N', 'N', "
                                      "'N')"),
                       {{"pID", id}, {"pDescricao", descricao}});
        return id;
    }
    // An item with its own stored description; answers its ID.
    static int itemConta(int idConta, int idProduto, double quant, double precoUnit,
                         double precoTotal, const QString& cancelado = QStringLiteral("N"),
                         const QString& descricao = QStringLiteral("DESCRICAO DO ITEM")) {
        const int id = GeraID(QStringLiteral("MESAS_ITENS"));
        ExecutaComando(QStringLiteral("insert into mesas_itens (id, id_mesa, id_produto, quant, "
                                      "preco_unit, preco_total, cancelado, descricao) values "
                                      "(:pID, :pConta, :pProduto, :pQuant, :pUnit, :pTotal, "
                                      ":pCancelado, :pDescricao)"),
                       {{"pID", id},
                        {"pConta", idConta},
                        {"pProduto", idProduto},
                        {"pQuant", quant},
                        {"pUnit", precoUnit},
                        {"pTotal", precoTotal},
                        {"pCancelado", cancelado},
                        {"pDescricao", descricao}});
        return id;
    }

    // The real board, with cupom.ini naming `impressora` and table "12" pressed.
    TFrmMovMesas& abreQuadro(const QString& impressora) {
        ArquivoIni(pasta.filePath("cupom.ini"))
            .escreveTexto(QStringLiteral("IMPRESSORA"), QStringLiteral("NOME"), impressora);
        abre();
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela.get()));
        clicaMesa(*janela, QStringLiteral("12"));
        EXPECT_EQ(gMesaSelecionada, QStringLiteral("12"));
        return *janela;
    }

    TDmProdutos produtos;
};
