// How the vehicle's year and engine displacement were determined, the inspection sentence's pieces and the own
// category: the routines behind the year, displacement, inspection and category dialogs.
#include "valuation/identification.h"

#include "text/dates.h"
#include "text/extended.h"
#include "text/float_format.h"
#include "text/number_words.h"

#include <QCoreApplication>
#include <QDate>

#include <climits>
#include <numbers>

namespace qvx {

// Accepts an optional sign and then at least one decimal digit, after trimming blanks. The digit
// check runs before toLongLong, so "1e3", "0x10" or "1 000" fail. Example: " -42 " gives -42, a
// lone "+" gives none, and "3000000000" reads as a long long but exceeds INT_MAX, so it gives
// none.
std::optional<int> ParseWholeNumber(const QString& text)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) {
        ++i;
    }
    if (i == t.size()) {
        return std::nullopt;
    }
    for (qsizetype k = i; k < t.size(); ++k) {
        if (t[k] < u'0' || t[k] > u'9') {
            return std::nullopt;
        }
    }
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    // ok is false when the digits overflow even a long long; the range check then narrows the
    // result to int.
    if (!ok || n < INT_MIN || n > INT_MAX) {
        return std::nullopt;
    }
    return static_cast<int>(n);
}

double FirstOfJanuary(int year)
{
    // Uses the scale of DaysFromDate, so the result compares directly with other day counts such
    // as aiYearRegDate.
    return DaysFromDate(QDate(year, 1, 1));
}

// ---- Year of manufacture ----

std::optional<int> ChooseYearByVin(VehicleRecord& v, const VinYearTable& table, const QString& vin)
{
    const VinYearTable::Lookup found = table.lookupVin(vin);
    // The character is kept only when a year came back; a failed lookup empties aiYearBasis.
    v.aiYearBasis = found.year ? found.character : QString();
    return found.year;
}

QString VinYearErrorText()
{
    return QCoreApplication::translate("Identification", "Ошибка при обработке Vin-кода.");
}

void ApplyRegistrationDate(VehicleRecord& v, double date)
{
    // The date is stored whatever it is, but aiGodVyp changes only when the day count maps to a
    // valid date; otherwise the previous year stays.
    v.aiYearRegDate = date;
    const QDate d = DateFromDays(date);
    if (d.isValid()) {
        v.aiGodVyp = d.year();
    }
}

void ApplyYearOther(VehicleRecord& v, int index, const QString& itemText, const QString& otherText)
{
    // Index 5 stores the typed text instead of the item's caption; the index is stored in every
    // case so the choice can be shown again.
    v.aiYearBasis = index == kOtherDocument ? otherText : itemText;
    v.aiYearBasisIndex = index;
}

void ApplyYearDialog(VehicleRecord& v, int method, int year, const QString& vin)
{
    v.aiYearMethod = method;
    v.aiGodVyp = year;
    v.aiVin = vin; // a text of 30: the rest is cut
}

// ---- Engine displacement ----

std::optional<int> DisplacementFromBore(const QString& d, const QString& s, const QString& i)
{
    // Bores and strokes are measured to fractions of a millimetre ("81.5"); the cylinders are counted.
    long double bore = 0;
    long double stroke = 0;
    const std::optional<int> cylinders = ParseWholeNumber(i);
    // Written as !(x > 0), so a NaN bore or stroke is turned down as well as zero or a negative
    // value.
    if (!ParseReal(d, &bore) || !ParseReal(s, &stroke) || !cylinders || !(bore > 0) || !(stroke > 0) ||
        *cylinders <= 0) {
        return std::nullopt;
    }
    // The swept volume of i cylinders: π·d²/4 mm² times S mm, in cm³ (1000 mm³ each).
    const Extended b = bore;
    // Example: d = 76, S = 88, i = 4 gives π·5776·88·4/4000 = π·508.288 ≈ 1596.83, which rounds to
    // 1597.
    const Extended v =
        roundHalfEven(std::numbers::pi_v<Extended> * b * b * Extended(stroke) * Extended(*cylinders) / 4000.0L);
    // The negated comparison also turns down a NaN or infinite product, whose cast to int would be
    // undefined.
    if (!(v <= INT_MAX)) {
        return std::nullopt;
    }
    return static_cast<int>(v);
}

QString DisplacementLabel(int v)
{
    return QString::number(v) + QStringLiteral("(куб. см.)");
}

QString DisplacementInputErrorText()
{
    return QCoreApplication::translate("Identification", "Ошибка при вводе параметров. Проверьте правильность ввода.");
}

QString DisplacementWriteErrorText()
{
    return QCoreApplication::translate("Identification", "Ошибка при записи объема двигателя");
}

