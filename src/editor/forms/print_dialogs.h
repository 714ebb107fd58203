// The system's printers and print dialog, behind one place that tests answer in advance.
#pragma once

#include <functional>

class QPrinter;
class QWidget;

namespace qvx {

class PrintDialogs {
public:
    // Given, it tells whether the system has a printer instead of asking the system.
    using PrintersAnswerer = std::function<bool()>;
    // Given, no dialog is shown: it gets the printer (to change as a user would in the dialog) and whether the
    // dialog is the set-up ("Настройка"), and returns whether the user confirmed.
    using DialogAnswerer = std::function<bool(QPrinter* printer, bool setup)>;
    static void setPrintersAnswerer(PrintersAnswerer answerer);
    static void setDialogAnswerer(DialogAnswerer answerer);

    // Whether the system has at least one printer.
    static bool hasPrinter();
    // The print dialog on the printer: pages 1 ... pageCount to choose from (no "selection"); for the set-up the
    // confirming button reads "OK". True when confirmed; the printer then holds the choices.
    static bool exec(QWidget* parent, QPrinter* printer, int pageCount, bool setup);
};

} // namespace qvx
