// The expert's signature: one interface over the signature algorithm (a provider of other algorithms implements
// it), the OpenSSL one with its key from a PKCS#12 file, and the PAdES signature of a PDF.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <QList>

#include <memory>

namespace qvx {

// The space a PDF signed here keeps for its signature by default, bytes of DER.
inline constexpr int kPdfSignatureSpace = 16384;

// Makes detached CMS (CAdES) signatures with one key and its certificate.
class DocumentSigner {
public:
    virtual ~DocumentSigner() = default;
    // The DER of a detached CMS SignedData over `content`: SHA-256, the signer's certificate (and its chain) and
    // the signing-certificate-v2 attribute; empty with *error when the key refuses.
    virtual QByteArray signDetached(const QByteArray& content, QString* error) const = 0;
    // The signer's certificate subject, one line ("CN=…, O=…").
    virtual QString subject() const = 0;
    // The largest signature this signer makes, bytes of DER: the space a signed PDF keeps for it.
    virtual int signatureSpace() const { return kPdfSignatureSpace; }
};

// The key and certificate of a PKCS#12 file, through OpenSSL (RSA and ECDSA keys). Null with *error (in the run's
// language) when the file does not read, the password is wrong, the certificate is not valid at `now` (expired or
// not yet valid) or does not allow digital signatures.
std::unique_ptr<DocumentSigner> LoadPkcs12Signer(const QString& path, const QString& password, const QDateTime& now,
                                                 QString* error);

// The key of a PKCS#11 token (its module's path, the key's label, the PIN), through libp11, with the certificate of
// the same label (or id) on the token; a label that only a certificate has names the key of the certificate's id. Null
// with *error when the module does not load, no token is present, the PIN is refused (or the token is locked), the key
// or certificate is not there, or the certificate does not do as for LoadPkcs12Signer.
std::unique_ptr<DocumentSigner> LoadPkcs11Signer(const QString& module, const QString& keyLabel, const QString& pin,
                                                 const QDateTime& now, QString* error);

// A certificate on a PKCS#11 token: its label (what LoadPkcs11Signer takes) and its subject.
struct TokenCertificate {
    QString label;
    QString subject;
};
// The certificates of the first token the module finds, read without the PIN. Empty with *error when the module
// does not load or no token is present.
QList<TokenCertificate> ListTokenCertificates(const QString& module, QString* error);

// Signs a PDF as PAdES (ETSI.CAdES.detached) in an incremental update: an invisible signature field on the first
// page, its /ByteRange covering the whole file but the signature itself, the signer's signatureSpace() kept for
// the signature. False with *error when the PDF is not one
// whose structure this program writes (a classic cross-reference table, a catalogue without a form) or the signer
// fails.
bool SignPdf(const QByteArray& pdf, const DocumentSigner& signer, const QDateTime& now, QByteArray* signedPdf,
             QString* error);

// What a PDF's last signature says.
struct PdfSignatureFacts {
    bool present = false;
    bool coversWholeFile = false;       // the byte ranges run from the file's start to its end, but the signature
    QString subject;                    // of the signer's certificate
    QDateTime signingTime;              // from the signature's signing-time attribute, or the dictionary's /M
    bool digestMatches = false;         // the signed ranges give the digest the signature carries
    QDateTime timeStamp;                // the time of the signature's time-stamp token (B-T); invalid when it has none
    qint64 byteRange[4] = {0, 0, 0, 0}; // /ByteRange: start and length of the part before the signature and after
};
PdfSignatureFacts ReadPdfSignature(const QByteArray& pdf);

} // namespace qvx
