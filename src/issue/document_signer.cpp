// The expert's signature: one interface over the signature algorithm (a provider of other algorithms implements
// it), the OpenSSL one with its key from a PKCS#12 file, and the PAdES signature of a PDF.
#include "issue/document_signer.h"

#include "issue/time_stamp.h"
#include "platform/input_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTimeZone>

#include <algorithm>
#include <cstring>
#include <iterator>

#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/ess.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <libp11.h>

namespace qvx {

namespace {

// Deleters for the OpenSSL objects held in std::unique_ptr, so every early return in the signing
// and reading code frees the BIO or CMS structure it made.
struct BioFree {
    void operator()(BIO* b) const { BIO_free(b); }
};
struct CmsFree {
    void operator()(CMS_ContentInfo* c) const { CMS_ContentInfo_free(c); }
};
using BioPtr = std::unique_ptr<BIO, BioFree>;
using CmsPtr = std::unique_ptr<CMS_ContentInfo, CmsFree>;

// Takes the earliest error in OpenSSL's per-thread queue and clears the rest, so a later call does
// not report a leftover. Returns an empty string when the queue holds nothing.
QString lastOpenSslError()
{
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0) {
        return QString();
    }
    char text[256];
    ERR_error_string_n(code, text, sizeof text);
    return QString::fromLatin1(text);
}

// Prints a certificate name in RFC 2253 order. ASN1_STRFLGS_ESC_MSB is removed from the flags so
// that non-ASCII characters, such as Cyrillic names, come out as UTF-8 rather than as escapes.
QString nameLine(const X509_NAME* name)
{
    BioPtr out(BIO_new(BIO_s_mem()));
    X509_NAME_print_ex(out.get(), name, 0, XN_FLAG_RFC2253 & ~ASN1_STRFLGS_ESC_MSB);
    char* data = nullptr;
    // The memory BIO's data has no terminating NUL, so its length goes with it into
    // QString::fromUtf8.
    const long size = BIO_get_mem_data(out.get(), &data);
    return QString::fromUtf8(data, static_cast<qsizetype>(size));
}

// Converts to UTC. struct tm counts years from 1900 and months from 0, hence the +1900 and +1. A
// missing or unparseable time gives an invalid QDateTime, which certificateSigns treats as having
// no bound on that side.
QDateTime asn1Time(const ASN1_TIME* time)
{
    struct tm t = {};
    if (!time || ASN1_TIME_to_tm(time, &t) != 1) {
        return QDateTime();
    }
    return QDateTime(QDate(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday), QTime(t.tm_hour, t.tm_min, t.tm_sec),
                     QTimeZone::utc());
}

// The OpenSSL signer: a key, its certificate and the chain the file carried.
class OpenSslSigner final : public DocumentSigner {
public:
    // Takes the key, the certificate and the chain; `keeper` holds what the key lives in (a token's session).
    OpenSslSigner(EVP_PKEY* key, X509* certificate, STACK_OF(X509) * chain, std::shared_ptr<void> keeper = nullptr)
        : m_keeper(std::move(keeper)), m_key(key), m_certificate(certificate), m_chain(chain)
    {}
    // Frees the key before any member is destroyed, and so while m_keeper still holds the token
    // session that a PKCS#11 key depends on. sk_X509_pop_free accepts a null chain, which is what
    // the token signer passes.
    ~OpenSslSigner() override
    {
        EVP_PKEY_free(m_key);
        X509_free(m_certificate);
        sk_X509_pop_free(m_chain, X509_free);
    }
    OpenSslSigner(const OpenSslSigner&) = delete;
    OpenSslSigner& operator=(const OpenSslSigner&) = delete;

