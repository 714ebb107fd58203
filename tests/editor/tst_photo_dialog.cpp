// The photo dialog from the main window: photographs added from the file dialog and by dropping files, reordered
// by buttons and by dragging, turned, captioned in place, removed and brought back by undo; Cancel leaves the
// case as it was, OK changes it and marks it modified.
#include "app/forms/main_window.h"
#include "app/forms/startup.h"
#include "document/document_model.h"
#include "document/photo_import.h"
#include "document/photo_table_model.h"
#include "editor/forms/document_editor.h"
#include "editor/forms/photo_list_view.h"
#include "editor/forms/photo_table_dialog.h"
#include "platform/program_paths.h"
#include "report/forms/document_parameters_dialog.h"
#include "text/dates.h"
#include "reference/run_state.h"
#include "support/controls.h"
#include "support/modal_driving.h"
#include "support/test_seams.h"
#include "support/test_support.h"
#include "widgets/file_dialog.h"
#include "widgets/message_box.h"

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QFrame>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <QtTest>

using namespace qvx;

namespace {

QByteArray pictureFile(const QSize& size, const QColor& colour, const char* format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Types a caption into the in-place editor of the current photograph, as F2 opens it.
void typeCaption(PhotoTableDialog* d, const QString& text)
{
    auto* list = test::control<PhotoListView>(d, "lvPhotos");
    QTest::keyClick(list, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(list->indexWidget(list->currentIndex()));
    QVERIFY(editor);
    editor->selectAll();
    // Typed key by key; QTest::keyClicks takes Latin-1 only.
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(editor, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(editor, &release);
    }
    QCOMPARE(editor->text(), text);
    QTest::keyClick(editor, Qt::Key_Return);
    // The view takes the editor's text into the model from a queued call.
    QApplication::processEvents();
}

} // namespace

class TestPhotoDialog : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void cancelThenOk();
    void dropsAndUndo();
    void thumbnailsWholeAfterTurns();
    void photoTableFollowsThePhotographs();

private:
    QList<ShownMessage> m_shown;
    std::unique_ptr<QTemporaryDir> m_user;
    std::unique_ptr<RunState> m_run;
    QStringList m_files;
};

void TestPhotoDialog::init()
{
    m_shown.clear();
    m_run = std::make_unique<RunState>();
    m_user = std::make_unique<QTemporaryDir>();
    ProgramPaths::setRoots(test::programDir(), m_user->path());
    test::answerWith(QMessageBox::Ok, &m_shown);
    m_files = {m_user->filePath(QStringLiteral("front_left.jpg")), m_user->filePath(QStringLiteral("odometer.png")),
               m_user->filePath(QStringLiteral("readme.jpg"))};
    test::writeFile(m_files[0], pictureFile(QSize(400, 300), Qt::red, "JPEG"));
    test::writeFile(m_files[1], pictureFile(QSize(300, 400), Qt::green, "PNG"));
    test::writeFile(m_files[2], "not a picture at all");
    FileDialogs::setAnswerer([this](FileDialogs::Mode mode, const QString&, const QString&, const QString&) {
        return mode == FileDialogs::Mode::OpenMany ? m_files[0] + u'\n' + m_files[1] : QString();
    });
}

void TestPhotoDialog::cleanup()
{
    test::ResetTestSeams();
    m_run.reset();
}

void TestPhotoDialog::cancelThenOk()
{
    QVERIFY(LoadProgramData(*m_run, nullptr));
    MainWindow w(*m_run);
    auto* btnPhotos = test::action(w, "btnPhotos");
    w.show();
    QVERIFY(!w.isWindowModified());
    QCOMPARE(btnPhotos->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F4));
    QVERIFY(!btnPhotos->icon().isNull());

    // Both times the same work: two photographs added, the second put first, its caption typed.
    const auto work = [&](PhotoTableDialog* d) {
        QTest::mouseClick(test::control<QPushButton>(d, "btnAdd"), Qt::LeftButton);
        QCOMPARE(d->model()->rowCount(), 2);
        QCOMPARE(d->photos()[0].caption, QStringLiteral("front left"));
        test::control<PhotoListView>(d, "lvPhotos")->setCurrentIndex(d->model()->index(1));
        QTest::mouseClick(test::control<QPushButton>(d, "btnUp"), Qt::LeftButton);
        QCOMPARE(d->photos()[0].caption, QStringLiteral("odometer"));
        QCOMPARE(test::control<PhotoListView>(d, "lvPhotos")->currentIndex().row(), 0);
        typeCaption(d, QStringLiteral("Показания одометра"));
        QCOMPARE(d->photos()[0].caption, QStringLiteral("Показания одометра"));
        QCOMPARE(d->model()->data(d->model()->index(1), Qt::DisplayRole).toString(),
                 QStringLiteral("Фото 2. front left"));
    };
    bool worked = false;
    QVERIFY(test::withDialog<PhotoTableDialog>([&] { btnPhotos->trigger(); },
                                               [&](PhotoTableDialog* d) {
                                                   work(d);
                                                   worked = true;
                                                   QTest::mouseClick(test::control<QPushButton>(d, "btnCancel"),
                                                                     Qt::LeftButton);
                                               }));
    QVERIFY(worked);
    QVERIFY(m_run->Case.state().Photos.isEmpty());
    QVERIFY(!w.isWindowModified());

