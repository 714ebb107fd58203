// Tests of our RTF: documents written and read back, what the reader takes from other writers, broken input.
#include "doc_test_support.h"
#include "document/document_export.h"
#include "document/document_model.h"
#include "document/rtf_reader.h"
#include "document/rtf_writer.h"
#include "document/style_formats.h"
#include "document/text_document_sink.h"
#include "support/test_support.h"

#include <QGuiApplication>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>
#include <QRegularExpression>
#include <QtTest>

using namespace qvx;

namespace {

// Returns true only if every byte is below 0x80, so an empty array passes; the writer must escape
// all text beyond 7-bit ASCII for the round-trip tests to hold.
bool isAscii(const QByteArray& bytes)
{
    // The cast is needed because plain char may be signed: a byte such as 0xE8 would then be
    // negative and wrongly pass the < 0x80 test.
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Reads RTF into a fresh document, merging into the default catalogue, and gives its plain text. A
// refusal becomes the string "<not read>", so data rows can state refusal as an expected text.
QString plainText(const QByteArray& rtf)
{
    QTextDocument doc;
    StyleCatalogue catalogue = StyleCatalogue::defaults();
    if (!documentFromRtf(rtf, &doc, &catalogue, RtfStyles::Merge)) {
        return QStringLiteral("<not read>");
    }
    QString text = documentPlainText(doc);
    // Drops one trailing newline, if there is one, so rows compare only the text; for example
    // "ab\n" becomes "ab".
    text.chop(text.endsWith(u'\n') ? 1 : 0);
    return text;
}

// Collects the stored bytes of every image fragment, in document order, walking all blocks
// including those inside tables; the image format's name is the key of the document resource.
QList<QByteArray> pictures(const QTextDocument& doc)
{
    QList<QByteArray> out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (f.isImageFormat()) {
                out << doc.resource(QTextDocument::ImageResource, QUrl(f.toImageFormat().name())).toByteArray();
            }
        }
    }
    return out;
}

} // namespace

// Each private slot is one test; a slot ending in _data supplies the rows that QtTest feeds to the
// slot of the same name.
class TestRtf : public QObject {
    Q_OBJECT

private slots:
    void roundTrip();
    void exportedRtf_data();
    void exportedRtf();
    void mergeIntoAnotherCatalogue();
    void text_data();
    void text();
    void readerText_data();
    void readerText();
    void readerStructure_data();
    void readerStructure();
    void foreignStyles();
    void fontNames();
    void symbolFontText();
    void dibPicture();
    void insertAtCursor();
    void malformed_data();
    void malformed();
    void nestingPastTheLimit_data();
    void nestingPastTheLimit();
};

