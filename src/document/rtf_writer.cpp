// Writing a QTextDocument with catalogue styles as RTF: header, style sheet, paragraphs, tables, pictures.
#include "document/rtf_writer.h"

#include "document/document_export.h"
#include "document/page_painter.h"
#include "document/style_formats.h"
#include "document/style_ini.h"
#include "document/table_widths.h"
#include "text/codepage.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <QSizeF>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

#include <cmath>
#include <functional>
#include <memory>

namespace qvx {

namespace {

// 15 twips per pixel is 1440 / 15 = 96 pixels per inch.
constexpr int kTwipsPerPixel = 15;
constexpr int kTwipsPerPoint = 20;
// text() checks this after each character and starts a new line once the current one is longer.
constexpr int kLineLength = 200; // the writer breaks lines after this many characters where RTF allows it

// A4 and the program's print margins (14, 10, 15 and 18 mm), in twips; the same turned to landscape.
constexpr const char* kPageSetup = "\\paperw11906\\paperh16838\\margl794\\margr567\\margt850\\margb1020";
constexpr const char* kLandscapePageSetup =
    "\\landscape\\paperw16838\\paperh11906\\margl794\\margr567\\margt850\\margb1020";
// 16838 - 794 - 567 = 15477 twips of text width across the landscape page.
constexpr int kLandscapeTextWidthTwips = 16838 - 794 - 567;

// An exact name match against the four fonts, ignoring case. These fonts get \ftech and the symbol
// charset, and their text is written byte by byte.
bool isSymbolFont(const QString& name)
{
    static const QStringList symbolFonts = {QStringLiteral("Symbol"), QStringLiteral("Wingdings"),
                                            QStringLiteral("Webdings"), QStringLiteral("Marlett")};
    return symbolFonts.contains(name, Qt::CaseInsensitive);
}

// The substrings are checked in this order, so "DejaVu Sans Mono" is \fmodern, because "Mono" is
// tested before "Sans".
const char* fontFamily(const QString& name)
{
    if (isSymbolFont(name)) {
        return "\\ftech";
    }
    if (name.contains(QStringLiteral("Courier"), Qt::CaseInsensitive) ||
        name.contains(QStringLiteral("Mono"), Qt::CaseInsensitive)) {
        return "\\fmodern";
    }
    if (name.contains(QStringLiteral("Arial"), Qt::CaseInsensitive) ||
        name.contains(QStringLiteral("Sans"), Qt::CaseInsensitive) ||
        name.contains(QStringLiteral("Helvetica"), Qt::CaseInsensitive) ||
        name.contains(QStringLiteral("Verdana"), Qt::CaseInsensitive) ||
        name.contains(QStringLiteral("Tahoma"), Qt::CaseInsensitive)) {
        return "\\fswiss";
    }
    if (name.contains(QStringLiteral("Times"), Qt::CaseInsensitive) ||
        name.contains(QStringLiteral("Serif"), Qt::CaseInsensitive) ||
        name.contains(QStringLiteral("Georgia"), Qt::CaseInsensitive)) {
        return "\\froman";
    }
    return "\\fnil";
}

QByteArray number(qint64 v)
{
    return QByteArray::number(v);
}

int twips(double pixels)
{
    // Rounded to the nearest twip: 10.4 px gives 156.
    return static_cast<int>(std::lround(pixels * kTwipsPerPixel));
}

// A picture as RTF wants it: PNG or JPEG bytes, and its size in pixels.
bool rtfPicture(const QVariant& resource, QByteArray* bytes, const char** blip, QSize* size)
{
    QByteArray data;
    // Byte data that starts with the PNG or JPEG signature is kept as it is, provided QImageReader
    // can read its size from the header. If it cannot, the bytes are decoded below instead.
    if (resource.userType() == QMetaType::QByteArray) {
        data = resource.toByteArray();
        // PNG and JPEG go as they are: no decoding, no loss.
        const bool png = data.startsWith("\x89PNG\r\n\x1a\n");
        const bool jpeg = data.startsWith("\xff\xd8\xff");
        if (png || jpeg) {
            QBuffer buffer(&data);
            buffer.open(QIODevice::ReadOnly);
            *size = QImageReader(&buffer, png ? "png" : "jpeg").size();
            if (size->isValid()) {
                *bytes = data;
                *blip = png ? "\\pngblip" : "\\jpegblip";
                return true;
            }
        }
    }
    // Other byte data is decoded with QImage::fromData; a non-byte resource is converted to
    // QImage. Either way the image is re-encoded as PNG, and false is returned for a null image or
    // an empty PNG.
    QImage image;
    if (!data.isEmpty()) {
        image = QImage::fromData(data);
    } else if (resource.canConvert<QImage>()) {
        image = resource.value<QImage>();
    }
    if (image.isNull()) {
        return false;
    }
    *size = image.size();
    QBuffer buffer(bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    *blip = "\\pngblip";
    return !bytes->isEmpty();
}

// Works in two passes. write() first gathers every font and colour into m_fonts and m_colors,
// because the header tables come before the body and the property methods look indices up in them;
// only then does it write the header and the body into m_out. The state is never reset, so each
// writer writes one document once.
class Writer {
public:
    Writer(const QTextDocument& document, const StyleCatalogue& catalogue)
        : m_document(document), m_catalogue(catalogue)
    {}

    // The file is for other word processors, to print as the program does: with the page header of printing as
    // fields (Russian or Ukrainian text), and the document read as it is laid out on the page (see
    // documentToExportRtf).
    void setForOtherProcessors(bool ukr)
    {
        m_export = true;
        m_ukr = ukr;
        // From here on, pictures are held to the page's text width, paragraphs keep margins that
        // differ from their style, and fitted tables state their cell widths.
        m_frameWidth = IsLandscape(m_document) ? kLandscapeTextWidthTwips : kRtfTextWidthTwips;
    }

    // Pictures whose bytes are one of these are written by reference to it: a picture without data and
    // "\qvxphoto N" (the case's photographs, which the case file keeps once, in a stream of their own).
    void setPicturesByReference(const QList<QByteArray>* pictures) { m_references = pictures; }

    QByteArray write();

private:
    // Tables of the header.
    int fontIndex(const QString& name);
    int colorIndex(Rgb color);
    void collectFrame(const QTextFrame* frame);
    void collectBlock(const QTextBlock& block);

    // Properties.
    QByteArray textProperties(const TextStyle& style) const;
    QByteArray runProperties(const QTextCharFormat& format) const;
    QByteArray paraProperties(const ParaStyle& style) const;
    QByteArray blockProperties(const QTextBlock& block) const;
    QByteArray border(const char* side, BorderStyle style, int widthPixels, int offsetPoints, Rgb color) const;

    // Output.
    void put(const QByteArray& bytes) { m_out += bytes; }
    void put(const char* bytes) { m_out += bytes; }
    void newLine()
    {
        m_out += "\r\n";
        m_lineStart = m_out.size();
    }
    void text(const QString& text, bool symbolFont);
    void writeHeader();
    void writePageHeader();
    void writeFrame(const QTextFrame* frame, bool root);
    void writeParagraph(const QTextBlock& block, bool inTable, bool lastInCell);
    void writePicture(const QTextImageFormat& format);
    void writeTable(const QTextTable* table);
    QList<QTextBlock> cellBlocks(const QTextTableCell& cell) const;

    const QTextDocument& m_document;
    const StyleCatalogue& m_catalogue;
    QByteArray m_out;
    // The offset in m_out where the current output line starts; text() measures line length from
    // it.
    qsizetype m_lineStart = 0;
    // A font's position in this list is its \f number.
    QList<QString> m_fonts;
    // A colour's \cf number is its position plus 1, since entry 0 of \colortbl is the empty
    // default.
    QList<Rgb> m_colors;
    bool m_export = false;
    const QList<QByteArray>* m_references = nullptr;
    // For other word processors: the width the paragraphs written now stand in (the text's, or a cell's), and the
    // widest picture the paragraph written now holds, in twips; 0 for no limit.
    int m_frameWidth = 0;
    int m_pictureRoom = 0;
    bool m_ukr = false;
};

int Writer::fontIndex(const QString& name)
{
    // Fonts are deduplicated by exact, case-sensitive name.
    const qsizetype i = m_fonts.indexOf(name);
    if (i >= 0) {
        return static_cast<int>(i);
    }
    m_fonts.append(name);
    return static_cast<int>(m_fonts.size() - 1);
}

int Writer::colorIndex(Rgb color)
{
    // Alpha is forced to opaque, so colours that differ only in alpha share one entry;
    // textProperties and border look colours up the same way.
    color |= 0xff000000u;
    const qsizetype i = m_colors.indexOf(color);
    if (i >= 0) {
        return static_cast<int>(i) + 1;
    }
    m_colors.append(color);
    return static_cast<int>(m_colors.size());
}

void Writer::collectBlock(const QTextBlock& block)
{
    // Catalogue styles are registered in write(); only the properties of formats that have no
    // catalogue style are added here. Image fragments are skipped.
    if (!m_catalogue.hasTextStyle(textStyleOf(block.charFormat()))) {
        const TextStyle s = textStyleFromFormat(block.charFormat());
        fontIndex(s.fontName);
        colorIndex(s.color);
    }
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextCharFormat f = it.fragment().charFormat();
        if (!f.isImageFormat() && !m_catalogue.hasTextStyle(textStyleOf(f))) {
            const TextStyle s = textStyleFromFormat(f);
            fontIndex(s.fontName);
            colorIndex(s.color);
        }
    }
}

void Writer::collectFrame(const QTextFrame* frame)
{
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (const QTextFrame* child = it.currentFrame()) {
            if (auto table = qobject_cast<const QTextTable*>(child)) {
                // The table's border colour is registered, and its cells' text is collected
                // through cellBlocks, the same flattening writeTable uses. Positions covered by a
                // span give the same cell again; the repeats add nothing, because the indices
                // deduplicate.
                colorIndex(table->format().borderBrush().color().rgb());
                for (int r = 0; r < table->rows(); ++r) {
                    for (int c = 0; c < table->columns(); ++c) {
                        for (const QTextBlock& b : cellBlocks(table->cellAt(r, c))) {
                            collectBlock(b);
                        }
                    }
                }
            } else {
                collectFrame(child);
            }
        } else {
            collectBlock(it.currentBlock());
        }
    }
}

QByteArray Writer::textProperties(const TextStyle& s) const
{
    QByteArray p;
    // A font missing from the table falls back to \f0.
    p += "\\f" + number(qMax<qsizetype>(0, m_fonts.indexOf(s.fontName)));
    // Points doubled to half-points, clamped to 1..1638 pt: a 12 pt style gives \fs24.
    p += "\\fs" + number(2 * qBound(1, s.size, 1638));
    if (s.bold) {
        p += "\\b";
    }
    if (s.italic) {
        p += "\\i";
    }
    if (s.underline) {
        p += "\\ul";
    }
    if (s.strikeOut) {
        p += "\\strike";
    }
    // A colour missing from the table gives indexOf -1, so \cf0, the default colour.
    p += "\\cf" + number(m_colors.indexOf(s.color | 0xff000000u) + 1);
    if (s.verticalShift != 0) {
        // \up and \dn count half-points.
        const int shift = static_cast<int>(std::lround(std::abs(s.verticalShift) * s.size * 2 / 100.0));
        p += (s.verticalShift > 0 ? "\\up" : "\\dn") + number(qMax(1, shift));
    }
    if (s.horizontalScale != 100) {
        p += "\\charscalex" + number(s.horizontalScale);
    }
    return p;
}

QByteArray Writer::runProperties(const QTextCharFormat& format) const
{
    const int index = textStyleOf(format);
    if (m_catalogue.hasTextStyle(index)) {
        // Character styles are numbered after the paragraph styles: with 5 paragraph styles, text
        // style 0 is \cs6. The full properties follow, so a reader that ignores the style still
        // gets the look.
        return "\\cs" + number(m_catalogue.paraStyleCount() + 1 + index) + textProperties(m_catalogue.textStyle(index));
    }
    return textProperties(textStyleFromFormat(format));
}

QByteArray Writer::border(const char* side, BorderStyle style, int widthPixels, int offsetPoints, Rgb color) const
{
    QByteArray b = side;
    b += style == BorderStyle::Double ? "\\brdrdb" : "\\brdrs";
    // The width in pixels is clamped to 1..50 and converted: 2 px gives \brdrw30.
    b += "\\brdrw" + number(qBound(1, widthPixels, 50) * kTwipsPerPixel);
    if (offsetPoints > 0) {
        // The gap between border and text is in points, written as twips; 0 or less writes none.
        b += "\\brsp" + number(offsetPoints * kTwipsPerPoint);
    }
    b += "\\brdrcf" + number(m_colors.indexOf(color | 0xff000000u) + 1);
    return b;
}

QByteArray Writer::paraProperties(const ParaStyle& s) const
{
    QByteArray p;
    switch (s.alignment) {
    case Alignment::Left:
        p += "\\ql";
        break;
    case Alignment::Center:
        p += "\\qc";
        break;
    case Alignment::Right:
        p += "\\qr";
        break;
    case Alignment::Justify:
        p += "\\qj";
        break;
    }
    if (s.firstIndent != 0) {
        // Indents and spacing are in points: 6 pt gives \fi120.
        p += "\\fi" + number(s.firstIndent * kTwipsPerPoint);
    }
    if (s.leftIndent != 0) {
        p += "\\li" + number(s.leftIndent * kTwipsPerPoint);
    }
    if (s.rightIndent != 0) {
        p += "\\ri" + number(s.rightIndent * kTwipsPerPoint);
    }
    if (s.spaceBefore != 0) {
        p += "\\sb" + number(s.spaceBefore * kTwipsPerPoint);
    }
    if (s.spaceAfter != 0) {
        p += "\\sa" + number(s.spaceAfter * kTwipsPerPoint);
    }
    if (s.border != BorderStyle::None) {
        // One border word is written for each side whose bit is set in borderSides.
        const std::pair<unsigned, const char*> sides[] = {
            {kBorderTop, "\\brdrt"}, {kBorderLeft, "\\brdrl"}, {kBorderBottom, "\\brdrb"}, {kBorderRight, "\\brdrr"}};
        for (const auto& [bit, word] : sides) {
            if (s.borderSides & bit) {
                p += border(word, s.border, s.borderWidth, s.borderOffset, s.borderColor);
            }
        }
    }
    return p;
}

QByteArray Writer::blockProperties(const QTextBlock& block) const
{
    const QTextBlockFormat f = block.blockFormat();
    const int index = paraStyleOf(f);
    QByteArray p;
    ParaStyle style;
    if (m_catalogue.hasParaStyle(index)) {
        // Catalogue index N is written as \sN+1, the same numbering the style sheet in writeHeader
        // uses.
        p += "\\s" + number(index + 1);
        style = m_catalogue.paraStyle(index);
    } else {
        style = paraStyleFromFormat(f);
    }
    p += paraProperties(style);
    if (m_export && m_catalogue.hasParaStyle(index)) {
        // Margins a paragraph has other than its style's (a heading that gave up some to keep its words whole).
        if (std::abs(f.leftMargin() - style.leftIndent * kPixelsPerPoint) > 0.01) {
            p += "\\li" + number(twips(f.leftMargin()));
        }
        if (std::abs(f.rightMargin() - style.rightIndent * kPixelsPerPoint) > 0.01) {
            p += "\\ri" + number(twips(f.rightMargin()));
        }
    }
    if (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) {
        p += "\\pagebb";
    }
    if (isHorizontalRule(f)) {
        // The \* group is skipped by other readers, and the bottom border drawn in its place is
        // added unless the style already has one.
        p += "{\\*\\qvxhr}";
        if (style.border == BorderStyle::None || !(style.borderSides & kBorderBottom)) {
            p += "\\brdrb\\brdrs\\brdrw15\\brsp20";
        }
    }
    return p;
}

void Writer::text(const QString& t, bool symbolFont)
{
    for (qsizetype i = 0; i < t.size(); ++i) {
        const char16_t c = t.at(i).unicode();
        switch (c) {
        case u'\\':
            put("\\\\");
            break;
        case u'{':
            put("\\{");
            break;
        case u'}':
            put("\\}");
            break;
        case u'\t':
            put("\\tab ");
            break;
        case 0x2028:
            put("\\line ");
            break;
        case 0x00A0:
            put("\\~");
            break;
        case 0x00AD:
            put("\\-");
            break;
        case 0x2011:
            put("\\_");
            break;
        default:
            // The same set of characters the reader's emitUnit drops.
            if (c < 0x20 || c == 0x7F || c == 0xFFFC || c == 0xFEFF || c == 0xFFFE || c == 0xFFFF) {
                break; // not text
            }
            if (c < 0x7F) {
                // Printable ASCII is written as it is; the RTF specials were escaped above.
                m_out += static_cast<char>(c);
                break;
            }
            if (QChar::isSurrogate(c) &&
                !(QChar::isHighSurrogate(c) && i + 1 < t.size() && QChar::isLowSurrogate(t.at(i + 1).unicode())) &&
                !(QChar::isLowSurrogate(c) && i > 0 && QChar::isHighSurrogate(t.at(i - 1).unicode()))) {
                break; // a lone surrogate
            }
            // In symbol fonts a code point below 0x100 is written as the byte of the same value,
            // which the reader decodes back through latin1Table.
            if (symbolFont && c < 0x100) {
                m_out += "\\'" + QByteArray::number(c, 16).rightJustified(2, '0');
                break;
            }
            const QChar ch(c);
            // Characters that cp1251 holds are written as \'hh, which the reader decodes through
            // cp1251 for fonts of the Cyrillic charset.
            if (!symbolFont && !QChar::isSurrogate(c) && isCp1251Encodable(QStringView(&ch, 1))) {
                const QByteArray b = toCp1251(QStringView(&ch, 1));
                m_out += "\\'" + QByteArray::number(static_cast<unsigned char>(b[0]), 16).rightJustified(2, '0');
            } else {
                m_out += "\\u" + number(static_cast<qint16>(c)) + "?";
            }
        }
        // Line ends are ignored in RTF text, so a break adds nothing to the text. No break is made
        // between the halves of a surrogate pair.
        if (m_out.size() - m_lineStart > kLineLength && !QChar::isHighSurrogate(c)) {
            newLine();
        }
    }
}

void Writer::writeHeader()
{
    put("{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049\\uc1");
    newLine();
    put("{\\fonttbl");
    for (int i = 0; i < m_fonts.size(); ++i) {
        put("{\\f" + number(i) + fontFamily(m_fonts[i]) + "\\fcharset" +
            number(isSymbolFont(m_fonts[i]) ? kSymbolCharset : kCyrillicCharset) + " ");
        text(m_fonts[i], false);
        put(";}");
        newLine();
    }
    put("}");
    newLine();
    put("{\\colortbl;");
    for (Rgb c : m_colors) {
        // The leading ';' written above is the empty entry 0; each colour follows as its red,
        // green and blue bytes.
        put("\\red" + number((c >> 16) & 0xff) + "\\green" + number((c >> 8) & 0xff) + "\\blue" + number(c & 0xff) +
            ";");
    }
    put("}");
    newLine();

    // The style sheet, for other word processors; style names made unique there.
    QStringList used;
    // Names are compared ignoring case, and a repeat gets a number: a second "Heading" becomes
    // "Heading (2)", a third "Heading (3)".
    auto uniqueName = [&used](const QString& name) {
        QString n = name.isEmpty() ? QStringLiteral("Style") : name;
        for (int k = 2; used.contains(n, Qt::CaseInsensitive); ++k) {
            n = QStringLiteral("%1 (%2)").arg(name).arg(k);
        }
        used << n;
        return n;
    };
    const int paraCount = m_catalogue.paraStyleCount();
    put("{\\stylesheet");
    newLine();
    for (int i = 0; i < paraCount; ++i) {
        const ParaStyle& p = m_catalogue.paraStyle(i);
        // Each paragraph style carries text style 0's character properties; \snext is written only
        // for a next style that exists.
        put("{\\s" + number(i + 1) + paraProperties(p) + textProperties(m_catalogue.textStyle(0)));
        if (m_catalogue.hasParaStyle(p.nextStyle)) {
            put("\\snext" + number(p.nextStyle + 1));
        }
        put(" ");
        text(uniqueName(p.name), false);
        put(";}");
        newLine();
    }
    for (int i = 0; i < m_catalogue.textStyleCount(); ++i) {
        TextStyle s = m_catalogue.textStyle(i);
        if (m_export) {
            // LibreOffice takes a raised or lowered character style for a superscript or subscript at 58 % of its
            // size, on top of its own: the runs carry their shift themselves, at their own size.
            s.verticalShift = 0;
        }
        // Numbered after the paragraph styles, as in runProperties.
        put("{\\*\\cs" + number(paraCount + 1 + i) + "\\additive" + textProperties(s) + " ");
        text(uniqueName(s.name), false);
        put(";}");
        newLine();
    }
    put("}");
    newLine();

    // The catalogue itself, every property, for ourselves.
    put("{\\*\\qvxstyles");
    newLine();
    // Inside the \* group other readers skip, each catalogue line is written as one paragraph.
    for (const QString& line : styleTableLines(m_catalogue)) {
        text(line, false);
        put("\\par");
        newLine();
    }
    put("}");
    newLine();
    put(IsLandscape(m_document) ? kLandscapePageSetup : kPageSetup);
    newLine();
    if (m_export) {
        writePageHeader();
    }
}

void Writer::writePageHeader()
{
    // As printing draws it: "- n из N -" centred in the font of text style 0, its bottom 10 dots of a 600-dpi
    // printer (24 twips) above the text, nothing on the first page (\titlepg). Word puts the header's top at
    // \headery and gives a line 1.15 times the font size.
    const TextStyle& normal = m_catalogue.textStyle(ts::Normal);
    // A size of 0 or less counts as 10 pt.
    const int size = normal.size > 0 ? normal.size : 10;
    // With 10 pt: 10 * 1.15 * 20 = 230, so headery = 850 - 24 - 230 = 596 twips.
    const int headerY = 850 - 24 - static_cast<int>(std::lround(size * 1.15 * kTwipsPerPoint));
    put("\\sectd\\titlepg\\headery" + number(headerY));
    newLine();
    const QByteArray font = textProperties(normal);
    // Each run: its properties, the blank that ends them, then the text with its own blanks.
    auto run = [&](const QString& t) {
        put("{" + font + " ");
        text(t, false);
        put("}");
    };
    auto field = [&](const char* instruction) {
        // The field result "1" is what a reader shows until it updates the field.
        put("{\\field{\\*\\fldinst{" + font + " " + instruction + " }}{\\fldrslt{" + font + " 1}}}");
    };
    put("{\\header\\pard\\plain\\qc");
    run(QStringLiteral("- "));
    field("PAGE");
    // The joining text goes through translation, which allows a Ukrainian text.
    run(QCoreApplication::translate("RtfWriter", " из "));
    field("NUMPAGES");
    run(QStringLiteral(" -"));
    put("\\par}");
    newLine();
}

QList<QTextBlock> Writer::cellBlocks(const QTextTableCell& cell) const
{
    QList<QTextBlock> blocks;
    // Nested tables are not part of our documents: their text becomes paragraphs of the cell.
    std::function<void(QTextFrame::iterator)> walk = [&](QTextFrame::iterator it) {
        for (; !it.atEnd(); ++it) {
            if (const QTextFrame* child = it.currentFrame()) {
                if (auto table = qobject_cast<const QTextTable*>(child)) {
                    for (int r = 0; r < table->rows(); ++r) {
                        for (int c = 0; c < table->columns(); ++c) {
                            const QTextTableCell inner = table->cellAt(r, c);
                            if (inner.row() == r && inner.column() == c) {
                                walk(inner.begin());
                            }
                        }
                    }
                } else {
                    walk(child->begin());
                }
            } else {
                blocks.append(it.currentBlock());
            }
        }
    };
    walk(cell.begin());
    return blocks;
}

void Writer::writePicture(const QTextImageFormat& format)
{
    QByteArray bytes;
    const char* blip = nullptr;
    QSize size;
    if (!rtfPicture(m_document.resource(QTextDocument::ImageResource, QUrl(format.name())), &bytes, &blip, &size)) {
        return;
    }
    // The width and height given in the format, in pixels, else the image's own size.
    double w = format.width() > 0 ? format.width() : size.width();
    double h = format.height() > 0 ? format.height() : size.height();
    // Never wider than its paragraph, for other word processors: they let a picture run off the page.
    if (m_pictureRoom > 0 && twips(w) > m_pictureRoom) {
        h = h * m_pictureRoom / twips(w);
        w = static_cast<double>(m_pictureRoom) / kTwipsPerPixel;
    }
    // \picw and \pich give the image's own pixel size; the goals give the size shown, in twips.
    put("{\\pict" + QByteArray(blip) + "\\picw" + number(size.width()) + "\\pich" + number(size.height()) +
        "\\picwgoal" + number(twips(w)) + "\\pichgoal" + number(twips(h)));
    // A reference needs the bytes to be equal to a listed picture's; then the index is written
    // instead of the data.
    if (const qsizetype photo = m_references ? m_references->indexOf(bytes) : -1; photo >= 0) {
        put("\\qvxphoto" + number(photo) + "}");
        return;
    }
    newLine();
    const QByteArray hex = bytes.toHex();
    // The hex data is written in lines of 128 characters.
    for (qsizetype i = 0; i < hex.size(); i += 128) {
        put(hex.mid(i, 128));
        newLine();
    }
    put("}");
}

void Writer::writeParagraph(const QTextBlock& block, bool inTable, bool lastInCell)
{
    // \pard\plain resets paragraph and character properties, so nothing carries over from the
    // paragraph before.
    put("\\pard\\plain" + blockProperties(block));
    if (inTable) {
        put("\\intbl");
    }
    if (m_frameWidth > 0) {
        const QTextBlockFormat format = block.blockFormat();
        // The room is the frame width less both margins and any positive first-line indent, and at
        // least 1. Outside export m_frameWidth is 0, so m_pictureRoom stays 0 and pictures are not
        // limited.
        m_pictureRoom = std::max(1, m_frameWidth - twips(format.leftMargin()) - twips(format.rightMargin()) -
                                        std::max(0, twips(format.textIndent())));
    }
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat f = fragment.charFormat();
        if (f.isImageFormat()) {
            // A fragment of several image characters with one format gives one picture for each.
            for (int k = 0; k < fragment.length(); ++k) {
                writePicture(f.toImageFormat());
            }
            continue;
        }
        const QByteArray props = runProperties(f);
        // The style is resolved only to tell whether the run's font is a symbol font.
        const TextStyle style =
            m_catalogue.hasTextStyle(textStyleOf(f)) ? m_catalogue.textStyle(textStyleOf(f)) : textStyleFromFormat(f);
        put("{" + props + " ");
        text(fragment.text(), isSymbolFont(style.fontName));
        put("}");
    }
    // The paragraph mark gets the block's character format, so even an empty paragraph keeps its
    // size.
    put("\\plain" + runProperties(block.charFormat()));
    // The last paragraph of a cell ends with \cell instead of \par.
    put(lastInCell ? "\\cell" : "\\par");
    newLine();
}

