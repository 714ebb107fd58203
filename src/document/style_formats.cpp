// Formats of catalogue styles on a QTextDocument, and restyling a document after the catalogue changed.
#include "document/style_formats.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>
#include <memory>

namespace qvx {

namespace {

// Left, and any value the switch does not name, falls through to Qt::AlignLeft.
Qt::Alignment qtAlignment(Alignment a)
{
    switch (a) {
    case Alignment::Center:
        return Qt::AlignHCenter;
    case Alignment::Right:
        return Qt::AlignRight;
    case Alignment::Justify:
        return Qt::AlignJustify;
    case Alignment::Left:
        break;
    }
    return Qt::AlignLeft;
}

// Bits are tested in this order, so a mask holding both AlignHCenter and AlignRight reads as
// Center, and a mask with none of the three reads as Left.
Alignment ourAlignment(Qt::Alignment a)
{
    if (a & Qt::AlignHCenter) {
        return Alignment::Center;
    }
    if (a & Qt::AlignRight) {
        return Alignment::Right;
    }
    if (a & Qt::AlignJustify) {
        return Alignment::Justify;
    }
    return Alignment::Left;
}

// Rounds document pixels to the nearest whole point: 24 pixels give 18 points, and 10 pixels give
// 7.5, which rounds to 8.
int points(qreal pixels)
{
    return static_cast<int>(std::lround(pixels / kPixelsPerPoint));
}

} // namespace

// Only the alignment, first-line indent, side margins and spacing are read. Border, protection and
// next style keep their defaults, so paragraphs that differ only in those read as the same look.
ParaStyle paraStyleFromFormat(const QTextBlockFormat& f)
{
    ParaStyle p;
    p.name = QStringLiteral("Paragraph");
    p.alignment = ourAlignment(f.alignment());
    p.firstIndent = points(f.textIndent());
    p.leftIndent = points(f.leftMargin());
    p.rightIndent = points(f.rightMargin());
    p.spaceBefore = points(f.topMargin());
    p.spaceAfter = points(f.bottomMargin());
    return p;
}

namespace {

// Three cases. An index the catalogue has is kept. An index only previous has is looked up there
// and adopted, and the result is cached in map so each old index is searched once. For example,
// old index 30, with a look no current style has, is appended at 25, and every later run tagged 30
// then gets 25. A run with no index, or one neither catalogue has, gets a style for its format's
// look.
int adoptText(StyleCatalogue* catalogue, const StyleCatalogue* previous, const QTextCharFormat& f, QHash<int, int>& map)
{
    const int index = textStyleOf(f);
    if (catalogue->hasTextStyle(index)) {
        return index;
    }
    if (index >= 0 && previous && previous->hasTextStyle(index)) {
        auto it = map.constFind(index);
        if (it == map.constEnd()) {
            it = map.insert(index, catalogue->adoptTextStyle(previous->textStyle(index)));
        }
        return *it;
    }
    return catalogue->adoptTextStyle(textStyleFromFormat(f));
}

// The same three cases as adoptText, for a block format and the paragraph styles.
int adoptPara(StyleCatalogue* catalogue, const StyleCatalogue* previous, const QTextBlockFormat& f,
              QHash<int, int>& map)
{
    const int index = paraStyleOf(f);
    if (catalogue->hasParaStyle(index)) {
        return index;
    }
    if (index >= 0 && previous && previous->hasParaStyle(index)) {
        auto it = map.constFind(index);
        if (it == map.constEnd()) {
            it = map.insert(index, catalogue->adoptParaStyle(previous->paraStyle(index)));
        }
        return *it;
    }
    return catalogue->adoptParaStyle(paraStyleFromFormat(f));
}

} // namespace

QTextCharFormat charFormat(const StyleCatalogue& catalogue, int textStyle)
{
    const TextStyle& s = catalogue.textStyle(textStyle);
    QTextCharFormat f;
    // Only what differs from the defaults: a run's format stands alone, and a short one lays out faster.
    f.setFontFamilies(QStringList{s.fontName});
    // A size of zero or less falls back to 10 points.
    f.setFontPointSize(s.size > 0 ? s.size : 10);
    if (s.bold) {
        f.setFontWeight(QFont::Bold);
    }
    if (s.italic) {
        f.setFontItalic(true);
    }
    if (s.underline) {
        f.setFontUnderline(true);
    }
    if (s.strikeOut) {
        f.setFontStrikeOut(true);
    }
    // The colour is always set, black included, unlike the optional properties around it.
    f.setForeground(QColor::fromRgb(s.color));
    if (s.verticalShift != 0) {
        // Qt takes the baseline offset as a percentage of the font height, so a shift of -30
        // lowers the run by 30 percent.
        f.setBaselineOffset(s.verticalShift);
    }
    // A scale of 100 is normal width and is left unset; zero or less is ignored.
    if (s.horizontalScale != 100 && s.horizontalScale > 0) {
        f.setFontStretch(s.horizontalScale);
    }
    // An out-of-range index is tagged 0, matching textStyle(), which gave the first style's look:
    // index 99 in a 25-style catalogue yields style 0's format tagged 0.
    f.setProperty(kTextStyleProperty, catalogue.hasTextStyle(textStyle) ? textStyle : 0);
    return f;
}

QTextBlockFormat blockFormat(const StyleCatalogue& catalogue, int paraStyle, const QTextBlockFormat& base)
{
    const ParaStyle& p = catalogue.paraStyle(paraStyle);
    // Starting from an empty format drops everything base had except the two properties copied
    // below.
    QTextBlockFormat f;
    f.setAlignment(qtAlignment(p.alignment));
    // Points to pixels: 18 points give 24 pixels.
    f.setTextIndent(p.firstIndent * kPixelsPerPoint);
    f.setLeftMargin(p.leftIndent * kPixelsPerPoint);
    f.setRightMargin(p.rightIndent * kPixelsPerPoint);
    f.setTopMargin(p.spaceBefore * kPixelsPerPoint);
    f.setBottomMargin(p.spaceAfter * kPixelsPerPoint);
    // Auto is the default policy, so only an explicit break request is carried over.
    if (base.pageBreakPolicy() != QTextFormat::PageBreak_Auto) {
        f.setPageBreakPolicy(base.pageBreakPolicy());
    }
    // This property is what marks a horizontal-rule block (see isHorizontalRule), so copying it
    // keeps the rule.
    if (base.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth)) {
        f.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth,
                      base.property(QTextFormat::BlockTrailingHorizontalRulerWidth));
    }
    // Same rule as for text styles: an index the catalogue lacks is tagged 0.
    f.setProperty(kParaStyleProperty, catalogue.hasParaStyle(paraStyle) ? paraStyle : 0);
    return f;
}

