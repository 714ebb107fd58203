// The RTF reader's own parts: its limits, the states of groups, tables and pictures, and the Reader they make up.
#pragma once

#include "document/document_model.h"
#include "document/rtf_keywords.h"
#include "document/rtf_reader.h"
#include "document/rtf_tokenizer.h"
#include "document/style_catalogue.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>

#include <array>
#include <optional>
#include <string_view>

// The Reader's members are defined by part, each in the file of its destination: rtf_reader.cpp (tokens, groups,
// dispatch), rtf_text.cpp (characters and runs), rtf_paragraphs.cpp, rtf_tables.cpp, rtf_fonts.cpp,
// rtf_colours.cpp, rtf_styles.cpp, rtf_pictures.cpp and rtf_destinations.cpp.
namespace qvx::rtf {

inline constexpr int kMaxDepth = 200;         // a document nested deeper is refused
inline constexpr int kMaxTableColumns = 64;   // as many cells as a row of a word processor holds
inline constexpr int kMaxTableRows = 10000;   // a longer table is split
inline constexpr int kMaxTableCells = 100000; // and so is a larger one
inline constexpr int kMaxFonts = 4096;        // font and colour table entries
inline constexpr qsizetype kMaxPictureBytes = qsizetype(64) << 20;
inline constexpr int kMaxPictureSide = 20000;   // pixels
inline constexpr int kMaxImportedStyles = 1000; // styles beyond these read as style 0
inline constexpr int kTwipsPerPixel = 15;       // at 96 dots per inch
inline constexpr int kTwipsPerPoint = 20;

// The characters of the single-byte code pages the reader knows.
using CodeTable = std::array<char16_t, 256>;
const CodeTable& cp1251Table();
const CodeTable& cp1252Table();
const CodeTable& latin1Table();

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

inline size_t qHash(const CharState& s, size_t seed = 0)
{
    return qHashMulti(seed, s.font, s.fontSize, s.bold, s.italic, s.underline, s.strike, s.color, s.up, s.script,
                      s.scaleX, s.hidden, s.charStyle);
}

inline size_t qHash(const BorderLine& b, size_t seed = 0)
{
    return qHashMulti(seed, b.style, b.width, b.color, b.space);
}

inline size_t qHash(const ParaState& p, size_t seed = 0)
{
    return qHashMulti(seed, p.style, static_cast<int>(p.alignment), p.firstIndent, p.leftIndent, p.rightIndent,
                      p.spaceBefore, p.spaceAfter, qHash(p.top), qHash(p.left), qHash(p.bottom), qHash(p.right));
}

// Where the text of a group goes.
enum class Dest { Text, Skip, FontTable, ColorTable, Pict, QvxStyles, QvxTableName, Upr };

// What the border words (\brdrs, \brdrw, …) describe: the side named last.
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
    int photo = -1; // \qvxphoto: the number of the reader's picture that stands there
    QByteArray bytes;
    int nibble = -1;
};

class Reader {
public:
    // pictures: what \qvxphoto N stands for (the case's photographs), by number.
    Reader(QByteArrayView data, StyleCatalogue* catalogue, RtfStyles styles, DocumentAppender* appender,
           const QList<QByteArray>* pictures = nullptr)
        : m_tokens(data), m_catalogue(catalogue), m_styles(styles), m_appender(appender), m_pictures(pictures)
    {}

    // Reads the document; the tokenizer stands before "{\rtf".
    void run();

    // The handlers of the keyword table (rtf_keywords.cpp).
    // Destinations.
    void skipDestination(Kw kw, bool hasParam, int param);
    void openTextDestination(Kw kw, bool hasParam, int param);
    void openTextPair(Kw kw, bool hasParam, int param);
    void openUnicodeText(Kw kw, bool hasParam, int param);
    void openFontTable(Kw kw, bool hasParam, int param);
    void openColourTable(Kw kw, bool hasParam, int param);
    void openPicture(Kw kw, bool hasParam, int param);
    void openOurStyles(Kw kw, bool hasParam, int param);
    void openTableName(Kw kw, bool hasParam, int param);
    void horizontalRule(Kw kw, bool hasParam, int param);
    // Document, characters and runs.
    void codePage(Kw kw, bool hasParam, int param);
    void defaultFont(Kw kw, bool hasParam, int param);
    void unicodeSkipCount(Kw kw, bool hasParam, int param);
    void unicodeCharacter(Kw kw, bool hasParam, int param);
    void characterProperty(Kw kw, bool hasParam, int param);
    void specialCharacter(Kw kw, bool hasParam, int param);
    void binaryData(Kw kw, bool hasParam, int param);
    // Paragraphs and borders.
    void paragraphProperty(Kw kw, bool hasParam, int param);
    void paragraphBreak(Kw kw, bool hasParam, int param);
    void borderSide(Kw kw, bool hasParam, int param);
    void borderLine(Kw kw, bool hasParam, int param);
    // Tables.
    void tableProperty(Kw kw, bool hasParam, int param);
    void tableBreak(Kw kw, bool hasParam, int param);

private:
    // Tokens, groups and the dispatch of control words (rtf_reader.cpp).
    void controlWord(std::string_view word, bool hasParam, int param);
    void controlSymbol(char c);
    void skipGroup();
    void openGroup();
    void closeGroup();
    Group& g() { return m_groups.last(); }

    // The destinations a closing group ends (rtf_destinations.cpp).
    void endGroupDestination(const Group& closed);

    // Text (rtf_text.cpp).
    void textBytes(std::string_view bytes);
    void hexCharacter(int value);
    void addChar(char32_t c);
    void emitUnit(char16_t unit);
    void flushText();
    const CodeTable& codeTable() const;

    // Paragraphs (rtf_paragraphs.cpp).
    void endParagraph(bool inCell);
    BorderLine* borderTarget();

    // Tables (rtf_tables.cpp).
    void endCell(bool cellMark);
    void endRow();
    void flushTable();
    TableItem buildTable(const QList<PendingRow>& rows) const;
    TableItem tableFrame(const RowDef& first, int rows, int cols) const;
    void endTableName();

    // The font table (rtf_fonts.cpp).
    void fontTableWord(Kw kw, int param);
    void fontTableByte(unsigned char byte);
    void fontNameCharacter(int byte);
    void commitFont();
    const CodeTable& fontNameTable() const;

    // The colour table (rtf_colours.cpp).
    void colourTableWord(Kw kw, int param);
    void colourTableByte(unsigned char byte);
    Rgb color(int index) const;

    // Pictures (rtf_pictures.cpp).
    void pictureWord(Kw kw, int param);
    void pictureByte(unsigned char byte);
    void endPicture();

    // Styles: our own style table and the catalogue indices of the looks read (rtf_styles.cpp).
    void ourStylesWord(Kw kw);
    void endOurStyles();
    int resolveText(const CharState& s);
    int resolvePara(const ParaState& p);
    TextStyle foreignTextStyle(const CharState& s) const;
    ParaStyle foreignParaStyle(const ParaState& p) const;

    Tokenizer m_tokens;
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
    const QList<QByteArray>* m_pictures = nullptr;
    QString m_qvxText;
    QString m_tableName;

    // Styles: our catalogue carried by the document, and the resolved indices.
    std::optional<StyleCatalogue> m_fileCatalogue;
    QHash<int, int> m_fileTextMap;
    QHash<int, int> m_fileParaMap;
    QHash<CharState, int> m_textCache;
    QHash<ParaState, int> m_paraCache;
};

} // namespace qvx::rtf
