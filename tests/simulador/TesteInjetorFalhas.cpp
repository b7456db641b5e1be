// The fault injector's plan and its record: one fault of each kind in every interval, healed
// inside it, the same for the same seed; each fault started, healed and written once.
#include "tools/simulador/uInjetorFalhas.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The five kinds of fault as one list, used wherever a case or plan should cover them all.
const QList<TipoFalha> kTodos{TipoFalha::Estacao, TipoFalha::Servidor, TipoFalha::Rede,
                              TipoFalha::Impressora, TipoFalha::Telefone};

// A plan's inputs and how many faults of each kind it must hold: segundos / intervalo whole
// intervals, so 60/10 gives 6, 1800/30 gives 60, 35/10 gives 3 (the last 5 s get none) and 20/30
// gives 0.
struct CasoPlano {
    const char* nome;
    QList<TipoFalha> tipos;
    int intervalo;
    int segundos;
    int porTipo; // faults of each kind
};

// Lets gtest show a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const CasoPlano& c, std::ostream* saida) {
    *saida << c.nome;
}

class PlanoFalhas : public ::testing::TestWithParam<CasoPlano> {};

TEST_P(PlanoFalhas, UmaDeCadaTipoPorIntervaloCuradaDentroDele) {
    const CasoPlano& c = GetParam();
    // The same rules must hold for plans drawn from several seeds, not just one.
    for (const quint64 semente : {1ULL, 2212ULL, 987654321ULL}) {
        const QList<FalhaPlanejada> plano =
            PlanejaFalhas(c.tipos, c.intervalo, c.segundos, semente);
        // For "curto" this is 6 × 5 = 30 faults; a kind-less plan must be empty.
        EXPECT_EQ(plano.size(), c.porTipo * c.tipos.size()) << semente;
        QMap<TipoFalha, QList<qint64>> janelas;
        // Starts at 0 so the first fault may start at once; each later start must not come before
        // the one before it.
        qint64 anterior = 0;
        for (const FalhaPlanejada& f : plano) {
            EXPECT_GE(f.inicio, anterior) << "fora de ordem";
            anterior = f.inicio;
            // The index of the interval the fault starts in: a start at 23500 ms with intervals of
            // 10 s falls in interval 2.
            const qint64 janela = f.inicio / (qint64(c.intervalo) * 1000);
            // Healing must come strictly before the next interval opens: for interval 2 of 10 s,
            // before 30000 ms.
            EXPECT_LT(f.inicio + f.duracao, (janela + 1) * c.intervalo * 1000)
                << NomeFalha(f.tipo).toStdString() << " cura fora do intervalo";
            // No fault may outlast the run, even one that starts in the last whole interval.
            EXPECT_LE(f.inicio + f.duracao, qint64(c.segundos) * 1000);
            // Together with the count above, a kind seen twice in one interval would leave another
            // interval without it.
            EXPECT_FALSE(janelas[f.tipo].contains(janela))
                << NomeFalha(f.tipo).toStdString() << " duas vezes no intervalo " << janela;
            janelas[f.tipo] << janela;
        }
        // Planning is deterministic: replaying a seed must give an equal plan, fault for fault.
        EXPECT_EQ(plano, PlanejaFalhas(c.tipos, c.intervalo, c.segundos, semente))
            << "a mesma semente deu outro plano";
    }
}

// The test's name is each case's `nome`, so a failure reads "PlanoFalhas/Casos.sobraNoFim".
INSTANTIATE_TEST_SUITE_P(
    Casos, PlanoFalhas,
    ::testing::Values(CasoPlano{"curto", kTodos, 10, 60, 6},
                      CasoPlano{"longo", kTodos, 30, 1800, 60},
                      CasoPlano{"sobraNoFim", {TipoFalha::Rede}, 10, 35, 3},
                      // Shorter than the longest fault: still healed inside its interval.
                      CasoPlano{
                          "intervaloCurto", {TipoFalha::Impressora, TipoFalha::Rede}, 2, 10, 5},
                      CasoPlano{"menorQueUmIntervalo", kTodos, 30, 20, 0},
                      CasoPlano{"nenhumTipo", {}, 10, 60, 0}),
    [](const auto& info) { return std::string(info.param.nome); });