// A full round trip: the rich test document is written, checked for its header and font table,
// read back with Replace and compared on catalogue, outline, picture bytes, a column width and,
// finally, a second write.
void TestRtf::roundTrip()
{
    QTextDocument doc;
    StyleCatalogue catalogue = StyleCatalogue::defaults();
    test::buildRichDocument(&doc, &catalogue);
    const QByteArray rtf = documentToRtf(doc, catalogue);
    QVERIFY(isAscii(rtf));
    // The header must declare code page 1251, and the font table must give Times New Roman charset
    // 204, so that other readers decode the escaped bytes as Cyrillic.
    QVERIFY(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1251"));
    QVERIFY(rtf.contains("\\fcharset204 Times New Roman;"));

    QTextDocument back;
    StyleCatalogue read = StyleCatalogue::defaults();
    QString error;
    // Replace takes the catalogue from the RTF rather than merging it, so the catalogue read must
    // equal the writer's; on failure the reader's error text is shown.
    QVERIFY2(documentFromRtf(rtf, &back, &read, RtfStyles::Replace, &error), qPrintable(error));
    QVERIFY(read == catalogue);
    QCOMPARE(test::outline(back), test::outline(doc));
    // Pictures keep their bytes, the table its column widths; writing again gives the same RTF.
    const QList<QByteArray> original = pictures(doc);
    // The rich document holds two pictures; with none, the comparison below would prove nothing.
    QCOMPARE(original.size(), 2);
    QCOMPARE(pictures(back), original);
    QTextTable* table = nullptr;
    // Finds the first top-level table frame; the loop stops as soon as one is found.
    for (auto it = back.rootFrame()->begin(); !it.atEnd() && !table; ++it) {
        table = qobject_cast<QTextTable*>(it.currentFrame());
    }
    QVERIFY(table);
    QCOMPARE(table->format().columnWidthConstraints().value(1), QTextLength(QTextLength::FixedLength, 35));
    // Writing what was read must give byte-identical RTF, so nothing the writer emits may be lost
    // or reordered by the reader.
    QCOMPARE(documentToRtf(back, read), rtf);
}

void TestRtf::exportedRtf_data()
{
    // Each row gives the language flag and the escaped word expected between the PAGE and NUMPAGES
    // fields in that language.
    QTest::addColumn<bool>("ukr");
    QTest::addColumn<QByteArray>("word");
    QTest::newRow("Russian") << false << QByteArray(" \\'e8\\'e7 ");
    QTest::newRow("Ukrainian") << true << QByteArray(" \\'e7 ");
}

void TestRtf::exportedRtf()
{
    QFETCH(bool, ukr);
    // The object is kept alive until the end of the test, so the language it is built with stays
    // in effect while the export runs.
    const test::MessageLanguage language(ukr);
    QFETCH(QByteArray, word);
    QTextDocument doc;
    StyleCatalogue catalogue = StyleCatalogue::defaults();
    test::buildRichDocument(&doc, &catalogue);
    const QByteArray rtf = documentToExportRtf(doc, catalogue, ukr);
    // The page set-up and, on every page but the first, "- PAGE из NUMPAGES -" in the font of Normal.
    QVERIFY(rtf.contains("\\paperw11906\\paperh16838\\margl794\\margr567\\margt850\\margb1020"));
    // \titlepg gives the first page its own header, which is how the page number is kept off page
    // one.
    QVERIFY(rtf.contains("\\titlepg"));
    // The header group must exist and cannot be the first byte, since the document opens with
    // {\rtf1.
    const qsizetype header = rtf.indexOf("{\\header\\pard\\plain\\qc");
    QVERIFY(header > 0);
    // (Line ends inside RTF are nothing.)
    const QByteArray fields = rtf.mid(header, rtf.indexOf("\\par}", header) - header).replace("\r\n", "");
    // The dash run uses font 0, colour 1 and \fs22; \fs counts half-points, so this is 11 pt.
    QVERIFY(fields.contains("{\\f0\\fs22\\cf1 - }"));
    // If the word were missing, indexOf would give -1 and this check would fail, so it also checks
    // that the word is present.
    QVERIFY(fields.indexOf(" PAGE ") < fields.indexOf(word));
    QVERIFY(fields.indexOf(word) < fields.indexOf(" NUMPAGES "));
    QVERIFY(fields.endsWith(" -}"));
    // Our reader leaves the header out: the document reads back as the program's own RTF does, but for the cells'
    // widths, which the export fixes as printing lays them out.
    QTextDocument back;
    StyleCatalogue read = StyleCatalogue::defaults();
    QVERIFY(documentFromRtf(rtf, &back, &read, RtfStyles::Replace));
    // Strips the " w=..." suffix from cell lines. For example, "  C 0,1 w=133px" becomes "  C
    // 0,1", because the export writes cell widths as printing lays them out.
    const auto withoutCellWidths = [](QStringList outline) {
        // Static so the pattern is compiled once for all lines and rows.
        static const QRegularExpression cellWidth(QStringLiteral("^( *C \\d+,\\d+.*) w=\\S+$"));
        for (QString& line : outline) {
            line.replace(cellWidth, QStringLiteral("\\1"));
        }
        return outline;
    };
    QCOMPARE(withoutCellWidths(test::outline(back)), withoutCellWidths(test::outline(doc)));
    // Plain text is compared as well, since the outline with widths removed might hide differences
    // in content.
    QCOMPARE(documentPlainText(back), documentPlainText(doc));
    QVERIFY(read == catalogue);
}

// Reads the same RTF into two catalogues with Merge: one equal to the writer's and one whose
// Normal differs.
void TestRtf::mergeIntoAnotherCatalogue()
{
    QTextDocument doc;
    StyleCatalogue catalogue = StyleCatalogue::defaults();
    test::buildRichDocument(&doc, &catalogue);
    const QByteArray rtf = documentToRtf(doc, catalogue);

    // Into the default catalogue: the document's own indices.
    QTextDocument same;
    StyleCatalogue defaults = StyleCatalogue::defaults();
    // Merging into the default catalogue adds nothing, so the text and paragraph indices in the
    // outline stay those of the source.
    QVERIFY(documentFromRtf(rtf, &same, &defaults, RtfStyles::Merge));
    QVERIFY(defaults == catalogue);
    QCOMPARE(test::outline(same), test::outline(doc));

    // Into a catalogue whose Normal looks different: Normal text keeps its look under a style appended for it.
    StyleCatalogue changed = StyleCatalogue::defaults();
    TextStyle normal = changed.textStyle(ts::Normal);
    normal.size = 14;
    // Only the size of Normal changes, to 14, so the written Normal no longer matches the
    // catalogue's.
    changed.setTextStyle(ts::Normal, normal);
    QTextDocument other;
    QVERIFY(documentFromRtf(rtf, &other, &changed, RtfStyles::Merge));
    // Merge keeps the catalogue's own Normal untouched rather than overwriting it with the
    // incoming look.
    QCOMPARE(changed.textStyle(ts::Normal).size, 14);
    // The incoming Normal look must be found as a separate style. Indices from 25 on are the ones
    // the reader appends beyond the defaults, as foreignStyles and fontNames also rely on.
    const int oldNormal = changed.findTextStyle(StyleCatalogue::defaults().textStyle(ts::Normal));
    QVERIFY(oldNormal >= 25);
    // Builds the expected line for the page-break paragraph. With oldNormal at 25, for example, it
    // is "P 0 page | 25 \"с новой страницы\"", and the replace inserts the page flag.
    QVERIFY(test::outline(other).contains(QStringLiteral("P 0 | %1 \"с новой страницы\"")
                                              .arg(oldNormal)
                                              .replace(QStringLiteral("P 0 |"), QStringLiteral("P 0 page |"))));
}

// Strings that must survive writing as 7-bit RTF and reading back unchanged.
void TestRtf::text_data()
{
    QTest::addColumn<QString>("text");
    // Backslash, braces and text that looks like control words must be escaped so that they come
    // back as literal characters.
    QTest::newRow("RTF's own characters") << "\\ { } \\par {\\b x}";
    QTest::newRow("Russian and Ukrainian") << "Ёё Іі Її Єє Ґґ Ўў № «ёлка»";
    QTest::newRow("Windows-1251 punctuation") << "€ „“ ” — – … ‰ ™ •";
    QTest::newRow("outside Windows-1251") << "Ω ĳ 中文 ∑ ≤ ½";
    QTest::newRow("outside the basic plane") << "😀 𝄞";
    // Line separator, no-break space, soft hyphen and non-breaking hyphen each map to their own
    // RTF forms and must come back as the same characters.
    QTest::newRow("breaks and blanks") << "a\u2028b\u00a0c\u00add\u2011e";
    QTest::newRow("question marks stay") << "??\\'3f\\u63?";
}

// Writes one Normal paragraph, requires ASCII output, and reads it back with Replace into the same
// catalogue; the last block must hold the text exactly.
void TestRtf::text()
{
    QFETCH(QString, text);
    QTextDocument doc;
    StyleCatalogue catalogue = StyleCatalogue::defaults();
    TextDocumentSink(&doc, &catalogue).AddItem(text, ts::Normal, ps::Left);
    const QByteArray rtf = documentToRtf(doc, catalogue);
    QVERIFY(isAscii(rtf));
    QTextDocument back;
    QVERIFY(documentFromRtf(rtf, &back, &catalogue, RtfStyles::Replace));
    QCOMPARE(back.lastBlock().text(), text);
}

// Each row wraps a body in a header with three fonts: f0 Cyrillic (charset 204), f1 Western
// (charset 0) and f2 symbol (charset 2). Text with no \f is decoded with the declared code page
// 1251.
void TestRtf::readerText_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");

    // The closing brace is appended after the body, so a row's body must not close the document
    // group itself.
    auto row = [](const char* name, const char* body, const QString& text) {
        QTest::newRow(name) << QByteArray("{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset204 Times New Roman;}"
                                          "{\\f1\\fcharset0 Arial;}{\\f2\\fcharset2 Symbol;}}") +
                                   body + "}"
                            << text;
    };
    row("Windows-1251 escapes", "\\'cf\\'f0\\'e8\\'e2\\'e5\\'f2", QStringLiteral("Привет"));
    // Charset 0 decodes through Windows-1252, in which \'e9 is é and \'80 is the euro sign.
    row("a Western font", "\\f1 caf\\'e9 \\'80", QStringLiteral("café €"));
    // A symbol font keeps byte values as code points: 0x61 gives "a" and 0xE5 gives U+00E5, with
    // no code page applied.
    row("a symbol font keeps its codes", "\\f2 \\'61\\'e5", QStringLiteral("a\u00e5"));
    // Raw bytes of 0x80 and above in the text decode with the declared code page, just as \'
    // escapes do.
    row("raw 8-bit text", "\xcf\xf0\xe8", QStringLiteral("При"));
    row("unicode with fallbacks", "\\u1055?\\u-3913?\\uc2\\u1088\\'3f\\'3fx\\uc0\\u1080 y",
        QStringLiteral("П\uf0b7рxиy"));
    // -10179 + 65536 = 0xD83D and -8704 + 65536 = 0xDE00: a high and a low surrogate, which pair
    // into U+1F600.
    row("a surrogate pair", "\\u-10179?\\u-8704?", QStringLiteral("😀"));
    // Surrogates that do not meet their partner become U+FFFD, one for each.
    row("a lone surrogate", "\\u-10179?a\\u-8704?", QStringLiteral("\ufffda\ufffd"));
    // Groups starting with \* whose destination is unknown are skipped with everything nested in
    // them, bookmarks included.
    row("unknown destinations skipped", "{\\*\\unknown {nested} text}visible{\\*\\bkmkstart b}",
        QStringLiteral("visible"));
    // Unknown control words are dropped with their numeric parameter; the space after "\foo12" is
    // only its delimiter.
    row("unknown words ignored", "\\foo12 a\\bar b", QStringLiteral("ab"));
    // Of a field only the result is text; the instruction group is skipped.
    row("field results", "{\\field{\\*\\fldinst HYPERLINK \"http://x\"}{\\fldrslt link}}", QStringLiteral("link"));
    // Text under \v is hidden and is not read.
    row("hidden text", "{\\v hidden}shown", QStringLiteral("shown"));
    row("unicode alternatives", "{\\upr{\\'e0nsi}{\\*\\ud{\\u1102?ni}}}", QStringLiteral("юni"));
    // The list text written for older readers is kept as text, while the \*\pn numbering group is
    // skipped.
    row("list numbers", "{\\listtext 1.\\tab}item{\\*\\pn\\pnlvlbody{\\pntxta .}}", QStringLiteral("1.\titem"));
    // Headers, footers and the info group are left out of the body.
    row("headers and footers", "{\\header h}{\\footer f}{\\info{\\title t}}body", QStringLiteral("body"));
    row("special characters", "a\\line b\\tab c\\~d\\_e\\emdash f\\endash g\\bullet\\lquote\\rdblquote\\-h",
        QStringLiteral("a\nb\tc d\u2011e\u2014f\u2013g\u2022\u2018\u201d\u00adh"));
    // \bin5 takes the five bytes after its delimiter, "{}\}x", as data, braces included, so only a
    // and b remain.
    row("binary data", "a\\bin5 {}\\}xb", QStringLiteral("ab"));
    // Pictures in formats the reader cannot show, such as a metafile, are dropped without their
    // hex becoming text.
    row("pictures we cannot show", "{\\pict\\wmetafile8\\picw10\\pich10 0102030405}after", QStringLiteral("after"));
    // \nonshppict is the fallback for readers without \shppict, so it is not read a second time.
    // The one-byte PNG does not decode and is dropped too.
    row("the old-style picture fallback", "{\\*\\shppict{\\pict\\pngblip 00}}{\\nonshppict{\\pict 00}}x",
        QStringLiteral("x"));
    // Of the control symbols, only the escaped braces and backslash give text; \| and \: give
    // nothing.
    row("control symbols", "\\{\\}\\\\\\|\\:", QStringLiteral("{}\\"));
    // A backslash before a line break acts as a paragraph break, so b starts a new paragraph and
    // the plain text joins the two with a newline.
    row("a line break after a backslash", "a\\\nb", QStringLiteral("a\nb"));
    // Once the outer group closes, the rest of the input is ignored, even a group that looks
    // valid.
    row("text after the document", "end}trailing{\\b more", QStringLiteral("end"));
}

