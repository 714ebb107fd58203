// The offers for sale the appraiser collected for the vehicle's model and year (classified ads, dealers), and the
// "Offers" stream of the case file that keeps them.
#include "case/sale_offers.h"

#include "text/dates.h"
#include "text/float_format.h"

#include <QStringList>

namespace qvx {

namespace {

// The position of each code is its currency index (0 UAH … 3 RUB); CurrencyCode and CurrencyOfCode
// both bound the index by the literal 4, so a fifth code needs both changed.
const char* const kCodes[] = {"UAH", "USD", "EUR", "RUB"};
// Fields of one offer line; the reader rejects any line with another count, so a new field must
// change the writer, this count and the reader together.
constexpr int kFieldCount = 17;

// No raw tab or line break may reach the stream: a tab would split a field and a line break would
// split an offer line or, as an empty line, end the text part early. Example: "a<tab>b" is written
// as the five characters "a\tb".
QString escaped(const QString& text)
{
    QString r;
    r.reserve(text.size());
    for (const QChar ch : text) {
        if (ch == u'\\') {
            r += QStringLiteral("\\\\");
        } else if (ch == u'\t') {
            r += QStringLiteral("\\t");
        } else if (ch == u'\n') {
            r += QStringLiteral("\\n");
        } else if (ch == u'\r') {
            r += QStringLiteral("\\r");
        } else {
            r += ch;
        }
    }
    return r;
}

// Reverses escaped: a backslash takes the next character, t, n and r become the control characters
// and any other (a second backslash too) stands for itself; a backslash that ends the text is
// kept.
QString unescaped(QStringView text)
{
    QString r;
    r.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\\' && i + 1 < text.size()) {
            const QChar next = text[++i];
            r += next == u't' ? QChar(u'\t') : next == u'n' ? QChar(u'\n') : next == u'r' ? QChar(u'\r') : next;
        } else {
            r += text[i];
        }
    }
    return r;
}

// Only exactly "0" or "1" reads; otherwise *flag is left as it was.
bool readFlag(QStringView text, bool* flag)
{
    if (text != u"0" && text != u"1") {
        return false;
    }
    *flag = text == u"1";
    return true;
}

bool readInt(QStringView text, int* value)
{
    // toInt sets *value even when it fails; callers drop the whole read on false.
    bool ok = false;
    *value = text.toInt(&ok);
    return ok;
}

} // namespace

QString CurrencyCode(int currency)
{
    // An index outside 0..3 writes an empty field, which CurrencyOfCode then refuses on reading.
    return currency >= 0 && currency < 4 ? QString::fromLatin1(kCodes[currency]) : QString();
}

int CurrencyOfCode(const QString& code)
{
    // Blanks trimmed and letter case ignored, so " usd" gives 1.
    const QString c = code.trimmed();
    for (int i = 0; i < 4; ++i) {
        if (c.compare(QLatin1StringView(kCodes[i]), Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

QByteArray OfferStreamBytes(const SaleOffers& offers)
{
    QByteArray head = "QVXOFFERS 1\n";
    head += "discount " + FormatReal(offers.discountPercent).toLatin1() + '\n';
    head += QByteArray("taken ") + (offers.priceTaken ? "1" : "0") + '\n';
    QByteArray pictures;
    for (const SaleOffer& o : offers.items) {
        const QStringList fields = {escaped(o.source),
                                    escaped(o.reference),
                                    FormatDate(o.date),
                                    FormatReal(o.price),
                                    CurrencyCode(o.currency),
                                    QString::number(o.year),
                                    FormatReal(o.mileage),
                                    escaped(o.modification),
                                    escaped(o.gearbox),
                                    escaped(o.region),
                                    escaped(o.note),
                                    o.excluded ? QStringLiteral("1") : QStringLiteral("0"),
                                    escaped(o.reason),
                                    o.ageConfirmed ? QStringLiteral("1") : QStringLiteral("0"),
                                    QString::number(o.picture.size()),
                                    QString::number(o.pictureWidth),
                                    QString::number(o.pictureHeight)};
        head += fields.join(u'\t').toUtf8() + '\n';
        pictures += o.picture;
    }
    // The newline that ends the last line and this one make the "\n\n" the reader looks for (with
    // no offers, the "taken" line's newline serves); the raw pictures follow in the offers' order.
    return head + '\n' + pictures;
}

bool ReadOfferStream(const QByteArray& stream, SaleOffers* offers)
{
    // Escaping keeps every line break out of the fields, so the first "\n\n" ends the text part;
    // picture bytes, which may hold "\n\n" themselves, come only after it.
    const qsizetype end = stream.indexOf("\n\n");
    if (end < 0) {
        return false;
    }
    const QStringList lines = QString::fromUtf8(stream.left(end)).split(u'\n');
    if (lines.size() < 3 || lines[0] != u"QVXOFFERS 1" || !lines[1].startsWith(u"discount ") ||
        !lines[2].startsWith(u"taken ")) {
        return false;
    }
    // Everything is read into a local value, so *offers changes only when the whole stream has
    // read.
    SaleOffers read;
    // mid(9) and mid(6) skip "discount " and "taken ".
    if (!ParseDouble(lines[1].mid(9), &read.discountPercent) ||
        !readFlag(QStringView(lines[2]).mid(6), &read.priceTaken)) {
        return false;
    }
    // Offset of the next offer's picture, starting just after the empty line.
    qsizetype at = end + 2;
    for (qsizetype n = 3; n < lines.size(); ++n) {
        const QList<QStringView> f = QStringView(lines[n]).split(u'\t');
        if (f.size() != kFieldCount) {
            return false;
        }
        SaleOffer o;
        o.source = unescaped(f[0]);
        o.reference = unescaped(f[1]);
        int pictureSize = 0;
        // An unknown currency code gives -1 and fails the read. The size is checked against the
        // bytes left, so mid never comes up short: with 100 bytes and at 90, a size of 11 fails.
        if (!ParseDate(f[2].toString(), &o.date) || !ParseDouble(f[3].toString(), &o.price) ||
            (o.currency = CurrencyOfCode(f[4].toString())) < 0 || !readInt(f[5], &o.year) ||
            !ParseDouble(f[6].toString(), &o.mileage) || !readFlag(f[11], &o.excluded) ||
            !readFlag(f[13], &o.ageConfirmed) || !readInt(f[14], &pictureSize) || pictureSize < 0 ||
            !readInt(f[15], &o.pictureWidth) || !readInt(f[16], &o.pictureHeight) || pictureSize > stream.size() - at) {
            return false;
        }
        o.modification = unescaped(f[7]);
        o.gearbox = unescaped(f[8]);
        o.region = unescaped(f[9]);
        o.note = unescaped(f[10]);
        o.reason = unescaped(f[12]);
        o.picture = stream.mid(at, pictureSize);
        at += pictureSize;
        read.items.append(o);
    }
    // Bytes left over after the last picture make the stream unreadable too.
    if (at != stream.size()) {
        return false;
    }
    *offers = read;
    return true;
}

} // namespace qvx
