// Where the parts of one bulletin record stand: the one scanner of the record's syntax, over the file's bytes
// (Windows-1251) or over text. It finds every segment and checks every number without making a field into text;
// the record parser converts what it found, and the bulletin's loader takes the model name's parts from it.
#pragma once

#include "bulletin/bulletin_record.h"

#include <QtGlobal>

#include <climits>
#include <cstring>
#include <vector>

namespace qvx {

// A part of the record: [begin, end) of the text the scanner was given.
struct RecordSpan {
    qsizetype begin = 0;
    qsizetype end = 0;
    qsizetype size() const { return end - begin; }
};

// The remark segment "~(" ... ")~", which may stand anywhere between F7 and B6; it is cut out before the scan.
struct RemarkCut {
    enum class Fault { None, NotClosed, Holds };
    bool present = false;
    qsizetype open = -1;  // where "~(" stands
    qsizetype close = -1; // where ")~" stands
    Fault fault = Fault::None;
    char16_t held = 0; // the character a remark may not hold, for Fault::Holds
};

// One pair of the years list, and the character before it (none for the first pair).
struct YearSpan {
    qsizetype separator = -1;
    RecordSpan year;
    RecordSpan price;
};

// What stops a record from reading.
enum class RecordFault {
    None,
    Missing,       // an expected character (or "!(") is not there: `expected`, `what` and `number` say which
    NotClosed,     // a segment runs to the end: `closing`, `what` and `number` say which
    NameNotClosed, // F1's parentheses do not balance
    RemarkPlace,   // the remark does not stand between F7 and B6
    YearsNotClosed,
    BadYear,  // `span`: not four digits
    BadPrice, // `span` (and `yearSpan`): not a whole number up to kMaxOffersPrice
    NoReducedPrice,
    ModificationsNotBracketed,
    NoEnd,
    BadReducedPrice, // `span`
    BadClass,        // `span`
    BadMass,
    BadNormMileage,
    BadPowerHp,
    BadPowerKw,
    BadComplectation,
};

// The record's segments: offsets into the scanned text (the record with its remark cut out).
struct RecordLayout {
    RecordSpan F[16];    // F1 ... F15 at 1 ... 15
    RecordSpan B[7];     // B1 ... B6 at 1 ... 6
    int remarkAfter = 0; // the segment the remark follows: 7 ... 15 for F7 ... F15, 16 ... 20 for B1 ... B5
    bool hasModifications = false;
    RecordSpan modifications; // between the parentheses after "&&&"
    RecordSpan reducedPrice;
    qsizetype priceClass = 0; // where the class's digit stands

    // Why the scan stopped, and where.
    RecordFault fault = RecordFault::None;
    qsizetype pos = 0;
    const char* what = "";
    int number = -1;
    const char* expected = "";
    char closing = 0;
    RecordSpan span;
    RecordSpan yearSpan;
};

namespace scan {

template <typename Char> bool isDigit(Char c)
{
    return c >= Char('0') && c <= Char('9');
}

// One to ten digits that make an int.
template <typename Char> bool isWhole(const Char* p, qsizetype n)
{
    if (n <= 0 || n > 10) {
        return false;
    }
    qint64 v = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (!isDigit(p[i])) {
            return false;
        }
        v = v * 10 + (p[i] - Char('0'));
    }
    return v <= INT_MAX;
}

// A whole number, or one with a point and one digit after it. For the power in kW a comma stands for the point.
template <typename Char> bool isDecimal(const Char* p, qsizetype n, bool commaIsPoint)
{
    qsizetype point = -1;
    for (qsizetype i = 0; i < n; ++i) {
        if (p[i] == Char('.') || (commaIsPoint && p[i] == Char(','))) {
            point = i;
            break;
        }
    }
    if (point < 0) {
        return isWhole(p, n);
    }
    return isWhole(p, point) && n == point + 2 && isDigit(p[point + 1]);
}

template <typename Char> qsizetype findPair(const Char* p, qsizetype n, char a, char b, qsizetype from)
{
    for (qsizetype i = from; i + 1 < n; ++i) {
        if (p[i] == Char(a) && p[i + 1] == Char(b)) {
            return i;
        }
    }
    return -1;
}

template <typename Char> qsizetype findChar(const Char* p, qsizetype n, char c, qsizetype from)
{
    if constexpr (sizeof(Char) == 1) {
        if (from >= n) {
            return -1;
        }
        const void* at = std::memchr(p + from, c, size_t(n - from));
        return at ? static_cast<const Char*>(at) - p : -1;
    }
    for (qsizetype i = from; i < n; ++i) {
        if (p[i] == Char(c)) {
            return i;
        }
    }
    return -1;
}

} // namespace scan