void TestRtf::readerText()
{
    QFETCH(QByteArray, rtf);
    QTEST(plainText(rtf), "text");
}

// Outline lines read "P <paragraph style> [page] | <text style> \"text\"", with tables as "T ..."
// and indented "C row,column" cells. A centred paragraph with no font maps to paragraph style 13
// and text style 9.
void TestRtf::readerStructure_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QStringList>("outline");

    // \page before a paragraph and \pagebb inside it both give the page flag.
    QTest::newRow("page breaks") << QByteArray("{\\rtf1\\pard\\qc a\\par\\page\\pard\\qc b\\par\\pard\\qc\\pagebb c}")
                                 << QStringList{QStringLiteral("P 13 | 9 \"a\""), QStringLiteral("P 13 page | 9 \"b\""),
                                                QStringLiteral("P 13 page | 9 \"c\"")};
    // LibreOffice and Word merge cells across by giving a row fewer, wider cells.
    QTest::newRow("merges by cell edges")
        << QByteArray("{\\rtf1\\trowd\\cellx2000\\cellx4000\\cellx6000\\pard\\intbl\\qc a\\cell b\\cell c\\cell\\row"
                      "\\trowd\\cellx4000\\cellx6000\\pard\\intbl\\qc wide\\cell d\\cell\\row\\pard\\qc after\\par}")
        << QStringList{QStringLiteral("T \"\" 2x3 border=0"),   QStringLiteral("  C 0,0 w=133px"),
                       QStringLiteral("    P 13 | 9 \"a\""),    QStringLiteral("  C 0,1 w=133px"),
                       QStringLiteral("    P 13 | 9 \"b\""),    QStringLiteral("  C 0,2 w=133px"),
                       QStringLiteral("    P 13 | 9 \"c\""),    QStringLiteral("  C 1,0 span 1x2"),
                       QStringLiteral("    P 13 | 9 \"wide\""), QStringLiteral("  C 1,2 w=133px"),
                       QStringLiteral("    P 13 | 9 \"d\""),    QStringLiteral("P 13 | 9 \"after\"")};
    // Widths are 15 twips to a pixel: 1500 gives 100px, and in the row above 2000 gives 133px.
    // \clvmgf/\clvmrg merge "a" down two rows, and \clmgf/\clmrg merge "b" across two columns. The
    // empty \cell of the merged-into cell adds nothing.
    QTest::newRow("vertical and old horizontal merges")
        << QByteArray(
               "{\\rtf1\\trowd\\clvmgf\\cellx1500\\clmgf\\cellx3000\\clmrg\\cellx4500\\pard\\intbl\\qc a\\cell"
               " b\\cell\\cell\\row\\trowd\\clvmrg\\cellx1500\\cellx3000\\cellx4500\\pard\\intbl\\qc\\cell c\\cell"
               " d\\cell\\row}")
        << QStringList{QStringLiteral("T \"\" 2x3 border=0"), QStringLiteral("  C 0,0 span 2x1 w=100px"),
                       QStringLiteral("    P 13 | 9 \"a\""),  QStringLiteral("  C 0,1 span 1x2 w=100px"),
                       QStringLiteral("    P 13 | 9 \"b\""),  QStringLiteral("  C 1,1 w=100px"),
                       QStringLiteral("    P 13 | 9 \"c\""),  QStringLiteral("  C 1,2 w=100px"),
                       QStringLiteral("    P 13 | 9 \"d\"")};
    // Cells of a nested table become paragraphs of the outer cell in order. The nested row
    // properties, and the \nonesttables fallback with its \par, add nothing.
    QTest::newRow("nested tables become paragraphs of the cell")
        << QByteArray("{\\rtf1\\trowd\\cellx3000\\pard\\intbl\\qc outer\\par\\itap2 in1\\nestcell in2\\nestcell"
                      "{\\*\\nesttableprops\\trowd\\cellx1000\\cellx2000\\nestrow}{\\nonesttables\\par}"
                      "\\pard\\intbl\\qc tail\\cell\\row}")
        << QStringList{QStringLiteral("T \"\" 1x1 border=0"),    QStringLiteral("  C 0,0 w=200px"),
                       QStringLiteral("    P 13 | 9 \"outer\""), QStringLiteral("    P 13 | 9 \"in1\""),
                       QStringLiteral("    P 13 | 9 \"in2\""),   QStringLiteral("    P 13 | 9 \"tail\"")};
    // \trftsWidth2 and \clftsWidth2 mean fiftieths of a percent, so 2500 gives 50% and 1000 gives
    // 20%. A 30-twip border becomes border=2.
    QTest::newRow("a table with borders and a percent width")
        << QByteArray("{\\rtf1\\trowd\\trwWidth2500\\trftsWidth2\\clbrdrt\\brdrs\\brdrw30\\clwWidth1000"
                      "\\clftsWidth2\\cellx3000\\pard\\intbl\\qc x\\cell\\row}")
        << QStringList{QStringLiteral("T \"\" 1x1 w=50% border=2"), QStringLiteral("  C 0,0 w=20%"),
                       QStringLiteral("    P 13 | 9 \"x\"")};
    // The third edge is merged into the second, so no cell starts in that column and the table
    // keeps only two columns.
    QTest::newRow("a column no cell starts in goes")
        << QByteArray("{\\rtf1\\trowd\\cellx1500\\clmgf\\cellx3000\\clmrg\\cellx4500\\pard\\intbl\\qc a\\cell b\\cell"
                      "\\cell\\row}")
        << QStringList{QStringLiteral("T \"\" 1x2 border=0"), QStringLiteral("  C 0,0 w=100px"),
                       QStringLiteral("    P 13 | 9 \"a\""), QStringLiteral("  C 0,1 w=100px"),
                       QStringLiteral("    P 13 | 9 \"b\"")};
    // A \par followed directly by \cell leaves an empty last paragraph in the cell, which the
    // outline marks with "mark".
    QTest::newRow("the cell mark ends an empty last paragraph")
        << QByteArray("{\\rtf1\\trowd\\cellx1500\\pard\\intbl\\qc a\\par\\cell\\row}")
        << QStringList{QStringLiteral("T \"\" 1x1 border=0"), QStringLiteral("  C 0,0 w=100px"),
                       QStringLiteral("    P 13 | 9 \"a\""), QStringLiteral("    P 13 | mark 9")};
    // Only the first 60 bytes of a 40x30 PNG are kept, so the image fails to decode and only the
    // text "x" remains.
    QTest::newRow("a picture that does not decode whole is left out")
        << "{\\rtf1\\pard\\qc{\\pict\\pngblip " + test::pictureBytes("PNG", 40, 30).left(60).toHex() + "}x}"
        << QStringList{QStringLiteral("P 13 | 9 \"x\"")};
    // Cells with no \trowd or \row still form a one-row table with no widths; a \pard without
    // \intbl ends the table.
    QTest::newRow("cells without a row end")
        << QByteArray("{\\rtf1\\pard\\intbl\\qc a\\cell b\\cell\\pard\\qc c\\par}")
        << QStringList{QStringLiteral("T \"\" 1x2 border=0"), QStringLiteral("  C 0,0"),
                       QStringLiteral("    P 13 | 9 \"a\""),  QStringLiteral("  C 0,1"),
                       QStringLiteral("    P 13 | 9 \"b\""),  QStringLiteral("P 13 | 9 \"c\"")};
}

