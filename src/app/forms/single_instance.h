// One program per user: a case file given to a second start (opened from the file manager, dropped on the
// launcher) opens in the program already running, handed over on a local socket of the user's own.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QLocalServer;

namespace qvx {

class SingleInstance : public QObject {
    Q_OBJECT

public:
    // How long a second start waits for the running program's answer before it opens a window of its own.
    static constexpr int kAnswerWaitMs = 1000;

    explicit SingleInstance(QObject* parent = nullptr);
    ~SingleInstance() override;

    // The socket: in the user's runtime folder, else the temporary folder under the user's number.
    static QString socketPath();

    // Hands a case file to the program that listens: true when it answered that it took it within `waitMs`; false
    // when none listens, or it did not answer (a program that hangs), so the caller opens its own window.
    static bool handOver(const QString& path, int waitMs = kAnswerWaitMs);

    // Listens for the case files later starts hand over; `open` gets each, after the start that sent it has its
    // answer. A socket left by a program that ended is taken over; false when another program listens.
    bool listen(std::function<void(const QString&)> open);

private:
    void accept();

    QLocalServer* m_server = nullptr;
    std::function<void(const QString&)> m_open;
};

} // namespace qvx