    // Builds the SignedData in two stages. CMS_PARTIAL lets CMS_sign return an unfinished
    // structure carrying only the chain's certificates; the signer and its extra attribute are
    // added next, and CMS_final then hashes `content` and signs. CMS_DETACHED leaves the content
    // out of the output. CMS_BINARY keeps the bytes from MIME line-ending conversion.
    // CMS_NOSMIMECAP omits the capabilities attribute.
    QByteArray signDetached(const QByteArray& content, QString* error) const override
    {
        const auto fail = [&] {
            if (error) {
                *error =
                    QCoreApplication::translate("DocumentSigner", "Подпись не создана: %1").arg(lastOpenSslError());
            }
            return QByteArray();
        };
        constexpr unsigned kFlags = CMS_DETACHED | CMS_BINARY | CMS_PARTIAL | CMS_NOSMIMECAP;
        CmsPtr cms(CMS_sign(nullptr, nullptr, m_chain, nullptr, kFlags));
        if (!cms) {
            return fail();
        }
        CMS_SignerInfo* si = CMS_add1_signer(cms.get(), m_certificate, m_key, EVP_sha256(), kFlags);
        if (!si) {
            return fail();
        }
        // CAdES: the signer's certificate named by its SHA-256 inside the signed attributes.
        ESS_SIGNING_CERT_V2* sc = OSSL_ESS_signing_cert_v2_new_init(EVP_sha256(), m_certificate, nullptr, 0);
        // i2d with a null output pointer allocates the DER buffer itself; it is freed with
        // OPENSSL_free whether or not the attribute was added.
        unsigned char* der = nullptr;
        const int length = sc ? i2d_ESS_SIGNING_CERT_V2(sc, &der) : -1;
        ESS_SIGNING_CERT_V2_free(sc);
        // The encoded ESS structure goes in as a SEQUENCE under the signingCertificateV2
        // identifier. A failure at any point, including a null `sc`, ends in fail().
        const bool added = length > 0 && CMS_signed_add1_attr_by_NID(si, NID_id_smime_aa_signingCertificateV2,
                                                                     V_ASN1_SEQUENCE, der, length) == 1;
        OPENSSL_free(der);
        if (!added) {
            return fail();
        }
        // The content is read through a read-only memory BIO over the QByteArray's own bytes;
        // nothing is copied.
        BioPtr data(BIO_new_mem_buf(content.constData(), static_cast<int>(content.size())));
        if (CMS_final(cms.get(), data.get(), nullptr, kFlags) != 1) {
            return fail();
        }
        unsigned char* out = nullptr;
        const int size = i2d_CMS_ContentInfo(cms.get(), &out);
        if (size <= 0) {
            return fail();
        }
        QByteArray bytes(reinterpret_cast<const char*>(out), size);
        OPENSSL_free(out);
        return bytes;
    }

