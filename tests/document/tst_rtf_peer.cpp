// LibreOffice as the judge of our RTF: it opens what we write, and what it writes reads into our model.
#include "doc_test_support.h"
#include "document/rtf_reader.h"
#include "document/rtf_writer.h"
#include "document/style_formats.h"
#include "support/test_support.h"

#include <QDir>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>
#include <QXmlStreamReader>
#include <QtTest>

using namespace qvx;

namespace {

// The structure both sides can be compared on: "P <text>" per paragraph, "T RxC" per table and
// "C r,c RxC <text>" per cell (its paragraphs joined by " / ").
struct Structure {
    // Lines in the format above, in document order, with each table's cells following its "T"
    // line.
    QStringList items;
    // Count of pictures found: draw:image elements on the ODT side, image characters on ours.
    int pictures = 0;
    QStringList boldTexts;   // texts of runs that are bold
    QStringList italicTexts; // and italic
    QStringList centred;     // paragraphs centred
    QStringList pageBreaks;  // paragraphs that start a page
};

// --- LibreOffice's flat ODT ---

struct OdtStyle {
    QString parent;
    QString bold;
    QString italic;
    QString align;
    QString breakBefore;
};

// Reads LibreOffice's flat ODT in one streaming pass. Styles are recorded as they are met, and
// body paragraphs and tables are turned into a Structure. Property lookups at a paragraph see only
// the styles read before it, so the styles must come before office:text.
class OdtReader {
public:
    explicit OdtReader(const QByteArray& xml) : m_xml(xml) {}

    // Walks every node. Style elements are matched by their local name and a namespace ending in
    // ":style:1.0", so automatic and common styles are both recorded.
    Structure read()
    {
        while (!m_xml.atEnd()) {
            m_xml.readNext();
            if (m_xml.isStartElement()) {
                if (m_xml.name() == u"style" && m_xml.namespaceUri().endsWith(u":style:1.0")) {
                    readStyle();
                } else if (m_xml.qualifiedName() == u"office:text") {
                    readBody();
                }
            }
        }
        return m_out;
    }

private:
    // Follows the parent chain from the named style and returns the first non-empty value of the
    // given field. It stops at an unknown or empty name and after 20 steps, so a cycle of parents
    // cannot loop forever.
    QString property(const QString& style, QString OdtStyle::*field) const
    {
        QString name = style;
        for (int guard = 0; guard < 20 && !name.isEmpty(); ++guard) {
            const auto it = m_styles.constFind(name);
            if (it == m_styles.constEnd()) {
                break;
            }
            if (!((*it).*field).isEmpty()) {
                return (*it).*field;
            }
            name = it->parent;
        }
        return QString();
    }

    // Records the style with its parent, taking bold and italic from the text properties and
    // alignment and break from the paragraph properties. Every child element is skipped after
    // being read, and a later style of the same name replaces the earlier.
    void readStyle()
    {
        const QString name = m_xml.attributes().value(QLatin1String("style:name")).toString();
        OdtStyle s;
        s.parent = m_xml.attributes().value(QLatin1String("style:parent-style-name")).toString();
        while (m_xml.readNextStartElement()) {
            const QXmlStreamAttributes a = m_xml.attributes();
            if (m_xml.qualifiedName() == u"style:text-properties") {
                s.bold = a.value(QLatin1String("fo:font-weight")).toString();
                s.italic = a.value(QLatin1String("fo:font-style")).toString();
            } else if (m_xml.qualifiedName() == u"style:paragraph-properties") {
                s.align = a.value(QLatin1String("fo:text-align")).toString();
                s.breakBefore = a.value(QLatin1String("fo:break-before")).toString();
            }
            m_xml.skipCurrentElement();
        }
        m_styles.insert(name, s);
    }

    // The text of a paragraph; runs noted as bold or italic by their span's or the paragraph's style.
    QString readParagraph()
    {
        const QString style = m_xml.attributes().value(QLatin1String("text:style-name")).toString();
        if (property(style, &OdtStyle::align) == u"center") {
            // The flag is held until the whole text is known, because centred paragraphs are
            // listed by their full text.
            m_centredPending = true;
        }
        // A page break counts only when this paragraph's own style, or a parent of it, asks for a
        // page break before.
        const bool pageBreak = property(style, &OdtStyle::breakBefore) == u"page";
        QString text;
        readInline(style, &text);
        if (m_centredPending) {
            m_out.centred << text;
            m_centredPending = false;
        }
        if (pageBreak) {
            m_out.pageBreaks << text;
        }
        return text;
    }

