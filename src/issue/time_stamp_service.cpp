// A time-stamp service reached over HTTP or HTTPS (the RFC 3161 transport): the query POSTed as
// application/timestamp-query, the answer read back within a time limit.
#include "issue/time_stamp_service.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <memory>

namespace qvx {

namespace {

// A time-stamp answer is a few kilobytes; anything much larger is not one.
constexpr qint64 kLargestAnswer = 256 * 1024;

} // namespace

// Returns a lambda that keeps its own copies of the URL and the time limit. Each call builds its
// own network manager, request, loop and timer, so no state carries from one call to the next and
// nothing outlives a call.
TimeStampExchange HttpTimeStampExchange(const QUrl& url, int timeoutMs)
{
    return [url, timeoutMs](const QByteArray& query, QString* error) {
        // Every failure path goes through here. It sets *error only when a pointer was given and
        // returns an empty array, which is how callers tell a failure from an answer.
        const auto fail = [&](const QString& why) {
            if (error) {
                *error = why;
            }
            return QByteArray();
        };
        QNetworkAccessManager manager;
        QNetworkRequest request(url);
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/timestamp-query"));
        request.setRawHeader("Accept", "application/timestamp-reply");
        // The reply is declared after the manager, so the unique_ptr deletes it before the manager
        // is destroyed when the lambda returns.
        const std::unique_ptr<QNetworkReply> reply(manager.post(request, query));
        bool timedOut = false;
        bool tooLarge = false;
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        // The flag is set before abort(). Abort makes the reply emit finished, which quits the
        // loop, so afterwards only this flag tells a timeout apart from a network error.
        QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
            timedOut = true;
            reply->abort();
        });
        // Counts the bytes received so far. Past 262144 bytes the download is cut off at the first
        // progress signal over the limit; a 300 KiB page, for example, never gets read.
        QObject::connect(reply.get(), &QNetworkReply::downloadProgress, &loop, [&](qint64 received, qint64) {
            if (received > kLargestAnswer) {
                tooLarge = true;
                reply->abort();
            }
        });
        QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        timer.start(timeoutMs);
        // The post may already have finished before the loop starts. Exec would then wait for a
        // finished signal that has already come, until the timer ran out.
        if (!reply->isFinished()) {
            // A window stays drawn meanwhile, and takes no clicks or keys.
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        }
        timer.stop();
        if (timedOut) {
            // The seconds come from integer division: 15000 gives 15, and 1500 gives 1.
            return fail(QCoreApplication::translate("TimeStamp", "служба не ответила за %1 с.").arg(timeoutMs / 1000));
        }
        if (tooLarge) {
            return fail(QCoreApplication::translate("TimeStamp", "ответ не является ответом службы штампов времени."));
        }
        // A status of 0 means no HTTP answer came at all. An error with a real status, such as
        // 404, falls through and is reported by its code instead.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() != QNetworkReply::NoError && status == 0) {
            return fail(QCoreApplication::translate("TimeStamp", "служба недоступна (%1).").arg(reply->errorString()));
        }
        // Only 200 is accepted: 204 or 302, for example, fail here with their code.
        if (status != 200) {
            return fail(QCoreApplication::translate("TimeStamp", "служба ответила кодом HTTP %1.").arg(status));
        }
        const QByteArray answer = reply->readAll();
        return answer.isEmpty() ? fail(QCoreApplication::translate("TimeStamp", "служба не прислала ответа.")) : answer;
    };
}

} // namespace qvx
