// Tests of the options dialog under the offscreen platform: sections, font changes shown in the editor at once,
// Cancel going back to "data\Default.ini", the style-table files and the Ukrainian captions.
#include "editor/forms/report_styles_dialog.h"
#include "document/document_model.h"
#include "document/style_formats.h"
#include "document/style_ini.h"
#include "editor/forms/document_editor.h"
#include "platform/program_paths.h"
#include "platform/run_settings.h"
#include "platform/user_settings.h"
#include "support/controls.h"
#include "support/test_seams.h"
#include "support/test_support.h"
#include "text/codepage.h"
#include "widgets/file_dialog.h"
#include "widgets/message_box.h"

#include <QComboBox>
#include <QDir>
#include <QFontComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QtTest>

using namespace qvx;

// Each slot starts from init's fresh program and user folders, a catalogue reset to
// StyleCatalogue::defaults() and an editor holding one paragraph; it reads the dialog's effects
// back from m_catalogue, from the editor's document and from the recorded messages and file-dialog
// captions.
class TestOption : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void sectionsShowTheirStyles_data();
    void sectionsShowTheirStyles();
    void sizeChangeAndCancel();
    void sizeBox_data();
    void sizeBox();
    void flagsAndFontName();
    void saveDefault();
    void saveAndOpenFiles();
    void unreadableFile();
    void ukrainianCaptions();
    void signatureSettings_data();
    void signatureSettings();

private:
    QString answerFile(const QString& path);
    int normalSizeInEditor() const;

    // The catalogue the editor is built over and each dialog is given; the tests check the
    // dialog's edits here, e.g. Normal's size going from 11 to 12 and back to 11 on Cancel.
    StyleCatalogue m_catalogue;
    // Handed to every dialog; cleanup resets it so the Ukr flag set by ukrainianCaptions does not
    // carry into later slots.
    RunSettings m_settings;
    // Given to ProgramPaths as the program root; init writes data/Default.ini into it.
    std::unique_ptr<QTemporaryDir> m_program;
    // Given to ProgramPaths as the user root; saveDefault's copy of Default.ini and the files the
    // file dialogs answer with are written here.
    std::unique_ptr<QTemporaryDir> m_user;
    std::unique_ptr<DocumentEditor> m_editor;
    // Every message the answerer took instead of showing it, in order; init empties it, so counts
    // such as m_shown.size() == 2 cover only the current slot.
    QList<ShownMessage> m_shown;
    // The caption of each file dialog asked through answerFile's answerer, in order, so the last
    // entry belongs to the latest save or open.
    QStringList m_dialogCaptions;
};

void TestOption::init()
{
    // Both folders are new for each slot, so a user copy of Default.ini written by saveDefault
    // cannot reach the next slot.
    m_program = std::make_unique<QTemporaryDir>();
    m_user = std::make_unique<QTemporaryDir>();
    ProgramPaths::setRoots(m_program->path(), m_user->path());
    // The data folder is made before Default.ini is written into it; the file holds the same
    // defaults the catalogue starts with, so a Cancel that rereads it gives back size 11 for
    // Normal.
    QDir(m_program->path()).mkpath(QStringLiteral("data"));
    test::writeFile(m_program->filePath(QStringLiteral("data/Default.ini")), styleTableIni(StyleCatalogue::defaults()));
    m_catalogue = StyleCatalogue::defaults();
    m_editor = std::make_unique<DocumentEditor>(&m_catalogue);
    // clear() empties the document first, so it holds exactly one justified paragraph, "основной
    // текст", whose first character normalSizeInEditor reads.
    DocumentAppender appender(m_editor->document(), &m_catalogue);
    appender.clear();
    ParagraphItem p;
    p.paraStyle = ps::Justify;
    RunItem run;
    run.text = QStringLiteral("основной текст");
    p.runs << run;
    appender.appendParagraph(p);
    m_shown.clear();
    m_dialogCaptions.clear();
    // Every message box is answered Ok at once and recorded in m_shown, so no slot blocks on a
    // modal box.
    test::answerWith(QMessageBox::Ok, &m_shown);
    // The default file answer is an empty path, and its caption is still recorded; unreadableFile
    // shows saveToFile failing silently on such an answer.
    answerFile(QString());
}

