// Reading RTF into a QTextDocument with catalogue styles: a tolerant tokenizer, group states, tables from rows.
#include "document/rtf_reader.h"

#include "document/document_model.h"
#include "document/style_ini.h"
#include "text/codepage.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QHash>
#include <QImageReader>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QUrl>

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <unordered_map>

namespace qvx {

namespace {

constexpr int kMaxDepth = 200;         // deeper groups are skipped whole
constexpr int kMaxTableColumns = 64;   // as many cells as a row of a word processor holds
constexpr int kMaxTableRows = 10000;   // a longer table is split
constexpr int kMaxTableCells = 100000; // and so is a larger one
constexpr int kMaxFonts = 4096;        // font and colour table entries
constexpr qsizetype kMaxPictureBytes = qsizetype(64) << 20;
constexpr int kMaxPictureSide = 20000;   // pixels
constexpr int kMaxNumber = 1 << 30;      // parameters are cut to this
constexpr int kMaxImportedStyles = 1000; // styles beyond these read as style 0
constexpr int kTwipsPerPixel = 15;       // at 96 dots per inch
constexpr int kTwipsPerPoint = 20;

enum class Kw {
    // destinations
    Rtf,
    FontTable,
    ColorTable,
    StyleSheet,
    Pict,
    ShpPict,
    NonShpPict,
    FieldInst,
    FieldResult,
    SkipDest,
    TextDest,
    Upr,
    Ud,
    QvxStyles,
    QvxTableName,
    QvxHr,
    NestTableProps,
    // document
    AnsiCpg,
    DefaultFont,
    Uc,
    U,
    // characters
    Plain,
    Font,
    FontSize,
    Bold,
    Italic,
    Underline,
    UnderlineNone,
    Strike,
    Color,
    Up,
    Down,
    Super,
    Sub,
    NoSuperSub,
    CharScaleX,
    Hidden,
    CharStyle,
    // font and colour tables
    FontCharset,
    Red,
    Green,
    Blue,
    // paragraphs
    Pard,
    ParaStyleNo,
    AlignLeft,
    AlignCenter,
    AlignRight,
    AlignJustify,
    FirstIndent,
    LeftIndent,
    RightIndent,
    SpaceBefore,
    SpaceAfter,
    PageBreakBefore,
    InTable,
    BorderTop,
    BorderBottom,
    BorderLeft,
    BorderRight,
    Box,
    BorderSingle,
    BorderDouble,
    BorderNone,
    BorderWidth,
    BorderColor,
    BorderSpace,
    // special characters
    Par,
    Line,
    Tab,
    Page,
    Sect,
    Cell,
    Row,
    NestCell,
    NestRow,
    EmDash,
    EnDash,
    EmSpace,
    EnSpace,
    QmSpace,
    Bullet,
    LQuote,
    RQuote,
    LDblQuote,
    RDblQuote,
    // tables
    RowDefaults,
    CellX,
    CellVMergeFirst,
    CellVMerge,
    CellMergeFirst,
    CellMerge,
    CellWidth,
    CellWidthType,
    CellBorderTop,
    CellBorderBottom,
    CellBorderLeft,
    CellBorderRight,
    RowLeft,
    RowGap,
    RowWidth,
    RowWidthType,
    RowBorderTop,
    RowBorderBottom,
    RowBorderLeft,
    RowBorderRight,
    RowBorderH,
    RowBorderV,
    RowPadding,
    // pictures
    PngBlip,
    JpegBlip,
    DiBitmap,
    OtherPicture,
    PicW,
    PicH,
    PicWGoal,
    PicHGoal,
    PicScaleX,
    PicScaleY,
    Bin,
};

const std::unordered_map<std::string_view, Kw>& keywords()
{
    static const std::unordered_map<std::string_view, Kw> table = [] {
        std::unordered_map<std::string_view, Kw> t = {
            {"rtf", Kw::Rtf},
            {"fonttbl", Kw::FontTable},
            {"colortbl", Kw::ColorTable},
            {"stylesheet", Kw::StyleSheet},
            {"pict", Kw::Pict},
            {"shppict", Kw::ShpPict},
            {"nonshppict", Kw::NonShpPict},
            {"fldinst", Kw::FieldInst},
            {"fldrslt", Kw::FieldResult},
            {"upr", Kw::Upr},
            {"ud", Kw::Ud},
            {"qvxstyles", Kw::QvxStyles},
            {"qvxtblname", Kw::QvxTableName},
            {"qvxhr", Kw::QvxHr},
            {"nesttableprops", Kw::NestTableProps},
            {"ansicpg", Kw::AnsiCpg},
            {"deff", Kw::DefaultFont},
            {"uc", Kw::Uc},
            {"u", Kw::U},
            {"plain", Kw::Plain},
            {"f", Kw::Font},
            {"fs", Kw::FontSize},
            {"b", Kw::Bold},
            {"i", Kw::Italic},
            {"ul", Kw::Underline},
            {"uld", Kw::Underline},
            {"uldb", Kw::Underline},
            {"ulw", Kw::Underline},
            {"ulth", Kw::Underline},
            {"uldash", Kw::Underline},
            {"uldashd", Kw::Underline},
            {"uldashdd", Kw::Underline},
            {"ulwave", Kw::Underline},
            {"ulhwave", Kw::Underline},
            {"ululdbwave", Kw::Underline},
            {"ulthd", Kw::Underline},
            {"ulthdash", Kw::Underline},
            {"ulldash", Kw::Underline},
            {"ulthldash", Kw::Underline},
            {"ulthdashd", Kw::Underline},
            {"ulthdashdd", Kw::Underline},
            {"ulnone", Kw::UnderlineNone},
            {"strike", Kw::Strike},
            {"striked", Kw::Strike},
            {"cf", Kw::Color},
            {"up", Kw::Up},
            {"dn", Kw::Down},
            {"super", Kw::Super},
            {"sub", Kw::Sub},
            {"nosupersub", Kw::NoSuperSub},
            {"charscalex", Kw::CharScaleX},
            {"v", Kw::Hidden},
            {"cs", Kw::CharStyle},
            {"fcharset", Kw::FontCharset},
            {"red", Kw::Red},
            {"green", Kw::Green},
            {"blue", Kw::Blue},
            {"pard", Kw::Pard},
            {"s", Kw::ParaStyleNo},
            {"ql", Kw::AlignLeft},
            {"qc", Kw::AlignCenter},
            {"qr", Kw::AlignRight},
            {"qj", Kw::AlignJustify},
            {"qd", Kw::AlignJustify},
            {"fi", Kw::FirstIndent},
            {"li", Kw::LeftIndent},
            {"ri", Kw::RightIndent},
            {"sb", Kw::SpaceBefore},
            {"sa", Kw::SpaceAfter},
            {"pagebb", Kw::PageBreakBefore},
            {"intbl", Kw::InTable},
            {"brdrt", Kw::BorderTop},
            {"brdrb", Kw::BorderBottom},
            {"brdrl", Kw::BorderLeft},
            {"brdrr", Kw::BorderRight},
            {"box", Kw::Box},
            {"brdrs", Kw::BorderSingle},
            {"brdrth", Kw::BorderSingle},
            {"brdrsh", Kw::BorderSingle},
            {"brdrdot", Kw::BorderSingle},
            {"brdrdash", Kw::BorderSingle},
            {"brdrhair", Kw::BorderSingle},
            {"brdrdashsm", Kw::BorderSingle},
            {"brdrdashd", Kw::BorderSingle},
            {"brdrdashdd", Kw::BorderSingle},
            {"brdrinset", Kw::BorderSingle},
            {"brdroutset", Kw::BorderSingle},
            {"brdrtriple", Kw::BorderDouble},
            {"brdrdb", Kw::BorderDouble},
            {"brdrnone", Kw::BorderNone},
            {"brdrnil", Kw::BorderNone},
            {"brdrtbl", Kw::BorderNone},
            {"brdrw", Kw::BorderWidth},
            {"brdrcf", Kw::BorderColor},
            {"brsp", Kw::BorderSpace},
            {"par", Kw::Par},
            {"line", Kw::Line},
            {"lbr", Kw::Line},
            {"tab", Kw::Tab},
            {"page", Kw::Page},
            {"sect", Kw::Sect},
            {"cell", Kw::Cell},
            {"row", Kw::Row},
            {"nestcell", Kw::NestCell},
            {"nestrow", Kw::NestRow},
            {"emdash", Kw::EmDash},
            {"endash", Kw::EnDash},
            {"emspace", Kw::EmSpace},
            {"enspace", Kw::EnSpace},
            {"qmspace", Kw::QmSpace},
            {"bullet", Kw::Bullet},
            {"lquote", Kw::LQuote},
            {"rquote", Kw::RQuote},
            {"ldblquote", Kw::LDblQuote},
            {"rdblquote", Kw::RDblQuote},
            {"trowd", Kw::RowDefaults},
            {"cellx", Kw::CellX},
            {"clvmgf", Kw::CellVMergeFirst},
            {"clvmrg", Kw::CellVMerge},
            {"clmgf", Kw::CellMergeFirst},
            {"clmrg", Kw::CellMerge},
            {"clwWidth", Kw::CellWidth},
            {"clftsWidth", Kw::CellWidthType},
            {"clbrdrt", Kw::CellBorderTop},
            {"clbrdrb", Kw::CellBorderBottom},
            {"clbrdrl", Kw::CellBorderLeft},
            {"clbrdrr", Kw::CellBorderRight},
            {"trleft", Kw::RowLeft},
            {"trgaph", Kw::RowGap},
            {"trwWidth", Kw::RowWidth},
            {"trftsWidth", Kw::RowWidthType},
            {"trbrdrt", Kw::RowBorderTop},
            {"trbrdrb", Kw::RowBorderBottom},
            {"trbrdrl", Kw::RowBorderLeft},
            {"trbrdrr", Kw::RowBorderRight},
            {"trbrdrh", Kw::RowBorderH},
            {"trbrdrv", Kw::RowBorderV},
            {"trpaddl", Kw::RowPadding},
            {"pngblip", Kw::PngBlip},
            {"jpegblip", Kw::JpegBlip},
            {"dibitmap", Kw::DiBitmap},
            {"wbitmap", Kw::OtherPicture},
            {"wmetafile", Kw::OtherPicture},
            {"emfblip", Kw::OtherPicture},
            {"macpict", Kw::OtherPicture},
            {"pmmetafile", Kw::OtherPicture},
            {"picw", Kw::PicW},
            {"pich", Kw::PicH},
            {"picwgoal", Kw::PicWGoal},
            {"pichgoal", Kw::PicHGoal},
            {"picscalex", Kw::PicScaleX},
            {"picscaley", Kw::PicScaleY},
            {"bin", Kw::Bin},
            // Destinations whose content is not document text.
            {"info", Kw::SkipDest},
            {"header", Kw::SkipDest},
            {"headerl", Kw::SkipDest},
            {"headerr", Kw::SkipDest},
            {"headerf", Kw::SkipDest},
            {"footer", Kw::SkipDest},
            {"footerl", Kw::SkipDest},
            {"footerr", Kw::SkipDest},
            {"footerf", Kw::SkipDest},
            {"footnote", Kw::SkipDest},
            {"annotation", Kw::SkipDest},
            {"listtable", Kw::SkipDest},
            {"listoverridetable", Kw::SkipDest},
            {"revtbl", Kw::SkipDest},
            {"rsidtbl", Kw::SkipDest},
            {"xmlnstbl", Kw::SkipDest},
            {"pn", Kw::SkipDest},
            {"objdata", Kw::SkipDest},
            {"objclass", Kw::SkipDest},
            {"shpinst", Kw::SkipDest},
            {"txe", Kw::SkipDest},
            {"xe", Kw::SkipDest},
            {"tc", Kw::SkipDest},
            {"template", Kw::SkipDest},
            {"docvar", Kw::SkipDest},
            {"filetbl", Kw::SkipDest},
            {"userprops", Kw::SkipDest},
            {"themedata", Kw::SkipDest},
            {"colorschememapping", Kw::SkipDest},
            {"latentstyles", Kw::SkipDest},
            {"datastore", Kw::SkipDest},
            {"pgdsctbl", Kw::SkipDest},
            {"ftnsep", Kw::SkipDest},
            {"ftnsepc", Kw::SkipDest},
            {"aftnsep", Kw::SkipDest},
            {"aftnsepc", Kw::SkipDest},
            {"ftncn", Kw::SkipDest},
            {"aftncn", Kw::SkipDest},
            {"nonesttables", Kw::SkipDest},
            {"mmathPr", Kw::SkipDest},
            {"private", Kw::SkipDest},
            {"bkmkstart", Kw::SkipDest},
            {"bkmkend", Kw::SkipDest},
            {"generator", Kw::SkipDest},
            {"listpicture", Kw::SkipDest},
            {"fchars", Kw::SkipDest},
            {"lchars", Kw::SkipDest},
            {"datafield", Kw::SkipDest},
            {"formfield", Kw::SkipDest},
            // Destinations that hold text meant for readers like us.
            {"pntext", Kw::TextDest},
            {"listtext", Kw::TextDest},
            {"shprslt", Kw::TextDest},
            {"result", Kw::TextDest},
            {"field", Kw::TextDest},
        };
        return t;
    }();
    return table;
}

// The characters of the single-byte code pages the reader knows.
using CodeTable = std::array<char16_t, 256>;

const CodeTable& cp1251Table()
{
    static const CodeTable table = [] {
        CodeTable t{};
        QByteArray all(256, Qt::Uninitialized);
        for (int i = 0; i < 256; ++i) {
            all[i] = static_cast<char>(i);
        }
        const QString text = fromCp1251(all);
        for (int i = 0; i < 256; ++i) {
            t[i] = text.at(i).unicode();
        }
        return t;
    }();
    return table;
}

const CodeTable& cp1252Table()
{
    static const CodeTable table = [] {
        static const char16_t high[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                          0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                          0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                          0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
        CodeTable t{};
        for (int i = 0; i < 256; ++i) {
            t[i] = static_cast<char16_t>(i);
        }
        for (int i = 0; i < 32; ++i) {
            t[0x80 + i] = high[i];
        }
        return t;
    }();
    return table;
}

const CodeTable& latin1Table()
{
    static const CodeTable table = [] {
        CodeTable t{};
        for (int i = 0; i < 256; ++i) {
            t[i] = static_cast<char16_t>(i);
        }
        return t;
    }();
    return table;
}

struct CharState {
    int font = -1;     // -1: the default font
    int fontSize = 24; // half-points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int color = 0;
    int up = 0;     // half-points, negative down
    int script = 0; // 1 super, -1 sub
    int scaleX = 100;
    bool hidden = false;
    int charStyle = -1;

    bool operator==(const CharState&) const = default;
};

struct BorderLine {
    int style = 0; // 0 none, 1 single, 2 double
    int width = 0; // twips
    int color = 0;
    int space = 0; // twips

    bool operator==(const BorderLine&) const = default;
};

struct ParaState {
    int style = -1;
    Alignment alignment = Alignment::Left;
    int firstIndent = 0; // twips, all five
    int leftIndent = 0;
    int rightIndent = 0;
    int spaceBefore = 0;
    int spaceAfter = 0;
    BorderLine top, left, bottom, right;
    bool pageBreakBefore = false;
    bool inTable = false;

    bool operator==(const ParaState&) const = default;
};

size_t qHash(const CharState& s, size_t seed = 0)
{
    return qHashMulti(seed, s.font, s.fontSize, s.bold, s.italic, s.underline, s.strike, s.color, s.up, s.script,
                      s.scaleX, s.hidden, s.charStyle);
}

size_t qHash(const BorderLine& b, size_t seed = 0)
{
    return qHashMulti(seed, b.style, b.width, b.color, b.space);
}

size_t qHash(const ParaState& p, size_t seed = 0)
{
    return qHashMulti(seed, p.style, static_cast<int>(p.alignment), p.firstIndent, p.leftIndent, p.rightIndent,
                      p.spaceBefore, p.spaceAfter, qHash(p.top), qHash(p.left), qHash(p.bottom), qHash(p.right));
}

enum class Dest { Text, Skip, FontTable, ColorTable, Pict, QvxStyles, QvxTableName, Upr };

enum class Target {
    None,
    ParaTop,
    ParaLeft,
    ParaBottom,
    ParaRight,
    ParaBox,
    CellTop,
    CellLeft,
    CellBottom,
    CellRight,
    Row
};

struct Group {
    CharState chr;
    ParaState para;
    Dest dest = Dest::Text;
    int uc = 1;
};

struct CellDef {
    int right = 0; // twips
    bool hasRight = false;
    bool vMergeFirst = false;
    bool vMerge = false;
    bool hMerge = false;
    int widthType = 0;
    int width = 0;
    BorderLine top, left, bottom, right2;
};

struct RowDef {
    int left = 0;
    int gap = -1;
    int padding = -1;
    int widthType = 0;
    int width = 0;
    BorderLine border;
    QList<CellDef> cells;
    QString name;
};

struct PendingRow {
    QList<QList<ParagraphItem>> cells;
    RowDef def;
};

struct FontEntry {
    QString name;
    int charset = -1;
};

struct PictureState {
    Kw type = Kw::OtherPicture;
    bool known = false;
    int picW = 0, picH = 0, goalW = 0, goalH = 0, scaleX = 100, scaleY = 100;
    QByteArray bytes;
    int nibble = -1;
};

int clampNumber(qint64 v)
{
    return static_cast<int>(std::clamp<qint64>(v, -kMaxNumber, kMaxNumber));
}

int twipsToPoints(int twips)
{
    return static_cast<int>(std::lround(twips / double(kTwipsPerPoint)));
}

// The BMP file header that a DIB from RTF lacks.
QByteArray bmpFromDib(const QByteArray& dib)
{
    if (dib.size() < 16) {
        return {};
    }
    auto le32 = [&dib](int at) {
        return quint32(quint8(dib[at])) | quint32(quint8(dib[at + 1])) << 8 | quint32(quint8(dib[at + 2])) << 16 |
               quint32(quint8(dib[at + 3])) << 24;
    };
    const quint32 headerSize = le32(0);
    if (headerSize < 12 || headerSize > 1024 || qsizetype(headerSize) > dib.size()) {
        return {};
    }
    quint32 bitCount = 0;
    quint32 colorsUsed = 0;
    quint32 paletteEntrySize = 4;
    if (headerSize == 12) {
        bitCount = quint8(dib[10]) | quint32(quint8(dib[11])) << 8;
        paletteEntrySize = 3;
    } else if (dib.size() >= 36) {
        bitCount = quint8(dib[14]) | quint32(quint8(dib[15])) << 8;
        colorsUsed = le32(32);
    }
    quint32 palette = colorsUsed;
    if (palette == 0 && bitCount > 0 && bitCount <= 8) {
        palette = 1u << bitCount;
    }
    if (palette > 256) {
        return {};
    }
    quint32 masks = 0;
    if (headerSize == 40 && dib.size() >= 20 && le32(16) == 3) {
        masks = 12; // BI_BITFIELDS: three colour masks follow the header
    }
    const quint32 offset = 14 + headerSize + masks + palette * paletteEntrySize;
    const quint32 fileSize = 14 + quint32(dib.size());
    QByteArray out;
    out.reserve(fileSize);
    out.append("BM", 2);
    for (quint32 v : {fileSize, quint32(0), offset}) {
        for (int i = 0; i < 4; ++i) {
            out.append(static_cast<char>((v >> (8 * i)) & 0xff));
        }
    }
    out.append(dib);
    return out;
}

// Whether the bytes are a picture Qt can show, of a sane size.
bool usablePicture(const QByteArray& bytes, const char* format, QSize* size)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    const QSize s = reader.size();
    if (!reader.canRead() || !s.isValid() || s.width() > kMaxPictureSide || s.height() > kMaxPictureSide) {
        return false;
    }
    // A picture that does not decode whole shows as nothing: it is not taken.
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        return false;
    }
    *size = image.size();
    return true;
}

class Reader {
public:
    Reader(QByteArrayView data, StyleCatalogue* catalogue, RtfStyles styles, DocumentAppender* appender)
        : m_data(data), m_catalogue(catalogue), m_styles(styles), m_appender(appender)
    {}

