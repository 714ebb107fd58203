// Tests of the options dialog under the offscreen platform: sections, font changes shown in the editor at once,
// Cancel going back to "data\Default.ini", the style-table files and the Ukrainian captions.
#include "editor/forms/report_styles_dialog.h"
#include "document/document_model.h"
#include "document/style_formats.h"
#include "document/style_ini.h"
#include "editor/forms/document_editor.h"
#include "platform/program_paths.h"
#include "platform/run_settings.h"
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

private:
    QString answerFile(const QString& path);
    int normalSizeInEditor() const;

    StyleCatalogue m_catalogue;
    RunSettings m_settings;
    std::unique_ptr<QTemporaryDir> m_program;
    std::unique_ptr<QTemporaryDir> m_user;
    std::unique_ptr<DocumentEditor> m_editor;
    QList<ShownMessage> m_shown;
    QStringList m_dialogCaptions;
};

void TestOption::init()
{
    m_program = std::make_unique<QTemporaryDir>();
    m_user = std::make_unique<QTemporaryDir>();
    ProgramPaths::setRoots(m_program->path(), m_user->path());
    QDir(m_program->path()).mkpath(QStringLiteral("data"));
    test::writeFile(m_program->filePath(QStringLiteral("data/Default.ini")), styleTableIni(StyleCatalogue::defaults()));
    m_catalogue = StyleCatalogue::defaults();
    m_editor = std::make_unique<DocumentEditor>(&m_catalogue);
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
    test::answerWith(QMessageBox::Ok, &m_shown);
    answerFile(QString());
}

void TestOption::cleanup()
{
    m_editor.reset();
    test::ResetTestSeams();
    m_settings = RunSettings();
}

QString TestOption::answerFile(const QString& path)
{
    FileDialogs::setAnswerer([this, path](FileDialogs::Mode, const QString& caption, const QString&, const QString&) {
        m_dialogCaptions << caption;
        return path;
    });
    return path;
}

int TestOption::normalSizeInEditor() const
{
    QTextCursor c(m_editor->document());
    c.setPosition(1);
    return qRound(c.charFormat().fontPointSize());
}

void TestOption::sectionsShowTheirStyles_data()
{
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
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Опции"));
    QCOMPARE(dialog.gbRazdel->title(), QStringLiteral("Разделы текста"));
    // The first section is shown when the dialog opens.
    QCOMPARE(dialog.lbxRazdel->currentRow(), 0);
    dialog.lbxRazdel->setCurrentRow(row);
    QCOMPARE(dialog.lbxRazdel->currentItem()->text(), section);
    QCOMPARE(ReportStylesDialog::sectionStyle(row), style);
    QCOMPARE(dialog.cbFontSize->currentText(), size);
    QCOMPARE(dialog.cbFontName->currentText(), QStringLiteral("Times New Roman"));
    QCOMPARE(dialog.btnBold->isChecked(), bold);
    QCOMPARE(dialog.btnItalic->isChecked(), italic);
    QVERIFY(!dialog.btnUnderline->isChecked());
    QCOMPARE(m_catalogue, StyleCatalogue::defaults());
}

