// The product lookup's statement and parameters as the order pad runs them: each serving thread
// on its own connection, for the company of its own request, whatever company the window has.
#include "data/uPesquisaProdutos.h"
#include "lib/uLibrary.h"
#include "lib/uSessao.h"
#include "platform/fb/FbComando.h"
#include "platform/fb/FbConexao.h"
#include "platform/fb/FbTransacao.h"
#include "tests/apoio/uBancoTeste.h"

#include <QVariant>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

// The stock the lookup shows for the product, searched by description for the company.
double estoqueNaPesquisa(fb::Conexao& conexao, int idEmpresa, const QString& texto) {
    fb::Transacao t(conexao, fb::Transacao::Modo::Leitura);
    fb::Comando c(t, SqlConsultaProdutos(1, PesqDescricao).join(QLatin1Char('\n')));
    for (const auto& [nome, valor] : ParametrosConsultaProdutos(idEmpresa, PesqDescricao, texto)) {
        c.define(nome, valor);
    }
    c.executa();
    const double quantidade = c.proxima() ? c.valor(QStringLiteral("QUANTIDADE")).toDouble() : -1;
    t.commit();
    return quantidade;
}

TEST(PesquisaProdutos, DuasThreadsDeDuasEmpresasVeemCadaUmaOEstoqueDaSua) {
    BancoTeste banco;
    gConexao = &banco.conexao();
    ExecutaComando(QStringLiteral(
        "insert into produtos (id, descricao, unidade, preco_venda, ativo, codigo_ncm, "
        "edita_desc_ped, bens_consumo, prod_componente, a_granel, item_a_compor, tipoprod) values "
        "(1, 'CERVEJA LATA', 'UN', 8.5, 'T', '22030000', 'N', 'N', 'N', 'N', 'N', 0)"));
    struct Caso {
        int empresa;
        double quantidade;
    };
    const Caso casos[] = {{1, 12}, {2, 30}};
    for (const Caso& c : casos) {
        ExecutaComando(QStringLiteral("insert into estoque (id, idempresa, idproduto, quantidade) "
                                      "values (:pID, :pEmpresa, 1, :pQuant)"),
                       {{QStringLiteral("pID"), c.empresa},
                        {QStringLiteral("pEmpresa"), c.empresa},
                        {QStringLiteral("pQuant"), c.quantidade}});
    }
    // The window works for a third company meanwhile: no serving thread may read it.
    gIDEmpresa = 3;
    std::atomic<int> erradas{0};
    std::vector<std::thread> threads;
    for (const Caso& c : casos) {
        threads.emplace_back([&banco, &erradas, c] {
            const std::unique_ptr<fb::Conexao> propria = banco.outraConexao();
            for (int vez = 0; vez < 20; ++vez) {
                if (estoqueNaPesquisa(*propria, c.empresa, QStringLiteral("cerveja")) !=
                    c.quantidade) {
                    ++erradas;
                }
            }
        });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    EXPECT_EQ(erradas.load(), 0);
    // The window's own search, for its company, sees no stock row.
    EXPECT_EQ(estoqueNaPesquisa(banco.conexao(), gIDEmpresa, QStringLiteral("cerveja")), 0);
    gIDEmpresa = 0;
    gConexao = nullptr;
}

} // namespace