// Where the remark stands in a whole record, and whether it holds a character that ends a segment.
template <typename Char> RemarkCut FindRecordRemark(const Char* p, qsizetype n)
{
    RemarkCut cut;
    cut.open = scan::findPair(p, n, '~', '(', 0);
    if (cut.open < 0) {
        return cut;
    }
    cut.present = true;
    cut.close = scan::findPair(p, n, ')', '~', cut.open + 2);
    if (cut.close < 0) {
        cut.fault = RemarkCut::Fault::NotClosed;
        return cut;
    }
    for (const char c : {'}', '#', '!'}) {
        if (scan::findChar(p, cut.close, c, cut.open + 2) >= 0) {
            cut.fault = RemarkCut::Fault::Holds;
            cut.held = char16_t(c);
            return cut;
        }
    }
    return cut;
}

// Scans a record with its remark cut out (`remarkAt`: where the remark stood, or -1). True when the record reads;
// otherwise `out`'s fault says why. The years' pairs go to `years` when it is given.
template <typename Char>
bool ScanBulletinRecord(const Char* t, qsizetype n, qsizetype remarkAt, RecordLayout& out,
                        std::vector<YearSpan>* years = nullptr)
{
    constexpr int kSegments = 21;
    qsizetype segmentEnd[kSegments + 1] = {};
    qsizetype pos = 0;
    const auto fail = [&](RecordFault fault) {
        out.fault = fault;
        out.pos = pos;
        return false;
    };
    const auto missing = [&](const char* expected, const char* what, int number) {
        out.expected = expected;
        out.what = what;
        out.number = number;
        return fail(RecordFault::Missing);
    };
    // "open" text "close", from where the scan stands.
    const auto readUpTo = [&](char open, char close, RecordSpan* span, const char* before, const char* what,
                              int number) {
        if (pos >= n || t[pos] != Char(open)) {
            return missing(open == '(' ? "(" : "{", before, number);
        }
        ++pos;
        const qsizetype end = scan::findChar(t, n, close, pos);
        if (end < 0) {
            out.closing = close;
            out.what = what;
            out.number = number;
            return fail(RecordFault::NotClosed);
        }
        *span = {pos, end};
        pos = end + 1;
        return true;
    };

    // F1: the "(" that opens it is closed by the ")" that balances it, so that a name may hold a pair of its own.
    if (n == 0 || t[0] != Char('(')) {
        return missing("(", "в начале записи", -1);
    }
    pos = 1;
    {
        int depth = 1;
        qsizetype i = 1;
        for (; i < n; ++i) {
            if (t[i] == Char('(')) {
                ++depth;
            } else if (t[i] == Char(')') && --depth == 0) {
                break;
            }
        }
        if (i >= n) {
            return fail(RecordFault::NameNotClosed);
        }
        out.F[1] = {1, i};
        pos = i + 1;
    }
    segmentEnd[1] = pos;
    for (int k = 2; k <= 15; ++k) {
        if (!readUpTo('(', ')', &out.F[k], "перед полем ", "поле ", k)) {
            return false;
        }
        segmentEnd[k] = pos;
    }
    for (int k = 1; k <= 6; ++k) {
        if (!readUpTo('{', '}', &out.B[k], "перед полем B", "поле B", k)) {
            return false;
        }
        segmentEnd[15 + k] = pos;
    }
    // The remark stands after F7 ... B5.
    out.remarkAfter = 0;
    if (remarkAt >= 0) {
        for (int k = 7; k <= 20; ++k) {
            if (segmentEnd[k] == remarkAt) {
                out.remarkAfter = k;
            }
        }
        if (out.remarkAfter == 0) {
            return fail(RecordFault::RemarkPlace);
        }
    }

    // The years list, up to "&&&": pairs (year)(price), every pair after the first preceded by one separator.
    bool first = true;
    while (!(n - pos >= 3 && t[pos] == Char('&') && t[pos + 1] == Char('&') && t[pos + 2] == Char('&'))) {
        YearSpan pair;
        if (!first) {
            if (pos >= n || t[pos] == Char('&')) {
                return fail(RecordFault::YearsNotClosed);
            }
            pair.separator = pos;
            ++pos;
        }
        first = false;
        if (!readUpTo('(', ')', &pair.year, "перед годом", "год", -1) ||
            !readUpTo('(', ')', &pair.price, "перед ценой", "цена", -1)) {
            return false;
        }
        if (pair.year.size() != 4 || !scan::isWhole(t + pair.year.begin, 4)) {
            out.span = pair.year;
            return fail(RecordFault::BadYear);
        }
        bool priceReads = scan::isWhole(t + pair.price.begin, pair.price.size());
        if (priceReads) {
            qint64 value = 0;
            for (qsizetype i = pair.price.begin; i < pair.price.end; ++i) {
                value = value * 10 + (t[i] - Char('0'));
            }
            priceReads = value <= kMaxOffersPrice;
        }
        if (!priceReads) {
            out.span = pair.price;
            out.yearSpan = pair.year;
            return fail(RecordFault::BadPrice);
        }
        if (years) {
            years->push_back(pair);
        }
    }
    pos += 3;

    // The modification list, up to the "!" of the reduced new price.
    const qsizetype bang = scan::findChar(t, n, '!', pos);
    if (bang < 0) {
        return fail(RecordFault::NoReducedPrice);
    }
    out.hasModifications = bang > pos;
    if (out.hasModifications) {
        if (bang - pos < 2 || t[pos] != Char('(') || t[bang - 1] != Char(')')) {
            return fail(RecordFault::ModificationsNotBracketed);
        }
        out.modifications = {pos + 1, bang - 1};
        pos = bang;
    }
    // "!(" price ")" and "#(" class ")" close the record.
    if (n - pos < 2 || t[pos] != Char('!') || t[pos + 1] != Char('(')) {
        return missing("!(", "приведенной цены", -1);
    }
    pos += 2;
    if (n - pos < 5 || t[n - 5] != Char(')') || t[n - 4] != Char('#') || t[n - 3] != Char('(') ||
        t[n - 1] != Char(')')) {
        return fail(RecordFault::NoEnd);
    }
    out.reducedPrice = {pos, n - 5};
    if (!(out.reducedPrice.size() == 1 && t[pos] == Char('-')) && !scan::isWhole(t + pos, out.reducedPrice.size())) {
        out.span = out.reducedPrice;
        return fail(RecordFault::BadReducedPrice);
    }
    out.priceClass = n - 2;
    if (t[n - 2] < Char('1') || t[n - 2] > Char('3')) {
        out.span = {n - 2, n - 1};
        return fail(RecordFault::BadClass);
    }

    // The numbers among the fields.
    const auto emptyOrWhole = [&](const RecordSpan& x) {
        return x.size() == 0 || scan::isWhole(t + x.begin, x.size());
    };
    if (!emptyOrWhole(out.F[4]) || !emptyOrWhole(out.F[5])) {
        return fail(RecordFault::BadMass);
    }
    if (!scan::isDecimal(t + out.F[6].begin, out.F[6].size(), false)) {
        return fail(RecordFault::BadNormMileage);
    }
    if (out.F[8].size() != 0 && !scan::isDecimal(t + out.F[8].begin, out.F[8].size(), false)) {
        return fail(RecordFault::BadPowerHp);
    }
    if (out.F[9].size() != 0 && !scan::isDecimal(t + out.F[9].begin, out.F[9].size(), true)) {
        return fail(RecordFault::BadPowerKw);
    }
    if (!(out.F[14].size() == 1 && t[out.F[14].begin] == Char('0')) &&
        !scan::isWhole(t + out.F[14].begin, out.F[14].size())) {
        return fail(RecordFault::BadComplectation);
    }
    out.fault = RecordFault::None;
    return true;
}

} // namespace qvx
