// The printer a report is offered on, against a private spooler whose queues are raw receipt
// printers (a kitchen's, the bill's), as a restaurant's usually are.
#include "tests/apoio/uFilaCupsTeste.h"
#include "ui/uPaginasRelatorio.h"

#include <QDir>
#include <QPrinter>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

QString lpadmin(const FilaCupsTeste& cups, const QStringList& argumentos) {
    QProcess p;
    p.start(QStringLiteral("lpadmin"),
            QStringList{QStringLiteral("-h"), cups.servidor()} + argumentos);
    p.waitForFinished(30000);
    return p.exitCode() == 0 ? QString() : QString::fromLocal8Bit(p.readAllStandardError());
}

TEST(ImpressoraRelatorio, NuncaAFilaBrutaDaCozinhaSemSerAPadraoDoSistema) {
    FilaCupsTeste cups(QStringLiteral("COZINHA"));
    ASSERT_TRUE(cups.erro().isEmpty()) << cups.erro().toStdString();
    ASSERT_TRUE(cups.adicionaFila(QStringLiteral("CONTA")).isEmpty());

    // Only raw queues and no default: the report becomes a PDF in the user's folder.
    {
        QPrinter impressora(QPrinter::HighResolution);
        EscolheImpressoraRelatorio(impressora, QStringLiteral("Rel.pdf"));
        EXPECT_EQ(impressora.outputFormat(), QPrinter::PdfFormat);
        EXPECT_EQ(impressora.outputFileName(), QDir::home().filePath(QStringLiteral("Rel.pdf")));
    }
    // The system's default is taken as it is, whatever it prints.
    ASSERT_EQ(lpadmin(cups, {QStringLiteral("-d"), QStringLiteral("CONTA")}), QString());
    {
        QPrinter impressora(QPrinter::HighResolution);
        EscolheImpressoraRelatorio(impressora, QStringLiteral("Rel.pdf"));
        EXPECT_EQ(impressora.outputFormat(), QPrinter::NativeFormat);
        EXPECT_EQ(impressora.printerName(), QStringLiteral("CONTA"));
    }
}

} // namespace