int textStyleOf(const QTextCharFormat& format)
{
    const QVariant v = format.property(kTextStyleProperty);
    // An absent property gives -1; callers either clamp it with qMax(0, …) or treat it as no
    // index.
    return v.isValid() ? v.toInt() : -1;
}

int paraStyleOf(const QTextBlockFormat& format)
{
    const QVariant v = format.property(kParaStyleProperty);
    return v.isValid() ? v.toInt() : -1;
}

void setBlockTextFormat(QTextCursor& cursor, const QTextCharFormat& format)
{
    QTextCharFormat f = cursor.blockCharFormat();
    // A negative object index means the block's char format belongs to no object, so it is
    // replaced whole.
    if (f.objectIndex() < 0) {
        cursor.setBlockCharFormat(format);
        return;
    }
    // These are all the properties charFormat can set. Clearing them before the merge stops, for
    // example, bold from the old style surviving: charFormat leaves the weight unset when the new
    // style is not bold.
    for (int property :
         {int(QTextFormat::FontFamilies), int(QTextFormat::FontPointSize), int(QTextFormat::FontWeight),
          int(QTextFormat::FontItalic), int(QTextFormat::FontUnderline), int(QTextFormat::TextUnderlineStyle),
          int(QTextFormat::FontStrikeOut), int(QTextFormat::ForegroundBrush), int(QTextFormat::TextBaselineOffset),
          int(QTextFormat::FontStretch), kTextStyleProperty}) {
        f.clearProperty(property);
    }
    f.merge(format);
    cursor.setBlockCharFormat(f);
}