void PrepareDisplacementModel(VehicleRecord& v)
{
    // Only boxes 3 and 4 (indices 2 and 3) are refreshed from the record; the other five keep the
    // texts of the last confirmed model dialog.
    v.aiObDvText[2] = QString::number(v.aiV_dv);
    v.aiObDvText[3] = v.aiEngineText;
}

bool ApplyDisplacementModel(VehicleRecord& v, const std::array<QString, 7>& boxes)
{
    // The volume is checked before anything is written, so a bad third box leaves aiObDvText and
    // aiV_dv as they were.
    const std::optional<int> volume = ParseWholeNumber(boxes[2]);
    if (!volume) {
        return false;
    }
    v.aiObDvText = boxes;
    v.aiV_dv = *volume;
    return true;
}

void PrepareDisplacementBore(VehicleRecord& v)
{
    // Only box 1 is refreshed; d, S and i keep their last confirmed texts.
    v.aiObDvText[0] = QString::number(v.aiV_dv);
}

bool ApplyDisplacementBore(VehicleRecord& v, const QString& vText, const QString& d, const QString& s, const QString& i)
{
    // The same order as the model dialog: nothing is written unless V reads.
    const std::optional<int> volume = ParseWholeNumber(vText);
    if (!volume) {
        return false;
    }
    v.aiObDvText[0] = vText;
    v.aiObDvText[1] = d;
    v.aiObDvText[2] = s;
    v.aiObDvText[3] = i;
    v.aiV_dv = *volume;
    return true;
}

int DisplacementMediumChoice(const QString& text7)
{
    // Only the exact text "0" means oil; " 0" or an empty text counts as air.
    return text7 == u"0" ? 0 : 1;
}

int DisplacementOtherChoice(const QString& text1, int current)
{
    // Example: "3" gives 3, "7" or "-1" keeps current, "abc" gives 0.
    const std::optional<int> n = ParseWholeNumber(text1);
    if (!n) {
        return 0;
    }
    return *n >= 0 && *n <= kOtherDocument ? *n : current;
}

void ApplyDisplacementOther(VehicleRecord& v, int index, const QString& itemText, const QString& otherText)
{
    // The index goes to box 1 as text and the document's text to box 7; DisplacementOtherChoice
    // reads box 1 back.
    if (index == kOtherDocument) {
        v.aiObDvText[6] = otherText;
        v.aiObDvText[0] = QString::number(kOtherDocument);
    } else {
        v.aiObDvText[0] = QString::number(index);
        v.aiObDvText[6] = itemText;
    }
}

bool ApplyDisplacementDialog(VehicleRecord& v, int method, const QString& text)
{
    // The method is stored before the volume is parsed, so a failed read still changes
    // aiObDvSposob.
    v.aiObDvSposob = method;
    const std::optional<int> volume = ParseWholeNumber(text);
    if (!volume) {
        return false;
    }
    v.aiV_dv = *volume;
    return true;
}

// ---- Inspection ----

InspectionTexts InspectionDialogTexts(const UiTextTable& table, bool ukr)
{
    // In Ukrainian mode piece n comes from table line b + n, with its Russian text passed along.
    // The preposition and the standard-insert caption go through Qt's translator instead of the
    // table.
    const int b = kBaseInspection;
    // In Russian mode the table is empty and every line gives its Russian text.
    auto line = [&](int n, const char* russian) {
        const QString r = QString::fromUtf8(russian);
        return ukr ? table.line(b + n, r) : r;
    };
    InspectionTexts t;
    t.caption = line(0, "Формулировка факта осмотра ТС");
    t.lead = line(1, "Осмотр транспортного средства производился ");
    t.preposition = QCoreApplication::translate("Identification", "в");
    t.timesOfDay = {line(2, "светлое"), line(3, "темное")};
    t.timeOfDayTail = line(4, "время суток при ");
    t.lightings = {line(5, "естественном"), line(6, "искусственном")};
    t.lightingTail = line(7, "освещении ");
    t.places = {line(8, "на территории"), line(9, "в гараже"), line(10, "на смотровой площадке")};
    t.presence = line(11, "в присутствии");
    t.persons = line(12, "гр. Иванова И.И.");
    t.insert = line(13, "Вставить в выходной документ формулировку об осмотре ТС");
    t.insertStandard = QCoreApplication::translate("Identification", "Вставить стандартную формулировку осмотра");
    t.set = line(14, "Установить");
    t.exit = line(15, "Выйти");
    return t;
}

QString InspectionLongDate(double days, bool ukr)
{
    // An invalid day count gives an empty text. The year is zero-padded to four digits, so 987
    // prints as "0987".
    const QDate d = DateFromDays(days);
    if (!d.isValid()) {
        return {};
    }
    return QString::number(d.day()) + u' ' + MonthGenitive(d.month(), ukr ? Language::Ukrainian : Language::Russian) +
           u' ' + QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'));
}

} // namespace qvx
