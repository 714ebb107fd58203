// One used-vehicle record of the Tarvelin bulletin: its syntax, its code tables and the year rows it yields.
#include "bulletin/bulletin_record.h"

#include <QCoreApplication>

#include <climits>

namespace qvx {

namespace {

// Where in the record a step reads, for the message when it fails; made into text only then, since records
// are read by the ten thousand and nearly all of them read.
struct Where {
    const char* text;
    int number = -1;

    QString str() const
    {
        QString s = QString::fromUtf8(text);
        if (number >= 0) {
            s += QString::number(number);
        }
        return s;
    }
};

// Walks the record (its remark cut out) segment by segment; every step checks that the text is there.
class RecordReader {
public:
    explicit RecordReader(QStringView text) : m_text(text) {}

    qsizetype pos() const { return m_pos; }
    bool atEnd() const { return m_pos >= m_text.size(); }
    QString error() const { return m_error; }
    bool lookingAt(QStringView literal) const { return m_text.mid(m_pos).startsWith(literal); }

    bool fail(const QString& message)
    {
        if (m_error.isEmpty()) {
            m_error = message + QStringLiteral(" (позиция %1)").arg(m_pos + 1);
        }
        return false;
    }

    bool expect(QChar c, const Where& what)
    {
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return fail(QStringLiteral("нет «%1» %2").arg(QString(c), what.str()));
    }

    bool expect(QStringView literal, const Where& what)
    {
        if (lookingAt(literal)) {
            m_pos += literal.size();
            return true;
        }
        return fail(QStringLiteral("нет «%1» %2").arg(literal.toString(), what.str()));
    }

    // The text up to the next `close`, which is passed.
    bool readUpTo(QChar close, QString* out, const Where& what)
    {
        const qsizetype end = m_text.indexOf(close, m_pos);
        if (end < 0) {
            return fail(QStringLiteral("%1 не закрыто «%2»").arg(what.str(), QString(close)));
        }
        *out = m_text.mid(m_pos, end - m_pos).toString();
        m_pos = end + 1;
        return true;
    }

    // The model name: the "(" that opens it is closed by the ")" that balances it, so that a name may hold a
    // pair of parentheses of its own.
    bool readBalanced(QString* out)
    {
        if (!expect(u'(', Where{"в начале записи"})) {
            return false;
        }
        int depth = 1;
        for (qsizetype i = m_pos; i < m_text.size(); ++i) {
            if (m_text[i] == u'(') {
                ++depth;
            } else if (m_text[i] == u')' && --depth == 0) {
                *out = m_text.mid(m_pos, i - m_pos).toString();
                m_pos = i + 1;
                return true;
            }
        }
        return fail(QStringLiteral("поле 1 не закрыто «)»"));
    }

    QStringView rest() const { return m_text.mid(m_pos); }
    QStringView text() const { return m_text; }
    void moveTo(qsizetype pos) { m_pos = pos; }

private:
    QStringView m_text;
    qsizetype m_pos = 0;
    QString m_error;
};

// The segments in order: F1 ... F15 are 1 ... 15, B1 ... B6 are 16 ... 21. The remark may follow F7 ... B5.
constexpr int kSegments = 21;
constexpr int kFirstRemarkSegment = 7;
constexpr int kLastRemarkSegment = 20;

} // namespace

bool ReadBulletinWhole(QStringView text, int* value)
{
    if (text.isEmpty() || text.size() > 10) {
        return false;
    }
    qint64 v = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9') {
            return false;
        }
        v = v * 10 + (c.unicode() - u'0');
    }
    if (v > INT_MAX) {
        return false;
    }
    *value = static_cast<int>(v);
    return true;
}

bool ReadBulletinDecimal(QStringView text, Extended* value)
{
    const qsizetype point = text.indexOf(u'.');
    int whole = 0;
    if (point < 0) {
        if (!ReadBulletinWhole(text, &whole)) {
            return false;
        }
        *value = whole;
        return true;
    }
    // One digit after the point: tenths.
    int tenths = 0;
    if (!ReadBulletinWhole(text.left(point), &whole) || text.size() != point + 2 ||
        !ReadBulletinWhole(text.mid(point + 1), &tenths)) {
        return false;
    }
    *value = whole + static_cast<Extended>(tenths) / 10;
    return true;
}

