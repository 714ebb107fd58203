// The check of an issued PDF: whether its bytes are those of a version the history records, and which.
#pragma once

#include "case/issue_history.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace qvx {

// The values checksum an issued PDF names in its title ("… SHA-256 <hex>"); empty when it names none.
QString IssuedPdfClaimedChecksum(const QByteArray& pdf);

// An issued version and the case file it belongs to.
struct IssuedCopy {
    QString caseFile;
    IssuedVersion version;
};

enum class PdfVerdict {
    Intact,  // the bytes are those of an issued version
    Altered, // the PDF names an issued version, and its bytes are not that version's
    Unknown, // no issued version known here is this PDF
};

struct PdfCheck {
    PdfVerdict verdict = PdfVerdict::Unknown;
    IssuedCopy match; // the version (Intact, Altered)
    QString sha256;   // of the PDF's bytes
    QString claimed;  // the values checksum the PDF names, if any
};

// Compares the PDF with the issued versions known: by the SHA-256 of its bytes, then by the values checksum it
// names.
PdfCheck CheckIssuedPdf(const QByteArray& pdf, const QList<IssuedCopy>& known);

} // namespace qvx