void convertTextStyles(QTextCursor* cursor, StyleCatalogue* catalogue,
                       const std::function<int(StyleCatalogue&, int)>& mapping)
{
    // A style with kProtectStyle keeps its runs. An index outside the catalogue is judged by the
    // first style, since textStyle() returns that.
    auto restylable = [catalogue](int style) { return !(catalogue->textStyle(style).protection & kProtectStyle); };
    if (!cursor->hasSelection()) {
        // An untagged caret format counts as style 0.
        const int style = qMax(0, textStyleOf(cursor->charFormat()));
        if (restylable(style)) {
            cursor->setCharFormat(charFormat(*catalogue, mapping(*catalogue, style)));
        }
        return;
    }
    const int start = cursor->selectionStart();
    const int end = cursor->selectionEnd();
    QTextDocument* document = cursor->document();
    struct Run {
        int from;
        int to;
        int style;
    };
    QList<Run> runs;
    // Walks every block overlapping [start, end) and clips each fragment to that range; fragments
    // with no overlap, and images, are skipped.
    for (QTextBlock block = document->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const int from = qMax(start, f.position());
            const int to = qMin(end, f.position() + f.length());
            if (from >= to || f.charFormat().isImageFormat()) {
                continue;
            }
            const int style = qMax(0, textStyleOf(f.charFormat()));
            if (restylable(style)) {
                // Runs are collected before any is formatted, because formatting during the walk
                // would merge or split fragments under the iterator. mapping may append styles,
                // and those indices exist by the time charFormat reads them.
                runs.append({from, to, mapping(*catalogue, style)});
            }
        }
    }
    // A separate cursor inside one edit block makes the command a single undo step and leaves the
    // caller's selection as it was.
    QTextCursor c(document);
    c.beginEditBlock();
    for (const Run& run : runs) {
        c.setPosition(run.from);
        c.setPosition(run.to, QTextCursor::KeepAnchor);
        c.setCharFormat(charFormat(*catalogue, run.style));
    }
    c.endEditBlock();
}

void applyParaStyle(QTextCursor* cursor, const StyleCatalogue& catalogue, int paraStyle)
{
    QTextDocument* document = cursor->document();
    // The loop includes the block holding selectionEnd and stops after it, so a caret without
    // selection changes just its own block.
    const QTextBlock last = document->findBlock(cursor->selectionEnd());
    QTextCursor c(document);
    c.beginEditBlock();
    for (QTextBlock block = document->findBlock(cursor->selectionStart()); block.isValid(); block = block.next()) {
        const QTextBlockFormat old = block.blockFormat();
        const int current = paraStyleOf(old);
        // A paragraph is skipped only when its current style is in the catalogue and
        // styleProtected; untagged or out-of-range paragraphs are restyled.
        if (!(catalogue.hasParaStyle(current) && catalogue.paraStyle(current).styleProtected)) {
            c.setPosition(block.position());
            // Passing old as base keeps its page break and horizontal rule; its other properties
            // are replaced.
            c.setBlockFormat(blockFormat(catalogue, paraStyle, old));
        }
        if (block == last) {
            break;
        }
    }
    c.endEditBlock();
}

bool isHorizontalRule(const QTextBlockFormat& format)
{
    return format.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
}

