// quorvex-cli case issue / history / reopen and verify: issuing a conclusion, its versions, the check of an issued
// PDF.
#include "app/startup_data.h"
#include "archive/archive_location.h"
#include "archive/case_index.h"
#include "case/case_file.h"
#include "cli/cli_common.h"
#include "document/document_export.h"
#include "document/rtf_reader.h"
#include "issue/conclusion_issue.h"
#include "issue/document_signer.h"
#include "issue/issued_pdf_check.h"
#include "issue/time_stamp_service.h"
#include "issue/time_stamping_signer.h"
#include "platform/case_file_lock.h"
#include "platform/container_keys.h"
#include "platform/input_file.h"
#include "platform/save_file.h"
#include "platform/user_settings.h"
#include "text/dates.h"

#include <QDir>
#include <QFileInfo>
#include <QTextDocument>

namespace qvx::cli {

namespace {

// Only bytes that look like RTF reach documentFromRtf. Its styles replace those in *catalogue, and
// the case's photo files are supplied for its images. The reason for a failure is dropped, so
// false only means "no usable document".
bool readRtf(const QByteArray& rtf, const CasePhotoList& photos, QTextDocument* document, StyleCatalogue* catalogue)
{
    QString why;
    return looksLikeRtf(rtf) && documentFromRtf(rtf, document, catalogue, RtfStyles::Replace, &why, PhotoFiles(photos));
}

// IssueMark::None leaves the switch and is named "first", the label of a version that marks
// nothing.
QString markName(IssueMark mark)
{
    switch (mark) {
    case IssueMark::Supplement:
        return QStringLiteral("supplement");
    case IssueMark::Replacement:
        return QStringLiteral("replacement");
    case IssueMark::None:
        break;
    }
    return QStringLiteral("first");
}

// The first line of a file of secrets (a password, a PIN), without its end; false with *message.
bool readSecret(const QString& path, QByteArray* secret, QString* message)
{
    if (!ReadInputFile(path, InputKind::Table, secret, message)) {
        return false;
    }
    *secret = secret->split('\n').value(0);
    if (secret->endsWith('\r')) {
        secret->chop(1);
    }
    return true;
}

// The key options of issue and sign: --p12 FILE with --password-file F, or --pkcs11 MODULE --key-label L with
// --pin-file F (a password or PIN is never taken from the command line itself), and --tsa URL, the time-stamp
// service whose token the signatures carry (*stamping: the signer that notes when it gave none). Taken out of args;
// false with *message on wrong usage or a key that does not load (*loadFailed).
bool takeSigner(QStringList& args, std::unique_ptr<DocumentSigner>* signer, const TimeStampingSigner** stamping,
                QString* message, bool* loadFailed)
{
    QString p12;
    QString passwordFile;
    QString module;
    QString label;
    QString pinFile;
    QString tsa;
    // Each option found is removed from args together with its value, so only the file is left for
    // the caller. If an option is repeated, only its first occurrence is taken. The second stays
    // in args, and the caller's one-argument check then rejects it.
    for (const auto& [option, into] :
         {std::pair{QStringLiteral("--p12"), &p12}, std::pair{QStringLiteral("--password-file"), &passwordFile},
          std::pair{QStringLiteral("--pkcs11"), &module}, std::pair{QStringLiteral("--key-label"), &label},
          std::pair{QStringLiteral("--pin-file"), &pinFile}, std::pair{QStringLiteral("--tsa"), &tsa}}) {
        const qsizetype at = args.indexOf(option);
        if (at >= 0) {
            // An option given as the last argument has no value after it.
            if (at + 1 >= args.size()) {
                *message = QStringLiteral("%1 needs a value").arg(option);
                return false;
            }
            *into = args[at + 1];
            args.remove(at, 2);
        }
    }
    // Checked after the valued options were removed, so only a bare --password or --pin is caught
    // here.
    if (args.contains(QStringLiteral("--password")) || args.contains(QStringLiteral("--pin"))) {
        *message = QStringLiteral("a password or PIN is never given on the command line: use --password-file or "
                                  "--pin-file");
        return false;
    }
    if (p12.isEmpty() != passwordFile.isEmpty()) {
        *message = QStringLiteral("--p12 and --password-file go together");
        return false;
    }
    // The three PKCS#11 options must be all given or all left out. For example, --pkcs11 with
    // --key-label but no --pin-file fails here.
    if (module.isEmpty() != label.isEmpty() || module.isEmpty() != pinFile.isEmpty()) {
        *message = QStringLiteral("--pkcs11, --key-label and --pin-file go together");
        return false;
    }
    if (!p12.isEmpty() && !module.isEmpty()) {
        *message = QStringLiteral("give one key: --p12 or --pkcs11");
        return false;
    }
    if (!tsa.isEmpty() && !IsTimeStampServiceAddress(tsa)) {
        *message = QStringLiteral("--tsa takes an http:// or https:// address");
        return false;
    }
    // Giving no key at all is a success that leaves *signer empty. runSign rejects that, and
    // runCaseIssue passes the null signer on.
    if (p12.isEmpty() && module.isEmpty()) {
        if (!tsa.isEmpty()) {
            *message = QStringLiteral("--tsa goes with a key: --p12 or --pkcs11");
            return false;
        }
        return true;
    }
    QByteArray secret;
    // A PKCS#11 key reads its PIN file, and a PKCS#12 key reads its password file.
    if (!readSecret(p12.isEmpty() ? pinFile : passwordFile, &secret, message)) {
        *loadFailed = true;
        return false;
    }
    const QDateTime now = QDateTime::currentDateTimeUtc();
    *signer = p12.isEmpty() ? LoadPkcs11Signer(module, label, QString::fromUtf8(secret), now, message)
                            : LoadPkcs12Signer(p12, QString::fromUtf8(secret), now, message);
    // The secret's buffer is overwritten once it has been copied into the QString passed to the
    // loader.
    secret.fill('\0');
    if (!*signer) {
        *loadFailed = true;
        return false;
    }
    // The wrapper takes ownership of the loaded signer and replaces it in *signer. *stamping is a
    // non-owning pointer to the wrapper and is valid only while *signer lives. The address is
    // trimmed before it is used.
    if (!tsa.isEmpty()) {
        const QUrl url(tsa.trimmed());
        auto stamped =
            std::make_unique<TimeStampingSigner>(std::move(*signer), HttpTimeStampExchange(url), url.toDisplayString());
        *stamping = stamped.get();
        *signer = std::move(stamped);
    }
    return true;
}

// The line that tells a signature went without its time-stamp.
void tellUnstamped(const TimeStampingSigner* stamping)
{
    // stamping is null when no --tsa was given. Its problem text is empty when the service
    // returned a token.
    if (stamping && !stamping->problem().isEmpty()) {
        err(QStringLiteral("quorvex-cli: ") + stamping->problem());
    }
}

void printSignature(const PdfSignatureFacts& facts)
{
    // Without a signature, only "signature: none" is printed. An unknown signing time or a missing
    // time stamp still gets its own line.
    if (!facts.present) {
        out(QStringLiteral("signature: none"));
        return;
    }
    out(QStringLiteral("signature: %1").arg(facts.subject));
    out(QStringLiteral("signing time: %1")
            .arg(facts.signingTime.isValid() ? facts.signingTime.toString(Qt::ISODate) : QStringLiteral("unknown")));
    out(QStringLiteral("time stamp: %1")
            .arg(facts.timeStamp.isValid() ? facts.timeStamp.toString(Qt::ISODate) : QStringLiteral("none")));
    out(QStringLiteral("signature covers the whole file: %1")
            .arg(facts.coversWholeFile ? QStringLiteral("yes") : QStringLiteral("no")));
    out(QStringLiteral("signed bytes unchanged: %1")
            .arg(facts.digestMatches ? QStringLiteral("yes") : QStringLiteral("no")));
}

void printVersion(const IssuedVersion& v)
{
    // issuedAt is stored as a time that is converted to local time for printing. The experts are
    // joined with "; ".
    out(QStringLiteral("version %1: issued %2, conclusion № %3 of %4, %5 (%6)")
            .arg(v.version)
            .arg(v.issuedAt.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")), v.conclusionNumber,
                 FormatDate(v.conclusionDate), markName(v.mark), v.experts.join(QStringLiteral("; "))));
    out(QStringLiteral("  %1: %2").arg(v.resultName, v.resultText));
    out(QStringLiteral("  pdf: %1").arg(v.pdfName));
    out(QStringLiteral("  pdf sha256: %1").arg(v.pdfSha256));
    // The signed-by line appears only for versions that recorded a signer.
    if (!v.signedBy.isEmpty()) {
        out(QStringLiteral("  signed by: %1").arg(v.signedBy));
    }
    out(QStringLiteral("  values sha256: %1").arg(v.valuesSha256));
}

} // namespace

// Steps: --confirm-edited, --mark and the key options are removed so that only the case file is
// left. The program's run data is loaded, and the case is read under its lock. An already issued
// case is refused. The conclusion is rebuilt from the stored values and compared with the stored
// text and the last build. The readiness check runs, and IssueConclusion then writes the PDF and
// the case through the writer below.
int runCaseIssue(QStringList args, const QString& key)
{
    const bool confirm = args.removeAll(QStringLiteral("--confirm-edited")) > 0;
    // Replacement is the default. A --mark with nothing after it gets an empty value and fails the
    // check below.
    IssueMark mark = IssueMark::Replacement;
    const qsizetype markAt = args.indexOf(QStringLiteral("--mark"));
    if (markAt >= 0) {
        const QString value = args.value(markAt + 1);
        if (value == u"supplement") {
            mark = IssueMark::Supplement;
        } else if (value == u"replacement") {
            mark = IssueMark::Replacement;
        } else {
            return usage(QStringLiteral("case"), QStringLiteral("--mark takes supplement or replacement"));
        }
        // Reached only with a valid value, so both items exist.
        args.remove(markAt, 2);
    }
    std::unique_ptr<DocumentSigner> signer;
    const TimeStampingSigner* stamping = nullptr;
    QString keyMessage;
    bool loadFailed = false;
    if (!takeSigner(args, &signer, &stamping, &keyMessage, &loadFailed)) {
        return loadFailed ? failed(keyMessage) : usage(QStringLiteral("case"), keyMessage);
    }
    if (args.size() != 1 || args[0].startsWith(u'-')) {
        return usage(QStringLiteral("case"),
                     QStringLiteral("expected issue FILE.exp [--mark supplement|replacement] "
                                    "[--confirm-edited] [--p12 FILE --password-file F | --pkcs11 MODULE "
                                    "--key-label L --pin-file F] [--tsa URL]"));
    }
    // An absolute path, so the lock, the read, the writer and the issue request all name the same
    // file whatever the working directory is.
    const QString path = QFileInfo(args[0]).absoluteFilePath();
    RunState run;
    QString why;
    if (!loadProgramRun(run, key, &why)) {
        return failed(why);
    }
    // The lock is taken before the read and is handed to readCaseForChange. The writer below
    // reuses it, so the case stays locked from reading to writing.
    CaseFileLock lock(path);
    CaseState stored;
    ReadCaseResult extra;
    if (!readCaseForChange(path, key, run.Settings.Ukr, &lock, stored, &extra, &why, IssuedCase::Take)) {
        return failed(why);
    }
    if (stored.History.issued()) {
        return failed(QStringLiteral("%1: version %2 is issued; 'case reopen' starts the next version")
                          .arg(QDir::toNativeSeparators(path))
                          .arg(stored.History.versions.last().version));
    }
    // c is the copy with loading rules applied and goes to the readiness check and the request.
    // The conclusion is built from the stored state as read.
    CaseState c = stored;
    AfterCaseLoaded(c);
    StyleCatalogue catalogue = StyleCatalogue::defaults();
    QTextDocument built;
    if (!buildCaseConclusion(run, stored, &built, &catalogue, &why)) {
        return failed(why);
    }
    QTextDocument text;
    // Each stored document is read into its own copy of the freshly built catalogue, so the
    // replaced styles of one reading do not leak into another.
    StyleCatalogue textCatalogue = catalogue;
    const bool hasText = extra.hasDocument && readRtf(extra.document, stored.Photos, &text, &textCatalogue);
    QTextDocument lastBuild;
    StyleCatalogue lastCatalogue = catalogue;
    const bool hasLastBuild = extra.hasLastBuild && readRtf(extra.lastBuild, stored.Photos, &lastBuild, &lastCatalogue);
    // The text stands for the current values when the program's build of them is the build the text came from.
    const QString builtText = documentPlainText(built);
    QStringList stale;
    // The stored text is stale when the last build differs from a build of the current values. For
    // example, a last build that says "С: 100" against a fresh build that says "С: 120" adds
    // "values".
    if (hasLastBuild && documentPlainText(lastBuild) != builtText) {
        stale << QStringLiteral("values");
    }
    // A hand edit is a stored text that differs from the last build, or from the fresh build when
    // no last build is stored. A case without a stored text is never hand-edited.
    const bool handEdited =
        hasText && documentPlainText(text) != (hasLastBuild ? documentPlainText(lastBuild) : builtText);
    const IssueReadiness readiness = CheckIssueReadiness(c, run.Reference.ExpertTable, hasText, stale, handEdited);
    if (!readiness.ready()) {
        return failed(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), readiness.missing.join(u' ')));
    }
    // Only a text that the readiness check says needs confirmation is held back, and
    // --confirm-edited lets it through unchanged.
    if (readiness.needsConfirmation && !confirm) {
        return failed(QStringLiteral("%1: %2 (--confirm-edited issues it as it is)")
                          .arg(QDir::toNativeSeparators(path), readiness.confirmation));
    }
    IssueRequest request;
    request.casePath = path;
    request.state = c;
    request.text = &text;
    request.catalogue = textCatalogue;
    request.experts = run.Reference.ExpertTable;
    request.mark = mark;
    request.now = QDateTime::currentDateTimeUtc();
    request.ukr = run.Settings.Ukr;
    request.signer = signer.get();
    // The writer captures these copies by reference. They live until this function returns, which
    // is after IssueConclusion has used the writer.
    const QByteArray document = extra.document;
    const QByteArray lastBuildBytes = extra.lastBuild;
    // IssueConclusion calls this with the state that records the new version. The case is written
    // under the lock taken above, with the stored text and, when one was stored, the last build.
    const CaseWriter write = [&](const CaseState& issued, QString* error) {
        return writeChangedCase(lock, path, issued, &document, key, error,
                                extra.hasLastBuild ? &lastBuildBytes : nullptr);
    };
    IssueOutcome outcome;
    if (!IssueConclusion(request, write, &outcome, &why)) {
        return failed(why);
    }
    // Reported only after a successful issue, so a missing time stamp never stops the issue.
    tellUnstamped(stamping);
    out(QStringLiteral("issued: %1").arg(QDir::toNativeSeparators(outcome.pdfPath)));
    if (!outcome.signaturePath.isEmpty()) {
        out(QStringLiteral("signature: %1").arg(QDir::toNativeSeparators(outcome.signaturePath)));
    }
    printVersion(outcome.version);
    return kOk;
}

