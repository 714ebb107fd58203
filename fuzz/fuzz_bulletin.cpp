// Fuzz target: a used-vehicle (and new-vehicle) bulletin file of arbitrary bytes must read without a crash or a
// hang; every record the reader keeps must read again, write back to the same text and show its details.
#include "bulletin/bulletin_data.h"
#include "bulletin/bulletin_groups.h"
#include "bulletin/bulletin_record.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

// A record that reads writes back to the same text, and its year rows keep their columns.
void checkRecord(const QString& text)
{
    const auto r = qvx::ParseBulletinRecord(text);
    if (!r) {
        return;
    }
    check(qvx::ComposeBulletinRecord(*r) == text);
    check(r->PriceClass >= 1 && r->PriceClass <= 3);
    for (const qvx::YearPrice& pair : r->Years) {
        const QString row = qvx::YearRow(pair, r->PriceClass);
        int offers = 0;
        int sales = 0;
        check(qvx::YearRowYear(row) == pair.YearText);
        check(qvx::ReadBulletinWhole(qvx::YearRowOffers(row), &offers));
        check(qvx::ReadBulletinWhole(qvx::YearRowSales(row), &sales));
        check(sales <= offers + 10);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QStringList lines = qvx::SplitBulletinLines(bytes);

    // The parser on its own, over the whole text as one record.
    checkRecord(lines.join(QString()));

    const qvx::UsedVehicleReading used = qvx::ReadUsedVehicleGroups(bytes);
    qsizetype kept = 0;
    for (const auto* list : {&used.Passenger, &used.Truck, &used.Bus}) {
        for (const qvx::PriceGroup& group : *list) {
            check(!group.isEmpty());
            for (qsizetype k = 1; k < group.size(); ++k) {
                check(qvx::ParseBulletinRecord(group[k]).has_value());
                checkRecord(group[k]);
                ++kept;
            }
        }
    }
    // Every record takes two lines, so nothing is counted twice.
    check(used.Unreadable >= 0 && kept * 2 + used.Unreadable <= lines.size());

    // The browser's operations over what was read.
    qvx::BulletinGroups groups;
    groups.Passenger = used.Passenger;
    groups.Truck = used.Truck;
    groups.Bus = used.Bus;
    for (int category : {0, 1, 2}) {
        qvx::BulletinData browser(groups, category == 1);
        browser.setCategory(category);
        browser.FillMarkaList();
        for (int make = 0; make < browser.MarkaList.size(); ++make) {
            browser.FillModelList(make, 0);
            for (int model = 0; model < browser.ModelList.size(); ++model) {
                browser.FillYearList(make, model);
                // No row, the first and the last: each reads the record again.
                for (int row : {-1, 0, static_cast<int>(browser.YearList.size()) - 1}) {
                    browser.ShowRecordDetails(make, model, row);
                }
                qvx::PriceSheetBlocks(browser.YearList);
            }
        }
    }

    const qvx::NewVehicleReading fresh = qvx::ReadNewVehicleGroups(bytes);
    check(fresh.Unreadable >= 0 && fresh.Unreadable <= lines.size());
    return 0;
}
