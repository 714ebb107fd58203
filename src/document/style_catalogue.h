// The style catalogue of the report document: text and paragraph styles addressed by index, and the style mapping.
#pragma once

#include <QList>
#include <QString>

namespace qvx {

// A colour as 0xAARRGGBB (the layout of QRgb); the catalogue's colours are opaque.
using Rgb = quint32;
constexpr Rgb rgb(int r, int g, int b)
{
    return 0xff000000u | (static_cast<Rgb>(r & 0xff) << 16) | (static_cast<Rgb>(g & 0xff) << 8) |
           static_cast<Rgb>(b & 0xff);
}
inline constexpr Rgb kBlack = rgb(0, 0, 0);

// Font character sets of the catalogue (the Windows values).
inline constexpr int kAnsiCharset = 0;
inline constexpr int kDefaultCharset = 1;
inline constexpr int kSymbolCharset = 2;
inline constexpr int kCyrillicCharset = 204;

// Protection of a text style: what the editor refuses to do with text in it.
enum TextProtection : unsigned {
    kProtectStyle = 1u << 0,     // cannot be restyled
    kProtectModify = 1u << 1,    // cannot be modified
    kProtectDelete = 1u << 2,    // cannot be deleted
    kProtectConcat = 1u << 3,    // cannot be joined with its neighbours
    kProtectInsert = 1u << 4,    // nothing can be inserted into it
    kProtectParaStart = 1u << 5, // no paragraph may start inside it
    kProtectAll = (1u << 6) - 1,
};

struct TextStyle {
    QString name;
    QString fontName = QStringLiteral("Times New Roman");
    int size = 10; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    Rgb color = kBlack;
    int charset = kDefaultCharset;
    int verticalShift = 0;     // percent of the line height; negative lowers the text
    int horizontalScale = 100; // percent
    unsigned protection = 0;   // TextProtection bits
    int nextStyle = -1;        // the text style after Enter; -1: the same

    bool operator==(const TextStyle&) const = default;
};

enum class Alignment { Left, Center, Right, Justify };
enum class BorderStyle { None, Single, Double };

// Which sides of a paragraph border are drawn.
enum BorderSide : unsigned {
    kBorderLeft = 1u << 0,
    kBorderTop = 1u << 1,
    kBorderRight = 1u << 2,
    kBorderBottom = 1u << 3,
    kBorderAllSides = 15u,
};

struct ParaStyle {
    QString name;
    Alignment alignment = Alignment::Left;
    int firstIndent = 0; // points, all five
    int leftIndent = 0;
    int rightIndent = 0;
    int spaceBefore = 0;
    int spaceAfter = 0;
    BorderStyle border = BorderStyle::None;
    int borderWidth = 1; // pixels
    Rgb borderColor = kBlack;
    int borderOffset = 0; // points between the border and the text, on every side
    unsigned borderSides = kBorderAllSides;
    bool readOnly = false;
    bool styleProtected = false;
    int nextStyle = -1; // the paragraph style after Enter; -1: the same

    bool operator==(const ParaStyle&) const = default;
};

// Equal in every property that shows, that is in every property but the name.
bool sameLook(const TextStyle& a, const TextStyle& b);
bool sameLook(const ParaStyle& a, const ParaStyle& b);

// Indices of the catalogue's text styles, as the report builder uses them.
namespace ts {
enum : int {
    Normal = 0,
    Heading = 1,
    Subheading = 2,
    Courier = 3,
    CourierBold = 4,
    ArialBold = 5,
    Symbols = 6,
    Subscript = 7,
    Superscript = 8,
    FormNorm = 9,
    FormIt = 10,
    FormBIt = 11,
    FormB = 12,
    SubB = 13,
    SuperB = 14,
    NormalPro = 15,
    SubBi = 16,
    SuperBi = 17,
    Subi = 18,
    Superi = 19,
    NormalBold2 = 20,
    Normalplus = 21,
    NormalUnd = 22,
    CustomTableStyle = 23,
    TableSubHeader = 24,
    Count = 25,
};
} // namespace ts

// Indices of the catalogue's paragraph styles; `Continue` stays in the open paragraph.
namespace ps {
enum : int {
    Continue = -1,
    Left = 0,
    LeftIndent = 1,
    Centered = 2,
    Right = 3,
    Justify = 4,
    Framed = 5,
    FramedJust = 6,
    DFramed = 7,
    ProLeft = 8,
    ProLeftInd = 9,
    ProCenter = 10,
    ProRight = 11,
    ProJust = 12,
    TableCenter = 13,
    Count = 14,
};
} // namespace ps

// The catalogue: an ordered list of text styles and one of paragraph styles. It only grows while a document is
// edited; it is replaced as a whole when a style table is loaded.
class StyleCatalogue {
public:
    // The 25 text styles and 14 paragraph styles the program starts with.
    static StyleCatalogue defaults();

    int textStyleCount() const { return static_cast<int>(m_text.size()); }
    int paraStyleCount() const { return static_cast<int>(m_para.size()); }
    bool hasTextStyle(int index) const { return index >= 0 && index < textStyleCount(); }
    bool hasParaStyle(int index) const { return index >= 0 && index < paraStyleCount(); }
    // The style at index; an index out of range gives the first style (or a default one in an empty catalogue).
    const TextStyle& textStyle(int index) const;
    const ParaStyle& paraStyle(int index) const;
    const QList<TextStyle>& textStyles() const { return m_text; }
    const QList<ParaStyle>& paraStyles() const { return m_para; }

    // Appends a style and returns its index.
    int addTextStyle(const TextStyle& style);
    int addParaStyle(const ParaStyle& style);
    void setTextStyle(int index, const TextStyle& style);
    void setParaStyle(int index, const ParaStyle& style);

    // The first style that looks like the given one (the preferred index first when it does); -1 when none.
    int findTextStyle(const TextStyle& style, int preferred = -1) const;
    int findParaStyle(const ParaStyle& style, int preferred = -1) const;
    // findTextStyle, else the style appended.
    int adoptTextStyle(const TextStyle& style, int preferred = -1);
    int adoptParaStyle(const ParaStyle& style, int preferred = -1);

    bool operator==(const StyleCatalogue&) const = default;

private:
    QList<TextStyle> m_text;
    QList<ParaStyle> m_para;
};

// The font of the font dialog: everything of a text style that the font decides.
struct DialogFont {
    QString name;
    int size = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    Rgb color = kBlack;
    int charset = kDefaultCharset;
};

// The style mapping of the formatting commands. Each returns the text style to use instead of `style`: the style
// itself when it already has the wanted property, else an existing style equal to it in every other property,
// else a copy of it appended to the catalogue with the property changed.
int applyBold(StyleCatalogue& catalogue, int style, bool on);
int applyItalic(StyleCatalogue& catalogue, int style, bool on);
int applyUnderline(StyleCatalogue& catalogue, int style, bool on);
int applyFontName(StyleCatalogue& catalogue, int style, const QString& fontName);
int applyFontSize(StyleCatalogue& catalogue, int style, int size);
int applyFont(StyleCatalogue& catalogue, int style, const DialogFont& font);

} // namespace qvx
