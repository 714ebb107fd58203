// Indexing the archive's folders on a worker thread of its own, with its progress and its outcome as signals.
#include "archive/archive_indexer.h"

namespace qvx {

ArchiveIndexer::ArchiveIndexer(QObject* parent) : QObject(parent)
{
    qRegisterMetaType<qvx::IndexStats>("qvx::IndexStats");
}

ArchiveIndexer::~ArchiveIndexer()
{
    if (m_thread) {
        m_cancel = true;
        m_thread->wait();
        delete m_thread;
    }
}

bool ArchiveIndexer::isRunning() const
{
    return m_thread && m_thread->isRunning();
}

bool ArchiveIndexer::start(const ArchiveLocation& location, const QStringList& folders, const CaseReading& reading)
{
    if (isRunning()) {
        return false;
    }
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
    }
    m_cancel = false;
    m_thread = QThread::create([this, location, folders, reading] {
        CaseIndex index;
        IndexStats stats;
        if (!index.open(location)) {
            emit finished(false, stats, index.errorString(), QString());
            return;
        }
        int shown = -1;
        const bool ok = index.indexFolders(folders, reading, &stats, [this, &shown](int done, int total) {
            // A signal every few files is enough for a progress bar.
            if (done == total || done - shown >= 25) {
                shown = done;
                emit progress(done, total);
            }
            return !m_cancel.load();
        });
        emit finished(ok, stats, ok ? QString() : index.errorString(), index.notice());
    });
    m_thread->setObjectName(QStringLiteral("archive indexing"));
    m_thread->start(QThread::LowPriority);
    return true;
}

} // namespace qvx
