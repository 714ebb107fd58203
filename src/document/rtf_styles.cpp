// Styles: our own style table carried by the document, and the catalogue style of each look read (ours by their
// index, other writers' found among equal styles or added); other writers' style sheets are skipped.
#include "document/rtf_reader_state.h"

#include "document/style_ini.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <utility>

namespace qvx::rtf {

namespace {

// Rounds to the nearest whole point, halves away from zero: 250 twips is 12.5 and gives 13, and
// -30 twips is -1.5 and gives -2.
int twipsToPoints(int twips)
{
    return static_cast<int>(std::lround(twips / double(kTwipsPerPoint)));
}

} // namespace

void Reader::openOurStyles(Kw, bool, int)
{
    // Text that arrives in this group now collects in m_qvxText; clearing it keeps an earlier
    // table's lines out of this one.
    g().dest = Dest::QvxStyles;
    m_qvxText.clear();
}

// Our style table is lines of text: \par ends each.
void Reader::ourStylesWord(Kw kw)
{
    // Only \par matters here; it is the line break that endOurStyles splits on.
    if (kw == Kw::Par) {
        m_qvxText.append(u'\n');
    }
}

void Reader::endOurStyles()
{
    StyleCatalogue file;
    // Blank lines are dropped. If the table fails to parse, the earlier file catalogue and every
    // cache stay as they were.
    if (readStyleTable(m_qvxText.split(u'\n', Qt::SkipEmptyParts), &file, nullptr)) {
        // Once text has been written, its style indices refer to the current catalogue, so a table
        // that comes later is only used for lookups and does not replace it.
        if (m_styles == RtfStyles::Replace && !m_anythingWritten) {
            *m_catalogue = file;
        }
        m_fileCatalogue = file;
        // The caches and maps hold indices resolved against the previous file catalogue; they
        // would be stale after this one.
        m_fileTextMap.clear();
        m_fileParaMap.clear();
        m_textCache.clear();
        m_paraCache.clear();
    }
    m_qvxText.clear();
}

TextStyle Reader::foreignTextStyle(const CharState& s) const
{
    TextStyle t;
    // A font of -1 means the document's default font. A number missing from the font table gives
    // an empty entry, which keeps the default name and falls back to kDefaultCharset.
    const FontEntry font = m_fonts.value(s.font >= 0 ? s.font : m_defaultFont);
    if (!font.name.isEmpty()) {
        t.fontName = font.name;
    }
    t.charset = font.charset >= 0 ? font.charset : kDefaultCharset;
    // Converts half-points to points, never below 1: 21 half-points is 10.5 and gives 11.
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
    // Builds a name such as "Arial 12 BI". Strike-out and colour are not part of it.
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
    // The first side that has a line, in this order, decides the style, width, colour and spacing
    // for every side that has one. For example, a 30-twip top line gives a width of 2 pixels.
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
        // Our character style numbers follow the paragraph styles. With 5 paragraph styles, \cs6
        // is the file's text style 0.
        const int base = m_fileCatalogue->paraStyleCount() + 1;
        const int fileIndex = s.charStyle - base;
        if (m_fileCatalogue->hasTextStyle(fileIndex)) {
            auto it = m_fileTextMap.constFind(fileIndex);
            if (it == m_fileTextMap.constEnd()) {
                // Each file style is adopted into the catalogue once; later uses of it get the
                // stored index.
                it = m_fileTextMap.insert(
                    fileIndex, m_catalogue->adoptTextStyle(m_fileCatalogue->textStyle(fileIndex), fileIndex));
            }
            index = *it;
        }
    }
    // Once the catalogue holds this many text styles, any look that is not ours maps to style 0.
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
        // The first pass needs an equal charset as well. The second pass accepts any charset
        // before a new style is added.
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
    // A page break and being in a table are not part of the style, so paragraphs that differ only
    // in these share one cache entry.
    ParaState key = p;
    key.pageBreakBefore = false;
    key.inTable = false;
    const auto cached = m_paraCache.constFind(key);
    if (cached != m_paraCache.constEnd()) {
        return *cached;
    }
    int index = -1;
    if (m_fileCatalogue) {
        // Paragraph style numbers in our table start at 1: \s1 is the file's paragraph style 0.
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
            // Copying nextStyle from the wanted style keeps it from blocking a match. Read-only
            // and protected styles are never reused.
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

} // namespace qvx::rtf
