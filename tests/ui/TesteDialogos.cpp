/*
 * Checks, through RoteiroDialogos, what each box function shows and what it returns. A
 * RoteiroDialogos records every box as a Dialogo (kind, title, text, buttons, default text) and
 * answers it with the Resposta queued by responde. Each case builds a new one, so mostrados holds
 * only the boxes of that case. Executa is covered too: it turns a thrown exception into one error
 * box and a false result.
 */
#include "tests/ui/uRoteiroDialogos.h"

#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

using Dialogos::Dialogo;
using Dialogos::Resposta;
using Dialogos::Tipo;

namespace {

TEST(Dialogos, ConfirmaMensagemPerguntaSobConfirmacaoComSimENao) {
    for (const auto& [resposta, esperado] :
         {std::pair{Resposta::Sim, true}, {Resposta::Nao, false}}) {
        // A fresh RoteiroDialogos per answer, so the size check counts only this call's box.
        RoteiroDialogos roteiro;
        roteiro.responde(resposta);
        EXPECT_EQ(ConfirmaMensagem(QStringLiteral("Confirma este registro?")), esperado);
        ASSERT_EQ(roteiro.mostrados().size(), 1);
        const Dialogo& d = roteiro.mostrados()[0];
        EXPECT_EQ(d.tipo, Tipo::Pergunta);
        EXPECT_EQ(d.titulo, QStringLiteral("Confirmação"));
        EXPECT_EQ(d.texto, QStringLiteral("Confirma este registro?"));
        EXPECT_EQ(d.botoes, (QStringList{QStringLiteral("Sim"), QStringLiteral("Não")}));
    }
}

// Each kind of box as it reads from the first box of a run on, before any confirmation.
TEST(Dialogos, VocabularioEmPortuguesDesdeAPrimeiraCaixa) {
    struct Caso {
        const char* nome;
        std::function<void()> mostra;
        Tipo tipo;
        QString titulo;
        QStringList botoes;
    };
    const QStringList ok{QStringLiteral("OK")};
    const QStringList simNao{QStringLiteral("Sim"), QStringLiteral("Não")};
    const QString texto = QStringLiteral("texto");
    // Aviso and Informacao share the title "Informação". MostraMensagem uses "Controle de Mesas"
    // as its title, and Pergunta takes the title given by the caller.
    const Caso casos[] = {
        {"aviso", [&] { Dialogos::MostraAviso(texto); }, Tipo::Aviso, QStringLiteral("Informação"),
         ok},
        {"informação", [&] { Dialogos::MostraInformacao(texto); }, Tipo::Informacao,
         QStringLiteral("Informação"), ok},
        {"erro", [&] { Dialogos::MostraErro(texto); }, Tipo::Erro, "Erro", ok},
        {"confirmação", [&] { Dialogos::Confirma(texto); }, Tipo::Confirmacao, "Confirme", simNao},
        {"pergunta com título", [&] { Dialogos::Pergunta("Erro", texto); }, Tipo::Pergunta, "Erro",
         simNao},
        {"mensagem simples", [&] { Dialogos::MostraMensagem(texto); }, Tipo::Mensagem,
         "Controle de Mesas", ok},
        {"caixa de entrada",
         [&] { Dialogos::InputBox("Peso", texto); },
         Tipo::Entrada,
         "Peso",
         {"OK", "Cancelar"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        RoteiroDialogos roteiro;
        // Only the kinds that wait for an answer get Cancelar queued, so the call returns. The
        // other kinds take no answer.
        if (c.tipo == Tipo::Confirmacao || c.tipo == Tipo::Pergunta || c.tipo == Tipo::Entrada) {
            roteiro.responde(Resposta::Cancelar);
        }
        c.mostra();
        ASSERT_EQ(roteiro.mostrados().size(), 1);
        EXPECT_EQ(roteiro.mostrados()[0].tipo, c.tipo);
        EXPECT_EQ(roteiro.mostrados()[0].titulo, c.titulo);
        EXPECT_EQ(roteiro.mostrados()[0].texto, texto);
        EXPECT_EQ(roteiro.mostrados()[0].botoes, c.botoes);
    }
}

TEST(Dialogos, InputBoxDevolveOTextoOuNadaQuandoCancelado) {
    struct Caso {
        const char* nome;
        Resposta resposta;
        std::optional<QString> esperado;
    };
    // A Resposta built from a QString stands for the text the user left in the box. "OK sem mexer"
    // returns the default "0". Erased text gives an empty QString, not nullopt, and only Cancelar
    // gives nullopt.
    const Caso casos[] = {
        {"texto digitado", Resposta(QStringLiteral("250")), QStringLiteral("250")},
        {"texto apagado", Resposta(QString()), QString()},
        {"OK sem mexer", Resposta::Ok, QStringLiteral("0")},
        {"cancelado", Resposta::Cancelar, std::nullopt},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        RoteiroDialogos roteiro;
        roteiro.responde(c.resposta);
        EXPECT_EQ(Dialogos::InputBox(QStringLiteral("Peso"),
                                     QStringLiteral("Insira o peso em GRAMAS:"),
                                     QStringLiteral("0")),
                  c.esperado);
        ASSERT_EQ(roteiro.mostrados().size(), 1);
        const Dialogo& d = roteiro.mostrados()[0];
        EXPECT_EQ(d.tipo, Tipo::Entrada);
        EXPECT_EQ(d.titulo, QStringLiteral("Peso"));
        EXPECT_EQ(d.texto, QStringLiteral("Insira o peso em GRAMAS:"));
        // padrao records the default text the box opened with.
        EXPECT_EQ(d.padrao, QStringLiteral("0"));
    }
}

TEST(Dialogos, ExecutaMostraOErroComOProprioTexto) {
    RoteiroDialogos roteiro;
    // Executa catches the exception, shows its message unchanged in an Erro box and returns false.
    EXPECT_FALSE(
        Dialogos::Executa([] { throw std::runtime_error("Field 'DESCRICAO' must have a value"); }));
    ASSERT_EQ(roteiro.mostrados().size(), 1);
    EXPECT_EQ(roteiro.mostrados()[0].tipo, Tipo::Erro);
    EXPECT_EQ(roteiro.mostrados()[0].texto, QStringLiteral("Field 'DESCRICAO' must have a value"));
    // A callable that does not throw returns true and shows nothing, so the count stays at 1.
    EXPECT_TRUE(Dialogos::Executa([] {}));
    EXPECT_EQ(roteiro.mostrados().size(), 1);
}

} // namespace