void TestOption::cleanup()
{
    // The editor is dropped here and remade in init, so each slot starts with one paragraph and a
    // fresh undo history.
    m_editor.reset();
    test::ResetTestSeams();
    // Settings go back to their defaults, so Ukr set by ukrainianCaptions does not leak into the
    // next slot.
    m_settings = RunSettings();
}

QString TestOption::answerFile(const QString& path)
{
    // The lambda captures path by value, so the answer stays valid after this call returns; each
    // call replaces the previous answerer.
    FileDialogs::setAnswerer([this, path](FileDialogs::Mode, const QString& caption, const QString&, const QString&) {
        m_dialogCaptions << caption;
        return path;
    });
    // Returning the path lets a caller keep it, e.g. to write the file the next Open will read.
    return path;
}

int TestOption::normalSizeInEditor() const
{
    // Position 1 lies after the first character of the only paragraph, and
    // QTextCursor::charFormat() gives the format of the character before the position, so this
    // reads that character's size; qRound turns the double point size into 11, 12 and so on.
    QTextCursor c(m_editor->document());
    c.setPosition(1);
    return qRound(c.charFormat().fontPointSize());
}

void TestOption::sectionsShowTheirStyles_data()
{
    // Each row gives the list row, its caption, the ts style that row edits and that style's
    // default size and flags, e.g. row 2 "Основной текст" is ts::Normal at 11, neither bold nor
    // italic.
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("section");
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("size");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::newRow("headings") << 0 << "Заголовки" << int(ts::Heading) << "13" << true << false;
    QTest::newRow("terms") << 1 << "Названия терминов" << int(ts::NormalBold2) << "12" << true << false;
    QTest::newRow("main") << 2 << "Основной текст" << int(ts::Normal) << "11" << false << false;
    QTest::newRow("additional") << 3 << "Дополнительный текст" << int(ts::Normalplus) << "12" << false << true;
    QTest::newRow("table") << 4 << "Текст таблицы" << int(ts::CustomTableStyle) << "8" << false << false;
}

void TestOption::sectionsShowTheirStyles()
{
    QFETCH(int, row);
    QFETCH(QString, section);
    QFETCH(int, style);
    QFETCH(QString, size);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    ReportStylesDialog dialog(m_catalogue, m_editor.get(), m_settings);
    auto* gbRazdel = test::control<QGroupBox>(dialog, "gbRazdel");
    auto* lbxRazdel = test::control<QListWidget>(dialog, "lbxRazdel");
    auto* cbFontSize = test::control<QComboBox>(dialog, "cbFontSize");
    auto* cbFontName = test::control<QFontComboBox>(dialog, "cbFontName");
    auto* btnBold = test::control<QPushButton>(dialog, "btnBold");
    auto* btnItalic = test::control<QPushButton>(dialog, "btnItalic");
    auto* btnUnderline = test::control<QPushButton>(dialog, "btnUnderline");
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Опции"));
    QCOMPARE(gbRazdel->title(), QStringLiteral("Разделы текста"));
    // The first section is shown when the dialog opens.
    QCOMPARE(lbxRazdel->currentRow(), 0);
    // Changing the row loads that section's style into the size box, the font box and the flag
    // buttons checked below.
    lbxRazdel->setCurrentRow(row);
    QCOMPARE(lbxRazdel->currentItem()->text(), section);
    // sectionStyle is static, so the row-to-style mapping is checked without going through the
    // dialog's widgets.
    QCOMPARE(ReportStylesDialog::sectionStyle(row), style);
    QCOMPARE(cbFontSize->currentText(), size);
    QCOMPARE(cbFontName->currentText(), QStringLiteral("Times New Roman"));
    QCOMPARE(btnBold->isChecked(), bold);
    QCOMPARE(btnItalic->isChecked(), italic);
    QVERIFY(!btnUnderline->isChecked());
    // Merely looking at a section must leave the catalogue exactly at its defaults.
    QCOMPARE(m_catalogue, StyleCatalogue::defaults());
}