    QString subject() const override { return nameLine(X509_get_subject_name(m_certificate)); }

private:
    // Declared first so that, as members are destroyed in reverse order, the session is released
    // after the raw pointers.
    std::shared_ptr<void> m_keeper; // goes last
    EVP_PKEY* m_key;
    X509* m_certificate;
    STACK_OF(X509) * m_chain;
};

// Whether the certificate may sign at `now`: within its validity, with the digital-signature (or
// non-repudiation) key usage when it names its usage; false with *error.
bool certificateSigns(X509* certificate, const QDateTime& now, QString* error)
{
    // Sets *error only when the caller passed one, then returns false.
    const auto fail = [&](const QString& why) {
        if (error) {
            *error = why;
        }
        return false;
    };
    const QDateTime from = asn1Time(X509_get0_notBefore(certificate));
    const QDateTime until = asn1Time(X509_get0_notAfter(certificate));
    // Each bound is checked only when it parsed. The dates in the messages are shown in local time
    // to the minute.
    if (from.isValid() && now < from) {
        return fail(
            QCoreApplication::translate("DocumentSigner", "Сертификат эксперта еще не действует: он действителен с %1.")
                .arg(from.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"))));
    }
    if (until.isValid() && now > until) {
        return fail(QCoreApplication::translate("DocumentSigner", "Срок действия сертификата эксперта истек %1.")
                        .arg(until.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"))));
    }
    // When the certificate has no key-usage extension, any use is allowed and the check passes.
    // When it has one, either digitalSignature or nonRepudiation is enough.
    if ((X509_get_extension_flags(certificate) & EXFLAG_KUSAGE) != 0 &&
        (X509_get_key_usage(certificate) & (KU_DIGITAL_SIGNATURE | KU_NON_REPUDIATION)) == 0) {
        return fail(QCoreApplication::translate(
            "DocumentSigner", "Сертификат эксперта не разрешает цифровую подпись (нет назначения ключа "
                              "\"digitalSignature\")."));
    }
    return true;
}

// A PKCS#11 module loaded and the first token it finds; the context, its slots and the session live as long as a
// key taken from it.
struct TokenSession {
    // The destructor releases these in reverse order of acquisition: slots, then the loaded
    // module, then the context. It is correct after any partial open().
    PKCS11_CTX* ctx = nullptr;
    PKCS11_SLOT* slotList = nullptr;
    unsigned int count = 0;
    PKCS11_SLOT* slot = nullptr;
    // Kept apart from ctx because a context can exist while its module failed to load; only a
    // loaded module is unloaded.
    bool loaded = false; // libp11 cannot unload a module that did not load

    TokenSession() = default;
    TokenSession(const TokenSession&) = delete;
    TokenSession& operator=(const TokenSession&) = delete;
    ~TokenSession()
    {
        if (slotList) {
            PKCS11_release_all_slots(ctx, slotList, count);
        }
        if (loaded) {
            PKCS11_CTX_unload(ctx);
        }
        if (ctx) {
            PKCS11_CTX_free(ctx);
        }
    }

    // False with *error when the module does not load or no token is present.
    bool open(const QString& module, QString* error)
    {
        const auto fail = [&](const QString& why) {
            ERR_clear_error();
            if (error) {
                *error = why;
            }
            return false;
        };
        // On each failure below, the members keep what was already acquired, so the destructor
        // alone cleans up.
        ctx = PKCS11_CTX_new();
        loaded = ctx && PKCS11_CTX_load(ctx, QFile::encodeName(module).constData()) == 0;
        if (!loaded) {
            return fail(
                QCoreApplication::translate("DocumentSigner", "Модуль токена \"%1\" не загружается.").arg(module));
        }
        if (PKCS11_enumerate_slots(ctx, &slotList, &count) != 0) {
            // The list is reset so the destructor does not try to release slots that were never
            // enumerated.
            slotList = nullptr;
            count = 0;
            return fail(QCoreApplication::translate("DocumentSigner", "Токен не найден: подключите его и повторите."));
        }
        // Takes the first slot that has a token. A token that is present but not initialised
        // counts as absent.
        slot = PKCS11_find_token(ctx, slotList, count);
        if (!slot || !slot->token || !slot->token->initialized) {
            return fail(QCoreApplication::translate("DocumentSigner", "Токен не найден: подключите его и повторите."));
        }
        return true;
    }
};

// The pieces of the PDF an incremental update builds on.
struct PdfTail {
    // Offset of the last cross-reference table. The update's trailer points back to it through
    // /Prev.
    qint64 startxref = -1;
    // The trailer's /Size, which is also the first unused object number: the signature and its
    // field take size and size+1.
    int size = 0;
    int root = 0;
    QString info;       // "/Info 1 0 R", or empty
    QString id;         // "/ID [...]", or empty
    QByteArray catalog; // the catalogue's dictionary, without its "<<" and ">>"
    int firstPage = 0;
};

// Finds the last definition of object `number`, so that the latest revision in an incrementally
// updated file wins. The leading newline keeps, for example, object 1 from matching "11 0 obj".
// Returns the text between "obj" and "endobj", trimmed, or empty when either is missing.
QByteArray objectBody(const QByteArray& pdf, int number)
{
    const QByteArray head = "\n" + QByteArray::number(number) + " 0 obj";
    const qsizetype at = pdf.lastIndexOf(head);
    if (at < 0) {
        return QByteArray();
    }
    const qsizetype end = pdf.indexOf("endobj", at);
    return end < 0 ? QByteArray() : pdf.mid(at + head.size(), end - at - head.size()).trimmed();
}

// Reads only the last trailer, and requires startxref to come after it. A field the regular
// expression does not find reads as 0 or as empty. /Size and /Root must be positive.
bool readTail(const QByteArray& pdf, PdfTail* tail)
{
    const qsizetype trailerAt = pdf.lastIndexOf("trailer");
    const qsizetype startAt = pdf.lastIndexOf("startxref");
    if (trailerAt < 0 || startAt < trailerAt) {
        return false;
    }
    const QString trailer = QString::fromLatin1(pdf.mid(trailerAt, startAt - trailerAt));
    const auto take = [&](const QString& pattern) { return QRegularExpression(pattern).match(trailer).captured(1); };
    tail->size = take(QStringLiteral("/Size (\\d+)")).toInt();
    tail->root = take(QStringLiteral("/Root (\\d+) 0 R")).toInt();
    const QString info = take(QStringLiteral("(/Info \\d+ 0 R)"));
    tail->info = info;
    tail->id = take(QStringLiteral("(/ID\\s*\\[[^\\]]*\\])"));
    bool ok = false;
    // 9 is the length of "startxref". The offset is the first line after it, so
    // "startxref\n5123\n%%EOF" gives 5123.
    tail->startxref = pdf.mid(startAt + 9, 32).trimmed().split('\n').value(0).trimmed().toLongLong(&ok);
    if (!ok || tail->size <= 0 || tail->root <= 0) {
        return false;
    }
    const QByteArray catalog = objectBody(pdf, tail->root);
    // The catalogue must be a plain dictionary. One that already has /AcroForm is refused, because
    // the update writes a new /AcroForm of its own.
    if (!catalog.startsWith("<<") || !catalog.endsWith(">>") || catalog.contains("/AcroForm")) {
        return false;
    }
    // Drops the "<<" and ">>", two bytes each, so the body can be copied into the rewritten
    // catalogue.
    tail->catalog = catalog.mid(2, catalog.size() - 4).trimmed();
    const int pages = QRegularExpression(QStringLiteral("/Pages (\\d+) 0 R"))
                          .match(QString::fromLatin1(tail->catalog))
                          .captured(1)
                          .toInt();
    // The first entry of the page tree's /Kids becomes the page the invisible signature widget is
    // attached to (/P). With no such entry, the result is 0 and the PDF is refused.
    tail->firstPage = QRegularExpression(QStringLiteral("/Kids\\s*\\[\\s*(\\d+) 0 R"))
                          .match(QString::fromLatin1(objectBody(pdf, pages)))
                          .captured(1)
                          .toInt();
    return tail->firstPage > 0;
}

// A cross-reference entry must be exactly 20 bytes: a ten-digit zero-padded offset, generation
// 00000, "n", a space and a newline. For example, offset 1234 gives "0000001234 00000 n \n".
QByteArray xrefEntry(qint64 offset)
{
    return QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
}

} // namespace

// On success the signer owns the key, certificate and chain. When the certificate check fails,
// returning nullptr destroys the signer, which frees all three; *error then carries
// certificateSigns's message.
std::unique_ptr<DocumentSigner> LoadPkcs12Signer(const QString& path, const QString& password, const QDateTime& now,
                                                 QString* error)
{
    const auto fail = [&](const QString& why) {
        if (error) {
            *error = why;
        }
        return std::unique_ptr<DocumentSigner>();
    };
    QByteArray bytes;
    if (!ReadInputFile(path, InputKind::Table, &bytes, error)) {
        return nullptr;
    }
    BioPtr in(BIO_new_mem_buf(bytes.constData(), static_cast<int>(bytes.size())));
    PKCS12* p12 = d2i_PKCS12_bio(in.get(), nullptr);
    if (!p12) {
        ERR_clear_error();
        return fail(
            QCoreApplication::translate("DocumentSigner", "Файл \"%1\" не является файлом ключа PKCS#12.").arg(path));
    }
    EVP_PKEY* key = nullptr;
    X509* certificate = nullptr;
    STACK_OF(X509)* chain = nullptr;
    const QByteArray secret = password.toUtf8();
    // PKCS12_parse may hand back some outputs even when it fails, so all three are freed on that
    // path; the free functions accept null.
    const int parsed = PKCS12_parse(p12, secret.constData(), &key, &certificate, &chain);
    PKCS12_free(p12);
    if (parsed != 1 || !key || !certificate) {
        ERR_clear_error();
        EVP_PKEY_free(key);
        X509_free(certificate);
        sk_X509_pop_free(chain, X509_free);
        return fail(
            QCoreApplication::translate("DocumentSigner", "Неверный пароль к файлу ключа \"%1\" (или файл поврежден).")
                .arg(path));
    }
    auto signer = std::make_unique<OpenSslSigner>(key, certificate, chain);
    if (!certificateSigns(certificate, now, error)) {
        return nullptr;
    }
    return signer;
}

// The session is shared so that the signer can keep it alive through its keeper for as long as the
// token-backed key exists. Without the session the key could no longer sign.
std::unique_ptr<DocumentSigner> LoadPkcs11Signer(const QString& module, const QString& keyLabel, const QString& pin,
                                                 const QDateTime& now, QString* error)
{
    const auto fail = [&](const QString& why) {
        if (error) {
            *error = why;
        }
        return std::unique_ptr<DocumentSigner>();
    };
    auto session = std::make_shared<TokenSession>();
    if (!session->open(module, error)) {
        return nullptr;
    }
    PKCS11_SLOT* slot = session->slot;
    // Logs in as the ordinary user (0, not the security officer) with the PIN as UTF-8.
    if (PKCS11_login(slot, 0, pin.toUtf8().constData()) != 0) {
        ERR_clear_error();
        return fail(QCoreApplication::translate("DocumentSigner",
                                                "Токен не принял PIN-код (неверный PIN-код или токен заблокирован)."));
    }
    PKCS11_KEY* keys = nullptr;
    unsigned int keyCount = 0;
    PKCS11_KEY* found = nullptr;
    // When keys cannot be listed, keyCount becomes 0, so the search by certificate id below finds
    // nothing.
    if (PKCS11_enumerate_keys(slot->token, &keys, &keyCount) != 0) {
        keyCount = 0;
    } else {
        for (unsigned int i = 0; i < keyCount && !found; ++i) {
            if (keys[i].isPrivate && keys[i].label && QString::fromUtf8(keys[i].label) == keyLabel) {
                found = &keys[i];
            }
        }
    }
    PKCS11_CERT* certs = nullptr;
    unsigned int certCount = 0;
    const bool listed = PKCS11_enumerate_certs(slot->token, &certs, &certCount) == 0;
    // Runs only when no private key carries the label. It then takes the first certificate with
    // that label and a non-empty id, and looks for a private key with the same id bytes.
    for (unsigned int i = 0; listed && i < certCount && !found; ++i) {
        // No key of that label: the certificate of that label names its key by their common id.
        if (certs[i].label && QString::fromUtf8(certs[i].label) == keyLabel && certs[i].id_len > 0) {
            for (unsigned int k = 0; k < keyCount && !found; ++k) {
                if (keys[k].isPrivate && keys[k].id_len == certs[i].id_len &&
                    std::memcmp(keys[k].id, certs[i].id, certs[i].id_len) == 0) {
                    found = &keys[k];
                }
            }
        }
    }
    X509* certificate = nullptr;
    if (found && listed) {
        // Takes the first certificate that matches the found key by label or by id. X509_dup gives
        // the signer its own copy to free, independent of libp11's list.
        for (unsigned int i = 0; i < certCount && !certificate; ++i) {
            const bool sameLabel = certs[i].label && QString::fromUtf8(certs[i].label) == keyLabel;
            const bool sameId = certs[i].id_len == found->id_len && found->id_len > 0 &&
                                std::memcmp(certs[i].id, found->id, found->id_len) == 0;
            if ((sameLabel || sameId) && certs[i].x509) {
                certificate = X509_dup(certs[i].x509);
            }
        }
    }
    EVP_PKEY* key = found ? PKCS11_get_private_key(found) : nullptr;
    // Clears whatever the lookups queued, so a later lastOpenSslError does not report it.
    ERR_clear_error();
    if (!key || !certificate) {
        EVP_PKEY_free(key);
        X509_free(certificate);
        return fail(QCoreApplication::translate("DocumentSigner", "На токене нет ключа \"%1\" с его сертификатом.")
                        .arg(keyLabel));
    }
    // No chain is passed, so a token signature carries only the signer's certificate.
    auto signer = std::make_unique<OpenSslSigner>(key, certificate, static_cast<STACK_OF(X509)*>(nullptr),
                                                  std::shared_ptr<void>(session));
    if (!certificateSigns(certificate, now, error)) {
        return nullptr;
    }
    return signer;
}

// Needs no login: certificates on a token can be read without the PIN. Only entries with both a
// label and a parsed certificate are listed. The session closes when the function returns.
QList<TokenCertificate> ListTokenCertificates(const QString& module, QString* error)
{
    TokenSession session;
    QList<TokenCertificate> found;
    if (!session.open(module, error)) {
        return found;
    }
    PKCS11_CERT* certs = nullptr;
    unsigned int count = 0;
    if (PKCS11_enumerate_certs(session.slot->token, &certs, &count) == 0) {
        for (unsigned int i = 0; i < count; ++i) {
            if (certs[i].label && certs[i].x509) {
                found << TokenCertificate{QString::fromUtf8(certs[i].label),
                                          nameLine(X509_get_subject_name(certs[i].x509))};
            }
        }
    }
    ERR_clear_error();
    return found;
}

bool SignPdf(const QByteArray& pdf, const DocumentSigner& signer, const QDateTime& now, QByteArray* signedPdf,
             QString* error)
{
    PdfTail tail;
    // Any /ByteRange anywhere in the file counts as an existing signature.
    if (pdf.contains("/ByteRange")) {
        if (error) {
            *error = QCoreApplication::translate("DocumentSigner", "PDF уже подписан.");
        }
        return false;
    }
    if (!readTail(pdf, &tail)) {
        if (error) {
            *error = QCoreApplication::translate("DocumentSigner",
                                                 "PDF не подписан: его строение не то, которое пишет программа.");
        }
        return false;
    }
    // The two new objects take the next free numbers. The catalogue keeps its own number and is
    // rewritten in the update.
    const int sigObject = tail.size;
    const int fieldObject = tail.size + 1;
    QByteArray out = pdf;
    // The update must start on a fresh line so that its first "N 0 obj" is found and its offset is
    // exact.
    if (!out.endsWith('\n')) {
        out += '\n';
    }
    const qint64 sigOffset = out.size();
    const QByteArray when = now.toUTC().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1();
    // Three fields of ten asterisks reserve room for offsets of up to ten digits. The real numbers
    // are written over them later, at the same length, so no offset recorded after this point
    // moves.
    const QByteArray rangeHolder = "/ByteRange [0 ********** ********** **********]";
    out += QByteArray::number(sigObject) +
           " 0 obj\n<< /Type /Sig /Filter /Adobe.PPKLite /SubFilter "
           "/ETSI.CAdES.detached /M (D:" +
           when + "Z) " + rangeHolder + " /Contents <";
    // The first range ends just before "<"; the hex string and both delimiters stay outside the
    // signed bytes.
    const qint64 contentsStart = out.size() - 1; // the "<"
    // Each DER byte takes two hex digits, so the default 16384-byte space reserves 32768 zeros.
    out += QByteArray(2 * qint64(signer.signatureSpace()), '0');
    // For example, with "<" at 500 the zeros fill 501 to 33268 and ">" sits at 33269, so the
    // second range starts at 33270.
    const qint64 contentsEnd = out.size() + 1; // just past the ">"
    out += "> >>\nendobj\n";
    const qint64 fieldOffset = out.size();
    // Flag 132 makes the widget print and locks it, and the zero rectangle keeps it invisible.
    // /SigFlags 3 marks the form as signed and to be changed only by appending.
    out += QByteArray::number(fieldObject) + " 0 obj\n<< /Type /Annot /Subtype /Widget /FT /Sig /T (Signature1) /V " +
           QByteArray::number(sigObject) + " 0 R /F 132 /Rect [0 0 0 0] /P " + QByteArray::number(tail.firstPage) +
           " 0 R >>\nendobj\n";
    const qint64 catalogOffset = out.size();
    out += QByteArray::number(tail.root) + " 0 obj\n<<\n" + tail.catalog + "\n/AcroForm << /Fields [" +
           QByteArray::number(fieldObject) + " 0 R] /SigFlags 3 >>\n>>\nendobj\n";
    const qint64 xrefOffset = out.size();
    // Two subsections: the catalogue alone under its own number, then the signature and field
    // objects as a pair. For example, /Size 12 and /Root 1 give "1 1" and "12 2", and a trailer
    // with /Size 14.
    out += "xref\n" + QByteArray::number(tail.root) + " 1\n" + xrefEntry(catalogOffset) +
           QByteArray::number(sigObject) + " 2\n" + xrefEntry(sigOffset) + xrefEntry(fieldOffset);
    out += "trailer\n<< /Size " + QByteArray::number(tail.size + 2) + " /Root " + QByteArray::number(tail.root) +
           " 0 R " + tail.info.toLatin1() + ' ' + tail.id.toLatin1() + " /Prev " + QByteArray::number(tail.startxref) +
           " >>\nstartxref\n" + QByteArray::number(xrefOffset) + "\n%%EOF\n";

    // The ranges: everything but the signature's hexadecimal string, "<" and ">" included.
    const qint64 second = contentsEnd;
    // The four numbers: the start (0), the bytes before "<", the first byte after ">", and the
    // length from there to the end of the file.
    const qint64 ranges[4] = {0, contentsStart, second, out.size() - second};
    QByteArray rangeText = "/ByteRange [";
    for (int i = 0; i < 4; ++i) {
        rangeText += QByteArray::number(ranges[i]) + (i < 3 ? " " : "]");
    }
    if (rangeText.size() > rangeHolder.size()) {
        if (error) {
            *error = QCoreApplication::translate("DocumentSigner",
                                                 "PDF не подписан: его строение не то, которое пишет программа.");
        }
        return false;
    }
    // Padded with spaces to the placeholder's exact length, so the replacement shifts no byte and
    // the offsets above stay true.
    rangeText = rangeText.leftJustified(rangeHolder.size(), ' ');
    out.replace(out.indexOf(rangeHolder, sigOffset), rangeHolder.size(), rangeText);
    // The signed bytes are the file without the hex string and its delimiters, with the final
    // /ByteRange already in place.
    const QByteArray signedBytes = out.left(contentsStart) + out.mid(second);
    const QByteArray signature = signer.signDetached(signedBytes, error);
    if (signature.isEmpty()) {
        return false;
    }
    if (signature.size() > signer.signatureSpace()) {
        if (error) {
            *error = QCoreApplication::translate("DocumentSigner", "Подпись не помещается в PDF (%1 байт).")
                         .arg(signature.size());
        }
        return false;
    }
    const QByteArray hex = signature.toHex().toUpper();
    // The hex overwrites the zeros from their start. A shorter signature leaves trailing zeros as
    // padding inside the string, so the file length and ranges do not change.
    out.replace(contentsStart + 1, hex.size(), hex);
    *signedPdf = out;
    return true;
}

PdfSignatureFacts ReadPdfSignature(const QByteArray& pdf)
{
    PdfSignatureFacts facts;
    // The last /ByteRange in the file belongs to the latest signature. The offset 12 skips
    // "/ByteRange [".
    const qsizetype at = pdf.lastIndexOf("/ByteRange [");
    if (at < 0) {
        return facts;
    }
    const QList<QByteArray> numbers = pdf.mid(at + 12, 64).split(']').value(0).simplified().split(' ');
    if (numbers.size() != 4) {
        return facts;
    }
    qint64 r[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        r[i] = numbers[i].toLongLong(&ok);
        if (!ok || r[i] < 0) {
            return facts;
        }
    }
    // Requires the gap between the ranges to hold at least "<" and ">", and the first range to end
    // no later than the second begins.
    if (r[1] + 2 > r[2] || r[0] + r[1] > r[2]) {
        return facts;
    }
    facts.present = true;
    std::copy(std::begin(r), std::end(r), std::begin(facts.byteRange));
    facts.coversWholeFile = r[0] == 0 && r[2] + r[3] == pdf.size();
    // The bytes between "<" and ">". Padding zeros after the DER decode to zero bytes, which the
    // DER parser does not read past the structure's own length.
    const QByteArray hex = pdf.mid(r[1] + 1, r[2] - r[1] - 2);
    const QByteArray der = QByteArray::fromHex(hex);
    const auto* p = reinterpret_cast<const unsigned char*>(der.constData());
    CmsPtr cms(d2i_CMS_ContentInfo(nullptr, &p, static_cast<long>(der.size())));
    if (!cms) {
        ERR_clear_error();
        return facts;
    }
    STACK_OF(CMS_SignerInfo)* signers = CMS_get0_SignerInfos(cms.get());
    CMS_SignerInfo* si = signers && sk_CMS_SignerInfo_num(signers) > 0 ? sk_CMS_SignerInfo_value(signers, 0) : nullptr;
    if (si) {
        X509* signerCert = nullptr;
        // The signer's certificate comes from the SignerInfo when set there; otherwise the
        // certificates carried in the CMS are searched for the one the SignerInfo identifies.
        CMS_SignerInfo_get0_algs(si, nullptr, &signerCert, nullptr, nullptr);
        STACK_OF(X509)* certs = CMS_get1_certs(cms.get());
        for (int i = 0; !signerCert && certs && i < sk_X509_num(certs); ++i) {
            if (CMS_SignerInfo_cert_cmp(si, sk_X509_value(certs, i)) == 0) {
                signerCert = sk_X509_value(certs, i);
            }
        }
        if (signerCert) {
            facts.subject = nameLine(X509_get_subject_name(signerCert));
        }
        sk_X509_pop_free(certs, X509_free);
        const int timeAt = CMS_signed_get_attr_by_NID(si, NID_pkcs9_signingTime, -1);
        if (timeAt >= 0) {
            X509_ATTRIBUTE* attribute = CMS_signed_get_attr(si, timeAt);
            ASN1_TYPE* value = X509_ATTRIBUTE_get0_type(attribute, 0);
            if (value && (value->type == V_ASN1_UTCTIME || value->type == V_ASN1_GENERALIZEDTIME)) {
                // Both UTCTime and GeneralizedTime go through asn1Time, which accepts either
                // ASN1_TIME form.
                facts.signingTime = asn1Time(value->value.utctime);
            }
        }
        const int stampAt = CMS_unsigned_get_attr_by_NID(si, NID_id_smime_aa_timeStampToken, -1);
        if (stampAt >= 0) {
            const ASN1_TYPE* token = X509_ATTRIBUTE_get0_type(CMS_unsigned_get_attr(si, stampAt), 0);
            if (token && token->type == V_ASN1_SEQUENCE) {
                facts.timeStamp = TimeStampTokenTime(
                    QByteArray(reinterpret_cast<const char*>(ASN1_STRING_get0_data(token->value.sequence)),
                               ASN1_STRING_length(token->value.sequence)));
            }
        }
    }
    // Rebuilds the signed content from the two ranges. CMS_verify then checks the digest and
    // signature against the signer's key without validating the certificate chain.
    const QByteArray content = pdf.mid(r[0], r[1]) + pdf.mid(r[2], r[3]);
    BioPtr data(BIO_new_mem_buf(content.constData(), static_cast<int>(content.size())));
    facts.digestMatches = CMS_verify(cms.get(), nullptr, nullptr, data.get(), nullptr,
                                     CMS_NO_SIGNER_CERT_VERIFY | CMS_BINARY | CMS_DETACHED) == 1;
    ERR_clear_error();
    return facts;
}

} // namespace qvx
