// Issuing in the core: the history stream through a case file and its integrity check, the canonical values,
// the completeness check, and an issue that cannot finish leaving nothing behind.
#include "case/case_file.h"
#include "container/named_streams.h"
#include "issue/conclusion_issue.h"
#include "issue/version_compare.h"
#include "platform/save_file.h"
#include "support/demo_cases.h"
#include "support/test_support.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

#include <cerrno>

using namespace qvx;

class TestConclusionIssue : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { setSaveFaults(nullptr); }
    void historyTravelsWithTheCaseFile();
    void damagedHistoryIsRefused_data();
    void damagedHistoryIsRefused();
    void readinessNamesWhatIsMissing_data();
    void readinessNamesWhatIsMissing();
    void failedIssueLeavesNothing_data();
    void failedIssueLeavesNothing();
    void changedParagraphs_data();
    void changedParagraphs();

private:
    // An issue of the demo case's text into `dir`, the case written by `write`.
    bool issue(const QString& dir, const CaseState& c, const CaseWriter& write, IssueOutcome* outcome, QString* error);
};

namespace {

const QString kKey = QStringLiteral("test-key");

QTextDocument* demoText()
{
    static QTextDocument text;
    if (text.isEmpty()) {
        text.setPlainText(QStringLiteral("Заключение эксперта\nРыночная стоимость С = 123 456.78 грн."));
    }
    return &text;
}

} // namespace

bool TestConclusionIssue::issue(const QString& dir, const CaseState& c, const CaseWriter& write, IssueOutcome* outcome,
                                QString* error)
{
    IssueRequest r;
    r.casePath = QDir(dir).filePath(QStringLiteral("case.exp"));
    r.state = c;
    r.text = demoText();
    r.catalogue = StyleCatalogue::defaults();
    r.experts = DemoExperts();
    r.now = QDateTime(QDate(2026, 12, 14), QTime(12, 30), Qt::UTC);
    return IssueConclusion(r, write, outcome, error);
}

// An issued case read back: the same history (draft mark, versions, checksums), the same canonical values as the
// case it was issued from; the checksum of each version matches what it keeps. An older file has no history.
void TestConclusionIssue::historyTravelsWithTheCaseFile()
{
    QTemporaryDir dir;
    const CaseState demo = DemoMarketValueCase().data;
    const QString path = dir.filePath(QStringLiteral("case.exp"));
    const auto write = [&](const CaseState& c, QString* error) {
        return WriteCase(path, c, StoredResults(), nullptr, kKey, error);
    };
    IssueOutcome first;
    QString error;
    QVERIFY2(issue(dir.path(), demo, write, &first, &error), qPrintable(error));
    QCOMPARE(first.version.version, 1);
    QVERIFY(first.issued.History.issued());
    QVERIFY(QFileInfo::exists(first.pdfPath));
    QCOMPARE(first.version.pdfSha256, Sha256Hex(test::readFile(first.pdfPath)));

    CaseState read;
    ReadCaseResult result;
    QVERIFY2(ReadCase(path, kKey, false, read, &result, &error), qPrintable(error));
    QCOMPARE(read.History, first.issued.History);
    QCOMPARE(CanonicalCaseValues(read), CanonicalCaseValues(demo));

    // Version 2 from the case read back, one value changed.
    ReopenForNewVersion(read);
    QVERIFY(!read.History.issued());
    read.Question.aiProbeg += 3000;
    IssueOutcome second;
    QVERIFY2(issue(dir.path(), read, write, &second, &error), qPrintable(error));
    QCOMPARE(second.version.version, 2);
    QVERIFY(second.pdfPath != first.pdfPath);
    QVERIFY(second.version.valuesSha256 != first.version.valuesSha256);
    QVERIFY2(second.version.canonical.contains(QStringLiteral("aiProbeg :%1").arg(read.Question.aiProbeg)),
             qPrintable(second.version.canonical.join(u'\n')));
    CaseState again;
    QVERIFY2(ReadCase(path, kKey, false, again, &result, &error), qPrintable(error));
    QCOMPARE(again.History.versions.size(), 2);
    QCOMPARE(again.History.versions[0], first.version);

    // A case never issued writes no history stream and reads as a draft.
    const QString plain = dir.filePath(QStringLiteral("plain.exp"));
    QVERIFY(WriteCase(plain, demo, StoredResults(), nullptr, kKey, &error));
    NamedStreams streams;
    streams.Key = kKey;
    QVERIFY(streams.LoadFromBytes(test::readFile(plain)));
    QVERIFY(!streams.HasStream(QString::fromLatin1(kStreamHistory)));
}