    void run();

private:
    // Tokens.
    bool atEnd() const { return m_pos >= m_data.size(); }
    char peek() const { return m_data[m_pos]; }
    void controlSequence();
    void controlWord(std::string_view word, bool hasParam, int param);
    void skipGroup();
    void openGroup();
    void closeGroup();

    Group& g() { return m_groups.last(); }

    // Text.
    void textByte(unsigned char byte);
    void addChar(char32_t c);
    void emitUnit(char16_t unit);
    void flushText();
    const CodeTable& codeTable() const;

    // Structure.
    void endParagraph(bool inCell);
    void endCell(bool cellMark);
    void endRow();
    void flushTable();
    TableItem buildTable(const QList<PendingRow>& rows);
    void endPicture();
    void endGroupDestination(const Group& closed);
    void commitFont();
    const CodeTable& fontNameTable() const;

    // Styles.
    int resolveText(const CharState& s);
    int resolvePara(const ParaState& p);
    TextStyle foreignTextStyle(const CharState& s) const;
    ParaStyle foreignParaStyle(const ParaState& p) const;
    Rgb color(int index) const;
    BorderLine* borderTarget();

    QByteArrayView m_data;
    qsizetype m_pos = 0;
    StyleCatalogue* m_catalogue;
    RtfStyles m_styles;
    DocumentAppender* m_appender;
    QList<Group> m_groups;
    bool m_ignorable = false; // the last token was \*
    bool m_done = false;

