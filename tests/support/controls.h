// Finding a window's controls the way the user and the accessibility bus know them: by their object names.
#pragma once

#include <QAction>
#include <QObject>
#include <QString>
#include <QTest>

namespace qvx::test {

// The child of `window` of type T with the object name `name`; fails the current test (and returns nullptr) when
// there is none, or more than one, so a renamed control is caught where it is used.
template <typename T> T* control(const QObject* window, const QString& name)
{
    const QList<T*> found = window->findChildren<T*>(name);
    if (found.size() != 1) {
        QTest::qFail(qPrintable(QStringLiteral("%1 controls of %2 named \"%3\"")
                                    .arg(found.size())
                                    .arg(QString::fromLatin1(window->metaObject()->className()), name)),
                     __FILE__, __LINE__);
        return nullptr;
    }
    return found.first();
}

template <typename T> T* control(const QObject* window, const char* name)
{
    return control<T>(window, QString::fromLatin1(name));
}

template <typename T> T* control(const QObject& window, const QString& name)
{
    return control<T>(&window, name);
}

template <typename T> T* control(const QObject& window, const char* name)
{
    return control<T>(&window, QString::fromLatin1(name));
}

// A window's action (toolbar button, menu item) by its object name.
inline QAction* action(const QObject* window, const char* name)
{
    return control<QAction>(window, name);
}

inline QAction* action(const QObject& window, const char* name)
{
    return control<QAction>(&window, name);
}

} // namespace qvx::test
