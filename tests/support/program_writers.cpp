// Every writer of a file of the program's core and document layer, as one table for the tests of writes that fail.
#include "support/program_writers.h"

#include "bulletin/currency_rates.h"
#include "case/recovery_file.h"
#include "case/case_file.h"
#include "container/named_streams.h"
#include "document/document_export.h"
#include "document/style_catalogue.h"
#include "document/style_ini.h"
#include "platform/program_paths.h"
#include "platform/user_settings.h"
#include "report/letterhead.h"
#include "report/literature.h"
#include "report/snippet_notebook.h"
#include "valuation/market_value.h"

#include <QDir>
#include <QFileInfo>
#include <QTextDocument>

namespace qvx::test {

namespace {

// One key handed to every writer that encrypts, so a test can read any of their files back with
// it.
const QString kKey = QStringLiteral("7316495082QZMWRKTBX");

// The variant changes the act number and the price, so writes with different variants differ in
// content: variant 3 gives "12/3" and 3203.
CaseState someCase(int variant)
{
    CaseState c;
    c.ai_AktN = QStringLiteral("12/%1").arg(variant);
    c.Question.aiPrice = 3200 + variant;
    return c;
}

QByteArray someDocument(int variant)
{
    // A minimal RTF body ending in the variant; -1 marks the letterhead stream stored before the
    // replacement.
    return QByteArrayLiteral("{\\rtf1 Текст заключения ") + QByteArray::number(variant) + '}';
}

} // namespace

const std::vector<ProgramWriter>& ProgramWriters()
{
    // Built once, on the first call. Each entry is a name and a writer taking a folder and a
    // variant, returning the written path, success and message; only the last entry sets a third
    // field to true.
    static const std::vector<ProgramWriter> writers = {
        {"case file",
         [](const QString& folder, int v) {
             WriteOutcome o{folder + QStringLiteral("/case.exp")};
             const QByteArray document = someDocument(v);
             // The stored results come from a second case built from the same variant, equal to
             // the one written.
             o.ok = WriteCase(o.path, someCase(v), StoredResultsOf(someCase(v)), &document, kKey, &o.error);
             return o;
         }},
        {"recovery file",
         [](const QString& folder, int v) {
             WriteOutcome o{folder + QStringLiteral("/recovery.exp")};
             const RecoveryStore store(o.path);
             o.ok = store.write(someCase(v), StoredResultsOf(someCase(v)), someDocument(v), kKey, false, &o.error);
             return o;
         }},
        {"currency rates",
         [](const QString& folder, int v) {
             WriteOutcome o{folder + QStringLiteral("/valuta.txt")};
             CurrencyTable rates;
             rates.USD = 7.99 + v;
             rates.EURO = 11.25;
             o.ok = SaveCurrencyRates(o.path, rates, &o.error);
             return o;
         }},
        {"literature list",
         [](const QString& folder, int v) {
             WriteOutcome o{folder + QStringLiteral("/literature.txt")};
             LiteratureList list;
             list.Short = {QStringLiteral("Методика"), QStringLiteral("Справочник %1").arg(v)};
             list.Full = {QStringLiteral("Методика товароведческой экспертизы"), QStringLiteral("Справочник")};
             o.ok = WriteLiteratureFile(o.path, list, &o.error);
             return o;
         }},
        {"literature selection",
         [](const QString& folder, int v) {
             WriteOutcome o{folder + QStringLiteral("/Savelitra.txt")};
             o.ok = WriteDefaultSelection(o.path, 31 + v, &o.error);
             return o;
         }},
        {"notebook",
         [](const QString& folder, int v) {
             // The notebook writer finds its file through ProgramPaths, so the roots point into
             // the folder first. The path is read afterwards, and the roots are cleared on every
             // path out so later writers start unset.
             ProgramPaths::setRoots(folder + QStringLiteral("/program"), folder);
             WriteOutcome o;
             o.ok = WriteNotebook(QStringLiteral("Заготовка %1\nвторая строка").arg(v), false, &o.error);
             o.path = ProgramPaths::resolveForWrite(NotebookFileName(false));
             ProgramPaths::setRoots(QString(), QString());
             return o;
         }},
        {"letterhead",
         [](const QString& folder, int v) {
             WriteOutcome o{folder + QStringLiteral("/data.dat")};
             // ReplaceLetterhead needs an existing data file. It is made once, encrypted with the
             // same key, and later calls replace the letterhead in that file. A failed save
             // returns ok false with the container's message.
             if (!QFileInfo::exists(o.path)) {
                 NamedStreams data;
                 data.Encrypted = true;
                 data.Key = kKey;
                 data.AddStream(QStringLiteral("Osn01"), QByteArray("\x04Bureau", 5));
                 data.AddStream(QStringLiteral("Hut"), someDocument(-1));
                 if (!data.SaveToFile(o.path)) {
                     o.error = data.userMessage();
                     return o;
                 }
             }
             // Source and destination are one path, so the file is rewritten in place.
             o.ok = ReplaceLetterhead(o.path, o.path, kKey, someDocument(v), &o.error);
             return o;
         }},
        {"style settings",
         [](const QString& folder, int v) {
             WriteOutcome o{folder + QStringLiteral("/Default.ini")};
             o.ok = saveStyleTable(StyleCatalogue::defaults(), o.path,
                                   v == 0 ? QStringLiteral("Main") : QStringLiteral("Other"), &o.error);
             return o;
         }},
        {"container",
         [](const QString& folder, int v) {
             WriteOutcome o{folder + QStringLiteral("/streams.dat")};
             NamedStreams streams;
             // The stream is 2000 + v bytes long, so each variant writes a different size; the
             // message is taken even when the save succeeds.
             streams.AddStream(QStringLiteral("a"), QByteArray(2000 + v, 'x'));
             o.ok = streams.SaveToFile(o.path);
             o.error = streams.userMessage();
             return o;
         }},
        {"PDF",
         [](const QString& folder, int v) {
             WriteOutcome o{folder + QStringLiteral("/conclusion.pdf")};
             const QTextDocument document(QStringLiteral("Текст заключения %1").arg(v));
             // One line of plain text laid out with the default styles.
             o.ok = exportPdf(document, StyleCatalogue::defaults(), o.path, false, &o.error);
             return o;
         }},
        {"user settings",
         [](const QString& folder, int v) {
             ProgramPaths::setRoots(folder + QStringLiteral("/program"), folder);
             // The folder name holds Cyrillic letters, a comma and a space: variant 2 gives
             // "<folder>/Дела, 2". It is created before being remembered.
             const QString cases = folder + QStringLiteral("/Дела, %1").arg(v);
             QDir().mkpath(cases);
             RememberCaseFolder(cases + QStringLiteral("/a.exp"));
             WriteOutcome o{folder + QStringLiteral("/settings.ini")};
             // Succeeds only when the remembered folder reads back exactly as written; the roots
             // are reset afterwards, as for the notebook.
             o.ok = LastCaseFolder() == cases;
             ProgramPaths::setRoots(QString(), QString());
             return o;
         },
         true},
    };
    return writers;
}

} // namespace qvx::test