    // Document.
    const CodeTable* m_ansi = &cp1252Table();
    int m_defaultFont = 0;
    QHash<int, FontEntry> m_fonts;
    QList<Rgb> m_colors; // 0: auto
    QList<bool> m_colorSet;

    // Font and colour tables in progress.
    int m_fontNumber = 0;
    int m_fontCharset = -1;
    QString m_fontName;
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colorHasValue = false;

    // Text in progress.
    QString m_text;
    CharState m_textState;
    int m_skip = 0;
    char16_t m_highSurrogate = 0;
    ParagraphItem m_paragraph;
    bool m_pageBreakPending = false;
    bool m_anythingWritten = false;

    // Tables in progress.
    RowDef m_rowDef;
    CellDef m_cellDef;
    Target m_target = Target::None;
    QList<ParagraphItem> m_cellParagraphs;
    PendingRow m_row;
    QList<PendingRow> m_rows;
    qsizetype m_pendingCells = 0;
    bool m_tablePageBreak = false;

    // Pictures and our own destinations.
    PictureState m_picture;
    QString m_qvxText;
    QString m_tableName;

    // Styles: our catalogue carried by the document, and the resolved indices.
    std::optional<StyleCatalogue> m_fileCatalogue;
    QHash<int, int> m_fileTextMap;
    QHash<int, int> m_fileParaMap;
    QHash<CharState, int> m_textCache;
    QHash<ParaState, int> m_paraCache;
};

void Reader::run()
{
    // The reader stands before "{\rtf".
    while (!atEnd() && !m_done) {
        const char c = peek();
        switch (c) {
        case '{':
            ++m_pos;
            openGroup();
            break;
        case '}':
            ++m_pos;
            closeGroup();
            break;
        case '\\':
            controlSequence();
            break;
        case '\r':
        case '\n':
            ++m_pos;
            break;
        default:
            ++m_pos;
            m_ignorable = false;
            if (!m_groups.isEmpty()) {
                textByte(static_cast<unsigned char>(c));
            }
        }
    }
    if (m_groups.isEmpty()) {
        return;
    }
    // What a truncated document leaves open.
    while (m_groups.size() > 1) {
        closeGroup();
    }
    flushText();
    if (!m_paragraph.runs.isEmpty() || m_paragraph.horizontalRule) {
        endParagraph(g().para.inTable);
    }
    flushTable();
}

void Reader::openGroup()
{
    m_skip = 0;
    if (m_groups.size() >= kMaxDepth) {
        skipGroup();
        return;
    }
    m_groups.append(m_groups.isEmpty() ? Group() : Group(g()));
    m_ignorable = false;
}

void Reader::closeGroup()
{
    m_skip = 0;
    m_ignorable = false;
    if (m_groups.size() <= 1) {
        // The document's own group ends the document; what follows it is not read.
        m_done = true;
        return;
    }
    const Group closed = m_groups.takeLast();
    endGroupDestination(closed);
}

void Reader::commitFont()
{
    const QString name = m_fontName.trimmed();
    m_fontName.clear();
    if (name.isEmpty() || (m_fonts.size() >= kMaxFonts && !m_fonts.contains(m_fontNumber))) {
        return;
    }
    m_fonts.insert(m_fontNumber, FontEntry{name, m_fontCharset});
}

const CodeTable& Reader::fontNameTable() const
{
    // The name is in the character set of the font being named.
    switch (m_fontCharset) {
    case kCyrillicCharset:
        return cp1251Table();
    case kSymbolCharset:
        return latin1Table();
    default:
        return *m_ansi;
    }
}

void Reader::endGroupDestination(const Group& closed)
{
    if (closed.dest == Dest::FontTable) {
        commitFont();
    }
    const Dest parent = g().dest;
    if (closed.dest == parent) {
        return;
    }
    switch (closed.dest) {
    case Dest::Pict:
        if (parent != Dest::Pict) {
            endPicture();
        }
        break;
    case Dest::QvxStyles: {
        StyleCatalogue file;
        if (readStyleTable(m_qvxText.split(u'\n', Qt::SkipEmptyParts), &file, false, nullptr)) {
            if (m_styles == RtfStyles::Replace && !m_anythingWritten) {
                *m_catalogue = file;
            }
            m_fileCatalogue = file;
            m_fileTextMap.clear();
            m_fileParaMap.clear();
            m_textCache.clear();
            m_paraCache.clear();
        }
        m_qvxText.clear();
        break;
    }
    case Dest::QvxTableName:
        m_rowDef.name = m_tableName;
        m_tableName.clear();
        break;
    default:
        break;
    }
}

// Skips the rest of the group the reader is in (its opening brace already read), nested groups and all.
void Reader::skipGroup()
{
    int depth = 1;
    while (!atEnd() && depth > 0) {
        const char c = m_data[m_pos++];
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            --depth;
        } else if (c == '\\' && !atEnd()) {
            const char n = m_data[m_pos];
            if ((n >= 'a' && n <= 'z') || (n >= 'A' && n <= 'Z')) {
                const qsizetype start = m_pos;
                while (!atEnd() && ((peek() >= 'a' && peek() <= 'z') || (peek() >= 'A' && peek() <= 'Z'))) {
                    ++m_pos;
                }
                const std::string_view word(m_data.data() + start, static_cast<size_t>(m_pos - start));
                qint64 value = 0;
                bool negative = false;
                if (!atEnd() && peek() == '-') {
                    negative = true;
                    ++m_pos;
                }
                int digits = 0;
                while (!atEnd() && peek() >= '0' && peek() <= '9') {
                    if (digits++ < 12) {
                        value = value * 10 + (peek() - '0');
                    }
                    ++m_pos;
                }
                if (!atEnd() && peek() == ' ') {
                    ++m_pos;
                }
                if (word == "bin" && !negative && value > 0) {
                    m_pos += std::min<qint64>(value, m_data.size() - m_pos);
                }
            } else {
                ++m_pos;
            }
        }
    }
}