std::optional<BulletinRecord> ParseBulletinRecord(QStringView record, QString* error)
{
    BulletinRecord r;
    auto failed = [error](const QString& message) -> std::optional<BulletinRecord> {
        if (error) {
            *error = message;
        }
        return std::nullopt;
    };

    // The remark segment is cut out first; where it stood is checked once the segments are known.
    QString text;
    qsizetype remarkAt = -1;
    const qsizetype remarkOpen = record.indexOf(QStringLiteral("~("));
    if (remarkOpen >= 0) {
        const qsizetype remarkClose = record.indexOf(QStringLiteral(")~"), remarkOpen + 2);
        if (remarkClose < 0) {
            return failed(QStringLiteral("примечание не закрыто «)~»"));
        }
        r.HasRemark = true;
        r.Remark = record.mid(remarkOpen + 2, remarkClose - remarkOpen - 2).toString();
        for (QChar c : {QChar(u'}'), QChar(u'#'), QChar(u'!')}) {
            if (r.Remark.contains(c)) {
                return failed(QStringLiteral("в примечании стоит «%1»").arg(c));
            }
        }
        text = record.left(remarkOpen).toString() + record.mid(remarkClose + 2).toString();
        remarkAt = remarkOpen;
    } else {
        text = record.toString();
    }

    RecordReader in(text);
    std::array<qsizetype, kSegments + 1> segmentEnd{};

    // Fifteen parenthesised fields.
    if (!in.readBalanced(&r.F[0])) {
        return failed(in.error());
    }
    segmentEnd[1] = in.pos();
    for (int n = 2; n <= 15; ++n) {
        if (!in.expect(u'(', Where{"перед полем ", n}) || !in.readUpTo(u')', &r.F[n - 1], Where{"поле ", n})) {
            return failed(in.error());
        }
        segmentEnd[n] = in.pos();
    }

    // Six brace fields.
    for (int n = 1; n <= 6; ++n) {
        if (!in.expect(u'{', Where{"перед полем B", n}) || !in.readUpTo(u'}', &r.B[n - 1], Where{"поле B", n})) {
            return failed(in.error());
        }
        segmentEnd[15 + n] = in.pos();
    }

    if (r.HasRemark) {
        for (int n = kFirstRemarkSegment; n <= kLastRemarkSegment; ++n) {
            if (segmentEnd[n] == remarkAt) {
                r.RemarkAfter = n;
            }
        }
        if (r.RemarkAfter == 0) {
            return failed(QStringLiteral("примечание стоит не между полями 7 ... B6"));
        }
    }

    // The years list: pairs (year)(price), every pair after the first preceded by one separator.
    while (!in.lookingAt(QStringLiteral("&&&"))) {
        YearPrice pair;
        if (!r.Years.isEmpty()) {
            if (in.atEnd() || in.rest()[0] == u'&') {
                return failed(QStringLiteral("список годов не закрыт «&&&»"));
            }
            pair.Separator = in.rest()[0];
            in.moveTo(in.pos() + 1);
        }
        if (!in.expect(u'(', Where{"перед годом"}) || !in.readUpTo(u')', &pair.YearText, Where{"год"}) ||
            !in.expect(u'(', Where{"перед ценой"}) || !in.readUpTo(u')', &pair.PriceText, Where{"цена"})) {
            return failed(in.error());
        }
        if (pair.YearText.size() != 4 || !ReadBulletinWhole(pair.YearText, &pair.Year)) {
            return failed(QStringLiteral("год «%1» не число из четырех цифр").arg(pair.YearText));
        }
        if (!ReadBulletinWhole(pair.PriceText, &pair.OffersPrice) || pair.OffersPrice > kMaxOffersPrice) {
            return failed(QStringLiteral("цена «%1» года %2 не число до %3")
                              .arg(pair.PriceText, pair.YearText)
                              .arg(kMaxOffersPrice));
        }
        r.Years.append(pair);
    }
    in.moveTo(in.pos() + 3);

    // The modification list, up to the "!" of the reduced new price.
    const qsizetype bang = text.indexOf(u'!', in.pos());
    if (bang < 0) {
        return failed(QStringLiteral("нет «!(» приведенной цены"));
    }
    if (bang > in.pos()) {
        const QStringView part = in.text().mid(in.pos(), bang - in.pos());
        if (part.size() < 2 || part.front() != u'(' || part.back() != u')') {
            return failed(QStringLiteral("перечень модификаций не в скобках"));
        }
        r.HasModifications = true;
        r.Modifications = part.mid(1, part.size() - 2).toString();
        in.moveTo(bang);
    }

    // "!(" price ")" and "#(" class ")" close the record.
    if (!in.expect(QStringLiteral("!("), Where{"приведенной цены"})) {
        return failed(in.error());
    }
    const qsizetype n = text.size();
    if (n - in.pos() < 5 || text[n - 5] != u')' || text[n - 4] != u'#' || text[n - 3] != u'(' || text[n - 1] != u')') {
        return failed(QStringLiteral("запись не кончается «)#(класс)»"));
    }
    r.ReducedNewPriceText = text.mid(in.pos(), n - 5 - in.pos());
    if (r.ReducedNewPriceText != QStringLiteral("-") && !ReadBulletinWhole(r.ReducedNewPriceText, &r.ReducedNewPrice)) {
        return failed(QStringLiteral("приведенная цена «%1» не число").arg(r.ReducedNewPriceText));
    }
    const QChar priceClass = text[n - 2];
    if (priceClass < u'1' || priceClass > u'3') {
        return failed(QStringLiteral("ценовой класс «%1» не 1, 2 или 3").arg(priceClass));
    }
    r.PriceClass = priceClass.unicode() - u'0';

    // The numbers among the fields.
    auto whole = [&](int field, int* value) {
        return r.F[field - 1].isEmpty() || ReadBulletinWhole(r.F[field - 1], value);
    };
    if (!whole(4, &r.CurbMass) || !whole(5, &r.GrossMass)) {
        return failed(QStringLiteral("масса «%1» / «%2» не число").arg(r.F[3], r.F[4]));
    }
    if (!ReadBulletinDecimal(r.F[5], &r.NormMileage)) {
        return failed(QStringLiteral("нормативный пробег «%1» не число").arg(r.F[5]));
    }
    r.HasPowerHp = !r.F[7].isEmpty();
    if (r.HasPowerHp && !ReadBulletinDecimal(r.F[7], &r.PowerHp)) {
        return failed(QStringLiteral("мощность «%1» л.с. не число").arg(r.F[7]));
    }
    r.HasPowerKw = !r.F[8].isEmpty();
    if (r.HasPowerKw && !ReadBulletinDecimal(QString(r.F[8]).replace(u',', u'.'), &r.PowerKw)) {
        return failed(QStringLiteral("мощность «%1» кВт не число").arg(r.F[8]));
    }
    if (r.F[13] != QStringLiteral("0") && !ReadBulletinWhole(r.F[13], &r.ComplectationId)) {
        return failed(QStringLiteral("номер комплектации «%1» не число").arg(r.F[13]));
    }
    // The mileage category is the one field the bulletin leaves free.
    r.HasMileageCode = ReadBulletinWhole(r.F[14], &r.MileageCode);
    if (error) {
        error->clear();
    }
    return r;
}

