// Turning the exported RTF into DOCX or ODT with LibreOffice: finding it, running it bounded in time in a profile
// of our own, and the outcome in the user's language.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class QProcess;
class QTemporaryDir;
class QTimer;

namespace qvx {

// Where Debian installs LibreOffice's own start program.
inline constexpr const char* kDebianLibreOfficeProgram = "/usr/lib/libreoffice/program/soffice";

// LibreOffice's start program: "soffice", then "libreoffice", on the search path (a PATH value), else the given
// program (Debian's place unless told otherwise) when it is an executable file; empty when there is none.
QString findLibreOffice(const QString& searchPath,
                        const QString& fallbackProgram = QString::fromLatin1(kDebianLibreOfficeProgram));
// The program QVX_SOFFICE names when it is set (empty when that is no executable file), else findLibreOffice on
// this process's PATH.
QString findLibreOffice();

// The LibreOffice profile the conversions use, in the user's cache folder: a LibreOffice the user has open keeps
// its own profile, so it neither blocks a conversion nor takes it over.
QString libreOfficeProfileFolder();

enum class OfficeFormat { Docx, Odt };

// The file extension of a format ("docx", "odt").
QString officeExtension(OfficeFormat format);

// One conversion by LibreOffice in its own process group. The RTF goes under a neutral name into a private
// temporary folder (no text of the document ever reaches a command line); success is a non-empty output file,
// since LibreOffice ends with 0 after some failures. The temporary folder goes when the conversion ends.
class OfficeConversion : public QObject {
    Q_OBJECT

public:
    enum class Outcome { None, Running, Done, NotInstalled, Failed, TimedOut, Cancelled };

    explicit OfficeConversion(QObject* parent = nullptr);
    // Ends a conversion still running (its processes killed) and removes its folder.
    ~OfficeConversion() override;

    // The program to run (default: findLibreOffice()), the time limit (default 120 s), the profile folder (default
    // libreOfficeProfileFolder()).
    void setProgram(const QString& program) { m_program = program; }
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }
    void setProfileFolder(const QString& folder) { m_profile = folder; }

    // Starts converting; false when it cannot even start (outcome() and errorString() tell why, finished() is not
    // emitted). Messages are Russian or, with `ukr`, Ukrainian.
    bool start(const QByteArray& rtf, OfficeFormat format, bool ukr);
    // Kills the conversion's processes; it ends as Cancelled.
    void cancel();
    bool isRunning() const { return m_outcome == Outcome::Running; }

    Outcome outcome() const { return m_outcome; }
    // The converted file after Done.
    const QByteArray& result() const { return m_result; }
    // Why it failed, one sentence or two in the user's language.
    QString errorString() const { return m_error; }

    // Runs a conversion to its end in a local event loop; false with *error when it failed.
    static bool convert(const QByteArray& rtf, OfficeFormat format, bool ukr, QByteArray* out, QString* error,
                        int timeoutMs = 120000);

signals:
    void finished();

private:
    void processEnded();
    void timedOut();
    void finish(Outcome outcome, const QString& error);
    void killGroup();

    QString m_program;
    QString m_profile;
    int m_timeoutMs = 120000;
    bool m_ukr = false;
    OfficeFormat m_format = OfficeFormat::Docx;
    Outcome m_outcome = Outcome::None;
    QByteArray m_result;
    QString m_error;
    QProcess* m_process = nullptr;
    QTimer* m_timer = nullptr;
    std::unique_ptr<QTemporaryDir> m_folder;
};

} // namespace qvx
