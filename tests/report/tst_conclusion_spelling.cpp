// The words the program writes itself pass its own spelling check in the language they are written in: the
// literature lists, the welcome pages, the letterheads, and the conclusion of every sample case built in each of
// the five document kinds and filled into each template, as "quorvex-cli case report" builds it, in Russian and in
// Ukrainian, with the real dictionaries and the program folder's word list. A misspelt fixed phrase fails here, and
// so does a phrase of the other language (a Russian word in a Ukrainian conclusion). The Ukrainian conclusions are
// built from the sample cases as a Ukrainian appraiser types them: their own texts put into Ukrainian by the table
// tests/data/spelling/ukrainian-cases.txt before they are packed.
#include "app/refdata_packer.h"
#include "app/startup_data.h"
#include "case/case_file.h"
#include "case/report_options.h"
#include "document/rtf_reader.h"
#include "document/spell_document.h"
#include "document/text_document_sink.h"
#include "platform/program_paths.h"
#include "report/literature.h"
#include "report/report_builder.h"
#include "report/template_list.h"
#include "support/test_seams.h"
#include "support/test_support.h"
#include "valuation/increase_decrease.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

#include <algorithm>

using namespace qvx;

namespace {

// Names the sample cases' users typed (owners, witnesses, streets, a client): not the program's words, in the
// user's dictionary as an appraiser would add them.
const QStringList kTypedNames[2] = {
    {QStringLiteral("Агросервис"), QStringLiteral("Петренко"), QStringLiteral("Коваль"), QStringLiteral("Коваля"),
     QStringLiteral("Шевченко")},
    {QStringLiteral("Агросервіс"), QStringLiteral("Петренко"), QStringLiteral("Коваль"), QStringLiteral("Коваля"),
     QStringLiteral("Шевченка")},
};

// Where each word that is not right was first met, with the paragraph around it and the verdict.
struct Finding {
    QString where;
    QString paragraph;
    SpellVerdict verdict = SpellVerdict::Unknown;
};
using Findings = QMap<QString, Finding>;

void collect(const QTextDocument& document, SpellChecker& checker, const QString& where, Findings* found)
{
    for (const UnknownWord& w : unknownWordsOf(document, checker)) {
        if (!found->contains(w.word)) {
            found->insert(w.word, {where, document.findBlock(w.position).text(), w.verdict});
        }
    }
}

void collectText(const QString& text, SpellChecker& checker, const QString& where, Findings* found)
{
    QTextDocument document;
    document.setPlainText(text);
    collect(document, checker, where, found);
}

// Each finding as a warning; the list of words for the failure.
QString report(const Findings& found)
{
    for (auto it = found.cbegin(); it != found.cend(); ++it) {
        qWarning().noquote() << QStringLiteral("%1 word \"%2\" (%3): %4")
                                    .arg(it->verdict == SpellVerdict::OtherLanguage ? QStringLiteral("other language")
                                                                                    : QStringLiteral("unknown"),
                                         it.key(), it->where, it->paragraph.left(160));
    }
    return QStringLiteral("%1 words not right: %2").arg(found.size()).arg(QStringList(found.keys()).join(u", "));
}

// The program folder of a language with its reference data read: the Russian one as built, the Ukrainian variant
// of the tests (with the sample cases in Ukrainian packed into its ARC by initTestCase).
struct Program {
    RunState run;
    QTemporaryDir user;
    std::unique_ptr<SpellChecker> checker;
    QString error;

    explicit Program(const QString& folder)
    {
        ProgramPaths::setRoots(folder, user.path());
        if (!LoadRunSettings(run.Settings, &error)) {
            return;
        }
        const QList<StartupMessage> messages = LoadReference(run, false);
        if (!messages.isEmpty()) {
            error = messages.first().text;
            return;
        }
        const bool ukr = run.Settings.Ukr;
        test::writeFile(userDictionaryPath(), kTypedNames[ukr ? 1 : 0].join(u'\n').toUtf8());
        checker = SpellChecker::open(ukr, &error);
    }
};

} // namespace

class TestConclusionSpelling : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void literatureLists_data();
    void literatureLists();
    void welcomePages_data();
    void welcomePages();
    void conclusions_data();
    void conclusions();

private:
    QString programFolder(bool ukr) const;

    QTemporaryDir m_ukrProgram;
};

QString TestConclusionSpelling::programFolder(bool ukr) const
{
    return ukr ? m_ukrProgram.path() : test::programDir();
}

