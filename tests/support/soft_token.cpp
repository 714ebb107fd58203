// A SoftHSM2 token for the signing tests: its own configuration and token folder, the expert's key and certificate
// put on it with softhsm2-util and OpenSC's pkcs11-tool.
#include "support/soft_token.h"

#include "support/test_support.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace qvx::test {

QString softTokenModule()
{
    // A fixed path; no other install location is tried.
    return QStringLiteral("/usr/lib/softhsm/libsofthsm2.so");
}

bool softTokenToolsPresent()
{
    // Each of the three tools must be present, or the signing tests have nothing to run against.
    return QFileInfo::exists(softTokenModule()) &&
           !QStandardPaths::findExecutable(QStringLiteral("softhsm2-util")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("pkcs11-tool")).isEmpty();
}

QProcessEnvironment softTokenEnvironment(const QString& folder)
{
    // The configuration keeps the tokens as files in `folder`'s "tokens" directory; the returned
    // environment holds only SOFTHSM2_CONF, and `run` merges it over the system environment.
    QDir().mkpath(folder + QStringLiteral("/tokens"));
    writeFile(folder + QStringLiteral("/softhsm2.conf"),
              "directories.tokendir = " + folder.toUtf8() + "/tokens\nobjectstore.backend = file\n");
    QProcessEnvironment env;
    env.insert(QStringLiteral("SOFTHSM2_CONF"), folder + QStringLiteral("/softhsm2.conf"));
    return env;
}

bool makeSoftToken(const QProcessEnvironment& env, const QString& keyPem, const QString& certPem, const QString& label,
                   const QString& pin)
{
    const auto run = [&](const QString& program, const QStringList& args) {
        QProcess p;
        QProcessEnvironment all = QProcessEnvironment::systemEnvironment();
        all.insert(env);
        p.setProcessEnvironment(all);
        p.start(program, args);
        // Waits up to 60000 ms; success needs a normal exit with code 0, and stderr is printed
        // otherwise.
        p.waitForFinished(60000);
        const bool ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        if (!ok) {
            qWarning("%s: %s", qPrintable(program), p.readAllStandardError().constData());
        }
        return ok;
    };
    // The converted key and certificate are written next to their inputs, with ".pk8" and ".der"
    // added to the names.
    const QString pk8 = keyPem + QStringLiteral(".pk8");
    const QString der = certPem + QStringLiteral(".der");
    // The && chain stops at the first failing tool. The order is: init the token, convert the key
    // to unencrypted PKCS#8, import it, convert the certificate to DER, then write it with the
    // same label and id 01 so the key and the certificate form a pair.
    return run(QStringLiteral("softhsm2-util"),
               {"--init-token", "--free", "--label", "expert", "--pin", pin, "--so-pin", "5678"}) &&
           run(QStringLiteral("openssl"), {"pkcs8", "-topk8", "-nocrypt", "-in", keyPem, "-out", pk8}) &&
           run(QStringLiteral("softhsm2-util"),
               {"--import", pk8, "--token", "expert", "--label", label, "--id", "01", "--pin", pin}) &&
           run(QStringLiteral("openssl"), {"x509", "-in", certPem, "-outform", "DER", "-out", der}) &&
           run(QStringLiteral("pkcs11-tool"), {"--module", softTokenModule(), "--login", "--pin", pin, "--write-object",
                                               der, "--type", "cert", "--label", label, "--id", "01"});
}

} // namespace qvx::test
