// Equipment options: the equipment file's groups and lines, the value of an option for a model year, the case's
// list of present options and its sum, the option vocabulary and the modification lists of bulletin records.
#include "bulletin/equipment.h"

#include "bulletin/bulletin_record.h"
#include "bulletin/equipment_tables.h"
#include "case/report_sources.h"
#include "container/named_streams.h"
#include "language/language_loader.h"
#include "platform/program_paths.h"
#include "text/codepage.h"
#include "text/extended.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace qvx {

namespace {

// The width of the applicability column of the price list: the value starts in column 21.
constexpr int kApplicabilityWidth = 20;
// Codes of the explanation rows and the modification rows are padded to these widths, and
// ExplanationCode reads back the first 5 characters. Make names are compared only up to 255
// characters, both in FindEquipmentGroup and in CheckEquipmentData.
constexpr int kExplanationCodeWidth = 5;
constexpr int kModificationCodeWidth = 7;
constexpr int kMakeNameLength = 255;

// The whole number of a text with its blanks removed; false when it is not one.
bool wholeNumber(QString text, long long* value)
{
    // Blanks anywhere are dropped, so "1 000" reads as 1000; signs and other characters fail. At
    // most 18 digits are accepted, which keeps v below 10^18 and so within long long.
    text.remove(u' ');
    if (text.isEmpty() || text.size() > 18) {
        return false;
    }
    long long v = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9') {
            return false;
        }
        v = v * 10 + (c.unicode() - u'0');
    }
    *value = v;
    return true;
}

// The stored value of an item ("   399 ", the number right-aligned after ":") with another number in its
// place, right-aligned the same way: the blanks before it give way to a longer number, down to one.
QString withValue(const QString& stored, int value)
{
    // Example: "   399 " with 1234 keeps the trailing blank, finds the digits at 3..5, chops one
    // leading blank and gives "  1234 "; with 5 it adds two blanks and gives "     5 ". A lead of
    // blanks is never chopped below one character.
    const QString digits = QString::number(value);
    qsizetype end = stored.size();
    while (end > 0 && stored[end - 1] == u' ') {
        --end;
    }
    qsizetype start = end;
    while (start > 0 && stored[start - 1] != u' ') {
        --start;
    }
    QString lead = stored.left(start);
    const qsizetype grow = digits.size() - (end - start);
    if (grow > 0) {
        lead.chop(std::min(grow, std::max<qsizetype>(lead.size() - 1, 0)));
    } else {
        lead += QString(-grow, u' ');
    }
    return lead + digits + stored.mid(end);
}

QString padded(const QString& text, int width)
{
    return text.size() >= width ? text : text + QString(width - text.size(), u' ');
}

// Only the Latin letters a-z upper-cased, as the code lookup compares.
QString latinUpper(QString text)
{
    // Cyrillic letters and every other character are left unchanged, unlike QString::toUpper.
    for (QChar& c : text) {
        if (c >= u'a' && c <= u'z') {
            c = QChar(c.unicode() - u'a' + u'A');
        }
    }
    return text;
}

QString mapLookAlikes(QString text)
{
    // Each character found in kLookAlikeCyrillic is replaced by the character at the same index of
    // kLookAlikeLatin, so the two tables are parallel.
    const QStringView cyrillic(kLookAlikeCyrillic);
    for (QChar& c : text) {
        const qsizetype i = cyrillic.indexOf(c);
        if (i >= 0) {
            c = QChar(kLookAlikeLatin[i]);
        }
    }
    return text;
}

// The section texts of a line: between the first "#" and the "!" after it, each up to its ";" (a last one
// without ";" counts too).
QStringList sectionsOf(const QString& line)
{
    // Without "!" the sections run to the end of the line. A trailing empty piece left by the last
    // ";" is dropped: "#A;B;!" gives "A" and "B".
    const qsizetype hash = line.indexOf(u'#');
    if (hash < 0) {
        return {};
    }
    qsizetype end = line.indexOf(u'!', hash + 1);
    if (end < 0) {
        end = line.size();
    }
    QStringList sections = line.mid(hash + 1, end - hash - 1).split(u';');
    if (!sections.isEmpty() && sections.last().trimmed().isEmpty()) {
        sections.removeLast();
    }
    return sections;
}

