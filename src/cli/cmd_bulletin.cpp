// quorvex-cli bulletin: the bulletin's categories, makes, models, details and year rows as the browser lists them.
#include "bulletin/bulletin_data.h"
#include "bulletin/bulletin_groups.h"
#include "cli/cli_common.h"
#include "platform/container_keys.h"
#include "platform/language_switch.h"
#include "platform/program_paths.h"
#include "reference/reference_data.h"

#include <QCoreApplication>

#include <array>
#include <optional>

namespace qvx::cli {

namespace {

// Prints the used-vehicle bulletin's lists in the browser's layout, or with --new the new-vehicle
// groups. runBulletin parses the options into BulletinOptions and loads the container keys. It
// then reads the program language from data.dat, sets it and loads the bulletin with that language
// and the bulletin key. Load errors fail the command, while unreadable records are only counted
// through err. printUsed fills the BulletinData lists in the browser's order: makes, then the
// chosen make's models, then the chosen model's year rows and details. It checks each requested
// position before printing anything.
const QString kBulletinHelp = QStringLiteral(
    "Usage: quorvex-cli bulletin [--category 0|1|2] [--make N] [--model N]\n"
    "       quorvex-cli bulletin --new\n\n"
    "Reads the bulletin files of the program folder (data/b060a.dat, data/b060b.dat) with the\n"
    "program's key, translated as the program translates them when data/data.dat sets the\n"
    "Ukrainian language, and prints what the bulletin browser lists (UTF-8):\n\n"
    "  categories:             the category list, \"  N name\" a line\n"
    "  category C: name        the chosen category (0 passenger, 1 trucks, 2 buses; default 0)\n"
    "  makes: COUNT            its makes, \"  N name\" a line\n"
    "  make N: name            with --make: the chosen make and its models\n"
    "  models: COUNT           \"  N name\" a line\n"
    "  model N: name           with --model (needs --make): the chosen model, then\n"
    "  details:                \"  field: value\" lines, the year-dependent ones for the first year row\n"
    "  years: COUNT            the year rows as the browser lists them: year in columns 1-4, the\n"
    "                          offers price from column 7, the sales price from column 16\n\n"
    "--new prints the new-vehicle groups instead: \"new-vehicle groups: COUNT\", then for each\n"
    "\"group N: name\" and its lines, indented by two spaces.\n\n"
    "Positions count from 0. Exit status: 0 done, 1 a bulletin file could not be read, 2 wrong usage\n"
    "or a position the list does not have.");

// Indexed by category number 0..2. printUsed picks this array or the Ukrainian one by the program
// language.
const std::array<QString, 3> kCategoriesRussian = {
    QStringLiteral("Легковые TC"),
    QStringLiteral("Грузовые ТС,  сельхоз- и спецтехника"),
    QStringLiteral("Автобусы"),
};
const std::array<QString, 3> kCategoriesUkrainian = {
    QStringLiteral("Легкові ТЗ"),
    QStringLiteral("Грузові ТЗ, сільгосп- та спецтехніка"),
    QStringLiteral("Автобуси"),
};

// make and model stay empty unless given, and category defaults to passenger. fresh is set by
// --new.
struct BulletinOptions {
    bool fresh = false; // --new
    int category = kCategoryPassenger;
    std::optional<int> make;
    std::optional<int> model;
};

bool readPosition(const QString& text, int* value)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    // toInt accepts a leading '+', so '+1' is refused separately. A negative number fails the
    // range test, so only plain non-negative integers pass.
    if (!ok || v < 0 || text.startsWith(u'+')) {
        return false;
    }
    *value = v;
    return true;
}

// Reads the options; false with *message on wrong usage.
bool takeOptions(const QStringList& args, BulletinOptions* o, QString* message)
{
    // Records that --category was given even when its value equals the default, so '--new
    // --category 0' can still be refused.
    bool categoryGiven = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == u"--new") {
            o->fresh = true;
            continue;
        }
        // Only --new and these three valued options exist. Anything else, including a bare word,
        // is refused.
        if (a != u"--category" && a != u"--make" && a != u"--model") {
            *message = QStringLiteral("unknown argument '%1'").arg(a);
            return false;
        }
        int value = 0;
        if (i + 1 >= args.size() || !readPosition(args[i + 1], &value)) {
            *message = QStringLiteral("%1 needs a position (0, 1, ...)").arg(a);
            return false;
        }
        ++i;
        if (a == u"--category") {
            // readPosition already guarantees a value of at least 0, so only the upper bound
            // kCategoryBus is checked here.
            if (value > kCategoryBus) {
                *message = QStringLiteral("--category takes 0, 1 or 2");
                return false;
            }
            o->category = value;
            categoryGiven = true;
        } else if (a == u"--make") {
            o->make = value;
        } else {
            o->model = value;
        }
    }
    // --new excludes every other option, even an explicit one that matches a default.
    if (o->fresh && (categoryGiven || o->make || o->model)) {
        *message = QStringLiteral("--new takes no other option");
        return false;
    }
    // --model is refused without --make. printUsed relies on this when it dereferences o.make.
    if (o->model && !o->make) {
        *message = QStringLiteral("--model needs --make");
        return false;
    }
    return true;
}