void TestOption::sizeChangeAndCancel()
{
    ReportStylesDialog dialog(m_catalogue, m_editor.get(), m_settings);
    auto* lbxRazdel = test::control<QListWidget>(dialog, "lbxRazdel");
    auto* cbFontSize = test::control<QComboBox>(dialog, "cbFontSize");
    auto* btnCancel = test::control<QPushButton>(dialog, "btnCancel");
    lbxRazdel->setCurrentRow(2);
    QLineEdit* size = cbFontSize->lineEdit();
    // Selecting first makes the typed "12" replace "11" rather than give "1112".
    size->selectAll();
    QTest::keyClicks(size, QStringLiteral("12"));
    // Return applies the size at once: both the catalogue and the editor's text show 12 before OK
    // or Cancel is pressed.
    QTest::keyClick(size, Qt::Key_Return);
    QCOMPARE(dialog.result(), 0);
    QCOMPARE(m_catalogue.textStyle(ts::Normal).size, 12);
    QCOMPARE(normalSizeInEditor(), 12);
    // Another section shows its own size, the changed one keeps the change.
    lbxRazdel->setCurrentRow(0);
    QCOMPARE(cbFontSize->currentText(), QStringLiteral("13"));
    lbxRazdel->setCurrentRow(2);
    QCOMPARE(cbFontSize->currentText(), QStringLiteral("12"));

    // Cancel must undo the change in both places, 11 → 12 → 11, with no message shown on the way.
    QTest::mouseClick(btnCancel, Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(m_catalogue.textStyle(ts::Normal).size, 11);
    QCOMPARE(normalSizeInEditor(), 11);
    QVERIFY(m_shown.isEmpty());
}

void TestOption::sizeBox_data()
{
    // typed goes into the size box or, when choose is set, is picked from its list; size is
    // Heading's size afterwards.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("choose");
    QTest::addColumn<int>("size");
    // Text that is not a whole number does not keep Heading's 13: both "abc" and "12.5" end at 10,
    // which the box then shows.
    QTest::newRow("not a number") << "abc" << false << 10;
    QTest::newRow("fraction") << "12.5" << false << 10;
    QTest::newRow("number") << "16" << false << 16;
    QTest::newRow("chosen") << "24" << true << 24;
}

void TestOption::sizeBox()
{
    QFETCH(QString, typed);
    QFETCH(bool, choose);
    QFETCH(int, size);
    ReportStylesDialog dialog(m_catalogue, m_editor.get(), m_settings);
    auto* lbxRazdel = test::control<QListWidget>(dialog, "lbxRazdel");
    auto* cbFontSize = test::control<QComboBox>(dialog, "cbFontSize");
    auto* btnOk = test::control<QPushButton>(dialog, "btnOk");
    lbxRazdel->setCurrentRow(0);
    if (choose) {
        const int index = cbFontSize->findText(typed);
        QVERIFY(index >= 0);
        cbFontSize->setCurrentIndex(index);
        // setCurrentIndex alone does not emit activated(), which Qt sends only for a user's
        // choice, so it is emitted here the way a pick from the list would emit it.
        emit cbFontSize->activated(index);
    } else {
        // Cleared first so the typed text is the whole value rather than being appended to "13".
        cbFontSize->lineEdit()->clear();
        QTest::keyClicks(cbFontSize->lineEdit(), typed);
        // Key_Enter is used here and Key_Return elsewhere; both commit the typed size.
        QTest::keyClick(cbFontSize->lineEdit(), Qt::Key_Enter);
    }
    QCOMPARE(m_catalogue.textStyle(ts::Heading).size, size);
    QCOMPARE(cbFontSize->currentText(), QString::number(size));
    // Only the chosen section changes; OK keeps the change.
    QCOMPARE(m_catalogue.textStyle(ts::Normal).size, 11);
    QTest::mouseClick(btnOk, Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // OK accepts the dialog and leaves the size as it was set.
    QCOMPARE(m_catalogue.textStyle(ts::Heading).size, size);
}

void TestOption::flagsAndFontName()
{
    ReportStylesDialog dialog(m_catalogue, m_editor.get(), m_settings);
    auto* lbxRazdel = test::control<QListWidget>(dialog, "lbxRazdel");
    auto* btnBold = test::control<QPushButton>(dialog, "btnBold");
    auto* btnUnderline = test::control<QPushButton>(dialog, "btnUnderline");
    auto* cbFontName = test::control<QFontComboBox>(dialog, "cbFontName");
    lbxRazdel->setCurrentRow(2);
    // A first click sets bold and a second one clears it; underline, set in between, stays on.
    QTest::mouseClick(btnBold, Qt::LeftButton);
    QVERIFY(m_catalogue.textStyle(ts::Normal).bold);
    QTest::mouseClick(btnUnderline, Qt::LeftButton);
    QVERIFY(m_catalogue.textStyle(ts::Normal).underline);
    QTest::mouseClick(btnBold, Qt::LeftButton);
    QVERIFY(!m_catalogue.textStyle(ts::Normal).bold);
    // The editor's first character shows the flags at once: underlined, and lighter than bold.
    QTextCursor c(m_editor->document());
    c.setPosition(1);
    QVERIFY(c.charFormat().fontUnderline());
    QVERIFY(c.charFormat().fontWeight() < QFont::Bold);

    cbFontName->lineEdit()->clear();
    QTest::keyClicks(cbFontName->lineEdit(), QStringLiteral("Courier New"));
    // A typed font name is taken on Return, the same way as the size.
    QTest::keyClick(cbFontName->lineEdit(), Qt::Key_Return);
    QCOMPARE(m_catalogue.textStyle(ts::Normal).fontName, QStringLiteral("Courier New"));
    // Editing a section changes its style in place, so the default table's 25 styles stay at 25.
    QCOMPARE(m_catalogue.textStyleCount(), 25);
    QCOMPARE(dialog.result(), 0);
}

void TestOption::saveDefault()
{
    ReportStylesDialog dialog(m_catalogue, m_editor.get(), m_settings);
    auto* lbxRazdel = test::control<QListWidget>(dialog, "lbxRazdel");
    auto* btnItalic = test::control<QPushButton>(dialog, "btnItalic");
    auto* btnSaveDefault = test::control<QPushButton>(dialog, "btnSaveDefault");
    auto* btnCancel = test::control<QPushButton>(dialog, "btnCancel");
    // Row 4 edits ts::CustomTableStyle.
    lbxRazdel->setCurrentRow(4);
    QTest::mouseClick(btnItalic, Qt::LeftButton);
    // Saving as the default shows one message and writes the table where resolveForRead finds it
    // from then on.
    QTest::mouseClick(btnSaveDefault, Qt::LeftButton);
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown[0].text, QStringLiteral("Сохранение выполнено удовлетворительно."));
    // The user's copy of the file is written; Cancel now reads it back.
    StyleCatalogue saved;
    QString error;
    // "data\\Default.ini", written with a backslash, now resolves to the copy under the user root
    // ahead of the program root's file.
    QVERIFY(loadStyleTable(&saved, ProgramPaths::resolveForRead(QStringLiteral("data\\Default.ini")),
                           QStringLiteral("Main"), &error));
    QVERIFY(saved.textStyle(ts::CustomTableStyle).italic);
    QVERIFY(ProgramPaths::resolveForRead(QStringLiteral("data\\Default.ini")).startsWith(m_user->path()));
    // Cancel reads the user's copy back, so the italic saved a moment ago survives it.
    QTest::mouseClick(btnCancel, Qt::LeftButton);
    QVERIFY(m_catalogue.textStyle(ts::CustomTableStyle).italic);
}

void TestOption::saveAndOpenFiles()
{
    ReportStylesDialog dialog(m_catalogue, m_editor.get(), m_settings);
    auto* lbxRazdel = test::control<QListWidget>(dialog, "lbxRazdel");
    auto* cbFontSize = test::control<QComboBox>(dialog, "cbFontSize");
    auto* btnSave = test::control<QPushButton>(dialog, "btnSave");
    auto* btnOpen = test::control<QPushButton>(dialog, "btnOpen");
    lbxRazdel->setCurrentRow(2);
    cbFontSize->lineEdit()->clear();
    QTest::keyClicks(cbFontSize->lineEdit(), QStringLiteral("14"));
    QTest::keyClick(cbFontSize->lineEdit(), Qt::Key_Return);
    // Formatting in the editor made a 26th style; a loaded table that lacks it keeps the run's look.
    m_editor->selectAll();
    m_editor->setItalic(true);
    QCOMPARE(m_catalogue.textStyleCount(), 26);

    // Save and Open both use this answer, so Open reads the same fonts.ini that Save wrote.
    const QString path = answerFile(m_user->filePath(QStringLiteral("fonts.ini")));
    QTest::mouseClick(btnSave, Qt::LeftButton);
    QCOMPARE(m_shown.last().text, QStringLiteral("Сохранение выполнено удовлетворительно."));
    QCOMPARE(m_dialogCaptions.last(), QStringLiteral("Сохранить шрифты программы"));

    // The saved file is overwritten with the defaults, where only Normal changes, to 9; it holds
    // 25 styles and not the run's 26th.
    StyleCatalogue file = StyleCatalogue::defaults();
    TextStyle normal = file.textStyle(ts::Normal);
    normal.size = 9;
    file.setTextStyle(ts::Normal, normal);
    test::writeFile(path, styleTableIni(file));
    QTest::mouseClick(btnOpen, Qt::LeftButton);
    // Two messages in all: the save's and the load's.
    QCOMPARE(m_shown.size(), 2);
    QCOMPARE(m_shown.last().text, QStringLiteral("Загрузка выполнена удовлетворительно."));
    QCOMPARE(m_catalogue.textStyle(ts::Normal).size, 9);
    // The loaded size reaches the size box because section row 2 is still shown.
    QCOMPARE(cbFontSize->currentText(), QStringLiteral("9"));
    QTextCursor c(m_editor->document());
    c.setPosition(1);
    // The run's style is looked up by the style index in its char format; it keeps italic and 14
    // even though the loaded Normal is 9.
    const TextStyle& run = m_catalogue.textStyle(textStyleOf(c.charFormat()));
    QVERIFY(run.italic);
    QCOMPARE(run.size, 14);
}

void TestOption::unreadableFile()
{
    ReportStylesDialog dialog(m_catalogue, m_editor.get(), m_settings);
    const QString path = answerFile(m_user->filePath(QStringLiteral("broken.ini")));
    // TextStyleCount holds "x" rather than a count, so the table cannot be read.
    test::writeFile(path, "[Main]\r\nTextStyleCount=x\r\n");
    // openFromFile returns false, shows one critical message and leaves the catalogue untouched.
    QVERIFY(!dialog.openFromFile());
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown[0].icon, QMessageBox::Critical);
    QCOMPARE(m_shown[0].title, QStringLiteral("Возникла проблема..."));
    QCOMPARE(m_catalogue, StyleCatalogue::defaults());

    // A folder cannot be written as a file: the error, and no word of success.
    answerFile(m_user->path());
    // Answering with the user folder's own path makes the save target a folder.
    QVERIFY(!dialog.saveToFile());
    QCOMPARE(m_shown.size(), 2);
    QCOMPARE(m_shown[1].icon, QMessageBox::Critical);
    // An empty answer also fails but shows nothing, so the count stays at 2.
    answerFile(QString());
    QVERIFY(!dialog.saveToFile());
    QCOMPARE(m_shown.size(), 2);
}