// Read without a lock because nothing is written. A case with no versions is a draft that was
// never issued. Otherwise every version is printed, followed by whether the last one is issued or
// which version is being drafted.
int runCaseHistory(QStringList args, const QString& key)
{
    if (args.size() != 1 || args[0].startsWith(u'-')) {
        return usage(QStringLiteral("case"), QStringLiteral("expected history FILE.exp"));
    }
    CaseState c;
    ReadCaseResult extra;
    QString why;
    if (!readCaseFile(args[0], key, false, c, &extra, &why)) {
        return failed(why);
    }
    if (c.History.versions.isEmpty()) {
        out(QStringLiteral("state: draft, never issued"));
        return kOk;
    }
    for (const IssuedVersion& v : c.History.versions) {
        printVersion(v);
    }
    out(c.History.issued() ? QStringLiteral("state: issued, version %1").arg(c.History.versions.last().version)
                           : QStringLiteral("state: draft of version %1").arg(c.History.nextVersion()));
    return kOk;
}

// Only an issued case can be reopened. ReopenForNewVersion changes the state, and the case is
// written back under the lock with its stored text and last build when they are present.
int runCaseReopen(QStringList args, const QString& key)
{
    if (args.size() != 1 || args[0].startsWith(u'-')) {
        return usage(QStringLiteral("case"), QStringLiteral("expected reopen FILE.exp"));
    }
    const QString path = args[0];
    CaseFileLock lock(path);
    CaseState c;
    ReadCaseResult extra;
    QString why;
    if (!readCaseForChange(path, key, false, &lock, c, &extra, &why, IssuedCase::Take)) {
        return failed(why);
    }
    if (!c.History.issued()) {
        return failed(QStringLiteral("%1: not issued; nothing to reopen").arg(QDir::toNativeSeparators(path)));
    }
    ReopenForNewVersion(c);
    if (!writeChangedCase(lock, path, c, extra.hasDocument ? &extra.document : nullptr, key, &why,
                          extra.hasLastBuild ? &extra.lastBuild : nullptr)) {
        return failed(why);
    }
    out(QStringLiteral("state: draft of version %1").arg(c.History.nextVersion()));
    return kOk;
}

