// The device module's handled events and the table of its components' settings.
#include "devices/uComponentesDispositivos.h"
#include "devices/uDmAcBr.h"
#include "lib/uAjustes.h"
#include "lib/uMensagens.h"
#include "lib/uPastas.h"

#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

// The getters hand the SAT settings over as bytes in the Windows code page. An empty code gives
// empty bytes, accented letters and € each become one byte, and a character the code page lacks,
// such as ✓, becomes "?".
TEST(DmAcBr, ValoresDoSATNaPaginaDeCodigoDoWindows) {
    TDmAcBr acbr;
    EXPECT_EQ(acbr.ACBrSAT1GetcodigoDeAtivacao(), QByteArray());
    acbr.sCodAtivacao = "Ativação-123";
    acbr.sSwHAssinatura = "SGR€ção✓";
    EXPECT_EQ(acbr.ACBrSAT1GetcodigoDeAtivacao(), QByteArray("Ativa\xE7\xE3o-123"));
    EXPECT_EQ(acbr.ACBrSAT1GetsignAC(), QByteArray("SGR\x80\xE7\xE3o?"));
    // A character outside the basic plane is two units, two "?"; a control character stays.
    acbr.sCodAtivacao = QString::fromUtf16(u"A\U0001F600\x1A");
    EXPECT_EQ(acbr.ACBrSAT1GetcodigoDeAtivacao(), QByteArray("A??\x1A"));
    // A 344-character text comes out whole, one byte per character, with no cut to any length.
    const QString longa(344, 'A');
    acbr.sSwHAssinatura = longa;
    EXPECT_EQ(acbr.ACBrSAT1GetsignAC(), longa.toLatin1());
}

// The no-paper event reports a fixed text through onAviso. Neither a handler that throws nor an
// absent handler lets the event itself fail.
TEST(DmAcBr, SemPapelAvisaENuncaFalha) {
    TDmAcBr acbr;
    QStringList avisos;
    acbr.onAviso = [&](const QString& t) { avisos << t; };
    acbr.ACBrECF1ErrorSemPapel();
    EXPECT_EQ(avisos, QStringList{"ECF Sem papel. Verifique!"});

    acbr.onAviso = [](const QString&) { throw std::runtime_error("sem janela"); };
    EXPECT_NO_THROW(acbr.ACBrECF1ErrorSemPapel());
    // With no handler set, the event still returns normally; the next test shows where the text
    // then goes.
    acbr.onAviso = nullptr;
    EXPECT_NO_THROW(acbr.ACBrECF1ErrorSemPapel());
}

TEST(DmAcBr, SemPapelUsaAExibicaoDeMensagensInstalada) {
    QStringList exibidas;
    // The display is installed globally and removed again before the check, so the lambda holding
    // the local list does not stay installed after the test.
    DefineExibidorMensagens([&](const QString& t) { exibidas << t; });
    TDmAcBr().ACBrECF1ErrorSemPapel();
    DefineExibidorMensagens(nullptr);
    EXPECT_EQ(exibidas, QStringList{"ECF Sem papel. Verifique!"});
}

// The handler is static and writes the globals of the last fiscal document. The milliseconds are
// dropped, not rounded: 14:07:09.678 keeps second 09, and 23:59:59.999 stays on 31 December
// instead of rolling into the next day.
TEST(DmAcBr, DataEHoraDoUltimoDocumentoFiscalSemFracaoDeSegundo) {
    TDmAcBr::ACBrECF1DepoisDocumento(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 678)));
    EXPECT_EQ(gDataUltimoDocFiscal, QDate(2024, 3, 5));
    EXPECT_EQ(gHoraUltimoDocFiscal, QTime(14, 7, 9));
    TDmAcBr::ACBrECF1DepoisDocumento(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59, 999)));
    EXPECT_EQ(gDataUltimoDocFiscal, QDate(2024, 12, 31));
    EXPECT_EQ(gHoraUltimoDocFiscal, QTime(23, 59, 59));
}

namespace {

// The settings are read from a program folder without ajustes.ini: every default holds.
class ComponentesDispositivos : public ::testing::Test {
protected:
    // The empty temporary folder becomes the program folder, so no ajustes.ini exists and every
    // default holds. TearDown clears it again, so later tests do not read a folder that is deleted
    // with the fixture.
    void SetUp() override { DefinePastaPrograma(pasta.path()); }
    void TearDown() override { DefinePastaPrograma({}); }
    QTemporaryDir pasta;
};

} // namespace

