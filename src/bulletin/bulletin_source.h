// The run's bulletin: read at once, or on a worker thread while start-up goes on; every reader waits for it.
#pragma once

#include "bulletin/bulletin_groups.h"

#include <functional>
#include <memory>

namespace qvx {

// Holds the bulletin groups of the run. They are either there from the start (given, or read at once) or being
// read on a worker thread; whoever reads them waits until they are there, and from then on they never change.
// The worker touches nothing but its files and the groups it hands over, so no reader can see half a bulletin.
class BulletinSource {
public:
    // Reads the groups, telling how far it has come (0 ... 100); runs on the worker thread.
    using Loader = std::function<BulletinGroups(const std::function<void(int percent)>& progress)>;

    // No bulletin (nothing loaded).
    BulletinSource();
    // The groups, there at once.
    BulletinSource(BulletinGroups groups); // NOLINT(google-explicit-constructor): assigning read groups
    // A copy waits for the other's groups.
    BulletinSource(const BulletinSource& other);
    BulletinSource& operator=(const BulletinSource& other);
    BulletinSource(BulletinSource&& other) noexcept;
    BulletinSource& operator=(BulletinSource&& other) noexcept;
    // Waits for a reading still running.
    ~BulletinSource();

    // Starts reading the program's bulletin files on a worker thread; the paths are resolved here.
    void startLoading(bool ukr, const QString& key);
    // Starts any reading on a worker thread (tests give a reading they hold back).
    void startLoading(Loader loader, bool ukr);

    bool isReady() const;
    // How far the reading has come, percent.
    int progress() const;
    // Waits at most `milliseconds` (-1: as long as it takes); true when the groups are there.
    bool waitFor(int milliseconds) const;
    // The groups, once they are there (waits).
    const BulletinGroups& groups() const;
    BulletinGroups& groups();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace qvx
