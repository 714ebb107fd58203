// Paragraphs: their properties and borders, their ends and page breaks, and the paragraph handed on when it ends.
#include "document/rtf_reader_state.h"

#include <algorithm>

namespace qvx::rtf {

void Reader::paragraphProperty(Kw kw, bool hasParam, int param)
{
    const bool on = !hasParam || param != 0;
    ParaState& para = g().para;
    switch (kw) {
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
    default:
        return;
    }
}

// Our horizontal rule: the paragraph it is in shows as one.
void Reader::horizontalRule(Kw, bool, int)
{
    m_paragraph.horizontalRule = true;
}

// The side of a paragraph the border words that follow describe; the cells' and rows' sides are table words.
void Reader::borderSide(Kw kw, bool, int)
{
    switch (kw) {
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
    default:
        return;
    }
}

// The style, width, colour or spacing of the border side named last: of a paragraph, a cell or a row.
void Reader::borderLine(Kw kw, bool, int param)
{
    auto apply = [kw, param](BorderLine& b) {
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
        ParaState& para = g().para;
        for (BorderLine* b : {&para.top, &para.left, &para.bottom, &para.right}) {
            apply(*b);
        }
    } else if (BorderLine* b = borderTarget()) {
        apply(*b);
    }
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

// \par ends the paragraph; \page and \sect end one that has text, \page breaks the page before the next one
// (in a table it is not honoured).
void Reader::paragraphBreak(Kw kw, bool, int)
{
    switch (kw) {
    case Kw::Par:
        endParagraph(false);
        return;
    case Kw::Page:
        if (!g().para.inTable) {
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

} // namespace qvx::rtf
