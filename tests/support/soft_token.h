// A SoftHSM2 token for the signing tests: its own configuration and token folder, the expert's key and certificate
// put on it with softhsm2-util and OpenSC's pkcs11-tool.
#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace qvx::test {

// SoftHSM2's PKCS#11 module as Debian installs it.
QString softTokenModule();
// Whether SoftHSM2 and pkcs11-tool are installed.
bool softTokenToolsPresent();
// SOFTHSM2_CONF pointing at a configuration in `folder` whose tokens live in its "tokens" (both made).
QProcessEnvironment softTokenEnvironment(const QString& folder);
// A token labelled "expert" with user PIN `pin` under `env`, holding the private key `keyPem` (a PEM file) and the
// certificate `certPem` (PEM) both as `label` with id 01; false (a warning printed) when a tool fails.
bool makeSoftToken(const QProcessEnvironment& env, const QString& keyPem, const QString& certPem, const QString& label,
                   const QString& pin);

} // namespace qvx::test