void TestOption::sizeChangeAndCancel()
{
    ReportStylesDialog dialog(m_catalogue, m_editor.get(), m_settings);
    dialog.lbxRazdel->setCurrentRow(2);
    QLineEdit* size = dialog.cbFontSize->lineEdit();
    size->selectAll();
    QTest::keyClicks(size, QStringLiteral("12"));
    QTest::keyClick(size, Qt::Key_Return);
    QCOMPARE(dialog.result(), 0);
    QCOMPARE(m_catalogue.textStyle(ts::Normal).size, 12);
    QCOMPARE(normalSizeInEditor(), 12);
    // Another section shows its own size, the changed one keeps the change.
    dialog.lbxRazdel->setCurrentRow(0);
    QCOMPARE(dialog.cbFontSize->currentText(), QStringLiteral("13"));
    dialog.lbxRazdel->setCurrentRow(2);
    QCOMPARE(dialog.cbFontSize->currentText(), QStringLiteral("12"));

    QTest::mouseClick(dialog.btnCancel, Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(m_catalogue.textStyle(ts::Normal).size, 11);
    QCOMPARE(normalSizeInEditor(), 11);
    QVERIFY(m_shown.isEmpty());
}

void TestOption::sizeBox_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("choose");
    QTest::addColumn<int>("size");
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
    dialog.lbxRazdel->setCurrentRow(0);
    if (choose) {
        const int index = dialog.cbFontSize->findText(typed);
        QVERIFY(index >= 0);
        dialog.cbFontSize->setCurrentIndex(index);
        emit dialog.cbFontSize->activated(index);
    } else {
        dialog.cbFontSize->lineEdit()->clear();
        QTest::keyClicks(dialog.cbFontSize->lineEdit(), typed);
        QTest::keyClick(dialog.cbFontSize->lineEdit(), Qt::Key_Enter);
    }
    QCOMPARE(m_catalogue.textStyle(ts::Heading).size, size);
    QCOMPARE(dialog.cbFontSize->currentText(), QString::number(size));
    // Only the chosen section changes; OK keeps the change.
    QCOMPARE(m_catalogue.textStyle(ts::Normal).size, 11);
    QTest::mouseClick(dialog.btnOk, Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(m_catalogue.textStyle(ts::Heading).size, size);
}

void TestOption::flagsAndFontName()
{
    ReportStylesDialog dialog(m_catalogue, m_editor.get(), m_settings);
    dialog.lbxRazdel->setCurrentRow(2);
    QTest::mouseClick(dialog.btnBold, Qt::LeftButton);
    QVERIFY(m_catalogue.textStyle(ts::Normal).bold);
    QTest::mouseClick(dialog.btnUnderline, Qt::LeftButton);
    QVERIFY(m_catalogue.textStyle(ts::Normal).underline);
    QTest::mouseClick(dialog.btnBold, Qt::LeftButton);
    QVERIFY(!m_catalogue.textStyle(ts::Normal).bold);
    QTextCursor c(m_editor->document());
    c.setPosition(1);
    QVERIFY(c.charFormat().fontUnderline());
    QVERIFY(c.charFormat().fontWeight() < QFont::Bold);

    dialog.cbFontName->lineEdit()->clear();
    QTest::keyClicks(dialog.cbFontName->lineEdit(), QStringLiteral("Courier New"));
    QTest::keyClick(dialog.cbFontName->lineEdit(), Qt::Key_Return);
    QCOMPARE(m_catalogue.textStyle(ts::Normal).fontName, QStringLiteral("Courier New"));
    QCOMPARE(m_catalogue.textStyleCount(), 25);
    QCOMPARE(dialog.result(), 0);
}

void TestOption::saveDefault()
{
    ReportStylesDialog dialog(m_catalogue, m_editor.get(), m_settings);
    dialog.lbxRazdel->setCurrentRow(4);
    QTest::mouseClick(dialog.btnItalic, Qt::LeftButton);
    QTest::mouseClick(dialog.btnSaveDefault, Qt::LeftButton);
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown[0].text, QStringLiteral("Сохранение выполнено удовлетворительно."));
    // The user's copy of the file is written; Cancel now reads it back.
    StyleCatalogue saved;
    QString error;
    QVERIFY(loadStyleTable(&saved, ProgramPaths::resolveForRead(QStringLiteral("data\\Default.ini")),
                           QStringLiteral("Main"), false, &error));
    QVERIFY(saved.textStyle(ts::CustomTableStyle).italic);
    QVERIFY(ProgramPaths::resolveForRead(QStringLiteral("data\\Default.ini")).startsWith(m_user->path()));
    QTest::mouseClick(dialog.btnCancel, Qt::LeftButton);
    QVERIFY(m_catalogue.textStyle(ts::CustomTableStyle).italic);
}