void Reader::controlSequence()
{
    ++m_pos; // the backslash
    if (atEnd()) {
        return;
    }
    const char c = peek();
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
        const qsizetype start = m_pos;
        while (!atEnd() && ((peek() >= 'a' && peek() <= 'z') || (peek() >= 'A' && peek() <= 'Z'))) {
            ++m_pos;
        }
        const std::string_view word(m_data.data() + start, static_cast<size_t>(std::min<qsizetype>(m_pos - start, 32)));
        bool hasParam = false;
        bool negative = false;
        qint64 value = 0;
        if (!atEnd() && peek() == '-' && m_pos + 1 < m_data.size() && m_data[m_pos + 1] >= '0' &&
            m_data[m_pos + 1] <= '9') {
            negative = true;
            ++m_pos;
        }
        int digits = 0;
        while (!atEnd() && peek() >= '0' && peek() <= '9') {
            hasParam = true;
            if (digits++ < 12) {
                value = value * 10 + (peek() - '0');
            }
            ++m_pos;
        }
        if (!atEnd() && peek() == ' ') {
            ++m_pos;
        }
        controlWord(word, hasParam, clampNumber(negative ? -value : value));
        return;
    }
    ++m_pos;
    const bool ignorable = m_ignorable;
    m_ignorable = false;
    switch (c) {
    case '\'': {
        auto hex = [](char h) {
            if (h >= '0' && h <= '9') {
                return h - '0';
            }
            if (h >= 'a' && h <= 'f') {
                return h - 'a' + 10;
            }
            if (h >= 'A' && h <= 'F') {
                return h - 'A' + 10;
            }
            return -1;
        };
        int value = 0;
        int count = 0;
        while (count < 2 && !atEnd() && hex(peek()) >= 0) {
            value = value * 16 + hex(peek());
            ++m_pos;
            ++count;
        }
        if (count == 0 || m_groups.isEmpty()) {
            return;
        }
        if (m_skip > 0) {
            --m_skip;
            return;
        }
        const Dest dest = g().dest;
        if (dest == Dest::FontTable) {
            if (value >= 0x20 && value != 0x7F) {
                m_fontName.append(QChar(fontNameTable()[value]));
            }
        } else if (dest == Dest::Text || dest == Dest::QvxStyles || dest == Dest::QvxTableName) {
            addChar(codeTable()[value]);
        }
        return;
    }
    case '*':
        m_ignorable = true;
        return;
    case '\\':
    case '{':
    case '}':
        m_ignorable = ignorable;
        textByte(static_cast<unsigned char>(c));
        return;
    case '~':
        addChar(0x00A0);
        return;
    case '_':
        addChar(0x2011);
        return;
    case '-':
        addChar(0x00AD); // an optional hyphen
        return;
    case '\r':
    case '\n':
        controlWord("par", false, 0);
        return;
    case '\t':
        addChar(u'\t');
        return;
    default:
        return; // \| \: and the rest: formulas and index entries
    }
}

const CodeTable& Reader::codeTable() const
{
    if (m_groups.isEmpty()) {
        return *m_ansi;
    }
    const CharState& chr = m_groups.last().chr;
    const int font = chr.font >= 0 ? chr.font : m_defaultFont;
    const auto it = m_fonts.constFind(font);
    if (it != m_fonts.constEnd()) {
        switch (it->charset) {
        case kCyrillicCharset:
            return cp1251Table();
        case kSymbolCharset:
            return latin1Table();
        case kAnsiCharset:
            return cp1252Table();
        default:
            break;
        }
    }
    return *m_ansi;
}

void Reader::textByte(unsigned char byte)
{
    if (m_groups.isEmpty()) {
        return;
    }
    switch (g().dest) {
    case Dest::Text:
    case Dest::QvxStyles:
    case Dest::QvxTableName:
        if (m_skip > 0) {
            --m_skip;
            return;
        }
        if (byte == '\t') {
            addChar(u'\t');
        } else if (byte >= 0x20) {
            addChar(codeTable()[byte]);
        }
        return;
    case Dest::FontTable:
        if (m_skip > 0) {
            --m_skip;
            return;
        }
        if (byte == ';') {
            commitFont();
        } else if (byte >= 0x20 && byte != 0x7F) {
            m_fontName.append(QChar(fontNameTable()[byte]));
        }
        return;
    case Dest::ColorTable:
        if (byte == ';') {
            if (m_colors.size() < kMaxFonts) {
                m_colors.append(rgb(m_red, m_green, m_blue));
                m_colorSet.append(m_colorHasValue);
            }
            m_red = m_green = m_blue = 0;
            m_colorHasValue = false;
        }
        return;
    case Dest::Pict: {
        int v = -1;
        if (byte >= '0' && byte <= '9') {
            v = byte - '0';
        } else if (byte >= 'a' && byte <= 'f') {
            v = byte - 'a' + 10;
        } else if (byte >= 'A' && byte <= 'F') {
            v = byte - 'A' + 10;
        }
        if (v < 0 || m_picture.bytes.size() >= kMaxPictureBytes) {
            return;
        }
        if (m_picture.nibble < 0) {
            m_picture.nibble = v;
        } else {
            m_picture.bytes.append(static_cast<char>(m_picture.nibble * 16 + v));
            m_picture.nibble = -1;
        }
        return;
    }
    case Dest::Skip:
    case Dest::Upr:
        return;
    }
}

void Reader::addChar(char32_t c)
{
    if (m_groups.isEmpty()) {
        return;
    }
    if (c > 0xFFFF) {
        const QChar pair[2] = {QChar::highSurrogate(c), QChar::lowSurrogate(c)};
        emitUnit(pair[0].unicode());
        emitUnit(pair[1].unicode());
        return;
    }
    emitUnit(static_cast<char16_t>(c));
}

void Reader::emitUnit(char16_t unit)
{
    const Dest dest = g().dest;
    QString* out = nullptr;
    if (dest == Dest::Text) {
        if (g().chr.hidden) {
            return;
        }
        if (!m_text.isEmpty() && !(m_textState == g().chr)) {
            flushText();
        }
        if (m_text.isEmpty()) {
            m_textState = g().chr;
        }
        out = &m_text;
    } else if (dest == Dest::QvxStyles) {
        out = &m_qvxText;
    } else if (dest == Dest::QvxTableName) {
        out = &m_tableName;
    } else if (dest == Dest::FontTable) {
        out = &m_fontName;
    } else {
        return;
    }
    // Surrogates only in pairs; characters a document does not hold are dropped.
    if (QChar::isHighSurrogate(unit)) {
        if (m_highSurrogate) {
            out->append(QChar(0xFFFD));
        }
        m_highSurrogate = unit;
        return;
    }
    if (QChar::isLowSurrogate(unit)) {
        if (m_highSurrogate) {
            out->append(QChar(m_highSurrogate));
            out->append(QChar(unit));
        } else {
            out->append(QChar(0xFFFD));
        }
        m_highSurrogate = 0;
        return;
    }
    if (m_highSurrogate) {
        out->append(QChar(0xFFFD));
        m_highSurrogate = 0;
    }
    if (unit == 0x2029) {
        unit = 0x2028;
    }
    if ((unit < 0x20 && unit != u'\t') || unit == 0x7F || unit == 0xFFFC || unit == 0xFEFF || unit == 0xFFFE ||
        unit == 0xFFFF) {
        return;
    }
    out->append(QChar(unit));
}

