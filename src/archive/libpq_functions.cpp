// The functions of libpq the archive calls itself, from the library loaded when first needed: the program starts
// without libpq and what it draws in (TLS, Kerberos, LDAP); Qt's PostgreSQL driver loads the same library when it
// connects.
#include "archive/libpq_functions.h"

#include <QLibrary>

namespace qvx {

const LibpqFunctions& Libpq()
{
    static const LibpqFunctions functions = [] {
        LibpqFunctions f;
        // Kept loaded for the run: its functions are called while the driver holds its connections.
        static QLibrary library(QStringLiteral("pq"), 5);
        if (library.load()) {
            f.conninfoParse = reinterpret_cast<decltype(f.conninfoParse)>(library.resolve("PQconninfoParse"));
            f.conninfoFree = reinterpret_cast<decltype(f.conninfoFree)>(library.resolve("PQconninfoFree"));
            f.freemem = reinterpret_cast<decltype(f.freemem)>(library.resolve("PQfreemem"));
            f.socket = reinterpret_cast<decltype(f.socket)>(library.resolve("PQsocket"));
        }
        return f;
    }();
    return functions;
}

} // namespace qvx