QString ComposeBulletinRecord(const BulletinRecord& r)
{
    const QString remark = r.HasRemark ? QStringLiteral("~(") + r.Remark + QStringLiteral(")~") : QString();
    QString out;
    for (int n = 1; n <= 15; ++n) {
        out += u'(' + r.F[n - 1] + u')';
        if (r.RemarkAfter == n) {
            out += remark;
        }
    }
    for (int n = 1; n <= 6; ++n) {
        out += u'{' + r.B[n - 1] + u'}';
        if (r.RemarkAfter == 15 + n) {
            out += remark;
        }
    }
    for (qsizetype k = 0; k < r.Years.size(); ++k) {
        const YearPrice& pair = r.Years[k];
        // Any character separates two pairs, a NUL character too.
        if (k > 0) {
            out += pair.Separator;
        }
        out += u'(' + pair.YearText + QStringLiteral(")(") + pair.PriceText + u')';
    }
    out += QStringLiteral("&&&");
    if (r.HasModifications) {
        out += u'(' + r.Modifications + u')';
    }
    out += QStringLiteral("!(") + r.ReducedNewPriceText + QStringLiteral(")#(") + QString::number(r.PriceClass) + u')';
    return out;
}

QString ModelDisplayName(const BulletinRecord& record)
{
    QString name = record.F[0];
    if (!record.F[6].isEmpty()) {
        name += u'(' + record.F[6] + u')';
    }
    const qsizetype eq = name.indexOf(u'=');
    if (eq >= 0) {
        name = name.mid(eq + 1);
    }
    return name;
}

Extended SalesFactor(int priceClass)
{
    switch (priceClass) {
    case 1:
        return 0.93L;
    case 2:
        return 0.945L;
    case 3:
        return 0.96L;
    default:
        return 0;
    }
}

QString YearRow(const YearPrice& pair, int priceClass)
{
    const Extended price = pair.OffersPrice;
    const Extended sales = roundHalfEven(price * SalesFactor(priceClass));
    const auto salesShown = static_cast<qint64>(roundHalfEven(sales / 10) * 10);
    const auto offersShown = static_cast<qint64>(roundHalfEven(price / 10) * 10);
    QString row = pair.YearText.leftJustified(6, u' ') + QString::number(offersShown);
    return row.leftJustified(15, u' ') + QString::number(salesShown);
}

