// The NCM check from the database's NCM table, and its failure text.
#include "devices/uDmAcBr.h"
#include "devices/uValidadorNCM.h"
#include "lib/uLibrary.h"
#include "tests/apoio/uBancoTeste.h"

#include <gtest/gtest.h>

namespace {

// Members are built in declaration order, so the test database exists before the validator, and
// each test gets a fresh one.
class ValidadorNCM : public ::testing::Test {
protected:
    BancoTeste banco;
    TValidadorNCMBanco validador;
};

struct CasoNCM {
    const char* codigo;
    bool valido;
};

} // namespace

// A code counts only when the table holds exactly those eight digits, and a row under any
// exception value is enough. Prefixes, padding, dots, a LIKE wildcard or a quote all give false
// instead of matching more rows or failing.
TEST_F(ValidadorNCM, CodigoEntreOsDoSeuCapitulo) {
    ExecutaComando("insert into ncm (codigo, excecao, descricao) values "
                   "('87654321', 1, 'SO COM EXCECAO')");
    const QList<CasoNCM> casos{
        {"22021000", true},
        {"22030000", true},
        {"02013000", true},
        {"87654321", true}, // any exception of the code
        {"22021001", false},
        {"2202100", false},
        {"220210000", false},
        {"99999999", false},
        {"22", false},
        {"2", false},
        {"", false},
        {"22021000 ", false},
        {"2202.10.00", false},
        {"22%", false},
        {"22' or '1'='1", false},
    };
    for (const CasoNCM& c : casos) {
        EXPECT_EQ(validador.Validar(c.codigo), c.valido) << '"' << c.codigo << '"';
    }
}

TEST_F(ValidadorNCM, SemBancoFalhaComOMotivo) {
    // With the global connection gone the query cannot run, and the validator throws fb::Erro
    // whose message puts its own heading above the query's reason.
    gConexao = nullptr;
    try {
        validador.Validar("22021000");
        FAIL() << "no error";
    } catch (const fb::Erro& e) {
        EXPECT_EQ(e.mensagem(),
                  "Erro ao consultar Ncm\nA consulta não tem conexão com o banco de dados.");
    }
}

// The module's ACBrNCMs1 starts as the database validator. Assigning another owned object replaces
// it, and an ErroConsultaNcm thrown by the replacement is caught as fb::Erro.
TEST_F(ValidadorNCM, OModuloUsaOBancoAteSerTrocado) {
    TDmAcBr acbr;
    EXPECT_TRUE(acbr.ACBrNCMs1->Validar("22021000"));
    EXPECT_FALSE(acbr.ACBrNCMs1->Validar("22021001"));

    // A web-service client stands in for it behind the same interface.
    struct Servico : TValidadorNCM {
        bool Validar(const QString& codigo) override {
            if (codigo.isEmpty()) {
                throw ErroConsultaNcm("tempo esgotado");
            }
            return codigo == "22021001";
        }
    };
    acbr.ACBrNCMs1 = std::make_unique<Servico>();
    EXPECT_TRUE(acbr.ACBrNCMs1->Validar("22021001"));
    EXPECT_THROW(acbr.ACBrNCMs1->Validar(""), fb::Erro);
}
