// The underlined letters of the buttons: every command of a window can be pressed with Alt and a letter of its
// caption, in Russian and in Ukrainian alike, each letter once in a window.
#include "widgets/button_mnemonics.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QShortcut>
#include <QTabBar>
#include <QToolButton>
#include <QWidget>

#include <algorithm>

namespace qvx {

namespace {

// Set on a window while it is shown and its letters are given: a part coming into view later gets its own.
const char* const kGivenProperty = "qvxMnemonicsGiven";

// The underlined letter of a caption, upper-cased: the character after a lone "&" ("&&" is the sign itself).
QChar underlined(const QString& text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == u'&') {
            if (text[i + 1] != u'&') {
                return text[i + 1].toUpper();
            }
            ++i;
        }
    }
    return {};
}

// The caption a button shows: a toolbar button shows its command's short caption.
QString shownCaption(const QAbstractButton* b)
{
    if (const auto* tool = qobject_cast<const QToolButton*>(b); tool && tool->defaultAction()) {
        return tool->defaultAction()->iconText();
    }
    return b->text();
}

// Whether a button is pressed by a key of its own already (its command's, for a toolbar button), or shows no
// caption to underline.
bool keyedOrBare(const QAbstractButton* b)
{
    if (!b->shortcut().isEmpty()) {
        return true;
    }
    if (const auto* tool = qobject_cast<const QToolButton*>(b)) {
        if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly) {
            return true;
        }
        if (tool->defaultAction() && !tool->defaultAction()->shortcut().isEmpty()) {
            return true;
        }
    }
    return false;
}

// The letter an Alt key stands for, when the sequence is Alt and one letter or digit.
QChar altLetter(const QKeySequence& key)
{
    if (key.count() != 1) {
        return {};
    }
    const QKeyCombination c = key[0];
    if (c.keyboardModifiers() != Qt::AltModifier) {
        return {};
    }
    if (c.key() > 0xffff) {
        return {};
    }
    const QChar ch(static_cast<char16_t>(c.key()));
    return ch.isLetterOrNumber() ? ch.toUpper() : QChar();
}

// The letters a window already uses: its controls' underlined letters and its own Alt keys.
QSet<QChar> takenLetters(QWidget* window)
{
    QSet<QChar> taken;
    const auto take = [&taken](QChar c) {
        if (!c.isNull()) {
            taken.insert(c);
        }
    };
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window) {
            continue;
        }
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            take(underlined(shownCaption(b)));
            take(altLetter(b->shortcut()));
        } else if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy()) {
            take(underlined(l->text()));
        } else if (auto* g = qobject_cast<QGroupBox*>(w); g && g->isCheckable()) {
            take(underlined(g->title()));
        } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < tabs->count(); ++i) {
                take(underlined(tabs->tabText(i)));
            }
        }
    }
    QList<QAction*> actions = window->findChildren<QAction*>();
    actions += window->actions();
    for (QAction* a : std::as_const(actions)) {
        for (const QKeySequence& k : a->shortcuts()) {
            take(altLetter(k));
        }
    }
    for (QShortcut* s : window->findChildren<QShortcut*>()) {
        for (const QKeySequence& k : s->keys()) {
            take(altLetter(k));
        }
    }
    return taken;
}

// Where in a caption its letter goes, or -1: the first free letter that starts a word, then any free letter, then
// any free digit; what stands in brackets (a key's name, a unit) only when nothing else is free.
qsizetype letterPosition(const QString& text, const QSet<QChar>& taken)
{
    QList<qsizetype> starts;
    QList<qsizetype> letters;
    QList<qsizetype> rest;
    int brackets = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'&') {
            ++i; // "&&": the sign itself
            continue;
        }
        if (c == u'(') {
            ++brackets;
        } else if (c == u')') {
            brackets = std::max(0, brackets - 1);
        }
        // A letter, or a digit of the keyboard's row (not "²" or "₂").
        const bool digit = c >= u'0' && c <= u'9';
        if ((!c.isLetter() && !digit) || taken.contains(c.toUpper())) {
            continue;
        }
        const bool wordStart = i == 0 || !text[i - 1].isLetterOrNumber();
        if (brackets > 0 || digit) {
            rest << i;
        } else if (wordStart) {
            starts << i;
        } else {
            letters << i;
        }
    }
    for (const QList<qsizetype>* list : {&starts, &letters, &rest}) {
        if (!list->isEmpty()) {
            return list->first();
        }
    }
    return -1;
}