void TestConclusionIssue::damagedHistoryIsRefused_data()
{
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<bool>("resealed"); // the container's integrity stream made to match the change
    QTest::addColumn<QString>("message");
    QTest::newRow("changed after writing")
        << QByteArray("\"version\": 1") << QByteArray("\"version\": 7") << false << QStringLiteral("поврежден");
    QTest::newRow("values no longer match their checksum")
        << QByteArray("aiProbeg :") << QByteArray("aiProbeg :1") << true << QStringLiteral("контрольной суммой");
    QTest::newRow("not a history") << QByteArray("quorvex-issue-history") << QByteArray("something-else") << true
                                   << QStringLiteral("другой версией");
}

// A history stream changed after it was written is refused by the container's integrity check; one resealed with
// values that no longer give its checksum, or of an unknown format, is refused by its reader. The issued PDF is
// left as it was.
void TestConclusionIssue::damagedHistoryIsRefused()
{
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(bool, resealed);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("case.exp"));
    IssueOutcome outcome;
    QString error;
    QVERIFY2(issue(
                 dir.path(), DemoMarketValueCase().data,
                 [&](const CaseState& c, QString* e) { return WriteCase(path, c, StoredResults(), nullptr, kKey, e); },
                 &outcome, &error),
             qPrintable(error));
    const QByteArray pdf = test::readFile(outcome.pdfPath);

    NamedStreams streams;
    streams.Key = kKey;
    QVERIFY(streams.LoadFromBytes(test::readFile(path)));
    QByteArray history = streams.GetStream(QString::fromLatin1(kStreamHistory));
    QVERIFY(history.contains(from));
    history.replace(from, to);
    if (resealed) {
        // Written anew, sealed with the changed stream.
        NamedStreams rewritten;
        rewritten.Key = kKey;
        rewritten.Encrypted = true;
        rewritten.Sealed = true;
        for (const QString& name : streams.Names()) {
            if (name != QString::fromLatin1(NamedStreams::kIntegrityStream)) {
                rewritten.AddStream(name,
                                    name == QString::fromLatin1(kStreamHistory) ? history : streams.GetStream(name));
            }
        }
        test::writeFile(path, rewritten.SaveToBytes());
    } else {
        // The stream's bytes changed inside the file, its integrity stream not.
        streams.Compressed = false;
        streams.Encrypted = false;
        QByteArray file = streams.SaveToBytes();
        const qsizetype at = file.indexOf(from);
        QVERIFY(at > 0 && from.size() == to.size());
        file.replace(at, from.size(), to);
        test::writeFile(path, file);
    }
    CaseState read;
    ReadCaseResult result;
    QVERIFY(!ReadCase(path, kKey, false, read, &result, &error));
    QVERIFY2(error.contains(message), qPrintable(error));
    QCOMPARE(test::readFile(outcome.pdfPath), pdf);
}

void TestConclusionIssue::readinessNamesWhatIsMissing_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("missing"); // a word of the one sentence expected; empty: ready
    QTest::newRow("complete") << ""
                              << "";
    QTest::newRow("no number") << "number"
                               << "номер";
    QTest::newRow("no question") << "question"
                                 << "вопрос";
    QTest::newRow("no value") << "price"
                              << "стоимость";
    QTest::newRow("no expert") << "expert"
                               << "эксперт";
}

