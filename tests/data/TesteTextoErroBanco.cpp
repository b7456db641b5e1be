// What the user reads for an error of the database: the engine's own words come after a sentence
// in Portuguese that says what to do, and the program's own texts are shown as they are.
#include "platform/fb/FbComando.h"
#include "tests/apoio/uRecusaBanco.h"
#include "tests/data/uAmbienteDados.h"

namespace {

const QString kFrase = QStringLiteral("O banco de dados não concluiu a operação. Tente novamente; "
                                      "se o erro continuar, chame o suporte e informe a mensagem "
                                      "abaixo.\n\n");

class TextoErro : public AmbienteDados {};

TEST_F(TextoErro, PalavrasDoBancoVemDepoisDeUmaFraseEmPortugues) {
    RecusaInsercoes(*gConexao, "mesas", "mesa recusada pelo gerente");
    const struct {
        const char* nome;
        QString sql;
        const char* doBanco; // what the engine's words hold
    } casos[]{
        {"a table that does not exist", "select * from mesas_que_nao_existem", "MESAS_QUE_NAO"},
        {"a trigger's exception", "insert into mesas (id, numero_mesa) values (1, '1')",
         "mesa recusada pelo gerente"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        try {
            ExecutaComando(c.sql);
            ADD_FAILURE() << "no error";
        } catch (const fb::Erro& e) {
            const QString texto = TextoErroBanco(e);
            EXPECT_TRUE(texto.startsWith(kFrase)) << texto.toStdString();
            EXPECT_EQ(texto.mid(kFrase.size()), e.mensagem()) << "kept whole, for support";
            EXPECT_TRUE(e.mensagem().contains(c.doBanco)) << e.mensagem().toStdString();
        }
    }
}

TEST_F(TextoErro, TextoDoProprioProgramaFicaComoEsta) {
    for (const QString& texto : {QStringLiteral("Field 'DESCRICAO' must have a value"),
                                 QStringLiteral("Campo 'PRECO' não encontrado.")}) {
        SCOPED_TRACE(texto.toStdString());
        EXPECT_EQ(TextoErroBanco(fb::Erro(texto)), texto);
    }
}

} // namespace
