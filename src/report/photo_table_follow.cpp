// The photo table of a built conclusion kept in step with the case's photographs.
#include "report/photo_table_follow.h"

#include "document/document_merge.h"
#include "document/document_model.h"
#include "document/text_document_sink.h"
#include "report/conclusion_writer.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>

namespace qvx {

int PhotoTableStart(const QTextDocument& document)
{
    // The photo table's heading, or the ads' appendix's when it comes first (it follows the table).
    int photos = -1;
    // Later headings overwrite earlier ones, so each variable ends up holding the position of the
    // last matching top-level paragraph.
    int ads = -1;
    const QTextFrame* root = document.rootFrame();
    for (auto it = root->begin(); !it.atEnd(); ++it) {
        const QTextBlock block = it.currentBlock();
        // Table frames are skipped, so only top-level paragraphs can be headings.
        if (!block.isValid() || it.currentFrame()) {
            continue;
        }
        const QString text = block.text();
        if (text.startsWith(ConclusionWriter::photoTableOpening(false)) ||
            text.startsWith(ConclusionWriter::photoTableOpening(true))) {
            photos = block.position();
        } else if (text == ConclusionWriter::offersAppendixHeading(false) ||
                   text == ConclusionWriter::offersAppendixHeading(true)) {
            ads = block.position();
        }
    }
    // Examples: photos 500, ads 900 gives 500; photos -1, ads 900 gives 900; photos 950, ads 900
    // gives 900 (the appendix comes first).
    return photos >= 0 && (ads < 0 || photos < ads) ? photos : ads;
}

PhotoTableFollowing FollowPhotos(const QTextDocument& lastBuild, const QTextDocument& mine, const CaseState& c,
                                 const ReportInputs& inputs, StyleCatalogue* catalogue, QTextDocument* builtNow,
                                 QTextDocument* merged)
{
    PhotoTableFollowing result;
    builtNow->setDefaultFont(lastBuild.defaultFont());
    // builtNow begins as a copy of the last build, using the last build's default font.
    ReplaceDocumentContent(builtNow, lastBuild);
    TextDocumentSink sink(builtNow, catalogue);
    sink.setUkrainian(inputs.ukrainian);
    // Everything from the heading onward is cut; when there is no heading, nothing is cut and the
    // writer appends.
    if (const int start = PhotoTableStart(*builtNow); start >= 0) {
        sink.cutFrom(start);
    }
    ConclusionWriter writer(sink, c, inputs);
    // The photo table is written before the ads' appendix, which is the order PhotoTableStart
    // expects when it looks for the start.
    writer.photoTable();
    writer.offersAppendix();

    const DocumentMerge merge = MergeDocuments(lastBuild, mine, *builtNow);
    // When nothing is shared with the last build, `merged` stays untouched and the result reports
    // no merge.
    if (merge.common == 0) {
        return result;
    }
    // The table's paragraphs are the program's: a caption is edited with its photograph.
    const QList<ConflictResolution> resolutions(merge.conflicts.size(), ConflictResolution{ConflictResolution::Built});
    merged->setDefaultFont(mine.defaultFont());
    WriteMergedDocument(merge, mine, *builtNow, resolutions, merged);
    result.merged = true;
    // Every conflict is resolved to the built text, so each one counts as an update alongside the
    // merge's own updates.
    result.updated = merge.updated + static_cast<int>(merge.conflicts.size());
    return result;
}

} // namespace qvx
