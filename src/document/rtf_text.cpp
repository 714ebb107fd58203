// Characters and runs: code pages, character properties, special characters, \u and its alternatives, and the
// text of a paragraph gathered into runs of one look.
#include "document/rtf_reader_state.h"

#include "text/codepage.h"

#include <algorithm>

namespace qvx::rtf {

// The table is built once, at the first call, by decoding every byte value 0–255 through
// fromCp1251, so entry i is exactly the UTF-16 unit that converter gives for byte i.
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

// Each byte first maps to the code point of the same value; then the 32 entries from 0x80 to 0x9F
// are replaced from `high`, and the rest keep their identity mapping.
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

// Each byte maps to the code point of the same value; codeTable uses this for fonts of the symbol
// charset.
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

void Reader::codePage(Kw, bool, int param)
{
    // Only \ansicpg1251 selects the Cyrillic table; any other number selects cp1252. m_ansi is the
    // fallback that codeTable returns when no font decides.
    m_ansi = param == 1251 ? &cp1251Table() : &cp1252Table();
}

const CodeTable& Reader::codeTable() const
{
    // Before the first group there is no character state, so the document's code page applies.
    if (m_groups.isEmpty()) {
        return *m_ansi;
    }
    const CharState& chr = m_groups.last().chr;
    // A negative font in the group means no \f was given, so the default font is used. Its charset
    // picks the table; a font missing from the table or an unknown charset falls back to m_ansi.
    // Example: a font with kCyrillicCharset in a \ansicpg1252 document still decodes through
    // cp1251.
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

void Reader::characterProperty(Kw kw, bool hasParam, int param)
{
    // A flag word turns on with no number or any nonzero number: "\b" and "\b2" set bold, "\b0"
    // clears it.
    const bool on = !hasParam || param != 0;
    CharState& chr = g().chr;
    switch (kw) {
    case Kw::Plain:
        // \plain resets every character property of the current group, font and size included.
        chr = CharState();
        return;
    case Kw::Font:
        chr.font = param;
        return;
    case Kw::FontSize:
        // Half-points: no number gives 24; otherwise the value is clamped to 2..3276, so \fs5000
        // becomes 3276.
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
        // A negative colour index becomes 0.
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
        // A percentage of the normal width: clamped to 1..600, and 100 when no number is given.
        chr.scaleX = hasParam ? std::clamp(param, 1, 600) : 100;
        return;
    case Kw::Hidden:
        chr.hidden = on;
        return;
    case Kw::CharStyle:
        chr.charStyle = param;
        return;
    default:
        return;
    }
}

void Reader::specialCharacter(Kw kw, bool, int)
{
    // Each word becomes one character through addChar, so it passes the same filtering and run
    // splitting as decoded bytes.
    switch (kw) {
    case Kw::Line:
        addChar(0x2028);
        return;
    case Kw::Tab:
        addChar(u'\t');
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
    default:
        return;
    }
}

// \ucN: how many characters after each \u stand in for readers that do not know Unicode.
void Reader::unicodeSkipCount(Kw, bool, int param)
{
    g().uc = std::clamp(param, 0, 16);
}

// \uN, in text and in names: the character (the tokenizer has made it one), then its alternatives skipped.
void Reader::unicodeCharacter(Kw, bool hasParam, int param)
{
    if (hasParam) {
        addChar(static_cast<char32_t>(param));
        m_skip = g().uc;
    }
}

// Bytes of text, as many as come between two other tokens: nothing in between changes the group or its font.
void Reader::textBytes(std::string_view bytes)
{
    // Bytes before the first group are dropped.
    if (m_groups.isEmpty()) {
        return;
    }
    switch (g().dest) {
    case Dest::Text:
    case Dest::QvxStyles:
    case Dest::QvxTableName: {
        // One table lookup serves the whole token, because no font change can occur inside it.
        const CodeTable& table = codeTable();
        for (const char c : bytes) {
            const auto byte = static_cast<unsigned char>(c);
            // Skipped alternatives are counted one byte at a time. A tab is kept; other bytes
            // below 0x20 are dropped; every other byte is decoded through the table.
            if (m_skip > 0) {
                --m_skip;
            } else if (byte == '\t') {
                addChar(u'\t');
            } else if (byte >= 0x20) {
                addChar(table[byte]);
            }
        }
        return;
    }
    // These destinations get the raw bytes for their own parsers, undecoded.
    case Dest::FontTable:
        for (const char c : bytes) {
            fontTableByte(static_cast<unsigned char>(c));
        }
        return;
    case Dest::ColorTable:
        for (const char c : bytes) {
            colourTableByte(static_cast<unsigned char>(c));
        }
        return;
    case Dest::Pict:
        for (const char c : bytes) {
            pictureByte(static_cast<unsigned char>(c));
        }
        return;
    // The bytes of these destinations are discarded.
    case Dest::Skip:
    case Dest::Upr:
        return;
    }
}

// \'hh: a byte of the code page, in text and in names; it counts as one of a \u's alternatives anywhere.
void Reader::hexCharacter(int value)
{
    // -1 is what the tokenizer gives for \' with no hex digit: such an escape is ignored and uses
    // up no skip.
    if (value < 0 || m_groups.isEmpty()) {
        return;
    }
    if (m_skip > 0) {
        --m_skip;
        return;
    }
    const Dest dest = g().dest;
    if (dest == Dest::FontTable) {
        // In the font table the byte goes to the font name's own handling, not through the code
        // table.
        fontNameCharacter(value);
    } else if (dest == Dest::Text || dest == Dest::QvxStyles || dest == Dest::QvxTableName) {
        addChar(codeTable()[value]);
    }
}

void Reader::addChar(char32_t c)
{
    if (m_groups.isEmpty()) {
        return;
    }
    // Characters above the BMP are split into two UTF-16 units, which emitUnit joins again.
    // Example: U+1F600 is sent as D83D, then DE00.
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
        // Hidden body text is dropped before it can start or split a run.
        if (g().chr.hidden) {
            return;
        }
        // A change of character state flushes the buffered text first, so m_text only ever holds
        // units of one CharState, recorded in m_textState when the buffer starts.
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
        // A high surrogate waits in m_highSurrogate for the next unit; a second high surrogate in
        // a row turns the first into U+FFFD.
        if (m_highSurrogate) {
            out->append(QChar(0xFFFD));
        }
        m_highSurrogate = unit;
        return;
    }
    if (QChar::isLowSurrogate(unit)) {
        // A low surrogate is written only together with a waiting high one; a lone low surrogate
        // becomes U+FFFD.
        if (m_highSurrogate) {
            out->append(QChar(m_highSurrogate));
            out->append(QChar(unit));
        } else {
            out->append(QChar(0xFFFD));
        }
        m_highSurrogate = 0;
        return;
    }
    // A waiting high surrogate followed by a non-surrogate becomes U+FFFD, and the unit itself is
    // then handled as usual.
    if (m_highSurrogate) {
        out->append(QChar(0xFFFD));
        m_highSurrogate = 0;
    }
    // The paragraph separator becomes the line separator, the same character that \line gives.
    if (unit == 0x2029) {
        unit = 0x2028;
    }
    // Control characters other than tab are dropped, together with DEL, U+FFFC, the byte-order
    // mark and U+FFFE/U+FFFF; this is the same set the writer leaves out.
    if ((unit < 0x20 && unit != u'\t') || unit == 0x7F || unit == 0xFFFC || unit == 0xFEFF || unit == 0xFFFE ||
        unit == 0xFFFF) {
        return;
    }
    out->append(QChar(unit));
}

// The text gathered so far becomes a run of the paragraph, or grows the last one when it has the same style.
void Reader::flushText()
{
    // A high surrogate still waiting for its pair is dropped here, with no U+FFFD.
    m_highSurrogate = 0;
    if (m_text.isEmpty()) {
        return;
    }
    // The character state is turned into a text style index, and runs are compared by that index.
    const int style = resolveText(m_textState);
    // Text joins the last run only when that run is text, not a picture, and has the same style.
    // Buffers whose CharStates differ but resolve to one style therefore end up in a single run.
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

} // namespace qvx::rtf