void TestOption::saveAndOpenFiles()
{
    ReportStylesDialog dialog(m_catalogue, m_editor.get(), m_settings);
    dialog.lbxRazdel->setCurrentRow(2);
    dialog.cbFontSize->lineEdit()->clear();
    QTest::keyClicks(dialog.cbFontSize->lineEdit(), QStringLiteral("14"));
    QTest::keyClick(dialog.cbFontSize->lineEdit(), Qt::Key_Return);
    // Formatting in the editor made a 26th style; a loaded table that lacks it keeps the run's look.
    m_editor->selectAll();
    m_editor->setItalic(true);
    QCOMPARE(m_catalogue.textStyleCount(), 26);

    const QString path = answerFile(m_user->filePath(QStringLiteral("fonts.ini")));
    QTest::mouseClick(dialog.btnSave, Qt::LeftButton);
    QCOMPARE(m_shown.last().text, QStringLiteral("Сохранение выполнено удовлетворительно."));
    QCOMPARE(m_dialogCaptions.last(), QStringLiteral("Сохранить шрифты программы"));

    StyleCatalogue file = StyleCatalogue::defaults();
    TextStyle normal = file.textStyle(ts::Normal);
    normal.size = 9;
    file.setTextStyle(ts::Normal, normal);
    test::writeFile(path, styleTableIni(file));
    QTest::mouseClick(dialog.btnOpen, Qt::LeftButton);
    QCOMPARE(m_shown.size(), 2);
    QCOMPARE(m_shown.last().text, QStringLiteral("Загрузка выполнена удовлетворительно."));
    QCOMPARE(m_catalogue.textStyle(ts::Normal).size, 9);
    QCOMPARE(dialog.cbFontSize->currentText(), QStringLiteral("9"));
    QTextCursor c(m_editor->document());
    c.setPosition(1);
    const TextStyle& run = m_catalogue.textStyle(textStyleOf(c.charFormat()));
    QVERIFY(run.italic);
    QCOMPARE(run.size, 14);
}

void TestOption::unreadableFile()
{
    ReportStylesDialog dialog(m_catalogue, m_editor.get(), m_settings);
    const QString path = answerFile(m_user->filePath(QStringLiteral("broken.ini")));
    test::writeFile(path, "[Main]\r\nTextStyleCount=x\r\n");
    QVERIFY(!dialog.openFromFile());
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown[0].icon, QMessageBox::Critical);
    QCOMPARE(m_shown[0].title, QStringLiteral("Возникла проблема..."));
    QCOMPARE(m_catalogue, StyleCatalogue::defaults());

    // A folder cannot be written as a file: the error, and no word of success.
    answerFile(m_user->path());
    QVERIFY(!dialog.saveToFile());
    QCOMPARE(m_shown.size(), 2);
    QCOMPARE(m_shown[1].icon, QMessageBox::Critical);
    answerFile(QString());
    QVERIFY(!dialog.saveToFile());
    QCOMPARE(m_shown.size(), 2);
}

void TestOption::ukrainianCaptions()
{
    m_settings.Ukr = true;
    const test::MessageLanguage ukrainian(true);
    QDir(m_program->path()).mkpath(QStringLiteral("DATA"));
    test::writeFile(m_program->filePath(QStringLiteral("DATA/Option.lng")),
                    toCp1251(QStringLiteral("Опции=Опції\r\nРазделы текста=Розділи тексту\r\n"
                                            "Основной текст=Основний текст\r\nЖирный=Жирний\r\n")));
    ReportStylesDialog dialog(m_catalogue, m_editor.get(), m_settings);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Опції"));
    QCOMPARE(dialog.gbRazdel->title(), QStringLiteral("Розділи тексту"));
    QCOMPARE(dialog.lbxRazdel->item(2)->text(), QStringLiteral("Основний текст"));
    QCOMPARE(dialog.btnBold->toolTip(), QStringLiteral("Жирний"));
    QCOMPARE(dialog.lbxRazdel->currentRow(), 0);

    // The file dialogs and the messages speak Ukrainian as well.
    const QString broken = answerFile(m_user->filePath(QStringLiteral("broken.ini")));
    test::writeFile(broken, "[Main]\r\nTextStyleCount=x\r\n");
    QVERIFY(!dialog.openFromFile());
    QCOMPARE(m_dialogCaptions.last(), QStringLiteral("Відкрити шрифти програми"));
    QCOMPARE(m_shown.last().title, QStringLiteral("Виникла проблема..."));
    QVERIFY2(m_shown.last().text.startsWith(QStringLiteral("Таблиця стилів у файлі")), qPrintable(m_shown.last().text));
    answerFile(m_user->filePath(QStringLiteral("fonts.ini")));
    QVERIFY(dialog.saveToFile());
    QCOMPARE(m_dialogCaptions.last(), QStringLiteral("Зберегти шрифти програми"));
    QCOMPARE(m_shown.last().text, QStringLiteral("Збереження виконано задовільно."));
}

QTEST_MAIN(TestOption)
#include "tst_report_styles_dialog.moc"
