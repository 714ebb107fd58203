// The check of an issued PDF: whether its bytes are those of a version the history records, and which, and where
// a changed copy stops being it.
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

// Where a PDF stops being an issued version.
struct PdfAlteration {
    enum class Kind {
        Unknown,       // nothing tells more than that the checksum differs
        Appended,      // the issued PDF (or the signature's signed part) whole up to `offset`, `extra` bytes after it
        Truncated,     // the file ends at `offset`, before `end`, where the issued PDF (or the signed part) ends
        ChangedAt,     // `offset` is the first byte that differs from the issued copy
        SignedChanged, // a byte inside the signature's ranges changed: they no longer give its digest
    };
    // Where a changed byte lies with respect to the signature.
    enum class Part {
        Unsigned,        // the PDF carries no signature
        FirstRange,      // the signed range before the signature value
        SignatureValue,  // the signature value itself (/Contents)
        SecondRange,     // the signed range after it
        PastSignedRange, // after the signed ranges (an update appended)
    };
    Kind kind = Kind::Unknown;
    qint64 offset = -1;
    qint64 extra = 0;
    qint64 end = -1;
    bool bySignature = false;  // Appended, Truncated: found by the signature's /ByteRange, not by the issued PDF
    bool signedIntact = false; // Appended by the signature: the signed part still gives its digest
    Part part = Part::Unsigned;
    qint64 byteRange[4] = {0, 0, 0, 0}; // the signature's, when it has one
};

// Where `pdf` stops being the issued PDF of `v`: by the issued copy when it is at hand (`copy`, used only when its
// SHA-256 is the one recorded), else by the recorded SHA-256 of the whole issued PDF (a file that grew after one of
// its "%%EOF"), else by the PDF's own signature (its /ByteRange and digest).
PdfAlteration LocateAlteration(const QByteArray& pdf, const IssuedVersion& v, const QByteArray& copy);

} // namespace qvx