// The 25 names are compared as a list, so both the set of components and their order are fixed.
// Each component must also carry a role text and no setting name twice.
TEST_F(ComponentesDispositivos, CadaComponenteUmaVezComSeuPapel) {
    const QStringList esperados{"ACBrECF1",
                                "ACBrBAL1",
                                "ACBrEAD1",
                                "ACBrNFe1",
                                "ACBrSPEDFiscal1",
                                "ACBrSPEDPisCofins1",
                                "ACBrCNIEE1",
                                "ACBrValidador1",
                                "ACBrIBPTax1",
                                "ACBrSintegra1",
                                "ACBrMail1",
                                "ACBrSAT1",
                                "ACBrSATExtratoFortes1",
                                "ACBrPosPrinter1",
                                "ACBrSATExtratoESCPOS1",
                                "ACBrNFeDANFCeFortes1",
                                "ACBrNCMs1",
                                "ACBrBlocoX1",
                                "ACBrCTe1",
                                "ACBrNFSe1",
                                "ACBrNFSeDANFSeFR1",
                                "ACBrBoleto1",
                                "ACBrBoletoFCFortes1",
                                "ACBrExtenso1",
                                "ACBrNFeDANFEFR1"};
    QStringList nomes;
    // The leading :: reaches the function, since inside the test the bare name is the fixture
    // class.
    for (const TComponenteDispositivo& c : ::ComponentesDispositivos()) {
        nomes << c.nome;
        EXPECT_FALSE(c.papel.isEmpty()) << c.nome.toStdString();
        // The set is fresh for each component, so a name such as "porta" may repeat across
        // components but not inside one.
        QSet<QString> ajustes;
        for (const TAjusteComponente& a : c.ajustes) {
            EXPECT_FALSE(ajustes.contains(a.nome))
                << c.nome.toStdString() << ' ' << a.nome.toStdString();
            ajustes << a.nome;
        }
    }
    EXPECT_EQ(nomes, esperados);
}

namespace {

struct CasoAjuste {
    const char* componente;
    const char* ajuste;
    QString valor;
};

} // namespace

TEST_F(ComponentesDispositivos, AjustesLidosPeloNome) {
    // A setting a component does not have, and a component that does not exist, both read as empty
    // text rather than as an error. The NCM address is taken from AjustesSistema rather than
    // written out here.
    const QList<CasoAjuste> casos{
        {"ACBrECF1", "porta", "procurar"},
        {"ACBrECF1", "mensagem de pausa", "Destaque a %dª via, <ENTER> proxima, %d seg."},
        {"ACBrECF1", "emulação: rodapé", "Obrigado Volte Sempre"},
        {"ACBrBAL1", "porta", "COM1"},
        {"ACBrSAT1", "biblioteca", "c:\\sat\\SAT.DLL"},
        {"ACBrSAT1", "página de código", "65001"},
        {"ACBrValidador1", "documento", "GTIN"},
        {"ACBrValidador1", "caracteres ignorados", "./-"},
        {"ACBrNFe1", "formato de alerta", "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%."},
        {"ACBrCTe1", "formato de alerta", "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%."},
        {"ACBrPosPrinter1", "arquivo de log", "C:\\VORTELIA\\Exec\\posprinter.log"},
        {"ACBrNCMs1", "endereço de consulta", AjustesSistema().enderecoConsultaNcm},
        {"ACBrExtenso1", "moeda no plural", "Reais"},
        {"ACBrNFeDANFEFR1", "descrição da via", "Via Consumidor"},
        {"ACBrEAD1", "porta", ""},
        {"ACBrInexistente", "porta", ""},
    };
    for (const CasoAjuste& c : casos) {
        EXPECT_EQ(AjusteComponente(c.componente, c.ajuste), c.valor)
            << c.componente << ' ' << c.ajuste;
    }
    EXPECT_TRUE(AjustesSistema().enderecoConsultaNcm.startsWith("https://"));
    // Only the start of the QR code message is checked, including its two spaces before the quote.
    EXPECT_TRUE(AjusteComponente("ACBrSATExtratoFortes1", "mensagem do QR code")
                    .startsWith("Consulte o QR Code pelo aplicativo  \"De olho na nota\""));
}