void TestOption::ukrainianCaptions()
{
    // Both the dialog's settings and the message language are switched to Ukrainian before the
    // dialog is built; the checks below make no further change.
    m_settings.Ukr = true;
    const test::MessageLanguage ukrainian(true);
    // The language file goes under an upper-case DATA folder, which is distinct from init's data
    // folder on a case-sensitive file system.
    QDir(m_program->path()).mkpath(QStringLiteral("DATA"));
    // Each line pairs a Russian caption with its Ukrainian one after '='; lines end in CR LF and
    // the text is encoded through toCp1251.
    test::writeFile(m_program->filePath(QStringLiteral("DATA/Option.lng")),
                    toCp1251(QStringLiteral("Опции=Опції\r\nРазделы текста=Розділи тексту\r\n"
                                            "Основной текст=Основний текст\r\nЖирный=Жирний\r\n")));
    ReportStylesDialog dialog(m_catalogue, m_editor.get(), m_settings);
    auto* gbRazdel = test::control<QGroupBox>(dialog, "gbRazdel");
    auto* lbxRazdel = test::control<QListWidget>(dialog, "lbxRazdel");
    auto* btnBold = test::control<QPushButton>(dialog, "btnBold");
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Опції"));
    QCOMPARE(gbRazdel->title(), QStringLiteral("Розділи тексту"));
    // Row 2's item and the bold button's tooltip are translated through the same file, and the
    // first section is still the selected one.
    QCOMPARE(lbxRazdel->item(2)->text(), QStringLiteral("Основний текст"));
    QCOMPARE(btnBold->toolTip(), QStringLiteral("Жирний"));
    QCOMPARE(lbxRazdel->currentRow(), 0);

    // The file dialogs and the messages speak Ukrainian as well.
    const QString broken = answerFile(m_user->filePath(QStringLiteral("broken.ini")));
    // The file-dialog captions and message texts are not among the four pairs in the file written
    // above, yet they come out in Ukrainian too.
    test::writeFile(broken, "[Main]\r\nTextStyleCount=x\r\n");
    QVERIFY(!dialog.openFromFile());
    QCOMPARE(m_dialogCaptions.last(), QStringLiteral("Відкрити шрифти програми"));
    QCOMPARE(m_shown.last().title, QStringLiteral("Виникла проблема..."));
    QVERIFY2(m_shown.last().text.startsWith(QStringLiteral("Таблиця стилів у файлі")), qPrintable(m_shown.last().text));
    answerFile(m_user->filePath(QStringLiteral("fonts.ini")));
    // A save to a plain file name succeeds and reports in Ukrainian.
    QVERIFY(dialog.saveToFile());
    QCOMPARE(m_dialogCaptions.last(), QStringLiteral("Зберегти шрифти програми"));
    QCOMPARE(m_shown.last().text, QStringLiteral("Збереження виконано задовільно."));
}

