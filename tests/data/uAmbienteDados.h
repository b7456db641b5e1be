#pragma once

// The setting of every data-module test: a fresh database, a program folder of its own for the
// INI files, and the error messages the shared routines would show.
#include "lib/uAjustes.h"
#include "lib/uCriptografia.h"
#include "lib/uLibrary.h"
#include "lib/uMensagens.h"
#include "lib/uPastas.h"
#include "tests/apoio/uBancoTeste.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>
#include <ostream>

// Readable values in the failures.
inline void PrintTo(const QString& texto, std::ostream* os) {
    *os << '"' << texto.toStdString() << '"';
}
inline void PrintTo(const QVariant& valor, std::ostream* os) {
    *os << (valor.isNull() ? std::string("null") : valor.toString().toStdString()) << " ("
        << valor.typeName() << ')';
}

class AmbienteDados : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pasta.isValid());
        DefinePastaPrograma(pasta.path());
        DefineExibidorMensagens([this](const QString& t) { mensagens << t; });
    }
    void TearDown() override {
        DefineExibidorMensagens(nullptr);
        DefinePastaPrograma({});
    }

    // Writes an INI file of the program's folder as Windows programs write it: one byte per
    // character (every text here is below U+0100 and outside 0x80..0x9F), CRLF line ends.
    void escreveIni(const QString& nome, const QStringList& linhas) const {
        QFile f(pasta.filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (const QString& l : linhas) {
            for (const QChar c : l) {
                ASSERT_TRUE(c.unicode() < 0x80 || c.unicode() > 0x9F) << l.toStdString();
            }
            f.write(l.toLatin1() + "\r\n");
        }
    }
    void apagaIni(const QString& nome) const { QFile::remove(pasta.filePath(nome)); }

    static QString embaralha(const QString& texto) {
        return CriptografaTexto(texto, AjustesSistema().chaveSenha);
    }

    QTemporaryDir pasta;
    BancoTeste banco;
    QStringList mensagens;
};