QString YearRowYear(const QString& row)
{
    return row.left(4);
}

QString YearRowOffers(const QString& row)
{
    const QString from7 = row.mid(6);
    const qsizetype space = from7.indexOf(u' ');
    return space < 0 ? from7 : from7.left(space);
}

QString YearRowSales(const QString& row)
{
    return row.mid(15).trimmed();
}

int BulletinMonths(int year)
{
    if (year >= kReferenceYear) {
        // The reference month is past May: the months from May on count, the month itself not.
        return kReferenceMonth - 5;
    }
    return (kReferenceYear - year) * 12 + kReferenceMonth - 6;
}

Extended BulletinMileage(int year, Extended normMileage)
{
    return roundHalfEven(BulletinMonths(year) * normMileage / 12 * 10) / 10;
}

QString BodyTypeName(const QString& code, bool ukr)
{
    // Only the Latin letters change case; Cyrillic codes are written in capitals.
    QString c = code;
    for (QChar& ch : c) {
        if (ch >= u'a' && ch <= u'z') {
            ch = QChar(ch.unicode() - u'a' + u'A');
        }
    }
    struct Body {
        const char16_t* code;
        const char16_t* russian;
        const char16_t* ukrainian;
    };
    static const Body kBodyTypeTable[] = {
        {u"C", u"седан", u"седан"},
        {u"С", u"седан", u"седан"},
        {u"СМ", u"самосвал", u"самоскид"},
        {u"CP", u"купе", u"купе"},
        {u"СP", u"купе", u"купе"},
        {u"Х", u"хетчбек", u"хетчбек"},
        {u"X", u"хетчбек", u"хетчбек"},
        {u"U", u"универсал", u"універсал"},
        {u"CB", u"кабриолет", u"кабріолет"},
        {u"OF", u"внедорожник", u"позадорожник"},
        {u"MV", u"минивэн", u"минивэн"},
        {u"PK", u"пикап", u"пікап"},
        {u"R", u"родстер", u"родстер"},
        {u"F", u"фургон", u"фургон"},
        {u"L", u"лифтбек", u"лифтбек"},
        {u"Б", u"бортовой", u"бортовий"},
        {u"BL", u"грузовой бортовой", u"вантажний бортовий"},
        {u"СТ", u"седельный тягач", u"сідельний тягач"},
        {u"MA", u"микроавтобус", u"мікроавтобус"},
        {u"B", u"автобус", u"автобус"},
    };
    for (const Body& b : kBodyTypeTable) {
        if (c == QStringView(b.code)) {
            return QString::fromUtf16(ukr ? b.ukrainian : b.russian);
        }
    }
    return QString();
}

QString MileageCategoryName(int code)
{
    switch (code) {
    case 11:
        return QStringLiteral("A1,A2");
    case 12:
        return QStringLiteral("A2");
    case 13:
        return QStringLiteral("A3");
    case 14:
        return QStringLiteral("A4");
    case 15:
        return QStringLiteral("A5,A6,A7");
    case 16:
        return QStringLiteral("A6");
    case 17:
        return QStringLiteral("A7");
    case 18:
        return QStringLiteral("A8");
    case 21:
        return QStringLiteral("B1");
    case 22:
        return QStringLiteral("B2,B3");
    case 23:
        return QStringLiteral("B3");
    case 24:
        return QStringLiteral("B4");
    case 25:
        return QStringLiteral("B5");
    case 26:
        return QStringLiteral("B6");
    case 27:
        return QStringLiteral("B7,B8");
    case 28:
        return QStringLiteral("B8");
    case 29:
        return QStringLiteral("B9,B10");
    case 30:
        return QStringLiteral("B10");
    case 31:
        return QStringLiteral("B11");
    default:
        return QString();
    }
}

QString DriveName(const QString& code)
{
    // The Ukrainian words are written with the Latin letter i (so is their translation).
    if (code == QStringLiteral("З") || code == QStringLiteral("з")) {
        return QCoreApplication::translate("BulletinRecord", "задний");
    }
    if (code == QStringLiteral("П") || code == QStringLiteral("п")) {
        return QCoreApplication::translate("BulletinRecord", "передний");
    }
    if (code == QStringLiteral("4")) {
        return QCoreApplication::translate("BulletinRecord", "полный");
    }
    return QString();
}

QString FuelName(const QString& code)
{
    if (code == QStringLiteral("1")) {
        return QStringLiteral("бензин");
    }
    if (code == QStringLiteral("2")) {
        return QStringLiteral("дизель");
    }
    return QString();
}

} // namespace qvx
