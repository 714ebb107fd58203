// The photo table of a built conclusion kept in step with the case's photographs, the rest of the text as it is.
#pragma once

class QTextDocument;

namespace qvx {

class StyleCatalogue;
struct CaseState;
struct ReportInputs;

// Where the appendices of a built conclusion begin: the photo table's heading (the last top-level paragraph that
// opens as the heading does in either language), or the heading of the ads' appendix when there is no photo table;
// -1 when the conclusion has neither.
int PhotoTableStart(const QTextDocument& document);

// The conclusion's photo table (and the ads' appendix after it) made anew from the case, the rest of the text as it
// is. `builtNow`
// receives the last build with its photo table replaced (appended when it had none, left out when the case has
// no photographs any more); `merged` the appraiser's text with the same change merged in (a three-way merge
// against the last build): every paragraph outside the table stays as the appraiser left it, and a paragraph of
// the table the appraiser edited takes the table's new text. Nothing is merged when the appraiser's text keeps
// nothing of the last build.
struct PhotoTableFollowing {
    bool merged = false;
    int updated = 0; // paragraphs and tables of the appraiser's text that changed
};
PhotoTableFollowing FollowPhotos(const QTextDocument& lastBuild, const QTextDocument& mine, const CaseState& c,
                                 const ReportInputs& inputs, StyleCatalogue* catalogue, QTextDocument* builtNow,
                                 QTextDocument* merged);

} // namespace qvx