void Writer::writeTable(const QTextTable* table)
{
    const QTextTableFormat tf = table->format();
    const int rows = table->rows();
    const int cols = table->columns();
    // The cell padding, in twips, serves as both the gap and the left and right padding of each
    // row.
    const int pad = twips(tf.cellPadding());
    const bool bordered = tf.border() > 0 && tf.borderStyle() != QTextFrameFormat::BorderStyle_None;
    const BorderStyle borderStyle =
        tf.borderStyle() == QTextFrameFormat::BorderStyle_Double ? BorderStyle::Double : BorderStyle::Single;
    const int borderWidth = static_cast<int>(std::lround(tf.border()));
    const Rgb borderColor = tf.borderBrush().color().rgb();

    // Column edges for \cellx: preferred widths where given, the rest of the table width shared out.
    const QTextLength tableWidth = tf.width();
    const int textWidth = IsLandscape(m_document) ? kLandscapeTextWidthTwips : kRtfTextWidthTwips;
    int total = textWidth;
    if (tableWidth.type() == QTextLength::PercentageLength) {
        // A percentage of the text width: 50 % in landscape gives lround(7738.5) = 7739 twips.
        total = static_cast<int>(std::lround(textWidth * tableWidth.rawValue() / 100.0));
    } else if (tableWidth.type() == QTextLength::FixedLength) {
        total = twips(tableWidth.rawValue());
    }
    const QList<QTextLength> constraints = tf.columnWidthConstraints();
    QList<int> widths(cols, 0);
    int used = 0;
    int variable = 0;
    for (int c = 0; c < cols; ++c) {
        const QTextLength l = c < constraints.size() ? constraints[c] : QTextLength();
        if (l.type() == QTextLength::FixedLength) {
            widths[c] = twips(l.rawValue());
        } else if (l.type() == QTextLength::PercentageLength) {
            // Percentage columns are a share of the table's total width.
            widths[c] = static_cast<int>(std::lround(total * l.rawValue() / 100.0));
        } else {
            ++variable;
            continue;
        }
        used += widths[c];
    }
    for (int c = 0; c < cols; ++c) {
        if (widths[c] == 0) {
            // What is left is shared equally between the unconstrained columns, at least 360 twips
            // each: a total of 9000 with 3000 fixed and two variable columns gives 3000 each.
            widths[c] = qMax(360, variable > 0 ? (total - used) / variable : 360);
        }
        // Every column is at least 40 twips wide.
        widths[c] = qMax(widths[c], 40); // readers take cell edges closer than this for one
    }
    QList<int> edges(cols + 1, 0);
    for (int c = 0; c < cols; ++c) {
        // edges[c + 1] is the right edge of column c, counted from 0: widths 3000 and 2000 give
        // edges 0, 3000, 5000.
        edges[c + 1] = edges[c] + widths[c];
    }

    QByteArray cellBorders;
    if (bordered) {
        for (const char* side : {"\\clbrdrt", "\\clbrdrl", "\\clbrdrb", "\\clbrdrr"}) {
            cellBorders += border(side, borderStyle, borderWidth, 0, borderColor);
        }
    }
    const QString name = tf.property(kTableNameProperty).toString();
    const bool fitted = m_export && tf.boolProperty(kColumnsFittedProperty);
    for (int r = 0; r < rows; ++r) {
        put("\\trowd\\trgaph" + number(pad) + "\\trleft0\\trpaddl" + number(pad) + "\\trpaddr" + number(pad) +
            "\\trpaddfl3\\trpaddfr3");
        if (tableWidth.type() == QTextLength::PercentageLength) {
            // RTF counts percentages in fiftieths: 100 % is written as 5000.
            put("\\trwWidth" + number(std::lround(tableWidth.rawValue() * 50)) + "\\trftsWidth2");
        } else if (tableWidth.type() == QTextLength::FixedLength) {
            put("\\trwWidth" + number(total) + "\\trftsWidth3");
        }
        if (bordered) {
            for (const char* side : {"\\trbrdrt", "\\trbrdrl", "\\trbrdrb", "\\trbrdrr", "\\trbrdrh", "\\trbrdrv"}) {
                put(border(side, borderStyle, borderWidth, 0, borderColor));
            }
        }
        // The table's name goes into the first row only, in a \* group other readers skip.
        if (r == 0 && !name.isEmpty()) {
            put("{\\*\\qvxtblname ");
            text(name, false);
            put("}");
        }
        newLine();
        for (int c = 0; c < cols; ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            // Positions covered by a horizontal span are skipped; the anchor cell's \cellx reaches
            // the span's right edge.
            if (cell.column() != c) {
                continue;
            }
            // A position covered by a vertical span continues the cell above; the top cell of a
            // span starts the merge.
            if (cell.row() != r) {
                put("\\clvmrg");
            } else if (cell.rowSpan() > 1) {
                put("\\clvmgf");
            }
            put(cellBorders);
            const QVariant width = cell.format().property(kCellWidthProperty);
            const QTextLength l = width.isValid() ? width.value<QTextLength>() : QTextLength();
            if (fitted) {
                // Columns fitted to their words: each cell as wide as its columns, as \\cellx says.
                put("\\clwWidth" + number(edges[qMin(cols, c + cell.columnSpan())] - edges[c]) + "\\clftsWidth3");
            } else if (l.type() == QTextLength::PercentageLength) {
                put("\\clwWidth" + number(std::lround(l.rawValue() * 50)) + "\\clftsWidth2");
            } else if (l.type() == QTextLength::FixedLength) {
                put("\\clwWidth" + number(twips(l.rawValue())) + "\\clftsWidth3");
            } else {
                // With no width given, the cell is left to the reader to size.
                put("\\clftsWidth1");
            }
            put("\\cellx" + number(edges[qMin(cols, c + cell.columnSpan())]));
            newLine();
        }
        for (int c = 0; c < cols; ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            if (cell.column() != c) {
                continue;
            }
            if (cell.row() != r) {
                // A position covered by a vertical span still needs an empty cell, so that the
                // number of cells matches the \cellx.
                put("\\pard\\plain\\intbl\\cell");
                newLine();
                continue;
            }
            const QList<QTextBlock> blocks = cellBlocks(cell);
            const int frameWidth = m_frameWidth;
            if (m_export) {
                // In export, pictures in a cell are limited to the cell's width less the padding
                // on both sides; the outer width is restored after the cell.
                m_frameWidth = std::max(1, edges[qMin(cols, c + cell.columnSpan())] - edges[c] - 2 * pad);
            }
            for (qsizetype i = 0; i < blocks.size(); ++i) {
                writeParagraph(blocks[i], true, i + 1 == blocks.size());
            }
            m_frameWidth = frameWidth;
            // An empty cell is still ended with \cell, so the cells stay in step with the \cellx.
            if (blocks.isEmpty()) {
                put("\\pard\\plain\\intbl\\cell");
                newLine();
            }
        }
        put("\\row");
        newLine();
    }
}

