// Amounts in words and the names of the months in the genitive case, Russian and Ukrainian.
#include "text/number_words.h"

#include "text/float_format.h"

#include <QRegularExpression>

#include <array>

namespace qvx {

namespace {

using Words = std::array<const char*, 10>;

// Index 0 of units, tens and hundreds is the empty string. A zero digit therefore adds nothing but
// the spaces around it, which collapseSpaces folds away later.
struct NumberWords {
    Words units;          // feminine: they agree with "гривна" and "тысяча"
    Words teens;          // 10 ... 19
    Words tens;           // 20 ... 90
    Words hundreds;       // 100 ... 900
    Words unitsMasculine; // for millions and milliards
    // These are the three forms chosen by thousandWord. Each starts with a space so it attaches
    // directly after a number word.
    const char* thousandOne;
    const char* thousandFew;
    const char* thousandMany;
    std::array<const char*, 3> million;  // 1, 2-4, 5-9/0/teens
    std::array<const char*, 3> milliard; // the same
};

const NumberWords kRussian = {
    {"", "одна", "две", "три", "четыре", "пять", "шесть", "семь", "восемь", "девять"},
    {"десять", "одиннадцать", "двенадцать", "тринадцать", "четырнадцать", "пятнадцать", "шестнадцать", "семнадцать",
     "восемнадцать", "девятнадцать"},
    {"", "", "двадцать", "тридцать", "сорок", "пятьдесят", "шестьдесят", "семьдесят", "восемьдесят", "девяносто"},
    {"", "сто", "двести", "триста", "четыреста", "пятьсот", "шестьсот", "семьсот", "восемьсот", "девятьсот"},
    {"", "один", "два", "три", "четыре", "пять", "шесть", "семь", "восемь", "девять"},
    " тысяча",
    " тысячи",
    " тысяч",
    {" миллион", " миллиона", " миллионов"},
    {" миллиард", " миллиарда", " миллиардов"},
};

const NumberWords kUkrainian = {
    {"", "одна", "дві", "три", "чотири", "п'ять", "шість", "сім", "вісім", "дев'ять"},
    {"десять", "одинадцять", "дванадцять", "тринадцять", "чотирнадцять", "п'ятнадцять", "шістнадцять", "сімнадцять",
     "вісімнадцять", "дев'ятнадцять"},
    {"", "", "двадцять", "тридцять", "сорок", "п'ятдесят", "шістдесят", "сімдесят", "вісімдесят", "дев'яносто"},
    {"", "сто", "двісті", "триста", "чотириста", "п'ятсот", "шістсот", "сімсот", "вісімсот", "дев'ятсот"},
    {"", "один", "два", "три", "чотири", "п'ять", "шість", "сім", "вісім", "дев'ять"},
    " тисяча",
    " тисячі",
    " тисяч",
    {" мільйон", " мільйони", " мільйонів"},
    {" мільярд", " мільярди", " мільярдів"},
};

QString w(const char* text)
{
    // Every table entry is read here as UTF-8 into a QString.
    return QString::fromUtf8(text);
}

QString thousandWord(const NumberWords& t, int units)
{
    // The choice is made by one digit only, and 0 and 5 ... 9 take the "many" form. Callers handle
    // 11 ... 19 themselves: upToSixDigits through its teens branch, AmountInWords through lastTwo.
    if (units == 1) {
        return w(t.thousandOne);
    }
    if (units >= 2 && units <= 4) {
        return w(t.thousandFew);
    }
    return w(t.thousandMany);
}

QString collapseSpaces(QString text)
{
    static const QRegularExpression runs(QStringLiteral(" {2,}"));
    return text.replace(runs, QStringLiteral(" "));
}

// The methodology's words for up to six digits, given as text without leading zeros.
QString upToSixDigits(const QString& digits, const NumberWords& t)
{
    const int n = static_cast<int>(digits.size());
    // d counts from the right, so for "4521" d(1)=1, d(2)=2, d(3)=5 and d(4)=4.
    auto d = [&](int i) { return digits[n - i].digitValue(); }; // d(1) is the last digit
    QString r = w(t.units[d(1)]);
    if (n == 1) {
        return r;
    }
    // A tens digit of 1 replaces both final digits with one teens word: "13" has d(1)=3 and picks
    // teens[3].
    if (d(2) == 1) {
        r = w(t.teens[d(1)]);
    } else {
        r = w(t.tens[d(2)]) + u' ' + r;
    }
    if (n == 2) {
        return r;
    }
    r = w(t.hundreds[d(3)]) + u' ' + r;
    if (n == 3) {
        return r;
    }
    // The words of the lowest three digits are kept aside and appended after the thousands part.
    const QString lower = r;
    if (n == 4) {
        // Example: "4521" becomes units[4], then thousandWord(4) in its "few" form, a space, and
        // the words for 521.
        return w(t.units[d(4)]) + thousandWord(t, d(4)) + u' ' + lower;
    }
    QString thousands;
    // Ten to nineteen thousand always take the "many" form, as in "15000".
    if (d(5) == 1) {
        thousands = w(t.teens[d(4)]) + w(t.thousandMany);
    } else {
        // With d(4) = 0, as in "20000", units[0] is empty and thousandWord(0) gives the "many"
        // form.
        thousands = w(t.tens[d(5)]) + u' ' + w(t.units[d(4)]) + thousandWord(t, d(4));
    }
    if (n == 6) {
        thousands = w(t.hundreds[d(6)]) + u' ' + thousands;
    }
    return thousands + u' ' + lower;
}

// Three digits (0 ... 999) with the given units words, without the group's name.
QString triad(int value, const NumberWords& t, const Words& units)
{
    // h, tn and u are the hundreds, tens and units digits: 234 gives 2, 3 and 4.
    const int h = value / 100;
    const int tn = (value / 10) % 10;
    const int u = value % 10;
    QString r = w(t.hundreds[h]);
    if (tn == 1) {
        r += u' ' + w(t.teens[u]);
    } else {
        // A zero in any place adds an empty word, leaving extra spaces for collapseSpaces.
        r += u' ' + w(t.tens[tn]) + u' ' + w(units[u]);
    }
    return r;
}

// The form of a group's name after a number: one, few (2-4) or many.
const char* groupName(int value, const std::array<const char*, 3>& names)
{
    // 11 ... 19 are checked before the last digit, so 11 and 111 take "many" while 21 and 101 take
    // "one".
    const int lastTwo = value % 100;
    const int last = value % 10;
    if (lastTwo >= 11 && lastTwo <= 19) {
        return names[2];
    }
    if (last == 1) {
        return names[0];
    }
    if (last >= 2 && last <= 4) {
        return names[1];
    }
    return names[2];
}

} // namespace

QString AmountInWords(long double value, Language language)
{
    // Amounts under 1, zero and negatives included, have no words.
    if (value < 1) {
        return {};
    }
    const NumberWords& t = language == Language::Ukrainian ? kUkrainian : kRussian;
    // The whole part is taken from the text rounded to two decimals, not truncated, so 999999.999
    // becomes "1000000.00" and is read as seven digits.
    QString whole = FormatFixed(value, 2);
    whole = whole.left(whole.indexOf(u'.'));
    if (whole.size() <= 6) {
        return collapseSpaces(upToSixDigits(whole, t));
    }
    if (whole.size() > 12) {
        // Beyond 999 milliards no vehicle is valued; keep the lowest twelve digits readable.
        whole = whole.right(12);
    }
    const qint64 amount = whole.toLongLong();
    // Example: 1234567 splits into milliards 0, millions 1, thousands 234 and rest 567.
    const int milliards = static_cast<int>(amount / 1000000000);
    const int millions = static_cast<int>((amount / 1000000) % 1000);
    const int thousands = static_cast<int>((amount / 1000) % 1000);
    const int rest = static_cast<int>(amount % 1000);
    QString r;
    // A group equal to zero is skipped entirely. The rest is always added, though, and triad(0) is
    // only blanks, so 5000000 ends in spaces.
    if (milliards > 0) {
        r += triad(milliards, t, t.unitsMasculine) + w(groupName(milliards, t.milliard)) + u' ';
    }
    if (millions > 0) {
        r += triad(millions, t, t.unitsMasculine) + w(groupName(millions, t.million)) + u' ';
    }
    if (thousands > 0) {
        const int lastTwo = thousands % 100;
        // This repeats groupName's one/few/many choice using thousandWord's forms: 234 ends in 4
        // and takes "few", while 212 takes "many".
        const QString name = (lastTwo >= 11 && lastTwo <= 19) ? w(t.thousandMany) : thousandWord(t, thousands % 10);
        r += triad(thousands, t, t.units) + name + u' ';
    }
    r += triad(rest, t, t.units);
    r = collapseSpaces(r);
    // After collapsing, at most one space can lead. It comes from a first group without hundreds,
    // such as the millions triad(1) of 1234567.
    if (r.startsWith(u' ')) {
        r.remove(0, 1);
    }
    return r;
}

QString MonthGenitive(int month, Language language)
{
    static const std::array<const char*, 12> russian = {"января",   "февраля", "марта",  "апреля",
                                                        "мая",      "июня",    "июля",   "августа",
                                                        "сентября", "октября", "ноября", "декабря"};
    static const std::array<const char*, 12> ukrainian = {"січня",   "лютого", "березня",   "квітня",
                                                          "травня",  "червня", "липня",     "серпня",
                                                          "вересня", "жовтня", "листопада", "грудня"};
    // Months outside 1 ... 12 give an empty string; otherwise month 1 reads index 0.
    if (month < 1 || month > 12) {
        return {};
    }
    return w(language == Language::Ukrainian ? ukrainian[month - 1] : russian[month - 1]);
}

} // namespace qvx
