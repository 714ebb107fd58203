// File dialogs of the program: one place that shows them, so that tests can answer them in advance.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace qvx {

class FileDialogs {
public:
    enum class Mode { Open, Save, Folder, OpenMany };
    // Given an answerer, no dialog is shown: it gets the mode, caption, folder and proposed name and returns
    // the chosen path (empty for Cancel; for OpenMany the paths, one a line).
    using Answerer =
        std::function<QString(Mode mode, const QString& caption, const QString& folder, const QString& proposed)>;
    static void setAnswerer(Answerer answerer);

    // The dialogs do not ask about overwriting: the callers ask their own question.
    static QString openFile(QWidget* parent, const QString& caption, const QString& folder, const QString& filter);
    // Several existing files; none for Cancel.
    static QStringList openFiles(QWidget* parent, const QString& caption, const QString& folder, const QString& filter);
    static QString saveFile(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                            const QString& proposedName, const QString& defaultSuffix);
    // An existing folder; empty for Cancel.
    static QString chooseFolder(QWidget* parent, const QString& caption, const QString& folder);
};

} // namespace qvx