void TestRtf::readerStructure()
{
    QFETCH(QByteArray, rtf);
    QTextDocument doc;
    StyleCatalogue catalogue = StyleCatalogue::defaults();
    // Reading is into the default catalogue with Merge, so the style indices in the expected
    // outlines are the defaults'.
    QVERIFY(documentFromRtf(rtf, &doc, &catalogue, RtfStyles::Merge));
    QTEST(test::outline(doc), "outline");
}

// Each run of the first paragraph matches a default style by its look, and only the navy 9 pt run
// needs a new one. The framed paragraph matches paragraph style 14.
void TestRtf::foreignStyles()
{
    // Runs and paragraphs of another writer take the catalogue style that looks like them, or a new one.
    const QByteArray rtf =
        "{\\rtf1\\ansi{\\fonttbl{\\f0\\froman\\fcharset204 Times New Roman;}{\\f1\\fswiss\\fcharset204 Arial;}}"
        "{\\colortbl;\\red0\\green0\\blue128;\\red0\\green0\\blue0;}"
        "\\pard\\plain\\qj\\fi600\\f0\\fs22 normal {\\b\\fs26 heading}{\\f1\\b\\fs24 arial}{\\fs14\\dn4 sub}"
        "{\\fs24\\b\\charscalex110 formb}{\\fs18\\cf1 new}\\par"
        "\\pard\\plain\\qc\\li1000\\ri1000\\sb100\\sa100\\brdrt\\brdrs\\brdrw15\\brsp40\\brdrb\\brdrs\\brdrw15\\brsp40"
        "\\f0\\fs22 framed\\par}";
    QTextDocument doc;
    StyleCatalogue catalogue = StyleCatalogue::defaults();
    QVERIFY(documentFromRtf(rtf, &doc, &catalogue, RtfStyles::Merge));
    const QStringList lines = test::outline(doc);
    QCOMPARE(lines.value(0), QStringLiteral("P 4 | 0 \"normal \" | 1 \"heading\" | 5 \"arial\" | 7 \"sub\" | 12 "
                                            "\"formb\" | 25 \"new\""));
    QCOMPARE(lines.value(1), QStringLiteral("P 14 | 0 \"framed\""));
    // The defaults hold 25 text styles; only the "new" run added one.
    QCOMPARE(catalogue.textStyleCount(), 26);
    // \fs18 is in half-points, so the new style is 9 pt.
    QCOMPARE(catalogue.textStyle(25).size, 9);
    QCOMPARE(catalogue.textStyle(25).color, rgb(0, 0, 128));
    const ParaStyle& framed = catalogue.paraStyle(14);
    QCOMPARE(framed.alignment, Alignment::Center);
    // Paragraph values are in points, twips / 20: \li1000 gives 50, \sb100 gives 5 and \brsp40
    // gives 2.
    QCOMPARE(framed.leftIndent, 50);
    QCOMPARE(framed.spaceBefore, 5);
    QCOMPARE(framed.border, BorderStyle::Single);
    QCOMPARE(framed.borderSides, unsigned(kBorderTop | kBorderBottom));
    QCOMPARE(framed.borderOffset, 2);
}

