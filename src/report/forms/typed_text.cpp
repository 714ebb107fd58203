// What the boxes of the introduction keep of a typed text: the case file's Windows-1251 only.
#include "report/forms/typed_text.h"

#include "report/introduction.h"

#include <QApplication>

namespace qvx {

QString keptOfTyped(const QString& text)
{
    bool refused = false;
    QString kept = TypedForCp1251(text, &refused);
    if (refused) {
        QApplication::beep();
    }
    return kept;
}

} // namespace qvx
