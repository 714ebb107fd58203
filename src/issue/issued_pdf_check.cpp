// The check of an issued PDF: whether its bytes are those of a version the history records, and which.
#include "issue/issued_pdf_check.h"

#include <QRegularExpression>

namespace qvx {

QString IssuedPdfClaimedChecksum(const QByteArray& pdf)
{
    // The title is in the document's metadata as UTF-8 text (and in its information as UTF-16): the metadata is
    // enough.
    static const QRegularExpression title(QStringLiteral("SHA-256 ([0-9a-f]{64})"));
    const QRegularExpressionMatch m = title.match(QString::fromLatin1(pdf));
    return m.hasMatch() ? m.captured(1) : QString();
}

PdfCheck CheckIssuedPdf(const QByteArray& pdf, const QList<IssuedCopy>& known)
{
    PdfCheck check;
    check.sha256 = Sha256Hex(pdf);
    check.claimed = IssuedPdfClaimedChecksum(pdf);
    for (const IssuedCopy& copy : known) {
        if (copy.version.pdfSha256 == check.sha256) {
            check.verdict = PdfVerdict::Intact;
            check.match = copy;
            return check;
        }
    }
    if (check.claimed.isEmpty()) {
        return check;
    }
    for (const IssuedCopy& copy : known) {
        if (copy.version.valuesSha256 == check.claimed) {
            check.verdict = PdfVerdict::Altered;
            check.match = copy;
            return check;
        }
    }
    return check;
}

} // namespace qvx