void TestRtf::fontNames()
{
    // Names in the font's own character set, and in \u escapes.
    const QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fcharset204 \\'d2\\'e5\\'ea\\'f1\\'f2;}"
                           "{\\f1\\fcharset0 Caf\\'e9;}{\\f2 \\u1058?\\u1077?st;}}\\f0 a\\f1 b\\f2 c}";
    QTextDocument doc;
    StyleCatalogue catalogue = StyleCatalogue::defaults();
    QVERIFY(documentFromRtf(rtf, &doc, &catalogue, RtfStyles::Merge));
    QStringList fonts;
    // Each of the three runs appended one style, from index 25 on, in the order the runs appear.
    for (int i = 25; i < catalogue.textStyleCount(); ++i) {
        fonts << catalogue.textStyle(i).fontName;
    }
    QCOMPARE(fonts, (QStringList{QStringLiteral("Текст"), QStringLiteral("Café"), QStringLiteral("Теst")}));
    // And they come back from our RTF.
    QTextDocument back;
    StyleCatalogue read = StyleCatalogue::defaults();
    // Writing the document and merging it into fresh defaults must rebuild the same catalogue, so
    // the decoded names survive our writer.
    QVERIFY(documentFromRtf(documentToRtf(doc, catalogue), &back, &read, RtfStyles::Merge));
    QVERIFY(read == catalogue);
}

