// The signature time-stamp (RFC 3161) that makes a CMS signature B-T: the query over the signature value, the
// service's answer checked, and its token put into the signature's unsigned attributes.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>

namespace qvx {

// Sends a time-stamp query (DER) to the service and gives back its answer's bytes; empty with *error (a sentence
// in the run's language) when the service cannot be reached or answers nothing.
using TimeStampExchange = std::function<QByteArray(const QByteArray& query, QString* error)>;

// The space a time-stamp token takes in a signature, bytes of DER, at most.
inline constexpr int kTimeStampSpace = 16384;

// Adds to the detached CMS signature `cms` (its first signer) the service's time-stamp token over the SHA-256 of
// its signature value, as the unsigned attribute id-aa-signatureTimeStampToken. The query asks for the service's
// certificate and carries a fresh nonce; the answer must grant the stamp, repeat the nonce and the imprint, and
// its token must verify against the certificates it carries, up to the last one of the chain they make. False
// with *error (a sentence in the run's language) otherwise.
bool AddSignatureTimeStamp(const QByteArray& cms, const TimeStampExchange& exchange, QByteArray* stamped,
                           QString* error);

// The time (UTC) a time-stamp token (the DER of its ContentInfo) gives; invalid when it is no token.
QDateTime TimeStampTokenTime(const QByteArray& token);

} // namespace qvx