    worked = false;
    QVERIFY(test::withDialog<PhotoTableDialog>([&] { btnPhotos->trigger(); },
                                               [&](PhotoTableDialog* d) {
                                                   QCOMPARE(d->model()->rowCount(), 0);
                                                   work(d);
                                                   worked = true;
                                                   QTest::mouseClick(test::control<QPushButton>(d, "btnOk"),
                                                                     Qt::LeftButton);
                                               }));
    QVERIFY(worked);
    QCOMPARE(m_run->Case.state().Photos.size(), 2);
    QCOMPARE(m_run->Case.state().Photos[0].caption, QStringLiteral("Показания одометра"));
    QCOMPARE(QSize(m_run->Case.state().Photos[0].width, m_run->Case.state().Photos[0].height), QSize(300, 400));
    QCOMPARE(m_run->Case.state().Photos[1].caption, QStringLiteral("front left"));
    QVERIFY(w.isWindowModified());
    QVERIFY(m_shown.isEmpty());

    // A conclusion showing a photograph is saved with the case without its data a second time, and opens whole.
    const QByteArray jpeg = m_run->Case.state().Photos[1].jpeg;
    RunItem picture;
    picture.isPicture = true;
    picture.picture.bytes = jpeg;
    picture.picture.size = QSizeF(200, 150);
    QTextCursor cursor(w.editor()->document());
    DocumentAppender::insertRun(cursor, picture, *w.editor()->catalogue());
    const QByteArray stored = w.documentBytes();
    QVERIFY(stored.contains("\\qvxphoto1}"));
    QVERIFY(!stored.contains(jpeg.toHex().left(256)));
    const QString path = m_user->filePath(QStringLiteral("with-photos.exp"));
    FileDialogs::setAnswerer(
        [&path](FileDialogs::Mode, const QString&, const QString&, const QString&) { return path; });
    QVERIFY(w.saveCaseAs());
    RunState other;
    QVERIFY(LoadProgramData(other, nullptr));
    MainWindow reopened(other);
    QVERIFY(reopened.loadCaseFile(path));
    QCOMPARE(other.Case.state().Photos.size(), 2);
    QStringList pictures;
    for (QTextBlock b = reopened.editor()->document()->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().isImageFormat()) {
                pictures << it.fragment().charFormat().toImageFormat().name();
            }
        }
    }
    QCOMPARE(pictures.size(), 1);
    QCOMPARE(reopened.editor()->document()->resource(QTextDocument::ImageResource, QUrl(pictures[0])).toByteArray(),
             jpeg);
    QVERIFY(m_shown.isEmpty());
}

void TestPhotoDialog::dropsAndUndo()
{
    CasePhotoList photos;
    PhotoTableDialog d(photos);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    // Files dropped on the list: the picture is added, the text file is named in one message.
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(m_files[0]), QUrl::fromLocalFile(m_files[2]), QUrl::fromLocalFile(m_files[1])});
    QVERIFY(d.model()->dropMimeData(&files, Qt::CopyAction, -1, 0, QModelIndex()));
    QCOMPARE(d.model()->rowCount(), 2);
    QCOMPARE(m_shown.size(), 1);
    QVERIFY2(m_shown[0].text.contains(QDir::toNativeSeparators(m_files[2])), qPrintable(m_shown[0].text));

    // The first row dragged to the end.
    std::unique_ptr<QMimeData> dragged(d.model()->mimeData({d.model()->index(0)}));
    d.model()->dropMimeData(dragged.get(), Qt::MoveAction, 2, 0, QModelIndex());
    QCOMPARE(d.photos()[0].caption, QStringLiteral("odometer"));
    QCOMPARE(d.photos()[1].caption, QStringLiteral("front left"));

    // Turned, removed, and all of it undone step by step.
    auto* undo = test::control<QPushButton>(d, "btnUndo");
    test::control<PhotoListView>(d, "lvPhotos")->setCurrentIndex(d.model()->index(1));
    QTest::mouseClick(test::control<QPushButton>(d, "btnRotateRight"), Qt::LeftButton);
    QCOMPARE(QSize(d.photos()[1].width, d.photos()[1].height), QSize(300, 400));
    QTest::mouseClick(test::control<QPushButton>(d, "btnRemove"), Qt::LeftButton);
    QCOMPARE(d.model()->rowCount(), 1);
    QTest::mouseClick(undo, Qt::LeftButton);
    QCOMPARE(d.model()->rowCount(), 2);
    QTest::mouseClick(undo, Qt::LeftButton);
    QCOMPARE(QSize(d.photos()[1].width, d.photos()[1].height), QSize(400, 300));
    QTest::mouseClick(undo, Qt::LeftButton);
    QCOMPARE(d.photos()[0].caption, QStringLiteral("front left"));
    QTest::mouseClick(undo, Qt::LeftButton);
    QCOMPARE(d.model()->rowCount(), 0);
    QVERIFY(!d.changed());
    QVERIFY(!undo->isEnabled());
    QTest::mouseClick(test::control<QPushButton>(d, "btnRedo"), Qt::LeftButton);
    QCOMPARE(d.model()->rowCount(), 2);
    QVERIFY(d.changed());
}