namespace {

// Exit codes: kOk when intact, kFailed when altered or unknown, and kVerifyError for unreadable
// input or wrong usage.
const QString kVerifyHelp = QStringLiteral(
    "Usage: quorvex-cli verify FILE.pdf [--case CASE.exp] [--db FILE|URI] [--key K]\n\n"
    "Checks an issued conclusion: whether FILE.pdf is, byte for byte, a version the case's issue\n"
    "history records. The case is CASE.exp, else the case file the PDF's name comes from\n"
    "(\"<case> — выдано DATE.pdf\" beside \"<case>.exp\"); with --db the issued versions the\n"
    "archive lists are looked through as well (a SQLite file or a postgresql:// address).\n"
    "An altered copy gets a line \"where:\": the first byte that differs from the issued PDF beside\n"
    "the case file, or, without it, where the issued PDF (by its SHA-256) or the signature's signed\n"
    "part (its /ByteRange) ends when an update was appended, or the signed ranges whose digest fails.\n"
    "Exit status: 0 intact, 1 altered or unknown, 2 the PDF or the case cannot be read, or wrong usage.");

constexpr int kVerifyError = 2;

// The case file an issued PDF's name comes from, beside it.
QString caseBeside(const QString& pdf)
{
    // Both the Russian and the Ukrainian word are tried. lastIndexOf keeps any earlier occurrence
    // of the word in the case name, and at > 0 requires a name before it. For example, "A — выдано
    // X.pdf" gives "A.exp" in the PDF's folder. completeBaseName removes only ".pdf".
    const QFileInfo info(pdf);
    QString stem = info.completeBaseName();
    for (const QString& word : {QStringLiteral(" — выдано "), QStringLiteral(" — видано ")}) {
        const qsizetype at = stem.lastIndexOf(word);
        if (at > 0) {
            return info.absoluteDir().filePath(stem.left(at) + QStringLiteral(".exp"));
        }
    }
    return QString();
}

// The issued PDF beside its case file, when it is there and is not the file being checked; empty otherwise.
QByteArray issuedCopyOf(const IssuedCopy& match, const QString& checked, QString* copyPath)
{
    // The issued PDF's recorded name, looked up in the folder of the case file that records it.
    const QFileInfo copy(QFileInfo(match.caseFile).absoluteDir().filePath(match.version.pdfName));
    QByteArray bytes;
    // An empty result means there is no copy to compare against: no recorded name, no file, the
    // file is the one being checked (compared by canonical path), or it could not be read.
    if (match.version.pdfName.isEmpty() || !copy.exists() ||
        copy.canonicalFilePath() == QFileInfo(checked).canonicalFilePath() ||
        !ReadInputFile(copy.absoluteFilePath(), InputKind::Document, &bytes, nullptr)) {
        return QByteArray();
    }
    *copyPath = QDir::toNativeSeparators(copy.absoluteFilePath());
    return bytes;
}

QString rangeText(qint64 from, qint64 length)
{
    // A half-open range: from 100 with length 50 gives "[100, 150)".
    return QStringLiteral("[%1, %2)").arg(from).arg(from + length);
}

// The "where:" line of an altered issued PDF: where it stops being the issued one.
void printAlteration(const QByteArray& pdf, const QString& pdfPath, const IssuedCopy& match)
{
    QString copyPath;
    const QByteArray copy = issuedCopyOf(match, pdfPath, &copyPath);
    const PdfAlteration a = LocateAlteration(pdf, match.version, copy);
    // The PDF /ByteRange: r[0] and r[1] are the first range's start and length, and r[2] and r[3]
    // are the second's. The signature value lies between r[0] + r[1] and r[2].
    const qint64* r = a.byteRange;
    QString part;
    // The part is only added to the ChangedAt line. The other kinds print their ranges themselves.
    switch (a.part) {
    case PdfAlteration::Part::FirstRange:
        part = QStringLiteral(", inside the first signed range %1").arg(rangeText(r[0], r[1]));
        break;
    case PdfAlteration::Part::SignatureValue:
        part = QStringLiteral(", inside the signature value (/Contents) [%1, %2)").arg(r[0] + r[1]).arg(r[2]);
        break;
    case PdfAlteration::Part::SecondRange:
        part = QStringLiteral(", inside the second signed range %1").arg(rangeText(r[2], r[3]));
        break;
    case PdfAlteration::Part::PastSignedRange:
    case PdfAlteration::Part::Unsigned:
        break;
    }
    switch (a.kind) {
    case PdfAlteration::Kind::ChangedAt:
        out(QStringLiteral("where: byte %1 is the first that differs from the issued copy %2%3")
                .arg(a.offset)
                .arg(copyPath, part));
        return;
    case PdfAlteration::Kind::Appended:
        // Here offset is where the signed part ends, and extra is the number of bytes after it.
        // signedIntact tells whether the signed ranges still match their digest.
        if (a.bySignature) {
            out(QStringLiteral("where: the signed part ends at byte %1 (its /ByteRange %2 %3); %4 bytes were appended "
                               "after it (an incremental update)%5")
                    .arg(a.offset)
                    .arg(rangeText(r[0], r[1]), rangeText(r[2], r[3]))
                    .arg(a.extra)
                    .arg(a.signedIntact ? QStringLiteral(", the signed part itself unchanged")
                                        : QStringLiteral(", and the signed part itself changed as well")));
        } else {
            out(QStringLiteral("where: the first %1 bytes are the issued PDF; %2 bytes were appended after byte %1 "
                               "(an incremental update)")
                    .arg(a.offset)
                    .arg(a.extra));
        }
        return;
    case PdfAlteration::Kind::Truncated:
        out(QStringLiteral("where: the file ends at byte %1, before byte %2 where the %3 ends")
                .arg(a.offset)
                .arg(a.end)
                .arg(a.bySignature ? QStringLiteral("signed part") : QStringLiteral("issued PDF")));
        return;
    case PdfAlteration::Kind::SignedChanged:
        out(QStringLiteral("where: a byte inside the signed ranges %1 and %2 changed: they no longer give the digest "
                           "the signature carries (the issued copy is not at hand to name the byte)")
                .arg(rangeText(r[0], r[1]), rangeText(r[2], r[3])));
        return;
    case PdfAlteration::Kind::Unknown:
        break;
    }
    // Reached by Kind::Unknown.
    out(QStringLiteral("where: not found: the issued copy is not at hand, and the file carries no signature "
                       "whose ranges would tell"));
}

} // namespace

