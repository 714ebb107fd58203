// A synthetic bulletin of any size in the real record syntax, for the bulletin's tests and benchmarks.
#include "support/synthetic_bulletin.h"

#include "text/codepage.h"

#include <QList>
#include <QStringList>

#include <algorithm>
#include <random>

namespace qvx::test {

namespace {

// Every random draw goes through one seeded mt19937, so the same seed gives the same bulletin byte
// for byte; adding or removing a draw anywhere changes everything drawn after it.
class Generator {
public:
    explicit Generator(quint32 seed) : m_gen(seed) {}

    // `n` must be positive, since the draw is taken modulo `n`.
    int below(int n) { return static_cast<int>(m_gen() % static_cast<quint32>(n)); }
    // Both ends are included: between(2, 3) calls below(2) and gives 2 or 3.
    int between(int low, int high) { return low + below(high - low + 1); }
    // chance(30) is true for 30 of the 100 values below(100) can give.
    bool chance(int percent) { return below(100) < percent; }
    // The list must not be empty; each item is equally likely, so a repeated item is drawn more
    // often.
    template <typename T> const T& pick(const QList<T>& items) { return items[below(static_cast<int>(items.size()))]; }

    // A pronounceable name of a few syllables, Latin or Cyrillic, capitalised.
    QString name(bool cyrillic, int syllables)
    {
        static const QStringList latin = QStringLiteral("ka ro vel mi tan lo ser da no ex zu bri to gar").split(u' ');
        static const QStringList cyr = QStringLiteral("ка ро вел ми тан ло сер да но зу бри то гар маз").split(u' ');
        QString out;
        for (int i = 0; i < syllables; ++i) {
            out += pick(cyrillic ? cyr : latin);
        }
        // `syllables` must be at least 1; only the first letter is raised to capital.
        out[0] = out[0].toUpper();
        return out;
    }

private:
    std::mt19937 m_gen;
};

const QStringList kBodies = QStringLiteral("C U OF X SW L С Х c").split(u' ');
const QStringList kWearCoefficients = QStringLiteral("1 0.95 0.9 0.85").split(u' ');
const QStringList kDrives = {QStringLiteral("П"), QStringLiteral("З"), QStringLiteral("4"), QStringLiteral("п")};
const QStringList kEngineOils = {QStringLiteral("SAE 10W-40, полусинтетическое"),
                                 QStringLiteral("SAE 15W-40, минеральное"), QStringLiteral("SAE 5W-30, синтетическое"),
                                 QStringLiteral("SAE 5W-40, синтетическое")};
const QStringList kGearOils = {QStringLiteral("SAE 75W-90, GL-4"), QStringLiteral("SAE 80W-85, GL-4"),
                               QStringLiteral("SAE 85W-90, GL-5")};
const QStringList kCoolants = {QStringLiteral("Тосол А-40"), QStringLiteral("антифриз G12"),
                               QStringLiteral("антифриз G11")};
const QStringList kMods = {QStringLiteral("ABS"),   QStringLiteral("AC"),   QStringLiteral("PS"),
                           QStringLiteral("2 AB"),  QStringLiteral("4 AB"), QStringLiteral("ESP"),
                           QStringLiteral("AW`15"), QStringLiteral("ГБО")};
// ";" appears three times in six entries, so half of the year lists use it as their separator.
const QStringList kSeparators = {QStringLiteral(";"), QStringLiteral(";"), QStringLiteral(";"),
                                 QStringLiteral(","), QStringLiteral(" "), QStringLiteral(".")};
const QStringList kTruckWords = {QStringLiteral("бортовой"), QStringLiteral("самосвал"), QStringLiteral("тягач"),
                                 QStringLiteral("фургон")};
const QStringList kBusWords = {QStringLiteral("городской"), QStringLiteral("пригородный"),
                               QStringLiteral("микроавтобус")};

// One record's two lines for a make of the category (1 passenger, 2 trucks, 3 buses).
QString usedRecord(Generator& g, const QString& make, int category, int index)
{
    // The model name has one to three syllables, and is Cyrillic 30% of the time.
    QString model = g.name(g.chance(30), g.between(1, 3));
    if (category == 1) {
        // Passenger models get a " d.d" suffix, such as " 2.7"; trucks and buses get a word from
        // their category's list instead.
        model += QStringLiteral(" %1.%2").arg(g.between(1, 4)).arg(g.between(0, 9));
    } else {
        model += u' ' + g.pick(category == 2 ? kTruckWords : kBusWords);
    }
    if (g.chance(15)) {
        // Fifteen percent of models get a two-digit prefix from the record's index: index 107
        // gives "07=".
        model = QStringLiteral("%1=").arg(index % 100, 2, 10, QChar(u'0')) + model;
    }
    if (g.chance(5)) {
        model += QStringLiteral(" (E%1)").arg(g.between(10, 99));
    }
    // Trucks and buses are always diesel; passenger cars are diesel 30% of the time, and the first
    // field is "2" for diesel and "1" otherwise.
    const bool diesel = category != 1 || g.chance(30);
    const int cc = category == 1 ? g.between(900, 4500) : g.between(2400, 14800);
    // The displacement is split at the thousands with a blank: cc 1598 gives "1 598", and 14800
    // gives "14 800".
    const QString displacement = QStringLiteral("%1 %2").arg(cc / 1000).arg(cc % 1000, 3, 10, QChar(u'0'));
    const int curb = category == 1 ? g.between(780, 2600) : g.between(1800, 14000);
    // One record in twenty leaves both mass fields empty.
    const bool masses = !g.chance(5);
    const QStringList mileages = QStringLiteral("12.5 15 20 30 45 60").split(u' ');
    // The power follows the displacement: cc 1598 gives 106 plus 0 to 60.
    const int hp = cc / 15 + g.between(0, 60);
    QString line1 = u'(' + model + u')';
    // Passenger mileages are drawn from the first three entries, and other categories from entries
    // 2 to 5.
    const QStringList fields = {
        diesel ? QStringLiteral("2") : QStringLiteral("1"),
        displacement,
        masses ? QString::number(curb) : QString(),
        masses ? QString::number(curb + g.between(300, 9000)) : QString(),
        mileages[category == 1 ? g.below(3) : g.between(2, 5)],
        g.chance(90) ? g.name(false, 1).toUpper() + QString::number(g.between(100, 9999)) : QString(),
        g.chance(20) ? QStringLiteral("%1.%2").arg(hp).arg(g.below(10)) : QString::number(hp),
        g.chance(10) ? QString() : QStringLiteral("%1,%2").arg(hp * 735 / 1000).arg(g.below(10)),
        QString::number(g.pick(QList<int>{3, 4, 4, 4, 5, 6, 8})),
        g.pick(kBodies),
        g.pick(kDrives),
        g.chance(30) ? make : QString(),
        g.chance(70) ? QStringLiteral("0") : QString::number(g.between(1, 400)),
        QString::number(g.between(11, 30)),
    };
    for (const QString& f : fields) {
        line1 += u'(' + f + u')';
    }
    // Six percent of records get a remark wrapped in "~(" and ")~" after the last field.
    const bool remark = g.chance(6);
    if (remark) {
        line1 += QStringLiteral("~(Исполнение %1 приведенные ценовые значения необходимо уменьшить на %2%.)~")
                     .arg(g.name(false, 2))
                     .arg(g.between(2, 9));
    }

    // The second line opens with six brace groups; the third is empty 60% of the time.
    QString line2 = u'{' + g.pick(kEngineOils) + QStringLiteral("}{") + g.pick(kGearOils) + QStringLiteral("}{") +
                    (g.chance(40) ? QStringLiteral("Dexron III") : QString()) + QStringLiteral("}{") +
                    g.pick(kCoolants) + QStringLiteral("}{") + make + u' ' + g.name(false, 2) + QStringLiteral("}{") +
                    g.pick(kWearCoefficients) + u'}';
    // One record in a hundred has no year list at all.
    if (!g.chance(1)) {
        const int last = g.chance(80) ? 2011 : g.between(1995, 2010);
        // The last year is 2011 in 80% of records; the first year lies 2 to 30 years before it but
        // never before 1970. For last 2011 and a draw of 5, the list runs 2006 to 2011, giving six
        // "(year)(price)" pairs.
        const int first = std::max(1970, last - g.between(2, 30));
        const QString separator = g.pick(kSeparators);
        double price = g.between(300, 3000);
        for (int year = first; year <= last; ++year) {
            if (year > first) {
                line2 += separator;
            }
            line2 += QStringLiteral("(%1)(%2)").arg(year).arg(static_cast<int>(price));
            // Each year raises the price by 8% to 13%, and it is written truncated: 1000 becomes
            // 1080 to 1130.
            price *= 1.08 + g.below(6) / 100.0;
        }
    }
    // "&&&" always follows. Then comes an optional parenthesised list of one to four features,
    // which may repeat, then "!(n)" or "!(-)", then "#(n)".
    line2 += QStringLiteral("&&&");
    if (g.chance(40)) {
        QStringList mods;
        for (int k = g.between(1, 4); k > 0; --k) {
            mods.append(g.pick(kMods));
        }
        line2 += u'(' + mods.join(QStringLiteral(", ")) + u')';
    }
    line2 += g.chance(60) ? QStringLiteral("!(%1)").arg(g.between(4000, 90000)) : QStringLiteral("!(-)");
    line2 += QStringLiteral("#(%1)").arg(g.between(1, 3));
    // Both lines end in CRLF.
    return line1 + QStringLiteral("\r\n") + line2 + QStringLiteral("\r\n");
}

} // namespace

SyntheticBulletin makeSyntheticBulletin(quint32 seed, const SyntheticSize& size)
{
    Generator g(seed);
    SyntheticBulletin out;
    // At least one make is needed, since the balancing loop below steps modulo `makes`.
    const int makes = size.passengerMakes + size.truckMakes + size.busMakes;
    // Uneven makes: a few with hundreds of models, most with a few dozen; exactly the records asked for in all.
    QList<int> weights;
    int total = 0;
    for (int m = 0; m < makes; ++m) {
        // One make in twenty is heavy (weight 20 to 40); the rest weigh 1 to 9.
        const int w = g.chance(5) ? g.between(20, 40) : g.between(1, 9);
        weights.append(w);
        total += w;
    }
    QList<int> counts;
    int given = 0;
    for (int w : weights) {
        // Each make gets its share rounded down, but at least 1: 100 records with weights 30, 5
        // and 5 (total 40) give 75, 12 and 12, so 99 in all.
        counts.append(std::max(1, size.usedRecords * w / total));
        given += counts.last();
    }
    // The counts are adjusted one make at a time, round-robin, until they add up exactly; in the
    // example the first make is raised to 76. A count is never lowered below 1, so `usedRecords`
    // must be at least `makes`.
    for (int m = 0; given != size.usedRecords; m = (m + 1) % makes) {
        const int step = given < size.usedRecords ? 1 : (counts[m] > 1 ? -1 : 0);
        counts[m] += step;
        given += step;
    }

    QString used;
    for (int m = 0; m < makes; ++m) {
        // Makes are laid out by position: the first `passengerMakes` are category 1, the next
        // `truckMakes` are 2, and the rest are 3.
        const int category = m < size.passengerMakes ? 1 : (m < size.passengerMakes + size.truckMakes ? 2 : 3);
        // The records name the make without the maker's name in parentheses that the header may add.
        const QString make = g.name(g.chance(35), g.between(2, 3));
        // One truck make in five gets a parenthesised addition in its header only, while its
        // records keep the plain make.
        const QString header = category == 2 && g.chance(20) ? make + QStringLiteral(" (Горьковский завод)") : make;
        // The header is "[001Name][1]", with the 1-based index padded to three digits.
        used += QStringLiteral("[%1%2][%3]\r\n").arg(m + 1, 3, 10, QChar(u'0')).arg(header).arg(category);
        for (int k = 0; k < counts[m]; ++k) {
            used += usedRecord(g, make, category, k);
        }
    }
    // The text is encoded to cp1251, the encoding the bulletin reader takes.
    out.used = toCp1251(used);
    out.usedRecords = size.usedRecords;
    out.makes = makes;

    // New vehicles: groups of a header, "~" sub-heads and one priced line each.
    const QStringList currencies = {QStringLiteral("грн"), QStringLiteral("долларов США"), QStringLiteral("euro")};
    const QStringList heads = {QStringLiteral("Легковые автомобили %1, цены в гривнах"),
                               QStringLiteral("Легковые автомобили %1, цены в долларах США"),
                               QStringLiteral("Грузовые автомобили %1")};
    QString fresh;
    int lines = 0;
    // Each group holds newLines / newGroups lines, rounded down: 100 lines in 3 groups give 33
    // each, so `newLines` reports 99. With zero groups, the loop and its division never run.
    for (int group = 0; group < size.newGroups; ++group) {
        const QString make = g.name(g.chance(30), 2);
        fresh += QStringLiteral("[%1%2](15)\r\n").arg(group + 1, 3, 10, QChar(u'0')).arg(make);
        const int inGroup = size.newLines / size.newGroups;
        for (int k = 0; k < inGroup; ++k) {
            if (k % 8 == 0) {
                fresh += u'~' + g.pick(heads).arg(make) + QStringLiteral("\r\n");
            }
            QString line = QStringLiteral("%1 %2.%3 %4MT %5&%6&%7")
                               .arg(g.name(false, 2))
                               .arg(g.between(1, 4))
                               .arg(g.below(10))
                               .arg(g.between(5, 6))
                               .arg(g.name(false, 2))
                               .arg(g.between(8000, 160000))
                               .arg(g.pick(currencies));
            if (g.chance(30)) {
                // Thirty percent of lines get "&n&[dd.06.2011]", with n from 1 to 60 and the day
                // from 10 to 28.
                line += QStringLiteral("&%1&[%2.06.2011]").arg(g.between(1, 60)).arg(g.between(10, 28));
            }
            if (g.chance(10)) {
                // One line in ten ends in a backslash.
                line += u'\\';
            }
            fresh += line + QStringLiteral("\r\n");
            ++lines;
        }
    }
    out.fresh = toCp1251(fresh);
    out.newLines = lines;

    // The tables hold "key=value" lines. Their keys are phrases the generated text contains, such
    // as the truck header's addition, the oil kinds, the truck and bus words, and the new-vehicle
    // heads and currency.
    out.oldCarsTable = toCp1251(QStringLiteral("Горьковский завод=Горьківський завод\r\n"
                                               "полусинтетическое=напівсинтетичне\r\n"
                                               "минеральное=мінеральне\r\n"
                                               "синтетическое=синтетичне\r\n"
                                               "самосвал=самоскид\r\n"
                                               "бортовой=бортовий\r\n"
                                               "городской=міський\r\n"
                                               "пригородный=приміський\r\n"
                                               "микроавтобус=мікроавтобус\r\n"));
    out.newCarsTable = toCp1251(QStringLiteral("Легковые автомобили=Легкові автомобілі\r\n"
                                               "Грузовые автомобили=Вантажні автомобілі\r\n"
                                               "цены в гривнах=ціни в гривнях\r\n"
                                               "цены в долларах США=ціни в доларах США\r\n"
                                               "долларов США=доларів США\r\n"));
    return out;
}

} // namespace qvx::test
