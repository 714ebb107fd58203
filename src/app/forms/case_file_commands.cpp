// The main window's case-file commands: "Сохранить", "Сохранить как…", "Загрузить", the question about unsaved
// changes, and the check that nobody else changed the case's file in between.
#include "app/forms/case_file_commands.h"

#include "app/forms/main_window.h"
#include "case/case_document.h"
#include "case/case_file.h"
#include "platform/case_file_lock.h"
#include "platform/case_folder.h"
#include "platform/desktop_recent.h"
#include "platform/user_settings.h"
#include "reference/run_state.h"
#include "report/introduction.h"
#include "valuation/increase_decrease.h"
#include "valuation/market_value.h"
#include "widgets/file_dialog.h"
#include "widgets/message_box.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qvx {

namespace {

QString caseFilter()
{
    return QCoreApplication::translate("qvx::MainWindow", "Сохраненные заключения (*.exp)");
}

// The folder the case-file dialogs start in: the one last used, else the user's case folder (created with the
// sample cases when it is not there), else the home folder.
QString caseFolder()
{
    const QString prepared = PrepareCaseFolder();
    if (const QString last = LastCaseFolder(); !last.isEmpty()) {
        return last;
    }
    return prepared.isEmpty() ? QDir::homePath() : prepared;
}

QByteArray fileDigest(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return QByteArray();
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result();
}

// Whether the file may be replaced in place: the user may write it (by its permission bits, too: a file made
// read-only stays so even for a user the system would let through) and its folder, where the new content is
// written first.
bool writableInPlace(const QFileInfo& file)
{
    // The bits themselves: Qt's WriteUser says what the system lets this user do, which for root is everything.
    constexpr QFileDevice::Permissions kWrite =
        QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return file.isWritable() && (file.permissions() & kWrite) && QFileInfo(file.absolutePath()).isWritable();
}

} // namespace

CaseFileCommands::CaseFileCommands(MainWindow& window)
    : QObject(&window), m_window(window), m_run(window.run()), m_case(window.run().Case)
{
    connect(&m_case, &CaseDocument::fileNameChanged, this, [this] { stampFile(); });
}

QString CaseFileCommands::problemTitle() const
{
    return QCoreApplication::translate("qvx::MainWindow", "Возникла проблема...");
}

QString CaseFileCommands::questionTitle() const
{
    return QCoreApplication::translate("qvx::MainWindow", "Вопрос");
}

void CaseFileCommands::stampFile()
{
    m_stamp = DiskStamp();
    const QString path = m_case.fileName();
    if (!path.isEmpty()) {
        const QFileInfo file(path);
        m_stamp.size = file.size();
        m_stamp.modified = file.lastModified();
        m_stamp.digest = fileDigest(path);
    }
}

bool CaseFileCommands::fileChangedOnDisk() const
{
    if (m_stamp.size < 0) {
        return false;
    }
    // By content: another program may write the same number of bytes within the file system's time resolution.
    // Touched but the same bytes (copied back, synchronised) is nothing of another program's to lose.
    return fileDigest(m_case.fileName()) != m_stamp.digest;
}

bool CaseFileCommands::maybeSaveChanges()
{
    if (!m_window.isModified()) {
        return true;
    }
    const QMessageBox::StandardButton answer =
        MessageBoxes::show(&m_window, QMessageBox::Question, questionTitle(),
                           QCoreApplication::translate("qvx::MainWindow", "Сохранить изменения?"),
                           QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Yes) {
        return save();
    }
    return answer == QMessageBox::No;
}