void Writer::writeFrame(const QTextFrame* frame, bool root)
{
    // The items are collected first so that their index can tell the first from the last.
    QList<QTextFrame::iterator> items;
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        items.append(it);
    }
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QTextFrame::iterator& it = items[i];
        if (const QTextFrame* child = it.currentFrame()) {
            if (auto table = qobject_cast<const QTextTable*>(child)) {
                writeTable(table);
            } else {
                writeFrame(child, false);
            }
            continue;
        }
        const QTextBlock block = it.currentBlock();
        // The unwritten block before a table that opens the document and after one that ends it.
        const bool placeholder = block.length() <= 1 && block.blockFormat().hasProperty(kPlaceholderProperty);
        // Only at the top level, and only as the first or last item, is such a block left out.
        if (root && placeholder && (i == 0 || i + 1 == items.size())) {
            continue;
        }
        writeParagraph(block, false, false);
    }
}

QByteArray Writer::write()
{
    // Fonts and colours: the catalogue's first, so that \f0 is the font of style 0.
    for (const TextStyle& s : m_catalogue.textStyles()) {
        fontIndex(s.fontName);
        colorIndex(s.color);
    }
    // Without catalogue styles, a fallback font is added so that \f0 exists.
    if (m_fonts.isEmpty()) {
        fontIndex(QStringLiteral("Times New Roman"));
    }
    for (const ParaStyle& p : m_catalogue.paraStyles()) {
        if (p.border != BorderStyle::None) {
            colorIndex(p.borderColor);
        }
    }
    // Black is always in the colour table.
    colorIndex(kBlack);
    // The whole document is collected before writeHeader, because the header's tables must hold
    // every entry the body refers to.
    collectFrame(m_document.rootFrame());

    writeHeader();
    writeFrame(m_document.rootFrame(), true);
    put("}");
    newLine();
    return m_out;
}

} // namespace

QByteArray documentToRtf(const QTextDocument& document, const StyleCatalogue& catalogue)
{
    return Writer(document, catalogue).write();
}

QByteArray documentToRtf(const QTextDocument& document, const StyleCatalogue& catalogue,
                         const QList<QByteArray>& picturesByReference)
{
    Writer writer(document, catalogue);
    // The writer keeps only a pointer, so the list must live until write() returns, as it does
    // here.
    writer.setPicturesByReference(&picturesByReference);
    return writer.write();
}

QByteArray documentToExportRtf(const QTextDocument& document, const StyleCatalogue& catalogue, bool ukr)
{
    // The columns of its tables as wide as printing lays them out, fitted to their words as printing fits them.
    const std::unique_ptr<QTextDocument> copy(document.clone());
    copy->setUndoRedoEnabled(false);
    copy->setDocumentMargin(0);
    copy->setPageSize(PrintAreaSize(document));
    FitColumnsToWords(copy.get(), ColumnWidths::AllFixed);
    Writer writer(*copy, catalogue);
    writer.setForOtherProcessors(ukr);
    return writer.write();
}

} // namespace qvx
