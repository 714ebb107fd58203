// Issuing the conclusion: the check that it is complete, the issued PDF with its mark, its checksum line and QR
// code, and the case's history written with it, all or nothing.
#include "issue/conclusion_issue.h"

#include "document/document_export.h"
#include "document/page_painter.h"
#include "issue/document_signer.h"
#include "issue/qr_code.h"
#include "platform/save_file.h"
#include "report/conclusion_values.h"
#include "text/dates.h"
#include "valuation/market_value.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

#include <memory>

namespace qvx {

namespace {

QString dateText(double days)
{
    return FormatDate(days);
}

// The QR code's side on paper, millimetres, and its modules in picture pixels.
constexpr double kQrSideMm = 32;
constexpr int kQrModulePixels = 8;

// Only records 1 through size − 1 are looked up; record 0, an out-of-range index and a name that
// is blank after trimming all give an empty string.
QString expertName(const ExpertRecords& experts, int record)
{
    if (record < 1 || record >= static_cast<int>(experts.size())) {
        return QString();
    }
    return experts[static_cast<std::size_t>(record)].FullName.str().trimmed();
}

} // namespace

QStringList SigningExperts(const CaseState& c, const ExpertRecords& experts)
{
    QStringList names;
    // FirstExpert is shifted by one before the lookup, while SecondExpert is used as it is. With
    // FirstExpert 2 and SecondExpert 3, both point at record 3, and the second name is dropped as
    // a repeat.
    const QString first = expertName(experts, c.Signers.FirstExpert + 1);
    if (!first.isEmpty()) {
        names << first;
    }
    const QString second = expertName(experts, c.Signers.SecondExpert);
    if (!second.isEmpty() && c.Signers.SecondExpert != c.Signers.FirstExpert + 1) {
        names << second;
    }
    return names;
}

IssueResult IssueResultOf(const CaseState& c)
{
    // A non-zero aiN_Vopr selects the УТС result from LossOfValueOf; zero selects the "С" result
    // from MarketValueOf. Both amounts are formatted with Fixed2.
    if (c.Question.aiN_Vopr != 0) {
        return {QCoreApplication::translate("ConclusionIssue", "УТС"), Fixed2(LossOfValueOf(c).uts)};
    }
    return {QCoreApplication::translate("ConclusionIssue", "С"), Fixed2(MarketValueOf(c).c)};
}

IssueReadiness CheckIssueReadiness(const CaseState& c, const ExpertRecords& experts, bool hasText,
                                   const QStringList& staleValues, bool handEdited)
{
    // Every missing item is collected instead of stopping at the first one, so a single message
    // can list them all. Only one confirmation is asked for, and stale values take precedence over
    // hand editing.
    IssueReadiness r;
    if (c.ai_AktN.str().trimmed().isEmpty()) {
        r.missing << QCoreApplication::translate("ConclusionIssue", "Не указан номер заключения.");
    }
    // A day count of zero or below, or one that DateFromDays cannot turn into a valid date, counts
    // as missing.
    if (c.ai_Sostav <= 0 || !DateFromDays(c.ai_Sostav).isValid()) {
        r.missing << QCoreApplication::translate("ConclusionIssue", "Не указана дата составления заключения.");
    }
    if (c.Question.aiVopros.trimmed().isEmpty()) {
        r.missing << QCoreApplication::translate("ConclusionIssue", "Не поставлен вопрос эксперту.");
    }
    const bool loss = c.Question.aiN_Vopr != 0;
    const Extended result = loss ? LossOfValueOf(c).uts : MarketValueOf(c).c;
    // Any value that does not compare greater than zero, including zero and negative amounts,
    // counts as not calculated.
    if (!(result > 0)) {
        r.missing << (loss ? QCoreApplication::translate("ConclusionIssue", "Не рассчитана величина УТС.")
                           : QCoreApplication::translate("ConclusionIssue", "Не рассчитана рыночная стоимость С."));
    }
    if (SigningExperts(c, experts).isEmpty()) {
        r.missing << QCoreApplication::translate("ConclusionIssue", "Не выбран эксперт, подписывающий заключение.");
    }
    if (!hasText) {
        r.missing << QCoreApplication::translate("ConclusionIssue", "Текст заключения не сформирован.");
    }
    if (!staleValues.isEmpty()) {
        r.needsConfirmation = true;
        r.confirmation = QCoreApplication::translate(
                             "ConclusionIssue",
                             "Текст заключения собран до изменения данных (изменено: %1). Выдать заключение с этим "
                             "текстом?")
                             .arg(staleValues.join(QStringLiteral(", ")));
    } else if (handEdited) {
        r.needsConfirmation = true;
        r.confirmation = QCoreApplication::translate(
            "ConclusionIssue", "Текст заключения исправлен вручную. Выдать заключение с исправленным текстом?");
    }
    return r;
}

// The name is built from the case file's base name, the localised word and the date as dd.MM.yyyy,
// in the case file's folder. The version is added only when that plain name already exists, for
// example "Case — выдано <date> (версия 3).pdf".
QString IssuedPdfPath(const QString& casePath, const QDate& date, int version, bool ukr)
{
    const QFileInfo info(casePath);
    const QString issued = ukr ? QStringLiteral("видано") : QStringLiteral("выдано");
    const QString stem =
        info.completeBaseName() + QStringLiteral(" — ") + issued + u' ' + date.toString(QStringLiteral("dd.MM.yyyy"));
    QString path = info.absoluteDir().filePath(stem + QStringLiteral(".pdf"));
    if (QFileInfo::exists(path)) {
        const QString versionWord = ukr ? QStringLiteral("версія") : QStringLiteral("версия");
        path = info.absoluteDir().filePath(stem + QStringLiteral(" (%1 %2).pdf").arg(versionWord).arg(version));
    }
    return path;
}

QString ChecksumLine(const IssuedVersion& v, bool ukr)
{
    // The checksum ends the line, and IssuedPdfBytes depends on that when it sets the checksum
    // alone in a monospaced face.
    return (ukr ? QStringLiteral("Контрольна сума (SHA-256) висновку № %1 версія %2: %3")
                : QStringLiteral("Контрольная сумма (SHA-256) заключения № %1 версия %2: %3"))
        .arg(v.conclusionNumber)
        .arg(v.version)
        .arg(v.valuesSha256);
}

QString VersionMark(const IssuedVersion& v, const IssuedVersion& previous, bool ukr)
{
    // A supplement cites the previous version's number and date. A replacement cites this
    // version's number and date and both version numbers. Any other mark returns an empty string,
    // and then no mark is printed.
    if (v.mark == IssueMark::Supplement) {
        return (ukr ? QStringLiteral("Доповнення до висновку № %1 від %2")
                    : QStringLiteral("Дополнение к заключению № %1 от %2"))
            .arg(previous.conclusionNumber, dateText(previous.conclusionDate));
    }
    if (v.mark == IssueMark::Replacement) {
        return (ukr ? QStringLiteral("Висновок № %1 від %2, версія %3, замість версії %4")
                    : QStringLiteral("Заключение № %1 от %2, версия %3, взамен версии %4"))
            .arg(v.conclusionNumber, dateText(v.conclusionDate))
            .arg(v.version)
            .arg(previous.version);
    }
    return QString();
}

QByteArray QrCodeText(const IssuedVersion& v)
{
    // The keys are fixed ASCII, one per line, and the whole text is encoded as UTF-8. Results
    // named "ВТВ" or "УТС" are tagged UTS; every other result is tagged C.
    return QStringLiteral("N: %1\nDATE: %2\nVERSION: %3\n%4: %5\nSHA-256: %6")
        .arg(v.conclusionNumber, dateText(v.conclusionDate))
        .arg(v.version)
        .arg(v.resultName == u"ВТВ" || v.resultName == u"УТС" ? QStringLiteral("UTS") : QStringLiteral("C"),
             v.resultText, v.valuesSha256)
        .toUtf8();
}

QString IssuedPdfTitle(const IssuedVersion& v, bool ukr)
{
    return (ukr ? QStringLiteral("Висновок № %1, версія %2, SHA-256 %3")
                : QStringLiteral("Заключение № %1, версия %2, SHA-256 %3"))
        .arg(v.conclusionNumber)
        .arg(v.version)
        .arg(v.valuesSha256);
}

QByteArray IssuedPdfBytes(const QTextDocument& text, const StyleCatalogue& catalogue, bool ukr, const IssuedVersion& v,
                          const IssuedVersion* previous)
{
    // Only a clone is changed, so the caller's document receives neither the mark nor the closing
    // lines.
    std::unique_ptr<QTextDocument> document(text.clone());
    QTextCharFormat plain;
    QFont font = text.defaultFont();
    font.setPointSizeF(9);
    plain.setFont(font);
    // The mark stands above everything on the first page.
    const QString mark = previous ? VersionMark(v, *previous, ukr) : QString();
    if (!mark.isEmpty()) {
        QTextCursor cursor(document->begin());
        // Inserting a block at the very start pushes the existing first paragraph down and leaves
        // an empty block in front of it; moving back to Start puts the cursor in that empty block
        // for the mark.
        cursor.insertBlock();
        cursor.movePosition(QTextCursor::Start);
        QTextBlockFormat right;
        right.setAlignment(Qt::AlignRight);
        right.setBottomMargin(6);
        cursor.setBlockFormat(right);
        QTextCharFormat bold = plain;
        bold.setFontWeight(QFont::Bold);
        bold.setFontPointSize(10);
        cursor.insertText(mark, bold);
    }
    // The checksum line and the QR code end the last page.
    QTextCursor cursor(document.get());
    cursor.movePosition(QTextCursor::End);
    QTextBlockFormat tail;
    tail.setTopMargin(12);
    tail.setAlignment(Qt::AlignLeft);
    // The closing lines start in a new block with a top margin of 12, so they stay apart from the
    // last paragraph of the text.
    cursor.insertBlock(tail, plain);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The QR picture is encoded as PNG in memory and registered as a resource under a name that
    // includes the version; the image format below refers to it by that name.
    QrCodeImage(QrCodeText(v), kQrModulePixels).save(&buffer, "PNG");
    const QString name = QStringLiteral("qvx-issue-qr-%1.png").arg(v.version);
    document->addResource(QTextDocument::ImageResource, QUrl(name), png);
    QTextImageFormat qr;
    qr.setName(name);
    // Width and height are set in document pixels converted from kQrSideMm, so the printed side
    // stays the same whatever size the picture has in pixels.
    qr.setWidth(mmToDocumentPixels(kQrSideMm));
    qr.setHeight(mmToDocumentPixels(kQrSideMm));
    cursor.insertImage(qr);
    // The checksum in a monospaced face: no ligature ("ff") stands for two of its digits in the PDF's text.
    const QString line = ChecksumLine(v, ukr);
    // digits holds the length of the text before the checksum. A 120-character line ending in a
    // 64-character checksum puts the first 56 characters in the plain face.
    const qsizetype digits = line.size() - v.valuesSha256.size();
    // The line separator starts a new line under the QR image without starting a new block.
    cursor.insertText(QString(QChar::LineSeparator) + line.left(digits), plain);
    QTextCharFormat mono = plain;
    QFont monoFont(QStringLiteral("Liberation Mono"));
    monoFont.setStyleHint(QFont::Monospace);
    monoFont.setPointSizeF(9);
    mono.setFont(monoFont);
    cursor.insertText(line.mid(digits), mono);
    const PagePainter pages(*document, catalogue, ukr);
    return pdfBytes(pages, IssuedPdfTitle(v, ukr));
}

bool IssueConclusion(const IssueRequest& request, const CaseWriter& write, IssueOutcome* outcome, QString* error)
{
    // fail writes the message only when error is non-null and always returns false, so each exit
    // below is a single return.
    const auto fail = [&](const QString& why) {
        if (error) {
            *error = why;
        }
        return false;
    };
    if (!request.text) {
        return fail(QCoreApplication::translate("ConclusionIssue", "Текст заключения не сформирован."));
    }
    const CaseState& c = request.state;
    IssuedVersion v;
    // The new version's number and the previous version are taken from the history as it stands;
    // the new entry is added only to the copy made below, so the request's state never changes.
    v.version = c.History.nextVersion();
    v.issuedAt = request.now.toUTC();
    v.conclusionNumber = c.ai_AktN.str();
    v.conclusionDate = c.ai_Sostav;
    v.experts = SigningExperts(c, request.experts);
    const IssueResult result = IssueResultOf(c);
    v.resultName = result.name;
    v.resultText = result.amount;
    // The first issue never carries a mark, whatever the request asks for.
    v.mark = c.History.versions.isEmpty() ? IssueMark::None : request.mark;
    for (const ConclusionValue& value : ConclusionValuesOf(c)) {
        v.values << IssuedValue{value.name, value.text};
    }
    v.canonical = CanonicalCaseValues(c);
    v.text = documentPlainText(*request.text);
    // The checksum covers the canonical values and the plain text and is computed before the PDF
    // is built, because the PDF prints it in the mark line, the QR code and the title.
    v.valuesSha256 = CaseValuesChecksum(v.canonical, v.text);
    const IssuedVersion* previous = c.History.versions.isEmpty() ? nullptr : &c.History.versions.last();

    QByteArray pdf = IssuedPdfBytes(*request.text, request.catalogue, request.ukr, v, previous);
    if (pdf.isEmpty()) {
        return fail(QCoreApplication::translate("ConclusionIssue", "Заключение не удалось вывести в PDF."));
    }
    const QString notIssued = QCoreApplication::translate("ConclusionIssue", "Заключение не выдано: %1");
    QString why;
    QByteArray detached;
    // Signing replaces the PDF bytes, and the detached signature is made over the signed bytes, so
    // pdfSha256 below describes the file that is actually written.
    if (request.signer) {
        QByteArray signedPdf;
        if (!SignPdf(pdf, *request.signer, request.now, &signedPdf, &why)) {
            return fail(notIssued.arg(why));
        }
        pdf = signedPdf;
        detached = request.signer->signDetached(pdf, &why);
        if (detached.isEmpty()) {
            return fail(notIssued.arg(why));
        }
        v.signedBy = request.signer->subject();
    }
    v.pdfSha256 = Sha256Hex(pdf);
    const QString pdfPath = IssuedPdfPath(request.casePath, request.now.toLocalTime().date(), v.version, request.ukr);
    v.pdfName = QFileInfo(pdfPath).fileName();
    // The signature file sits beside the PDF, under its name with ".p7s" appended; without a
    // signer there is no signature path.
    const QString signaturePath = detached.isEmpty() ? QString() : pdfPath + QStringLiteral(".p7s");

    CaseState issued = c;
    issued.History.versions << v;
    // Issuing clears the reopened flag that ReopenForNewVersion sets.
    issued.History.reopened = false;

    const QString cannotWrite =
        QCoreApplication::translate("ConclusionIssue", "Заключение не выдано: не удалось записать файл \"%1\".\n%2");
    // The writes go in order: PDF, then signature, then case. A failed signature write removes the
    // PDF that was already written.
    if (!saveFileAtomically(pdfPath, pdf, &why)) {
        return fail(cannotWrite.arg(QDir::toNativeSeparators(pdfPath), why));
    }
    if (!signaturePath.isEmpty() && !saveFileAtomically(signaturePath, detached, &why)) {
        QFile::remove(pdfPath);
        return fail(cannotWrite.arg(QDir::toNativeSeparators(signaturePath), why));
    }
    if (!write(issued, &why)) {
        // Nothing half-issued: files no history records are taken back.
        QFile::remove(pdfPath);
        if (!signaturePath.isEmpty()) {
            QFile::remove(signaturePath);
        }
        return fail(
            QCoreApplication::translate(
                "ConclusionIssue", "Заключение не выдано: не удалось записать историю выдачи в файл заключения.\n%1")
                .arg(why));
    }
    // outcome is filled only after every write has succeeded.
    if (outcome) {
        outcome->pdfPath = pdfPath;
        outcome->signaturePath = signaturePath;
        outcome->version = v;
        outcome->issued = issued;
    }
    return true;
}

void ReopenForNewVersion(CaseState& c)
{
    // Reopening has an effect only after at least one version has been issued; with an empty
    // history the flag is left as it was.
    if (!c.History.versions.isEmpty()) {
        c.History.reopened = true;
    }
}

} // namespace qvx
