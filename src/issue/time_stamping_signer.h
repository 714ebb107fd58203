// A signer whose signatures carry a time-stamp service's token (CAdES B-T), or are left as made (B-B) with the
// reason noted when the service gives none.
#pragma once

#include "issue/document_signer.h"
#include "issue/time_stamp.h"

namespace qvx {

class TimeStampingSigner final : public DocumentSigner {
public:
    // Signs with `signer`; `service` names the service in the messages (its address).
    TimeStampingSigner(std::unique_ptr<DocumentSigner> signer, TimeStampExchange exchange, QString service);

    // The signature with the service's token. When the service fails, the signature as `signer` made it, the
    // failure noted in problem(); the service is then not asked again.
    QByteArray signDetached(const QByteArray& content, QString* error) const override;
    QString subject() const override;
    // Room for the token besides the signature.
    int signatureSpace() const override;

    // Empty while every signature got its token; else what to tell the user: the signature was made without a
    // time-stamp, and why (in the run's language).
    QString problem() const;

private:
    std::unique_ptr<DocumentSigner> m_signer;
    TimeStampExchange m_exchange;
    QString m_service;
    mutable QString m_problem; // the service's failure: later signatures go without asking it again
};

} // namespace qvx
