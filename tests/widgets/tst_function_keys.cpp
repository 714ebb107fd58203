// The function keys of the dialogs: a bound key acts in its own active window only, with exactly the modifiers it
// lets through, and a control busy with the key keeps it.
#include "widgets/function_keys.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

using namespace qvx;

namespace {

// A dialog with a line edit holding the focus, shown and active.
struct Window {
    QDialog dialog;
    QLineEdit* edit = new QLineEdit(&dialog);

    bool activate()
    {
        dialog.show();
        dialog.activateWindow();
        edit->setFocus();
        return QTest::qWaitForWindowActive(&dialog) && edit->hasFocus();
    }
};

} // namespace

class TestFunctionKeys : public QObject {
    Q_OBJECT

private slots:
    void modifiers_data();
    void modifiers();
    void ownWindowOnly();
    void pressReachingTheWindow();
    void busyControlKeepsItsKey();
};

void TestFunctionKeys::modifiers_data()
{
    QTest::addColumn<Qt::KeyboardModifiers>("alsoWith");
    QTest::addColumn<Qt::KeyboardModifiers>("held");
    QTest::addColumn<bool>("acts");
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers shiftMeta = Qt::ShiftModifier | Qt::MetaModifier;
    QTest::newRow("alone") << none << none << true;
    QTest::newRow("Shift makes another key") << none << Qt::KeyboardModifiers(Qt::ShiftModifier) << false;
    QTest::newRow("Meta makes another key") << none << Qt::KeyboardModifiers(Qt::MetaModifier) << false;
    QTest::newRow("Meta let through, alone") << Qt::KeyboardModifiers(Qt::MetaModifier) << none << true;
    QTest::newRow("Meta let through, held")
        << Qt::KeyboardModifiers(Qt::MetaModifier) << Qt::KeyboardModifiers(Qt::MetaModifier) << true;
    QTest::newRow("Meta let through, Ctrl not")
        << Qt::KeyboardModifiers(Qt::MetaModifier) << Qt::KeyboardModifiers(Qt::ControlModifier) << false;
    QTest::newRow("Shift and Meta let through, both held") << shiftMeta << shiftMeta << true;
    QTest::newRow("Shift and Meta let through, Shift held")
        << shiftMeta << Qt::KeyboardModifiers(Qt::ShiftModifier) << true;
    QTest::newRow("Shift and Meta let through, Shift and Alt")
        << shiftMeta << Qt::KeyboardModifiers(Qt::ShiftModifier | Qt::AltModifier) << false;
}

void TestFunctionKeys::modifiers()
{
    QFETCH(Qt::KeyboardModifiers, alsoWith);
    QFETCH(Qt::KeyboardModifiers, held);
    QFETCH(bool, acts);
    Window w;
    int pressed = 0;
    bindKey(&w.dialog, Qt::Key_F12, alsoWith, [&] { ++pressed; });
    QVERIFY(w.activate());
    QTest::keyClick(w.edit, Qt::Key_F12, held);
    QCOMPARE(pressed, acts ? 1 : 0);
}

// Two windows bind the same key: it acts in the active one alone, neither is ambiguous, and a hidden window's
// binding does nothing.
void TestFunctionKeys::ownWindowOnly()
{
    Window first;
    Window second;
    int inFirst = 0;
    int inSecond = 0;
    bindKey(&first.dialog, Qt::Key_F9, [&] { ++inFirst; });
    bindKey(&second.dialog, Qt::Key_F9, [&] { ++inSecond; });
    QVERIFY(first.activate());
    QVERIFY(second.activate());
    QTest::keyClick(second.edit, Qt::Key_F9);
    QCOMPARE(inFirst, 0);
    QCOMPARE(inSecond, 1);
    QVERIFY(first.activate());
    QTest::keyClick(first.edit, Qt::Key_F9);
    QCOMPARE(inFirst, 1);
    QCOMPARE(inSecond, 1);

    second.dialog.hide();
    QTest::keyClick(first.edit, Qt::Key_F9);
    QCOMPARE(inFirst, 2);
    QCOMPARE(inSecond, 1);
}

// A press that reaches the window while another one is active acts as well, with the same modifiers: the presses
// a dialog's keyPressEvent saw.
void TestFunctionKeys::pressReachingTheWindow()
{
    Window bound;
    Window other;
    int pressed = 0;
    bindKey(&bound.dialog, Qt::Key_F10, Qt::MetaModifier, [&] { ++pressed; });
    QVERIFY(bound.activate());
    QVERIFY(other.activate());
    QTest::keyClick(bound.edit, Qt::Key_F10);
    QTest::keyClick(&bound.dialog, Qt::Key_F10, Qt::MetaModifier);
    QCOMPARE(pressed, 2);
    QTest::keyClick(bound.edit, Qt::Key_F10, Qt::ShiftModifier);
    QCOMPARE(pressed, 2);
}

// Esc bound to leaving the dialog: in an open cell editor it closes the editor and leaves the dialog open, as a
// key the focused control takes never reached the dialog; the next Esc leaves.
void TestFunctionKeys::busyControlKeepsItsKey()
{
    QDialog d;
    auto* table = new QTableWidget(1, 1, &d);
    auto* layout = new QVBoxLayout(&d);
    layout->addWidget(table);
    table->setItem(0, 0, new QTableWidgetItem(QStringLiteral("12")));
    bindKey(&d, Qt::Key_Escape, [&] { d.done(2); });
    d.show();
    d.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    table->setFocus();
    table->setCurrentCell(0, 0);
    table->editItem(table->item(0, 0));
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor && editor->parentWidget() == table->viewport());
    QTest::keyClicks(editor, QStringLiteral("34"));
    QTest::keyClick(editor, Qt::Key_Escape);
    QVERIFY(d.isVisible());
    QCOMPARE(d.result(), 0);
    QCOMPARE(table->item(0, 0)->text(), QStringLiteral("12"));
    QVERIFY(table->hasFocus());
    QTest::keyClick(table, Qt::Key_Escape);
    QVERIFY(!d.isVisible());
    QCOMPARE(d.result(), 2);
}

QTEST_MAIN(TestFunctionKeys)
#include "tst_function_keys.moc"