void TestConclusionSpelling::initTestCase()
{
    // The Ukrainian program folder: the tests' Ukrainian variant, with the sample cases of the Russian folder's
    // manifest packed into its ARC after their own texts went through the table into Ukrainian.
    const QString built = test::demoProgramDir(true);
    QVERIFY(QDir(built).exists());
    QVERIFY(QProcess::execute(QStringLiteral("cp"),
                              {QStringLiteral("-a"), built + QStringLiteral("/."), m_ukrProgram.path()}) == 0);
    const QDir refdata(test::testDataDir() + QStringLiteral("/../../refdata"));
    QList<QPair<QString, QString>> table;
    const QString tableText =
        QString::fromUtf8(test::readFile(test::testDataDir() + QStringLiteral("/spelling/ukrainian-cases.txt")));
    for (const QString& line : tableText.split(u'\n')) {
        if (line.isEmpty() || line.startsWith(u'#')) {
            continue;
        }
        const QStringList parts = line.split(u'\t');
        QVERIFY2(parts.size() == 2 && !parts[0].isEmpty(), qPrintable(line));
        table.append({parts[0], parts[1]});
    }
    // The longest Russian text first, so that a phrase is put into Ukrainian before the words in it.
    std::stable_sort(table.begin(), table.end(),
                     [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });

    QTemporaryDir sources;
    QDir(sources.path()).mkpath(QStringLiteral("cases"));
    QFile::copy(refdata.filePath(QStringLiteral("data/keys.ini")), sources.filePath(QStringLiteral("keys.ini")));
    QStringList manifest{QStringLiteral("keys keys.ini")};
    bool inCase = false;
    const QString russian = QString::fromUtf8(test::readFile(refdata.filePath(QStringLiteral("manifest.txt"))));
    for (const QString& line : russian.split(u'\n')) {
        const QStringList w = line.split(u' ', Qt::SkipEmptyParts);
        if (w.size() == 2 && w[0] == u"case") {
            inCase = true;
            manifest << line;
            continue;
        }
        if (!inCase || w.size() != 4 || w[0] != u"stream") {
            inCase = false;
            continue;
        }
        // The stored conclusion is the Russian program's: the Ukrainian case is built afresh.
        if (w[1] == u"Rich") {
            continue;
        }
        QString text = QString::fromUtf8(test::readFile(refdata.filePath(w[3])));
        for (const auto& [from, to] : table) {
            text.replace(from, to);
        }
        test::writeFile(sources.filePath(w[3]), text.toUtf8());
        manifest << line;
    }
    test::writeFile(sources.filePath(QStringLiteral("manifest.txt")), manifest.join(u'\n').toUtf8() + '\n');
    RefdataPacker packer;
    QVERIFY2(packer.run(sources.filePath(QStringLiteral("manifest.txt")), m_ukrProgram.path()),
             qPrintable(packer.errorString()));
    QVERIFY(QDir(m_ukrProgram.filePath(QStringLiteral("ARC"))).entryList({QStringLiteral("*.exp")}).size() >= 10);
}

void TestConclusionSpelling::cleanup()
{
    test::ResetTestSeams();
}

void TestConclusionSpelling::literatureLists_data()
{
    QTest::addColumn<bool>("ukr");
    QTest::newRow("Russian") << false;
    QTest::newRow("Ukrainian") << true;
}

void TestConclusionSpelling::literatureLists()
{
    // Both the names the check list shows and the citations the conclusion prints.
    QFETCH(bool, ukr);
    const test::MessageLanguage language(ukr);
    Program program(programFolder(ukr));
    QVERIFY2(program.checker, qPrintable(program.error));
    LiteratureList list;
    QCOMPARE(ReadLiteratureFile(ProgramPaths::resolve(LiteratureFileName(ukr)), &list), LiteratureRead::Ok);
    QVERIFY(list.Full.size() >= 10);
    Findings found;
    for (qsizetype i = 0; i < list.Full.size(); ++i) {
        const QString where = QStringLiteral("%1 entry %2").arg(LiteratureFileName(ukr)).arg(i + 1);
        collectText(list.Short[i], *program.checker, where, &found);
        collectText(list.Full[i], *program.checker, where, &found);
    }
    QVERIFY2(found.isEmpty(), qPrintable(report(found)));
}

void TestConclusionSpelling::welcomePages_data()
{
    QTest::addColumn<bool>("ukr");
    QTest::addColumn<QString>("page");
    QTest::newRow("Russian") << false << QStringLiteral("DATA\\invitation.rtf");
    QTest::newRow("Ukrainian") << true << QStringLiteral("DATA\\uinvitation.rtf");
}

