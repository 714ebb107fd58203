// The desktop's documents folder of a test: a temporary folder named as the desktop names it.
#include "support/temporary_documents.h"

#include "support/test_support.h"

#include <QDir>
#include <QTemporaryDir>

namespace qvx::test {

TemporaryDocuments::TemporaryDocuments() : m_previous(qgetenv("XDG_CONFIG_HOME"))
{
    QTemporaryDir dir;
    dir.setAutoRemove(false);
    m_dir = dir.path();
    QDir(m_dir).mkpath(QStringLiteral("config"));
    writeFile(m_dir + QStringLiteral("/config/user-dirs.dirs"),
              "# written by the test, as xdg-user-dirs-update writes it\nXDG_DOCUMENTS_DIR=\"" + documents().toUtf8() +
                  "\"\n");
    qputenv("XDG_CONFIG_HOME", (m_dir + QStringLiteral("/config")).toLocal8Bit());
}

TemporaryDocuments::~TemporaryDocuments()
{
    qputenv("XDG_CONFIG_HOME", m_previous);
    QDir(m_dir).removeRecursively();
}

QString TemporaryDocuments::documents() const
{
    return m_dir + QStringLiteral("/Документы");
}

} // namespace qvx::test
