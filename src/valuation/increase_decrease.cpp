// The additional increase / decrease Дз: its factor groups, the body-damage list of "Data\Corrozia.dat", the total,
// the settings the case keeps ("dss." keys) and the rows the report prints from it.
#include "valuation/increase_decrease.h"

#include "language/dictionary.h"
#include "platform/input_file.h"
#include "platform/program_paths.h"
#include "platform/save_file.h"
#include "text/codepage.h"
#include "text/float_format.h"
#include "valuation/market_value.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cmath>

namespace qvx {

namespace {

// Appendix 4 of the methodology, table 4.1: factors that raise the value.
const std::array<DsFactor, 5> kUp = {{
    {"Отсутствие коррозионных повреждений составных частей кузова легковых автомобилей", 10},
    {"Отсутствие повреждений лакокрасочного покрытия и следов восстановительного ремонта кузова", 5},
    {"Выполнен капитальный ремонт двигателя (не более чем за год до даты оценки)", 5},
    {"Выполнен капитальный ремонт кузова с полной окраской (не более чем за три года до даты оценки)", 15},
    {"Выполнена замена кузова на новый не более чем за пять лет до даты оценки", 30},
}};

// Table 4.2: the first group, one choice (index 0: none; its box takes no part).
const std::array<DsFactor, 4> kDown1 = {{
    {"Нет факторов", 15},
    {"КТС эксплуатировалось в режиме такси", 10},
    {"Легковые автомобили и автобусы специализированного назначения", 10},
    {"КТС использовался вне дорог общего пользования (не менее 30% пробега)", 10},
}};

// Table 4.2: the second group, several at once.
const std::array<DsFactor, 4> kDown2 = {{
    {"ТС имеет следы восстановления 3 и более деталей кузова", 10},
    {"ТС имеет следы восстановления менее 3 деталей кузова", 4},
    {"Наличие агрегатов и узлов, требующих ремонта (Следы подтекания масел и топлива; повышенная"
     "                                дымность, шумность, нарушение функциональных возможностей и т.д.)",
     10},
    {"Окраска ТС в цвета, не пользующиеся спросом", 1},
}};

const char* const kCorroziaCaption = "ТС имеет повреждения кузова";
const char* const kHalveTruckCaption =
    "Уменьшать значение Дз вдвое (для грузовых КТС, прицепов, полуприцепов и автобусов)";
const char* const kHalveTruckUkrainian =
    "Зменьшувати значення Дз вдвічі (для вантажних КТЗ, причепів, напівпричепів, автобусів)";

// The translation is applied only when a loaded translator is given; a null or unloaded one leaves
// the Russian text.
QString text(const char* russian, const LanguageLoader* translation)
{
    const QString t = QString::fromUtf8(russian);
    return translation && translation->isLoaded() ? translation->TranslateText(t) : t;
}

// The number of a text: "." or "," as the separator; false when it does not read.
bool number(const QString& t, double* value)
{
    return ParseDouble(t, value);
}

// The first `count` values of a ";" list, each into its box; `defaults` where the list runs out.
template <std::size_t N>
void readValues(const QString& list, const std::array<double, N>& maxima, std::array<double, N>& into)
{
    // Each pass takes the text before the next ";" (or the whole rest) and clamps it to its box.
    // Once the rest is blank, the remaining boxes take their maxima. Example with the second
    // group's maxima {10, 4, 10, 1}: "7;abc" gives 7, 0 (unreadable), 10, 1.
    QString rest = list;
    for (std::size_t i = 0; i < N; ++i) {
        const qsizetype semicolon = rest.indexOf(u';');
        if (rest.trimmed().isEmpty()) {
            into[i] = maxima[i];
            continue;
        }
        const QString head = semicolon < 0 ? rest : rest.left(semicolon);
        rest = semicolon < 0 ? QString() : rest.mid(semicolon + 1);
        double v = 0;
        into[i] = DsFactorBoxValue(number(head, &v) ? v : 0, maxima[i]);
    }
}

template <std::size_t N> QString writeValues(const std::array<double, N>& values)
{
    // Every value is followed by ";", the last one too, so readValues finds the same fields again.
    QString list;
    for (double v : values) {
        list += FormatReal(v) + u';';
    }
    return list;
}

// The box maxima of the increase group, which are also the defaults of values missing from a saved
// list.
std::array<double, 5> upMaxima()
{
    std::array<double, 5> m{};
    for (std::size_t i = 0; i < m.size(); ++i) {
        m[i] = kUp[i].maximum;
    }
    return m;
}

std::array<double, 3> down1Maxima()
{
    // Index 0 ("Нет факторов") has no box, so down1Values[k - 1] belongs to choice k.
    return {kDown1[1].maximum, kDown1[2].maximum, kDown1[3].maximum};
}

std::array<double, 4> down2Maxima()
{
    std::array<double, 4> m{};
    for (std::size_t i = 0; i < m.size(); ++i) {
        m[i] = kDown2[i].maximum;
    }
    return m;
}

// Bits 0 ... 30, the lines a case can keep checked.
constexpr quint32 kCheckableMask = (quint32(1) << (kDsLastCheckableLine + 1)) - 1;
// Bits 0 ... 19, the corrosion lines that increase item 1 clears.
constexpr quint32 kCorrosionMask = (quint32(1) << kDsCorrosionLines) - 1;

// Whether line i is ticked; a line past the bits (a list longer than the set holds) never is.
bool checked(quint32 bits, int i)
{
    // The i < 32 guard keeps the shift within the width of quint32.
    return i >= 0 && i < 32 && ((bits >> i) & 1U) != 0;
}

} // namespace

const std::array<DsFactor, 5>& DsUpFactors()
{
    return kUp;
}

const std::array<DsFactor, 4>& DsDown1Factors()
{
    return kDown1;
}

const std::array<DsFactor, 4>& DsDown2Factors()
{
    return kDown2;
}

// The truck caption is chosen by whether a loaded translator is present; the other texts go
// through text().
DsTexts DsFactorTexts(const LanguageLoader* translation)
{
    DsTexts t;
    for (std::size_t i = 0; i < kUp.size(); ++i) {
        t.up[i] = text(kUp[i].text, translation);
    }
    for (std::size_t i = 0; i < kDown1.size(); ++i) {
        t.down1[i] = text(kDown1[i].text, translation);
    }
    for (std::size_t i = 0; i < kDown2.size(); ++i) {
        t.down2[i] = text(kDown2[i].text, translation);
    }
    t.corrozia = text(kCorroziaCaption, translation);
    // The truck box's Ukrainian caption is the dialog's own, not the translation file's.
    t.halveTruck =
        QString::fromUtf8(translation && translation->isLoaded() ? kHalveTruckUkrainian : kHalveTruckCaption);
    return t;
}

// Example: the line "1.2 Крыло  2.5" gives percentText "2.5", percent 2.5 and name "Крыло".
// Trailing blanks go first, then leading digits, dots and blanks. An item shorter than three
// characters, or one whose percentage does not read or is negative, becomes Unreadable.
BodyDamageLines ReadBodyDamageLines(const QByteArray& fileBytes, const LanguageLoader* translation)
{
    BodyDamageLines lines;
    QList<QByteArray> raw = fileBytes.split('\n');
    // A final line break ends the last line; it starts none.
    if (!raw.isEmpty() && raw.last().isEmpty()) {
        raw.removeLast();
    }
    for (QByteArray bytes : raw) {
        if (bytes.endsWith('\r')) {
            bytes.chop(1);
        }
        BodyDamageLine line;
        line.text = fromCp1251(bytes);
        if (translation && translation->isLoaded()) {
            line.text = translation->TranslateText(line.text);
        }
        // An empty line gives a null character, so it stays a heading, the default kind.
        const QChar first = line.text.isEmpty() ? QChar() : line.text.front();
        if (first >= u'0' && first <= u'9') {
            line.percentText = line.text.right(3);
            // The name is what stands before the percentage.
            QString name = line.text.left(std::max<qsizetype>(0, line.text.size() - 3));
            while (name.endsWith(u' ')) {
                name.chop(1);
            }
            qsizetype start = 0;
            while (start < name.size() && (name[start].isDigit() || name[start] == u'.' || name[start] == u' ')) {
                ++start;
            }
            line.name = name.mid(start);
            line.kind = line.text.size() >= 3 && number(line.percentText, &line.percent) && line.percent >= 0
                            ? BodyDamageLine::Item
                            : BodyDamageLine::Unreadable;
        }
        lines.append(line);
    }
    return lines;
}

bool DsLineCheckable(const BodyDamageLines& lines, int index)
{
    // Checkability depends on the line's kind and on its index fitting the 31 bits the case keeps.
    return index >= 0 && index <= kDsLastCheckableLine && index < lines.size() &&
           lines[index].kind == BodyDamageLine::Item;
}

double DsFactorBoxValue(double value, double maximum)
{
    return SpinBoxValue(value, 1, 0, maximum);
}

double DsDamageBoxValue(double value)
{
    return SpinBoxValue(value, 3, 0, 200);
}

void LoadTotal(const DsSettings& s, int corroziaChecked, DsState& state)
{
    // Each field is masked or clamped to its control's range: five increase bits, a choice of 0
    // ... 3, four decrease bits and line bits 0 ... 30.
    state.up = s.aiCbUp & 0x1F;
    readValues(s.aiSedtUp, upMaxima(), state.upValues);
    state.down1 = std::clamp(s.aiCbDown1, 0, 3);
    readValues(s.aiSedtDown1, down1Maxima(), state.down1Values);
    state.down2 = s.aiCbDown2 & 0xF;
    readValues(s.aiSedtDown2, down2Maxima(), state.down2Values);
    state.lines = static_cast<quint32>(s.aiCbCorrozia) & kCheckableMask;
    // cbCorrozia is decided from the lines before they are cleared; with it unchecked no line
    // stays checked.
    state.corrozia = corroziaChecked < 0 ? state.lines != 0 : corroziaChecked > 0;
    if (!state.corrozia) {
        state.lines = 0;
    }
    state.corroziaValue = DsDamageBoxValue(s.aiSedtCorrozia);
}

void SaveTotal(const DsState& state, DsSettings& s)
{
    // cbCorrozia and the two halving boxes are not among these settings; only the groups, values,
    // line bits and damage box are written.
    s.aiCbUp = state.up;
    s.aiSedtUp = writeValues(state.upValues);
    s.aiCbDown1 = state.down1;
    s.aiSedtDown1 = writeValues(state.down1Values);
    s.aiCbDown2 = state.down2;
    s.aiSedtDown2 = writeValues(state.down2Values);
    s.aiCbCorrozia = static_cast<int>(state.lines & kCheckableMask);
    s.aiSedtCorrozia = state.corroziaValue;
}

void ActivateDs(DsState& state, const DsSettings& settings, int yearMade, bool domestic, int valuationYear,
                int halveOldSaved)
{
    // Example at valuation year 2010 for a vehicle made in 2004 (age 6): a domestic one keeps the
    // increase group, a foreign one has it disabled, and cb8year stays hidden.
    const int age = valuationYear - yearMade;
    state.upEnabled = !((age <= 5 && domestic) || (age <= 7 && !domestic));
    // "старше 8 лет": the methodology's rule of 2011 for vehicles made in 2003 or before, counted at any date.
    state.halveOldShown = age >= 8;
    // A hidden box halves nothing, whatever a younger valuation date left of an older one.
    state.halveOld = state.halveOldShown && halveOldSaved != 0;
    // The form's 10 for the taxi and special-purpose factors replaces the case model's 5 of a new case only: a
    // confirmed Дз comes back as it was set.
    if (settings.aiSedtDown1 == QString::fromUtf8(kDsDown1Default)) {
        state.down1Values[1] = 10;
        state.down1Values[2] = 10;
    }
}

double BodyDamagePercent(const DsState& state, const BodyDamageLines& lines, bool* capped)
{
    // The sum is taken in extended precision. Example: lines of 10, 15 and 12 give 37; with
    // LMDCheckBox1 that is 18.5, while without any halving 37 is cut to 30 and *capped is set.
    Extended p = 0;
    for (int i = 0; i <= kDsLastCheckableLine && i < lines.size(); ++i) {
        if (checked(state.lines, i) && DsLineCheckable(lines, i)) {
            p += lines[i].percent;
        }
    }
    if (state.halveTruck) {
        p /= 2;
    }
    if (state.halveOld) {
        p /= 2;
    }
    const bool over = p > kDsDamageCap;
    if (capped) {
        *capped = over;
    }
    return DsDamageBoxValue(static_cast<double>(over ? kDsDamageCap : p));
}

DsTotal ComputeDsTotal(DsState& state, const BodyDamageLines& lines)
{
    // The state is changed here: with increase item 1 checked, corrosion lines are dropped and the
    // damage box recomputed before it is subtracted. This also happens while the increase group is
    // disabled. Example: item 1 at 10, choice 1 at 10, second-group item 4 at 1 and damage 5 give
    // 10 − 10 − 1 − 5 = −6.
    DsTotal r;
    Extended s = 0;
    if (state.up > 0 && state.upEnabled) {
        for (int i = 0; i < 5; ++i) {
            if (checked(state.up, i)) {
                s += state.upValues[i];
            }
        }
    }
    // damageCapped is set only on this path; otherwise it stays false.
    if (checked(state.up, 0) && (state.lines & kCorrosionMask) != 0) {
        state.lines &= ~kCorrosionMask;
        state.corroziaValue = BodyDamagePercent(state, lines, &r.damageCapped);
    }
    if (state.down1 >= 1 && state.down1 <= 3) {
        s -= state.down1Values[state.down1 - 1];
    }
    for (int j = 0; j < 4; ++j) {
        if (checked(state.down2, j)) {
            s -= state.down2Values[j];
        }
    }
    r.damage = state.corrozia ? state.corroziaValue : 0;
    s -= r.damage;
    r.total = s;
    // The warning is due only outside ±30; exactly −30 or 30 draws none.
    r.beyondLimit = s < -kDsWarningLimit || s > kDsWarningLimit;
    return r;
}

QString DsTotalLabel(Extended total)
{
    return QCoreApplication::translate("IncreaseDecrease", "ИТОГО: ") + FormatReal(total) + QStringLiteral(" %");
}

QString DsBeyondLimitMessage()
{
    return QCoreApplication::translate(
        "IncreaseDecrease", "Величина Дс слишком большая. Советуем произвести калькуляцию дополнительного ремонта.");
}

QString DsDamageCapMessage()
{
    return QCoreApplication::translate(
        "IncreaseDecrease", "Величина уменьшения стоимости от коррозионных повреждений не может быть больше 30%.");
}

void SetDsCorrozia(DsState& state, bool on)
{
    // Turning cbCorrozia on does not recompute the damage box; a later SetDsLine or ComputeDsTotal
    // does.
    state.corrozia = on;
    if (!on) {
        // Every line goes, and with the lines their sum.
        state.lines = 0;
        state.corroziaValue = 0;
    }
    if (checked(state.up, 0)) {
        state.lines &= ~kCorrosionMask;
    }
}

bool SetDsLine(DsState& state, const BodyDamageLines& lines, int index, bool on, bool* capped)
{
    // A line that cannot be checked leaves the state as it was, cbCorrozia included.
    if (!DsLineCheckable(lines, index)) {
        return false;
    }
    if (on) {
        state.lines |= quint32(1) << index;
    } else {
        state.lines &= ~(quint32(1) << index);
    }
    // Unchecking a line also turns cbCorrozia on; the new sum then goes into the damage box.
    if (!state.corrozia) {
        state.corrozia = true;
    }
    state.corroziaValue = BodyDamagePercent(state, lines, capped);
    return true;
}

bool SetDsDown2(DsState& state, int items)
{
    const int before = state.down2;
    int v = items & 0xF;
    bool parts = false;
    // Example: with nothing checked before and items 3 (1 and 2 together), the first test removes
    // item 2, so item 1 wins and the parts dialog is due. With item 1 checked before, the same 3
    // keeps only item 2.
    if (checked(v, 0) && !checked(before, 0)) {
        v &= ~2;
        parts = true;
    }
    if (checked(v, 1) && !checked(before, 1)) {
        v &= ~1;
        parts = true;
    }
    state.down2 = v;
    return parts;
}

DsRows BuildDsRows(const DsState& state, const BodyDamageLines& lines, const DsTexts& texts, const QStringList& parts,
                   bool ukr, const QStringList& dictionary)
{
    const QString sep = QStringLiteral("&&&");
    auto T = [&](const char* phrase) { return Translate(QString::fromUtf8(phrase), ukr, dictionary); };
    DsRows rows;
    // "&&& &&&" gives a heading row empty value columns.
    rows.lines << T("Факторы повышения стоимости:") + QStringLiteral("&&& &&&");
    // Factors of a disabled group do not count, and so they are not listed either.
    if (state.up > 0 && state.upEnabled) {
        for (int i = 0; i < 5; ++i) {
            if (checked(state.up, i)) {
                rows.lines << texts.up[i] + sep + FormatReal(state.upValues[i]) + sep + FormatReal(kUp[i].maximum);
            }
        }
    }
    rows.lines << T("Факторы понижения стоимости:") + QStringLiteral("&&& &&&");
    if (state.down1 >= 1 && state.down1 <= 3) {
        // The text is indexed by the choice itself, where 0 is "Нет факторов", while its value
        // sits at choice − 1.
        rows.lines << texts.down1[state.down1] + sep + FormatReal(state.down1Values[state.down1 - 1]) + sep +
                          FormatReal(kDown1[state.down1].maximum);
    }
    for (int j = 0; j < 4; ++j) {
        if (checked(state.down2, j)) {
            rows.lines << texts.down2[j] + sep + FormatReal(state.down2Values[j]) + sep + FormatReal(kDown2[j].maximum);
        }
    }

    // The body-damage table: a heading only above a checked item of its own part of the list.
    for (int i = 0; i < lines.size(); ++i) {
        const BodyDamageLine& line = lines[i];
        if (line.kind == BodyDamageLine::Heading) {
            bool used = false;
            // The scan runs to the next heading; unreadable lines inside it do not end the scan
            // but cannot mark the heading as used.
            for (int k = i + 1; k < lines.size() && lines[k].kind != BodyDamageLine::Heading; ++k) {
                used = used || (checked(state.lines, k) && DsLineCheckable(lines, k));
            }
            if (used) {
                rows.summary << line.text + QStringLiteral("&&& &&& ");
            }
        } else if (checked(state.lines, i) && DsLineCheckable(lines, i)) {
            // The rows show the lines' own percentages: only the age halves them, as the methodology's note says.
            const double accepted = state.halveOld ? line.percent / 2 : line.percent;
            // Example: a 2.5 line with cb8year prints the accepted value 1.25 beside its normative
            // "2.5".
            rows.summary << line.name.toLower() + sep + FormatReal(accepted) + sep + line.percentText;
        }
    }

    if (state.corrozia) {
        for (int i = 0; i < lines.size(); ++i) {
            if (checked(state.lines, i) && DsLineCheckable(lines, i)) {
                const QString name = lines[i].name.toLower();
                // Only the first finding carries the cbCorrozia caption, e.g. "ТС имеет
                // повреждения кузова крыло", then "дверь".
                rows.damageList << (rows.damageList.isEmpty() ? texts.corrozia + u' ' + name : name);
            }
        }
    }
    if (state.down2 <= 3) {
        const QString prefix = T("КТС имеет следы восстановления ");
        for (const QString& part : parts) {
            if (!part.trimmed().isEmpty()) {
                rows.damageList << prefix + part;
            }
        }
    }
    return rows;
}

DsReference LoadDsReference(bool ukr, QString* missing, const QString& listPath)
{
    DsReference r;
    // The translation file is loaded only in Ukrainian mode; otherwise null is passed and the
    // Russian texts stay.
    LanguageLoader translation(LanguageLoader::lofPartialReplace);
    if (ukr) {
        translation.load(TranslationFilePath(QString::fromLatin1(kDsTranslationFile)));
    }
    r.texts = DsFactorTexts(ukr ? &translation : nullptr);
    const QString path = listPath.isEmpty() ? ProgramPaths::resolve(QString::fromLatin1(kBodyDamageFile)) : listPath;
    QByteArray bytes;
    // The texts are returned even when the list cannot be read; lines then stay empty and listRead
    // false.
    if (!ReadInputText(path, InputKind::Table, &bytes, missing)) {
        return r;
    }
    r.lines = ReadBodyDamageLines(bytes, ukr ? &translation : nullptr);
    r.listRead = true;
    return r;
}

void RebuildDsAfterLoad(CaseState& c, const DsReference& reference, bool ukr, const QStringList& dictionary)
{
    // Order matters: halveTruck is set before ActivateDs and ComputeDsTotal, so the recomputed
    // damage sum sees both halvings. The total returned is dropped, so the stored aiDs stays. A
    // vehicle counts as domestic when aiOtech is 0.
    QuestionRecord& v = c.Question;
    DsState state;
    LoadTotal(v.dss, c.Calc.DsCorroziaChecked, state);
    state.halveTruck = c.Calc.DsHalveTruck;
    ActivateDs(state, v.dss, c.Vehicle.aiGodVyp, c.Vehicle.aiOtech == 0, ValuationYear(c), c.Calc.DsHalveOld);
    ComputeDsTotal(state, reference.lines);
    const DsRows rows = BuildDsRows(state, reference.lines, reference.texts, c.Sources.DamageParts, ukr, dictionary);
    v.DsLines = rows.lines;
    v.DsSummary = rows.summary;
    c.Sources.DamageList = rows.damageList;
    v.aiDsCorrozia = state.corrozia ? state.corroziaValue : 0;
}

} // namespace qvx