void TestConclusionIssue::readinessNamesWhatIsMissing()
{
    QFETCH(QString, change);
    QFETCH(QString, missing);
    CaseState c = DemoMarketValueCase().data;
    ExpertRecords experts = DemoExperts();
    if (change == u"number") {
        c.ai_AktN = QString();
    } else if (change == u"question") {
        c.Question.aiVopros.clear();
    } else if (change == u"price") {
        c.Question.aiPrice = 0;
        c.Question.aiSv1 = 0;
    } else if (change == u"expert") {
        experts = ExpertRecords{};
    }
    const IssueReadiness r = CheckIssueReadiness(c, experts, true, {}, false);
    if (missing.isEmpty()) {
        QVERIFY2(r.ready(), qPrintable(r.missing.join(u'\n')));
    } else {
        QCOMPARE(r.missing.size(), 1);
        QVERIFY2(r.missing[0].contains(missing), qPrintable(r.missing[0]));
    }
    QVERIFY(!r.needsConfirmation);
    // A text built before a change, or edited, is issued only on the user's word.
    QVERIFY(CheckIssueReadiness(c, experts, true, {QStringLiteral("Пробег")}, false).needsConfirmation);
    QVERIFY(CheckIssueReadiness(c, experts, true, {}, true).needsConfirmation);
}

void TestConclusionIssue::failedIssueLeavesNothing_data()
{
    QTest::addColumn<bool>("pdfFails"); // the disk fills while the PDF is written, else while the case is
    QTest::newRow("PDF") << true;
    QTest::newRow("case file") << false;
}

// A full disk while the PDF or the case is written: no PDF beside the case, the case file as it was, a message.
void TestConclusionIssue::failedIssueLeavesNothing()
{
    QFETCH(bool, pdfFails);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("case.exp"));
    const CaseState demo = DemoMarketValueCase().data;
    QString error;
    QVERIFY(WriteCase(path, demo, StoredResults(), nullptr, kKey, &error));
    const QByteArray before = test::readFile(path);
    setSaveFaults([&](SaveStep step, const QString& target) {
        const bool pdf = target.endsWith(QStringLiteral(".pdf"));
        return step == SaveStep::Write && pdf == pdfFails ? ENOSPC : 0;
    });
    IssueOutcome outcome;
    QVERIFY(!issue(
        dir.path(), demo,
        [&](const CaseState& c, QString* e) { return WriteCase(path, c, StoredResults(), nullptr, kKey, e); }, &outcome,
        &error));
    QVERIFY2(error.contains(QStringLiteral("не выдано")) && error.contains(QStringLiteral("места")), qPrintable(error));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("case.exp")});
    QCOMPARE(test::readFile(path), before);
}

void TestConclusionIssue::changedParagraphs_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("changes"); // each change as "-old|+new", changes separated by " ; "
    QTest::newRow("same") << "a\nb\nc"
                          << "a\nb\nc"
                          << "";
    QTest::newRow("one changed") << "a\nb\nc"
                                 << "a\nB\nc"
                                 << "-b|+B";
    QTest::newRow("added at the end") << "a\nb"
                                      << "a\nb\nc"
                                      << "+c";
    QTest::newRow("removed at the start") << "a\nb\nc"
                                          << "b\nc"
                                          << "-a";
    QTest::newRow("two apart") << "a\nb\nc\nd\ne"
                               << "a\nX\nc\nd\nY"
                               << "-b|+X ; -e|+Y";
    QTest::newRow("blank lines are no paragraphs") << "a\n\nb"
                                                   << "a\nb\n\n"
                                                   << "";
}

// The changed paragraphs of two texts, as the history window shows them.
void TestConclusionIssue::changedParagraphs()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QString, changes);
    QStringList shown;
    for (const ParagraphChange& change : ChangedParagraphs(before, after)) {
        QStringList parts;
        for (const QString& p : change.before) {
            parts << u'-' + p;
        }
        for (const QString& p : change.after) {
            parts << u'+' + p;
        }
        shown << parts.join(u'|');
    }
    QCOMPARE(shown.join(QStringLiteral(" ; ")), changes);
}

QTEST_MAIN(TestConclusionIssue)
#include "tst_conclusion_issue.moc"
