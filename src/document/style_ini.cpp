// The style table of the document in an INI file section: writing, reading, splicing one section into a file.
#include "document/style_ini.h"

#include "platform/input_file.h"
#include "platform/save_file.h"
#include "text/codepage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>

namespace qvx {

namespace {

// The order must match the enum values. Writing indexes this array by the enum, and choice casts a
// name's position back to the enum.
const char* const kAlignmentNames[] = {"left", "center", "right", "justify"};
const char* const kBorderNames[] = {"none", "single", "double"};

struct ProtectionName {
    unsigned bit;
    const char* name;
};
// This order is the order in which words are written; reading accepts them in any order.
const ProtectionName kProtectionNames[] = {
    {kProtectStyle, "style"},   {kProtectModify, "modify"}, {kProtectDelete, "delete"},
    {kProtectConcat, "concat"}, {kProtectInsert, "insert"}, {kProtectParaStart, "parastart"},
};

struct SideName {
    unsigned bit;
    char letter;
};
// All four sides are written as "ltrb".
const SideName kSideNames[] = {{kBorderLeft, 'l'}, {kBorderTop, 't'}, {kBorderRight, 'r'}, {kBorderBottom, 'b'}};

QString colorText(Rgb color)
{
    // The alpha byte is masked off, since reading forces it back to opaque: rgb(255, 0, 128)
    // writes as "#FF0080".
    return QStringLiteral("#%1").arg(color & 0xffffffu, 6, 16, QLatin1Char('0')).toUpper();
}

QString flagsText(const TextStyle& s)
{
    // Letters are written in B, I, U, S order. A plain style writes an empty value, which
    // textFlags reads back as all four off.
    QString f;
    if (s.bold) {
        f += u'B';
    }
    if (s.italic) {
        f += u'I';
    }
    if (s.underline) {
        f += u'U';
    }
    if (s.strikeOut) {
        f += u'S';
    }
    return f;
}

QString protectionText(unsigned protection)
{
    // kProtectStyle | kProtectDelete writes "style,delete"; no protection writes an empty value,
    // which reads back as 0.
    QStringList words;
    for (const ProtectionName& p : kProtectionNames) {
        if (protection & p.bit) {
            words << QString::fromLatin1(p.name);
        }
    }
    return words.join(u',');
}

QString sidesText(unsigned sides)
{
    // A mask of 0 writes an empty value, which sides() reads back as no sides.
    QString t;
    for (const SideName& s : kSideNames) {
        if (sides & s.bit) {
            t += QLatin1Char(s.letter);
        }
    }
    return t;
}

// A value is one line: line breaks inside names become blanks.
QString oneLine(QString value)
{
    // A lone \r is replaced too, because splitLines also breaks lines there.
    value.replace(u'\r', u' ');
    value.replace(u'\n', u' ');
    return value;
}

// The names a value may hold, each in quotes, for a message: "left", "center", ...
template <std::size_t N> QString quotedNames(const char* const (&names)[N])
{
    QStringList quoted;
    for (const char* name : names) {
        quoted << QLatin1Char('"') + QLatin1String(name) + QLatin1Char('"');
    }
    return quoted.join(QStringLiteral(", "));
}

QString quotedProtectionNames()
{
    QStringList quoted;
    for (const ProtectionName& p : kProtectionNames) {
        quoted << QLatin1Char('"') + QLatin1String(p.name) + QLatin1Char('"');
    }
    return quoted.join(QStringLiteral(", "));
}

// The section's values by lower-case key; the first value that does not read is told in the user's language.
class Values {
public:
    // Keys are trimmed and lower-cased. Values are kept exactly as they follow the first '=',
    // blanks included. A line with no '=', or starting with one, is ignored, and a repeated key
    // keeps its last value.
    explicit Values(const QStringList& lines)
    {
        for (const QString& line : lines) {
            const qsizetype eq = line.indexOf(u'=');
            if (eq > 0) {
                m_values.insert(line.left(eq).trimmed().toLower(), line.mid(eq + 1));
            }
        }
    }

    bool has(const QString& key) const { return m_values.contains(key.toLower()); }
    // Names and font names come back untrimmed, including any blanks after '='.
    QString text(const QString& key, const QString& fallback) const { return m_values.value(key.toLower(), fallback); }

    // Each reader returns true and leaves the target unchanged when its key is absent, so defaults
    // stand; false means m_error holds the message.
    bool number(const QString& key, int* value)
    {
        const auto it = m_values.constFind(key.toLower());
        if (it == m_values.constEnd()) {
            return true;
        }
        bool ok = false;
        // Blanks around the number are allowed; anything else, such as "12pt", fails.
        const int v = it->trimmed().toInt(&ok);
        if (!ok) {
            return fail(key, *it, QCoreApplication::translate("StyleIni", "не является целым числом."));
        }
        *value = v;
        return true;
    }

