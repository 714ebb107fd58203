// What the caret of the document editor stands in: its text style with that style's font, and its paragraph style.
#pragma once

#include <QString>

namespace qvx {

struct CaretStyle {
    int textStyle = 0;
    int paraStyle = 0;
    QString fontName;
    int fontSize = 0; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;

    bool operator==(const CaretStyle&) const = default;
};

} // namespace qvx