// The name of a section: between its "(" and the first ")" after it; false when it has none.
bool sectionName(const QString& section, QString* name, qsizetype* after)
{
    // The name starts after the first "(" anywhere in the section, and `after` points just past
    // its ")", where PriceRows starts looking for variants.
    const qsizetype open = section.indexOf(u'(');
    const qsizetype close = open < 0 ? -1 : section.indexOf(u')', open + 1);
    if (close < 0) {
        return false;
    }
    *name = section.mid(open + 1, close - open - 1);
    *after = close + 1;
    return true;
}

// Whether `code` stands in `text` as a whole word: the characters around it are blanks, commas or the ends.
bool containsWord(const QString& text, const QString& code)
{
    if (code.isEmpty()) {
        return false;
    }
    // Example: "CD" is a word of "AB, CD" but not of "ABCD" or "CDE". Every occurrence is tried,
    // so a whole one is still found after an earlier embedded one.
    const auto separator = [](QChar c) { return c == u' ' || c == u','; };
    for (qsizetype at = text.indexOf(code); at >= 0; at = text.indexOf(code, at + 1)) {
        const qsizetype end = at + code.size();
        if ((at == 0 || separator(text[at - 1])) && (end >= text.size() || separator(text[end]))) {
            return true;
        }
    }
    return false;
}

// The codes as the lookup compares them, built once.
const std::vector<QString>& comparableCodes()
{
    // The vector keeps the order of OptionCodeTable, so DescribeOption takes the description from
    // the table row with the same index. Codes get the same look-alike mapping and Latin
    // upper-casing as the text they are compared with.
    static const std::vector<QString> codes = [] {
        std::vector<QString> out;
        out.reserve(OptionCodeTable.size());
        for (const OptionCode& row : OptionCodeTable) {
            out.push_back(latinUpper(mapLookAlikes(QString::fromUtf16(row.code))));
        }
        return out;
    }();
    return codes;
}

const std::vector<QString>& upperExclusions()
{
    // Exclusions are compared with the whole trimmed option text upper-cased, so only an exact
    // match counts, not a part.
    static const std::vector<QString> texts = [] {
        std::vector<QString> out;
        for (const char16_t* text : OptionExclusionList) {
            out.push_back(QString::fromUtf16(text).toUpper());
        }
        return out;
    }();
    return texts;
}

} // namespace

// --- The equipment file ---------------------------------------------------------------------------------------

QString EquipmentFile(bool ukr)
{
    return ukr ? QStringLiteral("data\\cdatau.dat") : QStringLiteral("data\\cdata.dat");
}

QString EquipmentStream(bool ukr)
{
    return ukr ? QStringLiteral("cdatau") : QStringLiteral("cdata");
}

QList<EquipmentGroup> ReadEquipmentGroups(const QStringList& lines)
{
    QList<EquipmentGroup> groups;
    for (const QString& line : lines) {
        // A line starting with "[" opens a group whose first element is its name (up to the "]",
        // or the rest of the line without one). Lines before the first header belong to no group
        // and are dropped.
        if (line.startsWith(u'[')) {
            const qsizetype close = line.indexOf(u']');
            groups.append(EquipmentGroup{close < 0 ? line.mid(1) : line.mid(1, close - 1)});
        } else if (!groups.isEmpty()) {
            groups.last().append(line);
        }
    }
    return groups;
}

EquipmentData LoadEquipment(bool ukr, const QString& key)
{
    EquipmentData data;
    const QString path = ProgramPaths::resolve(EquipmentFile(ukr));
    // A missing file gives empty data with no error; a file that cannot be read gives no groups
    // and the container's message in Error.
    if (!QFileInfo::exists(path)) {
        return data;
    }
    NamedStreams file;
    file.Key = key;
    if (!file.LoadFromFile(path, InputKind::Table)) {
        data.Error = file.userMessage();
        return data;
    }
    data.Groups = ReadEquipmentGroups(SplitBulletinLines(file.GetStream(EquipmentStream(ukr))));
    return data;
}

