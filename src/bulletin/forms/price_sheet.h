// The printed price sheet of one model: the bulletin's heading, the make, the model line and the year table.
#pragma once

#include "bulletin/bulletin_data.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QPrinter;
class QTextDocument;
class QWidget;

namespace qvx {

// The publisher's imprint after the issue number in the sheet's first line.
inline constexpr const char16_t* kBulletinImprint = u"Издание ООО «Тарвелин Медиа», г. Киев";

// The sheet as a document: the heading (14 and 12 points, bold), the make (16, bold italic), rules, the
// model line (9) and the table's blocks (8), in "Arial Cyr".
std::unique_ptr<QTextDocument> BuildPriceSheet(const QString& make, const PriceSheetModel& model,
                                               const QList<QList<PriceSheetColumn>>& blocks);

// Prints the sheet on the printer with the make as the job title.
void PrintPriceSheet(QTextDocument& sheet, const QString& jobTitle, QPrinter& printer);

// Where a sheet goes: by default a print preview, from which the user prints. Tests route it elsewhere.
using PriceSheetOutput = std::function<void(QTextDocument& sheet, const QString& jobTitle, QWidget* parent)>;
void setPriceSheetOutput(PriceSheetOutput output);
void OutputPriceSheet(QTextDocument& sheet, const QString& jobTitle, QWidget* parent);

} // namespace qvx
