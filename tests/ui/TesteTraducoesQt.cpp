// Qt's own dialogs speak Portuguese once the program installs the system's translations.
#include "ui/uTraducoesQt.h"

#include <QCoreApplication>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <gtest/gtest.h>

namespace {

TEST(TraducoesQt, PreviaDeImpressaoEmPortugues) {
    ASSERT_TRUE(InstalaTraducoesQt());
    QPrinter impressora;
    impressora.setOutputFormat(QPrinter::PdfFormat);
    const QPrintPreviewDialog previa(&impressora);
    EXPECT_EQ(previa.windowTitle(), QStringLiteral("Visualizar impressão"));
    EXPECT_EQ(QCoreApplication::translate("QPrintPreviewDialog", "Print"),
              QStringLiteral("Imprimir"));
}

} // namespace