void Reader::flushText()
{
    m_highSurrogate = 0;
    if (m_text.isEmpty()) {
        return;
    }
    const int style = resolveText(m_textState);
    if (!m_paragraph.runs.isEmpty() && !m_paragraph.runs.last().isPicture &&
        m_paragraph.runs.last().textStyle == style) {
        m_paragraph.runs.last().text += m_text;
    } else {
        RunItem run;
        run.text = m_text;
        run.textStyle = style;
        m_paragraph.runs.append(run);
    }
    m_text.clear();
}

BorderLine* Reader::borderTarget()
{
    switch (m_target) {
    case Target::ParaTop:
        return &g().para.top;
    case Target::ParaLeft:
        return &g().para.left;
    case Target::ParaBottom:
        return &g().para.bottom;
    case Target::ParaRight:
        return &g().para.right;
    case Target::CellTop:
        return &m_cellDef.top;
    case Target::CellLeft:
        return &m_cellDef.left;
    case Target::CellBottom:
        return &m_cellDef.bottom;
    case Target::CellRight:
        return &m_cellDef.right2;
    case Target::Row:
        return &m_rowDef.border;
    case Target::ParaBox:
    case Target::None:
        break;
    }
    return nullptr;
}

void Reader::controlWord(std::string_view word, bool hasParam, int param)
{
    const bool ignorable = m_ignorable;
    m_ignorable = false;
    if (m_groups.isEmpty()) {
        return;
    }
    const auto it = keywords().find(word);
    if (it == keywords().end()) {
        if (ignorable) {
            skipGroup();
            closeGroup();
        }
        m_skip = 0;
        return;
    }
    const Kw kw = it->second;
    const bool on = !hasParam || param != 0;
    Group& s = g();
    CharState& chr = s.chr;
    ParaState& para = s.para;

    if (kw == Kw::Bin) {
        const qint64 n = hasParam && param > 0 ? std::min<qint64>(param, m_data.size() - m_pos) : 0;
        if (s.dest == Dest::Pict && m_picture.bytes.size() + n <= kMaxPictureBytes) {
            m_picture.bytes.append(m_data.sliced(m_pos, n).toByteArray());
        }
        m_pos += n;
        if (m_skip > 0) {
            --m_skip;
        }
        return;
    }
    if (kw != Kw::U) {
        m_skip = 0;
    }

    // Inside destinations that are not text, only their own words count.
    if (s.dest == Dest::Skip) {
        return;
    }
    if (ignorable && kw != Kw::ShpPict && kw != Kw::Ud && kw != Kw::QvxStyles && kw != Kw::QvxTableName &&
        kw != Kw::QvxHr && kw != Kw::Pict && kw != Kw::FieldResult && kw != Kw::TextDest) {
        skipGroup();
        closeGroup();
        return;
    }

    switch (kw) {
    case Kw::Rtf:
        return;
    case Kw::FontTable:
        s.dest = Dest::FontTable;
        return;
    case Kw::ColorTable:
        s.dest = Dest::ColorTable;
        m_colors.clear();
        m_colorSet.clear();
        return;
    case Kw::StyleSheet:
    case Kw::SkipDest:
    case Kw::FieldInst:
    case Kw::NonShpPict:
    case Kw::NestTableProps:
        skipGroup();
        closeGroup();
        return;
    case Kw::Upr:
        s.dest = Dest::Upr;
        return;
    case Kw::Ud:
        s.dest = Dest::Text;
        return;
    case Kw::ShpPict:
    case Kw::FieldResult:
    case Kw::TextDest:
        if (s.dest != Dest::Pict && s.dest != Dest::Upr) {
            s.dest = Dest::Text;
        }
        return;
    case Kw::Pict:
        if (s.dest != Dest::Text) {
            skipGroup();
            closeGroup();
            return;
        }
        flushText();
        s.dest = Dest::Pict;
        m_picture = PictureState();
        return;
    case Kw::QvxStyles:
        s.dest = Dest::QvxStyles;
        m_qvxText.clear();
        return;
    case Kw::QvxTableName:
        s.dest = Dest::QvxTableName;
        m_tableName.clear();
        return;
    case Kw::QvxHr:
        m_paragraph.horizontalRule = true;
        return;
    default:
        break;
    }

    // Unicode characters, in text and in names.
    if (kw == Kw::Uc) {
        s.uc = std::clamp(param, 0, 16);
        return;
    }
    if (kw == Kw::U) {
        if (hasParam) {
            int v = param;
            if (v < 0 && v >= -32768) {
                v += 65536;
            }
            if (v < 0 || v > 0x10FFFF) {
                v = 0xFFFD;
            }
            addChar(static_cast<char32_t>(v));
            m_skip = s.uc;
        }
        return;
    }
    if (s.dest == Dest::FontTable) {
        if (kw == Kw::Font) {
            m_fontNumber = param;
            m_fontCharset = -1;
            m_fontName.clear();
        } else if (kw == Kw::FontCharset) {
            m_fontCharset = param;
        }
        return;
    }
    if (s.dest == Dest::ColorTable) {
        const int v = std::clamp(param, 0, 255);
        if (kw == Kw::Red) {
            m_red = v;
            m_colorHasValue = true;
        } else if (kw == Kw::Green) {
            m_green = v;
            m_colorHasValue = true;
        } else if (kw == Kw::Blue) {
            m_blue = v;
            m_colorHasValue = true;
        }
        return;
    }
    if (s.dest == Dest::Pict) {
        switch (kw) {
        case Kw::PngBlip:
        case Kw::JpegBlip:
        case Kw::DiBitmap:
            m_picture.type = kw;
            m_picture.known = true;
            break;
        case Kw::OtherPicture:
            m_picture.type = kw;
            m_picture.known = false;
            break;
        case Kw::PicW:
            m_picture.picW = param;
            break;
        case Kw::PicH:
            m_picture.picH = param;
            break;
        case Kw::PicWGoal:
            m_picture.goalW = param;
            break;
        case Kw::PicHGoal:
            m_picture.goalH = param;
            break;
        case Kw::PicScaleX:
            m_picture.scaleX = param;
            break;
        case Kw::PicScaleY:
            m_picture.scaleY = param;
            break;
        default:
            break;
        }
        return;
    }
    if (s.dest == Dest::Upr || s.dest == Dest::QvxTableName) {
        return;
    }
    if (s.dest == Dest::QvxStyles) {
        if (kw == Kw::Par) {
            m_qvxText.append(u'\n');
        }
        return;
    }

    switch (kw) {
    // Document.
    case Kw::AnsiCpg:
        m_ansi = param == 1251 ? &cp1251Table() : &cp1252Table();
        return;
    case Kw::DefaultFont:
        m_defaultFont = param;
        return;

    // Characters.
    case Kw::Plain:
        chr = CharState();
        return;
    case Kw::Font:
        chr.font = param;
        return;
    case Kw::FontSize:
        chr.fontSize = hasParam ? std::clamp(param, 2, 3276) : 24;
        return;
    case Kw::Bold:
        chr.bold = on;
        return;
    case Kw::Italic:
        chr.italic = on;
        return;
    case Kw::Underline:
        chr.underline = on;
        return;
    case Kw::UnderlineNone:
        chr.underline = false;
        return;
    case Kw::Strike:
        chr.strike = on;
        return;
    case Kw::Color:
        chr.color = std::max(0, param);
        return;
    case Kw::Up:
        chr.up = hasParam ? std::clamp(param, -3276, 3276) : 6;
        return;
    case Kw::Down:
        chr.up = -(hasParam ? std::clamp(param, -3276, 3276) : 6);
        return;
    case Kw::Super:
        chr.script = 1;
        return;
    case Kw::Sub:
        chr.script = -1;
        return;
    case Kw::NoSuperSub:
        chr.script = 0;
        chr.up = 0;
        return;
    case Kw::CharScaleX:
        chr.scaleX = hasParam ? std::clamp(param, 1, 600) : 100;
        return;
    case Kw::Hidden:
        chr.hidden = on;
        return;
    case Kw::CharStyle:
        chr.charStyle = param;
        return;

    // Paragraphs.
    case Kw::Pard:
        para = ParaState();
        m_target = Target::None;
        return;
    case Kw::ParaStyleNo:
        para.style = param;
        return;
    case Kw::AlignLeft:
        para.alignment = Alignment::Left;
        return;
    case Kw::AlignCenter:
        para.alignment = Alignment::Center;
        return;
    case Kw::AlignRight:
        para.alignment = Alignment::Right;
        return;
    case Kw::AlignJustify:
        para.alignment = Alignment::Justify;
        return;
    case Kw::FirstIndent:
        para.firstIndent = param;
        return;
    case Kw::LeftIndent:
        para.leftIndent = param;
        return;
    case Kw::RightIndent:
        para.rightIndent = param;
        return;
    case Kw::SpaceBefore:
        para.spaceBefore = param;
        return;
    case Kw::SpaceAfter:
        para.spaceAfter = param;
        return;
    case Kw::PageBreakBefore:
        para.pageBreakBefore = on;
        return;
    case Kw::InTable:
        para.inTable = on;
        return;
    case Kw::BorderTop:
        m_target = Target::ParaTop;
        return;
    case Kw::BorderBottom:
        m_target = Target::ParaBottom;
        return;
    case Kw::BorderLeft:
        m_target = Target::ParaLeft;
        return;
    case Kw::BorderRight:
        m_target = Target::ParaRight;
        return;
    case Kw::Box:
        m_target = Target::ParaBox;
        return;
    case Kw::BorderSingle:
    case Kw::BorderDouble:
    case Kw::BorderNone:
    case Kw::BorderWidth:
    case Kw::BorderColor:
    case Kw::BorderSpace: {
        auto apply = [&](BorderLine& b) {
            switch (kw) {
            case Kw::BorderSingle:
                b.style = 1;
                break;
            case Kw::BorderDouble:
                b.style = 2;
                break;
            case Kw::BorderNone:
                b.style = 0;
                break;
            case Kw::BorderWidth:
                b.width = std::clamp(param, 0, 1000);
                break;
            case Kw::BorderColor:
                b.color = std::max(0, param);
                break;
            default:
                b.space = std::clamp(param, 0, 10000);
                break;
            }
        };
        if (m_target == Target::ParaBox) {
            for (BorderLine* b : {&para.top, &para.left, &para.bottom, &para.right}) {
                apply(*b);
            }
        } else if (BorderLine* b = borderTarget()) {
            apply(*b);
        }
        return;
    }

    // Special characters.
    case Kw::Par:
        endParagraph(false);
        return;
    case Kw::Line:
        addChar(0x2028);
        return;
    case Kw::Tab:
        addChar(u'\t');
        return;
    case Kw::Page:
        if (!para.inTable) {
            flushText();
            if (!m_paragraph.runs.isEmpty()) {
                endParagraph(false);
            }
            m_pageBreakPending = true;
        }
        return;
    case Kw::Sect:
        flushText();
        if (!m_paragraph.runs.isEmpty()) {
            endParagraph(false);
        }
        return;
    case Kw::Cell:
        endCell(true);
        return;
    case Kw::NestCell:
        endParagraph(true);
        return;
    case Kw::Row:
        endRow();
        return;
    case Kw::NestRow:
        return;
    case Kw::EmDash:
        addChar(0x2014);
        return;
    case Kw::EnDash:
        addChar(0x2013);
        return;
    case Kw::EmSpace:
        addChar(0x2003);
        return;
    case Kw::EnSpace:
        addChar(0x2002);
        return;
    case Kw::QmSpace:
        addChar(0x2005);
        return;
    case Kw::Bullet:
        addChar(0x2022);
        return;
    case Kw::LQuote:
        addChar(0x2018);
        return;
    case Kw::RQuote:
        addChar(0x2019);
        return;
    case Kw::LDblQuote:
        addChar(0x201C);
        return;
    case Kw::RDblQuote:
        addChar(0x201D);
        return;

    // Tables.
    case Kw::RowDefaults:
        m_rowDef = RowDef();
        m_cellDef = CellDef();
        m_target = Target::None;
        return;
    case Kw::CellX:
        if (m_rowDef.cells.size() < kMaxTableColumns) {
            m_cellDef.right = param;
            m_cellDef.hasRight = true;
            m_rowDef.cells.append(m_cellDef);
        }
        m_cellDef = CellDef();
        m_target = Target::None;
        return;
    case Kw::CellVMergeFirst:
        m_cellDef.vMergeFirst = true;
        return;
    case Kw::CellVMerge:
        m_cellDef.vMerge = true;
        return;
    case Kw::CellMergeFirst:
        return;
    case Kw::CellMerge:
        m_cellDef.hMerge = true;
        return;
    case Kw::CellWidth:
        m_cellDef.width = param;
        return;
    case Kw::CellWidthType:
        m_cellDef.widthType = param;
        return;
    case Kw::CellBorderTop:
        m_target = Target::CellTop;
        return;
    case Kw::CellBorderBottom:
        m_target = Target::CellBottom;
        return;
    case Kw::CellBorderLeft:
        m_target = Target::CellLeft;
        return;
    case Kw::CellBorderRight:
        m_target = Target::CellRight;
        return;
    case Kw::RowLeft:
        m_rowDef.left = param;
        return;
    case Kw::RowGap:
        m_rowDef.gap = std::max(0, param);
        return;
    case Kw::RowPadding:
        m_rowDef.padding = std::max(0, param);
        return;
    case Kw::RowWidth:
        m_rowDef.width = param;
        return;
    case Kw::RowWidthType:
        m_rowDef.widthType = param;
        return;
    case Kw::RowBorderTop:
    case Kw::RowBorderBottom:
    case Kw::RowBorderLeft:
    case Kw::RowBorderRight:
    case Kw::RowBorderH:
    case Kw::RowBorderV:
        m_target = Target::Row;
        return;
    default:
        return;
    }
}

