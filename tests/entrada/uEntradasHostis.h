#pragma once

// The hostile texts typed into every field: blanks, numbers no field should take, quotes and
// comment markers of SQL, a long paste and characters the database's code page lacks.
#include <QString>

namespace hostil {

inline const QString kVazio;
inline const QString kEspacos = QStringLiteral("   ");
inline const QString kLetras = QStringLiteral("abc");
inline const QString kLongo = QString(10000, QLatin1Char('A'));
inline const QString kNegativo = QStringLiteral("-1");
inline const QString kExpoente = QStringLiteral("1e300");
inline const QString kVinteNoves = QStringLiteral("99999999999999999999");
inline const QString kNaoNumero = QStringLiteral("nan");
inline const QString kInfinito = QStringLiteral("inf");
inline const QString kAspa = QStringLiteral("'");
inline const QString kDuasAspas = QStringLiteral("''");
inline const QString kComentario = QStringLiteral("--");
inline const QString kBloco = QStringLiteral("/*");
inline const QString kInjecao = QStringLiteral("'; drop table produtos; --");
inline const QString kEmoji = QStringLiteral("CAFÉ 😀");
inline const QString kCJK = QStringLiteral("漢字");
inline const QString kEmojisLongos = QStringLiteral("😀").repeated(10000);
// Accents, the euro sign and typographic quotes: Windows-1252 holds them all.
inline const QString kAcentos = QStringLiteral("AÇÚCAR € “BOM”");

} // namespace hostil
