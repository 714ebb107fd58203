// The style catalogue of the report document: the default styles, the search for equal styles, the style mapping.
#include "document/style_catalogue.h"

#include <functional>

namespace qvx {

namespace {

// A text style with a name, font and size; every other field keeps the TextStyle default.
TextStyle text(const char* name, const char* font, int size)
{
    TextStyle s;
    s.name = QString::fromLatin1(name);
    s.fontName = QString::fromLatin1(font);
    s.size = size;
    return s;
}

// Takes its argument by value and returns the changed copy, so the helpers nest, as in
// italic(bold(text(...))).
TextStyle bold(TextStyle s)
{
    s.bold = true;
    return s;
}

TextStyle italic(TextStyle s)
{
    s.italic = true;
    return s;
}

// The defaults use -30 for the lowered styles and 30 for the raised ones.
TextStyle shifted(TextStyle s, int shift)
{
    s.verticalShift = shift;
    return s;
}

ParaStyle para(const char* name, Alignment alignment)
{
    ParaStyle p;
    p.name = QString::fromLatin1(name);
    p.alignment = alignment;
    return p;
}

// A bordered paragraph style: 20 in from each side, 5 above and below, the border 2 off the text.
// The paragraph that follows it gets ps::Justify.
ParaStyle framed(const char* name, Alignment alignment, BorderStyle border)
{
    ParaStyle p = para(name, alignment);
    p.leftIndent = 20;
    p.rightIndent = 20;
    p.spaceBefore = 5;
    p.spaceAfter = 5;
    p.border = border;
    p.borderOffset = 2;
    p.nextStyle = ps::Justify;
    return p;
}

// Sets both readOnly and styleProtected.
ParaStyle protectedPara(ParaStyle p)
{
    p.readOnly = true;
    p.styleProtected = true;
    return p;
}

// A static default-constructed style, so textStyle() can return a reference even when the
// catalogue holds none.
const TextStyle& fallbackTextStyle()
{
    static const TextStyle style;
    return style;
}

const ParaStyle& fallbackParaStyle()
{
    static const ParaStyle style;
    return style;
}

// Returns an index whose style has the wanted look, adding one only when none has it. An empty
// catalogue first gets a default style and an out-of-range index falls back to 0, so textStyle()
// below always reads a real entry. If the change leaves the look as it was, the same index comes
// back even when an earlier style looks the same. Example on defaults(): applyBold(c, 0, true)
// finds no bold 11-point Normal (NormalBold2 is 12-point), so one is appended at index 25;
// applyBold(c, 25, false) then finds style 0 again.
int mapStyle(StyleCatalogue& catalogue, int style, const std::function<void(TextStyle&)>& change)
{
    if (catalogue.textStyleCount() == 0) {
        catalogue.addTextStyle(TextStyle());
    }
    if (!catalogue.hasTextStyle(style)) {
        style = 0;
    }
    TextStyle wanted = catalogue.textStyle(style);
    change(wanted);
    if (sameLook(wanted, catalogue.textStyle(style))) {
        return style;
    }
    return catalogue.adoptTextStyle(wanted);
}

} // namespace

// Compares a copy of b that carries a's name, so two styles that differ only by name have the same
// look.
bool sameLook(const TextStyle& a, const TextStyle& b)
{
    TextStyle c = b;
    c.name = a.name;
    return a == c;
}

bool sameLook(const ParaStyle& a, const ParaStyle& b)
{
    ParaStyle c = b;
    c.name = a.name;
    return a == c;
}

// Each style's index is its place in the order added: text style 0 is Normal and 24 is
// TableSubHeader; paragraph style 0 is Left.
StyleCatalogue StyleCatalogue::defaults()
{
    const char* tnr = "Times New Roman";
    StyleCatalogue c;

    // Normal and CustomTableStyle are the only defaults given kCyrillicCharset. A bold Normal
    // therefore never has the look of NormalBold2, which also differs in size.
    TextStyle normal = text("Normal", tnr, 11);
    normal.charset = kCyrillicCharset;
    c.addTextStyle(normal);
    TextStyle heading = bold(text("Heading", tnr, 13));
    heading.nextStyle = ts::Normal;
    c.addTextStyle(heading);
    TextStyle subheading = italic(bold(text("Subheading", tnr, 12)));
    subheading.nextStyle = ts::Normal;
    c.addTextStyle(subheading);
    TextStyle courier = text("Courier", "Courier New", 11);
    courier.color = rgb(0, 0, 128);
    c.addTextStyle(courier);
    // Copies Courier, its navy colour included, and only renames it.
    TextStyle courierBold = bold(courier);
    courierBold.name = QStringLiteral("Courier Bold");
    c.addTextStyle(courierBold);
    c.addTextStyle(bold(text("Arial Bold", "Arial", 12)));
    TextStyle symbols = bold(text("Symbols", "Symbol", 10));
    symbols.color = rgb(128, 64, 0);
    c.addTextStyle(symbols);
    // 7-point text lowered by 30; the superscript styles below use the same size raised by 30.
    c.addTextStyle(shifted(text("Subscript", tnr, 7), -30));
    c.addTextStyle(shifted(text("Superscript", tnr, 7), 30));
    c.addTextStyle(text("FormNorm", tnr, 12));
    c.addTextStyle(text("FormIt", tnr, 12));
    c.addTextStyle(text("FormBIt", tnr, 12));
    TextStyle formB = bold(text("FormB", tnr, 12));
    formB.horizontalScale = 110;
    c.addTextStyle(formB);
    c.addTextStyle(shifted(bold(text("SubB", tnr, 7)), -30));
    c.addTextStyle(shifted(bold(text("SuperB", tnr, 7)), 30));
    TextStyle normalPro = text("NormalPro", tnr, 11);
    normalPro.protection = kProtectAll;
    c.addTextStyle(normalPro);
    c.addTextStyle(shifted(italic(bold(text("SubBi", tnr, 7))), -30));
    c.addTextStyle(shifted(italic(bold(text("SuperBi", tnr, 7))), 30));
    c.addTextStyle(shifted(italic(text("Subi", tnr, 7)), -30));
    c.addTextStyle(shifted(italic(text("Superi", tnr, 7)), 30));
    c.addTextStyle(bold(text("NormalBold2", tnr, 12)));
    c.addTextStyle(italic(text("Normalplus", tnr, 12)));
    TextStyle normalUnd = text("NormalUnd", tnr, 11);
    normalUnd.underline = true;
    c.addTextStyle(normalUnd);
    TextStyle customTable = text("CustomTableStyle", tnr, 8);
    customTable.charset = kCyrillicCharset;
    c.addTextStyle(customTable);
    c.addTextStyle(bold(text("TableSubHeader", tnr, 10)));

    ParaStyle left = para("Left", Alignment::Left);
    left.firstIndent = 30;
    c.addParaStyle(left);
    ParaStyle leftIndent = para("Left Indent", Alignment::Left);
    leftIndent.leftIndent = 50;
    c.addParaStyle(leftIndent);
    ParaStyle centered = para("Centered", Alignment::Center);
    centered.leftIndent = 50;
    centered.rightIndent = 50;
    c.addParaStyle(centered);
    c.addParaStyle(para("Right", Alignment::Right));
    ParaStyle justify = para("Justify", Alignment::Justify);
    justify.firstIndent = 30;
    c.addParaStyle(justify);
    c.addParaStyle(framed("Framed", Alignment::Center, BorderStyle::Single));
    c.addParaStyle(framed("Framed Just", Alignment::Justify, BorderStyle::Single));
    c.addParaStyle(framed("DFramed", Alignment::Center, BorderStyle::Double));
    ParaStyle proLeft = para("Pro Left", Alignment::Center);
    proLeft.firstIndent = 30;
    c.addParaStyle(protectedPara(proLeft));
    ParaStyle proLeftInd = para("Pro LeftInd", Alignment::Left);
    proLeftInd.leftIndent = 50;
    c.addParaStyle(protectedPara(proLeftInd));
    c.addParaStyle(protectedPara(para("Pro Center", Alignment::Center)));
    c.addParaStyle(protectedPara(para("Pro Right", Alignment::Right)));
    ParaStyle proJust = para("Pro Just", Alignment::Justify);
    proJust.firstIndent = 30;
    c.addParaStyle(protectedPara(proJust));
    c.addParaStyle(para("TableCenter", Alignment::Center));
    return c;
}

// An index out of range yields the first style, or the static default when there is none; no index
// fails.
const TextStyle& StyleCatalogue::textStyle(int index) const
{
    if (hasTextStyle(index)) {
        return m_text[index];
    }
    return m_text.isEmpty() ? fallbackTextStyle() : m_text.first();
}

const ParaStyle& StyleCatalogue::paraStyle(int index) const
{
    if (hasParaStyle(index)) {
        return m_para[index];
    }
    return m_para.isEmpty() ? fallbackParaStyle() : m_para.first();
}

// Appends without looking for an equal style and returns the new last index; adoptTextStyle is the
// path that reuses one.
int StyleCatalogue::addTextStyle(const TextStyle& style)
{
    m_text.append(style);
    return textStyleCount() - 1;
}

int StyleCatalogue::addParaStyle(const ParaStyle& style)
{
    m_para.append(style);
    return paraStyleCount() - 1;
}

// An index out of range is ignored and the catalogue stays as it was.
void StyleCatalogue::setTextStyle(int index, const TextStyle& style)
{
    if (hasTextStyle(index)) {
        m_text[index] = style;
    }
}

void StyleCatalogue::setParaStyle(int index, const ParaStyle& style)
{
    if (hasParaStyle(index)) {
        m_para[index] = style;
    }
}

// The preferred index wins when it has the look, so a caller keeps its own index when several
// styles look alike. Otherwise the lowest such index is returned, and -1 when none has the look.
int StyleCatalogue::findTextStyle(const TextStyle& style, int preferred) const
{
    if (hasTextStyle(preferred) && sameLook(m_text[preferred], style)) {
        return preferred;
    }
    for (int i = 0; i < textStyleCount(); ++i) {
        if (sameLook(m_text[i], style)) {
            return i;
        }
    }
    return -1;
}

int StyleCatalogue::findParaStyle(const ParaStyle& style, int preferred) const
{
    if (hasParaStyle(preferred) && sameLook(m_para[preferred], style)) {
        return preferred;
    }
    for (int i = 0; i < paraStyleCount(); ++i) {
        if (sameLook(m_para[i], style)) {
            return i;
        }
    }
    return -1;
}

// Reuses a style of the same look, else appends this one under its own name.
int StyleCatalogue::adoptTextStyle(const TextStyle& style, int preferred)
{
    const int found = findTextStyle(style, preferred);
    return found >= 0 ? found : addTextStyle(style);
}

int StyleCatalogue::adoptParaStyle(const ParaStyle& style, int preferred)
{
    const int found = findParaStyle(style, preferred);
    return found >= 0 ? found : addParaStyle(style);
}

// Each apply function changes one field through mapStyle and returns the index to use in place of
// style. The catalogue may grow by one.
int applyBold(StyleCatalogue& catalogue, int style, bool on)
{
    return mapStyle(catalogue, style, [on](TextStyle& s) { s.bold = on; });
}

int applyItalic(StyleCatalogue& catalogue, int style, bool on)
{
    return mapStyle(catalogue, style, [on](TextStyle& s) { s.italic = on; });
}

int applyUnderline(StyleCatalogue& catalogue, int style, bool on)
{
    return mapStyle(catalogue, style, [on](TextStyle& s) { s.underline = on; });
}

int applyFontName(StyleCatalogue& catalogue, int style, const QString& fontName)
{
    return mapStyle(catalogue, style, [&fontName](TextStyle& s) { s.fontName = fontName; });
}

int applyFontSize(StyleCatalogue& catalogue, int style, int size)
{
    return mapStyle(catalogue, style, [size](TextStyle& s) { s.size = size; });
}

// Replaces eight fields at once. Size-independent fields such as verticalShift, protection and
// horizontalScale keep their values, so a subscript stays lowered.
int applyFont(StyleCatalogue& catalogue, int style, const DialogFont& font)
{
    return mapStyle(catalogue, style, [&font](TextStyle& s) {
        s.fontName = font.name;
        s.size = font.size;
        s.bold = font.bold;
        s.italic = font.italic;
        s.underline = font.underline;
        s.strikeOut = font.strikeOut;
        s.color = font.color;
        s.charset = font.charset;
    });
}

} // namespace qvx