void Reader::endParagraph(bool inCell)
{
    flushText();
    ParagraphItem p = std::move(m_paragraph);
    m_paragraph = ParagraphItem();
    const ParaState& para = g().para;
    const qsizetype cellIndex = m_row.cells.size();
    const bool continuation = (inCell || para.inTable) && p.runs.isEmpty() && cellIndex < m_rowDef.cells.size() &&
                              (m_rowDef.cells[cellIndex].vMerge || m_rowDef.cells[cellIndex].hMerge);
    if (continuation) {
        // The empty paragraph of a cell that a merge covers: its look is never shown.
        p.paraStyle = 0;
        p.markStyle = 0;
    } else {
        p.paraStyle = resolvePara(para);
        // The mark of a paragraph with text matters only to our own documents, which name its style.
        const bool ownMark =
            m_fileCatalogue && m_fileCatalogue->hasTextStyle(g().chr.charStyle - m_fileCatalogue->paraStyleCount() - 1);
        if (p.runs.isEmpty() || ownMark) {
            p.markStyle = resolveText(g().chr);
        }
    }
    p.pageBreakBefore = para.pageBreakBefore || m_pageBreakPending;
    m_anythingWritten = true;
    if (inCell || para.inTable) {
        if (p.pageBreakBefore && m_rows.isEmpty() && m_row.cells.isEmpty()) {
            m_tablePageBreak = true;
        }
        p.pageBreakBefore = false;
        m_pageBreakPending = false;
        m_cellParagraphs.append(p);
        return;
    }
    m_pageBreakPending = false;
    flushTable();
    m_appender->appendParagraph(p);
}

void Reader::endCell(bool cellMark)
{
    flushText();
    // The cell mark ends the cell's last paragraph, empty or not; a cell left open keeps what it has.
    if (cellMark || !m_paragraph.runs.isEmpty() || m_cellParagraphs.isEmpty() || m_paragraph.horizontalRule) {
        endParagraph(true);
    }
    if (m_row.cells.size() < kMaxTableColumns) {
        m_row.cells.append(m_cellParagraphs);
    } else {
        m_row.cells.last().append(m_cellParagraphs);
    }
    m_cellParagraphs.clear();
}

void Reader::endRow()
{
    flushText();
    if (!m_paragraph.runs.isEmpty() || !m_cellParagraphs.isEmpty()) {
        endCell(false);
    }
    if (m_row.cells.isEmpty()) {
        return;
    }
    m_row.def = m_rowDef;
    m_pendingCells += std::max(m_row.cells.size(), m_rowDef.cells.size());
    m_rows.append(m_row);
    m_row = PendingRow();
    if (m_rows.size() >= kMaxTableRows || m_pendingCells >= kMaxTableCells) {
        flushTable();
    }
}

void Reader::flushTable()
{
    if (!m_cellParagraphs.isEmpty()) {
        endCell(false);
    }
    if (!m_row.cells.isEmpty()) {
        m_row.def = m_rowDef;
        m_rows.append(m_row);
        m_row = PendingRow();
    }
    if (m_rows.isEmpty()) {
        return;
    }
    TableItem table = buildTable(m_rows);
    table.pageBreakBefore = m_tablePageBreak;
    m_tablePageBreak = false;
    m_rows.clear();
    m_pendingCells = 0;
    m_appender->appendTable(table);
}

