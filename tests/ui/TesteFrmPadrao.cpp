// The plain base window when reading its data fails as it is shown.
#include "platform/fb/FbErro.h"
#include "tests/ui/uRoteiroDialogos.h"
#include "ui/uFrmPadrao.h"

#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Fails in FormShow, and would refuse to close if it were asked.
class JanelaQueFalha : public TFrmPadrao {
public:
    using TFrmPadrao::TFrmPadrao;

protected:
    void FormShow() override { throw fb::Erro(QStringLiteral("sem dados")); }
    bool FormCloseQuery() override { return false; }
};

TEST(FrmPadraoFalhaAoMostrar, ModalFechaSemPerguntarEOErroSaiDoExec) {
    RoteiroDialogos roteiro;
    JanelaQueFalha janela;
    // A window left open would wait here for ever.
    QTimer::singleShot(5000, &janela, [&janela] {
        ADD_FAILURE() << "the window stayed open";
        janela.QDialog::done(QDialog::Rejected);
    });
    try {
        janela.exec();
        FAIL() << "exec() should throw the error of FormShow";
    } catch (const fb::Erro& e) {
        EXPECT_EQ(e.mensagem(), QStringLiteral("sem dados"));
    }
    EXPECT_FALSE(janela.isVisible());
    EXPECT_TRUE(roteiro.mostrados().isEmpty()) << "the command that opened it reports the error";
}

TEST(FrmPadraoFalhaAoMostrar, SemExecOErroApareceNumaCaixaDeErro) {
    RoteiroDialogos roteiro;
    JanelaQueFalha janela;
    janela.show();
    ASSERT_EQ(roteiro.mostrados().size(), 1);
    EXPECT_EQ(roteiro.mostrados()[0].tipo, Dialogos::Tipo::Erro);
    EXPECT_EQ(roteiro.mostrados()[0].texto, QStringLiteral("sem dados"));
}

} // namespace