const EquipmentGroup* FindEquipmentGroup(const EquipmentData& data, const QString& make)
{
    // The first group whose name equals the make's first 255 characters is returned; nullptr when
    // none does.
    const QString name = make.left(kMakeNameLength);
    for (const EquipmentGroup& group : data.Groups) {
        if (group.value(0) == name) {
            return &group;
        }
    }
    return nullptr;
}

// --- Equipment lines --------------------------------------------------------------------------------------------

QString EquipmentLineModel(const QString& line)
{
    // The model is the text between the first "{" and the next "}", and the identifier is the text
    // between the first "(" and the next ")"; either is empty when not closed.
    const qsizetype open = line.indexOf(u'{');
    const qsizetype close = open < 0 ? -1 : line.indexOf(u'}', open + 1);
    return close < 0 ? QString() : line.mid(open + 1, close - open - 1);
}

QString EquipmentLineId(const QString& line)
{
    const qsizetype open = line.indexOf(u'(');
    const qsizetype close = open < 0 ? -1 : line.indexOf(u')', open + 1);
    return close < 0 ? QString() : line.mid(open + 1, close - open - 1);
}

void NormaliseEquipmentGroup(EquipmentGroup& group)
{
    for (qsizetype i = 1; i + 1 < group.size(); ++i) {
        const QString& first = group[i];
        const QString& second = group[i + 1];
        if (!first.contains(u'{') || !second.contains(u'{') ||
            EquipmentLineModel(first) != EquipmentLineModel(second)) {
            continue;
        }
        const qsizetype hash = first.indexOf(u'#');
        if (hash < 0) {
            continue;
        }
        const auto options = [](const QString& line) {
            const qsizetype h = line.indexOf(u'#');
            if (h < 0) {
                return QString();
            }
            const qsizetype bang = line.indexOf(u'!', h + 1);
            return line.mid(h + 1, bang < 0 ? -1 : bang - h - 1);
        };
        group[i] = first.left(hash + 1) + options(first) + options(second) + u'!';
        group.removeAt(i + 1);
    }
    // Sections whose name is empty, "()", are removed from lines that contain "()", while a
    // section with no name at all is kept. Each section is taken with its ";", and the last one
    // runs to the "!" or the end of the line.
    for (qsizetype i = 1; i < group.size(); ++i) {
        QString& line = group[i];
        if (!line.contains(QStringLiteral("()"))) {
            continue;
        }
        const qsizetype hash = line.indexOf(u'#');
        if (hash < 0) {
            continue;
        }
        const qsizetype bang = line.indexOf(u'!', hash + 1);
        const qsizetype end = bang < 0 ? line.size() : bang;
        QString kept;
        qsizetype pos = hash + 1;
        while (pos < end) {
            qsizetype semicolon = line.indexOf(u';', pos);
            if (semicolon < 0 || semicolon >= end) {
                semicolon = end - 1;
            }
            const QString section = line.mid(pos, semicolon - pos + 1);
            QString name;
            qsizetype after = 0;
            if (!sectionName(section, &name, &after) || !name.isEmpty()) {
                kept += section;
            }
            pos = semicolon + 1;
        }
        line = line.left(hash + 1) + kept + line.mid(end);
    }
}

QList<EquipmentModel> EquipmentModels(const EquipmentGroup& group)
{
    QList<EquipmentModel> models;
    // Line keeps the index into the group, so callers read the line itself through it.
    for (qsizetype i = 1; i < group.size(); ++i) {
        if (group[i].contains(u'{')) {
            models.append({static_cast<int>(i), EquipmentLineModel(group[i])});
        }
    }
    return models;
}

int EquipmentModelRow(const EquipmentGroup& group, const QList<EquipmentModel>& models, int complectationId)
{
    // Returns the row of the models list whose line identifier reads as complectationId; 0, the
    // first row, when none does or the list is empty.
    for (qsizetype row = 0; row < models.size(); ++row) {
        int id = 0;
        if (ReadBulletinWhole(EquipmentLineId(group[models[row].Line]).trimmed(), &id) && id == complectationId) {
            return static_cast<int>(row);
        }
    }
    return 0;
}

