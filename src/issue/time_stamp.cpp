// The signature time-stamp (RFC 3161) that makes a CMS signature B-T: the query over the signature value, the
// service's answer checked, and its token put into the signature's unsigned attributes.
#include "issue/time_stamp.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QStringList>
#include <QTimeZone>

#include <memory>

#include <openssl/bn.h>
#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/pkcs7.h>
#include <openssl/rand.h>
#include <openssl/ts.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

namespace qvx {

namespace {

// A deleter that calls an OpenSSL free function fixed as a template argument, so each smart
// pointer below frees its object with the matching function.
template <auto Free> struct Freeing {
    template <typename T> void operator()(T* p) const { Free(p); }
};
using CmsPtr = std::unique_ptr<CMS_ContentInfo, Freeing<CMS_ContentInfo_free>>;
using TsReqPtr = std::unique_ptr<TS_REQ, Freeing<TS_REQ_free>>;
using TsRespPtr = std::unique_ptr<TS_RESP, Freeing<TS_RESP_free>>;
using ImprintPtr = std::unique_ptr<TS_MSG_IMPRINT, Freeing<TS_MSG_IMPRINT_free>>;
using AlgorithmPtr = std::unique_ptr<X509_ALGOR, Freeing<X509_ALGOR_free>>;
using BignumPtr = std::unique_ptr<BIGNUM, Freeing<BN_free>>;
using IntegerPtr = std::unique_ptr<ASN1_INTEGER, Freeing<ASN1_INTEGER_free>>;
using VerifyPtr = std::unique_ptr<TS_VERIFY_CTX, Freeing<TS_VERIFY_CTX_free>>;
using StorePtr = std::unique_ptr<X509_STORE, Freeing<X509_STORE_free>>;
using Pkcs7Ptr = std::unique_ptr<PKCS7, Freeing<PKCS7_free>>;
using TstInfoPtr = std::unique_ptr<TS_TST_INFO, Freeing<TS_TST_INFO_free>>;

// OpenSSL's first reason, the queue cleared.
QString openSslReason()
{
    // Takes the earliest queued error; clearing drops the rest, so a later call does not report
    // them.
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0) {
        return QString();
    }
    const char* reason = ERR_reason_error_string(code);
    // Falls back to the hex error code when OpenSSL has no text for it.
    return reason ? QString::fromLatin1(reason) : QString::number(code, 16);
}

bool fail(QString* error, const QString& why)
{
    // Clears the queue and stores the message when a place for it was given. It returns false so
    // callers can return its result directly.
    ERR_clear_error();
    if (error) {
        *error = why;
    }
    return false;
}

QByteArray der(const unsigned char* data, int length)
{
    // Copies exactly `length` bytes into a new QByteArray.
    return QByteArray(reinterpret_cast<const char*>(data), length);
}

// The query: the SHA-256 imprint, a nonce of 64 random bits, the service's certificate asked for.
TsReqPtr makeQuery(const QByteArray& digest)
{
    TsReqPtr query(TS_REQ_new());
    ImprintPtr imprint(TS_MSG_IMPRINT_new());
    AlgorithmPtr algorithm(X509_ALGOR_new());
    unsigned char random[8];
    // Any failed allocation, or no random bytes, gives a null query.
    if (!query || !imprint || !algorithm || RAND_bytes(random, sizeof random) != 1) {
        return nullptr;
    }
    // Example: a first random byte of 0x80 becomes 0x01, so the number is positive and its top
    // byte is never zero.
    random[0] &= 0x7f; // a positive INTEGER
    random[0] |= 0x01; // of eight bytes
    BignumPtr number(BN_bin2bn(random, sizeof random, nullptr));
    IntegerPtr nonce(number ? BN_to_ASN1_INTEGER(number.get(), nullptr) : nullptr);
    // A modifiable copy, because TS_MSG_IMPRINT_set_msg takes a non-const pointer.
    QByteArray value = digest;
    // The steps run in order and stop at the first failure. OpenSSL's TS setters keep their own
    // copies, so the local imprint, algorithm and nonce are freed on return. Asking for the
    // certificate makes the answer carry the service's certificate, which the check below needs to
    // find the token's signer.
    const bool made = nonce && X509_ALGOR_set0(algorithm.get(), OBJ_nid2obj(NID_sha256), V_ASN1_NULL, nullptr) == 1 &&
                      TS_MSG_IMPRINT_set_algo(imprint.get(), algorithm.get()) == 1 &&
                      TS_MSG_IMPRINT_set_msg(imprint.get(), reinterpret_cast<unsigned char*>(value.data()),
                                             static_cast<int>(value.size())) == 1 &&
                      TS_REQ_set_version(query.get(), 1) == 1 &&
                      TS_REQ_set_msg_imprint(query.get(), imprint.get()) == 1 &&
                      TS_REQ_set_nonce(query.get(), nonce.get()) == 1 && TS_REQ_set_cert_req(query.get(), 1) == 1;
    return made ? std::move(query) : nullptr;
}

// The status line of a refusal: its number and the service's own words.
QString statusText(TS_STATUS_INFO* status, long code)
{
    // Example: status 2 with the text "bad request" gives 2, "bad request"; with no text it gives
    // just 2.
    QStringList words;
    const STACK_OF(ASN1_UTF8STRING)* text = TS_STATUS_INFO_get0_text(status);
    for (int i = 0; text && i < sk_ASN1_UTF8STRING_num(text); ++i) {
        const ASN1_UTF8STRING* line = sk_ASN1_UTF8STRING_value(text, i);
        words << QString::fromUtf8(der(ASN1_STRING_get0_data(line), ASN1_STRING_length(line)));
    }
    return words.isEmpty() ? QString::number(code)
                           : QStringLiteral("%1, \"%2\"").arg(QString::number(code), words.join(u' '));
}

// The last certificate of the chain that the token's certificates make from its signer upwards: the one the
// token is verified against (the service's own root, when it sends it).
X509* chainTop(X509* signer, const STACK_OF(X509) * carried)
{
    X509* top = signer;
    // At most `count` steps, so the walk ends even if the carried certificates issue one another
    // in a loop.
    const int count = carried ? sk_X509_num(carried) : 0;
    for (int step = 0; step < count; ++step) {
        if (X509_check_issued(top, top) == X509_V_OK) {
            break; // self-signed: the chain ends here
        }
        X509* issuer = nullptr;
        for (int i = 0; i < count && !issuer; ++i) {
            X509* candidate = sk_X509_value(carried, i);
            // A certificate is never taken as its own issuer; the first carried one that issued
            // `top` is used. Example: signer, intermediate and root all carried give the root;
            // without the root, the intermediate. With nothing carried, the signer itself is
            // returned.
            if (X509_cmp(candidate, top) != 0 && X509_check_issued(candidate, top) == X509_V_OK) {
                issuer = candidate;
            }
        }
        if (!issuer) {
            break;
        }
        top = issuer;
    }
    return top;
}

} // namespace