// The language of the program folder, as start-up reads it.
bool programLanguage(const ContainerKeySet& keys)
{
    // The result of LoadReferenceData is not checked. ukr starts false, so Russian is used unless
    // the load sets it.
    bool ukr = false;
    ReferenceData institution;
    LoadReferenceData(ProgramPaths::resolve(QStringLiteral("data\\data.dat")), keys.data, institution, &ukr);
    return ukr;
}

void printList(const QString& heading, const QStringList& items)
{
    // The heading carries the count, then each item follows with its position from 0. For example
    // 'makes: 2', '  0 A', '  1 B'.
    out(QStringLiteral("%1: %2").arg(heading).arg(items.size()));
    for (qsizetype i = 0; i < items.size(); ++i) {
        out(QStringLiteral("  %1 %2").arg(i).arg(items[i]));
    }
}

void printDetails(const RecordDetails& d, const BulletinRecord& r)
{
    const auto field = [](const char* name, const QString& value) {
        // A field with an empty value prints as 'name:' with no trailing blank.
        out(QStringLiteral("  ") + QLatin1StringView(name) + u':' + (value.isEmpty() ? QString() : u' ' + value));
    };
    out(QStringLiteral("details:"));
    field("fuel", d.Fuel);
    field("displacement", d.Displacement);
    field("power", d.PowerHp);
    // The browser shows the kW and cylinders line only with a year row.
    field("power kW, cylinders", d.YearSelected ? d.PowerKwCylinders : QString());
    field("drive", d.Drive);
    if (d.BodyLineVisible) {
        // An empty caption falls back to the Russian 'Кузов:' whatever the language.
        field("body caption", d.BodyCaption.isEmpty() ? QStringLiteral("Кузов:") : d.BodyCaption);
        field("body", d.Body);
    }
    field("curb mass", d.CurbMass);
    field("gross mass", d.GrossMass);
    field("analog", d.Analog);
    field("wear coefficient", d.WearCoefficient);
    field("reduced new price", d.ReducedNewPriceText);
    field("identifying part", d.IdentifyingPart);
    field("bulletin mileage", d.BulletinMileage);
    field("norm mileage", d.NormMileage);
    field("engine oil", d.EngineOil);
    field("manual gearbox oil", d.ManualGearboxOil);
    field("automatic gearbox oil", d.AutoGearboxOil);
    field("coolant", d.Coolant);
    field("mileage code", d.MileageCode);
    // A remark is printed only when one exists and is not empty. The modifications and equipment
    // lines below are likewise optional.
    if (d.HasRemark && !d.Remark.isEmpty()) {
        field("remark", d.Remark);
    }
    if (r.HasModifications) {
        field("modifications", r.Modifications);
    }
    if (d.ComplectationId != 0) {
        field("equipment list", QString::number(d.ComplectationId));
    }
}

