// The desktop's documents folder of a test: a temporary folder named as the desktop names it.
#pragma once

#include <QByteArray>
#include <QString>

namespace qvx::test {

// The desktop's documents folder in a temporary folder while it lives, named as the desktop names it (a
// user-dirs.dirs in a configuration folder of its own, XDG_CONFIG_HOME): the case folder the program makes goes
// there. The folder itself is not created.
class TemporaryDocuments {
public:
    TemporaryDocuments();
    ~TemporaryDocuments();
    TemporaryDocuments(const TemporaryDocuments&) = delete;
    TemporaryDocuments& operator=(const TemporaryDocuments&) = delete;
    // The documents folder ("Документы" in the temporary folder).
    QString documents() const;
    // The program's case folder in it.
    QString caseFolder() const { return documents() + QStringLiteral("/Quorvex"); }

private:
    QString m_dir;
    QByteArray m_previous;
};

} // namespace qvx::test
