// Turning the exported RTF into DOCX or ODT with LibreOffice, bounded in time, in a profile of our own.
#include "document/office_convert.h"

#include "platform/save_file.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace qvx {

namespace {

// The name the document has on LibreOffice's command line: nothing of the case.
constexpr const char* kNeutralName = "document";

// True only for a path that is a regular file with execute permission; a folder, a missing path or
// an empty string gives false.
bool isExecutableFile(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

} // namespace

// Tries "soffice" in every folder of the colon-separated list before trying "libreoffice"
// anywhere, so "/a:/b" with only /b/soffice and /a/libreoffice yields /b/soffice; empty parts of
// the list are skipped. The fallback counts only when it is itself executable; otherwise the
// result is an empty string.
QString findLibreOffice(const QString& searchPath, const QString& fallbackProgram)
{
    const QStringList folders = searchPath.split(u':', Qt::SkipEmptyParts);
    for (const char* name : {"soffice", "libreoffice"}) {
        for (const QString& folder : folders) {
            const QString candidate = QDir(folder).filePath(QString::fromLatin1(name));
            if (isExecutableFile(candidate)) {
                return candidate;
            }
        }
    }
    return !fallbackProgram.isEmpty() && isExecutableFile(fallbackProgram) ? fallbackProgram : QString();
}

// When QVX_SOFFICE is set, even to an empty value, it alone decides and PATH is not searched: a
// value that is not an executable file gives an empty string.
QString findLibreOffice()
{
    // A LibreOffice installed elsewhere (its own packages put it under /opt) can be named.
    if (qEnvironmentVariableIsSet("QVX_SOFFICE")) {
        const QString program = qEnvironmentVariable("QVX_SOFFICE");
        return isExecutableFile(program) ? program : QString();
    }
    return findLibreOffice(qEnvironmentVariable("PATH"));
}

// The folder passed to LibreOffice as its UserInstallation in start(), under the generic cache
// location, so the conversion runs with a profile of its own.
QString libreOfficeProfileFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
        .filePath(QStringLiteral("quorvex/libreoffice"));
}

// Anything other than Docx gives "odt". The same word names the --convert-to target and the
// extension of the output file that processEnded reads.
QString officeExtension(OfficeFormat format)
{
    return format == OfficeFormat::Docx ? QStringLiteral("docx") : QStringLiteral("odt");
}

OfficeConversion::OfficeConversion(QObject* parent) : QObject(parent) {}

// Disconnecting first keeps the signals of the killed process from reaching this half-destroyed
// object; the process itself, a child QObject, is deleted by QObject afterwards.
OfficeConversion::~OfficeConversion()
{
    if (m_process) {
        m_process->disconnect(this);
        killGroup();
    }
}

bool OfficeConversion::start(const QByteArray& rtf, OfficeFormat format, bool ukr)
{
    if (isRunning()) {
        return false;
    }
    m_ukr = ukr;
    m_format = format;
    m_result.clear();
    m_error.clear();
    const QString program = m_program.isEmpty() ? findLibreOffice() : m_program;
    // An explicitly set program is checked too, so a configured path that has since disappeared
    // reports NotInstalled.
    if (program.isEmpty() || !isExecutableFile(program)) {
        m_outcome = Outcome::NotInstalled;
        m_error = tr("Для сохранения в DOCX и ODT нужен LibreOffice (пакет libreoffice-writer), а он не найден.");
        return false;
    }
    m_folder = std::make_unique<QTemporaryDir>();
    const QString input = m_folder->isValid()
                              ? m_folder->filePath(QString::fromLatin1(kNeutralName) + QStringLiteral(".rtf"))
                              : QString();
    QString why;
    if (input.isEmpty() || !saveFileAtomically(input, rtf, &why)) {
        m_folder.reset();
        m_outcome = Outcome::Failed;
        m_error = tr("Не удалось записать временный файл для LibreOffice.");
        if (!why.isEmpty()) {
            m_error += u'\n' + why;
        }
        return false;
    }
    const QString profile = m_profile.isEmpty() ? libreOfficeProfileFolder() : m_profile;
    QDir().mkpath(profile);

    m_process = new QProcess(this);
    m_process->setProgram(program);
    m_process->setArguments({QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile).toString(),
                             QStringLiteral("--headless"), QStringLiteral("--invisible"), QStringLiteral("--norestore"),
                             QStringLiteral("--nologo"), QStringLiteral("--nodefault"), QStringLiteral("--nolockcheck"),
                             QStringLiteral("--convert-to"), officeExtension(format), QStringLiteral("--outdir"),
                             m_folder->path(), input});
    m_process->setWorkingDirectory(m_folder->path());
    m_process->setStandardErrorFile(QProcess::nullDevice());
    m_process->setStandardOutputFile(QProcess::nullDevice());
    // A group of its own: LibreOffice starts further processes, and cancelling must end them all.
    m_process->setChildProcessModifier([] { ::setsid(); });
    // Only FailedToStart is handled here; a crash or a nonzero exit arrives through finished and
    // is sorted out in processEnded.
    connect(m_process, &QProcess::finished, this, &OfficeConversion::processEnded);
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart) {
            finish(Outcome::Failed, tr("LibreOffice не смог преобразовать документ: не удалось запустить %1.")
                                        .arg(QDir::toNativeSeparators(m_process->program())));
        }
    });
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &OfficeConversion::timedOut);
    m_outcome = Outcome::Running;
    m_timer->start(m_timeoutMs);
    m_process->start();
    return true;
}

