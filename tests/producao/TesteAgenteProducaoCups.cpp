// What the agent does with a ticket's job from what the spooler says of it and what was seen of
// it before: printed only when completed, a reprint whenever some of it may have come out.
#include "data/uAgenteProducaoCups.h"

#include <gtest/gtest.h>

namespace {

using Acao = DecisaoTrabalho::Acao;
using Fase = EstadoTrabalhoCups::Fase;

// inicioVisto is the start time noted before (0 when none) and semResposta says the spooler was
// silent at the last look; fase and inicio are what it says now. "completed unseen" is Impresso
// while "completed across a silence" with a noted start of 100 is Interrompido: once a start was
// noted, a silence means the job may have printed twice.
TEST(AgenteProducaoCups, DecisaoPeloQueOSpoolerDiz) {
    struct Caso {
        const char* nome;
        int inicioVisto;
        bool semResposta;
        Fase fase;
        int inicio;
        Acao acao;
        bool reimpressao;
    };
    const Caso casos[] = {
        {"waiting", 0, false, Fase::Aguardando, 0, Acao::Segue, false},
        {"first seen printing", 0, false, Fase::Imprimindo, 100, Acao::AnotaInicio, false},
        {"still printing", 100, false, Fase::Imprimindo, 100, Acao::Segue, false},
        {"completed", 100, false, Fase::Concluido, 100, Acao::Impresso, false},
        {"completed unseen", 0, true, Fase::Concluido, 100, Acao::Impresso, false},
        {"spooler silent", 100, false, Fase::SemResposta, 0, Acao::AnotaSemResposta, false},
        {"still silent", 100, true, Fase::SemResposta, 0, Acao::Segue, false},
        {"put back to wait", 100, false, Fase::Interrompido, 100, Acao::Interrompido, true},
        {"started over", 100, false, Fase::Imprimindo, 130, Acao::Interrompido, true},
        {"begun while silent", 0, true, Fase::Imprimindo, 130, Acao::Interrompido, true},
        // A restarted spooler may send the job again within the second it first began.
        {"printing across a silence", 100, true, Fase::Imprimindo, 100, Acao::Interrompido, true},
        {"completed after starting over", 100, false, Fase::Concluido, 130, Acao::Interrompido,
         true},
        {"completed across a silence", 100, true, Fase::Concluido, 100, Acao::Interrompido, true},
        {"waiting again after printing", 100, true, Fase::Aguardando, 0, Acao::Interrompido, true},
        {"aborted after it began", 0, false, Fase::Abortado, 100, Acao::Falhou, true},
        {"aborted before it began", 0, false, Fase::Abortado, 0, Acao::Falhou, false},
        {"cancelled while waiting", 0, false, Fase::Cancelado, 0, Acao::Falhou, false},
        {"cancelled while printing", 100, false, Fase::Cancelado, 100, Acao::Falhou, true},
        {"gone", 0, false, Fase::Sumiu, 0, Acao::Falhou, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The followed job is queue COZINHA_TESTE, id 42. Only the last two fields change from
        // case to case.
        const TrabalhoSeguido seguido{7,
                                      QStringLiteral("COZINHA"),
                                      {QStringLiteral("COZINHA_TESTE"), 42},
                                      c.inicioVisto,
                                      c.semResposta};
        const DecisaoTrabalho d =
            DecideTrabalho(seguido, {c.fase, c.inicio, QStringLiteral("printer on fire")});
        EXPECT_EQ(d.acao, c.acao);
        EXPECT_EQ(d.reimpressao, c.reimpressao);
        // Both outcomes that need a person's eye have to say which job and queue they are about.
        if (d.acao == Acao::Falhou || d.acao == Acao::Interrompido) {
            EXPECT_TRUE(d.motivo.contains(QStringLiteral("trabalho 42 da fila COZINHA_TESTE")))
                << d.motivo.toStdString();
        }
    }
}

TEST(AgenteProducaoCups, MotivoDoSpoolerVaiComAFalha) {
    const TrabalhoSeguido seguido{
        7, QStringLiteral("BAR"), {QStringLiteral("BAR_TESTE"), 5}, 0, false};
    // An Abortado decision prefixes the spooler's reason with the job and its queue; a Cancelado
    // one with an empty reason gets its own sentence instead.
    EXPECT_EQ(DecideTrabalho(seguido, {Fase::Abortado, 100, QStringLiteral("sem papel")}).motivo,
              QStringLiteral("o spooler desistiu do trabalho 5 da fila BAR_TESTE: sem papel"));
    EXPECT_EQ(DecideTrabalho(seguido, {Fase::Cancelado, 0, {}}).motivo,
              QStringLiteral("trabalho 5 da fila BAR_TESTE cancelado no spooler"));
}

} // namespace
