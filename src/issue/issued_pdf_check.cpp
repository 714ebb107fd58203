// The check of an issued PDF: whether its bytes are those of a version the history records, and which, and where
// a changed copy stops being it.
#include "issue/issued_pdf_check.h"

#include "issue/document_signer.h"

#include <QRegularExpression>

#include <algorithm>
#include <iterator>

namespace qvx {

// Returns the first "SHA-256 " followed by 64 lowercase hex digits found anywhere in the raw
// bytes.
QString IssuedPdfClaimedChecksum(const QByteArray& pdf)
{
    // The title is in the document's metadata as UTF-8 text (and in its information as UTF-16): the metadata is
    // enough.
    static const QRegularExpression title(QStringLiteral("SHA-256 ([0-9a-f]{64})"));
    // Latin-1 maps each byte to one character, so the ASCII pattern can be matched over binary
    // content without any decoding failing.
    const QRegularExpressionMatch m = title.match(QString::fromLatin1(pdf));
    return m.hasMatch() ? m.captured(1) : QString();
}

// Byte identity is tried first, over all copies. Only when none matches is the named checksum
// tried, against each version's values checksum rather than its PDF checksum. The first matching
// copy in `known` wins, and sha256 and claimed are filled whatever the verdict.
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
    // With no named checksum the verdict stays Unknown.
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

namespace {

// The byte range holds the first range's start and length, then the second range's start and
// length. Example: {0, 1000, 1500, 500} puts offset 999 in FirstRange, 1200 in SignatureValue,
// 1700 in SecondRange and 2000 past the signed range.
PdfAlteration::Part partOf(qint64 offset, const PdfSignatureFacts& signature)
{
    if (!signature.present) {
        return PdfAlteration::Part::Unsigned;
    }
    const qint64* r = signature.byteRange;
    if (offset < r[0] + r[1]) {
        return PdfAlteration::Part::FirstRange;
    }
    if (offset < r[2]) {
        return PdfAlteration::Part::SignatureValue;
    }
    return offset < r[2] + r[3] ? PdfAlteration::Part::SecondRange : PdfAlteration::Part::PastSignedRange;
}

// The ends of the file's "%%EOF" lines before its own end: where an earlier revision of it ends.
QList<qint64> revisionEnds(const QByteArray& pdf)
{
    QList<qint64> ends;
    // Each search resumes after the five marker bytes.
    for (qsizetype at = pdf.indexOf("%%EOF"); at >= 0; at = pdf.indexOf("%%EOF", at + 5)) {
        qint64 end = at + 5;
        // A CR, an LF or a CRLF after the marker belongs to that revision. Example: "%%EOF\r\n"
        // found at 100 gives an end of 107.
        if (end < pdf.size() && pdf[end] == '\r') {
            ++end;
        }
        if (end < pdf.size() && pdf[end] == '\n') {
            ++end;
        }
        // An end equal to the file's size is not kept, so only proper prefixes of the file are
        // listed.
        if (end < pdf.size()) {
            ends << end;
        }
    }
    return ends;
}

} // namespace

PdfAlteration LocateAlteration(const QByteArray& pdf, const IssuedVersion& v, const QByteArray& copy)
{
    // Three ways are tried in order, and the first that applies returns. When none applies, kind
    // stays Unknown and offset stays -1.
    PdfAlteration a;
    const PdfSignatureFacts signature = ReadPdfSignature(pdf);
    if (signature.present) {
        std::copy(std::begin(signature.byteRange), std::end(signature.byteRange), std::begin(a.byteRange));
    }
    // The copy is used only when its checksum is the recorded one, so a different file cannot
    // place the change.
    if (!copy.isEmpty() && Sha256Hex(copy) == v.pdfSha256) {
        const qsizetype common = std::min(pdf.size(), copy.size());
        const auto differ = std::mismatch(pdf.cbegin(), pdf.cbegin() + common, copy.cbegin());
        // When the common part has no differing byte, `first` equals `common`, the shorter length.
        const qint64 first = differ.first - pdf.cbegin();
        a.offset = first;
        if (first < common) {
            a.kind = PdfAlteration::Kind::ChangedAt;
            a.part = partOf(first, signature);
        } else if (pdf.size() > copy.size()) {
            a.kind = PdfAlteration::Kind::Appended;
            a.extra = pdf.size() - copy.size();
            a.part = partOf(first, signature);
        } else {
            // Here pdf is not longer than copy: offset is the pdf's size and `end` is the copy's
            // size.
            a.kind = PdfAlteration::Kind::Truncated;
            a.end = copy.size();
        }
        return a;
    }
    for (const qint64 end : revisionEnds(pdf)) {
        // Each earlier revision is hashed whole; the first prefix equal to the issued PDF shows
        // that the rest was appended after it.
        if (Sha256Hex(pdf.left(end)) == v.pdfSha256) {
            a.kind = PdfAlteration::Kind::Appended;
            a.offset = end;
            a.extra = pdf.size() - end;
            a.part = partOf(end, signature);
            return a;
        }
    }
    if (signature.present) {
        // The end of the second signed range, where the signed part of the file ends.
        const qint64 signedEnd = signature.byteRange[2] + signature.byteRange[3];
        a.bySignature = true;
        a.signedIntact = signature.digestMatches;
        if (pdf.size() > signedEnd) {
            a.kind = PdfAlteration::Kind::Appended;
            a.offset = signedEnd;
            a.extra = pdf.size() - signedEnd;
            a.part = PdfAlteration::Part::PastSignedRange;
        } else if (pdf.size() < signedEnd) {
            a.kind = PdfAlteration::Kind::Truncated;
            a.offset = pdf.size();
            a.end = signedEnd;
        } else if (!signature.digestMatches) {
            a.kind = PdfAlteration::Kind::SignedChanged;
        }
    }
    return a;
}

} // namespace qvx