// Round-trips a run in the Symbols style: the characters up to 0xFF and the ones beyond them must
// all come back unchanged.
void TestRtf::symbolFontText()
{
    // A symbol font takes byte codes: what is beyond them must not go as a Windows-1251 byte.
    QTextDocument doc;
    StyleCatalogue catalogue = StyleCatalogue::defaults();
    const QString text = QStringLiteral("a\u00e5\u00f0р∑");
    TextDocumentSink(&doc, &catalogue).AddItem(text, ts::Symbols, ps::Left);
    QTextDocument back;
    QVERIFY(documentFromRtf(documentToRtf(doc, catalogue), &back, &catalogue, RtfStyles::Replace));
    QCOMPARE(back.lastBlock().text(), text);
}

void TestRtf::dibPicture()
{
    // A 7x5 bitmap; its 14-byte BMP file header precedes the DIB that RTF stores.
    const QByteArray bmp = test::pictureBytes("BMP", 7, 5);
    const QByteArray dib = bmp.mid(14); // RTF holds the bitmap without its file header
    // \picwgoal and \pichgoal are in twips, so 210 and 150 show at 14x10 pixels.
    const QByteArray rtf = "{\\rtf1{\\pict\\dibitmap0\\picwgoal210\\pichgoal150 " + dib.toHex() + "}}";
    QTextDocument doc;
    StyleCatalogue catalogue = StyleCatalogue::defaults();
    QVERIFY(documentFromRtf(rtf, &doc, &catalogue, RtfStyles::Merge));
    QCOMPARE(test::outline(doc), QStringList{QStringLiteral("P 14 | pic 14x10")});
    const QList<QByteArray> read = pictures(doc);
    QCOMPARE(read.size(), 1);
    // The stored bytes differ from the BMP, so the comparison is made on the pixels, converted to
    // one format.
    QCOMPARE(QImage::fromData(read.first()).convertToFormat(QImage::Format_RGB32),
             QImage::fromData(bmp).convertToFormat(QImage::Format_RGB32));
    // Written again it is a PNG of the same pixels.
    QTextDocument back;
    QVERIFY(documentFromRtf(documentToRtf(doc, catalogue), &back, &catalogue, RtfStyles::Replace));
    // The writer emits the picture as PNG, which begins with the PNG signature.
    QVERIFY(pictures(back).first().startsWith("\x89PNG"));
    QCOMPARE(QImage::fromData(pictures(back).first()).convertToFormat(QImage::Format_RGB32),
             QImage::fromData(bmp).convertToFormat(QImage::Format_RGB32));
}