int printUsed(const BulletinOptions& o, const BulletinGroups& groups, bool ukr)
{
    // The positions are checked before anything is printed.
    BulletinData data(groups, ukr);
    data.setCategory(o.category);
    data.FillMarkaList();
    // Positions run from 0 to size minus 1. For example --make 40 in a category with 40 makes is
    // refused, since the last position is 39.
    if (o.make && *o.make >= data.MarkaList.size()) {
        return usage(QStringLiteral("bulletin"), QStringLiteral("make %1: category %2 has %3 makes")
                                                     .arg(*o.make)
                                                     .arg(o.category)
                                                     .arg(data.MarkaList.size()));
    }
    if (o.make) {
        data.FillModelList(*o.make, -1);
    }
    // Checked only once the chosen make's models are filled. o.make is set here because
    // takeOptions refuses --model without --make.
    if (o.model && *o.model >= data.ModelList.size()) {
        return usage(
            QStringLiteral("bulletin"),
            QStringLiteral("model %1: make %2 has %3 models").arg(*o.model).arg(*o.make).arg(data.ModelList.size()));
    }

    const auto& names = ukr ? kCategoriesUkrainian : kCategoriesRussian;
    out(QStringLiteral("categories:"));
    for (int i = 0; i < static_cast<int>(names.size()); ++i) {
        out(QStringLiteral("  %1 %2").arg(i).arg(names[i]));
    }
    // takeOptions keeps o.category within 0..2, so it is a valid index into names.
    out(QStringLiteral("category %1: %2").arg(o.category).arg(names[o.category]));
    printList(QStringLiteral("makes"), data.MarkaList);
    if (!o.make) {
        return kOk;
    }
    const int make = *o.make;
    out(QStringLiteral("make %1: %2").arg(make).arg(data.MarkaList[make]));
    printList(QStringLiteral("models"), data.ModelList);
    if (!o.model) {
        return kOk;
    }
    const int model = *o.model;
    out(QStringLiteral("model %1: %2").arg(model).arg(data.ModelList[model]));
    // As the browser does on choosing a model: the year rows, then the details for the first row.
    data.FillYearList(make, model);
    // The details print only when record finds an entry for the pair. The year rows print either
    // way.
    if (const auto r = data.record(make, model)) {
        printDetails(data.Details, *r);
    }
    out(QStringLiteral("years: %1").arg(data.YearList.size()));
    for (const QString& row : data.YearList) {
        out(QStringLiteral("  ") + row);
    }
    return kOk;
}

int printNew(const QList<PriceGroup>& newVehicleGroups)
{
    out(QStringLiteral("new-vehicle groups: %1").arg(newVehicleGroups.size()));
    for (qsizetype g = 0; g < newVehicleGroups.size(); ++g) {
        const PriceGroup& group = newVehicleGroups[g];
        // A group's first string is its name and the rest are its lines. An empty group prints
        // with an empty name and no lines.
        out(QStringLiteral("group %1: %2").arg(g).arg(group.isEmpty() ? QString() : group[0]));
        for (qsizetype k = 1; k < group.size(); ++k) {
            out(QStringLiteral("  ") + group[k]);
        }
    }
    return kOk;
}

} // namespace

int runBulletin(QStringList args)
{
    // Help is checked before parsing, so it takes precedence over any wrong option.
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        out(kBulletinHelp);
        return kOk;
    }
    BulletinOptions options;
    QString message;
    if (!takeOptions(args, &options, &message)) {
        return usage(QStringLiteral("bulletin"), message);
    }
    ContainerKeySet keys;
    if (!ContainerKeys::loadAll(&keys, &message)) {
        return failed(message);
    }
    // The language is set before LoadBulletin and before the translated error text below is built.
    const bool ukr = programLanguage(keys);
    SetLanguage(ukr);
    const BulletinGroups groups = LoadBulletin(ukr, keys.bulletin);
    const BulletinLoadReport& report = groups.Load;
    if (!report.Errors.isEmpty()) {
        return failed(QCoreApplication::translate("Cli", "Бюллетень не читается: ") +
                      report.Errors.join(QStringLiteral("; ")));
    }
    // Unreadable records are only counted, and the command goes on with the rest.
    if (report.Unreadable > 0) {
        err(QStringLiteral("quorvex-cli bulletin: %1 records could not be read and are left out, as in the program")
                .arg(report.Unreadable));
    }
    return options.fresh ? printNew(groups.NewVehicles) : printUsed(options, groups, ukr);
}

} // namespace qvx::cli
