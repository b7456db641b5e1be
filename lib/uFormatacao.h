#pragma once

// The program's one formatter of numbers, dates and times, under the Brazilian regional settings.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <optional>

// Numbers are first taken to 15 significant digits: the exact value of the double to 18 digits,
// then rounded half away from zero to 15, as Windows programs do. What both functions below show
// is therefore decided on the decimal text of the number, not on its binary value: 2.675, held as
// 2.67499999999999982..., is 2,675 to 15 digits, and FormatFloatBR("0.00", 2.675) gives "2,68".

// General format: at most 15 significant digits, decimal comma, no thousands separator, no
// trailing zeros, no comma for whole values; exponent form ("1E15", "1,5E-7") when the number
// is 1E15 or more, or below 0.0001 ("0,0001" but "1E-5"). Negative zero gives "0".
QString FloatToStrBR(double valor);

// The reverse of FloatToStrBR: comma or dot as the decimal separator, an optional sign and
// exponent, blanks around ignored. Empty when the text is not a number. For numbers written by
// the program and the fiscal tools; what a user types goes through LeNumeroBR.
std::optional<double> StrToFloatBR(const QString& texto);

// Whether LeNumeroBR takes the exponent of the general format ("1E15", "1,5E-7").
enum class Expoente { Recusado, Aceito };

// A number as a Brazilian user types it, whatever the machine's locale: an optional sign, the
// whole part plain ("1500") or with a dot between thousands ("1.500"), an optional decimal comma
// and decimals ("1,5", ",5"); blanks around ignored. A dot is never a decimal point: "1.5" and
// "0.500" are not numbers. Empty when the text is not a finite number (letters, "inf", "nan",
// "1E400") or has an exponent that was not asked for.
std::optional<double> LeNumeroBR(const QString& texto, Expoente expoente = Expoente::Recusado);

// The value rounded half away from zero to the decimals, on its decimal text as FormatFloatBR
// sees it: ArredondaCasas(0.35 * 59.9, 2) is 20.97, the amount shown for it. Infinities and
// NaN come back as they are.
double ArredondaCasas(double valor, int casas);

// A display mask such as "###,###,##0.00" or "R$ #,##0.00": '0' shows a digit always, '#' only
// when significant; a ',' before the '.' asks for thousands dots; the '.' marks the decimal
// comma; other text, and text in quotes, is copied. The value is rounded half away from zero
// to the mask's decimals. A negative number gets '-' at the very start ("-R$ 5,00"). Masks may
// have up to three sections, "positive;negative;zero": the negative section shows the value
// without sign, the zero section any value that rounds to zero. An empty mask gives
// FloatToStrBR.
QString FormatFloatBR(const QString& mascara, double valor);

// 30/12/1899, the day a date-time of zero stands for.
QDate DataZero();

QString FormataDataBR(const QDate& data); // "dd/mm/yyyy"
QString FormataHoraBR(const QTime& hora); // "hh:mm:ss"
// The date, then, unless the time is exactly midnight (or invalid), a blank and the time.
QString FormataDataHoraBR(const QDate& data, const QTime& hora);
QString FormataDataHoraBR(const QDateTime& dataHora);