TableItem Reader::buildTable(const QList<PendingRow>& rows)
{
    // The column edges: every cell boundary of every row, near ones taken as one.
    struct Span {
        int left;
        int right;
    };
    QList<QList<Span>> spans;
    QList<int> edges;
    for (const PendingRow& row : rows) {
        QList<Span> rowSpans;
        int left = row.def.left;
        for (qsizetype i = 0; i < row.cells.size(); ++i) {
            int right = left + 1440;
            if (i < row.def.cells.size() && row.def.cells[i].hasRight) {
                right = row.def.cells[i].right;
            }
            if (right <= left) {
                right = left + 1;
            }
            rowSpans.append({left, right});
            edges << left << right;
            left = right;
        }
        spans.append(rowSpans);
    }
    std::sort(edges.begin(), edges.end());
    QList<int> columns;
    for (int e : edges) {
        if (columns.isEmpty() || e - columns.last() > 20) {
            columns.append(e);
        }
    }
    while (columns.size() > kMaxTableColumns + 1) {
        // Too many edges: drop the one closest to its left neighbour.
        qsizetype best = 1;
        for (qsizetype i = 2; i < columns.size(); ++i) {
            if (columns[i] - columns[i - 1] < columns[best] - columns[best - 1]) {
                best = i;
            }
        }
        columns.removeAt(best);
    }
    auto edgeIndex = [&columns](int x) {
        qsizetype best = 0;
        for (qsizetype i = 1; i < columns.size(); ++i) {
            if (std::abs(columns[i] - x) < std::abs(columns[best] - x)) {
                best = i;
            }
        }
        return static_cast<int>(best);
    };

    const int cols = std::max<int>(1, static_cast<int>(columns.size()) - 1);
    TableItem table = TableItem::grid(static_cast<int>(rows.size()), cols);
    const RowDef& first = rows.first().def;
    table.name = first.name;
    if (first.widthType == 2 && first.width > 0) {
        table.width = Width{Width::Percent, std::min(100.0, first.width / 50.0)};
    }
    const int padding = first.padding >= 0 ? first.padding : (first.gap >= 0 ? first.gap : 30);
    table.cellPadding = padding / double(kTwipsPerPixel);
    BorderLine border = first.border;
    if (!first.cells.isEmpty() && first.cells.first().top.style != 0) {
        border = first.cells.first().top;
    }
    table.borderWidth = border.style == 0 ? 0 : std::max(1.0, std::round(border.width / double(kTwipsPerPixel)));
    table.borderStyle = border.style == 2 ? QTextFrameFormat::BorderStyle_Double : QTextFrameFormat::BorderStyle_Solid;
    table.borderColor = color(border.color);

    // Each grid position's top-left cell, to extend vertical merges downwards.
    QList<QList<int>> ownerRow(rows.size(), QList<int>(cols, -1));
    QList<QList<int>> ownerCol(rows.size(), QList<int>(cols, -1));
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const PendingRow& row = rows[r];
        int next = 0;
        int previousAnchor = -1;
        for (qsizetype i = 0; i < row.cells.size(); ++i) {
            const CellDef def = i < row.def.cells.size() ? row.def.cells[i] : CellDef();
            int start = std::max(next, edgeIndex(spans[r][i].left));
            int end = edgeIndex(spans[r][i].right);
            QList<ParagraphItem> content = row.cells[i];
            const bool hasContent =
                std::any_of(content.begin(), content.end(), [](const ParagraphItem& p) { return !p.runs.isEmpty(); });
            if (start >= cols) {
                // No room left in the row: the text goes to the row's last cell.
                if (previousAnchor >= 0 && hasContent) {
                    table.cell(int(r), previousAnchor).paragraphs.append(content);
                }
                continue;
            }
            end = std::clamp(end, start + 1, cols);
            if (def.hMerge && previousAnchor >= 0) {
                CellItem& anchor = table.cell(int(r), previousAnchor);
                if (anchor.rowSpan == 1 && previousAnchor + anchor.colSpan == start) {
                    for (int c = start; c < end; ++c) {
                        table.cell(int(r), c).covered = true;
                        table.cell(int(r), c).paragraphs.clear();
                        ownerRow[r][c] = int(r);
                        ownerCol[r][c] = previousAnchor;
                    }
                    anchor.colSpan = end - previousAnchor;
                    if (hasContent) {
                        anchor.paragraphs.append(content);
                    }
                    next = end;
                    continue;
                }
            }
            if (def.vMerge && r > 0 && ownerRow[r - 1][start] >= 0) {
                const int ar = ownerRow[r - 1][start];
                const int ac = ownerCol[r - 1][start];
                CellItem& anchor = table.cell(ar, ac);
                if (ac == start && ac + anchor.colSpan == end && ar + anchor.rowSpan == r) {
                    anchor.rowSpan += 1;
                    for (int c = start; c < end; ++c) {
                        table.cell(int(r), c).covered = true;
                        table.cell(int(r), c).paragraphs.clear();
                        ownerRow[r][c] = ar;
                        ownerCol[r][c] = ac;
                    }
                    if (hasContent) {
                        anchor.paragraphs.append(content);
                    }
                    next = end;
                    continue;
                }
            }
            CellItem& cell = table.cell(int(r), start);
            cell.paragraphs = content.isEmpty() ? table.cell(int(r), start).paragraphs : content;
            cell.colSpan = end - start;
            for (int c = start + 1; c < end; ++c) {
                table.cell(int(r), c).covered = true;
                table.cell(int(r), c).paragraphs.clear();
                ownerRow[r][c] = int(r);
                ownerCol[r][c] = start;
            }
            ownerRow[r][start] = int(r);
            ownerCol[r][start] = start;
            if (def.widthType == 2 && def.width > 0) {
                cell.width = Width{Width::Percent, std::min(100.0, def.width / 50.0)};
            } else if (def.widthType == 3 && def.width > 0) {
                cell.width = Width{Width::Pixels, std::round(def.width / double(kTwipsPerPixel))};
            } else if (def.widthType == 0 && def.hasRight && cell.colSpan == 1) {
                cell.width =
                    Width{Width::Pixels,
                          std::max(1.0, std::round((spans[r][i].right - spans[r][i].left) / double(kTwipsPerPixel)))};
            }
            previousAnchor = start;
            next = end;
        }
    }

    // A column that no cell starts in (every row spans it from the left) has no edge of its own: it goes, so
    // that the table writes and reads back as it is.
    QList<int> kept;
    for (int c = 0; c < cols; ++c) {
        bool starts = c == 0;
        for (qsizetype r = 0; r < rows.size() && !starts; ++r) {
            starts = ownerCol[r][c] < 0 || ownerCol[r][c] == c;
        }
        if (starts) {
            kept.append(c);
        }
    }
    if (kept.size() == cols) {
        return table;
    }
    TableItem narrow = TableItem::grid(table.rows, static_cast<int>(kept.size()));
    narrow.name = table.name;
    narrow.width = table.width;
    narrow.borderWidth = table.borderWidth;
    narrow.borderColor = table.borderColor;
    narrow.borderStyle = table.borderStyle;
    narrow.cellPadding = table.cellPadding;
    for (int r = 0; r < table.rows; ++r) {
        for (qsizetype i = 0; i < kept.size(); ++i) {
            CellItem cell = table.cell(r, kept[i]);
            if (!cell.covered) {
                const int end = kept[i] + cell.colSpan;
                cell.colSpan =
                    static_cast<int>(std::count_if(kept.begin() + i, kept.end(), [end](int k) { return k < end; }));
            }
            narrow.cell(r, static_cast<int>(i)) = cell;
        }
    }
    return narrow;
}

void Reader::endPicture()
{
    PictureState pic = std::move(m_picture);
    m_picture = PictureState();
    if (!pic.known || pic.bytes.isEmpty()) {
        return;
    }
    QByteArray bytes = pic.bytes;
    const char* format = pic.type == Kw::PngBlip ? "png" : pic.type == Kw::JpegBlip ? "jpeg" : "bmp";
    if (pic.type == Kw::DiBitmap) {
        bytes = bmpFromDib(bytes);
    }
    QSize natural;
    if (bytes.isEmpty() || !usablePicture(bytes, format, &natural)) {
        return;
    }
    const double sx = std::clamp(pic.scaleX, 1, 1000) / 100.0;
    const double sy = std::clamp(pic.scaleY, 1, 1000) / 100.0;
    double w = pic.goalW > 0 ? pic.goalW / double(kTwipsPerPixel) : natural.width();
    double h = pic.goalH > 0 ? pic.goalH / double(kTwipsPerPixel) : natural.height();
    w = std::clamp(w * sx, 1.0, double(kMaxPictureSide));
    h = std::clamp(h * sy, 1.0, double(kMaxPictureSide));
    RunItem run;
    run.isPicture = true;
    run.picture.bytes = bytes;
    run.picture.size = QSizeF(std::round(w), std::round(h));
    flushText();
    m_paragraph.runs.append(run);
}

Rgb Reader::color(int index) const
{
    if (index > 0 && index < m_colors.size() && m_colorSet[index]) {
        return m_colors[index];
    }
    return kBlack;
}