// setsid made the child the leader of a new group whose id equals its pid, so kill with the
// negated pid reaches every process LibreOffice started. Waiting up to 5 s lets the child be
// reaped before the QProcess is deleted.
void OfficeConversion::killGroup()
{
    if (!m_process) {
        return;
    }
    if (m_process->state() != QProcess::NotRunning) {
        const qint64 pid = m_process->processId();
        if (pid > 0) {
            ::kill(-static_cast<pid_t>(pid), SIGKILL);
        }
        m_process->kill();
        m_process->waitForFinished(5000);
    }
}

// The output file decides the outcome, not the exit code: a non-empty document with a nonzero exit
// still counts as Done. Only without a file is a reason chosen, in this order: abnormal exit,
// nonzero code, no file. The isRunning guard drops signals that arrive after finish.
void OfficeConversion::processEnded()
{
    if (!isRunning()) {
        return;
    }
    const QString output = m_folder->filePath(QString::fromLatin1(kNeutralName) + u'.' + officeExtension(m_format));
    QFile file(output);
    if (file.open(QIODevice::ReadOnly)) {
        m_result = file.readAll();
    }
    if (!m_result.isEmpty()) {
        finish(Outcome::Done, QString());
        return;
    }
    QString reason;
    if (m_process->exitStatus() != QProcess::NormalExit) {
        reason = tr("его процесс прервался.");
    } else if (m_process->exitCode() != 0) {
        reason = tr("он завершился с кодом %1.").arg(m_process->exitCode());
    } else {
        reason = tr("файл не создан.");
    }
    finish(Outcome::Failed, tr("LibreOffice не смог преобразовать документ: %1").arg(reason));
}

void OfficeConversion::timedOut()
{
    if (!isRunning()) {
        return;
    }
    // Seconds are rounded up, so 1500 ms reads as 2 s and 30000 ms as 30 s.
    finish(Outcome::TimedOut, tr("LibreOffice не закончил преобразование за %1 с.").arg((m_timeoutMs + 999) / 1000));
}

void OfficeConversion::cancel()
{
    if (isRunning()) {
        finish(Outcome::Cancelled, tr("Преобразование отменено."));
    }
}

// The single way a running conversion ends, taken at most once because every caller checks
// isRunning first. Timer and process are deleted later, since this may run inside their own signal
// handlers. Disconnecting before the kill keeps the process's finished signal from re-entering
// processEnded. Dropping the temporary folder removes the input and output files.
void OfficeConversion::finish(Outcome outcome, const QString& error)
{
    m_outcome = outcome;
    m_error = error;
    if (outcome != Outcome::Done) {
        m_result.clear();
    }
    if (m_timer) {
        m_timer->stop();
        m_timer->deleteLater();
        m_timer = nullptr;
    }
    if (m_process) {
        m_process->disconnect(this);
        killGroup();
        m_process->deleteLater();
        m_process = nullptr;
    }
    m_folder.reset();
    emit finished();
}

// A blocking form of start: it runs a local event loop until finished(). It writes out only on
// Done, and error only when given and the outcome is not Done, including the NotInstalled and
// Failed outcomes that start sets without emitting.
bool OfficeConversion::convert(const QByteArray& rtf, OfficeFormat format, bool ukr, QByteArray* out, QString* error,
                               int timeoutMs)
{
    OfficeConversion conversion;
    conversion.setTimeoutMs(timeoutMs);
    QEventLoop loop;
    connect(&conversion, &OfficeConversion::finished, &loop, &QEventLoop::quit);
    // A start that fails at once has already ended.
    if (conversion.start(rtf, format, ukr) && conversion.isRunning()) {
        loop.exec();
    }
    if (conversion.outcome() != Outcome::Done) {
        if (error) {
            *error = conversion.errorString();
        }
        return false;
    }
    *out = conversion.result();
    return true;
}

} // namespace qvx
