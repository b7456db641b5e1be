#pragma once

// The setting of the tests that work the real board: the table-service setting and the board
// window, shown on request and closed after each test; and the same with the sale's setting.
#include "data/uDmProdutos.h"
#include "tables/uFrmMovMesas.h"
#include "tables/uQuadroMesas.h"
#include "tables/uTentativasGerente.h"
#include "tests/tables/uAmbienteMesas.h"
#include "tests/tables/uProgramaMesas.h"
#include "tests/tables/uQuadroMesas.h"

#include <QTest>
#include <memory>

class AmbienteQuadro : public AmbienteMesas {
protected:
    void TearDown() override {
        janela.reset();
        gMesaSelecionada.clear();
        gTentativasGerente = {};
        AmbienteMesas::TearDown();
    }

    TFrmMovMesas& abre() {
        janela = std::make_unique<TFrmMovMesas>();
        janela->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(janela.get()));
        return *janela;
    }

    std::unique_ptr<TFrmMovMesas> janela;
};

// The board's setting with the product module and the sale's setting in place; the board window
// is closed before the sale's setting goes.
class AmbienteVenda : public AmbienteQuadro {
protected:
    void SetUp() override {
        AmbienteQuadro::SetUp();
        ligaVenda(trevalo, produtos);
    }
    void TearDown() override {
        janela.reset();
        desligaVenda();
        AmbienteQuadro::TearDown();
    }

    TDmProdutos produtos;
};
