// The destinations without a file of their own: skipped groups, text for readers like us (field results, list
// texts, shape pictures), the \upr/\ud pair, and what a closing group ends.
#include "document/rtf_reader_state.h"

namespace qvx::rtf {

// Headers, footnotes, field instructions, other writers' style sheets, nested table properties, …: not the
// document's text.
void Reader::skipDestination(Kw, bool, int)
{
    skipGroup();
    closeGroup();
}

// A field's result, a list's number, a shape's picture: read as the text around it, unless in a picture or in the
// ANSI half of a \upr pair.
void Reader::openTextDestination(Kw, bool, int)
{
    if (g().dest != Dest::Pict && g().dest != Dest::Upr) {
        g().dest = Dest::Text;
    }
}

// {\upr{ANSI text}{\*\ud{Unicode text}}}: the ANSI text is not read ...
void Reader::openTextPair(Kw, bool, int)
{
    g().dest = Dest::Upr;
}

// ... the Unicode one is.
void Reader::openUnicodeText(Kw, bool, int)
{
    g().dest = Dest::Text;
}

void Reader::endGroupDestination(const Group& closed)
{
    if (closed.dest == Dest::FontTable) {
        commitFont();
    }
    if (closed.dest == g().dest) {
        return;
    }
    switch (closed.dest) {
    case Dest::Pict:
        endPicture();
        break;
    case Dest::QvxStyles:
        endOurStyles();
        break;
    case Dest::QvxTableName:
        endTableName();
        break;
    default:
        break;
    }
}

} // namespace qvx::rtf