// Order: help, key options, --case and --db, the single PDF argument, then reading the PDF. The
// case is guessed from the PDF's name only when neither option is given. The key comes from --key
// or the program's case key. The issued versions are collected from the case and/or the archive,
// the PDF is checked against them, and the hash and signature are printed before the verdict.
int runVerify(QStringList args)
{
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        out(kVerifyHelp);
        return kOk;
    }
    KeyOptions keys;
    QString message;
    if (!takeKeyOptions(args, &keys, &message)) {
        err(QStringLiteral("quorvex-cli verify: ") + message);
        return kVerifyError;
    }
    QString casePath;
    QString db;
    for (const auto& [option, into] :
         {std::pair{QStringLiteral("--case"), &casePath}, std::pair{QStringLiteral("--db"), &db}}) {
        const qsizetype at = args.indexOf(option);
        if (at >= 0) {
            if (at + 1 >= args.size()) {
                err(QStringLiteral("quorvex-cli verify: %1 needs a value").arg(option));
                return kVerifyError;
            }
            *into = args[at + 1];
            args.remove(at, 2);
        }
    }
    // The usage error prints the whole help to stderr.
    if (args.size() != 1 || args[0].startsWith(u'-')) {
        err(kVerifyHelp);
        return kVerifyError;
    }
    const QString pdfPath = args[0];
    QByteArray pdf;
    if (!ReadInputFile(pdfPath, InputKind::Document, &pdf, &message)) {
        err(QStringLiteral("quorvex-cli: ") + message);
        return kVerifyError;
    }
    // With --db alone, no case beside the PDF is looked for.
    if (casePath.isEmpty() && db.isEmpty()) {
        casePath = caseBeside(pdfPath);
    }
    // Still empty when the PDF's name does not follow the "<case> — выдано DATE" form.
    if (casePath.isEmpty() && db.isEmpty()) {
        err(QStringLiteral("quorvex-cli verify: no case file: give --case CASE.exp or --db FILE|URI"));
        return kVerifyError;
    }
    QString key;
    if (keys.key) {
        key = *keys.key;
    } else {
        ContainerKeySet programKeys;
        if (!ContainerKeys::loadAll(&programKeys, &message)) {
            err(QStringLiteral("quorvex-cli: ") + message);
            return kVerifyError;
        }
        key = programKeys.cases;
    }
    QList<IssuedCopy> known;
    if (!casePath.isEmpty()) {
        CaseState c;
        ReadCaseResult extra;
        if (!readCaseFile(casePath, key, false, c, &extra, &message)) {
            err(QStringLiteral("quorvex-cli: ") + message);
            return kVerifyError;
        }
        for (const IssuedVersion& v : c.History.versions) {
            known << IssuedCopy{casePath, v};
        }
    }
    if (!db.isEmpty()) {
        // Every issued version the archive lists.
        const std::optional<ArchiveLocation> location = ParseArchiveLocation(db, &message);
        CaseIndex index;
        // Archive entries are read with the same case key.
        index.setReading([key] { return CaseReading{key, {}, false}; });
        // A parse failure reports the parser's message, and an open failure reports the index's
        // error.
        if (!location || !index.open(*location, CaseIndex::Access::Existing)) {
            err(QStringLiteral("quorvex-cli: ") + (location ? index.errorString() : message));
            return kVerifyError;
        }
        const std::optional<QList<ArchiveEntry>> entries = index.search(ArchiveQuery());
        if (!entries) {
            err(QStringLiteral("quorvex-cli: ") + index.errorString());
            return kVerifyError;
        }
        for (const ArchiveEntry& entry : *entries) {
            // Each version takes the conclusion number from its archive entry.
            for (IssuedVersion v : IssuedVersionsOf(entry.issued)) {
                v.conclusionNumber = entry.number;
                known << IssuedCopy{QDir::toNativeSeparators(entry.path), v};
            }
        }
    }
    const PdfCheck check = CheckIssuedPdf(pdf, known);
    out(QStringLiteral("sha256: %1").arg(check.sha256));
    // The signature facts are printed whatever the verdict is, so an unknown file still shows who
    // signed it.
    const PdfSignatureFacts signature = ReadPdfSignature(pdf);
    printSignature(signature);
    switch (check.verdict) {
    case PdfVerdict::Intact:
        out(QStringLiteral("intact: conclusion № %1, version %2, issued %3, case %4")
                .arg(check.match.version.conclusionNumber)
                .arg(check.match.version.version)
                .arg(check.match.version.issuedAt.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")),
                     QDir::toNativeSeparators(check.match.caseFile)));
        return kOk;
    case PdfVerdict::Altered:
        out(QStringLiteral("altered: the file names conclusion № %1, version %2 (case %3), whose issued PDF has "
                           "SHA-256 %4")
                .arg(check.match.version.conclusionNumber)
                .arg(check.match.version.version)
                .arg(QDir::toNativeSeparators(check.match.caseFile), check.match.version.pdfSha256));
        printAlteration(pdf, pdfPath, check.match);
        return kFailed;
    case PdfVerdict::Unknown:
        break;
    }
    out(QStringLiteral("unknown: no issued version known here is this file"));
    return kFailed;
}

