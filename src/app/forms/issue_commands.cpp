// The main window's issue commands: "Выдать заключение…", "Изменить (новая версия)" and "История версий…".
#include "app/forms/issue_commands.h"

#include "app/forms/case_file_commands.h"
#include "app/forms/main_window.h"
#include "case/case_document.h"
#include "issue/conclusion_issue.h"
#include "issue/document_signer.h"
#include "issue/forms/issue_dialog.h"
#include "issue/forms/issue_history_dialog.h"
#include "issue/time_stamp_service.h"
#include "issue/time_stamping_signer.h"
#include "platform/user_settings.h"
#include "reference/run_state.h"
#include "text/dates.h"
#include "widgets/message_box.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace qvx {

// Parented to the window, so Qt deletes it with the window. The run state is the window's own,
// held by reference, so each command reads the case as it stands when the command runs.
IssueCommands::IssueCommands(MainWindow& window) : QObject(&window), m_window(window), m_run(window.run()) {}

QString IssueCommands::problemTitle() const
{
    return tr("Выдача заключения");
}

// The steps run in a fixed order, and any of them can stop the issue: a case already issued, then
// readiness, then the user's confirmation, then saving, then the on-disk check, then the issue
// window, then the signer, then the issue itself. Each stop returns false before anything is
// written.
bool IssueCommands::issue()
{
    // Read before the save below; after saving, the state is read again into `c`, and that copy is
    // the one that goes into the request.
    const CaseState& now = m_run.Case.state();
    if (now.History.issued()) {
        MessageBoxes::information(&m_window, problemTitle(),
                                  tr("Версия %1 заключения уже выдана. Чтобы изменить заключение, начните новую "
                                     "версию: \"Изменить (новая версия)\".")
                                      .arg(now.History.versions.last().version));
        return false;
    }
    // Besides the case and the expert table, readiness looks at three things from the window:
    // whether a conclusion was built, which printed values changed since that build, and whether
    // the text differs from it.
    const IssueReadiness readiness = CheckIssueReadiness(now, m_run.Reference.ExpertTable, m_window.hasConclusion(),
                                                         m_window.staleValues(), m_window.hasHandEdits());
    if (!readiness.ready()) {
        MessageBoxes::warning(&m_window, problemTitle(),
                              tr("Заключение нельзя выдать:") + u'\n' + readiness.missing.join(u'\n'));
        return false;
    }
    // A text that is older than its values, or edited by hand, goes out only on a yes here.
    if (readiness.needsConfirmation && !MessageBoxes::yesNo(&m_window, problemTitle(), readiness.confirmation)) {
        return false;
    }
    // The issued version is the one its file holds.
    if ((m_run.Case.fileName().isEmpty() || m_window.isModified()) && !m_window.saveCase()) {
        return false;
    }
    // This check comes after the save, so the file it looks at is the one the save just wrote, or
    // the one already open.
    if (m_window.caseFiles()->fileChangedOnDisk()) {
        MessageBoxes::error(&m_window, problemTitle(),
                            tr("Файл заключения изменен другой программой после открытия. Откройте его заново."));
        return false;
    }
    const CaseState& c = m_run.Case.state();
    // Null for a case never issued; the issue window gets the last issued version when there is
    // one.
    const IssuedVersion* previous = c.History.versions.isEmpty() ? nullptr : &c.History.versions.last();
    const bool ukr = m_run.Settings.Ukr;
    // The PDF path comes from the case file's name, today's date, the number the next version will
    // get, and the run's language. The summary and the issue both rely on it.
    const QString pdfPath = IssuedPdfPath(m_run.Case.fileName(), QDate::currentDate(), c.History.nextVersion(), ukr);
    const QStringList summary = {
        tr("Заключение № %1 от %2, версия %3")
            .arg(c.ai_AktN.str(), FormatDate(c.ai_Sostav))
            .arg(c.History.nextVersion()),
        tr("Эксперты: %1").arg(SigningExperts(c, m_run.Reference.ExpertTable).join(QStringLiteral("; "))),
        tr("Файл: %1").arg(QDir::toNativeSeparators(pdfPath)),
        tr("После выдачи заключение открывается только для чтения; изменения оформляются новой версией.")};
    // Read once, so the issue window and the PKCS#11 loader below see the same module.
    const QString tokenModule = TokenModule();
    IssueDialog dialog(summary, previous, tokenModule, &m_window);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    // A single instant, taken after the window closes, serves both the signer and the request, so
    // the signature and the issued record carry the same time.
    const QDateTime moment = QDateTime::currentDateTimeUtc();
    std::unique_ptr<DocumentSigner> signer;
    const TimeStampingSigner* stamping = nullptr;
    // Without a signature request, `signer` stays null and the request goes out with a null
    // signer.
    if (dialog.signRequested()) {
        QString why;
        if (dialog.keySource() == IssueDialog::KeySource::Token) {
            // Only the token path needs the module; a key file is loaded without it.
            if (tokenModule.isEmpty()) {
                MessageBoxes::error(&m_window, problemTitle(),
                                    tr("Модуль токена PKCS#11 не задан: укажите его в окне \"Опции\"."));
                return false;
            }
            signer = LoadPkcs11Signer(tokenModule, dialog.keyLabel(), dialog.pin(), moment, &why);
        } else {
            signer = LoadPkcs12Signer(dialog.keyFile(), dialog.password(), moment, &why);
        }
        // On failure the loaders leave their reason in `why`, and that reason is shown as it is.
        if (!signer) {
            MessageBoxes::error(&m_window, problemTitle(), why);
            return false;
        }
        // The time-stamp service of the options, when one is set.
        const QString service = TimeStampService();
        // The wrapper takes ownership of the plain signer. `stamping` keeps a raw pointer to it,
        // so the service's problem can be read after the issue. That pointer stays valid while
        // `signer` holds the wrapper, which is until this method returns.
        if (IsTimeStampServiceAddress(service)) {
            const QUrl url(service.trimmed());
            auto stamped = std::make_unique<TimeStampingSigner>(std::move(signer), HttpTimeStampExchange(url),
                                                                url.toDisplayString());
            stamping = stamped.get();
            signer = std::move(stamped);
        }
    }
    IssueRequest request;
    request.signer = signer.get();
    request.casePath = m_run.Case.fileName();
    request.state = c;
    request.text = m_window.editor()->document();
    request.catalogue = m_window.catalogue();
    request.experts = m_run.Reference.ExpertTable;
    request.mark = dialog.mark();
    request.now = moment;
    request.ukr = ukr;
    IssueOutcome outcome;
    QString error;
    // The issue hands its finished state to this writer; the case file commands write it.
    const CaseWriter write = [this](const CaseState& issued, QString* why) {
        return m_window.caseFiles()->writeIssued(issued, why);
    };
    // Writing the PDF, and asking a time-stamp service, takes a moment.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The cursor is restored before any message box below, so no box appears under the wait
    // cursor.
    const bool issued = IssueConclusion(request, write, &outcome, &error);
    QApplication::restoreOverrideCursor();
    if (!issued) {
        MessageBoxes::error(&m_window, problemTitle(), error);
        return false;
    }
    // A time-stamp problem does not undo the issue. The PDF and case are already written, so it is
    // only a warning.
    if (stamping && !stamping->problem().isEmpty()) {
        MessageBoxes::warning(&m_window, problemTitle(), stamping->problem());
    }
    // The status label shows rich text, so the path is escaped to keep a name with < or & from
    // being read as markup.
    m_window.showStatus(tr("Заключение выдано: %1").arg(QDir::toNativeSeparators(outcome.pdfPath).toHtmlEscaped()));
    return true;
}

void IssueCommands::newVersion()
{
    // The change goes through the case document's modify. The window is expected to follow its
    // change signals, which drop the read-only state that refreshIssued sets.
    m_run.Case.modify([](CaseState& c) { ReopenForNewVersion(c); });
}

void IssueCommands::showHistory()
{
    const IssueHistory& history = m_run.Case.state().History;
    // A case never issued gets a message instead of an empty history window.
    if (history.versions.isEmpty()) {
        MessageBoxes::information(&m_window, tr("История версий заключения"), tr("Заключение еще не выдавалось."));
        return;
    }
    IssueHistoryDialog dialog(history, &m_window);
    dialog.exec();
}

} // namespace qvx
