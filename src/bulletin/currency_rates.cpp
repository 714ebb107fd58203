// Currency rates: hryvnias per US dollar, German mark, Russian rouble and euro; the rates file.
#include "bulletin/currency_rates.h"

#include <QCoreApplication>

#include "platform/input_file.h"
#include "platform/save_file.h"
#include "text/codepage.h"
#include "text/float_format.h"
#include "text/text_routines.h"

#include <QCoreApplication>
#include <QFile>

#include <cctype>

namespace qvx {

double ReadRate(const QByteArray& fileText, const QByteArray& key)
{
    // Each line is tried in turn, but only the first one holding the key is read: if that line
    // gives no number, the result is 0 and later lines are not looked at.
    const QList<QByteArray> lines = fileText.split('\n');
    for (QByteArray line : lines) {
        if (!line.contains(key)) {
            continue;
        }
        // A file written on Windows ends its lines with CR LF: the CR is not part of the number.
        if (line.endsWith('\r')) {
            line.chop(1);
        }
        const qsizetype semicolon = line.indexOf(';');
        if (semicolon >= 0) {
            line.truncate(semicolon);
        }
        const qsizetype comment = line.indexOf("//");
        if (comment >= 0) {
            line.truncate(comment);
        }
        // A rate typed with the decimal comma of the users' systems reads as written ("7,99" is 7.99).
        const auto inNumber = [](char ch) {
            return std::isdigit(static_cast<unsigned char>(ch)) || ch == '.' || ch == ',';
        };
        // The search for the number starts at the third character whatever the key's length, so
        // "EURO:27,5" skips "RO:" and starts at "2". A line "USD:7,99; Доллар США" cut at ";"
        // gives start 4 and end 8, and "7,99" reads as 7.99.
        qsizetype start = 2;
        while (start < line.size() && !(std::isdigit(static_cast<unsigned char>(line[start])) || line[start] == '.')) {
            ++start;
        }
        if (start >= line.size()) {
            return 0;
        }
        qsizetype end = start;
        while (end < line.size() && inNumber(line[end])) {
            ++end;
        }
        if (end < line.size()) {
            ++end; // the character after the number is taken with it
        }
        QString number = QString::fromLatin1(line.mid(start, end - start));
        number.replace(u',', u'.');
        long double value = 0;
        return ParseReal(number, &value) ? static_cast<double>(value) : 0.0;
    }
    return 0;
}

bool LoadCurrencyRates(const QString& path, CurrencyTable& rates)
{
    QByteArray text;
    if (!ReadInputFile(path, InputKind::Table, &text, nullptr)) {
        return false;
    }
    // All four rates are overwritten: a key the file lacks sets its rate to 0 rather than keeping
    // the one there before.
    rates.USD = ReadRate(text, "USD:");
    rates.DM = ReadRate(text, "DM:");
    rates.RR = ReadRate(text, "RR:");
    rates.EURO = ReadRate(text, "EURO:");
    return true;
}

QString FormatRate(double rate)
{
    // For example 27.5 gives "27.500000" and then "27.5", and 8 gives "8". The check for a point
    // keeps a text without one, such as "100", from losing its zeros.
    QString text = FormatFixed(rate, 6);
    if (text.contains(u'.')) {
        while (text.endsWith(u'0')) {
            text.chop(1);
        }
        if (text.endsWith(u'.')) {
            text.chop(1);
        }
    }
    return text;
}

QByteArray CurrencyRatesText(const CurrencyTable& rates)
{
    const QString text = QStringLiteral("; Курсы основных валют по отношению к гривне, точность - до 8 знаков\r\n") +
                         QStringLiteral("USD:") + FormatRate(rates.USD) + QStringLiteral("; Доллар США\r\n") +
                         QStringLiteral("DM:") + FormatRate(rates.DM) + QStringLiteral("; Марка Германии\r\n") +
                         QStringLiteral("RR:") + FormatRate(rates.RR) + QStringLiteral("; Рос. рубль\r\n") +
                         QStringLiteral("EURO:") + FormatRate(rates.EURO) + QStringLiteral("; ЕВРО\r\n");
    // The text is built as Unicode, turned into Windows-1251 bytes and then converted by WinToDos;
    // the keys and numbers are plain ASCII, so only the Cyrillic comments change.
    return WinToDos(toCp1251(text));
}

bool SaveCurrencyRates(const QString& path, const CurrencyTable& rates, QString* error)
{
    return saveFileAtomically(path, CurrencyRatesText(rates), error);
}

QString RatesSummary(const CurrencyTable& rates)
{
    return QCoreApplication::translate("CurrencyRates", "Курсы валют:\nДоллар США - %1\nМарка Германии - %2\nРос. "
                                                        "рубль - %3\nЕВРО - %4")
        .arg(FormatReal(rates.USD), FormatReal(rates.DM), FormatReal(rates.RR), FormatReal(rates.EURO));
}

QStringList CurrencyNames(bool ukr)
{
    if (ukr) {
        return {QStringLiteral("грн."), QStringLiteral("доларів США"), QStringLiteral("Євро"),
                QStringLiteral("рос.рублів")};
    }
    return {QStringLiteral("грн."), QStringLiteral("долларов США"), QStringLiteral("Евро "),
            QStringLiteral("рос. рублей")};
}

int CurrencyIndexOfName(const QString& name)
{
    // The Russian list is searched first. Both lists keep the same order, so a name from either
    // gives the same index, and "грн." gives 0 in both.
    for (const bool ukr : {false, true}) {
        const qsizetype i = CurrencyNames(ukr).indexOf(name);
        if (i >= 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

double RateOfCurrency(const CurrencyTable& rates, int currencyIndex)
{
    // The indices follow CurrencyNames. The German mark has no index, and 0 or any unknown index
    // gives 1, so hryvnia amounts are taken as they are.
    switch (currencyIndex) {
    case 1:
        return rates.USD;
    case 2:
        return rates.EURO;
    case 3:
        return rates.RR;
    default:
        return 1;
    }
}

} // namespace qvx