// A portrait photograph beside a landscape one, and both after turns: every thumbnail is shown whole, in its own
// proportions, with room for its caption under it (the list sizes all items like its first).
void TestPhotoDialog::thumbnailsWholeAfterTurns()
{
    // Each picture with a blue band along its bottom edge: a thumbnail cut short loses it.
    const auto banded = [](const QSize& size, const QColor& colour, const QString& caption) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        for (int y = size.height() * 9 / 10; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                image.setPixel(x, y, qRgb(0, 0, 255));
            }
        }
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG", 95);
        PhotoImport imported = ImportPhotoBytes(bytes, caption + QStringLiteral(".jpg"));
        return imported.photo;
    };
    CasePhotoList photos{banded(QSize(400, 200), Qt::red, QStringLiteral("Общий вид")),
                         banded(QSize(200, 400), Qt::green, QStringLiteral("Табличка VIN"))};
    PhotoTableDialog d(photos);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    auto* list = test::control<QListView>(d, "lvPhotos");
    QVERIFY(list);
    const int side = PhotoTableModel::kThumbnailSide;
    // The longest run of blue in the item (along rows, or down columns), against the side of its thumbnail the
    // band runs along; and the room below the thumbnail for the caption.
    const auto checkBand = [&](int row, bool downwards, const char* when) {
        QApplication::processEvents();
        const QImage shown = list->viewport()->grab().toImage();
        const CasePhoto& p = d.photos()[row];
        const QRect item = list->visualRect(d.model()->index(row)).intersected(shown.rect());
        QVERIFY2(item.height() >= side + list->fontMetrics().height(),
                 qPrintable(QStringLiteral("%1: item %2 is %3 high").arg(when).arg(row).arg(item.height())));
        const QSize thumb = QSize(p.width, p.height).scaled(side, side, Qt::KeepAspectRatio);
        const auto blue = [&](int x, int y) {
            const QRgb c = shown.pixel(x, y);
            return qBlue(c) > 180 && qRed(c) < 80 && qGreen(c) < 80;
        };
        int longest = 0;
        for (int a = 0; a < (downwards ? item.width() : item.height()); ++a) {
            int run = 0;
            for (int b = 0; b < (downwards ? item.height() : item.width()); ++b) {
                const bool on =
                    downwards ? blue(item.left() + a, item.top() + b) : blue(item.left() + b, item.top() + a);
                run = on ? run + 1 : 0;
                longest = std::max(longest, run);
            }
        }
        const int expected = downwards ? thumb.height() : thumb.width();
        QVERIFY2(std::abs(longest - expected) <= 3, qPrintable(QStringLiteral("%1: item %2 shows a band %3 long of %4")
                                                                   .arg(when)
                                                                   .arg(row)
                                                                   .arg(longest)
                                                                   .arg(expected)));
    };
    checkBand(0, false, "landscape");
    checkBand(1, false, "portrait beside a landscape");
    // The first turned a quarter clockwise: its band now runs down its left edge, the other is as it was.
    list->setCurrentIndex(d.model()->index(0));
    QTest::mouseClick(test::control<QPushButton>(d, "btnRotateRight"), Qt::LeftButton);
    QCOMPARE(QSize(d.photos()[0].width, d.photos()[0].height), QSize(200, 400));
    checkBand(0, true, "turned");
    checkBand(1, false, "beside a turned one");
    // The whole caption in the tool tip, where the list has to cut it.
    QCOMPARE(d.model()->data(d.model()->index(1), Qt::ToolTipRole).toString(),
             QStringLiteral("Табличка VIN\n200 × 400"));
}