    bool flag(const QString& key, bool* value)
    {
        // Starting from the current value lets an absent key keep it. "2" reads as a number but
        // fails the 0-or-1 check.
        int v = *value ? 1 : 0;
        if (!number(key, &v)) {
            return false;
        }
        if (v != 0 && v != 1) {
            return fail(key, QString::number(v), QCoreApplication::translate("StyleIni", "должно быть 0 или 1."));
        }
        *value = v == 1;
        return true;
    }

    bool color(const QString& key, Rgb* value)
    {
        const auto it = m_values.constFind(key.toLower());
        if (it == m_values.constEnd()) {
            return true;
        }
        const QString t = it->trimmed();
        bool ok = false;
        // Three checks must all pass: a leading '#', exactly seven characters, and valid hex.
        // "#12345" and "#GG0000" both fail. The value read is made opaque.
        const uint v = t.mid(1).toUInt(&ok, 16);
        if (!t.startsWith(u'#') || t.size() != 7 || !ok) {
            return fail(
                key, *it,
                QCoreApplication::translate("StyleIni", "не является цветом (# и шесть шестнадцатеричных цифр)."));
        }
        *value = 0xff000000u | v;
        return true;
    }

    template <typename E, std::size_t N> bool choice(const QString& key, const char* const (&names)[N], E* value)
    {
        const auto it = m_values.constFind(key.toLower());
        if (it == m_values.constEnd()) {
            return true;
        }
        // Matching ignores case: "Center" gives enum value 1.
        const QString t = it->trimmed().toLower();
        for (std::size_t i = 0; i < N; ++i) {
            if (t == QLatin1String(names[i])) {
                *value = static_cast<E>(i);
                return true;
            }
        }
        return fail(key, *it,
                    QCoreApplication::translate("StyleIni", "не является допустимым значением; допустимы %1.")
                        .arg(quotedNames(names)));
    }

    bool textFlags(const QString& key, TextStyle* s)
    {
        const auto it = m_values.constFind(key.toLower());
        if (it == m_values.constEnd()) {
            return true;
        }
        // All four are reset first, so the value is the complete set: "BI" turns off an underline
        // the default had. Letters ignore case and may repeat; any other character, an inner blank
        // included, fails.
        s->bold = s->italic = s->underline = s->strikeOut = false;
        for (QChar c : it->trimmed().toUpper()) {
            switch (c.unicode()) {
            case u'B':
                s->bold = true;
                break;
            case u'I':
                s->italic = true;
                break;
            case u'U':
                s->underline = true;
                break;
            case u'S':
                s->strikeOut = true;
                break;
            default:
                return fail(key, *it,
                            QCoreApplication::translate("StyleIni",
                                                        "может содержать только буквы \"B\", \"I\", \"U\", \"S\"."));
            }
        }
        return true;
    }

    bool protection(const QString& key, unsigned* value)
    {
        const auto it = m_values.constFind(key.toLower());
        if (it == m_values.constEnd()) {
            return true;
        }
        unsigned bits = 0;
        // Words are comma-separated and case-insensitive; blanks around them and empty items are
        // ignored. " Style, ,delete" gives 5, and the result replaces the whole mask.
        for (const QString& word : it->split(u',', Qt::SkipEmptyParts)) {
            const QString w = word.trimmed().toLower();
            bool known = false;
            for (const ProtectionName& p : kProtectionNames) {
                if (w == QLatin1String(p.name)) {
                    bits |= p.bit;
                    known = true;
                }
            }
            if (!known) {
                return fail(key, *it,
                            QCoreApplication::translate("StyleIni", "содержит неизвестный вид защиты; допустимы %1.")
                                .arg(quotedProtectionNames()));
            }
        }
        *value = bits;
        return true;
    }

    bool sides(const QString& key, unsigned* value)
    {
        const auto it = m_values.constFind(key.toLower());
        if (it == m_values.constEnd()) {
            return true;
        }
        unsigned bits = 0;
        // "TB" gives top and bottom, that is 10; any other character, an inner blank included,
        // fails.
        for (QChar c : it->trimmed().toLower()) {
            bool known = false;
            for (const SideName& s : kSideNames) {
                if (c == QLatin1Char(s.letter)) {
                    bits |= s.bit;
                    known = true;
                }
            }
            if (!known) {
                return fail(key, *it,
                            QCoreApplication::translate("StyleIni",
                                                        "может содержать только буквы \"l\", \"t\", \"r\", \"b\"."));
            }
        }
        *value = bits;
        return true;
    }

