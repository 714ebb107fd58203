// quorvex-cli vehicle: the vehicle window's routines: the service life, the VIN's year, the displacement by
// measurement, and the take-over of a bulletin choice.
#include "app/startup_data.h"
#include "bulletin/bulletin_data.h"
#include "cli/cli_common.h"
#include "platform/program_paths.h"
#include "text/dates.h"
#include "text/float_format.h"
#include "valuation/identification.h"
#include "valuation/vehicle_data.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>

namespace qvx::cli {

namespace {

// Printed whole by runVehicle when --help or -h appears anywhere among the arguments. The usage
// lines should stay in step with the argument checks in life, vin, displacement and takeOptions.
const QString kVehicleHelp = QStringLiteral(
    "Usage: quorvex-cli vehicle life MADE VALUED\n"
    "       quorvex-cli vehicle vin VIN [--data DIR]\n"
    "       quorvex-cli vehicle displacement D S I\n"
    "       quorvex-cli vehicle take [--data DIR] --category 0|1|2 --make TEXT --model INDEX --year YEAR\n"
    "                                [--offers] [--variant P] [--complectation N]\n\n"
    "life   the service life from the date of manufacture MADE to the valuation date VALUED (dd.mm.yyyy,\n"
    "       either order): \"aiFullYear :Y\" and \"aiFullMonth :M\", the months rounded to 3 decimals\n"
    "vin    the model year of the VIN's tenth character by the program's table (data/VINyear.txt):\n"
    "       \"aiYearBasis :c\" and \"aiGodVyp :YEAR\"; a VIN the table gives no year for fails\n"
    "displacement\n"
    "       the displacement of I cylinders of bore D and stroke S (mm), Round(pi * D^2 * S * I / 4000):\n"
    "       \"aiV_dv :V\"; D and S are numbers above 0 and may have decimals (\"81.5\"), I is a whole\n"
    "       number above 0\n"
    "take   takes the bulletin record of the category's make (its text as 'quorvex-cli bulletin' lists it),\n"
    "       model (its position in the make's list) and year row (by its year) into a fresh case as the\n"
    "       vehicle window does when the browser closes with a price: one \"key :value\" line for each value\n"
    "       set, in the order set. --offers takes the offers price (else the sales price), --variant the\n"
    "       execution variant's percentage, --complectation an equipment correction (whole US dollars) to\n"
    "       add to the price. The dollar rate comes from the program's rates file.\n\n"
    "Values are written as the case file writes them (UTF-8). --data DIR reads the program folder DIR\n"
    "(the one holding data/) instead of the tool's own. Exit status: 0 done, 1 the data could not be read,\n"
    "or a make, model or year the bulletin does not have, 2 wrong usage.");

// Each argument goes through ParseDate to a day count and back through DateFromDays, and both are
// handed to ServiceLifeBetween in the order given. The years are printed with arg(); the months go
// through FormatReal.
int life(const QStringList& args)
{
    // Any count other than two is reported through usage, not failed, so it gets the wrong-usage
    // status.
    if (args.size() != 2) {
        return usage(QStringLiteral("vehicle"), QStringLiteral("life takes two dates"));
    }
    double dates[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        // The first argument that fails stops the loop, and the message quotes that argument's
        // text.
        if (!ParseDate(args[i], &dates[i])) {
            return usage(QStringLiteral("vehicle"), QStringLiteral("'%1' is not a date (dd.mm.yyyy)").arg(args[i]));
        }
    }
    const ServiceLife l = ServiceLifeBetween(DateFromDays(dates[0]), DateFromDays(dates[1]));
    out(QStringLiteral("aiFullYear :%1").arg(l.years));
    out(QStringLiteral("aiFullMonth :") + FormatReal(l.months));
    return kOk;
}

// Takes "--data DIR" out of args; false when it lacks its value.
bool takeDataOption(QStringList& args, QString* dir)
{
    // Only the first "--data" is looked at. A second one stays in args and makes the caller's
    // argument-count check fail. Example: ["X", "--data", "D"] leaves args ["X"] and sets dir to
    // "D". When "--data" is absent, dir is not touched.
    const qsizetype i = args.indexOf(QStringLiteral("--data"));
    if (i < 0) {
        return true;
    }
    // "--data" as the last argument: args stays unchanged and the caller reports wrong usage.
    if (i + 1 >= args.size()) {
        return false;
    }
    *dir = args[i + 1];
    args.remove(i, 2);
    return true;
}

// args is taken by value because takeDataOption removes the option from it.
int vin(QStringList args)
{
    QString dir;
    // The option is removed first, so "VIN --data DIR" and "--data DIR VIN" both leave exactly one
    // argument, the VIN.
    if (!takeDataOption(args, &dir) || args.size() != 1) {
        return usage(QStringLiteral("vehicle"), QStringLiteral("vin takes one VIN and an optional --data DIR"));
    }
    // setRoots must run before resolve so that the table path is looked up under DIR. Without
    // --data the tool's own roots stay.
    if (!dir.isEmpty()) {
        ProgramPaths::setRoots(dir, QString());
    }
    const QString path = ProgramPaths::resolve(QStringLiteral("data\\VINyear.txt"));
    VinYearTable table;
    // An unreadable table is a data failure, not wrong usage; the message shows the path with
    // native separators.
    if (!table.load(path)) {
        return failed(QCoreApplication::translate("Cli", "Не удается прочитать таблицу годов по VIN \"%1\".")
                          .arg(QDir::toNativeSeparators(path)));
    }
    // A fresh record receives aiYearBasis from ChooseYearByVin; it is printed only when a year
    // came back.
    VehicleRecord vehicle;
    const std::optional<int> year = ChooseYearByVin(vehicle, table, args[0]);
    if (!year) {
        return failed(VinYearErrorText());
    }
    out(QStringLiteral("aiYearBasis :") + vehicle.aiYearBasis);
    out(QStringLiteral("aiGodVyp :%1").arg(*year));
    return kOk;
}

int displacement(const QStringList& args)
{
    if (args.size() != 3) {
        return usage(QStringLiteral("vehicle"),
                     QStringLiteral("displacement takes the bore, the stroke and the cylinders"));
    }
    // The three texts are passed unparsed. DisplacementFromBore checks them, and an empty result
    // is a failure rather than wrong usage. By the help's formula, bore 80, stroke 90 and 4
    // cylinders give pi * 6400 * 90 * 4 / 4000 = pi * 576 ≈ 1809.6, printed as 1810.
    const std::optional<int> v = DisplacementFromBore(args[0], args[1], args[2]);
    if (!v) {
        return failed(DisplacementInputErrorText());
    }
    out(QStringLiteral("aiV_dv :%1").arg(*v));
    return kOk;
}

// The values -1 for category and model and 0 for year mean "not given"; takeOptions checks them
// after the loop. complectationGiven is kept apart because 0 is also a valid correction.
struct TakeOptions {
    QString dataDir;
    int category = -1;
    QString make;
    int model = -1;
    int year = 0;
    bool offers = false;
    double variant = 0;
    int complectation = 0;
    bool complectationGiven = false;
};

bool takeOptions(const QStringList& args, TakeOptions* o, QString* message)
{
    // Tracked separately because "--make" with an empty text is still given; such a make then
    // fails the list lookup in take.
    bool makeGiven = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == u"--offers") {
            o->offers = true;
            continue;
        }
        static const QStringList valued = {QStringLiteral("--data"),         QStringLiteral("--category"),
                                           QStringLiteral("--make"),         QStringLiteral("--model"),
                                           QStringLiteral("--year"),         QStringLiteral("--variant"),
                                           QStringLiteral("--complectation")};
        // A positional word also ends up here as an unknown argument.
        if (!valued.contains(a)) {
            *message = QStringLiteral("unknown argument '%1'").arg(a);
            return false;
        }
        if (i + 1 >= args.size()) {
            *message = QStringLiteral("%1 needs a value").arg(a);
            return false;
        }
        // The pre-increment consumes the value so the loop does not read it as an option. A value
        // that looks like an option is still taken as the value: "--make --offers" sets the make
        // to "--offers". When an option repeats, the later value wins.
        const QString v = args[++i];
        bool ok = true;
        if (a == u"--data") {
            o->dataDir = v;
        } else if (a == u"--make") {
            o->make = v;
            makeGiven = true;
        } else if (a == u"--category") {
            o->category = v.toInt(&ok);
            // toInt clears ok for text that is not a whole number; the range check then limits the
            // category to 0, 1 or 2.
            ok = ok && o->category >= 0 && o->category <= 2;
        } else if (a == u"--model") {
            o->model = v.toInt(&ok);
            ok = ok && o->model >= 0;
        } else if (a == u"--year") {
            // Any whole number parses, but "--year 0" is then treated as missing by the check
            // after the loop.
            o->year = v.toInt(&ok);
        } else if (a == u"--variant") {
            ok = ParseDouble(v, &o->variant);
        } else {
            // By elimination from the valued list, only "--complectation" reaches this branch.
            o->complectation = v.toInt(&ok);
            o->complectationGiven = true;
        }
        if (!ok) {
            *message = QStringLiteral("%1: '%2' is not a valid value").arg(a, v);
            return false;
        }
    }
    // These four are required; --data, --offers, --variant and --complectation are optional.
    if (o->category < 0 || !makeGiven || o->model < 0 || o->year == 0) {
        *message = QStringLiteral("take needs --category, --make, --model and --year");
        return false;
    }
    return true;
}

