// Driving modal windows from a test: the test starts what opens them, these act on each as it comes up.
#pragma once

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <utility>

namespace qvx::test {

// Runs `act`; the modal dialog of class D it opens is handed to `answer`, which closes it. False when no such
// dialog opened.
template <typename D> bool withDialog(const std::function<void()>& act, const std::function<void(D*)>& answer)
{
    bool seen = false;
    QObject guard; // a look that has not come by the end goes with it
    QTimer::singleShot(0, &guard, [&] {
        if (auto* d = qobject_cast<D*>(QApplication::activeModalWidget())) {
            seen = true;
            answer(d);
        }
    });
    act();
    QApplication::processEvents();
    return seen;
}

// Drives the modal windows as they come up: each step waits until the active modal window is of its class and
// then acts on it; its act runs from a fresh single-shot timer, so a window it opens is driven too.
class ModalScript {
public:
    using Act = std::function<void(QWidget*)>;
    ModalScript& then(const char* className, Act act)
    {
        m_steps.append({QString::fromLatin1(className), std::move(act)});
        return *this;
    }
    ModalScript() { schedule(); }
    ~ModalScript() { *m_alive = false; }
    bool finished() const { return m_steps.isEmpty(); }
    QString waitingFor() const { return m_steps.isEmpty() ? QString() : m_steps.front().first; }

private:
    void schedule()
    {
        QTimer::singleShot(10, [this, alive = m_alive] {
            if (!*alive) {
                return;
            }
            schedule();
            QWidget* modal = QApplication::activeModalWidget();
            if (m_steps.isEmpty() || !modal || !modal->isVisible() || modal == m_acting) {
                return;
            }
            if (QString::fromLatin1(modal->metaObject()->className()) != m_steps.front().first) {
                return;
            }
            Act act = m_steps.takeFirst().second;
            m_acting = modal;
            QTimer::singleShot(0, modal, [this, alive = m_alive, modal, act] {
                act(modal);
                if (*alive) {
                    m_acting = nullptr;
                }
            });
        });
    }

    QList<QPair<QString, Act>> m_steps;
    QPointer<QWidget> m_acting;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// Drives the modal windows that come up while the test's action runs: `step` sees each one that is active and
// returns true when it has finished its work there. Every call is a fresh single-shot timer, so a window opened
// from within a step is driven too.
class ModalDriver {
public:
    explicit ModalDriver(std::function<bool(QWidget*)> step) : m_step(std::move(step)) { schedule(); }
    ~ModalDriver() { stop(); }
    void stop() { *m_alive = false; }

private:
    void schedule()
    {
        QTimer::singleShot(20, [this, alive = m_alive] {
            if (!*alive) {
                return;
            }
            schedule();
            if (QWidget* modal = QApplication::activeModalWidget(); modal && !m_done.contains(modal)) {
                if (m_step(modal)) {
                    m_done.append(modal);
                }
            }
        });
    }

    std::function<bool(QWidget*)> m_step;
    QList<QPointer<QWidget>> m_done;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace qvx::test
