// The register of conclusions ("Журнал регистрации заключений"): the archive's rows as a table of texts, and
// that table as CSV for a spreadsheet.
#pragma once

#include "archive/archive_entry.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace qvx {

struct RegisterTable {
    QString title;
    QStringList headers;
    QList<QStringList> rows;
};

// The columns of the register.
enum RegisterColumn : int {
    kRegisterOrdinalColumn,
    kRegisterNumberColumn,
    kRegisterDateColumn,
    kRegisterOwnerColumn,
    kRegisterRequesterColumn,
    kRegisterVehicleColumn,
    kRegisterIdsColumn,
    kRegisterKindColumn,
    kRegisterAmountColumn,
    kRegisterExpertsColumn,
    kRegisterIssueColumn, // the last issued version and its date of issue ("2 от 14.12.2026"); empty: not issued
    kRegisterColumnCount
};
// Between the VIN and the plate in their column.
inline const QString kRegisterIdsSeparator = QStringLiteral(" / ");

// The register of the readable entries, in the order of their conclusion dates, a day's by the numeric parts of
// their numbers ("9/05", "10/05", "1131/11"): the row's ordinal, the number, the date, the owner, the requester
// (who asked for the conclusion), the vehicle with its year, the VIN and the plate, "С" or "УТС" (a loss of value)
// and its amount as the valuation stored it (two decimals, "." as every amount of the conclusion), the experts, the
// last issued version with its date of issue.
// Texts in the run's language.
RegisterTable BuildRegister(QList<ArchiveEntry> entries);

// The table as CSV: UTF-8 with a byte-order mark, ";" between the fields, CR LF after each line, a field with ";",
// a quotation mark or a line break quoted, the amount with a decimal comma; the title is not written. A spreadsheet of
// the users' locale opens it as it is.
QByteArray RegisterCsv(const RegisterTable& table);

} // namespace qvx
