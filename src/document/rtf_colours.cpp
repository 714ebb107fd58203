// The colour table: its entries, and the colour a \cf or \brdrcf number stands for.
#include "document/rtf_reader_state.h"

#include <algorithm>

namespace qvx::rtf {

void Reader::openColourTable(Kw, bool, int)
{
    g().dest = Dest::ColorTable;
    m_colors.clear();
    m_colorSet.clear();
}

void Reader::colourTableWord(Kw kw, int param)
{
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
}

// A semicolon ends an entry; one without a colour of its own (the first, usually) is the automatic colour.
void Reader::colourTableByte(unsigned char byte)
{
    if (byte != ';') {
        return;
    }
    if (m_colors.size() < kMaxFonts) {
        m_colors.append(rgb(m_red, m_green, m_blue));
        m_colorSet.append(m_colorHasValue);
    }
    m_red = m_green = m_blue = 0;
    m_colorHasValue = false;
}

Rgb Reader::color(int index) const
{
    if (index > 0 && index < m_colors.size() && m_colorSet[index]) {
        return m_colors[index];
    }
    return kBlack;
}

} // namespace qvx::rtf