// Signs a PDF in place and writes a detached signature beside it, using the same key options as
// issue.
int runSign(QStringList args)
{
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        out(QStringLiteral("Usage: quorvex-cli sign FILE.pdf --p12 FILE --password-file F [--tsa URL]\n"
                           "       quorvex-cli sign FILE.pdf --pkcs11 MODULE --key-label L --pin-file F [--tsa URL]\n\n"
                           "Signs FILE.pdf in place as PAdES (ETSI.CAdES.detached) with the key and certificate of\n"
                           "the PKCS#12 file (or the key of that label on a PKCS#11 token and its certificate),\n"
                           "and writes the detached CAdES signature FILE.pdf.p7s beside it. The password or PIN\n"
                           "is the first line of F; it is never taken from the command line. With --tsa both\n"
                           "signatures carry the time-stamp of that RFC 3161 service (B-T); when it gives none,\n"
                           "they are made without it (B-B), a line on stderr says why, and the exit status is 0."));
        return kOk;
    }
    std::unique_ptr<DocumentSigner> signer;
    const TimeStampingSigner* stamping = nullptr;
    QString message;
    bool loadFailed = false;
    if (!takeSigner(args, &signer, &stamping, &message, &loadFailed)) {
        return loadFailed ? failed(message) : usage(QStringLiteral("sign"), message);
    }
    // The signer is empty when no key option was given, which takeSigner accepts.
    if (!signer || args.size() != 1 || args[0].startsWith(u'-')) {
        return usage(QStringLiteral("sign"),
                     QStringLiteral("expected FILE.pdf and a key: --p12 FILE --password-file F or "
                                    "--pkcs11 MODULE --key-label L --pin-file F"));
    }
    const QString path = args[0];
    QByteArray pdf;
    if (!ReadInputFile(path, InputKind::Document, &pdf, &message)) {
        return failed(message);
    }
    QByteArray signedPdf;
    if (!SignPdf(pdf, *signer, QDateTime::currentDateTimeUtc(), &signedPdf, &message)) {
        return failed(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), message));
    }
    // The detached signature is made over the signed PDF, so it belongs to the bytes that are
    // about to be written.
    const QByteArray detached = signer->signDetached(signedPdf, &message);
    if (detached.isEmpty()) {
        return failed(message);
    }
    // The signature first: a PDF in place is never left without the signature file that goes with it.
    const QString signaturePath = path + QStringLiteral(".p7s");
    if (!saveFileAtomically(signaturePath, detached, &message) || !saveFileAtomically(path, signedPdf, &message)) {
        return failed(message);
    }
    // A missing time stamp is only reported on stderr, and the exit status stays kOk.
    tellUnstamped(stamping);
    out(QStringLiteral("signed: %1").arg(QDir::toNativeSeparators(path)));
    out(QStringLiteral("signature: %1").arg(QDir::toNativeSeparators(signaturePath)));
    out(QStringLiteral("signer: %1").arg(signer->subject()));
    return kOk;
}

} // namespace qvx::cli
