// PDF files judged by poppler-utils and qpdf: PDF/A-1b properties, the words on the pages, the pictures.
#include "support/pdf_check.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QXmlStreamReader>

namespace qvx::test {

namespace {

// The outcome of one tool run: ok only when the process ended normally with exit code 0; code
// stays -1 after a timeout, a failed start or a crash; out holds standard output alone, since
// standard error is never read.
struct Output {
    bool ok = false;
    int code = -1;
    QByteArray out;
};

// Waits at most sixty seconds; a process that cannot start also makes waitForFinished return
// false, so a missing tool and a hung one both yield the default Output with ok false and empty
// out.
Output run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    Output o;
    if (!p.waitForFinished(60000)) {
        // Killed and waited for so the QProcess is not destroyed while its program still runs.
        p.kill();
        p.waitForFinished();
        return o;
    }
    // A crash counts as -1 instead of whatever exit code QProcess reports, so it never passes as
    // success.
    o.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    o.ok = o.code == 0;
    o.out = p.readAllStandardOutput();
    return o;
}

// Walks every value of qpdf's JSON, with the key it stands under.
void walk(const QJsonValue& v, const QString& key, const std::function<void(const QString&, const QJsonValue&)>& f)
{
    // The value is handed to f before its children; an array's items reach f under the array's own
    // key, so each element of an array under "/Filter" is seen with "/Filter".
    f(key, v);
    if (v.isObject()) {
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it) {
            walk(it.value(), it.key(), f);
        }
    } else if (v.isArray()) {
        for (const QJsonValue& item : v.toArray()) {
            walk(item, key, f);
        }
    }
}

// The dictionary of an object in qpdf's JSON (its value, or its stream's dictionary).
QJsonObject dictionaryOf(const QJsonObject& objects, const QString& reference)
{
    // Objects are found under "obj:" plus the reference string as it appears in another object's
    // value; a reference with no entry gives an empty dictionary, not an error.
    const QJsonObject o = objects.value(QStringLiteral("obj:") + reference).toObject();
    if (o.contains(QStringLiteral("stream"))) {
        return o.value(QStringLiteral("stream")).toObject().value(QStringLiteral("dict")).toObject();
    }
    return o.value(QStringLiteral("value")).toObject();
}

QJsonObject resolve(const QJsonObject& objects, const QJsonValue& v)
{
    // A string is taken as an indirect reference, anything else as a direct dictionary; a number
    // or null gives an empty object.
    return v.isString() ? dictionaryOf(objects, v.toString()) : v.toObject();
}