// Inserts RTF at a cursor placed after "abc ". The inserted runs join the existing justified
// paragraph rather than starting a new one, and text that is not RTF is refused without changing
// the document.
void TestRtf::insertAtCursor()
{
    QTextDocument doc;
    StyleCatalogue catalogue = StyleCatalogue::defaults();
    TextDocumentSink(&doc, &catalogue).AddItem(QStringLiteral("abc def"), ts::Normal, ps::Justify);
    QTextCursor c(&doc);
    c.setPosition(4);
    const QByteArray png = test::pictureBytes("PNG", 4, 3);
    const QByteArray rtf = "{\\rtf1{\\fonttbl{\\f0\\fcharset204 Times New Roman;}}\\pard\\qj\\fi600\\f0\\fs22 "
                           "{\\b X}{\\pict\\pngblip " +
                           png.toHex() + "}}";
    QVERIFY(insertRtf(rtf, &c, &catalogue));
    // The paragraph keeps style 4. The bold X gets the new style 25, and the picture sits between
    // "X" and "def".
    QCOMPARE(test::outline(doc), QStringList{QStringLiteral("P 4 | 0 \"abc \" | 25 \"X\" | pic 4x3 | 0 \"def\"")});
    QVERIFY(catalogue.textStyle(25).bold);
    QCOMPARE(pictures(doc), QList<QByteArray>{png});
    // After the failed insert the length is still 9: "abc " (4) + "X" (1) + the picture character
    // (1) + "def" (3).
    QVERIFY(!insertRtf("not rtf", &c, &catalogue));
    QCOMPARE(doc.toPlainText().size(), 9);
}

// Broken or hostile input: each row must either be refused or read to the given text, never hang
// or fail in any other way.
void TestRtf::malformed_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text"); // "<not read>" when the reader refuses

    // Bytes before "{\rtf" make the input not RTF, even though valid RTF follows them.
    QTest::newRow("not RTF") << QByteArray("PK\x03\x04{\\rtf1 x}") << "<not read>";
    QTest::newRow("empty") << QByteArray() << "<not read>";
    // The bare opening is accepted and reads as an empty document, whereas an empty input is
    // refused.
    QTest::newRow("only the opening") << QByteArray("{\\rtf") << "";
    // Groups that are never closed still yield their text.
    QTest::newRow("unbalanced opening braces") << QByteArray("{\\rtf1 abc{\\b def{{{") << "abcdef";
    // The first unmatched closing brace ends the document, so "def" is not read.
    QTest::newRow("unbalanced closing braces") << QByteArray("{\\rtf1 abc}}}}def") << "abc";
    // A \bin longer than the input takes the rest of it, leaving only the text before.
    QTest::newRow("huge \\bin") << QByteArray("{\\rtf1 abc\\bin999999999999 xyz}") << "abc";
    // A negative \bin length takes no bytes, so b is still read.
    QTest::newRow("negative \\bin") << QByteArray("{\\rtf1 a\\bin-5 b}") << "ab";
    // "\bin3 " takes three braces as data. The fourth brace closes the skipped group and b is
    // read; if the data were parsed as braces, the document would end before b.
    QTest::newRow("\\bin in a skipped group") << QByteArray("{\\rtf1 a{\\*\\x\\bin3 }}}}b}") << "ab";
    // Nesting past the reader's 200 levels is refused whole (nestingPastTheLimit), never read without its text.
    QTest::newRow("deep nesting") << "{\\rtf1 " + QByteArray(100000, '{') + "x" + QByteArray(100000, '}') + "y}"
                                  << "<not read>";
    // A million groups that are never closed are refused just as closed ones are, before the end
    // of the input is reached.
    QTest::newRow("deep nesting never closed") << "{\\rtf1 a" + QByteArray(1000000, '{') << "<not read>";
    // Parameters that overflow or are out of range neither stop reading nor drop text.
    QTest::newRow("huge numbers") << QByteArray(
                                         "{\\rtf1\\fs99999999999999999999 a\\fi-999999999999\\li99999999999\\cf99999 b"
                                         "\\f-2147483648 c\\uc99999 d\\par}")
                                  << "abcd";
    QTest::newRow("huge \\u") << QByteArray("{\\rtf1 \\u99999999999 x\\u-99999 yz}") << "\ufffd\ufffdz";
    // A \' cut off with no hex digits, or with only one, gives nothing.
    QTest::newRow("truncated \\'") << QByteArray("{\\rtf1 ab\\'") << "ab";
    QTest::newRow("truncated \\'x") << QByteArray("{\\rtf1 ab\\'4") << "ab";
    // With invalid hex digits the \' gives nothing, and "zz" is read as plain text.
    QTest::newRow("bad \\'") << QByteArray("{\\rtf1 ab\\'zz}") << "abzz";
    QTest::newRow("a control word at the end") << QByteArray("{\\rtf1 ab\\par") << "ab";
    QTest::newRow("a lone backslash at the end") << QByteArray("{\\rtf1 ab\\") << "ab";
    // A control word of 100000 letters is skipped whole, and its delimiting space is used up.
    QTest::newRow("a long control word") << "{\\rtf1 a\\" + QByteArray(100000, 'x') + " b}"
                                         << "ab";
    // A font table cut off mid-name reads as an empty document rather than being refused.
    QTest::newRow("truncated font table") << QByteArray("{\\rtf1{\\fonttbl{\\f0\\fcharset204 Times") << "";
    // A colour table of 100000 empty entries, followed by a colour index beyond it, still reads
    // the text.
    QTest::newRow("endless colour table") << "{\\rtf1{\\colortbl" + QByteArray(100000, ';') + "}\\cf99999 a}"
                                          << "a";
    // 500 cell edges, each past the range of an int, still give a table whose two cells are read.
    QTest::newRow("hundreds of cell edges")
        << "{\\rtf1\\trowd" + QByteArray("\\cellx9999999999").repeated(500) + "\\pard\\intbl a\\cell b\\cell\\row}"
        << "a b";
    // Row and cell marks outside any table, nested ones included, do not stop reading.
    QTest::newRow("rows and cells out of place")
        << QByteArray("{\\rtf1 \\row\\row\\cell x\\nestrow\\nestcell}") << "\tx";
    // Non-hex digits in the picture data drop the picture and keep the text that follows.
    QTest::newRow("a broken picture") << QByteArray("{\\rtf1{\\pict\\pngblip 89504e470d0a1a0azzzz}x}") << "x";
    // A picture group never closed loses only itself; the text before it is kept.
    QTest::newRow("a picture that never ends") << QByteArray("{\\rtf1 a{\\pict\\jpegblip ffd8ffe0") << "a";
    QTest::newRow("an empty stylesheet entry") << QByteArray("{\\rtf1{\\stylesheet{;}}{\\*\\qvxstyles }a}") << "a";
    // Our own style group with a huge count, a non-numeric count and a character style far out of
    // range still reads the text.
    QTest::newRow("a broken style table of ours")
        << QByteArray("{\\rtf1{\\*\\qvxstyles TextStyleCount=99999999\\par ParaStyleCount=x\\par}\\cs5000 a}") << "a";
}