    // Appends text until the end tag of the current element, recursing into spans and other inline
    // elements. Each chunk of characters is listed as bold or italic by the style in effect, so
    // one run may give several entries.
    void readInline(const QString& style, QString* text)
    {
        while (!m_xml.atEnd()) {
            m_xml.readNext();
            if (m_xml.isEndElement()) {
                return;
            }
            if (m_xml.isCharacters()) {
                const QString t = m_xml.text().toString();
                *text += t;
                if (property(style, &OdtStyle::bold) == u"bold") {
                    m_out.boldTexts << t;
                }
                if (property(style, &OdtStyle::italic) == u"italic") {
                    m_out.italicTexts << t;
                }
            } else if (m_xml.isStartElement()) {
                const QStringView n = m_xml.qualifiedName();
                // text:s stands for c spaces, one when c is missing or invalid.
                if (n == u"text:s") {
                    *text += QString(qMax(1, m_xml.attributes().value(QLatin1String("text:c")).toInt()), u' ');
                    m_xml.skipCurrentElement();
                } else if (n == u"text:tab") {
                    *text += u'\t';
                    m_xml.skipCurrentElement();
                } else if (n == u"text:line-break") {
                    *text += u'\n';
                    m_xml.skipCurrentElement();
                } else if (n == u"draw:frame") {
                    // A picture: no text of the paragraph inside.
                    int depth = 1;
                    // Skips the frame's whole subtree by depth, counting any draw:image inside it
                    // as one picture.
                    while (depth > 0 && !m_xml.atEnd()) {
                        m_xml.readNext();
                        if (m_xml.isStartElement()) {
                            ++depth;
                            if (m_xml.qualifiedName() == u"draw:image") {
                                ++m_out.pictures;
                            }
                        } else if (m_xml.isEndElement()) {
                            --depth;
                        }
                    }
                } else if (n == u"text:span") {
                    const QString span = m_xml.attributes().value(QLatin1String("text:style-name")).toString();
                    // An unnamed span keeps the paragraph's style.
                    readInline(span.isEmpty() ? style : span, text);
                } else if (n == u"office:annotation" || n == u"text:bookmark-start" || n == u"text:bookmark-end") {
                    // Annotations and bookmarks are skipped so their content adds no text.
                    m_xml.skipCurrentElement();
                } else {
                    // Other inline elements, such as links, are read through with the same style.
                    readInline(style, text);
                }
            }
        }
    }

    // Emits "T rows x columns" and then a "C" line per cell. The rows lambda recurses through
    // header-row and row groups; a std::function is used so it can call itself.
    void readTable()
    {
        int r = 0;
        int cols = 0;
        QStringList cells;
        std::function<void()> rows = [&]() {
            while (m_xml.readNextStartElement()) {
                const QStringView n = m_xml.qualifiedName();
                if (n == u"table:table-row") {
                    int c = 0;
                    while (m_xml.readNextStartElement()) {
                        const QXmlStreamAttributes a = m_xml.attributes();
                        const int repeat = qMax(1, a.value(QLatin1String("table:number-columns-repeated")).toInt());
                        // Covered cells take up positions without a line of their own, just as our
                        // structure skips positions that are not a cell's origin.
                        if (m_xml.qualifiedName() == u"table:covered-table-cell") {
                            c += repeat;
                            m_xml.skipCurrentElement();
                            continue;
                        }
                        const int rs = qMax(1, a.value(QLatin1String("table:number-rows-spanned")).toInt());
                        const int cs = qMax(1, a.value(QLatin1String("table:number-columns-spanned")).toInt());
                        QStringList paragraphs;
                        while (m_xml.readNextStartElement()) {
                            if (m_xml.qualifiedName() == u"text:p" || m_xml.qualifiedName() == u"text:h") {
                                paragraphs << readParagraph();
                            } else {
                                m_xml.skipCurrentElement();
                            }
                        }
                        // Each cell takes one position of the row; covered cells fill the positions it spans.
                        for (int k = 0; k < repeat; ++k) {
                            cells << QStringLiteral("C %1,%2 %3x%4 %5")
                                         .arg(r)
                                         .arg(c)
                                         .arg(rs)
                                         .arg(cs)
                                         .arg(paragraphs.join(QStringLiteral(" / ")));
                            ++c;
                        }
                    }
                    // The column count is that of the widest row, covered positions included.
                    cols = qMax(cols, c);
                    ++r;
                } else if (n == u"table:table-header-rows" || n == u"table:table-rows") {
                    rows();
                } else {
                    m_xml.skipCurrentElement();
                }
            }
        };
        rows();
        m_out.items << QStringLiteral("T %1x%2").arg(r).arg(cols);
        m_out.items << cells;
    }