QTEST_MAIN(TestPhotoDialog)
// The conclusion's photo table follows the photographs at once, without a rebuild and without a question: the
// appraiser's edit elsewhere stays, each change is one undo step, and the next rebuild finds nothing to update.
void TestPhotoDialog::photoTableFollowsThePhotographs()
{
    QVERIFY(LoadProgramData(*m_run, nullptr));
    m_run->Case.modify([](CaseState& c) {
        c.ai_AktN = QStringLiteral("12/3");
        c.Vehicle.aiMarka = QStringLiteral("Toyota Camry 2.4");
        c.Question.aiVopros = QStringLiteral("Какова рыночная стоимость автомобиля?");
        c.ai_Litra = 3;
        c.Question.dateOsmotr = DaysFromDate(QDate(2020, 5, 14));
    });
    MainWindow w(*m_run);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    test::ModalDriver driver([&](QWidget* modal) {
        if (auto* params = qobject_cast<DocumentParametersDialog*>(modal)) {
            test::control<QPushButton>(params, "btnOk")->click();
            return true;
        }
        return false;
    });
    // The photo dialog, worked and accepted.
    std::function<void(PhotoTableDialog*)> inPhotos;
    const auto editPhotos = [&] {
        return test::withDialog<PhotoTableDialog>([&] { test::action(w, "btnPhotos")->trigger(); },
                                                  [&](PhotoTableDialog* d) {
                                                      inPhotos(d);
                                                      QTest::mouseClick(test::control<QPushButton>(d, "btnOk"),
                                                                        Qt::LeftButton);
                                                  });
    };
    QVERIFY(w.rebuildReport());
    QTextDocument* document = w.editor()->document();
    QVERIFY(!document->toPlainText().contains(QStringLiteral("Фототаблица")));

    // The appraiser's word in the research part.
    QTextBlock research = document->begin();
    while (research.isValid() && research.text() != QStringLiteral("ИССЛЕДОВАНИЕ")) {
        research = research.next();
    }
    QVERIFY(research.isValid());
    QTextCursor cursor(research);
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.insertText(QStringLiteral(" (дополнено)"));
    const QString edited = document->toPlainText();
    const auto pictures = [document] {
        int n = 0;
        for (QTextBlock b = document->begin(); b.isValid(); b = b.next()) {
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                n += it.fragment().charFormat().isImageFormat() ? 1 : 0;
            }
        }
        return n;
    };

    inPhotos = [](PhotoTableDialog* d) { QTest::mouseClick(test::control<QPushButton>(d, "btnAdd"), Qt::LeftButton); };
    QVERIFY(editPhotos());
    QVERIFY(m_shown.isEmpty());
    const QString withTwo = document->toPlainText();
    QVERIFY2(withTwo.startsWith(edited.trimmed()), qPrintable(withTwo.left(edited.size() + 100)));
    for (const QString& line : {QStringLiteral("Фототаблица к заключению № 12/3"), QStringLiteral("Фото 1. front left"),
                                QStringLiteral("Фото 2. odometer")}) {
        QVERIFY2(withTwo.contains(line), qPrintable(line));
    }
    QCOMPARE(pictures(), 2);
    w.editor()->undo();
    QCOMPARE(document->toPlainText(), edited);
    w.editor()->redo();
    QCOMPARE(document->toPlainText(), withTwo);

    // The first photograph taken out: the table renumbers, the edit stays.
    inPhotos = [](PhotoTableDialog* d) {
        test::control<PhotoListView>(d, "lvPhotos")->setCurrentIndex(d->model()->index(0));
        QTest::mouseClick(test::control<QPushButton>(d, "btnRemove"), Qt::LeftButton);
    };
    QVERIFY(editPhotos());
    const QString withOne = document->toPlainText();
    QVERIFY(withOne.contains(QStringLiteral("Фото 1. odometer")));
    QVERIFY(!withOne.contains(QStringLiteral("front left")));
    QVERIFY(withOne.contains(QStringLiteral("ИССЛЕДОВАНИЕ (дополнено)")));
    QCOMPARE(pictures(), 1);
    // The text is not older than its values: the photographs are in it.
    QVERIFY(!test::control<QFrame>(&w, "pnlStale")->isVisible());

    // The last build took the new table too: a rebuild changes nothing.
    QVERIFY(w.rebuildReport());
    QCOMPARE(document->toPlainText(), withOne);
    QVERIFY(m_shown.isEmpty());
    driver.stop();
}

#include "tst_photo_dialog.moc"
