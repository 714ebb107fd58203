// Indexing the archive's folders on a worker thread of its own, with its progress and its outcome as signals.
#pragma once

#include "archive/case_index.h"

#include <QObject>
#include <QPointer>
#include <QThread>

#include <atomic>

namespace qvx {

class ArchiveIndexer : public QObject {
    Q_OBJECT

public:
    explicit ArchiveIndexer(QObject* parent = nullptr);
    // Stops a run still going (the rows written so far stay) and waits for its thread.
    ~ArchiveIndexer() override;

    // Starts indexing the folders into the index at the location, on its own connection; false when a run is
    // still going.
    bool start(const ArchiveLocation& location, const QStringList& folders, const CaseReading& reading);
    bool isRunning() const;
    // Asks the run to stop after the file it reads.
    void cancel() { m_cancel = true; }

signals:
    // Files read so far of those to read.
    void progress(int done, int total);
    // The run ended: `ok` false with `error` when the index could not be opened or written; `notice` tells of an
    // index put aside and made anew.
    void finished(bool ok, const qvx::IndexStats& stats, const QString& error, const QString& notice);

private:
    QPointer<QThread> m_thread;
    std::atomic_bool m_cancel = false;
};

} // namespace qvx
