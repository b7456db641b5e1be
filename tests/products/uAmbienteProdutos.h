#pragma once

// The setting of the product tests: a fresh database with one company, the main and the products
// data modules as the program creates them, and two decimals in the fiscal configuration.
#include "data/uDmProdutos.h"
#include "data/uDmTrevalo.h"
#include "data/uSessaoEmpresa.h"
#include "lib/uSessao.h"
#include "tests/data/uAmbienteDados.h"

#include <memory>

class AmbienteProdutos : public AmbienteDados {
protected:
    static constexpr const char* kMascaraDinheiro = "###,###,###,##0.00";

    void SetUp() override {
        AmbienteDados::SetUp();
        trevalo = std::make_unique<TDmTrevalo>();
        trevalo->PAFECF.gDecimais = 2;
        trevalo->PAFECF.gMascaraDec = kMascaraDinheiro;
        DmTrevalo = trevalo.get();
        produtos = std::make_unique<TDmProdutos>();
        DmProdutos = produtos.get();
        gIDEmpresa = 1;
        gMargemLucro = 30;
        gTipoCalcPerc = 0;
    }
    void TearDown() override {
        DmProdutos = nullptr;
        DmTrevalo = nullptr;
        gSessao.Limpa();
        AmbienteDados::TearDown();
    }

    // Appends a product with a description and an NCM code, leaving it in insert state.
    void acrescentaProduto(const QString& descricao = QStringLiteral("CAFE EXPRESSO")) {
        dataset::ClientDataSet& p = produtos->CdsProdutos;
        if (!p.ativo()) {
            produtos->Dados_Produto(0);
        }
        p.acrescenta();
        p.define("DESCRICAO", descricao);
        p.define("CODIGO_NCM", "09012100");
    }

    // Saves the product being edited and reloads it from the database; answers its code.
    int gravaERele() {
        const int id = produtos->CdsProdutos.inteiro("ID");
        EXPECT_TRUE(GravaAlteracoes(produtos->CdsProdutos)) << mensagens.join('|').toStdString();
        EXPECT_TRUE(produtos->Dados_Produto(id));
        return id;
    }

    std::unique_ptr<TDmTrevalo> trevalo;
    std::unique_ptr<TDmProdutos> produtos;
};
