// The workstation's window with the order pad's address and its QR code.
#include "app/uCodigoQR.h"
#include "app/uFrmEnderecoWeb.h"
#include "web/uAjustesWeb.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace {

// The sample address shared by both QR tests; the side of 25 modules expected below holds only for
// a text of this length.
const QString kEndereco = QStringLiteral("http://192.168.0.10:8080/");

// The three finder patterns of a QR code: a dark 7x7 ring around a dark 3x3 centre, each
// bordered by light modules.
TEST(CodigoQR, EnderecoViraModulosComOsPadroesDeLocalizacao) {
    const MatrizQR m = CodificaQR(kEndereco);
    ASSERT_EQ(m.lado, 25); // version 2: 25 bytes at medium correction
    // Checks the 7x7 block whose top-left module is (x0, y0). Each module must be dark exactly
    // when it lies on the outer ring or in the 3x3 centre, so the ring between them (x or y equal
    // to 1 or 5) must be light. For example, (1,1) is in neither part, so it must read light.
    const auto localizador = [&m](int x0, int y0) {
        for (int y = 0; y < 7; ++y) {
            for (int x = 0; x < 7; ++x) {
                const bool anel = x == 0 || y == 0 || x == 6 || y == 6;
                const bool centro = x >= 2 && x <= 4 && y >= 2 && y <= 4;
                if (m.modulo(x0 + x, y0 + y) != (anel || centro)) {
                    return false;
                }
            }
        }
        return true;
    };
    // These are the three corners that carry finder patterns. With lado 25, the top-right and
    // bottom-left blocks start at column or row 18.
    EXPECT_TRUE(localizador(0, 0));
    EXPECT_TRUE(localizador(m.lado - 7, 0));
    EXPECT_TRUE(localizador(0, m.lado - 7));
    // Module (7,0) is the separator just right of the top-left pattern, and it must be light.
    EXPECT_FALSE(m.modulo(7, 0));

    const QImage imagem = ImagemQR(m, 4);
    // At scale 4, the width implies a border of 4 light modules on each side: (25 + 8) * 4 = 132
    // pixels.
    EXPECT_EQ(imagem.width(), (25 + 8) * 4);
    EXPECT_EQ(imagem.pixel(0, 0), qRgb(255, 255, 255)); // the quiet zone
    // Pixel (16,16) lies 4 border modules of 4 pixels in, at the first dark ring module. Pixel 16
    // + 7 * 4 = 44 falls on the light separator column.
    EXPECT_EQ(imagem.pixel(16, 16), qRgb(0, 0, 0));     // the first module
    EXPECT_EQ(imagem.pixel(16 + 7 * 4, 16), qRgb(255, 255, 255));
}

TEST(CodigoQR, JanelaMostraOEnderecoEOCodigo) {
    TFrmEnderecoWeb janela(kEndereco);
    EXPECT_EQ(janela.LblEndereco->text(), kEndereco);
    // The window's pixmap implies scale 8: (25 + 8) * 8 = 264 pixels wide.
    EXPECT_EQ(janela.ImgCodigo->pixmap().width(), (25 + 8) * 8);
}

TEST(AjustesWeb, EnderecoComOEsquemaEOndeOServicoEscuta) {
    const struct {
        const char* escuta;
        bool https;
        const char* endereco;
    } casos[]{
        {"0.0.0.0", false, "http://192.168.0.10:8080/"},
        {"", false, "http://192.168.0.10:8080/"},
        {"0.0.0.0", true, "https://192.168.0.10:8080/"},
        {"127.0.0.1", false, "http://127.0.0.1:8080/"},
        {"192.168.5.2", true, "https://192.168.5.2:8080/"},
        {"::", false, "http://192.168.0.10:8080/"},
        {"fe80::1", false, "http://[fe80::1]:8080/"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.escuta);
        AjustesWeb a;
        a.endereco = QString::fromLatin1(c.escuta);
        if (c.https) {
            a.certificado = QStringLiteral("servidor.pem");
            a.chave = QStringLiteral("servidor.key");
        }
        EXPECT_EQ(a.enderecoPaginas(QStringLiteral("192.168.0.10")),
                  QString::fromLatin1(c.endereco));
    }
}

} // namespace