int take(const QStringList& args)
{
    TakeOptions o;
    QString message;
    if (!takeOptions(args, &o, &message)) {
        return usage(QStringLiteral("vehicle"), message);
    }
    // The roots are set before LoadRunSettings and LoadReference so that both read from DIR.
    if (!o.dataDir.isEmpty()) {
        ProgramPaths::setRoots(o.dataDir, QString());
    }
    RunState run;
    if (!LoadRunSettings(run.Settings, &message)) {
        return failed(message);
    }
    // Only a Fatal message stops the command; other startup messages are neither printed nor acted
    // on.
    for (const StartupMessage& m : LoadReference(run, true)) {
        if (m.kind == StartupMessage::Kind::Fatal) {
            return failed(m.text);
        }
    }
    const BulletinGroups& groups = run.Reference.Bulletin.groups();
    // Every bulletin load error is reported, joined by "; ".
    if (!groups.Load.Errors.isEmpty()) {
        return failed(QCoreApplication::translate("Cli", "Бюллетень не читается: ") +
                      groups.Load.Errors.join(QStringLiteral("; ")));
    }

    // The fill calls depend on each other in order: category, then the make list, then the model
    // list for that make, then the year list for that model. Each lookup reads the list the
    // previous call filled.
    BulletinData data(groups, run.Settings.Ukr);
    data.setCategory(o.category);
    data.FillMarkaList();
    // Matches the make's exact text; the first equal entry in the list wins.
    const int make = static_cast<int>(data.MarkaList.indexOf(o.make));
    if (make < 0) {
        return failed(QStringLiteral("category %1 has no make '%2'").arg(o.category).arg(o.make));
    }
    data.FillModelList(make, -1);
    // Only the upper bound is checked here, because takeOptions already refused negatives. With 3
    // models, --model 3 fails with "make ... has 3 models".
    if (o.model >= data.ModelList.size()) {
        return failed(QStringLiteral("make '%1' has %2 models").arg(o.make).arg(data.ModelList.size()));
    }
    data.FillYearList(make, o.model);
    int row = -1;
    for (qsizetype i = 0; i < data.YearList.size(); ++i) {
        // A row matches when its first four characters, trimmed, equal the year's digits. For
        // --year 2015, a row starting "2015" matches, and the first matching row is used.
        if (data.YearList[i].left(4).trimmed() == QString::number(o.year)) {
            row = static_cast<int>(i);
            break;
        }
    }
    if (row < 0) {
        return failed(QStringLiteral("model %1 of '%2' has no year %3").arg(o.model).arg(o.make).arg(o.year));
    }
    // Called with the same make, model and row indices that HandOverOfBrowser receives next.
    data.ShowRecordDetails(make, o.model, row);

    // The run's starting case, taking the price over.
    CaseState c = run.Case.state();
    // The options are set on a copy of the starting case before HandOverOfBrowser reads
    // c.Handover. ComplectationSumApplies separates an absent correction from an explicit 0.
    c.Handover.VariantPercent = o.variant;
    c.Handover.ComplectationSum = o.complectation;
    c.Handover.ComplectationSumApplies = o.complectationGiven;
    const BulletinHandOver h = HandOverOfBrowser(1, data, make, o.model, data.YearList[row], o.offers, c.Handover);
    QList<TakenValue> taken;
    // The dollar rate comes from the case's own rates and the year from ValuationYear(c). On
    // success, taken holds the values in the order they were set, and each is printed as one "key
    // :value" line.
    if (!TakeOverBulletinChoice(h, c.CurrencyRates.USD, ValuationYear(c), c, &taken, &message)) {
        return failed(message);
    }
    for (const TakenValue& v : taken) {
        out(v.key + QStringLiteral(" :") + v.text);
    }
    return kOk;
}

} // namespace

int runVehicle(QStringList args)
{
    if (args.isEmpty()) {
        return usage(QStringLiteral("vehicle"), QStringLiteral("missing subcommand"));
    }
    // Checked before the subcommand is taken, so "--help" anywhere, even after "take", prints the
    // help and exits with kOk.
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        out(kVehicleHelp);
        return kOk;
    }
    // The subcommand is removed, so each handler sees only its own arguments.
    const QString sub = args.takeFirst();
    if (sub == u"life") {
        return life(args);
    }
    if (sub == u"vin") {
        return vin(args);
    }
    if (sub == u"displacement") {
        return displacement(args);
    }
    if (sub == u"take") {
        return take(args);
    }
    return usage(QStringLiteral("vehicle"), QStringLiteral("unknown subcommand '%1'").arg(sub));
}

} // namespace qvx::cli
