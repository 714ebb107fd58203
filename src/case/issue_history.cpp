// The issue history of a case: every version of the conclusion handed out, frozen as it was issued, in the case
// file's "History" stream; and the one canonical text of a case's values its checksum is computed over.
#include "case/issue_history.h"

#include "case/case_extras.h"
#include "case/case_file.h"
#include "case/case_state.h"
#include "text/dates.h"
#include "text/float_format.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace qvx {

namespace {

// The format name and number are written into every stream and must match exactly on reading; a
// stream with any other name or number is refused as written by another version of the program, so
// changing either makes existing histories unreadable.
constexpr int kFormat = 1;
const QString kFormatName = QStringLiteral("quorvex-issue-history");

QJsonArray stringArray(const QStringList& list)
{
    QJsonArray a;
    for (const QString& s : list) {
        a.append(s);
    }
    return a;
}

// A missing or non-array value gives an empty list, and a non-string item gives an empty string,
// so a damaged list reads back without an error.
QStringList stringList(const QJsonValue& v)
{
    QStringList list;
    for (const QJsonValue& item : v.toArray()) {
        list << item.toString();
    }
    return list;
}

QJsonObject versionObject(const IssuedVersion& v)
{
    QJsonObject o;
    o[QStringLiteral("version")] = v.version;
    o[QStringLiteral("issuedAt")] = v.issuedAt.toUTC().toString(Qt::ISODate);
    o[QStringLiteral("number")] = v.conclusionNumber;
    o[QStringLiteral("date")] = FormatDate(v.conclusionDate);
    o[QStringLiteral("experts")] = stringArray(v.experts);
    o[QStringLiteral("pdf")] = v.pdfName;
    o[QStringLiteral("pdfSha256")] = v.pdfSha256;
    o[QStringLiteral("signedBy")] = v.signedBy;
    o[QStringLiteral("valuesSha256")] = v.valuesSha256;
    o[QStringLiteral("result")] = v.resultName;
    o[QStringLiteral("resultText")] = v.resultText;
    o[QStringLiteral("mark")] = static_cast<int>(v.mark);
    QJsonArray values;
    for (const IssuedValue& value : v.values) {
        // Each value is kept as a two-element array, name then text, so the values keep their
        // printed order; the reader takes element 0 as the name and element 1 as the text.
        values.append(QJsonArray{value.name, value.text});
    }
    o[QStringLiteral("values")] = values;
    o[QStringLiteral("canonical")] = stringArray(v.canonical);
    o[QStringLiteral("text")] = v.text;
    return o;
}

// Accepts exactly 64 lower-case hex digits, the form Sha256Hex produces; upper-case hex or any
// other length fails.
bool isSha256(const QString& s)
{
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
    return hex.match(s).hasMatch();
}

} // namespace