void TestConclusionSpelling::welcomePages()
{
    QFETCH(bool, ukr);
    QFETCH(QString, page);
    const test::MessageLanguage language(ukr);
    Program program(programFolder(ukr));
    QVERIFY2(program.checker, qPrintable(program.error));
    QTextDocument document;
    StyleCatalogue catalogue = StyleCatalogue::defaults();
    QString error;
    QVERIFY2(
        documentFromRtf(test::readFile(ProgramPaths::resolve(page)), &document, &catalogue, RtfStyles::Replace, &error),
        qPrintable(error));
    QVERIFY(document.characterCount() > 1000);
    Findings found;
    collect(document, *program.checker, page, &found);
    QVERIFY2(found.isEmpty(), qPrintable(report(found)));
}

void TestConclusionSpelling::conclusions_data()
{
    QTest::addColumn<bool>("ukr");
    QTest::newRow("Russian") << false;
    QTest::newRow("Ukrainian") << true;
}

void TestConclusionSpelling::conclusions()
{
    QFETCH(bool, ukr);
    const test::MessageLanguage language(ukr);
    Program program(programFolder(ukr));
    QVERIFY2(program.checker, qPrintable(program.error));
    RunState& run = program.run;
    QCOMPARE(run.Settings.Ukr, ukr);
    SpellChecker& checker = *program.checker;
    Findings found;

    // The letterhead every conclusion starts with.
    const ReportInputs letterheadInputs = ProgramReportInputs(run.Reference, run.Settings, 0);
    QVERIFY(letterheadInputs.letterhead);
    {
        QTextDocument letterhead;
        StyleCatalogue catalogue = StyleCatalogue::defaults();
        QString error;
        QVERIFY2(documentFromRtf(*letterheadInputs.letterhead, &letterhead, &catalogue, RtfStyles::Replace, &error),
                 qPrintable(error));
        QVERIFY(!letterhead.isEmpty());
        collect(letterhead, checker, QStringLiteral("letterhead"), &found);
    }

    const QList<TemplateEntry> templates = TemplateList();
    QVERIFY(templates.size() >= 2);
    const QDir cases(ProgramPaths::resolve(QStringLiteral("ARC")));
    const QStringList files = cases.entryList({QStringLiteral("*.exp")}, QDir::Files, QDir::Name);
    QVERIFY(files.size() >= 10);
    int built = 0;
    for (const QString& name : files) {
        QFile file(cases.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        CaseState loaded;
        ReadCaseResult result;
        QString error;
        QVERIFY2(ReadCaseBytes(file.readAll(), run.Settings.Keys.cases, ukr, loaded, &result, &error),
                 qPrintable(error));
        AfterCaseLoaded(loaded);
        RebuildDsAfterLoad(loaded, LoadDsReference(ukr), ukr, run.Reference.Dictionary);
        // Each document kind as "Перестроить" builds it, then each template filled with the case.
        for (int kind = 0; kind <= 4 + int(templates.size()); ++kind) {
            CaseState c = loaded;
            const int titleKind = kind <= 4 ? kind : c.Question.aiNazvaOtcheta;
            c.Question.aiNazvaOtcheta = titleKind;
            DocumentParameters chosen;
            chosen.titleKind = titleKind;
            AcceptDocumentParameters(c.Options, chosen, true);
            QTextDocument document;
            StyleCatalogue catalogue = StyleCatalogue::defaults();
            TextDocumentSink sink(&document, &catalogue);
            sink.setUkrainian(ukr);
            const ReportInputs inputs = ProgramReportInputs(run.Reference, run.Settings, titleKind);
            QString where;
            if (kind <= 4) {
                BuildReport(sink, c, inputs);
                where = QStringLiteral("%1, kind %2").arg(name).arg(kind);
            } else {
                const TemplateEntry& t = templates[kind - 5];
                QVERIFY(BuildTemplateReport(sink, c, inputs, t.path).loaded);
                where = QStringLiteral("%1, template %2").arg(name, t.name);
            }
            QVERIFY2(!document.isEmpty(), qPrintable(where));
            collect(document, checker, where, &found);
            ++built;
        }
    }
    QCOMPARE(built, int(files.size()) * (5 + int(templates.size())));
    QVERIFY2(found.isEmpty(), qPrintable(report(found)));
}

QTEST_MAIN(TestConclusionSpelling)
#include "tst_conclusion_spelling.moc"
