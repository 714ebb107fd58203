// The system's printers and print dialog, behind one place that tests answer in advance.
#include "editor/forms/print_dialogs.h"

#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>

namespace qvx {

namespace {

// This is a function-local static, created on first use and empty until a test sets it; every call
// shares it.
PrintDialogs::PrintersAnswerer& printersAnswerer()
{
    static PrintDialogs::PrintersAnswerer a;
    return a;
}

PrintDialogs::DialogAnswerer& dialogAnswerer()
{
    static PrintDialogs::DialogAnswerer a;
    return a;
}

} // namespace

void PrintDialogs::setPrintersAnswerer(PrintersAnswerer answerer)
{
    // Setting an empty function brings back the real query of the system.
    printersAnswerer() = std::move(answerer);
}

void PrintDialogs::setDialogAnswerer(DialogAnswerer answerer)
{
    dialogAnswerer() = std::move(answerer);
}

bool PrintDialogs::hasPrinter()
{
    // A set answerer takes precedence over asking the system.
    if (printersAnswerer()) {
        return printersAnswerer()();
    }
    return !QPrinterInfo::availablePrinters().isEmpty();
}

bool PrintDialogs::exec(QWidget* parent, QPrinter* printer, int pageCount, bool setup)
{
    if (dialogAnswerer()) {
        // When an answerer is set, no dialog is built, and the printer changes only as the
        // answerer changes it.
        return dialogAnswerer()(printer, setup);
    }
    QPrintDialog dialog(printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    // The page range is offered only when there are pages. The maximum is at least 1, so a
    // pageCount of 0 still gives the valid range 1 to 1.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, pageCount > 0);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setMinMax(1, qMax(1, pageCount));
    if (setup) {
        // The same dialog, only confirming the choices.
        for (QDialogButtonBox* box : dialog.findChildren<QDialogButtonBox*>()) {
            if (QPushButton* ok = box->button(QDialogButtonBox::Ok)) {
                ok->setText(QStringLiteral("OK"));
            }
        }
    }
    // True only when the user accepts the dialog.
    return dialog.exec() == QDialog::Accepted;
}

} // namespace qvx