QByteArray HistoryStreamBytes(const IssueHistory& history)
{
    // A history without versions gives no bytes, and the reader refuses an empty version list, so
    // a case that was never issued keeps no stream at all.
    if (history.versions.isEmpty()) {
        return QByteArray();
    }
    QJsonObject root;
    root[QStringLiteral("format")] = kFormatName;
    root[QStringLiteral("formatVersion")] = kFormat;
    root[QStringLiteral("reopened")] = history.reopened;
    QJsonArray versions;
    for (const IssuedVersion& v : history.versions) {
        versions.append(versionObject(v));
    }
    root[QStringLiteral("versions")] = versions;
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

bool ReadHistoryStream(const QByteArray& stream, IssueHistory* history, QString* error)
{
    // Every failure is wrapped in the same sentence and returns false, so each check can end with
    // return fail(...); error may be null.
    const auto fail = [&](const QString& why) {
        if (error) {
            *error = QCoreApplication::translate("IssueHistory", "История выдачи заключения не читается: %1").arg(why);
        }
        return false;
    };
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(stream, &parse);
    if (parse.error != QJsonParseError::NoError || !document.isObject()) {
        return fail(QCoreApplication::translate("IssueHistory", "запись повреждена."));
    }
    const QJsonObject root = document.object();
    if (root.value(QStringLiteral("format")).toString() != kFormatName ||
        root.value(QStringLiteral("formatVersion")).toInt() != kFormat) {
        return fail(QCoreApplication::translate("IssueHistory", "она записана другой версией программы."));
    }
    // The history is built in a local value and copied to *history only after every version has
    // passed, so on any failure the caller's history stays as it was.
    IssueHistory read;
    read.reopened = root.value(QStringLiteral("reopened")).toBool();
    for (const QJsonValue& item : root.value(QStringLiteral("versions")).toArray()) {
        const QJsonObject o = item.toObject();
        IssuedVersion v;
        v.version = o.value(QStringLiteral("version")).toInt();
        v.issuedAt = QDateTime::fromString(o.value(QStringLiteral("issuedAt")).toString(), Qt::ISODate);
        v.conclusionNumber = o.value(QStringLiteral("number")).toString();
        const bool dated = ParseDate(o.value(QStringLiteral("date")).toString(), &v.conclusionDate);
        v.experts = stringList(o.value(QStringLiteral("experts")));
        v.pdfName = o.value(QStringLiteral("pdf")).toString();
        v.pdfSha256 = o.value(QStringLiteral("pdfSha256")).toString();
        v.signedBy = o.value(QStringLiteral("signedBy")).toString();
        v.valuesSha256 = o.value(QStringLiteral("valuesSha256")).toString();
        v.resultName = o.value(QStringLiteral("result")).toString();
        v.resultText = o.value(QStringLiteral("resultText")).toString();
        const int mark = o.value(QStringLiteral("mark")).toInt();
        // Any mark number other than 1 or 2 reads as None rather than failing.
        v.mark = mark == 1 ? IssueMark::Supplement : mark == 2 ? IssueMark::Replacement : IssueMark::None;
        for (const QJsonValue& pair : o.value(QStringLiteral("values")).toArray()) {
            const QJsonArray a = pair.toArray();
            // A pair with fewer than two elements gives empty strings for the missing parts.
            v.values << IssuedValue{a.at(0).toString(), a.at(1).toString()};
        }
        v.canonical = stringList(o.value(QStringLiteral("canonical")));
        v.text = o.value(QStringLiteral("text")).toString();
        // Versions must run 1, 2, 3… with no gap or repeat, because each is checked against
        // nextVersion() of those read so far. For example, after versions 1 and 2 the next item
        // must carry 3, and a failure names the number that was expected.
        if (v.version != read.nextVersion() || !v.issuedAt.isValid() || !dated || !isSha256(v.pdfSha256) ||
            !isSha256(v.valuesSha256)) {
            return fail(QCoreApplication::translate("IssueHistory", "версия %1 записана не полностью.")
                            .arg(read.nextVersion()));
        }
        // The values and text a version keeps are those its checksum was made of.
        if (CaseValuesChecksum(v.canonical, v.text) != v.valuesSha256) {
            return fail(
                QCoreApplication::translate("IssueHistory", "данные версии %1 не совпадают с ее контрольной суммой.")
                    .arg(v.version));
        }
        // The time is held in UTC whatever offset its text carried, the same way versionObject
        // writes it.
        v.issuedAt = v.issuedAt.toUTC();
        read.versions << v;
    }
    if (read.versions.isEmpty()) {
        return fail(QCoreApplication::translate("IssueHistory", "в ней нет ни одной версии."));
    }
    *history = read;
    return true;
}

QStringList CanonicalCaseValues(const CaseState& c)
{
    QStringList lines;
    // The case text's value lines: what the writer computes (layout, build, results) and the reserve are not values.
    static const QStringList computed = {
        QStringLiteral("aiVERSION"), QStringLiteral("aiBUILD"), QStringLiteral("aiSdop"),  QStringLiteral("aiUTSA"),
        QStringLiteral("aiUTSB"),    QStringLiteral("aiUTSX"),  QStringLiteral("aiUTSVal")};
    for (const QString& line : CaseTextLines(c, StoredResults())) {
        // A line counts as a value only when " :" comes after at least one character, and the name
        // before it decides the exclusion. For example, "aiBUILD :123" has its separator at 7, and
        // left(7) is "aiBUILD", so the line is skipped.
        const qsizetype separator = line.indexOf(QStringLiteral(" :"));
        if (separator <= 0 || line.startsWith(QStringLiteral("Zapa")) || computed.contains(line.left(separator))) {
            continue;
        }
        lines << line;
    }
    lines << CaseExtraLines(c);
    // "\r\n" is replaced before a lone "\r"; the other order would turn "\r\n" into two line
    // breaks. Each line break then becomes the two characters backslash and n, so "a\r\nb" gives
    // the single line "question :a\nb".
    lines << QStringLiteral("question :") + QString(c.Question.aiVopros)
                                                .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                                .replace(u'\r', u'\n')
                                                .replace(u'\n', QStringLiteral("\\n"));
    for (const QString& l : c.LiteratureShort) {
        lines << QStringLiteral("litSh :") + l;
    }
    for (const QString& l : c.LiteratureFull) {
        lines << QStringLiteral("litFu :") + l;
    }
    for (const CasePhoto& p : c.Photos) {
        // The JPEG is represented by its hash, which keeps the line short and still changes the
        // checksum when the picture changes; the caption follows after one space.
        lines << QStringLiteral("photo :") + Sha256Hex(p.jpeg) + u' ' + p.caption;
    }
    return lines;
}

QString CaseValuesChecksum(const QStringList& canonical, const QString& text)
{
    // For example, the lines "a :1" and "b :2" with the text "T" are hashed as "a :1\nb
    // :2\n--\nT", and no lines at all gives "\n--\nT".
    const QString whole = canonical.join(u'\n') + QStringLiteral("\n--\n") + text;
    return Sha256Hex(whole.toUtf8());
}

QString Sha256Hex(const QByteArray& bytes)
{
    // toHex gives lower-case digits, which is the form isSha256 checks when the history is read.
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

} // namespace qvx