// Only seeds 1 and 2 are compared; this shows the seed reaches the moments, not that every pair
// differs.
TEST(PlanoFalhas, SementesDiferentesDaoMomentosDiferentes) {
    EXPECT_NE(PlanejaFalhas(kTodos, 10, 60, 1), PlanejaFalhas(kTodos, 10, 60, 2));
}

// Names are exact and lowercase, spaces after a comma are dropped, a repeat counts once, order
// follows the list, and an empty list is an empty set of kinds rather than an error; any unknown
// name rejects the whole list.
TEST(TiposFalha, LeALista) {
    struct Caso {
        const char* lista;
        std::optional<QList<TipoFalha>> tipos;
    };
    const Caso casos[] = {
        {"estacao,servidor,rede,impressora,telefone", kTodos},
        {"rede, estacao", QList<TipoFalha>{TipoFalha::Rede, TipoFalha::Estacao}},
        {"rede,rede", QList<TipoFalha>{TipoFalha::Rede}},
        {"", QList<TipoFalha>{}},
        {"rede,disco", std::nullopt},
        {"Rede", std::nullopt},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(LeTiposFalha(QString::fromLatin1(c.lista)), c.tipos) << c.lista;
    }
}

// Targets that remember what was done to them, in order; a kind in `semAlvo` has nothing to hit.
class AlvosAnotados : public AlvosFalhas {
public:
    // An empty target means nothing was hit; otherwise the target returned here is what `cura`
    // must later receive.
    QString inicia(TipoFalha tipo, quint32 /*sorteio*/) override {
        if (semAlvo.contains(tipo)) {
            return {};
        }
        feito << QStringLiteral("inicia %1").arg(NomeFalha(tipo));
        return QStringLiteral("alvo-") + NomeFalha(tipo);
    }
    void cura(TipoFalha tipo, const QString& alvo) override {
        feito << QStringLiteral("cura %1 %2").arg(NomeFalha(tipo), alvo);
    }
    QList<TipoFalha> semAlvo;
    QStringList feito;
};

// Each test gets its own record file in a fresh folder and a hand-driven clock.
class Injetor : public ::testing::Test {
protected:
    // Reads the record one JSON object per non-empty line; a record not yet written reads as no
    // lines.
    QList<QJsonObject> registro() const {
        QList<QJsonObject> linhas;
        QFile f(arquivo());
        if (f.open(QIODevice::ReadOnly)) {
            for (const QByteArray& l : f.readAll().split('\n')) {
                if (!l.isEmpty()) {
                    linhas << QJsonDocument::fromJson(l).object();
                }
            }
        }
        return linhas;
    }
    QString arquivo() const { return pasta.filePath(QStringLiteral("falhas.jsonl")); }

    QTemporaryDir pasta;
    // Milliseconds; passed both as the plan's start and, through the lambda, as the clock, so plan
    // offsets count from 1000000.
    qint64 relogio = 1000000;
    AlvosAnotados alvos;
};

