// File dialogs of the program: one place that shows them, so that tests can answer them in advance.
#include "widgets/file_dialog.h"

#include <QDir>
#include <QFileDialog>

namespace qvx {

namespace {

// The one answerer of the program, kept in a function-local static; it stays empty, and the real
// dialogs show, until setAnswerer gives one.
FileDialogs::Answerer& answerer()
{
    static FileDialogs::Answerer a;
    return a;
}

} // namespace

void FileDialogs::setAnswerer(Answerer a)
{
    // An empty function given here brings the real dialogs back, since every call tests the
    // answerer before using it.
    answerer() = std::move(a);
}

QString FileDialogs::openFile(QWidget* parent, const QString& caption, const QString& folder, const QString& filter)
{
    if (answerer()) {
        // The parent and filter never reach the answerer, and Open has no proposed name to pass.
        return answerer()(Mode::Open, caption, folder, QString());
    }
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

QStringList FileDialogs::openFiles(QWidget* parent, const QString& caption, const QString& folder,
                                   const QString& filter)
{
    if (answerer()) {
        // One answer with a path a line becomes the list: "a\nb\n" gives ["a", "b"], and an empty
        // answer gives no files.
        return answerer()(Mode::OpenMany, caption, folder, QString()).split(u'\n', Qt::SkipEmptyParts);
    }
    return QFileDialog::getOpenFileNames(parent, caption, folder, filter);
}

QString FileDialogs::saveFile(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                              const QString& proposedName, const QString& defaultSuffix)
{
    if (answerer()) {
        return answerer()(Mode::Save, caption, folder, proposedName);
    }
    QFileDialog dialog(parent, caption, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    // A name typed without a suffix gets this one: "report" with "pdf" is returned as
    // "report.pdf".
    dialog.setDefaultSuffix(defaultSuffix);
    dialog.selectFile(proposedName);
    // A cancelled dialog and an accepted one with nothing chosen both return an empty path, as an
    // answerer's Cancel does.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().first();
}

QString FileDialogs::chooseFolder(QWidget* parent, const QString& caption, const QString& folder)
{
    if (answerer()) {
        return answerer()(Mode::Folder, caption, folder, QString());
    }
    return QFileDialog::getExistingDirectory(parent, caption, folder);
}

} // namespace qvx
