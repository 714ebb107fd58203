// The new-vehicle price list: its lines, the information suppliers, and the price text every caller reads.
#include "bulletin/new_vehicles.h"

#include "bulletin/bulletin_record.h"
#include "language/translation_table.h"

#include <array>
#include <memory>
#include <optional>

namespace qvx {

namespace {

// The information suppliers of the bulletin, by code 1 ... 97: dealers, importers and one price review.
const std::array<const char16_t*, kSupplierCount> kSupplierTable = {
    u"Мотосалон «Данис»",
    u"Дилерский центр «Черерон»",
    u"Мотосалон «Марисса»",
    u"Импортёр «Горора»",
    u"Мотосалон «Норель»",
    u"Представительство «Солутон»",
    u"Автосалон «Данисса»",
    u"Представительство «Перорда»",
    u"Представительство «Марорда»",
    u"Автосалон «Черавия»",
    u"Мотосалон «Ямора»",
    u"Автоцентр «Маравия»",
    u"Торговый дом «Горолит»",
    u"Автоцентр «Перента»",
    u"Представительство «Марерон»",
    u"Торговый дом «Остель»",
    u"Мотосалон «Данора»",
    u"Мотосалон «Остора»",
    u"Представительство «Радавия»",
    u"Представительство «Данентис»",
    u"Мотосалон «Хоран»",
    u"Импортёр «Карисса»",
    u"Импортёр «Иверон»",
    u"Дилерский центр «Норан»",
    u"Представительство «Данолит»",
    u"Дилерский центр «Горисса»",
    u"Автосалон «Данента»",
    u"Мотосалон «Таволит»",
    u"Автоцентр «Черис»",
    u"Мотосалон «Тавель»",
    u"Импортёр «Зелан»",
    u"Импортёр «Фелисса»",
    u"Импортёр «Фелутон»",
    u"Дилерский центр «Иволит»",
    u"Автосалон «Хорутон»",
    u"Импортёр «Фелис»",
    u"Автосалон «Горис»",
    u"Дилерский центр «Хорентис»",
    u"Импортёр «Берентис»",
    u"Дилерский центр «Тавента»",
    u"Импортёр «Осторда»",
    u"Мотосалон «Карента»",
    u"Представительство «Ямель»",
    u"Импортёр «Маролит»",
    u"Торговый дом «Берента»",
    u"Торговый дом «Черисса»",
    u"Автоцентр «Радисса»",
    u"Представительство «Валавия»",
    u"Обзор цен «Маршрутный лист» (сайт)",
    u"Представительство «Линисса»",
    u"Автосалон «Зелерон»",
    u"Дилерский центр «Ивора»",
    u"Представительство «Норентис»",
    u"Торговый дом «Радента»",
    u"Представительство «Ивентис»",
    u"Импортёр «Карорда»",
    u"Импортёр «Солерон»",
    u"Представительство «Яман»",
    u"Торговый дом «Перель»",
    u"Мотосалон «Валерон»",
    u"Дилерский центр «Перолит»",
    u"Автосалон «Данавия»",
    u"Автосалон «Валентис»",
    u"Автосалон «Хорель»",
    u"Автоцентр «Ямутон»",
    u"Импортёр «Радан»",
    u"Импортёр «Тававия»",
    u"Автосалон «Линолит»",
    u"Автоцентр «Зелавия»",
    u"Представительство «Линора»",
    u"Мотосалон «Радис»",
    u"Автоцентр «Яментис»",
    u"Импортёр «Остутон»",
    u"Дилерский центр «Марель»",
    u"Автоцентр «Горорда»",
    u"Представительство «Ямолит»",
    u"Представительство «Горутон»",
    u"Автоцентр «Зелолит»",
    u"Автосалон «Норента»",
    u"Автосалон «Солис»",
    u"Импортёр «Берель»",
    u"Дилерский центр «Черента»",
    u"Мотосалон «Ямерон»",
    u"Автоцентр «Берорда»",
    u"Импортёр «Данутон»",
    u"Дилерский центр «Радентис»",
    u"Автосалон «Берисса»",
    u"Представительство «Норис»",
    u"Торговый дом «Норерон»",
    u"Автоцентр «Берора»",
    u"Торговый дом «Фелорда»",
    u"Мотосалон «Тависса»",
    u"Представительство «Таверон»",
    u"Представительство «Берутон»",
    u"Импортёр «Хорерон»",
    u"Представительство «Черолит»",
    u"Автосалон «Линерон»",
};

} // namespace

// Codes count from 1 and the table from 0, so code "49" reads element 48, the price review. The
// code is trimmed first, so " 49 " reads the same. A code that is not a whole number, or lies
// outside 1 ... kSupplierCount ("0", "98", "abc"), gives an empty name instead of an index outside
// the table.
QString SupplierName(const QString& code)
{
    int n = 0;
    if (!ReadBulletinWhole(code.trimmed(), &n) || n < 1 || n > kSupplierCount) {
        return QString();
    }
    return QString::fromUtf16(kSupplierTable[static_cast<std::size_t>(n - 1)]);
}

NewVehicleLine ReadNewVehicleLine(const QString& line)
{
    NewVehicleLine r;
    // A caption keeps the whole line, "~" included, as its model and leaves every other field at
    // its default. The test comes before the bold test, so a caption is never bold.
    if (line.startsWith(u'~')) {
        r.Caption = true;
        r.Model = line;
        return r;
    }
    const qsizetype close = line.indexOf(u']');
    // Bold is worked out even for a line without "&". The size test keeps line[close + 1] inside
    // the line when "]" is its last character.
    r.Bold = close >= 0 && close + 1 < line.size() && line[close + 1] == u'\\';
    const qsizetype first = line.indexOf(u'&');
    // Without "&" the whole line is the model and the price label stays empty.
    if (first < 0) {
        r.Model = line;
        return r;
    }
    r.Model = line.left(first);
    const QString rest = line.mid(first + 1);
    // fields.value() gives an empty string for a field the line lacks, so a short line still reads
    // without an index error.
    const QStringList fields = rest.split(u'&');
    // Example: "Таврия&96500&грн" gives model "Таврия", rest "96500&грн", no "[", and price label
    // "96500 грн". A further "&" stays in the label, so "96500&грн&x" gives "96500 грн&x".
    if (!rest.contains(u'[')) {
        // Price, then everything after the second "&" (typically the currency).
        const qsizetype second = rest.indexOf(u'&');
        // trimmed() also drops the joining blank when the currency is missing: rest "96500" gives
        // "96500".
        r.PriceLabel = (fields.value(0) + u' ' + (second < 0 ? QString() : rest.mid(second + 1))).trimmed();
        return r;
    }
    // Example: "Модель&96500&грн&49&[x]" gives price label "96500 грн" and supplier code "49". The
    // code stays untrimmed; SupplierName trims it when it reads it.
    r.HasSupplier = true;
    r.PriceLabel = (fields.value(0) + u' ' + fields.value(1)).trimmed();
    r.SupplierCode = fields.value(2);
    return r;
}

QString NewVehicleMakeName(const QString& header)
{
    // Only the first "(" counts and blanks before it stay: "ЗАЗ (15)" gives "ЗАЗ " with its blank.
    const qsizetype open = header.indexOf(u'(');
    return open < 0 ? header : header.left(open);
}

bool ReadNewVehiclePrice(const QString& text, int* price, int* currency)
{
    // Only the first blank-separated word must read as a whole number. The currency is then looked
    // for in the whole text.
    const QString head = text.trimmed().section(u' ', 0, 0);
    int value = 0;
    if (!ReadBulletinWhole(head, &value)) {
        return false;
    }
    // The tests run in order on the lowered text, so "EURO" also counts, and a text holding both
    // "euro" and "грн" is euro. "10950 euro" gives 10950 and kCurrencyEuro; "31200 долларов США"
    // matches nothing and falls back to the dollar.
    const QString lower = text.toLower();
    *currency = lower.contains(QStringLiteral("euro"))  ? kCurrencyEuro
                : lower.contains(QStringLiteral("грн")) ? kCurrencyHryvnia
                : lower.contains(QStringLiteral("р.р")) ? kCurrencyRouble
                                                        : kCurrencyDollar;
    *price = value;
    return true;
}

bool RetranslateNewVehicles(BulletinGroups& groups, const QString& tablePath)
{
    // A table that does not load returns before anything is touched, so NewVehicles keeps its
    // earlier translation.
    const std::optional<TranslationTable> table = TranslationTable::load(tablePath);
    if (!table) {
        return false;
    }
    // Every line translated as a load translates it, into bytes the translated groups share.
    auto lines = std::make_shared<BulletinLines>();
    // NewVehiclesRussian is only read, so the command can run again from the same Russian lines
    // with another table.
    QList<PriceGroup> translated;
    translated.reserve(groups.NewVehiclesRussian.size());
    for (const PriceGroup& group : groups.NewVehiclesRussian) {
        // A group's first line is the number of lines stored so far: groups of 3 and 2 lines start
        // at 0 and at 3 in the shared store.
        const qsizetype first = qsizetype(lines->lines.size());
        for (qsizetype i = 0; i < group.size(); ++i) {
            const qsizetype start = lines->bytes.size();
            // The line's length is how far the shared byte buffer grew during this call, measured
            // from the start offset taken just before it.
            table->translate(group.bytes(i), &lines->bytes);
            lines->lines.push_back({quint32(start), quint32(lines->bytes.size() - start)});
        }
        translated.append(PriceGroup(lines, first, group.size()));
    }
    // The groups are replaced whole, only after every line has been translated.
    groups.NewVehicles = std::move(translated);
    return true;
}

} // namespace qvx