    // Reads top-level paragraphs and tables, recursing into sections so their content is listed as
    // if it were not nested.
    void readBody()
    {
        while (m_xml.readNextStartElement()) {
            const QStringView n = m_xml.qualifiedName();
            if (n == u"text:p" || n == u"text:h") {
                m_out.items << QStringLiteral("P ") + readParagraph();
            } else if (n == u"table:table") {
                readTable();
            } else if (n == u"text:section") {
                readBody();
            } else {
                m_xml.skipCurrentElement();
            }
        }
    }

    QXmlStreamReader m_xml;
    QHash<QString, OdtStyle> m_styles;
    Structure m_out;
    // Set when a centred paragraph starts and cleared once its text has been listed.
    bool m_centredPending = false;
};

// --- our model ---

QString blockText(const QTextBlock& block)
{
    // Removes the object characters that stand for pictures and turns line separators into
    // newlines, matching the ODT side, where a picture adds no text and a line break is "\n".
    QString t = block.text();
    t.remove(QChar::ObjectReplacementCharacter);
    t.replace(QChar::LineSeparator, u'\n');
    return t;
}

// Notes a block's alignment, page break, pictures and bold or italic runs. Bold and italic come
// from the catalogue style of each fragment, not from the fragment's own character format.
void noteRuns(const QTextBlock& block, const StyleCatalogue& catalogue, Structure* out)
{
    if ((block.blockFormat().alignment() & Qt::AlignHorizontal_Mask) == Qt::AlignHCenter) {
        out->centred << blockText(block);
    }
    if (block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) {
        out->pageBreaks << blockText(block);
    }
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextCharFormat f = it.fragment().charFormat();
        if (f.isImageFormat()) {
            // The fragment's length counts its image characters, so a fragment holding two images
            // adds 2.
            out->pictures += it.fragment().length();
            continue;
        }
        const TextStyle& s = catalogue.textStyle(textStyleOf(f));
        if (s.bold) {
            out->boldTexts << it.fragment().text();
        }
        if (s.italic) {
            out->italicTexts << it.fragment().text();
        }
    }
}

// Builds the Structure of our document from the top-level items of its root frame. The items are
// collected first so that the first and last can be recognised.
Structure structure(const QTextDocument& doc, const StyleCatalogue& catalogue)
{
    Structure out;
    QList<QTextFrame::iterator> items;
    for (auto it = doc.rootFrame()->begin(); !it.atEnd(); ++it) {
        items.append(it);
    }
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (auto table = qobject_cast<QTextTable*>(items[i].currentFrame())) {
            out.items << QStringLiteral("T %1x%2").arg(table->rows()).arg(table->columns());
            for (int r = 0; r < table->rows(); ++r) {
                for (int c = 0; c < table->columns(); ++c) {
                    const QTextTableCell cell = table->cellAt(r, c);
                    // cellAt gives the spanning cell for covered positions, so a cell is listed
                    // only at its own row and column.
                    if (cell.row() != r || cell.column() != c) {
                        continue;
                    }
                    QStringList paragraphs;
                    for (auto it = cell.begin(); !it.atEnd(); ++it) {
                        paragraphs << blockText(it.currentBlock());
                        noteRuns(it.currentBlock(), catalogue, &out);
                    }
                    out.items << QStringLiteral("C %1,%2 %3x%4 %5")
                                     .arg(r)
                                     .arg(c)
                                     .arg(cell.rowSpan())
                                     .arg(cell.columnSpan())
                                     .arg(paragraphs.join(QStringLiteral(" / ")));
                }
            }
            continue;
        }
        const QTextBlock block = items[i].currentBlock();
        // A block of length 1 or less holds only its terminator; such an empty placeholder is
        // skipped at the start or end of the document, but kept anywhere else.
        const bool placeholder = block.length() <= 1 && block.blockFormat().hasProperty(kPlaceholderProperty);
        if (placeholder && (i == 0 || i + 1 == items.size())) {
            continue;
        }
        out.items << QStringLiteral("P ") + blockText(block);
        noteRuns(block, catalogue, &out);
    }
    return out;
}

} // namespace