TEST_F(Injetor, IniciaECuraNaHoraEEscreveCadaFalhaCurada) {
    // Offsets and durations in ms: the network cut at 100 for 3000, a workstation at 200 healed at
    // once, the print queue at 5000 for 1000.
    const QList<FalhaPlanejada> plano{{TipoFalha::Rede, 100, 3000},
                                      {TipoFalha::Estacao, 200, 0},
                                      {TipoFalha::Impressora, 5000, 1000}};
    InjetorFalhas injetor(plano, relogio, 7, alvos, arquivo(), [this] { return relogio; });
    // At offset 0 neither 100 nor 200 has fallen due.
    injetor.passo();
    EXPECT_TRUE(alvos.feito.isEmpty()) << "nada vence antes do primeiro momento";

    // At 250 both earlier faults are due, in plan order; the zero-length one is healed in the same
    // step.
    relogio += 250;
    injetor.passo();
    EXPECT_EQ(alvos.feito,
              QStringList({"inicia rede", "inicia estacao", "cura estacao alvo-estacao"}));
    EXPECT_TRUE(injetor.ativas());

    relogio += 2900; // 3150 ms: 3 s since the plan's moment, not since the link was cut
    injetor.passo();
    EXPECT_TRUE(injetor.ativas());
    // At 3250 = 250 + 3000 the cut, counted from when it really started, falls due.
    relogio += 100;
    injetor.passo();
    EXPECT_EQ(alvos.feito.last(), "cura rede alvo-rede");
    EXPECT_FALSE(injetor.ativas());

    // The queue's heal waits until 6250, past the end of this test.
    relogio += 2000; // 5250 ms: the queue stops
    injetor.passo();
    EXPECT_EQ(alvos.feito.last(), "inicia impressora");
    // Counts faults started, healed or not.
    EXPECT_EQ(injetor.injetadas(), 3);

    // Only healed faults are written, in the order they healed: the workstation at 250, the
    // network at 3250.
    const QList<QJsonObject> linhas = registro();
    ASSERT_EQ(linhas.size(), 2) << "a fila parada ainda não foi curada";
    EXPECT_EQ(linhas[0].value("tipo").toString(), "estacao");
    EXPECT_EQ(linhas[0].value("alvo").toString(), "alvo-estacao");
    EXPECT_EQ(linhas[1].value("tipo").toString(), "rede");
    // The recorded start is the clock when it struck (1000250), not the planned 1000100.
    EXPECT_EQ(linhas[1].value("inicio").toInteger(), 1000250);
    EXPECT_EQ(linhas[1].value("fim").toInteger(), 1003250);
}

TEST_F(Injetor, CuraTudoNoFimEDescartaAsQueNaoVenceram) {
    const QList<FalhaPlanejada> plano{{TipoFalha::Servidor, 0, 2000},
                                      {TipoFalha::Impressora, 0, 4000},
                                      {TipoFalha::Rede, 9000, 2000}};
    InjetorFalhas injetor(plano, relogio, 7, alvos, arquivo(), [this] { return relogio; });
    // Both faults at offset 0 start; the network one at 9000 does not.
    injetor.passo();
    relogio += 500;
    // Heals everything active at 500 ms and drops what had not started, so the later step at 20500
    // starts nothing.
    injetor.curaTudo();
    EXPECT_FALSE(injetor.ativas());
    relogio += 20000;
    injetor.passo();
    EXPECT_EQ(alvos.feito,
              QStringList({"inicia servidor", "inicia impressora", "cura servidor alvo-servidor",
                           "cura impressora alvo-impressora"}));
    const QList<QJsonObject> linhas = registro();
    ASSERT_EQ(linhas.size(), 2);
    for (const QJsonObject& l : linhas) {
        // Each record runs from 1000000 to its heal at 1000500.
        EXPECT_EQ(l.value("fim").toInteger() - l.value("inicio").toInteger(), 500);
    }
}

// A fault with no target is neither counted nor written, and does not stop the next one in the
// same step.
TEST_F(Injetor, FalhaSemAlvoNaoContaNemEscreve) {
    alvos.semAlvo = {TipoFalha::Telefone};
    InjetorFalhas injetor({{TipoFalha::Telefone, 0, 0}, {TipoFalha::Estacao, 0, 0}}, relogio, 7,
                          alvos, arquivo(), [this] { return relogio; });
    injetor.passo();
    EXPECT_EQ(injetor.injetadas(), 1);
    ASSERT_EQ(registro().size(), 1);
    EXPECT_EQ(registro()[0].value("tipo").toString(), "estacao");
}

} // namespace
