// Execution variants of a bulletin model: the table read from the record's remark and the chosen percentage.
#pragma once

#include <QList>
#include <QString>

namespace qvx {

// One row of the variants table: the execution's name and its percentage as shown ("0%", "-5%", "+3.5%").
struct VariantRow {
    QString Name;
    QString Value;
    double Percent = 0; // the value as a number: -5 for "-5%"
};

// The name of the standard execution, row 0 of every table (as the bulletin's program spells it).
QString StandardVariantName();

// The table of a remark: row 0 the standard execution with "0%", then one row per entry
//   name " приведенные ценовые значения необходимо " ("уменьшить на" | "увеличить на") " " number "%" separator
// in the order written. An entry whose number does not read (or that lacks the phrase) is left out; reading ends
// where no "%" remains, so text after the last entry gives no row. Only row 0 when the remark has no variants.
QList<VariantRow> ReadVariantTable(const QString& remark);

// The height of the variants dialog for a table of `rows` rows: 25 points a row plus 90, but 300 when that is
// less than 250.
int VariantDialogHeight(int rows);

} // namespace qvx