QStringList ExplanationRows(const QString& line)
{
    QStringList rows;
    // Entries are "(code:text)" between the model's "}" and the "#". Each becomes the code padded
    // to 5 characters followed by the text, so "(AB:Air bag)" gives "AB   Air bag". An entry
    // without ":" adds no row, and an unclosed "(" ends the scan.
    const qsizetype brace = line.indexOf(u'}');
    if (brace < 0) {
        return rows;
    }
    qsizetype end = line.indexOf(u'#', brace + 1);
    if (end < 0) {
        end = line.size();
    }
    qsizetype pos = brace + 1;
    while (pos < end) {
        const qsizetype open = line.indexOf(u'(', pos);
        if (open < 0 || open >= end) {
            break;
        }
        qsizetype close = line.indexOf(u')', open + 1);
        if (close < 0 || close >= end) {
            break;
        }
        // "))": the text ends with ")" and the entry with the second one.
        qsizetype textEnd = close;
        if (close + 1 < end && line[close + 1] == u')') {
            textEnd = close + 1;
            ++close;
        }
        const QString entry = line.mid(open + 1, textEnd - open - 1);
        const qsizetype colon = entry.indexOf(u':');
        if (colon >= 0) {
            rows.append(padded(entry.left(colon), kExplanationCodeWidth) + entry.mid(colon + 1));
        }
        pos = close + 1;
    }
    return rows;
}

QString ExplanationCode(const QString& row)
{
    // Reads back the code that ExplanationRows padded: the first 5 characters without trailing
    // blanks, so a longer code comes back cut to 5.
    QString code = row.left(kExplanationCodeWidth);
    while (code.endsWith(u' ')) {
        code.chop(1);
    }
    return code;
}

QList<OptionRow> OptionRows(const QString& line, const LanguageLoader* translator)
{
    QList<OptionRow> rows;
    const QStringList sections = sectionsOf(line);
    // The row number is the section's index in sectionsOf, counting the sections skipped here, so
    // PriceRows can be given it to find the same section.
    for (qsizetype i = 0; i < sections.size(); ++i) {
        QString name;
        qsizetype after = 0;
        if (!sectionName(sections[i], &name, &after)) {
            continue;
        }
        const QString flat = FlattenParentheses(name);
        const OptionDescription d = DescribeOption(flat);
        QString text = d.description.isEmpty() ? flat : d.description;
        // Only texts found in the code table are translated, and only when a translator is loaded;
        // other texts stay as the file or DescribeOption gives them.
        if (d.kind == OptionDescription::Listed && translator && translator->isLoaded()) {
            text = translator->TranslateText(text);
        }
        rows.append({static_cast<int>(i), text});
    }
    return rows;
}

const std::optional<QString>& ModelNameIndex::lookUp(const QString& code) const
{
    // Answers, including misses stored as an empty optional, are cached in m_names, so each code
    // is searched for in the records only once.
    if (const auto known = m_names.constFind(code); known != m_names.constEnd()) {
        return *known;
    }
    std::optional<QString> name;
    // The records are compared as the bulletin's own Windows-1251 bytes; a code with a character that has no such
    // byte is carried by no record. The replacement character stands for the byte 0x98, as the reading makes it.
    QByteArray wanted = toCp1251(code);
    for (qsizetype i = code.indexOf(QChar::ReplacementCharacter); i >= 0;
         i = code.indexOf(QChar::ReplacementCharacter, i + 1)) {
        wanted[i] = '\x98';
    }
    if (m_groups && fromCp1251(wanted) == code) {
        const qsizetype n = wanted.size();
        // Groups are searched passenger, truck, bus, and the first matching record wins. A record
        // matches when F1 is the code followed by "=", with no earlier "=": record "xK5=Rio)..."
        // gives F1 "K5=Rio" and, for code "K5", the name "Rio".
        for (const QList<PriceGroup>* list : {&m_groups->Passenger, &m_groups->Truck, &m_groups->Bus}) {
            for (qsizetype g = 0; g < list->size() && !name; ++g) {
                const PriceGroup& group = list->at(g);
                for (qsizetype k = 1; k < group.size() && !name; ++k) {
                    // F1 is the text from the second character up to the first ")".
                    const QByteArrayView record = group.bytes(k);
                    const qsizetype close = record.indexOf(')');
                    const QByteArrayView f1 = record.isEmpty() ? QByteArrayView()
                                              : close < 1      ? record.sliced(1)
                                                               : record.sliced(1, close - 1);
                    if (f1.size() > n && f1[n] == '=' && f1.startsWith(wanted) && f1.indexOf('=') == n) {
                        name = fromCp1251(f1.sliced(n + 1));
                    }
                }
            }
            if (name) {
                break;
            }
        }
    }
    return *m_names.insert(code, name);
}