// Parses the CMS signature's DER and stamps only its first signer. `exchange` sends the query and
// returns the raw answer, or an empty array with a reason. `stamped` is written only on success
// and is dereferenced without a check.
bool AddSignatureTimeStamp(const QByteArray& cms, const TimeStampExchange& exchange, QByteArray* stamped,
                           QString* error)
{
    const auto* in = reinterpret_cast<const unsigned char*>(cms.constData());
    CmsPtr content(d2i_CMS_ContentInfo(nullptr, &in, static_cast<long>(cms.size())));
    STACK_OF(CMS_SignerInfo)* signers = content ? CMS_get0_SignerInfos(content.get()) : nullptr;
    CMS_SignerInfo* si = signers && sk_CMS_SignerInfo_num(signers) > 0 ? sk_CMS_SignerInfo_value(signers, 0) : nullptr;
    const ASN1_OCTET_STRING* value = si ? CMS_SignerInfo_get0_signature(si) : nullptr;
    if (!value) {
        return fail(error, QCoreApplication::translate("TimeStamp", "подпись не прочитана."));
    }
    // The imprint is the SHA-256 of the signature value's bytes, which is what a signature
    // time-stamp covers.
    const QByteArray digest = QCryptographicHash::hash(der(ASN1_STRING_get0_data(value), ASN1_STRING_length(value)),
                                                       QCryptographicHash::Sha256);
    TsReqPtr query = makeQuery(digest);
    unsigned char* queryDer = nullptr;
    // i2d allocates queryDer; it is copied out and freed at once.
    const int queryLength = query ? i2d_TS_REQ(query.get(), &queryDer) : -1;
    if (queryLength <= 0) {
        return fail(error, QCoreApplication::translate("TimeStamp", "запрос не составлен (%1).").arg(openSslReason()));
    }
    const QByteArray request = der(queryDer, queryLength);
    OPENSSL_free(queryDer);

    QString why;
    const QByteArray answer = exchange(request, &why);
    if (answer.isEmpty()) {
        return fail(error,
                    why.isEmpty() ? QCoreApplication::translate("TimeStamp", "служба не прислала ответа.") : why);
    }
    const auto* at = reinterpret_cast<const unsigned char*>(answer.constData());
    TsRespPtr response(d2i_TS_RESP(nullptr, &at, static_cast<long>(answer.size())));
    // The answer must be exactly one TimeStampResp; bytes left over after it are refused as well.
    if (!response || at != reinterpret_cast<const unsigned char*>(answer.constData()) + answer.size()) {
        return fail(error,
                    QCoreApplication::translate("TimeStamp", "ответ не является ответом службы штампов времени."));
    }
    TS_STATUS_INFO* status = TS_RESP_get_status_info(response.get());
    const long code = ASN1_INTEGER_get(TS_STATUS_INFO_get0_status(status));
    // 0 granted, 1 granted with modifications; the rest refuse.
    if (code != 0 && code != 1) {
        return fail(
            error,
            QCoreApplication::translate("TimeStamp", "служба отказала (статус %1).").arg(statusText(status, code)));
    }
    PKCS7* token = TS_RESP_get_token(response.get());
    // A granted status whose token is missing or is not SignedData is refused as a malformed
    // answer.
    if (!token || !PKCS7_type_is_signed(token)) {
        return fail(error,
                    QCoreApplication::translate("TimeStamp", "ответ не является ответом службы штампов времени."));
    }
    STACK_OF(X509)* carried = token->d.sign->cert;
    STACK_OF(X509)* signerCerts = PKCS7_get0_signers(token, nullptr, 0);
    // Exactly one signer is required. The stack returned by PKCS7_get0_signers is freed, but its
    // certificates stay owned by the token.
    X509* signer = signerCerts && sk_X509_num(signerCerts) == 1 ? sk_X509_value(signerCerts, 0) : nullptr;
    sk_X509_free(signerCerts);
    if (!signer) {
        return fail(error, QCoreApplication::translate("TimeStamp", "в ответе нет сертификата службы."));
    }
    // The nonce, the imprint, the version and the token's signature with its certificate chain, as far as the
    // answer gives it (no anchor of trust is configured here: the token is checked against itself).
    VerifyPtr verify(TS_REQ_to_TS_VERIFY_CTX(query.get(), nullptr));
    StorePtr store(X509_STORE_new());
    // The new stack holds its own references to the carried certificates, so it can be freed apart
    // from the response.
    STACK_OF(X509)* untrusted = carried ? X509_chain_up_ref(carried) : sk_X509_new_null();
    // The chain top becomes the only certificate in the store, the one the token is verified
    // against.
    if (!verify || !store || !untrusted || X509_STORE_add_cert(store.get(), chainTop(signer, carried)) != 1) {
        // The stack has not yet been handed to the context here, so it is freed by hand; on
        // success it is handed over below.
        sk_X509_pop_free(untrusted, X509_free);
        return fail(error, QCoreApplication::translate("TimeStamp", "ответ не проверен (%1).").arg(openSslReason()));
    }
    // Lets verification end at the chain top even when that certificate is not self-signed.
    X509_STORE_set_flags(store.get(), X509_V_FLAG_PARTIAL_CHAIN);
    TS_VERIFY_CTX_add_flags(verify.get(), TS_VFY_SIGNATURE);
    // The context takes ownership of the store, hence release(), and of the untrusted stack.
    TS_VERIFY_CTX_set_store(verify.get(), store.release());
    TS_VERIFY_CTX_set_certs(verify.get(), untrusted);
    if (TS_RESP_verify_response(verify.get(), response.get()) != 1) {
        return fail(error,
                    QCoreApplication::translate("TimeStamp", "ответ не прошел проверку (%1).").arg(openSslReason()));
    }

    unsigned char* tokenDer = nullptr;
    const int tokenLength = i2d_PKCS7(token, &tokenDer);
    // The token goes into the unsigned attributes as a SEQUENCE, which leaves the signer's
    // signature value and signed attributes untouched.
    const bool added = tokenLength > 0 && CMS_unsigned_add1_attr_by_NID(si, NID_id_smime_aa_timeStampToken,
                                                                        V_ASN1_SEQUENCE, tokenDer, tokenLength) == 1;
    OPENSSL_free(tokenDer);
    unsigned char* out = nullptr;
    // The whole ContentInfo is encoded again, now with the attribute; the buffer is freed once
    // copied out.
    const int size = added ? i2d_CMS_ContentInfo(content.get(), &out) : -1;
    if (size <= 0) {
        return fail(error,
                    QCoreApplication::translate("TimeStamp", "штамп не добавлен к подписи (%1).").arg(openSslReason()));
    }
    *stamped = der(out, size);
    OPENSSL_free(out);
    return true;
}

// Reads the genTime of a time-stamp token's TSTInfo. It returns an invalid QDateTime when the
// token cannot be parsed or holds no readable time.
QDateTime TimeStampTokenTime(const QByteArray& token)
{
    const auto* in = reinterpret_cast<const unsigned char*>(token.constData());
    Pkcs7Ptr content(d2i_PKCS7(nullptr, &in, static_cast<long>(token.size())));
    TstInfoPtr info(content ? PKCS7_to_TS_TST_INFO(content.get()) : nullptr);
    const ASN1_GENERALIZEDTIME* time = info ? TS_TST_INFO_get_time(info.get()) : nullptr;
    struct tm t = {};
    if (!time || ASN1_TIME_to_tm(time, &t) != 1) {
        ERR_clear_error();
        return QDateTime();
    }
    // struct tm counts years from 1900 and months from 0; the time is built in UTC.
    return QDateTime(QDate(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday), QTime(t.tm_hour, t.tm_min, t.tm_sec),
                     QTimeZone::utc());
}

} // namespace qvx