// Properties the format does not set keep the TextStyle defaults: Times New Roman, 10 points,
// black, scale 100.
TextStyle textStyleFromFormat(const QTextCharFormat& f)
{
    TextStyle s;
    s.name = QStringLiteral("Text");
    const QStringList families = f.fontFamilies().toStringList();
    if (!families.isEmpty() && !families.first().isEmpty()) {
        s.fontName = families.first();
    }
    if (f.fontPointSize() > 0) {
        s.size = static_cast<int>(std::lround(f.fontPointSize()));
    }
    // Any weight from DemiBold up reads as bold, so a semi-bold run maps to a bold style.
    s.bold = f.fontWeight() >= QFont::DemiBold;
    s.italic = f.fontItalic();
    s.underline = f.fontUnderline();
    s.strikeOut = f.fontStrikeOut();
    if (f.foreground().style() != Qt::NoBrush) {
        s.color = f.foreground().color().rgb();
    }
    s.verticalShift = static_cast<int>(std::lround(f.baselineOffset()));
    // Superscript and subscript alignment override any baseline offset with +30 or -30, so such
    // runs map to a shifted style.
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript) {
        s.verticalShift = 30;
    } else if (f.verticalAlignment() == QTextCharFormat::AlignSubScript) {
        s.verticalShift = -30;
    }
    // Without the property the scale stays 100.
    if (f.hasProperty(QTextFormat::FontStretch) && f.fontStretch() > 0) {
        s.horizontalScale = f.fontStretch();
    }
    return s;
}

// Visits every block once, in one edit block. The block format is rebuilt from its adopted
// paragraph style, the block char format from its adopted text style, then each fragment from its
// own. The two maps live for the whole call, so an old index maps to the same new index in every
// block.
void restyleDocument(QTextDocument* document, StyleCatalogue* catalogue, const StyleCatalogue* previous)
{
    QHash<int, int> textMap;
    QHash<int, int> paraMap;
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        cursor.setPosition(block.position());
        const QTextBlockFormat bf = block.blockFormat();
        const int para = adoptPara(catalogue, previous, bf, paraMap);
        QTextBlockFormat nf = blockFormat(*catalogue, para, bf);
        // blockFormat does not carry the placeholder mark, so it is copied back here.
        if (bf.hasProperty(kPlaceholderProperty)) {
            nf.setProperty(kPlaceholderProperty, true);
        }
        cursor.setBlockFormat(nf);
        setBlockTextFormat(cursor, charFormat(*catalogue, adoptText(catalogue, previous, block.charFormat(), textMap)));
        // Collect first: setting a format merges fragments under the iterator.
        QList<std::pair<int, int>> runs;
        QList<int> styles;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Image fragments keep their format untouched.
            if (!fragment.isValid() || fragment.charFormat().isImageFormat()) {
                continue;
            }
            runs.append({fragment.position(), fragment.length()});
            styles.append(adoptText(catalogue, previous, fragment.charFormat(), textMap));
        }
        // Positions collected above stay valid, since only formats change, never text.
        for (qsizetype i = 0; i < runs.size(); ++i) {
            cursor.setPosition(runs[i].first);
            cursor.setPosition(runs[i].first + runs[i].second, QTextCursor::KeepAnchor);
            cursor.setCharFormat(charFormat(*catalogue, styles[i]));
        }
    }
    cursor.endEditBlock();
}

// The catalogue is copied into the shared state, so later changes to the caller's catalogue do not
// change measurements. Copies of the returned function share one cache through the shared_ptr.
std::function<double(const QString& text, int textStyle)> TextMeasurer(const StyleCatalogue& catalogue)
{
    struct Fonts {
        StyleCatalogue catalogue;
        QImage device{1, 1, QImage::Format_RGB32}; // 96 dots per inch, as a new image has
        QHash<int, QFontMetricsF> metrics;
    };
    auto fonts = std::make_shared<Fonts>();
    fonts->catalogue = catalogue;
    return [fonts](const QString& text, int textStyle) {
        // Metrics are built once per style index; an out-of-range index measures with the first
        // style's font, through charFormat.
        auto it = fonts->metrics.find(textStyle);
        if (it == fonts->metrics.end()) {
            it = fonts->metrics.insert(textStyle,
                                       QFontMetricsF(charFormat(fonts->catalogue, textStyle).font(), &fonts->device));
        }
        // The width is in pixels of the 96-dpi image, which are document pixels.
        return it->horizontalAdvance(text);
    };
}

} // namespace qvx
