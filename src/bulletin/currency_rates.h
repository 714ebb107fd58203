// Currency rates: hryvnias per US dollar, German mark, Russian rouble and euro; the rates file.
#pragma once

#include "case/case_state.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace qvx {

// The rates file as the program finds it: "data\valuta.txt".
inline const char* const kValutaFile = "data\\valuta.txt";

// One rate of the file's text: the first line holding the key (its CR dropped), cut at ";" and "//", the
// run of digits, points and commas from its first digit or point at or after its third character (with the
// character after it), "," read as "."; 0 when absent or not a number.
double ReadRate(const QByteArray& fileText, const QByteArray& key);

// Reads the four rates from the file; false when the file cannot be read (the rates are left as they are).
bool LoadCurrencyRates(const QString& path, CurrencyTable& rates);

// The file's text: a comment line and four "KEY:rate; name" lines, CR LF, comments in code page 866.
QByteArray CurrencyRatesText(const CurrencyTable& rates);
// Writes the file atomically; false with *error (Russian, or Ukrainian with `ukr`) when it cannot.
bool SaveCurrencyRates(const QString& path, const CurrencyTable& rates, QString* error = nullptr);

// A rate as the file writes it: six decimals, then trailing zeros and a trailing "." removed.
QString FormatRate(double rate);

// "Курсы валют:\nДоллар США - ..." for the hint of the calculation window's rates button.
QString RatesSummary(const CurrencyTable& rates);

// Hryvnias per unit of the currency index (0 "грн.", 1 "долларов США", 2 "Евро", 3 "рос. рублей").
double RateOfCurrency(const CurrencyTable& rates, int currencyIndex);

// The currency index's names as the calculation's lists show them, in the language of the run: "грн.",
// "долларов США", "Евро ", "рос. рублей"; Ukrainian "грн.", "доларів США", "Євро", "рос.рублів".
QStringList CurrencyNames(bool ukr);
// The index of a name of either language's list (a case keeps the name shown when it was saved); -1 for none.
int CurrencyIndexOfName(const QString& name);

} // namespace qvx