bool CaseFileCommands::save()
{
    const QString path = m_case.fileName();
    if (path.isEmpty()) {
        return saveAs();
    }
    const QFileInfo file(path);
    const QString shown = QDir::toNativeSeparators(path);
    if (!file.exists()) {
        MessageBoxes::warning(&m_window, problemTitle(),
                              QCoreApplication::translate("qvx::MainWindow",
                                                          "Файл \"%1\" не найден: его удалили или переместили. "
                                                          "Укажите, куда сохранить заключение.")
                                  .arg(shown));
        return saveAs();
    }
    if (!writableInPlace(file)) {
        const QString why =
            QFileInfo(file.absolutePath()).isWritable()
                ? QCoreApplication::translate("qvx::MainWindow", "Файл \"%1\" доступен только для чтения.").arg(shown)
                : QCoreApplication::translate("qvx::MainWindow", "Папка \"%1\" закрыта для записи.")
                      .arg(QDir::toNativeSeparators(file.absolutePath()));
        MessageBoxes::warning(
            &m_window, problemTitle(),
            why + u' ' + QCoreApplication::translate("qvx::MainWindow", "Укажите, куда сохранить заключение."));
        return saveAs();
    }
    // Another program that changes the file now is waited for; the file is checked and written under the lock.
    CaseFileLock lock(path);
    if (QString busy; !lock.lock(&busy)) {
        MessageBoxes::error(&m_window, problemTitle(), busy);
        return false;
    }
    if (fileChangedOnDisk()) {
        const QMessageBox::StandardButton answer = MessageBoxes::ask(
            &m_window, QMessageBox::Warning, questionTitle(),
            QCoreApplication::translate("qvx::MainWindow",
                                        "Файл \"%1\" изменен другой программой после того, как заключение было "
                                        "открыто или сохранено. Заменить его этим заключением?")
                .arg(shown),
            {{QMessageBox::SaveAll, QCoreApplication::translate("qvx::MainWindow", "Сохранить как…")},
             {QMessageBox::Save, QCoreApplication::translate("qvx::MainWindow", "Заменить")},
             {QMessageBox::Cancel, QCoreApplication::translate("qvx::MainWindow", "Отмена")}});
        if (answer == QMessageBox::SaveAll) {
            lock.unlock();
            return saveAs();
        }
        if (answer != QMessageBox::Save) {
            return false;
        }
    }
    return write(path, &lock);
}