// Converts documents with LibreOffice once in initTestCase; each test then compares the converted
// files with our model.
class TestRtfPeer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void libreOfficeOpensOurRtf();
    void libreOfficeOpensOurLetterhead();
    void libreOfficeRtfReadsIntoOurModel();

private:
    bool convert(const QString& format, const QStringList& files);

    QString m_soffice;
    // Working directory for the conversions: the input files, with LibreOffice's output under
    // "out".
    QTemporaryDir m_dir;
    // A separate LibreOffice user profile, passed as -env:UserInstallation.
    QTemporaryDir m_profile;
    // The document written as ours.rtf, kept as the model to compare LibreOffice's reading
    // against.
    QTextDocument m_ours;
    StyleCatalogue m_oursCatalogue;
    // The PNG placed into peer.fodt, whose pixels must come back from LibreOffice's RTF.
    QByteArray m_png;
};

// Runs soffice headless to convert the given files, named relative to m_dir, into format, with
// output in m_dir/out. It waits up to 300000 ms (five minutes), killing the process on timeout.
// Success means a normal exit with code 0.
bool TestRtfPeer::convert(const QString& format, const QStringList& files)
{
    QProcess p;
    p.setWorkingDirectory(m_dir.path());
    p.start(m_soffice,
            QStringList{QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(m_profile.path()).toString(),
                        QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
                        format, QStringLiteral("--outdir"), m_dir.filePath(QStringLiteral("out"))} +
                files);
    if (!p.waitForFinished(300000)) {
        p.kill();
        return false;
    }
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

void TestRtfPeer::initTestCase()
{
    // Looks for soffice on the PATH.
    m_soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (m_soffice.isEmpty()) {
        QVX_PEER_MISSING("LibreOffice (soffice) is not installed");
    }
    // Builds the same rich document used by the RTF round-trip tests and writes it as our RTF.
    m_oursCatalogue = StyleCatalogue::defaults();
    test::buildRichDocument(&m_ours, &m_oursCatalogue);
    test::writeFile(m_dir.filePath(QStringLiteral("ours.rtf")), documentToRtf(m_ours, m_oursCatalogue));
    QFile::copy(QDir(test::refdataDocumentDir()).filePath(QStringLiteral("hut.rtf")),
                m_dir.filePath(QStringLiteral("hut.rtf")));
    m_png = test::pictureBytes("PNG", 40, 30);
    // An ODT of our own making for LibreOffice to write as RTF: Cyrillic text, bold and italic, merged cells, a PNG.
    QByteArray source = test::readFile(QDir(test::docTestDataDir()).filePath(QStringLiteral("peer.fodt")));
    // Replaces the placeholder in the template with the PNG as base64, so the ODT carries the
    // picture inline.
    source.replace("@PNG_BASE64@", m_png.toBase64());
    test::writeFile(m_dir.filePath(QStringLiteral("peer.fodt")), source);
    // One run of LibreOffice for each direction: it starts slowly.
    QVERIFY(convert(QStringLiteral("fodt"), {QStringLiteral("ours.rtf"), QStringLiteral("hut.rtf")}));
    QVERIFY(convert(QStringLiteral("rtf"), {QStringLiteral("peer.fodt")}));
}

// Compares LibreOffice's reading of our RTF with our own model. The items, picture count, centred
// paragraphs and page breaks must match exactly. Bold and italic are checked loosely, because
// LibreOffice may split runs differently.
void TestRtfPeer::libreOfficeOpensOurRtf()
{
    const Structure theirs = OdtReader(test::readFile(m_dir.filePath(QStringLiteral("out/ours.fodt")))).read();
    const Structure ours = structure(m_ours, m_oursCatalogue);
    QStringList items = theirs.items;
    // LibreOffice ends a document that ends with a table with an empty paragraph.
    if (items.last() == u"P " && ours.items.last() != u"P ") {
        items.removeLast();
    }
    QCOMPARE(items, ours.items);
    QCOMPARE(theirs.pictures, ours.pictures);
    for (const QString& text : ours.boldTexts) {
        // Each of our bold runs must appear somewhere in their bold text joined together, so a run
        // split across chunks still matches.
        QVERIFY2(theirs.boldTexts.join(QString()).contains(text), qPrintable(text));
    }
    for (const QString& text : ours.italicTexts) {
        QVERIFY2(theirs.italicTexts.join(QString()).contains(text), qPrintable(text));
    }
    QCOMPARE(theirs.centred, ours.centred);
    QCOMPARE(theirs.pageBreaks, ours.pageBreaks);
}

void TestRtfPeer::libreOfficeOpensOurLetterhead()
{
    // The letterhead reference file: its title must be the first paragraph, and there must be a
    // 2x2 table whose second row is one cell spanning both columns.
    const Structure theirs = OdtReader(test::readFile(m_dir.filePath(QStringLiteral("out/hut.fodt")))).read();
    QCOMPARE(theirs.items.value(0), QStringLiteral("P Харьковское бюро автотовароведческих экспертиз «Мерида»"));
    QVERIFY(theirs.items.contains(QStringLiteral("T 2x2")));
    QCOMPARE(theirs.items.filter(QRegularExpression(QStringLiteral("^C 1,0 1x2 Код ЕГРПОУ 38571244"))).size(), 1);
    QVERIFY(theirs.boldTexts.contains(QStringLiteral("Харьковское бюро автотовароведческих экспертиз «Мерида»")));
}

// Reads LibreOffice's RTF of peer.fodt with Replace and checks its paragraphs, merged cells, run
// styles, heading style and picture.
void TestRtfPeer::libreOfficeRtfReadsIntoOurModel()
{
    const QByteArray rtf = test::readFile(m_dir.filePath(QStringLiteral("out/peer.rtf")));
    QTextDocument doc;
    StyleCatalogue catalogue = StyleCatalogue::defaults();
    QString error;
    QVERIFY2(documentFromRtf(rtf, &doc, &catalogue, RtfStyles::Replace, &error), qPrintable(error));
    const Structure read = structure(doc, catalogue);
    // "1x2" is one row by two columns; the cell at 0,2 spans two rows, so row 1 has cells only at
    // 1,0 and 1,1. The paragraph that starts with the picture keeps its leading space once
    // blockText removes the object character.
    const QStringList expected = {
        QStringLiteral("P ЗАКЛЮЧЕНИЕ ЭКСПЕРТА"),
        QStringLiteral("P Обычный текст, жирный и курсив; Їжак і ґанок."),
        QStringLiteral("T 2x3"),
        QStringLiteral("C 0,0 1x2 Объединены по горизонтали"),
        QStringLiteral("C 0,2 2x1 По вертикали"),
        QStringLiteral("C 1,0 1x1 А1"),
        QStringLiteral("C 1,1 1x1 Б1"),
        QStringLiteral("P  после рисунка"),
        QStringLiteral("P С новой страницы."),
    };
    QCOMPARE(read.items, expected);
    QCOMPARE(read.boldTexts, (QStringList{QStringLiteral("ЗАКЛЮЧЕНИЕ ЭКСПЕРТА"), QStringLiteral("жирный")}));
    QCOMPARE(read.italicTexts, QStringList{QStringLiteral("курсив")});
    QCOMPARE(read.centred, QStringList{QStringLiteral("ЗАКЛЮЧЕНИЕ ЭКСПЕРТА")});
    QCOMPARE(read.pageBreaks, QStringList{QStringLiteral("С новой страницы.")});
    // The heading reads as the catalogue's Heading: Times New Roman 13 bold.
    QCOMPARE(textStyleOf(doc.firstBlock().begin().fragment().charFormat()), int(ts::Heading));

    // The picture: the same pixels at the size LibreOffice shows it (2 x 1.5 cm).
    QList<QTextImageFormat> images;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().isImageFormat()) {
                images << it.fragment().charFormat().toImageFormat();
            }
        }
    }
    QCOMPARE(images.size(), 1);
    // Sizes are in pixels at 96 per inch: 2 cm is 2 / 2.54 * 96 = 75.6 and 1.5 cm is 56.7, within
    // one pixel.
    QVERIFY(qAbs(images.first().width() - 75.6) <= 1);
    QVERIFY(qAbs(images.first().height() - 56.7) <= 1);
    const QImage picture =
        QImage::fromData(doc.resource(QTextDocument::ImageResource, QUrl(images.first().name())).toByteArray());
    // The pixels, converted to one format, must equal those of the PNG that went into the ODT.
    QCOMPARE(picture.convertToFormat(QImage::Format_RGB32),
             QImage::fromData(m_png).convertToFormat(QImage::Format_RGB32));
}

// QTest::qExec runs initTestCase first, and the tests then use the files it converted.
int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    TestRtfPeer test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_rtf_peer.moc"