QString ModelNameIndex::resolve(const QString& code) const
{
    const std::optional<QString>& name = lookUp(code);
    return name ? *name : code;
}

bool ModelNameIndex::contains(const QString& code) const
{
    return lookUp(code).has_value();
}

QString BulletinModelName(const QString& modelText)
{
    const qsizetype open = modelText.indexOf(u'(');
    return open < 0 ? modelText : modelText.left(open);
}

PriceList PriceRows(const QString& line, int section, const QString& explanationCode, const EquipmentContext& ctx)
{
    PriceList list;
    const QStringList sections = sectionsOf(line);
    // A section index out of range, or a section without a name, gives an empty list.
    if (section < 0 || section >= sections.size()) {
        return list;
    }
    const QString& text = sections[section];
    QString name;
    qsizetype pos = 0;
    if (!sectionName(text, &name, &pos)) {
        return list;
    }
    const QString all = QCoreApplication::translate("Equipment", "Все");
    // Each "{applicability:price}" after the name makes at most one row; variants without ":",
    // with only ":", or with a blank price are skipped.
    while (true) {
        const qsizetype open = text.indexOf(u'{', pos);
        const qsizetype close = open < 0 ? -1 : text.indexOf(u'}', open + 1);
        if (close < 0) {
            break;
        }
        pos = close + 1;
        const QString variant = text.mid(open + 1, close - open - 1);
        const qsizetype colon = variant.indexOf(u':');
        if (colon < 0 || variant.trimmed() == u":") {
            continue;
        }
        const QString written = variant.left(colon);
        QString price = variant.mid(colon + 1);
        price.remove(u' ');
        if (price.isEmpty()) {
            continue;
        }
        QString shown = written;
        // An applicability "&code" names a model: it is resolved through ctx.Models, and the
        // variant is kept only when the resolved name equals ctx.BulletinModel. A lone "a", Latin
        // or Cyrillic, stands for all and shows as the translated "Все".
        if (written.startsWith(u'&')) {
            shown = ctx.Models ? ctx.Models->resolve(written.mid(1)) : written.mid(1);
            if (shown != ctx.BulletinModel) {
                continue;
            }
        } else if (const QString t = written.trimmed().toLower(); t == u"a" || t == u"а") {
            shown = all;
        }
        QString row;
        // A percentage is taken of ctx.VehiclePrice and rounded the price-list way: 10% of 12345
        // gives 1234.5, then 1234, then 123.4, then 123, so 1230. A price that is not a whole
        // number before "%" skips the variant.
        if (price.endsWith(u'%')) {
            long long percent = 0;
            if (!wholeNumber(price.chopped(1), &percent)) {
                continue;
            }
            row = padded(shown, kApplicabilityWidth) +
                  QString::number(PercentOptionValue(ctx.VehiclePrice, percent, PercentRounding::PriceList)) +
                  QStringLiteral(" (") + price + QStringLiteral(" от ") + QString::number(ctx.VehiclePrice) + u')';
        } else {
            QString value;
            long long number = 0;
            // The value is "s" or "-" as written (lower-cased), or the whole price reduced for
            // ctx.Year by OptionValue; anything else skips the variant.
            if (price.compare(u"s", Qt::CaseInsensitive) == 0 || price == u"-") {
                value = price.toLower();
            } else if (wholeNumber(price, &number)) {
                value = QString::number(OptionValue(price, ctx.Year));
            } else {
                continue;
            }
            // Blanks up to 20 by the applicability as written; never fewer than the shown text needs to keep the
            // value from column 21 on, where "Добавить" takes it.
            const qsizetype blanks = std::max(kApplicabilityWidth - written.size(), kApplicabilityWidth - shown.size());
            // Example: written "a" shown as "Все" gets max(19, 17) = 19 blanks, so the value
            // starts at index 22. PresentOptionItem blanks the characters between the colon and
            // the number, so the extra blanks do not show in the item.
            row = shown + QString(std::max<qsizetype>(blanks, 0), u' ') + value + QStringLiteral(" (нов. ") + price +
                  u')';
        }
        list.Rows.append(row);
        // Selected ends at the last row that applies to all, in either language, or that names the
        // explanation code as a whole word.
        if (shown.compare(QStringLiteral("все"), Qt::CaseInsensitive) == 0 ||
            shown.compare(QStringLiteral("всі"), Qt::CaseInsensitive) == 0 || containsWord(shown, explanationCode)) {
            list.Selected = static_cast<int>(list.Rows.size() - 1);
        }
    }
    return list;
}