bool CaseFileCommands::saveAs()
{
    // The folder of the case's own file; a new case starts where cases were saved last.
    const QString current = m_case.fileName();
    const QString folder = current.isEmpty() ? caseFolder() : QFileInfo(current).absolutePath();
    QString proposed = ProposedCaseFileName(m_case.state());
    for (;;) {
        QString path =
            FileDialogs::saveFile(&m_window, QCoreApplication::translate("qvx::MainWindow", "Сохранить заключение"),
                                  folder, caseFilter(), QDir(folder).filePath(proposed), QStringLiteral("exp"));
        if (path.isEmpty()) {
            return false;
        }
        if (QFileInfo(path).suffix().isEmpty()) {
            path += QStringLiteral(".exp");
        }
        if (QFileInfo::exists(path)) {
            const QMessageBox::StandardButton answer = MessageBoxes::show(
                &m_window, QMessageBox::Information,
                QCoreApplication::translate("qvx::MainWindow", "Возникла проблема...", "overwrite question"),
                QCoreApplication::translate("qvx::MainWindow", "Файл с ТАКИМ именем уже существует.\nПЕРЕЗАПИСАТЬ?"),
                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            if (answer == QMessageBox::No) {
                proposed = QFileInfo(path).fileName();
                continue;
            }
            if (answer != QMessageBox::Yes) {
                return false;
            }
        }
        return write(path);
    }
}

bool CaseFileCommands::write(const QString& path, CaseFileLock* held)
{
    // One writer of the file at a time: another program that changes it is waited for, a while.
    CaseFileLock own(path);
    QString error;
    if (held == nullptr && !own.lock(&error)) {
        MessageBoxes::error(&m_window, problemTitle(), error);
        return false;
    }
    const QByteArray document = m_window.documentBytes();
    const QByteArray lastBuild = m_window.lastBuild();
    const CaseState& c = m_case.state();
    if (!WriteCase(path, c, StoredResultsOf(c), &document, m_run.Settings.Keys.cases, &error,
                   lastBuild.isEmpty() ? nullptr : &lastBuild)) {
        MessageBoxes::error(&m_window, problemTitle(), error);
        return false;
    }
    m_case.setFileName(path);
    // The same name written again is another file on disk.
    stampFile();
    m_window.markSaved();
    RememberCaseFolder(path);
    noteRecent(path);
    m_window.showStatus(QCoreApplication::translate("qvx::MainWindow", "Заключение сохранено в файл %1")
                            .arg(QDir::toNativeSeparators(m_case.fileName()).toHtmlEscaped()));
    emit saved(path);
    return true;
}

bool CaseFileCommands::writeIssued(const CaseState& issued, QString* error)
{
    const QString path = m_case.fileName();
    CaseFileLock lock(path);
    if (!lock.lock(error)) {
        return false;
    }
    const QByteArray document = m_window.documentBytes();
    const QByteArray lastBuild = m_window.lastBuild();
    if (!WriteCase(path, issued, StoredResultsOf(issued), &document, m_run.Settings.Keys.cases, error,
                   lastBuild.isEmpty() ? nullptr : &lastBuild)) {
        return false;
    }
    m_case.commit(issued);
    stampFile();
    m_window.markSaved();
    emit saved(path);
    return true;
}

bool CaseFileCommands::open()
{
    if (!maybeSaveChanges()) {
        return false;
    }
    const QString path = FileDialogs::openFile(
        &m_window, QCoreApplication::translate("qvx::MainWindow", "Открыть заключение"), caseFolder(), caseFilter());
    if (path.isEmpty()) {
        return false;
    }
    RememberCaseFolder(path);
    return openFile(path);
}

bool CaseFileCommands::openRecent(const QString& path)
{
    if (!maybeSaveChanges()) {
        return false;
    }
    return openFile(path);
}

void CaseFileCommands::noteRecent(const QString& path)
{
    RememberRecentCase(path);
    // The desktop's list is a courtesy: a bookmark file that does not read is the desktop's business, never the
    // user's question.
    AddDesktopRecentFile(path, QStringLiteral("application/x-quorvex-case"));
}

bool CaseFileCommands::openFile(const QString& path)
{
    const bool ukr = m_run.Settings.Ukr;
    const QString key = m_run.Settings.Keys.cases;
    CaseState loaded;
    ReadCaseResult result;
    QString error;
    bool ok = ReadCase(path, key, ukr, loaded, &result, &error);
    // A file changed after it was written never opens silently: asked, what still reads becomes a new case, unsaved
    // and tied to no file.
    const bool salvage = !ok && result.damaged;
    if (salvage) {
        if (!MessageBoxes::yesNo(&m_window, problemTitle(),
                                 QCoreApplication::translate("qvx::MainWindow",
                                                             "Файл \"%1\" поврежден: его содержимое изменилось "
                                                             "после записи.\nОткрыть то, что в нем еще читается, как "
                                                             "новое несохраненное заключение?")
                                     .arg(QDir::toNativeSeparators(path)))) {
            return false;
        }
        ok = ReadCase(path, key, ukr, loaded, &result, &error, CaseDamage::Salvage);
    }
    if (!ok) {
        MessageBoxes::error(&m_window, problemTitle(), error);
        return false;
    }
    // The document comes first: a conclusion that does not read leaves everything as it was.
    MainWindow::LoadedDocument document;
    if (!m_window.readDocument(result, loaded.Photos, salvage, path, &document, &error)) {
        MessageBoxes::error(&m_window, problemTitle(), error);
        return false;
    }
    // Everything read: the values the file does not keep follow from those it keeps, then the case is replaced.
    AfterCaseLoaded(loaded);
    // The Дз rows are not in the file: they come back from the settings as the Дз dialog would write them.
    RebuildDsAfterLoad(loaded, LoadDsReference(ukr), ukr, m_run.Reference.Dictionary);
    // The first signer is the case's expert, within the experts listed.
    TakeLoadedExpert(loaded, m_run.Reference.ExpertTable);
    m_case.replace(loaded, salvage ? QString() : path);
    m_window.showLoadedDocument(document);
    if (salvage) {
        m_window.markUnsaved();
        if (!result.leftOut.isEmpty()) {
            MessageBoxes::information(&m_window, QCoreApplication::translate("qvx::MainWindow", "Внимание"),
                                      result.leftOut);
        }
        return true;
    }
    m_window.markSaved();
    noteRecent(path);
    m_window.showStatus(QCoreApplication::translate("qvx::MainWindow", "Открыто заключение %1")
                            .arg(QDir::toNativeSeparators(m_case.fileName()).toHtmlEscaped()));
    if (!document.lastBuildError.isEmpty()) {
        MessageBoxes::information(&m_window, QCoreApplication::translate("qvx::MainWindow", "Внимание"),
                                  document.lastBuildError);
    }
    if (document.foreign) {
        MessageBoxes::information(&m_window, QCoreApplication::translate("qvx::MainWindow", "Внимание"),
                                  QCoreApplication::translate("qvx::MainWindow",
                                                              "Текст заключения в этом файле записан в другом формате "
                                                              "и не загружен; постройте заключение заново."));
    }
    return true;
}

} // namespace qvx
