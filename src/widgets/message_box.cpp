// Message boxes of the program: one place that shows them, so that tests can answer them in advance.
#include "widgets/message_box.h"

#include <QAbstractButton>
#include <QApplication>

namespace qvx {

namespace {

// The answerer lives in a function-local static, so every call shares one, built on first use;
// while it is an empty function, boxes are shown for real.
MessageBoxes::Answerer& answerer()
{
    static MessageBoxes::Answerer a;
    return a;
}

} // namespace

// Passing an empty Answerer turns the answering off again, so later boxes show.
void MessageBoxes::setAnswerer(Answerer a)
{
    answerer() = std::move(a);
}

QMessageBox::StandardButton MessageBoxes::show(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                               const QString& text, QMessageBox::StandardButtons buttons,
                                               QMessageBox::StandardButton defaultButton)
{
    // With an answerer set, no box is built and defaultButton is never passed on: the answerer
    // alone decides the result.
    if (answerer()) {
        return answerer()({icon, title, text, buttons});
    }
    QMessageBox box(icon, title, text, buttons, parent);
    if (defaultButton != QMessageBox::NoButton) {
        box.setDefaultButton(defaultButton);
    }
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

QMessageBox::StandardButton MessageBoxes::ask(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                              const QString& text,
                                              const QList<std::pair<QMessageBox::StandardButton, QString>>& buttons)
{
    // Flags are ORed and captions gathered in list order, so {Save "Заменить", Cancel "Отмена"}
    // gives Save|Cancel and ["Заменить", "Отмена"] for the answerer.
    QMessageBox::StandardButtons standard;
    QStringList texts;
    for (const auto& [button, caption] : buttons) {
        standard |= button;
        texts << caption;
    }
    if (answerer()) {
        return answerer()({icon, title, text, standard, texts});
    }
    QMessageBox box(icon, title, text, standard, parent);
    for (const auto& [button, caption] : buttons) {
        // Captions go on after the box has made its standard buttons; a button listed twice keeps
        // its last caption.
        box.button(button)->setText(caption);
    }
    // The first listed button becomes the default; an empty list leaves the box's own choice.
    if (!buttons.isEmpty()) {
        box.setDefaultButton(buttons.first().first);
    }
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void MessageBoxes::error(QWidget* parent, const QString& title, const QString& text)
{
    show(parent, QMessageBox::Critical, title, text);
}

void MessageBoxes::warning(QWidget* parent, const QString& title, const QString& text)
{
    show(parent, QMessageBox::Warning, title, text);
}

void MessageBoxes::information(QWidget* parent, const QString& title, const QString& text)
{
    show(parent, QMessageBox::Information, title, text);
}

bool MessageBoxes::yesNo(QWidget* parent, const QString& title, const QString& text, QMessageBox::Icon icon)
{
    // Any answer but Yes, a closed box included, gives false.
    return show(parent, icon, title, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

bool MessageBoxes::confirm(QWidget* parent, const QString& title, const QString& text)
{
    return show(parent, QMessageBox::Question, title, text, QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

void MessageBoxes::notANumber(QWidget* parent)
{
    // The beep sounds before the modal box opens; the error then goes through show like every
    // other message.
    QApplication::beep();
    error(parent, QStringLiteral("Ошибка преобразования"), QStringLiteral("Введенное значение не является числом!"));
}

} // namespace qvx
