// A listing of everything the bulletin shows: the load report, the make, model and year lists of each category,
// every record's text and details, the new-vehicle groups. Two readers agree when their listings do.
#include "bulletin_listing.h"

#include "bulletin/bulletin_data.h"
#include "text/float_format.h"

#include <QStringList>

namespace qvx::test {

namespace {

class Listing {
public:
    // Every line, including the last, ends with a newline, so a listing split on '\n' always ends
    // with one empty element.
    void line(const QString& text)
    {
        m_out += text.toUtf8();
        m_out += '\n';
    }
    // Moves the buffer out and leaves the member moved-from, so it is called once, after the last
    // line.
    QByteArray take() { return std::move(m_out); }

private:
    QByteArray m_out;
};

QString flag(bool value)
{
    return value ? QStringLiteral("yes") : QStringLiteral("no");
}

// Writes a header line with the shown and year flags, then all fields on one line joined by " | ".
// The field order is fixed, so reordering or adding a field changes every line of every listing.
void listDetails(Listing& out, const QString& what, const RecordDetails& d)
{
    out.line(QStringLiteral("      details %1: shown %2, year %3").arg(what, flag(d.Shown), flag(d.YearSelected)));
    const QStringList texts{d.Fuel,
                            d.Displacement,
                            d.CurbMass,
                            d.GrossMass,
                            d.NormMileage,
                            d.IdentifyingPart,
                            d.PowerHp,
                            d.PowerKwCylinders,
                            d.Drive,
                            d.BodyCaption,
                            d.Body,
                            flag(d.BodyLineVisible),
                            d.MileageCode,
                            d.BulletinMileage,
                            d.EngineOil,
                            d.ManualGearboxOil,
                            d.AutoGearboxOil,
                            d.Coolant,
                            d.Analog,
                            d.WearCoefficient,
                            d.ReducedNewPriceText,
                            flag(d.HasRemark),
                            d.Remark,
                            FormatReal(d.BulletinNormMileage),
                            QString::number(d.BulletinReducedNewPrice),
                            QString::number(d.ComplectationId)};
    out.line(QStringLiteral("        ") + texts.join(QStringLiteral(" | ")));
}

} // namespace

// Builds one listing for all three categories in a fixed order, then the new-vehicle groups. Equal
// inputs give byte-identical output, which is what FirstDifference compares.
QByteArray BulletinListing(const BulletinGroups& groups, bool ukr, ListingDetails details)
{
    Listing out;
    const BulletinLoadReport& load = groups.Load;
    out.line(QStringLiteral("loaded %1, unreadable %2").arg(flag(load.Loaded)).arg(load.Unreadable));
    for (const QString& e : load.Errors) {
        out.line(QStringLiteral("error: ") + e);
    }
    for (const QString& p : load.Problems) {
        out.line(QStringLiteral("problem: ") + p);
    }
    // A fresh BulletinData per category keeps selections and lists from one category out of the
    // next.
    for (int category : {kCategoryPassenger, kCategoryTruck, kCategoryBus}) {
        BulletinData data(groups, ukr);
        data.setCategory(category);
        data.FillMarkaList();
        out.line(QStringLiteral("category %1: %2 makes").arg(category).arg(data.MarkaList.size()));
        const QList<PriceGroup>& list = groups.ofCategory(category);
        // The make index reads both the make list and the category's price groups, so the two are
        // walked in step by the same position.
        for (int make = 0; make < data.MarkaList.size(); ++make) {
            data.FillModelList(make, 0);
            out.line(QStringLiteral("  make %1: %2 | %3 | %4 lines | %5 models")
                         .arg(make)
                         .arg(data.MarkaList[make])
                         .arg(list[make].isEmpty() ? QStringLiteral("-") : list[make][0])
                         .arg(list[make].size())
                         .arg(data.ModelList.size()));
            for (int model = 0; model < data.ModelList.size(); ++model) {
                out.line(QStringLiteral("    model %1: %2").arg(model).arg(data.ModelList[model]));
                out.line(QStringLiteral("      record: ") + data.recordText(make, model));
                // The returned flag and the year list are listed together, and the details are
                // captured right after this fill, before any row is chosen.
                const bool modifications = data.FillYearList(make, model);
                out.line(QStringLiteral("      modifications %1, years: %2")
                             .arg(flag(modifications), data.YearList.join(QStringLiteral(" | "))));
                listDetails(out, QStringLiteral("with the year list"), data.Details);
                // Row -1 is always listed. EveryRow adds every year row, and otherwise only the
                // last is added. With three years, EveryRow gives -1, 0, 1, 2 and the other mode
                // gives -1, 2. With no years, both give just -1.
                QList<int> rows{-1};
                if (details == ListingDetails::EveryRow) {
                    for (int row = 0; row < data.YearList.size(); ++row) {
                        rows.append(row);
                    }
                } else if (!data.YearList.isEmpty()) {
                    rows.append(static_cast<int>(data.YearList.size()) - 1);
                }
                for (int row : rows) {
                    data.ShowRecordDetails(make, model, row);
                    listDetails(out, QStringLiteral("of row %1").arg(row), data.Details);
                }
            }
        }
    }
    // The new-vehicle groups are listed once, after every category, and their lines are written as
    // stored.
    out.line(QStringLiteral("new-vehicle groups: %1").arg(groups.NewVehicles.size()));
    for (const PriceGroup& group : groups.NewVehicles) {
        out.line(QStringLiteral("  group of %1 lines").arg(group.size()));
        for (const QString& line : group) {
            out.line(QStringLiteral("    ") + line);
        }
    }
    return out.take();
}

QString FirstDifference(const QByteArray& expected, const QByteArray& actual)
{
    const QList<QByteArray> a = expected.split('\n');
    const QList<QByteArray> b = actual.split('\n');
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        const QByteArray x = i < a.size() ? a[i] : QByteArray("<end>");
        const QByteArray y = i < b.size() ? b[i] : QByteArray("<end>");
        if (x != y) {
            return QStringLiteral("line %1\n  expected: %2\n  actual:   %3")
                .arg(i + 1)
                .arg(QString::fromUtf8(x), QString::fromUtf8(y));
        }
    }
    return QString();
}

} // namespace qvx::test