void TestOption::signatureSettings_data()
{
    QTest::addColumn<QString>("before"); // the service kept before the dialog opens
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("kept"); // the service kept afterwards
    // The typed address is trimmed before it is checked and kept, so the surrounding spaces are
    // dropped.
    QTest::newRow("https service") << ""
                                   << " https://tsa.example.org/tsr " << true << "https://tsa.example.org/tsr";
    QTest::newRow("http service with a port") << ""
                                              << "http://127.0.0.1:3180/" << true << "http://127.0.0.1:3180/";
    // An empty field is accepted and clears the service kept before.
    QTest::newRow("cleared") << "http://old.example.org/"
                             << "" << true << "";
    // A scheme other than http or https, a scheme without a host, or a bare host name is refused,
    // and the service stays as it was.
    QTest::newRow("not http") << "http://old.example.org/"
                              << "ftp://tsa.example.org/" << false << "http://old.example.org/";
    QTest::newRow("no host") << ""
                             << "https://" << false << "";
    QTest::newRow("not an address") << ""
                                    << "tsa.example.org" << false << "";
}

// The signature's settings in the options: the time-stamp service and the token's module (chosen through the file
// dialog) kept on OK; an address that is not an http(s) one is said, and the dialog stays open with nothing kept.
void TestOption::signatureSettings()
{
    QFETCH(QString, before);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QFETCH(QString, kept);
    // Stored before the dialog is built, so the field is filled from it.
    SetTimeStampService(before);
    ReportStylesDialog dialog(m_catalogue, m_editor.get(), m_settings);
    auto* edtTsaUrl = test::control<QLineEdit>(dialog, "edtTsaUrl");
    QCOMPARE(edtTsaUrl->text(), before);
    edtTsaUrl->setText(typed);
    // The token-module button asks the file dialog, which answers with this path.
    const QString module = answerFile(m_user->filePath(QStringLiteral("libtoken.so")));
    QTest::mouseClick(test::control<QPushButton>(dialog, "btnTokenModule"), Qt::LeftButton);
    QCOMPARE(test::control<QLineEdit>(dialog, "edtTokenModule")->text(), module);
    QTest::mouseClick(test::control<QPushButton>(dialog, "btnOk"), Qt::LeftButton);
    QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
    QCOMPARE(TimeStampService(), kept);
    // On refusal the chosen module is not kept either, so nothing from the dialog is stored.
    QCOMPARE(TokenModule(), accepted ? module : QString());
    // A refusal shows exactly one message; an accepted OK shows none.
    QCOMPARE(m_shown.size(), accepted ? 0 : 1);
    if (!accepted) {
        // The message names the address as entered, trimmed.
        QVERIFY2(m_shown[0].text.contains(typed.trimmed()), qPrintable(m_shown[0].text));
    } else {
        // The next time the options open, they show what was kept.
        ReportStylesDialog again(m_catalogue, m_editor.get(), m_settings);
        // A second dialog reads both values back from the store.
        QCOMPARE(test::control<QLineEdit>(again, "edtTsaUrl")->text(), kept);
        QCOMPARE(test::control<QLineEdit>(again, "edtTokenModule")->text(), module);
    }
}

QTEST_MAIN(TestOption)
#include "tst_report_styles_dialog.moc"