void TestRtf::malformed()
{
    QFETCH(QByteArray, rtf);
    QTEST(plainText(rtf), "text");
}

// Rows probe the 200-level limit on group nesting; line gives the line of the refusal, or 0 when
// the document reads.
void TestRtf::nestingPastTheLimit_data()
{
    // The document's own group is the first level.
    const auto nested = [](int levels, const QByteArray& inside) {
        // The document's own group counts as one, so levels - 1 more groups are opened:
        // nested(200, "x") is 200 deep.
        return "{\\rtf1 a" + QByteArray(levels - 1, '{') + inside + QByteArray(levels - 1, '}') + "}";
    };
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("line"); // where the reading stops; 0 when it reads
    QTest::newRow("200 levels") << nested(200, "x") << "ax" << 0;
    QTest::newRow("201 levels") << nested(201, "x") << QString() << 1;
    QTest::newRow("too deep on line 3") << "{\\rtf1 a\r\n{\\b b}\r\n" + nested(201, "x") + "}" << QString() << 3;
    // Escaped braces and the bytes of \bin are no groups.
    QTest::newRow("escaped braces") << "{\\rtf1 " + QByteArray("\\{").repeated(300) + "}" << QString(300, u'{') << 0;
    // The 300 bytes of \bin data are not parsed, so their braces open no groups.
    QTest::newRow("braces in binary data") << "{\\rtf1 a{\\*\\qvxdata\\bin300 " + QByteArray(300, '{') + "}b}"
                                           << "ab" << 0;
}

// Groups nested deeper than the reader follows: the document is refused with the line where it goes too deep,
// and the document being read into stays as it was; up to the limit every word is read.
void TestRtf::nestingPastTheLimit()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    QFETCH(int, line);
    QTextDocument doc;
    // The prior content lets a refusal be shown to leave the document untouched.
    doc.setPlainText(QStringLiteral("before"));
    StyleCatalogue catalogue = StyleCatalogue::defaults();
    QString error;
    const bool read = documentFromRtf(rtf, &doc, &catalogue, RtfStyles::Merge, &error);
    // Reading must succeed exactly for the rows whose line is 0.
    QCOMPARE(read, line == 0);
    if (read) {
        // The text is compared through plainText, which reads again into a fresh document, so the
        // "before" text does not interfere.
        QCOMPARE(plainText(rtf), text);
        return;
    }
    // The error names the line where nesting first went past 200 levels.
    QCOMPARE(error,
             QStringLiteral("Документ RTF не читается: в строке %1 группы вложены глубже 200 уровней.").arg(line));
    QCOMPARE(doc.toPlainText(), QStringLiteral("before"));
}

// QTest::qExec runs each private slot of the test object, calling every _data slot first to supply
// its rows.
int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    TestRtf test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_rtf.moc"
