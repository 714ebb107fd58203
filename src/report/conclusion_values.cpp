// The values of the case that the conclusion prints, named as the appraiser knows them, and which of them changed.
#include "report/conclusion_values.h"

#include "text/dates.h"
#include "text/float_format.h"
#include "valuation/market_value.h"

#include <QCoreApplication>

namespace qvx {

namespace {

// Price and coefficient fields go through FormatReal so they print as the conclusion's other reals
// do, while counts, years and volume use QString::number.
QString number(long double value)
{
    return FormatReal(value);
}

} // namespace

// The order and count of this list are a stored format. BuiltValuesOf pairs kept texts with it by
// position and rejects a kept group whose count differs. Adding, removing or reordering an entry
// makes every kept build read as none, or pairs its texts with the wrong names. Names are
// translated on each call, so lists built under different languages do not share names.
QList<ConclusionValue> ConclusionValuesOf(const CaseState& c)
{
    const VehicleRecord& v = c.Vehicle;
    const QuestionRecord& q = c.Question;
    return {
        {QCoreApplication::translate("ConclusionValues", "Номер заключения"), c.ai_AktN.str()},
        {QCoreApplication::translate("ConclusionValues", "Дата поступления"), FormatDate(c.ai_Postup)},
        {QCoreApplication::translate("ConclusionValues", "Вопрос"), q.aiVopros},
        {QCoreApplication::translate("ConclusionValues", "Марка"), v.aiMarka.str()},
        {QCoreApplication::translate("ConclusionValues", "Цвет"), v.aiColor.str()},
        {QCoreApplication::translate("ConclusionValues", "Регистрационный номер"), v.aiGosNomer.str()},
        {QCoreApplication::translate("ConclusionValues", "VIN"), v.aiVin.str()},
        {QCoreApplication::translate("ConclusionValues", "Год выпуска"), QString::number(v.aiGodVyp)},
        {QCoreApplication::translate("ConclusionValues", "Объем двигателя"), QString::number(v.aiV_dv)},
        {QCoreApplication::translate("ConclusionValues", "Владелец"), v.aiVladel.str()},
        {QCoreApplication::translate("ConclusionValues", "Дата осмотра"), FormatDate(q.dateOsmotr)},
        {QCoreApplication::translate("ConclusionValues", "Пробег"), QString::number(q.aiProbeg)},
        {QCoreApplication::translate("ConclusionValues", "Цена"), number(q.aiPrice)},
        {QCoreApplication::translate("ConclusionValues", "Гк"), number(q.aiGk)},
        {QCoreApplication::translate("ConclusionValues", "Св1"), number(q.aiSv1)},
        {QCoreApplication::translate("ConclusionValues", "Свр"), number(q.aiSvr)},
        {QCoreApplication::translate("ConclusionValues", "Фотографии"), QString::number(c.Photos.size())},
        {QCoreApplication::translate("ConclusionValues", "Рыночная стоимость"), FormatFixed(MarketValueOf(c).c, 2)},
        {QCoreApplication::translate("ConclusionValues", "ВТВ"), FormatFixed(LossOfValueOf(c).uts, 2)},
    };
}

QList<ConclusionValue> WithPhotosOf(QList<ConclusionValue> built, const CaseState& c)
{
    // Looked up with the same context and source text as in ConclusionValuesOf. If the two ever
    // differ, no entry matches and the list comes back unchanged.
    const QString photos = QCoreApplication::translate("ConclusionValues", "Фотографии");
    for (ConclusionValue& value : built) {
        if (value.name == photos) {
            value.text = QString::number(c.Photos.size());
        }
    }
    return built;
}

namespace {

const QByteArray kBuiltFrom = "{\\*\\qvxbuiltfrom";

} // namespace

QByteArray WithBuiltValues(const QByteArray& rtf, const QList<ConclusionValue>& values)
{
    const qsizetype end = rtf.lastIndexOf('}');
    // With no closing brace there is nothing to insert before. A group already present is left as
    // it is, so a second call with other values keeps the first group's values and adds no second
    // group.
    if (end < 0 || rtf.contains(kBuiltFrom)) {
        return rtf;
    }
    QByteArray group = kBuiltFrom;
    for (const ConclusionValue& value : values) {
        // Hex turns each text into one token of hex digits with no spaces or braces, so it cannot
        // break the group or the split on reading. An empty text would hex to nothing and vanish
        // in the split, so it is written as "-". Example: "ab" adds " 6162", "" adds " -".
        group += ' ' + (value.text.isEmpty() ? QByteArray("-") : value.text.toUtf8().toHex());
    }
    return rtf.left(end) + group + '}' + rtf.mid(end);
}

std::optional<QList<ConclusionValue>> BuiltValuesOf(const QByteArray& rtf)
{
    const qsizetype start = rtf.lastIndexOf(kBuiltFrom);
    // Hex tokens hold no brace, so the first '}' after the last marker is the one that closes the
    // group.
    const qsizetype end = start < 0 ? -1 : rtf.indexOf('}', start);
    if (end < 0) {
        return std::nullopt;
    }
    // simplified() drops the space after the marker and collapses runs of whitespace and line
    // breaks, so split(' ') yields one token per value. An empty group gives a single empty token,
    // which fails the count check below.
    const QList<QByteArray> texts =
        rtf.mid(start + kBuiltFrom.size(), end - start - kBuiltFrom.size()).simplified().split(' ');
    // A default case is used only for the names and the count; every text is overwritten below.
    QList<ConclusionValue> values = ConclusionValuesOf(CaseState());
    if (texts.size() != values.size()) {
        return std::nullopt;
    }
    for (qsizetype i = 0; i < values.size(); ++i) {
        values[i].text = texts[i] == "-" ? QString() : QString::fromUtf8(QByteArray::fromHex(texts[i]));
    }
    return values;
}

QStringList ChangedConclusionValues(const QList<ConclusionValue>& before, const QList<ConclusionValue>& after)
{
    QStringList changed;
    // Entries are paired by index up to the shorter list, so both lists must come from
    // ConclusionValuesOf in the same order. The label uses after's name, and an empty side shows
    // as a dash, e.g. "Цвет: — → белый".
    for (qsizetype i = 0; i < before.size() && i < after.size(); ++i) {
        if (before[i].text != after[i].text) {
            const auto shown = [](const QString& text) { return text.isEmpty() ? QStringLiteral("—") : text; };
            changed << QStringLiteral("%1: %2 → %3").arg(after[i].name, shown(before[i].text), shown(after[i].text));
        }
    }
    return changed;
}

QStringList ChangedConclusionValueNames(const QList<ConclusionValue>& before, const QList<ConclusionValue>& after)
{
    QStringList names;
    // Same index comparison as ChangedConclusionValues, so these names match its lines one for
    // one.
    for (qsizetype i = 0; i < before.size() && i < after.size(); ++i) {
        if (before[i].text != after[i].text) {
            names << after[i].name;
        }
    }
    return names;
}

} // namespace qvx