QString PresentOptionItem(const QString& optionRow, const QString& priceRow)
{
    // The item is the option row, then " : ", then the price row from index 20 on. The value is
    // the digits (or one "s" or "-") just before the last " (", and everything between the colon's
    // blank and the value is blanked. So "ABS" with a row whose value starts at index 20, "399
    // (нов. 399)", gives "ABS : 399 (нов. 399)". No value before " (" gives an empty string.
    const QString tail = priceRow.mid(kApplicabilityWidth);
    QString item = optionRow + QStringLiteral(" : ") + tail;
    const qsizetype colon = optionRow.size() + 1;
    const qsizetype paren = item.lastIndexOf(QStringLiteral(" ("));
    if (paren <= colon + 1) {
        return QString();
    }
    qsizetype start = paren;
    if (item[paren - 1] == u's' || item[paren - 1] == u'-') {
        start = paren - 1;
    } else {
        while (start > colon + 1 && item[start - 1] >= u'0' && item[start - 1] <= u'9') {
            --start;
        }
    }
    if (start == paren) {
        return QString();
    }
    for (qsizetype i = colon + 1; i < start; ++i) {
        item[i] = u' ';
    }
    return item;
}

// --- Values -----------------------------------------------------------------------------------------------------

int OptionValue(const QString& priceText, int year)
{
    QString text = priceText;
    text.remove(u' ');
    if (text.compare(u"s", Qt::CaseInsensitive) == 0 || text == u"-") {
        return 0;
    }
    long long price = 0;
    if (!wholeNumber(text, &price)) {
        return 0;
    }
    // The value is the price times 0.97 for each month, times 0.7, rounded half to even, over
    // (2011 - year) * 12 + 3 months. For 2010 that is 15 months: 0.97^15 ≈ 0.633, and with a price
    // of 1000 the result is about 443. More than 95 months (2003 and earlier), "s", "-",
    // non-numbers, and results under 9.5 or above INT_MAX all give 0.
    const int months = (2011 - year) * 12 + 3;
    if (months > 95) {
        return 0;
    }
    const Extended v = roundHalfEven(std::pow(Extended(0.97), Extended(months)) * Extended(0.7) * Extended(price));
    if (v < 9.5L || v > Extended(INT_MAX)) {
        return 0;
    }
    return static_cast<int>(v);
}

long long PercentOptionValue(long long vehiclePrice, long long percent, PercentRounding rounding)
{
    const Extended product = Extended(vehiclePrice) * Extended(percent);
    // PriceList rounds twice, to a whole number and then to tens, while PresentOptions rounds once
    // to tens, so the two can differ. A vehicle price of 187270 at 2% is 3745.4: the first way
    // gives 3745, then 374.5 rounds to 374, so 3740; the second way gives 374.54, which rounds to
    // 375, so 3750.
    if (rounding == PercentRounding::PriceList) {
        return static_cast<long long>(roundHalfEven(roundHalfEven(product / 100) / 10) * 10);
    }
    return static_cast<long long>(roundHalfEven(product / 100 / 10) * 10);
}

