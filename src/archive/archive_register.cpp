// The register of conclusions ("Журнал регистрации заключений"): the archive's rows as a table of texts, and
// that table as CSV for a spreadsheet.
#include "archive/archive_register.h"

#include "archive/archive_text.h"
#include "valuation/market_value.h"

#include <QCoreApplication>

#include <algorithm>

namespace qvx {

namespace {

// The last issued version and its date of issue, "2 от 14.12.2026"; empty for a case never issued.
QString issueText(const ArchiveEntry& e)
{
    // Lines that do not read are dropped, so "last" is the last line that reads, in stored order.
    const QList<IssuedVersion> versions = IssuedVersionsOf(e.issued);
    if (versions.isEmpty()) {
        return QString();
    }
    // The UTC issue time is shown as a local date, so an issue near midnight UTC can show the
    // neighbouring day.
    return QCoreApplication::translate("ArchiveRegister", "%1 от %2")
        .arg(versions.last().version)
        .arg(versions.last().issuedAt.toLocalTime().toString(QStringLiteral("dd.MM.yyyy")));
}

} // namespace

RegisterTable BuildRegister(QList<ArchiveEntry> entries)
{
    RegisterTable table;
    table.title = QCoreApplication::translate("ArchiveRegister", "Журнал регистрации заключений");
    table.headers = {
        QCoreApplication::translate("ArchiveRegister", "№ п/п"),
        QCoreApplication::translate("ArchiveRegister", "Номер заключения"),
        QCoreApplication::translate("ArchiveRegister", "Дата"),
        QCoreApplication::translate("ArchiveRegister", "Владелец"),
        QCoreApplication::translate("ArchiveRegister", "Заказчик"),
        QCoreApplication::translate("ArchiveRegister", "Транспортное средство"),
        QCoreApplication::translate("ArchiveRegister", "VIN / гос. номер"),
        QCoreApplication::translate("ArchiveRegister", "С / УТС"),
        QCoreApplication::translate("ArchiveRegister", "Сумма, грн"),
        QCoreApplication::translate("ArchiveRegister", "Эксперты"),
        QCoreApplication::translate("ArchiveRegister", "Версия, выдано"),
    };
    // Damaged entries go before numbering, so the ordinals run 1, 2, 3 without gaps.
    entries.removeIf([](const ArchiveEntry& e) { return e.damaged; });
    // The sort is stable, so entries with the same date and an equal number keep the order they
    // came in.
    std::stable_sort(entries.begin(), entries.end(), [](const ArchiveEntry& a, const ArchiveEntry& b) {
        if (a.concluded != b.concluded) {
            return a.concluded < b.concluded;
        }
        return CompareConclusionNumbers(a.number, b.number) < 0;
    });
    int ordinal = 0;
    for (const ArchiveEntry& e : entries) {
        QString vehicle = e.vehicle;
        // Year 0 means none is known and adds nothing; 2015 gives "Make, 2015".
        if (e.year > 0) {
            vehicle += QStringLiteral(", %1").arg(e.year);
        }
        QStringList ids;
        for (const QString& id : {e.vin, e.plate}) {
            if (!id.isEmpty()) {
                ids.append(id);
            }
        }
        const bool loss = e.kind == ConclusionKind::LossOfValue;
        // The column shows the amount that matches the kind; an amount of exactly 0 is left blank
        // rather than shown as "0.00".
        const double amount = loss ? e.lossValue : e.marketValue;
        table.rows.append({QString::number(++ordinal), e.number,
                           e.concluded.isValid() ? e.concluded.toString(QStringLiteral("dd.MM.yyyy")) : QString(),
                           e.owner, e.requester, vehicle, ids.join(kRegisterIdsSeparator),
                           loss ? QCoreApplication::translate("ArchiveRegister", "УТС") : QStringLiteral("С"),
                           amount != 0 ? Fixed2(amount) : QString(), e.experts, issueText(e)});
    }
    return table;
}

namespace {

QString csvField(const QString& text)
{
    // Only text holding ";", a quote or a line break is quoted, with inner quotes doubled: He said
    // "x"; ok becomes "He said ""x""; ok".
    if (!text.contains(u';') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r')) {
        return text;
    }
    return u'"' + QString(text).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

} // namespace

QByteArray RegisterCsv(const RegisterTable& table)
{
    QString text;
    const auto line = [&text](const QStringList& fields) {
        QStringList cells;
        for (const QString& f : fields) {
            cells.append(csvField(f));
        }
        text += cells.join(u';') + QStringLiteral("\r\n");
    };
    line(table.headers);
    // Each row is a copy, so the comma swap below leaves the table itself unchanged.
    for (QStringList row : table.rows) {
        // The users' spreadsheets read "1234,56" as a number.
        row[kRegisterAmountColumn].replace(u'.', u',');
        line(row);
    }
    // The UTF-8 byte order mark at the start lets spreadsheets recognise the encoding; lines end
    // in CR LF and fields are separated by ";".
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

} // namespace qvx
