// One used-vehicle record of the Tarvelin bulletin: its syntax, its code tables and the year rows it yields.
#include "bulletin/bulletin_record.h"

#include "bulletin/bulletin_record_scan.h"

#include <QCoreApplication>

#include <climits>

namespace qvx {

namespace {

QString spanText(const QString& text, const RecordSpan& span)
{
    // The spans are offsets into the text the scanner was given, which is the record with its
    // remark cut out, so they must be applied to that same text.
    return text.mid(span.begin, span.size());
}

// The message of a record that does not read, with the fields it names.
QString faultMessage(const RecordLayout& l, const QString& text)
{
    // Layout positions count from 0 and the message counts from 1, so a fault at offset 0 reads
    // "позиция 1". Only Missing, NotClosed and NameNotClosed add a position.
    const auto at = [&l](const QString& message) { return message + QStringLiteral(" (позиция %1)").arg(l.pos + 1); };
    // The label plus the number the scan recorded: "поле " with number 3 gives "поле 3". Number
    // -1, used for the record's start, a year or a price, adds nothing.
    const auto what = [&l] {
        QString s = QString::fromUtf8(l.what);
        if (l.number >= 0) {
            s += QString::number(l.number);
        }
        return s;
    };
    // Each fault quotes the layout fields the scanner filled for it. BadMass and the faults after
    // it quote the field spans themselves, because the scanner sets no span for them.
    switch (l.fault) {
    case RecordFault::None:
        return QString();
    case RecordFault::Missing:
        return at(QStringLiteral("нет «%1» %2").arg(QString::fromUtf8(l.expected), what()));
    case RecordFault::NotClosed:
        return at(QStringLiteral("%1 не закрыто «%2»").arg(what(), QString(QChar(l.closing))));
    case RecordFault::NameNotClosed:
        return at(QStringLiteral("поле 1 не закрыто «)»"));
    case RecordFault::RemarkPlace:
        return QStringLiteral("примечание стоит не между полями 7 ... B6");
    case RecordFault::YearsNotClosed:
        return QStringLiteral("список годов не закрыт «&&&»");
    case RecordFault::BadYear:
        return QStringLiteral("год «%1» не число из четырех цифр").arg(spanText(text, l.span));
    case RecordFault::BadPrice:
        // The price is quoted together with its year, so that the bad pair can be found in a
        // record with many pairs. The limit goes in with a second arg call, after %1 and %2 are
        // taken.
        return QStringLiteral("цена «%1» года %2 не число до %3")
            .arg(spanText(text, l.span), spanText(text, l.yearSpan))
            .arg(kMaxOffersPrice);
    case RecordFault::NoReducedPrice:
        return QStringLiteral("нет «!(» приведенной цены");
    case RecordFault::ModificationsNotBracketed:
        return QStringLiteral("перечень модификаций не в скобках");
    case RecordFault::NoEnd:
        return QStringLiteral("запись не кончается «)#(класс)»");
    case RecordFault::BadReducedPrice:
        return QStringLiteral("приведенная цена «%1» не число").arg(spanText(text, l.span));
    case RecordFault::BadClass:
        return QStringLiteral("ценовой класс «%1» не 1, 2 или 3").arg(spanText(text, l.span));
    case RecordFault::BadMass:
        return QStringLiteral("масса «%1» / «%2» не число").arg(spanText(text, l.F[4]), spanText(text, l.F[5]));
    case RecordFault::BadNormMileage:
        return QStringLiteral("нормативный пробег «%1» не число").arg(spanText(text, l.F[6]));
    case RecordFault::BadPowerHp:
        return QStringLiteral("мощность «%1» л.с. не число").arg(spanText(text, l.F[8]));
    case RecordFault::BadPowerKw:
        return QStringLiteral("мощность «%1» кВт не число").arg(spanText(text, l.F[9]));
    case RecordFault::BadComplectation:
        return QStringLiteral("номер комплектации «%1» не число").arg(spanText(text, l.F[14]));
    }
    // Reached only for a fault value that none of the named cases covers.
    return QString();
}

const char16_t* chars(QStringView text)
{
    // The parser scans UTF-16 code units, so the scanner's offsets are QString indices.
    return text.utf16();
}

} // namespace

bool ReadBulletinWhole(QStringView text, int* value)
{
    // More than ten digits cannot fit an int. Ten digits are summed in 64 bits, so "2147483648" is
    // refused by the INT_MAX check and does not wrap.
    if (text.isEmpty() || text.size() > 10) {
        return false;
    }
    qint64 v = 0;
    for (QChar c : text) {
        // No sign, blank or other character is accepted, so "-1" and " 5" both fail.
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
    // Only the first point counts; a second point makes the digits after it fail to read.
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
    // Exactly one digit must follow the point. "12.5" gives 12.5, "12." and "12.55" fail the size
    // check, and ".5" fails because its whole part is empty.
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
    // Every failure passes through here, so *error is written only when the caller gave it.
    auto failed = [error](const QString& message) -> std::optional<BulletinRecord> {
        if (error) {
            *error = message;
        }
        return std::nullopt;
    };

    // The remark segment is cut out first; where it stood is checked once the segments are known.
    const RemarkCut cut = FindRecordRemark(chars(record), record.size());
    // From here on, every span refers to this text and not to the record.
    QString text;
    if (cut.present) {
        // A remark that holds "}", "#" or "!" is refused before the scan, because the scan would
        // take those characters for segment ends.
        if (cut.fault == RemarkCut::Fault::NotClosed) {
            return failed(QStringLiteral("примечание не закрыто «)~»"));
        }
        if (cut.fault == RemarkCut::Fault::Holds) {
            return failed(QStringLiteral("в примечании стоит «%1»").arg(QChar(cut.held)));
        }
        r.HasRemark = true;
        // The two-character markers "~(" and ")~" explain the +2 offsets. An empty remark still
        // sets HasRemark.
        r.Remark = record.mid(cut.open + 2, cut.close - cut.open - 2).toString();
        // The joined text puts the next segment at the offset where "~(" stood. The scanner
        // matches that offset against segment ends to find RemarkAfter.
        text = record.left(cut.open).toString() + record.mid(cut.close + 2).toString();
    } else {
        text = record.toString();
    }

    RecordLayout l;
    std::vector<YearSpan> years;
    // -1 tells the scanner that there is no remark to place.
    if (!ScanBulletinRecord(chars(text), text.size(), cut.present ? cut.open : -1, l, &years)) {
        return failed(faultMessage(l, text));
    }

    // What the scan found, made into text and numbers; every number has been checked to read.
    for (int n = 1; n <= 15; ++n) {
        // The layout counts fields from 1 and the record's arrays count from 0: layout F[1]
        // becomes r.F[0].
        r.F[n - 1] = spanText(text, l.F[n]);
    }
    for (int n = 1; n <= 6; ++n) {
        r.B[n - 1] = spanText(text, l.B[n]);
    }
    r.RemarkAfter = l.remarkAfter;
    for (const YearSpan& y : years) {
        YearPrice pair;
        // The first pair has no separator, so its Separator stays a null QChar.
        if (y.separator >= 0) {
            pair.Separator = text[y.separator];
        }
        pair.YearText = spanText(text, y.year);
        pair.PriceText = spanText(text, y.price);
        // The scanner has already checked every year and price, so these reads succeed and their
        // results go unchecked.
        ReadBulletinWhole(pair.YearText, &pair.Year);
        ReadBulletinWhole(pair.PriceText, &pair.OffersPrice);
        r.Years.append(pair);
    }
    r.HasModifications = l.hasModifications;
    if (l.hasModifications) {
        r.Modifications = spanText(text, l.modifications);
    }
    r.ReducedNewPriceText = spanText(text, l.reducedPrice);
    // "-" means no reduced price and leaves ReducedNewPrice at 0.
    if (r.ReducedNewPriceText != QStringLiteral("-")) {
        ReadBulletinWhole(r.ReducedNewPriceText, &r.ReducedNewPrice);
    }
    // The scanner checked that this digit is 1, 2 or 3.
    r.PriceClass = text[l.priceClass].unicode() - u'0';
    // r.F[3] is F4. An empty mass keeps 0.
    if (!r.F[3].isEmpty()) {
        ReadBulletinWhole(r.F[3], &r.CurbMass);
    }
    if (!r.F[4].isEmpty()) {
        ReadBulletinWhole(r.F[4], &r.GrossMass);
    }
    // F6 must be present; the scanner checked it as a decimal.
    ReadBulletinDecimal(r.F[5], &r.NormMileage);
    r.HasPowerHp = !r.F[7].isEmpty();
    if (r.HasPowerHp) {
        ReadBulletinDecimal(r.F[7], &r.PowerHp);
    }
    r.HasPowerKw = !r.F[8].isEmpty();
    if (r.HasPowerKw) {
        // F9 may use a comma for the point, and ReadBulletinDecimal does not accept a comma. The
        // copy with the comma replaced reads "55,1" as 55.1.
        ReadBulletinDecimal(QString(r.F[8]).replace(u',', u'.'), &r.PowerKw);
    }
    // "0" means no equipment list and leaves ComplectationId at 0.
    if (r.F[13] != QStringLiteral("0")) {
        ReadBulletinWhole(r.F[13], &r.ComplectationId);
    }
    // The mileage category is the one field the bulletin leaves free.
    r.HasMileageCode = ReadBulletinWhole(r.F[14], &r.MileageCode);
    if (error) {
        // Cleared on success, so a message from an earlier failed parse does not remain.
        error->clear();
    }
    return r;
}

QString ComposeBulletinRecord(const BulletinRecord& r)
{
    // The remark goes back with its markers, after the segment RemarkAfter names. RemarkAfter 0
    // matches no segment, so nothing is inserted.
    const QString remark = r.HasRemark ? QStringLiteral("~(") + r.Remark + QStringLiteral(")~") : QString();
    QString out;
    for (int n = 1; n <= 15; ++n) {
        // F fields are written in parentheses and B fields in braces.
        out += u'(' + r.F[n - 1] + u')';
        if (r.RemarkAfter == n) {
            out += remark;
        }
    }
    for (int n = 1; n <= 6; ++n) {
        out += u'{' + r.B[n - 1] + u'}';
        // B1 ... B6 count as 16 ... 21 in RemarkAfter.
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
        // The year and price texts are written as read, not from the converted numbers.
        out += u'(' + pair.YearText + QStringLiteral(")(") + pair.PriceText + u')';
    }
    out += QStringLiteral("&&&");
    if (r.HasModifications) {
        out += u'(' + r.Modifications + u')';
    }
    // The class is written from the number, one digit for 1 ... 3.
    out += QStringLiteral("!(") + r.ReducedNewPriceText + QStringLiteral(")#(") + QString::number(r.PriceClass) + u')';
    return out;
}

QString ModelDisplayName(const BulletinRecord& record)
{
    // The cut is made at the first "=" of the joined name. F1 "X=Golf" with F7 "1.6" gives
    // "Golf(1.6)".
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
    // Long double literals keep the factor in extended precision.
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
    // Offers 12345 in class 1: 12345 * 0.93 = 11480.85, which rounds to 11481 and then to 11480.
    // 12345 / 10 = 1234.5 rounds half-even to 1234, so the offers figure is 12340.
    const Extended price = pair.OffersPrice;
    const Extended sales = roundHalfEven(price * SalesFactor(priceClass));
    const auto salesShown = static_cast<qint64>(roundHalfEven(sales / 10) * 10);
    const auto offersShown = static_cast<qint64>(roundHalfEven(price / 10) * 10);
    // leftJustified pads without cutting. The largest price, 9999999, rounds to 10000000, which is
    // eight digits in columns 7-14 and leaves one blank before column 16: "2005  12340    11480".
    QString row = pair.YearText.leftJustified(6, u' ') + QString::number(offersShown);
    return row.leftJustified(15, u' ') + QString::number(salesShown);
}

QString YearRowYear(const QString& row)
{
    return row.left(4);
}

QString YearRowOffers(const QString& row)
{
    // Index 6 is column 7. From the row above this yields "12340".
    const QString from7 = row.mid(6);
    const qsizetype space = from7.indexOf(u' ');
    return space < 0 ? from7 : from7.left(space);
}

QString YearRowSales(const QString& row)
{
    // Index 15 is column 16. The trim drops any trailing blanks, giving "11480".
    return row.mid(15).trimmed();
}

int BulletinMonths(int year)
{
    // 2011 and any later year give 7 - 5 = 2. 2010 gives 12 + 7 - 6 = 13.
    if (year >= kReferenceYear) {
        // The reference month is past May: the months from May on count, the month itself not.
        return kReferenceMonth - 5;
    }
    return (kReferenceYear - year) * 12 + kReferenceMonth - 6;
}

Extended BulletinMileage(int year, Extended normMileage)
{
    // Year 2010 with norm 15: 13 * 15 / 12 = 16.25, and 162.5 rounds half-even to 162, giving
    // 16.2.
    return roundHalfEven(BulletinMonths(year) * normMileage / 12 * 10) / 10;
}

QString BodyTypeName(const QString& code, bool ukr)
{
    // Only the Latin letters change case; Cyrillic codes are written in capitals.
    QString c = code;
    // Only ASCII a ... z change, so a lowercase Cyrillic code matches no entry.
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
    // The first exact match wins; an unknown code yields an empty string.
    for (const Body& b : kBodyTypeTable) {
        if (c == QStringView(b.code)) {
            return QString::fromUtf16(ukr ? b.ukrainian : b.russian);
        }
    }
    return QString();
}

QString MileageCategoryName(int code)
{
    // Some codes share one label, for example 11 gives "A1,A2". Any code not listed, 0 among them,
    // gives an empty string.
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
        // Both cases of each letter are accepted. The shown word depends on the translation loaded
        // for context "BulletinRecord".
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
    // These names are fixed strings and, unlike DriveName, are not translated.
    if (code == QStringLiteral("1")) {
        return QStringLiteral("бензин");
    }
    if (code == QStringLiteral("2")) {
        return QStringLiteral("дизель");
    }
    return QString();
}

} // namespace qvx
