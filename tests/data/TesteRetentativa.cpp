// A unit of work tried again on lock conflicts: each attempt in a transaction of its own whose
// writes go when the attempt fails, the answer of the attempt that succeeds, and the error that
// ends the attempts.
#include "platform/fb/FbComando.h"
#include "tests/data/uAmbienteDados.h"

namespace {

const QString kConflito = QStringLiteral("conflito de atualização");
const QString kRecusa = QStringLiteral("recusado pelo banco");

class Retentativa : public AmbienteDados {};

// One row per way the attempts go: the conflicts met before the unit either commits or meets
// another error, how many times it ran, and what is left in the database.
TEST_F(Retentativa, CadaTentativaTemSuaTransacaoEOConflitoSoPassaNaUltima) {
    const struct {
        const char* nome;
        int conflitos;
        bool outroErro;
        int tentativas;
        QString erro;
        QString gravada; // the number of the attempt whose row stayed
    } casos[]{
        {"first attempt commits", 0, false, 1, {}, "1"},
        {"two conflicts, the third commits", 2, false, 3, {}, "3"},
        {"a lasting conflict ends the attempts",
         kTentativasConflito,
         false,
         kTentativasConflito,
         kConflito,
         {}},
        {"another error is not tried again", 0, true, 1, kRecusa, {}},
        {"another error after a conflict", 1, true, 2, kRecusa, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ExecutaComando(QStringLiteral("delete from mesas"));
        int tentativas = 0;
        int resposta = 0;
        QString erro;
        try {
            resposta = ExecutaComRetentativa([&](fb::Transacao& t) {
                ++tentativas;
                fb::Comando insere(t, QStringLiteral("insert into mesas (id, numero_mesa, "
                                                     "descricao) values (gen_id(mesas_id, 1), "
                                                     ":pNumero, 'SALAO')"));
                insere.define(QStringLiteral("pNumero"), QString::number(tentativas));
                insere.executa();
                if (tentativas <= c.conflitos) {
                    throw fb::Erro(kConflito, 0, QStringLiteral("40001"));
                }
                if (c.outroErro) {
                    throw fb::Erro(kRecusa);
                }
                t.commit();
                return tentativas * 10;
            });
        } catch (const fb::Erro& e) {
            erro = e.mensagem();
        }
        EXPECT_EQ(tentativas, c.tentativas);
        EXPECT_EQ(erro, c.erro);
        EXPECT_EQ(resposta, c.erro.isEmpty() ? c.tentativas * 10 : 0);
        EXPECT_EQ(ConsultaValor(QStringLiteral("select count(*) from mesas")).toInt(),
                  c.gravada.isEmpty() ? 0 : 1);
        EXPECT_EQ(ConsultaValor(QStringLiteral("select max(numero_mesa) from mesas")).toString(),
                  c.gravada);
    }
}

} // namespace