int OptionCurrentValue(QString& item, int year, int vehiclePrice)
{
    // With no vehicle price, the stored number between ":" and "(" is returned as it is and the
    // item is left unchanged.
    const qsizetype colon = item.indexOf(u':');
    if (colon < 0) {
        return 0;
    }
    const qsizetype open = item.indexOf(u'(', colon + 1);
    long long stored = 0;
    const bool storedRead = wholeNumber(item.mid(colon + 1, open < 0 ? -1 : open - colon - 1), &stored);
    if (vehiclePrice == 0) {
        return storedRead && stored <= INT_MAX ? static_cast<int>(stored) : 0;
    }
    const qsizetype percentSign = open < 0 ? -1 : item.indexOf(u'%', open + 1);
    // A "(N%" after the value is recomputed from the vehicle price, and the item is rewritten as
    // "value  (N% от price)".
    if (percentSign >= 0) {
        long long percent = 0;
        if (!wholeNumber(item.mid(open + 1, percentSign - open - 1), &percent)) {
            return 0;
        }
        const long long v = PercentOptionValue(vehiclePrice, percent, PercentRounding::PresentOptions);
        item = item.left(colon + 1) + QString::number(v) + QStringLiteral("  (") + QString::number(percent) +
               QStringLiteral("% от ") + QString::number(vehiclePrice) + u')';
        return v <= INT_MAX && v >= INT_MIN ? static_cast<int>(v) : 0;
    }
    if (!storedRead) {
        return 0;
    }
    // Otherwise only an item carrying "(нов. price)" gets a value; one with a stored number but no
    // such part counts as 0.
    const QString marker = QStringLiteral("(нов.");
    const qsizetype fresh = item.indexOf(marker);
    if (fresh < 0) {
        return 0;
    }
    const qsizetype close = item.indexOf(u')', fresh + marker.size());
    const int value =
        OptionValue(item.mid(fresh + marker.size(), close < 0 ? -1 : close - fresh - marker.size()), year);
    // The item shows what it adds for the year the sum is taken for, so that the list and the sum agree.
    item = item.left(colon + 1) + withValue(item.mid(colon + 1, open - colon - 1), value) + item.mid(open);
    return value;
}

int ComplectationSum(QStringList& presentOptions, int year, int vehiclePrice)
{
    // Items are rewritten in place by OptionCurrentValue. The sum is kept in long long and becomes
    // 0 when it leaves the int range.
    long long sum = 0;
    for (QString& item : presentOptions) {
        sum += OptionCurrentValue(item, year, vehiclePrice);
    }
    return sum > INT_MAX || sum < INT_MIN ? 0 : static_cast<int>(sum);
}

bool EquipmentListsFilled(const ReportSources& sources)
{
    return !sources.PresentOptions.isEmpty() || !sources.ModificationOptions.isEmpty() ||
           !sources.OtherMakerOptions.isEmpty() || !sources.MissingOptions.isEmpty();
}

void ClearEquipmentLists(ReportSources& sources)
{
    sources.PresentOptions.clear();
    sources.ModificationOptions.clear();
    sources.OtherMakerOptions.clear();
    sources.MissingOptions.clear();
}

// --- The option vocabulary and the modification lists -----------------------------------------------------------

OptionDescription DescribeOption(const QString& text)
{
    OptionDescription d;
    // The checks go in order: an exclusion match gives Excluded with no description; a code match
    // gives Listed with the table's description; otherwise the description is the trimmed text
    // with look-alikes mapped, and kind stays as OptionDescription sets it.
    const QString trimmed = text.trimmed();
    const QString upper = trimmed.toUpper();
    for (const QString& exclusion : upperExclusions()) {
        if (upper == exclusion) {
            d.kind = OptionDescription::Excluded;
            return d;
        }
    }
    const QString mapped = mapLookAlikes(trimmed);
    const QString key = latinUpper(mapped);
    const std::vector<QString>& codes = comparableCodes();
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (codes[i] == key) {
            d.kind = OptionDescription::Listed;
            d.description = QString::fromUtf16(OptionCodeTable[i].description);
            return d;
        }
    }
    d.description = mapped;
    return d;
}

QString FlattenParentheses(const QString& text)
{
    QString out;
    int depth = 0;
    // Text inside parentheses, at any depth, is dropped. After each ")" that is followed by at
    // least two characters, the first not a comma, ", " is added: "ABS(x)ESP" gives "ABS, ESP". An
    // unmatched ")" ends the text there.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
            if (depth < 0) {
                break;
            }
            if (text.size() - i - 1 >= 2 && text[i + 1] != u',') {
                out += QStringLiteral(", ");
            }
        } else if (depth == 0) {
            out += c;
        }
    }
    return out;
}

