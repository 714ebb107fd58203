// The rebuild's merge on the sample conclusions: the conclusion as last built, the appraiser's edits of it, and
// the conclusion built again after a value changed, merged paragraph by paragraph; the same after the documents
// went through the case file's RTF and back.
#include "document/document_merge.h"
#include "document/rtf_reader.h"
#include "document/rtf_writer.h"
#include "document/text_document_sink.h"
#include "platform/program_paths.h"
#include "report/report_builder.h"
#include "support/demo_cases.h"
#include "support/test_support.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

#include <functional>
#include <memory>

using namespace qvx;

namespace {

constexpr int kTitle = 0;

std::unique_ptr<QTextDocument> build(const DemoCase& demo, StyleCatalogue* catalogue)
{
    auto document = std::make_unique<QTextDocument>();
    TextDocumentSink sink(document.get(), catalogue);
    sink.setUkrainian(demo.ukrainian);
    ReportInputs inputs = DemoInputs(demo, kTitle);
    // The build keeps its styles in the user's folder, not in the program's.
    inputs.stylesPath = QDir(ProgramPaths::userDataDir()).filePath(QStringLiteral("Current.ini"));
    BuildReport(sink, demo.data, inputs);
    return document;
}

// The first top-level paragraph holding `text`; an invalid block when none does.
QTextBlock paragraphWith(const QTextDocument& document, const QString& text)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (!block.textList() && !QTextCursor(block).currentTable() && block.text().contains(text)) {
            return block;
        }
    }
    return {};
}

void appendToParagraph(QTextDocument* document, const QString& holding, const QString& added)
{
    const QTextBlock block = paragraphWith(*document, holding);
    QVERIFY2(block.isValid(), qPrintable(holding));
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.insertText(added);
}

void addParagraphAfter(QTextDocument* document, const QString& holding, const QString& added)
{
    const QTextBlock block = paragraphWith(*document, holding);
    QVERIFY2(block.isValid(), qPrintable(holding));
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.insertBlock();
    cursor.insertText(added);
}

std::unique_ptr<QTextDocument> throughRtf(const QTextDocument& document, const StyleCatalogue& catalogue)
{
    auto back = std::make_unique<QTextDocument>();
    StyleCatalogue read = catalogue;
    QString error;
    if (!documentFromRtf(documentToRtf(document, catalogue), back.get(), &read, RtfStyles::Replace, &error)) {
        qWarning() << error;
    }
    return back;
}

QString plain(const QTextDocument& document)
{
    return MergeUnitTexts(document).join(u'\n');
}

using Edit = std::function<void(QTextDocument*)>;
using Change = std::function<void(CaseState&)>;

} // namespace

class ConclusionMergeTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { test::useDemoProgram(false, m_user.path()); }

    void merges_data();
    void merges();
    void mergedDocumentKeepsFormatsAndTables();

private:
    QTemporaryDir m_user;
};

void ConclusionMergeTest::merges_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<Change>("change");
    QTest::addColumn<QStringList>("expected");   // texts the merged document holds
    QTest::addColumn<QStringList>("unexpected"); // texts it does not
    QTest::addColumn<int>("conflicts");

    // The correction by mileage Гк prints in its own paragraph and in the results; the colour in a table.
    const Change mileage = [](CaseState& c) { c.Question.aiGk = -4.5; };
    const Change colour = [](CaseState& c) { c.Vehicle.aiColor = QStringLiteral("белый"); };
    const Edit none = [](QTextDocument*) {};
    const QString note = QStringLiteral(" Уточнено экспертом.");
    const QString purpose = QStringLiteral("Целью настоящего исследования");
    const QString gk = QStringLiteral("процент корректировки среднерыночной стоимости по пробегу");

    QTest::newRow("untouched paragraph takes the new value")
        << none << mileage << QStringList{QStringLiteral("-4.50%")} << QStringList{QStringLiteral("-3.50%")} << 0;
    QTest::newRow("untouched table takes the new colour")
        << none << colour << QStringList{QStringLiteral("белый")} << QStringList{QStringLiteral("серебристый")} << 0;
    QTest::newRow("edited paragraph whose text did not change keeps the edit")
        << Edit([=](QTextDocument* d) { appendToParagraph(d, purpose, note); }) << mileage
        << QStringList{note, QStringLiteral("-4.50%")} << QStringList{QStringLiteral("-3.50%")} << 0;
    QTest::newRow("added paragraph stays where it was")
        << Edit([=](QTextDocument* d) { addParagraphAfter(d, purpose, QStringLiteral("Абзац эксперта.")); }) << mileage
        << QStringList{QStringLiteral("Абзац эксперта."), QStringLiteral("-4.50%")}
        << QStringList{QStringLiteral("-3.50%")} << 0;
    QTest::newRow("added paragraph next to a changed one")
        << Edit([=](QTextDocument* d) { addParagraphAfter(d, gk, QStringLiteral("Абзац эксперта.")); }) << mileage
        << QStringList{QStringLiteral("Абзац эксперта."), QStringLiteral("-4.50%")}
        << QStringList{QStringLiteral("-3.50%")} << 0;
    QTest::newRow("edited and changed is a conflict, nothing applied")
        << Edit([=](QTextDocument* d) { appendToParagraph(d, gk, note); }) << mileage
        << QStringList{note, QStringLiteral("-3.50%")} << QStringList{QStringLiteral("-4.50%")} << 1;
}