TextStyle Reader::foreignTextStyle(const CharState& s) const
{
    TextStyle t;
    const FontEntry font = m_fonts.value(s.font >= 0 ? s.font : m_defaultFont);
    if (!font.name.isEmpty()) {
        t.fontName = font.name;
    }
    t.charset = font.charset >= 0 ? font.charset : kDefaultCharset;
    t.size = std::max(1, static_cast<int>(std::lround(s.fontSize / 2.0)));
    t.bold = s.bold;
    t.italic = s.italic;
    t.underline = s.underline;
    t.strikeOut = s.strike;
    t.color = color(s.color);
    if (s.up != 0) {
        t.verticalShift = std::clamp(static_cast<int>(std::lround(s.up / 2.0 / t.size * 100)), -100, 100);
    } else if (s.script != 0) {
        t.verticalShift = 30 * s.script;
    }
    t.horizontalScale = s.scaleX;
    QString flags;
    if (t.bold) {
        flags += u'B';
    }
    if (t.italic) {
        flags += u'I';
    }
    if (t.underline) {
        flags += u'U';
    }
    t.name = QStringLiteral("%1 %2%3").arg(t.fontName).arg(t.size).arg(flags.isEmpty() ? QString() : u' ' + flags);
    return t;
}

ParaStyle Reader::foreignParaStyle(const ParaState& p) const
{
    ParaStyle s;
    s.alignment = p.alignment;
    s.firstIndent = twipsToPoints(p.firstIndent);
    s.leftIndent = twipsToPoints(p.leftIndent);
    s.rightIndent = twipsToPoints(p.rightIndent);
    s.spaceBefore = twipsToPoints(p.spaceBefore);
    s.spaceAfter = twipsToPoints(p.spaceAfter);
    unsigned sides = 0;
    const BorderLine* first = nullptr;
    const std::pair<const BorderLine*, unsigned> all[] = {
        {&p.left, kBorderLeft}, {&p.top, kBorderTop}, {&p.right, kBorderRight}, {&p.bottom, kBorderBottom}};
    for (const auto& [b, bit] : all) {
        if (b->style != 0) {
            sides |= bit;
            if (!first) {
                first = b;
            }
        }
    }
    if (first) {
        s.border = first->style == 2 ? BorderStyle::Double : BorderStyle::Single;
        s.borderSides = sides;
        s.borderWidth = std::max(1, static_cast<int>(std::lround(first->width / double(kTwipsPerPixel))));
        s.borderColor = color(first->color);
        s.borderOffset = twipsToPoints(first->space);
    }
    s.name = QStringLiteral("Paragraph");
    return s;
}

int Reader::resolveText(const CharState& s)
{
    const auto cached = m_textCache.constFind(s);
    if (cached != m_textCache.constEnd()) {
        return *cached;
    }
    int index = -1;
    if (m_fileCatalogue) {
        const int base = m_fileCatalogue->paraStyleCount() + 1;
        const int fileIndex = s.charStyle - base;
        if (m_fileCatalogue->hasTextStyle(fileIndex)) {
            auto it = m_fileTextMap.constFind(fileIndex);
            if (it == m_fileTextMap.constEnd()) {
                it = m_fileTextMap.insert(
                    fileIndex, m_catalogue->adoptTextStyle(m_fileCatalogue->textStyle(fileIndex), fileIndex));
            }
            index = *it;
        }
    }
    if (index < 0 && m_catalogue->textStyleCount() >= kMaxImportedStyles) {
        index = 0; // a document with thousands of different looks: the rest reads as Normal
    }
    if (index < 0) {
        // A style of another writer: an unprotected catalogue style that looks the same, else a new one.
        const TextStyle wanted = foreignTextStyle(s);
        // \up and \dn count half-points: a shift read back is near the one written.
        auto looksLike = [&wanted](const TextStyle& t, bool anyCharset) {
            return t.protection == 0 && t.fontName == wanted.fontName && t.size == wanted.size &&
                   t.bold == wanted.bold && t.italic == wanted.italic && t.underline == wanted.underline &&
                   t.strikeOut == wanted.strikeOut && t.color == wanted.color &&
                   std::abs(t.verticalShift - wanted.verticalShift) <= 4 &&
                   t.horizontalScale == wanted.horizontalScale && (anyCharset || t.charset == wanted.charset);
        };
        for (int pass = 0; pass < 2 && index < 0; ++pass) {
            for (int i = 0; i < m_catalogue->textStyleCount(); ++i) {
                if (looksLike(m_catalogue->textStyle(i), pass == 1)) {
                    index = i;
                    break;
                }
            }
        }
        if (index < 0) {
            index = m_catalogue->addTextStyle(wanted);
        }
    }
    m_textCache.insert(s, index);
    return index;
}

int Reader::resolvePara(const ParaState& p)
{
    ParaState key = p;
    key.pageBreakBefore = false;
    key.inTable = false;
    const auto cached = m_paraCache.constFind(key);
    if (cached != m_paraCache.constEnd()) {
        return *cached;
    }
    int index = -1;
    if (m_fileCatalogue) {
        const int fileIndex = p.style - 1;
        if (m_fileCatalogue->hasParaStyle(fileIndex)) {
            auto it = m_fileParaMap.constFind(fileIndex);
            if (it == m_fileParaMap.constEnd()) {
                it = m_fileParaMap.insert(
                    fileIndex, m_catalogue->adoptParaStyle(m_fileCatalogue->paraStyle(fileIndex), fileIndex));
            }
            index = *it;
        }
    }
    if (index < 0 && m_catalogue->paraStyleCount() >= kMaxImportedStyles) {
        index = 0;
    }
    if (index < 0) {
        const ParaStyle wanted = foreignParaStyle(p);
        for (int i = 0; i < m_catalogue->paraStyleCount() && index < 0; ++i) {
            ParaStyle candidate = m_catalogue->paraStyle(i);
            if (candidate.readOnly || candidate.styleProtected) {
                continue;
            }
            candidate.nextStyle = wanted.nextStyle;
            if (sameLook(candidate, wanted)) {
                index = i;
            }
        }
        if (index < 0) {
            index = m_catalogue->addParaStyle(wanted);
        }
    }
    m_paraCache.insert(key, index);
    return index;
}

} // namespace

bool looksLikeRtf(QByteArrayView bytes)
{
    qsizetype i = 0;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        i = 3;
    }
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n')) {
        ++i;
    }
    return bytes.sliced(i).startsWith("{\\rtf");
}

bool documentFromRtf(QByteArrayView rtf, QTextDocument* document, StyleCatalogue* catalogue, RtfStyles styles)
{
    return documentFromRtf(rtf, document, catalogue, styles, false, nullptr);
}

bool documentFromRtf(QByteArrayView rtf, QTextDocument* document, StyleCatalogue* catalogue, RtfStyles styles,
                     bool /*ukr*/, QString* error)
{
    if (rtf.size() > kMaxRtfSize) {
        if (error) {
            // In whole megabytes, rounded up: the exact count of bytes tells the user nothing more.
            constexpr qsizetype mb = qsizetype(1) << 20;
            *error = QCoreApplication::translate(
                         "RtfReader", "Документ RTF слишком велик (%1 МБ): программа читает документы до %2 МБ.")
                         .arg((rtf.size() + mb - 1) / mb)
                         .arg(kMaxRtfSize / mb);
        }
        return false;
    }
    if (!looksLikeRtf(rtf)) {
        if (error) {
            *error = QCoreApplication::translate("RtfReader", "Документ не в формате RTF.");
        }
        return false;
    }
    qsizetype start = rtf.indexOf('{');
    StyleCatalogue work = *catalogue;
    const bool undo = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);
    DocumentAppender appender(document, &work);
    appender.clear();
    // One edit for the whole reading: the document settles its frames (tables) once at the end instead of
    // rescanning them after every paragraph and table written.
    QTextCursor edit(document);
    edit.beginEditBlock();
    Reader reader(rtf.sliced(start), &work, styles, &appender);
    reader.run();
    edit.endEditBlock();
    document->setUndoRedoEnabled(undo);
    *catalogue = work;
    return true;
}

bool insertRtf(QByteArrayView rtf, QTextCursor* cursor, StyleCatalogue* catalogue)
{
    return insertRtf(rtf, cursor, catalogue, false, nullptr);
}

bool insertRtf(QByteArrayView rtf, QTextCursor* cursor, StyleCatalogue* catalogue, bool ukr, QString* error)
{
    QTextDocument part;
    if (!documentFromRtf(rtf, &part, catalogue, RtfStyles::Merge, ukr, error)) {
        return false;
    }
    CopyPictureResources(part, cursor->document());
    cursor->insertFragment(QTextDocumentFragment(&part));
    return true;
}

} // namespace qvx
