// Message boxes of the program: one place that shows them, so that tests can answer them in advance.
#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>

namespace qvx {

struct ShownMessage {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
    QStringList buttonTexts; // the texts of buttons that carry their own
};

class MessageBoxes {
public:
    // Given an answerer, no box is shown: the answerer sees the message and returns the button pressed.
    using Answerer = std::function<QMessageBox::StandardButton(const ShownMessage&)>;
    static void setAnswerer(Answerer answerer);

    static QMessageBox::StandardButton show(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                            const QString& text, QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                            QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    // A box whose buttons carry texts of their own ("Сохранить в RTF"): each a standard button with its text. The
    // answer is the standard button pressed.
    static QMessageBox::StandardButton ask(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                           const QString& text,
                                           const QList<std::pair<QMessageBox::StandardButton, QString>>& buttons);
    static void error(QWidget* parent, const QString& title, const QString& text);
    static void warning(QWidget* parent, const QString& title, const QString& text);
    static void information(QWidget* parent, const QString& title, const QString& text);
    // Yes/No with the question icon unless another icon is given; true for Yes.
    static bool yesNo(QWidget* parent, const QString& title, const QString& text,
                      QMessageBox::Icon icon = QMessageBox::Question);
    // Ok/Cancel confirmation; true for Ok.
    static bool confirm(QWidget* parent, const QString& title, const QString& text);

    // The error of a number field: an error beep and "Введенное значение не является числом!".
    static void notANumber(QWidget* parent);
};

} // namespace qvx