void ConclusionMergeTest::merges()
{
    QFETCH(Edit, edit);
    QFETCH(Change, change);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, unexpected);
    QFETCH(int, conflicts);

    DemoCase demo = DemoMarketValueCase();
    StyleCatalogue catalogue = StyleCatalogue::defaults();
    const auto lastBuild = build(demo, &catalogue);
    std::unique_ptr<QTextDocument> mine(lastBuild->clone());
    edit(mine.get());
    change(demo.data);
    const auto built = build(demo, &catalogue);

    const DocumentMerge merge = MergeDocuments(*lastBuild, *mine, *built);
    QCOMPARE(merge.conflicts.size(), conflicts);
    QTextDocument merged;
    WriteMergedDocument(merge, *mine, *built, {}, &merged);
    const QString text = plain(merged);
    for (const QString& t : expected) {
        QVERIFY2(text.contains(t), qPrintable(t));
    }
    for (const QString& t : unexpected) {
        QVERIFY2(!text.contains(t), qPrintable(t));
    }
    if (conflicts == 0 && expected.size() == 1) {
        // Nothing edited: the merge is the new build, formats and tables as built.
        QCOMPARE(documentToRtf(merged, catalogue), documentToRtf(*built, catalogue));
    }
    if (conflicts > 0) {
        // Unresolved, the appraiser's text stays as it was; resolved for the build, the new text comes in.
        QVERIFY(merge.conflicts[0].mine.contains(expected[0]));
        QVERIFY(merge.conflicts[0].built.contains(QStringLiteral("-4.50%")));
        QTextDocument resolved;
        WriteMergedDocument(merge, *mine, *built, {{ConflictResolution::Built, {}}}, &resolved);
        QVERIFY(plain(resolved).contains(QStringLiteral("-4.50%")));
        QVERIFY(!plain(resolved).contains(expected[0]));
        QTextDocument typed;
        WriteMergedDocument(merge, *mine, *built, {{ConflictResolution::Edited, QStringLiteral("Свой текст.")}},
                            &typed);
        QVERIFY(plain(typed).contains(QStringLiteral("Свой текст.")));
        QVERIFY(!plain(typed).contains(QStringLiteral("-4.50%")));
    }

    // Saved and opened again (the last build and the edited text through the case file's RTF), the same merge.
    const auto lastBuildRead = throughRtf(*lastBuild, catalogue);
    const auto mineRead = throughRtf(*mine, catalogue);
    const DocumentMerge again = MergeDocuments(*lastBuildRead, *mineRead, *built);
    QCOMPARE(again.conflicts.size(), merge.conflicts.size());
    QCOMPARE(again.updated, merge.updated);
    QCOMPARE(again.keptEdited, merge.keptEdited);
    QTextDocument mergedAgain;
    WriteMergedDocument(again, *mineRead, *built, {}, &mergedAgain);
    QCOMPARE(plain(mergedAgain), text);
}

void ConclusionMergeTest::mergedDocumentKeepsFormatsAndTables()
{
    // A merge without edits and changes is the document itself: paragraphs with their formats, tables whole.
    for (const DemoCase& demo : DemoCases()) {
        StyleCatalogue catalogue = StyleCatalogue::defaults();
        const auto lastBuild = build(demo, &catalogue);
        const auto built = build(demo, &catalogue);
        const DocumentMerge merge = MergeDocuments(*lastBuild, *lastBuild, *built);
        QCOMPARE(merge.updated, 0);
        QVERIFY(merge.conflicts.isEmpty());
        QTextDocument merged;
        WriteMergedDocument(merge, *lastBuild, *built, {}, &merged);
        QCOMPARE(documentToRtf(merged, catalogue), documentToRtf(*lastBuild, catalogue));
        // Taking the whole new build gives it as built.
        DocumentMerge whole;
        whole.pieces.append({MergePiece::Built, 0, static_cast<int>(MergeUnitTexts(*built).size())});
        QTextDocument taken;
        WriteMergedDocument(whole, *lastBuild, *built, {}, &taken);
        QCOMPARE(documentToRtf(taken, catalogue), documentToRtf(*built, catalogue));
    }
}

QTEST_MAIN(ConclusionMergeTest)
#include "tst_conclusion_merge.moc"
