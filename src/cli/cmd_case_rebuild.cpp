// quorvex-cli case rebuild: the conclusion of a case file built anew and merged with the stored one.
#include "app/startup_data.h"
#include "case/case_file.h"
#include "case/case_photos.h"
#include "cli/cli_common.h"
#include "document/document_merge.h"
#include "document/rtf_reader.h"
#include "document/rtf_writer.h"
#include "document/text_document_sink.h"
#include "platform/case_file_lock.h"
#include "report/conclusion_values.h"
#include "report/report_builder.h"
#include "valuation/increase_decrease.h"

#include <QDir>
#include <QTextDocument>

namespace qvx::cli {

namespace {

// The exit code of a merge with conflicts: nothing written.
constexpr int kConflicts = 3;

// The stored text and its last build are both read against the current photographs. Bytes that are
// not RTF fail without parsing; the reason is dropped and the caller reports its own message.
bool readRtf(const QByteArray& rtf, const CasePhotoList& photos, QTextDocument* document, StyleCatalogue* catalogue)
{
    QString why;
    return looksLikeRtf(rtf) && documentFromRtf(rtf, document, catalogue, RtfStyles::Replace, &why, PhotoFiles(photos));
}

} // namespace

int runCaseRebuild(QStringList args, const QString& key)
{
    // --dry-run may stand anywhere and is removed before the single FILE.exp is checked.
    const bool dryRun = args.removeAll(QStringLiteral("--dry-run")) > 0;
    if (args.size() != 1 || args[0].startsWith(u'-')) {
        return usage(QStringLiteral("case"), QStringLiteral("expected [--dry-run] FILE.exp"));
    }
    const QString path = args[0];
    RunState run;
    QString why;
    // Settings and reference data are loaded before the lock object exists, so a failure there
    // never touches the case file.
    if (!loadProgramRun(run, key, &why)) {
        return failed(why);
    }
    CaseFileLock lock(path);
    CaseState stored;
    ReadCaseResult extra;
    if (!readCaseForChange(path, key, run.Settings.Ukr, &lock, stored, &extra, &why)) {
        return failed(why);
    }
    StyleCatalogue catalogue = StyleCatalogue::defaults();
    QTextDocument built;
    if (!buildCaseConclusion(run, stored, &built, &catalogue, &why)) {
        return failed(why);
    }
    const QList<QByteArray> photos = PhotoFiles(stored.Photos);
    const QByteArray builtRtf = documentToRtf(built, catalogue, photos);

    // Without a stored conclusion the fresh build is written as it is.
    QByteArray document = builtRtf;
    if (extra.hasDocument) {
        QTextDocument mine;
        QTextDocument lastBuild;
        StyleCatalogue mineCatalogue = catalogue;
        StyleCatalogue lastCatalogue = catalogue;
        if (!readRtf(extra.document, stored.Photos, &mine, &mineCatalogue)) {
            return failed(
                QStringLiteral("%1: the stored conclusion does not read").arg(QDir::toNativeSeparators(path)));
        }
        // A stored conclusion without a readable last build is refused rather than overwritten,
        // since the merge below has no base without it.
        if (!extra.hasLastBuild || !readRtf(extra.lastBuild, stored.Photos, &lastBuild, &lastCatalogue)) {
            return failed(QStringLiteral("%1: the file keeps no readable last build of its conclusion to merge with; "
                                         "rebuild it in the program")
                              .arg(QDir::toNativeSeparators(path)));
        }
        // The last build, the stored text and the fresh build are merged three ways. The counts of
        // updated units, units kept as edited and conflicts are printed before anything else
        // happens.
        const DocumentMerge merge = MergeDocuments(lastBuild, mine, built);
        out(QStringLiteral("updated: %1\nkept as edited: %2\nconflicts: %3")
                .arg(merge.updated)
                .arg(merge.keptEdited)
                .arg(merge.conflicts.size()));
        for (qsizetype i = 0; i < merge.conflicts.size(); ++i) {
            // Every line of a conflict gets "- " on the stored side and "+ " on the new build, so
            // multi-line paragraphs read like a diff.
            out(QStringLiteral("conflict %1:\n- %2\n+ %3")
                    .arg(i + 1)
                    .arg(QString(merge.conflicts[i].mine).replace(u'\n', QStringLiteral("\n- ")),
                         QString(merge.conflicts[i].built).replace(u'\n', QStringLiteral("\n+ "))));
        }
        // Conflicts end the run with exit code 3 before anything is written, dry run or not.
        if (!merge.conflicts.isEmpty()) {
            return kConflicts;
        }
        QTextDocument merged;
        WriteMergedDocument(merge, mine, built, {}, &merged);
        document = documentToRtf(merged, mineCatalogue, photos);
    } else {
        out(QStringLiteral("updated: %1\nkept as edited: 0\nconflicts: 0").arg(MergeUnitTexts(built).size()));
    }
    // A dry run stops after the report, leaving the case file unwritten.
    if (dryRun) {
        return kOk;
    }
    // The fresh build, not the merged text, is stored as the last build, with the values of the
    // case as loaded attached, so the next merge starts from it.
    const QByteArray lastBuild = WithBuiltValues(builtRtf, ConclusionValuesOf(caseAsLoaded(run, stored)));
    if (!writeChangedCase(lock, path, stored, &document, key, &why, &lastBuild)) {
        return failed(why);
    }
    return kOk;
}

} // namespace qvx::cli
