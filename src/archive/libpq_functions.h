// The functions of libpq the archive calls itself, from the library loaded when first needed: the program starts
// without libpq and what it draws in (TLS, Kerberos, LDAP); Qt's PostgreSQL driver loads the same library when it
// connects.
#pragma once

#include <libpq-fe.h>

namespace qvx {

struct LibpqFunctions {
    decltype(&PQconninfoParse) conninfoParse = nullptr;
    decltype(&PQconninfoFree) conninfoFree = nullptr;
    decltype(&PQfreemem) freemem = nullptr;
    decltype(&PQsocket) socket = nullptr;
    bool loaded() const { return conninfoParse && conninfoFree && freemem && socket; }
};

// libpq's functions (libpq.so.5, Debian's libpq5), loaded once; loaded() is false when the library is missing.
const LibpqFunctions& Libpq();

} // namespace qvx