    QString error() const { return m_error; }

private:
    // The line as the file has it stays in quotes, so the user finds it; the rest is in the user's language.
    bool fail(const QString& key, const QString& value, const QString& why)
    {
        // Only the latest failure is kept; the readers stop at the first one.
        m_error = QCoreApplication::translate("StyleIni", "Значение \"%1=%2\" %3").arg(key, value, why);
        return false;
    }

    QHash<QString, QString> m_values;
    QString m_error;
};

// Each key is the field name plus the style index, such as TextSize3 for style 3. The && chain
// stops at the first value that fails, leaving its message in v; the name and font cannot fail.
bool readTextStyle(Values& v, int i, TextStyle* s)
{
    const QString n = QString::number(i);
    s->name = v.text(QStringLiteral("TextName") + n, s->name);
    s->fontName = v.text(QStringLiteral("TextFont") + n, s->fontName);
    return v.number(QStringLiteral("TextSize") + n, &s->size) && v.textFlags(QStringLiteral("TextFlags") + n, s) &&
           v.color(QStringLiteral("TextColor") + n, &s->color) &&
           v.number(QStringLiteral("TextCharset") + n, &s->charset) &&
           v.number(QStringLiteral("TextShift") + n, &s->verticalShift) &&
           v.number(QStringLiteral("TextScale") + n, &s->horizontalScale) &&
           v.protection(QStringLiteral("TextProtection") + n, &s->protection) &&
           v.number(QStringLiteral("TextNext") + n, &s->nextStyle);
}

bool readParaStyle(Values& v, int i, ParaStyle* p)
{
    const QString n = QString::number(i);
    p->name = v.text(QStringLiteral("ParaName") + n, p->name);
    // The same scheme with Para keys; both choice calls rely on the name arrays following the enum
    // order.
    return v.choice(QStringLiteral("ParaAlignment") + n, kAlignmentNames, &p->alignment) &&
           v.number(QStringLiteral("ParaFirstIndent") + n, &p->firstIndent) &&
           v.number(QStringLiteral("ParaLeftIndent") + n, &p->leftIndent) &&
           v.number(QStringLiteral("ParaRightIndent") + n, &p->rightIndent) &&
           v.number(QStringLiteral("ParaSpaceBefore") + n, &p->spaceBefore) &&
           v.number(QStringLiteral("ParaSpaceAfter") + n, &p->spaceAfter) &&
           v.choice(QStringLiteral("ParaBorder") + n, kBorderNames, &p->border) &&
           v.number(QStringLiteral("ParaBorderWidth") + n, &p->borderWidth) &&
           v.color(QStringLiteral("ParaBorderColor") + n, &p->borderColor) &&
           v.number(QStringLiteral("ParaBorderOffset") + n, &p->borderOffset) &&
           v.sides(QStringLiteral("ParaBorderSides") + n, &p->borderSides) &&
           v.flag(QStringLiteral("ParaReadOnly") + n, &p->readOnly) &&
           v.flag(QStringLiteral("ParaStyleProtect") + n, &p->styleProtected) &&
           v.number(QStringLiteral("ParaNext") + n, &p->nextStyle);
}

// Lines of an INI text, without their line ends.
QStringList splitLines(const QString& text)
{
    QString t = text;
    // CRLF is joined first, so it does not become two breaks when lone CRs turn into LF next.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    QStringList lines = t.split(u'\n');
    // Text ending in a line end would otherwise yield a trailing empty line; empty text yields no
    // lines at all.
    if (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast();
    }
    return lines;
}

bool isSectionHeader(const QString& line, QString* name)
{
    const QString t = line.trimmed();
    if (t.startsWith(u'[') && t.endsWith(u']')) {
        *name = t.mid(1, t.size() - 2).trimmed();
        return true;
    }
    return false;
}

// More styles than any document can use: a count beyond this is a broken file.
constexpr int kMaxStyles = 10000;

} // namespace

// Writes the two counts, then every text style, then every paragraph style, under the same keys
// readTextStyle and readParaStyle look up.
QStringList styleTableLines(const StyleCatalogue& catalogue)
{
    QStringList lines;
    lines << QStringLiteral("TextStyleCount=%1").arg(catalogue.textStyleCount());
    lines << QStringLiteral("ParaStyleCount=%1").arg(catalogue.paraStyleCount());
    for (int i = 0; i < catalogue.textStyleCount(); ++i) {
        const TextStyle& s = catalogue.textStyle(i);
        const QString n = QString::number(i);
        lines << QStringLiteral("TextName%1=%2").arg(n, oneLine(s.name));
        lines << QStringLiteral("TextFont%1=%2").arg(n, oneLine(s.fontName));
        lines << QStringLiteral("TextSize%1=%2").arg(n).arg(s.size);
        lines << QStringLiteral("TextFlags%1=%2").arg(n, flagsText(s));
        lines << QStringLiteral("TextColor%1=%2").arg(n, colorText(s.color));
        lines << QStringLiteral("TextCharset%1=%2").arg(n).arg(s.charset);
        lines << QStringLiteral("TextShift%1=%2").arg(n).arg(s.verticalShift);
        lines << QStringLiteral("TextScale%1=%2").arg(n).arg(s.horizontalScale);
        lines << QStringLiteral("TextProtection%1=%2").arg(n, protectionText(s.protection));
        lines << QStringLiteral("TextNext%1=%2").arg(n).arg(s.nextStyle);
    }
    for (int i = 0; i < catalogue.paraStyleCount(); ++i) {
        const ParaStyle& p = catalogue.paraStyle(i);
        const QString n = QString::number(i);
        lines << QStringLiteral("ParaName%1=%2").arg(n, oneLine(p.name));
        lines << QStringLiteral("ParaAlignment%1=%2")
                     .arg(n, QLatin1String(kAlignmentNames[static_cast<int>(p.alignment)]));
        lines << QStringLiteral("ParaFirstIndent%1=%2").arg(n).arg(p.firstIndent);
        lines << QStringLiteral("ParaLeftIndent%1=%2").arg(n).arg(p.leftIndent);
        lines << QStringLiteral("ParaRightIndent%1=%2").arg(n).arg(p.rightIndent);
        lines << QStringLiteral("ParaSpaceBefore%1=%2").arg(n).arg(p.spaceBefore);
        lines << QStringLiteral("ParaSpaceAfter%1=%2").arg(n).arg(p.spaceAfter);
        lines << QStringLiteral("ParaBorder%1=%2").arg(n, QLatin1String(kBorderNames[static_cast<int>(p.border)]));
        lines << QStringLiteral("ParaBorderWidth%1=%2").arg(n).arg(p.borderWidth);
        lines << QStringLiteral("ParaBorderColor%1=%2").arg(n, colorText(p.borderColor));
        lines << QStringLiteral("ParaBorderOffset%1=%2").arg(n).arg(p.borderOffset);
        lines << QStringLiteral("ParaBorderSides%1=%2").arg(n, sidesText(p.borderSides));
        lines << QStringLiteral("ParaReadOnly%1=%2").arg(n).arg(p.readOnly ? 1 : 0);
        lines << QStringLiteral("ParaStyleProtect%1=%2").arg(n).arg(p.styleProtected ? 1 : 0);
        lines << QStringLiteral("ParaNext%1=%2").arg(n).arg(p.nextStyle);
    }
    return lines;
}

// The catalogue is built in a local and assigned only after every style has read, so any failure
// leaves *catalogue as it was. error may be null.
bool readStyleTable(const QStringList& lines, StyleCatalogue* catalogue, QString* error)
{
    Values v(lines);
    auto fail = [error](const QString& message) {
        if (error) {
            *error = message;
        }
        return false;
    };
    int textCount = -1;
    int paraCount = -1;
    // Both counts must be present, since without them the section is no style table. Missing
    // per-style keys, by contrast, just keep their defaults.
    if (!v.has(QStringLiteral("TextStyleCount")) || !v.has(QStringLiteral("ParaStyleCount"))) {
        return fail(QCoreApplication::translate(
            "StyleIni", "Нет таблицы стилей: не задано \"TextStyleCount\" или \"ParaStyleCount\"."));
    }
    if (!v.number(QStringLiteral("TextStyleCount"), &textCount) ||
        !v.number(QStringLiteral("ParaStyleCount"), &paraCount)) {
        return fail(v.error());
    }
    // A count of 0 or 10001 is refused before any style is read.
    if (textCount < 1 || textCount > kMaxStyles || paraCount < 1 || paraCount > kMaxStyles) {
        return fail(QCoreApplication::translate("StyleIni",
                                                "Количество стилей текста (%1) и абзацев (%2) должно быть от 1 до %3.")
                        .arg(textCount)
                        .arg(paraCount)
                        .arg(kMaxStyles));
    }
    StyleCatalogue result;
    for (int i = 0; i < textCount; ++i) {
        TextStyle s;
        if (!readTextStyle(v, i, &s)) {
            return fail(v.error());
        }
        result.addTextStyle(s);
    }
    for (int i = 0; i < paraCount; ++i) {
        ParaStyle p;
        if (!readParaStyle(v, i, &p)) {
            return fail(v.error());
        }
        result.addParaStyle(p);
    }
    *catalogue = result;
    return true;
}

QByteArray styleTableIni(const StyleCatalogue& catalogue, const QString& section)
{
    // Replacing the section in an empty text yields a file holding only the header and lines, with
    // CRLF ends, which toCp1251 then encodes.
    return toCp1251(replaceIniSection(QString(), section, styleTableLines(catalogue)));
}

// Sections match case-insensitively, and a name repeated in the file contributes every body. Blank
// lines and ';' comments are left out. Lines are appended to whatever lines already holds. The
// result is true once a header is found, even if its body is empty.
bool iniSectionLines(const QString& iniText, const QString& section, QStringList* lines)
{
    bool found = false;
    bool inside = false;
    for (const QString& line : splitLines(iniText)) {
        QString name;
        if (isSectionHeader(line, &name)) {
            inside = name.compare(section, Qt::CaseInsensitive) == 0;
            found = found || inside;
            continue;
        }
        const QString t = line.trimmed();
        if (inside && !t.isEmpty() && !t.startsWith(u';')) {
            lines->append(line);
        }
    }
    return found;
}

QString replaceIniSection(const QString& iniText, const QString& section, const QStringList& lines)
{
    QStringList out;
    bool inside = false;
    bool written = false;
    // The header is written with section as given, not with the file's spelling.
    auto writeSection = [&]() {
        out << QStringLiteral("[%1]").arg(section);
        out << lines;
        written = true;
    };
    // The new section takes the place of the first matching header. The bodies of that header and
    // of any later header of the same name are dropped; lines before the first header and all
    // other sections are copied.
    for (const QString& line : splitLines(iniText)) {
        QString name;
        if (isSectionHeader(line, &name)) {
            const bool ours = name.compare(section, Qt::CaseInsensitive) == 0;
            if (ours && !written) {
                // A blank line separates the section from its neighbours, without doubling a blank
                // that is already there.
                if (!out.isEmpty() && !out.last().isEmpty()) {
                    out << QString();
                }
                writeSection();
                out << QString();
            }
            inside = ours;
            if (ours) {
                continue;
            }
        }
        if (!inside) {
            out << line;
        }
    }
    // With no such section in the file, it is appended at the end.
    if (!written) {
        if (!out.isEmpty() && !out.last().isEmpty()) {
            out << QString();
        }
        writeSection();
    }
    // Trailing blanks are removed so the text ends in exactly one CRLF. For example, "[A] x=1
    // [Styles] old=1 [B] y=2" with section "styles" becomes [A], x=1, blank, [styles] with the new
    // lines, blank, [B], y=2.
    while (!out.isEmpty() && out.last().isEmpty()) {
        out.removeLast();
    }
    return out.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// The existing file is read first so its other sections survive. A missing file gives a new one
// holding only this section; a read failure returns before anything is written.
bool saveStyleTable(const StyleCatalogue& catalogue, const QString& path, const QString& section, QString* error)
{
    QString old;
    if (QFileInfo::exists(path)) {
        QByteArray bytes;
        if (!ReadInputFile(path, InputKind::Table, &bytes, error)) {
            return false;
        }
        old = fromCp1251(bytes);
    }
    const QString text = replaceIniSection(old, section, styleTableLines(catalogue));
    return saveFileAtomically(path, toCp1251(text), error);
}

// Two failures are told apart: the file has no such section, or the section does not read, in
// which case readStyleTable's message is appended. Either way the path shows with native
// separators, and catalogue keeps its styles.
bool loadStyleTable(StyleCatalogue* catalogue, const QString& path, const QString& section, QString* error)
{
    QByteArray bytes;
    if (!ReadInputFile(path, InputKind::Table, &bytes, error)) {
        return false;
    }
    QStringList lines;
    if (!iniSectionLines(fromCp1251(bytes), section, &lines)) {
        if (error) {
            *error = QCoreApplication::translate("StyleIni", "В файле \"%1\" нет раздела [%2].")
                         .arg(QDir::toNativeSeparators(path), section);
        }
        return false;
    }
    QString why;
    if (!readStyleTable(lines, catalogue, &why)) {
        if (error) {
            *error =
                QCoreApplication::translate("StyleIni", "Таблица стилей в файле \"%1\" (раздел [%2]) не читается. %3")
                    .arg(QDir::toNativeSeparators(path), section, why);
        }
        return false;
    }
    return true;
}

} // namespace qvx
