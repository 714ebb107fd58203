// Opening a case gives the same case whatever was open before: every sample case and case-file fixture (of every
// layout, one with a damaged byte opened as what still reads, one that does not read) opened in the main window
// right after start-up and after each of the others, with the same values, the same document and the same
// pending defaults.
#include "app/forms/main_window.h"
#include "app/forms/startup.h"
#include "case/case_file.h"
#include "container/named_streams.h"
#include "editor/forms/document_editor.h"
#include "platform/program_paths.h"
#include "reference/run_state.h"
#include "support/test_seams.h"
#include "support/test_support.h"
#include "widgets/file_dialog.h"
#include "widgets/message_box.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace qvx;

namespace {

// A case as the window holds it after opening, but for what no file can give: the time of day New takes for the
// dates of a file that has none.
CaseState comparable(const CaseState& c)
{
    CaseState k = c;
    if (k.Pending.VehicleDates) {
        k.Question.aiDateReg = 0;
        k.Question.aiDateMade = 0;
        k.Vehicle.aiYearRegDate = 0;
    }
    return k;
}

struct Opened {
    bool ok = false;
    CaseState values;
    QString document;
};

} // namespace

class TestCaseLoading : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void sameCaseWhateverWasOpenBefore();

private:
    std::unique_ptr<RunState> freshRun();
    Opened openIn(MainWindow& w, const QString& path);
    std::unique_ptr<QTemporaryDir> m_user;
    std::unique_ptr<QTemporaryDir> m_work;
    QStringList m_files;
};

void TestCaseLoading::initTestCase()
{
    m_work = std::make_unique<QTemporaryDir>();
    const QDir samples(test::programDir() + QStringLiteral("/ARC"));
    for (const QString& name : samples.entryList({QStringLiteral("*.exp")}, QDir::Files, QDir::Name)) {
        m_files << samples.filePath(name);
    }
    const QDir fixtures(qEnvironmentVariable("QVX_BUILT_TEST_DATA") + QStringLiteral("/cases"));
    for (const QString& name : fixtures.entryList({QStringLiteral("*.exp")}, QDir::Files, QDir::Name)) {
        m_files << fixtures.filePath(name);
    }
    // Ten samples and four fixtures (one of which does not read).
    QCOMPARE(m_files.size(), 14);
    // A sample, stored unpacked, with one letter of its owner's name changed under the integrity stream: opened,
    // on the user's word, as what still reads.
    m_user = std::make_unique<QTemporaryDir>();
    ProgramPaths::setRoots(test::programDir(), m_user->path());
    const std::unique_ptr<RunState> run = freshRun();
    QVERIFY(run);
    NamedStreams file;
    file.Key = run->Settings.Keys.cases;
    QVERIFY(file.LoadFromBytes(test::readFile(samples.filePath(QStringLiteral("market-value.exp")))));
    file.Compressed = false;
    file.Encrypted = false;
    QByteArray bytes = file.SaveToBytes();
    const qsizetype owner = bytes.indexOf("aiVladel :");
    QVERIFY(owner > 0);
    bytes[owner + 11] = static_cast<char>(bytes[owner + 11] ^ 0x01);
    const QString path = m_work->filePath(QStringLiteral("damaged.exp"));
    test::writeFile(path, bytes);
    m_files << path;
}

void TestCaseLoading::init()
{
    m_user = std::make_unique<QTemporaryDir>();
    ProgramPaths::setRoots(test::programDir(), m_user->path());
    // Every question (a damaged file: open what still reads) answered Yes, every notice taken.
    MessageBoxes::setAnswerer([](const ShownMessage&) { return QMessageBox::Yes; });
    FileDialogs::setAnswerer(
        [](FileDialogs::Mode, const QString&, const QString&, const QString&) { return QString(); });
}

void TestCaseLoading::cleanup()
{
    test::ResetTestSeams();
}

std::unique_ptr<RunState> TestCaseLoading::freshRun()
{
    auto run = std::make_unique<RunState>();
    if (!LoadProgramData(*run, nullptr)) {
        return nullptr;
    }
    return run;
}

Opened TestCaseLoading::openIn(MainWindow& w, const QString& path)
{
    Opened o;
    o.ok = w.loadCaseFile(path);
    o.values = comparable(w.run().Case.state());
    o.document = w.editor()->toPlainText();
    return o;
}

void TestCaseLoading::sameCaseWhateverWasOpenBefore()
{
    for (const QString& file : m_files) {
        // Right after start-up.
        const std::unique_ptr<RunState> first = freshRun();
        QVERIFY(first);
        MainWindow alone(*first);
        const Opened expected = openIn(alone, file);
        // Only the fixture with a value that does not read is refused; the damaged one opens as what still reads.
        QCOMPARE(expected.ok, !file.contains(QStringLiteral("bad-value")));
        const CaseState startUp = comparable(freshRun()->Case.state());
        for (const QString& before : m_files) {
            const std::unique_ptr<RunState> run = freshRun();
            QVERIFY(run);
            MainWindow w(*run);
            const Opened previous = openIn(w, before);
            const Opened now = openIn(w, file);
            const QString pair = QFileInfo(before).fileName() + QStringLiteral(" → ") + QFileInfo(file).fileName();
            QCOMPARE(now.ok, expected.ok);
            if (!expected.ok) {
                // A file that does not read leaves the case open before as it was.
                QVERIFY2(now.values == (previous.ok ? previous.values : startUp), qPrintable(pair));
                continue;
            }
            QVERIFY2(now.values == expected.values, qPrintable(pair));
            QVERIFY2(now.document == expected.document, qPrintable(pair));
        }
    }
}

QTEST_MAIN(TestCaseLoading)
#include "tst_case_loading.moc"
