// The run's bulletin: read at once, or on a worker thread while start-up goes on; every reader waits for it.
#include "bulletin/bulletin_source.h"

#include <QCoreApplication>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <new>
#include <mutex>
#include <thread>

namespace qvx {

struct BulletinSource::State {
    mutable std::mutex mutex;
    mutable std::condition_variable done;
    bool ready = true; // guarded by mutex
    std::atomic<int> percent{100};
    // Written by the worker before `ready` is set, read by others only after; never changed after.
    BulletinGroups groups;
    std::thread worker;

    ~State()
    {
        if (worker.joinable()) {
            worker.join();
        }
    }

    void wait() const
    {
        std::unique_lock lock(mutex);
        done.wait(lock, [this] { return ready; });
    }
};

BulletinSource::BulletinSource() : m_state(std::make_unique<State>()) {}

BulletinSource::BulletinSource(BulletinGroups groups) : m_state(std::make_unique<State>())
{
    m_state->groups = std::move(groups);
}

BulletinSource::BulletinSource(const BulletinSource& other) : m_state(std::make_unique<State>())
{
    m_state->groups = other.groups();
}

BulletinSource& BulletinSource::operator=(const BulletinSource& other)
{
    if (this != &other) {
        auto state = std::make_unique<State>();
        state->groups = other.groups();
        m_state = std::move(state);
    }
    return *this;
}

BulletinSource::BulletinSource(BulletinSource&& other) noexcept : m_state(std::move(other.m_state)) {}

BulletinSource& BulletinSource::operator=(BulletinSource&& other) noexcept
{
    if (this != &other) {
        m_state = std::move(other.m_state);
    }
    return *this;
}

BulletinSource::~BulletinSource() = default;

void BulletinSource::startLoading(bool ukr, const QString& key)
{
    // The program folder is looked up here, on the caller's thread; the worker only opens files.
    const BulletinFiles files = BulletinFiles::ofProgram(ukr);
    startLoading([files, ukr, key](
                     const std::function<void(int)>& progress) { return LoadBulletinFiles(files, ukr, key, progress); },
                 ukr);
}

void BulletinSource::startLoading(Loader loader, bool ukr)
{
    auto state = std::make_unique<State>();
    state->ready = false;
    state->percent = 0;
    State* s = state.get();
    s->worker = std::thread([s, loader = std::move(loader), ukr] {
        BulletinGroups groups;
        try {
            groups = loader([s](int percent) { s->percent.store(percent, std::memory_order_relaxed); });
        } catch (const std::bad_alloc&) {
            // Too little memory for the bulletin must not end the program: the browser tells it.
            groups = BulletinGroups();
            groups.Load.Loaded = true;
            groups.Load.Errors.append(
                QCoreApplication::translate("BulletinSource", "Не удалось прочитать бюллетень: не хватает памяти."));
        }
        {
            const std::lock_guard lock(s->mutex);
            s->groups = std::move(groups);
            s->ready = true;
        }
        s->percent = 100;
        s->done.notify_all();
    });
    // A reading that was running before is waited for when its state goes.
    m_state = std::move(state);
}

bool BulletinSource::isReady() const
{
    if (!m_state) {
        return true;
    }
    const std::lock_guard lock(m_state->mutex);
    return m_state->ready;
}

int BulletinSource::progress() const
{
    return m_state ? m_state->percent.load(std::memory_order_relaxed) : 100;
}

bool BulletinSource::waitFor(int milliseconds) const
{
    if (!m_state) {
        return true;
    }
    if (milliseconds < 0) {
        m_state->wait();
        return true;
    }
    std::unique_lock lock(m_state->mutex);
    return m_state->done.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return m_state->ready; });
}

const BulletinGroups& BulletinSource::groups() const
{
    static const BulletinGroups kNone;
    if (!m_state) {
        return kNone;
    }
    m_state->wait();
    return m_state->groups;
}

BulletinGroups& BulletinSource::groups()
{
    if (!m_state) {
        m_state = std::make_unique<State>();
    }
    m_state->wait();
    return m_state->groups;
}

} // namespace qvx
