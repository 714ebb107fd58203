// The font table: font numbers, names and character sets, and the default font.
#include "document/rtf_reader_state.h"

namespace qvx::rtf {

void Reader::openFontTable(Kw, bool, int)
{
    g().dest = Dest::FontTable;
}

void Reader::defaultFont(Kw, bool, int param)
{
    m_defaultFont = param;
}

void Reader::fontTableWord(Kw kw, int param)
{
    if (kw == Kw::Font) {
        m_fontNumber = param;
        m_fontCharset = -1;
        m_fontName.clear();
    } else if (kw == Kw::FontCharset) {
        m_fontCharset = param;
    }
}

void Reader::fontTableByte(unsigned char byte)
{
    if (m_skip > 0) {
        --m_skip;
        return;
    }
    if (byte == ';') {
        commitFont();
    } else {
        fontNameCharacter(byte);
    }
}

void Reader::fontNameCharacter(int byte)
{
    if (byte >= 0x20 && byte != 0x7F) {
        m_fontName.append(QChar(fontNameTable()[byte]));
    }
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

} // namespace qvx::rtf
