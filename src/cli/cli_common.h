// Shared pieces of the command-line tool: exit codes, messages, key options, the application object, the
// document outputs.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QCoreApplication;
class QTextDocument;

namespace qvx {
struct RunState;
class CaseFileLock;
class StyleCatalogue;
struct CaseState;
struct ReadCaseResult;
} // namespace qvx

namespace qvx::cli {

enum ExitCode { kOk = 0, kFailed = 1, kUsage = 2 };

// Writes one line to stdout / stderr (UTF-8).
void out(const QString& line);
void err(const QString& line);

// "quorvex-cli: <message>" on stderr and kFailed.
int failed(const QString& message);
// The message and "try --help" on stderr, and kUsage.
int usage(const QString& command, const QString& message);

// The options every container command knows: --key K or --key-of data|dictionary|bulletin|case.
struct KeyOptions {
    std::optional<QString> key; // set when the user named a key one way or the other
    QString unreadable;         // --key-of named a key of the program and its settings could not be read
};

// Takes the key options out of args; false (with *message) when they are wrong. Settings that cannot give the
// key --key-of names are no usage error: the caller fails with options->unreadable.
bool takeKeyOptions(QStringList& args, KeyOptions* options, QString* message);

int runPack(QStringList args);
int runUnpack(QStringList args);
int runList(QStringList args);
int runBuildData(QStringList args);
int runConvert(QStringList args);
int runCase(QStringList args);
int runCaseReport(QStringList args, const QString& key);
int runCasePhotos(QStringList args, const QString& key);
int runCaseOffers(QStringList args, const QString& key);
int runCaseRebuild(QStringList args, const QString& key);
int runBulletin(QStringList args);
int runVehicle(QStringList args);
int runCoeff(QStringList args);
int runExperts(QStringList args);
int runLiterature(QStringList args);
// "case question": the key options are taken; an empty key is the one of the program folder read.
int runCaseQuestion(QStringList args, const QString& key);
int runCalc(QStringList args);
int runSpell(QStringList args);

// Reads the case file at path into `into` for a command: a regular file of a case file's size, a case file, not
// damaged (the file's bytes changed since it was written), every value readable. False with *message, one line
// that names the file, in the run's language. *bytes, when given, receives the file's bytes.
bool readCaseFile(const QString& path, const QString& key, bool ukr, CaseState& into, ReadCaseResult* result,
                  QString* message, QByteArray* bytes = nullptr);
// readCaseForChange's stance on an issued case: refused (it stands as issued until the next version is started),
// or taken by a command of the issue itself.
enum class IssuedCase { Refuse, Take };
// readCaseFile for a command that changes the case file: the file's lock taken first (waiting a while for another
// program that changes it), the bytes read noted with it. The lock is held until writeChangedCase has written the
// file or the command ends. An issued case is refused unless `issued` says to take it.
bool readCaseForChange(const QString& path, const QString& key, bool ukr, CaseFileLock* lock, CaseState& into,
                       ReadCaseResult* result, QString* message, IssuedCase issued = IssuedCase::Refuse);
// Writes the changed case (and its document and last build, when given) back to the file read by
// readCaseForChange, once the file has shown to be still what was read; false with *message (one line, in the
// run's language).
bool writeChangedCase(const CaseFileLock& lock, const QString& path, const CaseState& c, const QByteArray* document,
                      const QString& key, QString* message, const QByteArray* lastBuild = nullptr);
int runArchive(QStringList args);
int runOffers(QStringList args);
int runCaseIssue(QStringList args, const QString& key);
int runCaseHistory(QStringList args, const QString& key);
int runCaseReopen(QStringList args, const QString& key);
int runVerify(QStringList args);
int runSign(QStringList args);

// The run as the program starts it (settings, reference data, no bulletin), the case key `key`; false with
// *message.
bool loadProgramRun(RunState& run, const QString& key, QString* message);
// The case as the program holds it after loading it (the working values set, the Дз rows made again).
CaseState caseAsLoaded(const RunState& run, const CaseState& stored);
// The conclusion of the case as the program builds it after loading the case (the report, or the template the
// case names); false with *message when its template does not read.
bool buildCaseConclusion(const RunState& run, const CaseState& stored, QTextDocument* built, StyleCatalogue* catalogue,
                         QString* message);

// The output kinds of convert and case report, by the extension of OUT: rtf, txt, pdf, docx, odt.
bool isDocumentOutput(const QString& path);
inline constexpr const char* kDocumentOutputs = ".rtf, .txt, .pdf, .docx or .odt";
// Writes the document as the extension of path says: our RTF, plain text (UTF-8), PDF/A with the page header
// (Ukrainian with ukr), DOCX or ODT through LibreOffice, into a folder that exists; false with *error (in Russian
// or, with ukr, Ukrainian).
bool writeDocumentOutput(const QTextDocument& document, const StyleCatalogue& catalogue, const QString& path, bool ukr,
                         QString* error);

// The application object for the command in argv[1]: a GUI one (on the offscreen platform unless another is
// chosen) for the commands that lay out documents, else a core one.
std::unique_ptr<QCoreApplication> createApplication(int& argc, char** argv);

} // namespace qvx::cli
