// Case files handed to the program from outside: named on the command line (the launcher's %f, "Open with")
// or dropped onto the window.
#include "app/forms/case_opening.h"

#include "app/forms/main_window.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace qvx {

QString CaseFileFromArguments(const QStringList& arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a.isEmpty() || a.startsWith(u'-')) {
            continue;
        }
        const QUrl url(a);
        const QString path = url.isLocalFile() ? url.toLocalFile() : a;
        return QFileInfo(path).absoluteFilePath();
    }
    return QString();
}

QString DroppedCaseFile(const QUrl& url)
{
    if (!url.isLocalFile()) {
        return QString();
    }
    const QString path = url.toLocalFile();
    return QFileInfo(path).suffix().compare(QLatin1String("exp"), Qt::CaseInsensitive) == 0 ? path : QString();
}

bool OpenCaseFromOutside(MainWindow& window, const QString& path)
{
    if (!window.maybeSaveChanges()) {
        return false;
    }
    return window.loadCaseFile(path);
}

namespace {

QString caseFileOf(const QMimeData* data)
{
    if (!data || !data->hasUrls() || data->urls().size() != 1) {
        return QString();
    }
    return DroppedCaseFile(data->urls().constFirst());
}

// Takes the drag and drop events of case files before the editor (which would insert the file's name as text).
class CaseDropFilter : public QObject {
public:
    CaseDropFilter(MainWindow& window) : QObject(&window), m_window(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (caseFileOf(drag->mimeData()).isEmpty()) {
                break;
            }
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const QString path = caseFileOf(drop->mimeData());
            if (path.isEmpty()) {
                break;
            }
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
            // The drag's source waits for the drop to end: the questions and the loading come after it.
            QMetaObject::invokeMethod(
                &m_window, [window = &m_window, path] { OpenCaseFromOutside(*window, path); }, Qt::QueuedConnection);
            return true;
        }
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    MainWindow& m_window;
};

} // namespace

void AcceptCaseDrops(MainWindow& window)
{
    auto* filter = new CaseDropFilter(window);
    window.setAcceptDrops(true);
    window.installEventFilter(filter);
    if (QWidget* editorArea = window.editor() ? window.editor()->viewport() : nullptr) {
        editorArea->installEventFilter(filter);
    }
}

} // namespace qvx
