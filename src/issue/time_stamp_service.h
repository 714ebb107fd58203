// A time-stamp service reached over HTTP or HTTPS (the RFC 3161 transport): the query POSTed as
// application/timestamp-query, the answer read back within a time limit.
#pragma once

#include "issue/time_stamp.h"

#include <QUrl>

namespace qvx {

// How long a service has to answer, milliseconds.
inline constexpr int kTimeStampTimeoutMs = 15000;

// The exchange with the service at `url` (http or https), through Qt Network; each call waits for the answer in
// an event loop that takes no user input, at most `timeoutMs`.
TimeStampExchange HttpTimeStampExchange(const QUrl& url, int timeoutMs = kTimeStampTimeoutMs);

} // namespace qvx
