// A signer whose signatures carry a time-stamp service's token (CAdES B-T), or are left as made (B-B) with the
// reason noted when the service gives none.
#include "issue/time_stamping_signer.h"

#include <QCoreApplication>

namespace qvx {

TimeStampingSigner::TimeStampingSigner(std::unique_ptr<DocumentSigner> signer, TimeStampExchange exchange,
                                       QString service)
    : m_signer(std::move(signer)), m_exchange(std::move(exchange)), m_service(std::move(service))
{}

QByteArray TimeStampingSigner::signDetached(const QByteArray& content, QString* error) const
{
    const QByteArray signature = m_signer->signDetached(content, error);
    if (signature.isEmpty() || !m_problem.isEmpty()) {
        return signature;
    }
    QByteArray stamped;
    QString why;
    if (!AddSignatureTimeStamp(signature, m_exchange, &stamped, &why)) {
        m_problem =
            QCoreApplication::translate("TimeStampingSigner",
                                        "Штамп времени от службы %1 не получен: %2 Подпись сделана без штампа времени.")
                .arg(m_service, why);
        return signature;
    }
    return stamped;
}

QString TimeStampingSigner::subject() const
{
    return m_signer->subject();
}

int TimeStampingSigner::signatureSpace() const
{
    return m_signer->signatureSpace() + kTimeStampSpace;
}

QString TimeStampingSigner::problem() const
{
    return m_problem;
}

} // namespace qvx