// Appends to problems without clearing it, so it adds to what pdfaProblems has found so far.
void checkJson(const QByteArray& json, QStringList* problems)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (doc.isNull()) {
        *problems << QStringLiteral("qpdf --json: %1").arg(error.errorString());
        return;
    }
    QJsonObject objects;
    // Of the parts under "qpdf", the one holding "trailer" is the object table; if several do, the
    // last one wins.
    for (const QJsonValue& part : doc.object().value(QStringLiteral("qpdf")).toArray()) {
        if (part.toObject().contains(QStringLiteral("trailer"))) {
            objects = part.toObject();
        }
    }
    // With no such part everything below is empty, and the only line added is the missing output
    // intent.
    const QJsonObject trailer =
        objects.value(QStringLiteral("trailer")).toObject().value(QStringLiteral("value")).toObject();
    if (trailer.contains(QStringLiteral("/Encrypt"))) {
        *problems << QStringLiteral("encrypted");
    }
    const QJsonObject catalog = resolve(objects, trailer.value(QStringLiteral("/Root")));
    bool intent = false;
    for (const QJsonValue& v : catalog.value(QStringLiteral("/OutputIntents")).toArray()) {
        const QJsonObject oi = resolve(objects, v);
        const QString profile = oi.value(QStringLiteral("/DestOutputProfile")).toString();
        const QJsonObject icc = objects.value(QStringLiteral("obj:") + profile).toObject();
        // The profile must be a reference to a stream; a direct value has no string form, so it
        // looks up "obj:" alone and fails.
        if (oi.value(QStringLiteral("/S")).toString() == u"/GTS_PDFA1" && icc.contains(QStringLiteral("stream"))) {
            intent = true;
        }
    }
    if (!intent) {
        *problems << QStringLiteral("no output intent GTS_PDFA1 with an ICC profile");
    }
    if (catalog.contains(QStringLiteral("/Names")) &&
        resolve(objects, catalog.value(QStringLiteral("/Names"))).contains(QStringLiteral("/EmbeddedFiles"))) {
        *problems << QStringLiteral("embedded files");
    }
    // Matches key names anywhere in the object table. An /SMask given as a reference string
    // counts; only "/None" passes. /CA 0.5 adds "constant alpha 0.5", while 1 or a non-number
    // passes.
    walk(QJsonValue(objects), QString(), [problems](const QString& key, const QJsonValue& v) {
        if (key == u"/SMask" && v.toString() != u"/None") {
            *problems << QStringLiteral("a soft mask");
        } else if (key == u"/Group" && v.isObject() &&
                   v.toObject().value(QStringLiteral("/S")).toString() == u"/Transparency") {
            *problems << QStringLiteral("a transparency group");
        } else if ((key == u"/CA" || key == u"/ca") && v.isDouble() && v.toDouble() < 1) {
            *problems << QStringLiteral("constant alpha %1").arg(v.toDouble());
        } else if (key == u"/JavaScript" || key == u"/JS" || key == u"/EmbeddedFile") {
            *problems << QStringLiteral("%1 present").arg(key);
        }
    });
    // The same soft mask on ten pages would add ten equal lines; this keeps one, and also removes
    // repeats among earlier lines in the shared list.
    problems->removeDuplicates();
}

} // namespace

QString missingPdfTool()
{
    // Checked in this order and stops at the first one not found on the search path.
    for (const char* tool : {"pdfinfo", "pdffonts", "pdftotext", "pdfimages", "pdftoppm", "qpdf"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
            return QString::fromLatin1(tool);
        }
    }
    return QString();
}