// The windows of the program's own: not a message box or a file dialog, whose buttons the desktop names.
bool ownWindow(const QWidget* w)
{
    if (!w->isWindow() || qobject_cast<const QMessageBox*>(w) || qobject_cast<const QFileDialog*>(w)) {
        return false;
    }
    const Qt::WindowType type = w->windowType();
    return type == Qt::Window || type == Qt::Dialog;
}

// A button's rank in the giving: the default command before all, then the captions of a few letters (a short
// caption has few to choose from), the other commands, the check boxes, and last the choices of a group, which
// the arrow keys reach as well.
int rank(const QAbstractButton* b, const QString& caption)
{
    if (const auto* p = qobject_cast<const QPushButton*>(b); p && p->isDefault()) {
        return 0;
    }
    QSet<QChar> letters;
    for (const QChar c : caption) {
        if (c.isLetter()) {
            letters.insert(c.toUpper());
        }
    }
    if (letters.size() <= 3) {
        return 1;
    }
    if (qobject_cast<const QRadioButton*>(b)) {
        return 4;
    }
    return qobject_cast<const QCheckBox*>(b) ? 3 : 2;
}

} // namespace

void ButtonMnemonics::watch()
{
    static ButtonMnemonics* watcher = nullptr;
    if (!watcher) {
        watcher = new ButtonMnemonics(qApp);
        qApp->installEventFilter(watcher);
    }
}

void ButtonMnemonics::assign(QWidget* window)
{
    QSet<QChar> taken = takenLetters(window);
    // The buttons in the window's tab order (those the Tab key skips in their places too).
    QList<QAbstractButton*> buttons;
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        auto* b = qobject_cast<QAbstractButton*>(w);
        if (b && b->window() == window && b->isVisibleTo(window) && underlined(shownCaption(b)).isNull() &&
            !keyedOrBare(b)) {
            buttons << b;
        }
    }
    std::stable_sort(buttons.begin(), buttons.end(), [](const QAbstractButton* a, const QAbstractButton* b) {
        return rank(a, shownCaption(a)) < rank(b, shownCaption(b));
    });
    for (QAbstractButton* b : std::as_const(buttons)) {
        QString caption = shownCaption(b);
        const qsizetype at = letterPosition(caption, taken);
        if (at < 0) {
            continue;
        }
        taken.insert(caption[at].toUpper());
        caption.insert(at, u'&');
        if (auto* tool = qobject_cast<QToolButton*>(b); tool && tool->defaultAction()) {
            tool->defaultAction()->setIconText(caption);
        } else {
            b->setText(caption);
        }
    }
}

bool ButtonMnemonics::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::Show && type != QEvent::Hide && type != QEvent::LayoutRequest) || !watched->isWidgetType()) {
        return false;
    }
    auto* w = static_cast<QWidget*>(watched);
    QWidget* window = w->window();
    if (!ownWindow(window)) {
        return false;
    }
    if (w == window && type != QEvent::LayoutRequest) {
        window->setProperty(kGivenProperty, type == QEvent::Show);
    }
    // After the window's own handlers have run (a caption is often set as the window shows), and again as a part
    // comes into view or a caption changes (which lays the window out anew).
    if (type != QEvent::Hide && window->property(kGivenProperty).toBool() && !m_due.contains(window)) {
        m_due.append(window);
        QMetaObject::invokeMethod(
            this,
            [this, due = QPointer<QWidget>(window)] {
                m_due.removeAll(due);
                m_due.removeAll(nullptr);
                if (due && due->isVisible()) {
                    assign(due);
                }
            },
            Qt::QueuedConnection);
    }
    return false;
}

} // namespace qvx
