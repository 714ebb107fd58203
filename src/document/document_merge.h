// The three-way merge of a conclusion: the text as last built, as the appraiser edited it, and as built anew.
#pragma once

#include <QList>
#include <QString>

class QTextDocument;

namespace qvx {

// One place where the appraiser edited a paragraph (or table) and the new build changed it too.
struct MergeConflict {
    QString before; // the text as last built
    QString mine;   // the appraiser's text
    QString built;  // the new build's text
};

// A part of the merged document: a range of units (paragraphs and tables of the top level) of one side, or a
// conflict.
struct MergePiece {
    enum Kind { Mine, Built, Conflict };
    Kind kind = Mine;
    int first = 0; // the first unit of the side (Conflict: index into conflicts)
    int count = 0;
    // Conflict: the ranges of either side.
    int mineFirst = 0;
    int mineCount = 0;
    int builtFirst = 0;
    int builtCount = 0;
};

// What a merge found, before anything is applied.
struct DocumentMerge {
    bool valid = false;
    int updated = 0;    // paragraphs that take the new build's text
    int keptEdited = 0; // paragraphs of the appraiser's (edited or added) kept as they are
    int common = 0;     // paragraphs of the last build the appraiser's document still holds as built
    QList<MergeConflict> conflicts;
    QList<MergePiece> pieces;
};

// Merges paragraph by paragraph, the paragraphs matched by their text (the longest common subsequence of the
// top-level paragraphs and tables; a table is one unit): a paragraph the appraiser did not touch takes the new
// text, an edited one whose built text did not change keeps the edit, paragraphs the appraiser added stay where
// they were, and one both edited and changed is a conflict. A paragraph that none of the three changed keeps the
// appraiser's formatting.
DocumentMerge MergeDocuments(const QTextDocument& lastBuild, const QTextDocument& mine, const QTextDocument& built);

// How a conflict is resolved: the appraiser's text, the new build's, or a text typed anew (paragraphs separated
// by "\n", in the formats of the appraiser's first paragraph there).
struct ConflictResolution {
    enum Choice { Mine, Built, Edited };
    Choice choice = Mine;
    QString text;
};

// Writes the merged document into `out` (emptied first), the conflicts resolved as given (missing ones keep the
// appraiser's text). `mine` and `built` are the documents the merge was made of.
void WriteMergedDocument(const DocumentMerge& merge, const QTextDocument& mine, const QTextDocument& built,
                         const QList<ConflictResolution>& resolutions, QTextDocument* out);

// The text of a document's top-level units as the merge compares them, one per line (tables as their cells'
// text).
QStringList MergeUnitTexts(const QTextDocument& document);

} // namespace qvx