QStringList pdfaProblems(const QString& path, int expectedPages)
{
    QStringList problems;
    const Output info = run(QStringLiteral("pdfinfo"), {path});
    const QString text = QString::fromUtf8(info.out);
    // Without pdfinfo's report none of the other checks are run, and only this one line is
    // returned.
    if (!info.ok) {
        return {QStringLiteral("pdfinfo cannot read the file")};
    }
    // Needs "1.4" followed by the end of the line, so "1.5" and "1.45" both fail.
    if (!text.contains(QRegularExpression(QStringLiteral("PDF version:\\s+1\\.4\\n")))) {
        problems << QStringLiteral("not PDF 1.4");
    }
    if (!text.contains(
            QRegularExpression(QStringLiteral("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts \\(A4\\)")))) {
        problems << QStringLiteral("not A4");
    }
    const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(text);
    // With no Pages line the capture is empty and toInt gives 0, so the check fails unless 0 pages
    // are expected.
    if (pages.captured(1).toInt() != expectedPages) {
        problems << QStringLiteral("%1 pages, not %2").arg(pages.captured(1)).arg(expectedPages);
    }
    // The XMP metadata: pdfaid part 1, conformance B (as an element or an attribute).
    const QString meta = QString::fromUtf8(run(QStringLiteral("pdfinfo"), {QStringLiteral("-meta"), path}).out);
    // Matches both "<pdfaid:part>1</pdfaid:part>" and "pdfaid:part=\"1\""; if pdfinfo -meta prints
    // nothing, this check fails.
    const QRegularExpression part(QStringLiteral("pdfaid:part(>|=\")1(<|\")"));
    const QRegularExpression conformance(QStringLiteral("pdfaid:conformance(>|=\")B(<|\")"));
    if (!meta.contains(part) || !meta.contains(conformance)) {
        problems << QStringLiteral("no XMP pdfaid part 1 conformance B");
    }
    // pdffonts: a heading, a rule, a row per font; "emb" is the fourth column from the right.
    const QStringList fonts = QString::fromUtf8(run(QStringLiteral("pdffonts"), {path}).out).split(u'\n');
    for (qsizetype i = 2; i < fonts.size(); ++i) {
        const QStringList columns = fonts[i].split(u' ', Qt::SkipEmptyParts);
        // The object ID is printed as two numbers, so "emb" is the fifth token from the end: "F1
        // TrueType WinAnsi yes no yes 12 0" gives index 3, "yes". Counting from the right keeps a
        // font type made of several words, such as "CID TrueType", from shifting the index. Lines
        // with fewer than six tokens, such as a trailing empty one, are skipped.
        if (columns.size() >= 6 && columns[columns.size() - 5] != u"yes") {
            problems << QStringLiteral("font not embedded: %1").arg(fonts[i].simplified());
        }
    }
    // A file whose font table has no first row fails, since a PDF/A file with text must carry
    // fonts.
    if (fonts.size() < 3 || fonts[2].trimmed().isEmpty()) {
        problems << QStringLiteral("no fonts");
    }
    const Output check = run(QStringLiteral("qpdf"), {QStringLiteral("--check"), path});
    if (!check.ok) {
        problems << QStringLiteral("qpdf --check: %1").arg(QString::fromUtf8(check.out).simplified());
    }
    // Version 2 of qpdf's JSON is the layout checkJson reads.
    const Output json = run(QStringLiteral("qpdf"), {QStringLiteral("--json=2"), path});
    if (!json.ok) {
        problems << QStringLiteral("qpdf --json failed");
    } else {
        checkJson(json.out, &problems);
    }
    return problems;
}

QList<PdfWord> pdfWords(const QString& path)
{
    QList<PdfWord> words;
    // "-" makes pdftotext write its bounding-box XHTML to standard output; a failed run gives
    // empty output and an empty list.
    const Output o = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    QXmlStreamReader xml(o.out);
    int page = 0;
    // QXmlStreamReader also reports atEnd after a parse error, so malformed output yields the
    // words read up to that point.
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) {
            continue;
        }
        if (xml.name() == u"page") {
            // Counted as page elements open, so the first page is 1; a word before any page
            // element would get page 0.
            ++page;
        } else if (xml.name() == u"word") {
            PdfWord w;
            w.page = page;
            const QXmlStreamAttributes a = xml.attributes();
            // An attribute that is absent converts to 0.
            w.xMin = a.value(QLatin1String("xMin")).toDouble();
            w.yMin = a.value(QLatin1String("yMin")).toDouble();
            w.xMax = a.value(QLatin1String("xMax")).toDouble();
            w.yMax = a.value(QLatin1String("yMax")).toDouble();
            // Leaves the reader at the word's end element, so the loop goes on with the next
            // element.
            w.text = xml.readElementText();
            words << w;
        }
    }
    return words;
}

QString pdfPageText(const QString& path, int page)
{
    const QString p = QString::number(page);
    // The same number as first and last page limits the output to that one page.
    return QString::fromUtf8(run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), p,
                                                               QStringLiteral("-l"), p, path, QStringLiteral("-")})
                                 .out);
}

QStringList pdfImageRows(const QString& path)
{
    // SkipEmptyParts drops the trailing empty line; mid(2) then drops the heading and its dashed
    // rule, and gives an empty list when pdfimages printed nothing.
    QStringList rows = QString::fromUtf8(run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path}).out)
                           .split(u'\n', Qt::SkipEmptyParts);
    return rows.mid(2);
}

} // namespace qvx::test