QString ModificationText(const QString& record)
{
    const QString marker = QStringLiteral("&&&(");
    const qsizetype at = record.indexOf(marker);
    if (at < 0) {
        return QString();
    }
    // The text after "&&&(" is flattened, and the ")" closing that "(" is unmatched there, so it
    // ends the text. Each fix is replaced case-insensitively, with a blank added after its
    // replacement.
    QString text = FlattenParentheses(record.mid(at + marker.size()));
    const qsizetype close = text.indexOf(u')');
    if (close >= 0) {
        text.truncate(close);
    }
    for (const TextFix& fix : ModificationFixTable) {
        text.replace(QString::fromUtf16(fix.pattern), QString::fromUtf16(fix.replacement) + u' ', Qt::CaseInsensitive);
    }
    return text;
}

QList<ModificationRow> ModificationRows(const QString& record)
{
    QList<ModificationRow> rows;
    // Items are cut at every comma and trimmed (a comma without a blank after it loses no letter).
    for (const QString& piece : ModificationText(record).split(u',')) {
        const QString item = piece.trimmed();
        if (item.isEmpty()) {
            continue;
        }
        const OptionDescription d = DescribeOption(item);
        if (d.kind == OptionDescription::Excluded) {
            continue;
        }
        // Excluded items are left out. Each row keeps the item, its description, and a line made
        // of the item padded to 7, a blank and the description.
        rows.append({item, d.description, padded(item, kModificationCodeWidth) + u' ' + d.description});
    }
    return rows;
}

// --- The data's consistency -------------------------------------------------------------------------------------

QStringList CheckEquipmentData(const BulletinGroups& bulletin, const EquipmentData& equipment)
{
    // Three checks are made. Each bulletin record with a non-zero complectation id needs a line
    // with that id in its make's equipment group; each equipment group's make must be in the
    // bulletin; each "{&code" in an equipment line must name a model of the bulletin. Record and
    // line numbers are indices within their group, where 0 is the name.
    QStringList problems;
    QSet<QString> makes;
    for (const QList<PriceGroup>* list : {&bulletin.Passenger, &bulletin.Truck, &bulletin.Bus}) {
        for (const PriceGroup& group : *list) {
            const QString make = group.isEmpty() ? QString() : group[0];
            makes.insert(make.left(kMakeNameLength));
            for (qsizetype k = 1; k < group.size(); ++k) {
                const auto record = ParseBulletinRecord(group[k]);
                if (!record || record->ComplectationId == 0) {
                    continue;
                }
                const EquipmentGroup* lines = FindEquipmentGroup(equipment, make);
                bool found = false;
                for (qsizetype i = 1; lines && i < lines->size() && !found; ++i) {
                    int id = 0;
                    found = ReadBulletinWhole(EquipmentLineId(lines->at(i)).trimmed(), &id) &&
                            id == record->ComplectationId;
                }
                if (!found) {
                    problems.append(QStringLiteral("«%1», запись %2: нет строки комплектации %3")
                                        .arg(make)
                                        .arg(k)
                                        .arg(record->ComplectationId));
                }
            }
        }
    }
    const ModelNameIndex index(bulletin);
    for (const EquipmentGroup& group : equipment.Groups) {
        if (!makes.contains(group.value(0))) {
            problems.append(QStringLiteral("марки комплектации «%1» нет в бюллетене").arg(group.value(0)));
        }
        for (qsizetype i = 1; i < group.size(); ++i) {
            const QString& line = group[i];
            for (qsizetype at = line.indexOf(QStringLiteral("{&")); at >= 0;
                 at = line.indexOf(QStringLiteral("{&"), at + 1)) {
                const qsizetype colon = line.indexOf(u':', at);
                // The code runs from after "{&" to the next ":" anywhere after it, or to the end
                // of the line.
                const QString code = line.mid(at + 2, colon < 0 ? -1 : colon - at - 2);
                if (!index.contains(code)) {
                    problems.append(QStringLiteral("«%1», строка %2: кода «&%3» нет в бюллетене")
                                        .arg(group.value(0))
                                        .arg(i)
                                        .arg(code));
                }
            }
        }
    }
    return problems;
}

} // namespace qvx
