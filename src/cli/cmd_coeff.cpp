// quorvex-cli coeff: the coefficients of the valuation as their dialogs compute them (Г, Гк, the normative annual
// mileage by displacement, Кз, Дз, the derivation of a price from analogs).
#include "app/startup_data.h"
#include "case/case_state.h"
#include "cli/cli_common.h"
#include "language/dictionary.h"
#include "platform/language_switch.h"
#include "platform/program_paths.h"
#include "reference/run_state.h"
#include "text/dates.h"
#include "text/float_format.h"
#include "valuation/analog_derivation.h"
#include "valuation/increase_decrease.h"
#include "valuation/market_value.h"
#include "valuation/mileage_correction.h"
#include "valuation/percentage_indicator.h"
#include "valuation/reduction_coefficient.h"

#include <QCoreApplication>
#include <QDate>
#include <QMap>

#include <cmath>
#include <functional>

namespace qvx::cli {

namespace {

// Printed verbatim for --help. takeOptions rejects every option not named in a subcommand's list,
// so this text and those lists must change together.
const QString kCoeffHelp = QStringLiteral(
    "Usage: quorvex-cli coeff g --years Y [OPTIONS]\n"
    "       quorvex-cli coeff gk --rules appendix|bulletin --years Y --mileage F [OPTIONS]\n"
    "       quorvex-cli coeff mileage-norm --displacement CM3 --fuel petrol|diesel\n"
    "       quorvex-cli coeff kz [--file PATH] (--list | --choose S:E ...)\n"
    "       quorvex-cli coeff ds [OPTIONS]\n"
    "       quorvex-cli coeff derive [--new] --p1 P:C --p2 P:C --p3 P:C [--usd R --euro R --rr R]\n\n"
    "Computes a coefficient as its dialog does and prints \"name: value\" lines (UTF-8, numbers with \".\"):\n\n"
    "g             the percentage indicator Г: \"Г\" (as the dialog's box holds it), \"table6\" (the value of the\n"
    "              bulletin's table 6 for a vehicle of 0 whole years, or \"no\"), \"minus2\" (yes/no: the 2-point\n"
    "              reduction), and for formula 5 \"lblFormula5\"\n"
    "  --way formula5|bulletin|appendix5   default: formula5 from 1 year on, bulletin below\n"
    "  --years Y        whole years of service       --months M   the months beyond them (its whole part)\n"
    "  --kind K         vehicle kind 0-11 (0)        --origin domestic|foreign (domestic)\n"
    "  --mass KG        gross mass (0)               --dopmassa T appendix-5 trailers' mass, t (0.5)\n"
    "  --button rbNN    appendix-5 category (rb01)   --conclusion DD.MM.YYYY  date of the conclusion (today)\n"
    "  --analog-used P:C, --analog-new P:C           formula 5: Сда and Цна, price P in currency C\n"
    "                   (0 hryvnia, 1 US dollar, 2 euro, 3 rouble)\n"
    "  --usd R, --euro R, --rr R                     hryvnias per dollar, euro, rouble (0)\n\n"
    "gk            the mileage correction Гк: \"Гк\", \"N\" (km a year), \"Y\" (years), \"probegSRyear\",\n"
    "              \"SrPereprobeg\", then \"band\" (appendix), or \"row\" and \"column\" (passenger cars) or\n"
    "              \"row\" and \"k\" (trucks, buses)\n"
    "  --rules appendix|bulletin                     the table set\n"
    "  --years Y, --months M   the age (whole years, the months beyond them)\n"
    "  --mileage F      actual mileage, km           --norm KM    normative annual mileage (0)\n"
    "  --kind K, --origin ..., --dopmassa T (0.5; up to 100), --bus-category 1-5 (1)\n"
    "  --mileage-category C    the bulletin's mileage category code (0)\n"
    "  --under-one-year        the vehicle is in its first year\n"
    "  --model TEXT            make and model (an empty one gives the dialog's message)\n\n"
    "mileage-norm  \"N\": the normative annual mileage of a passenger car, km\n\n"
    "kz            the reduction coefficient: with --list the file's sections (\"section S: title\") and entries\n"
    "              (\"entry S:E: \" + the line as the list shows it); each --choose S:E is a click on entry E of\n"
    "              section S (from 1), after which \"Кз\" (as the calculation window takes it), \"base\" and\n"
    "              \"lblKpri\" are printed\n"
    "  --file PATH      the coefficient file (the program's data\\pr_koeff.txt)\n\n"
    "ds            the increase / decrease Дз as the dialog leaves it after \"Установить\": \"Дз\", \"lblTotal\",\n"
    "              \"sedtCorrozia\", \"aiDsCorrozia\", \"increase\" (enabled/disabled), then one \"DsLines: \",\n"
    "              \"DsSummary: \" or \"DamageList: \" line per row; the rest as a new case starts\n"
    "  --corrozia PATH  the body-damage list (the program's Data\\Corrozia.dat)\n"
    "  --year Y         the valuation year (today's)  --year-made Y  year of manufacture (1999)\n"
    "  --origin domestic|foreign (domestic)\n"
    "  --up 1,3         increase factors checked      --up-values V;...   their percentages\n"
    "  --down1 K        first decrease group, 0-3     --down1-values V;... its percentages\n"
    "  --down2 1,2      second decrease group         --down2-values V;... its percentages\n"
    "  --damage IDX,... body-damage lines checked (by their index in the list, from 0)\n"
    "  --halve-old on|off  cb8year                    --halve-truck   LMDCheckBox1\n"
    "  --part TEXT      a line of the parts list (repeatable)\n\n"
    "derive        the proportion of \"Расчет Сд\" (--new: \"Расчет Цн\"): \"R\" and \"Label2\"; prices P in\n"
    "              currency C (0 hryvnia, 1 US dollar, 2 euro, 3 rouble)\n\n"
    "--lang ru|uk chooses the language of the messages (ru). A message the dialog would show adds a line\n"
    "\"message: TEXT\". Exit status: 0 done, 1 the dialog gives no value (its message on stderr), 2 wrong usage.");

QString number(Extended x)
{
    // The Extended value is narrowed to double before formatting, so printed values carry at most
    // double precision.
    return FormatReal(static_cast<double>(x));
}

// The options of one subcommand: each known name with its value ("" for a flag).
struct Options {
    // A flag is stored with an empty string. has() is therefore the only way to tell a given flag
    // from an absent one.
    QMap<QString, QString> values;
    bool has(const QString& name) const { return values.contains(name); }
    QString value(const QString& name) const { return values.value(name); }
};

bool takeOptions(const QStringList& args, const QStringList& withValue, const QStringList& flags, Options* o,
                 QString* message)
{
    // Every word must be a flag or a named option followed by its value; a bare positional word is
    // an error. The value is taken as written even if it starts with "-": "--years --kind" gives
    // --years the value "--kind", which then fails to read as a number. A repeated named option is
    // refused, while a repeated flag is simply inserted again.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (flags.contains(a)) {
            o->values.insert(a, QString());
            continue;
        }
        if (!withValue.contains(a)) {
            *message = QStringLiteral("unknown argument '%1'").arg(a);
            return false;
        }
        if (i + 1 >= args.size()) {
            *message = QStringLiteral("%1 needs a value").arg(a);
            return false;
        }
        if (o->values.contains(a)) {
            *message = QStringLiteral("%1 is given twice").arg(a);
            return false;
        }
        o->values.insert(a, args[++i]);
    }
    return true;
}

bool readNumber(const QString& text, double minimum, double maximum, double* value)
{
    long double v = 0;
    // Reads into a long double. Non-finite values and values outside [minimum, maximum] are
    // refused, and *value is written only on success.
    if (!ParseReal(text, &v) || !std::isfinite(v) || v < minimum || v > maximum) {
        return false;
    }
    *value = static_cast<double>(v);
    return true;
}

bool readWhole(const QString& text, int minimum, int maximum, int* value)
{
    bool ok = false;
    // Surrounding spaces are trimmed, so " 3" reads as 3; "3.5" fails toInt and is refused.
    const int v = text.trimmed().toInt(&ok);
    if (!ok || v < minimum || v > maximum) {
        return false;
    }
    *value = v;
    return true;
}

// Reads the options one by one; the first that does not read gives the usage message.
class Reader {
public:
    // Holds a reference to the Options, so a Reader must not outlive the object it reads.
    explicit Reader(const Options& o) : m_o(o) {}

    // Each reading method does nothing once an error is recorded, so only the first bad option is
    // reported. An absent option leaves *into at the value it already held, which is how defaults
    // are kept.
    void real(const char* name, double minimum, double maximum, double* into)
    {
        const QString key = QString::fromLatin1(name);
        // The range in the message is printed with FormatReal. For example, "--months 12" gives
        // "--months takes a number from 0 to 11.999".
        if (m_error.isEmpty() && m_o.has(key) && !readNumber(m_o.value(key), minimum, maximum, into)) {
            m_error =
                QStringLiteral("%1 takes a number from %2 to %3").arg(key, FormatReal(minimum), FormatReal(maximum));
        }
    }
    void whole(const char* name, int minimum, int maximum, int* into)
    {
        const QString key = QString::fromLatin1(name);
        if (m_error.isEmpty() && m_o.has(key) && !readWhole(m_o.value(key), minimum, maximum, into)) {
            m_error = QStringLiteral("%1 takes a whole number from %2 to %3").arg(key).arg(minimum).arg(maximum);
        }
    }
    void choice(const char* name, const QStringList& words, int* into)
    {
        const QString key = QString::fromLatin1(name);
        if (m_error.isEmpty() && m_o.has(key)) {
            // The match is exact and case-sensitive. What is stored is the word's index in the
            // list, so the list order defines the codes, such as "domestic" 0 and "foreign" 1.
            const qsizetype i = words.indexOf(m_o.value(key));
            if (i < 0) {
                m_error = QStringLiteral("%1 takes %2").arg(key, words.join(u'|'));
            } else {
                *into = static_cast<int>(i);
            }
        }
    }
    // Call require before reading the same option, so that a missing option is reported before any
    // range message from a later read.
    void require(const char* name)
    {
        if (m_error.isEmpty() && !m_o.has(QString::fromLatin1(name))) {
            m_error = QStringLiteral("%1 is required").arg(QString::fromLatin1(name));
        }
    }
    void fail(const QString& message)
    {
        if (m_error.isEmpty()) {
            m_error = message;
        }
    }
    const QString& error() const { return m_error; }

private:
    const Options& m_o;
    QString m_error;
};

// "P:C": a price and its currency index.
bool readPrice(const QString& text, double* price, int* currency)
{
    // The split is at the last colon, and colon > 0 demands a non-empty price: "12500.5:1" reads
    // as price 12500.5 in currency 1, while ":1" is refused. The price may already be written when
    // the currency part then fails; callers stop on the error either way.
    const qsizetype colon = text.lastIndexOf(u':');
    return colon > 0 && readNumber(text.left(colon), 0, 9999999, price) &&
           readWhole(text.mid(colon + 1), 0, 3, currency);
}

// The message of a computation: with a value on stdout as a line, without one on stderr and status 1.
int finish(const QString& message, bool hasValue)
{
    // Without a value, the "message: " line goes to stderr even when the message is empty, and the
    // status is kFailed. With a value, a non-empty message follows the values on stdout.
    if (!hasValue) {
        err(QStringLiteral("message: ") + message);
        return kFailed;
    }
    if (!message.isEmpty()) {
        out(QStringLiteral("message: ") + message);
    }
    return kOk;
}

int runG(const QStringList& args)
{
    Options o;
    QString message;
    const QStringList withValue = {"--way",  "--years",       "--months",     "--kind",      "--origin",
                                   "--mass", "--dopmassa",    "--button",     "--usd",       "--euro",
                                   "--rr",   "--analog-used", "--analog-new", "--conclusion"};
    if (!takeOptions(args, withValue, {}, &o, &message)) {
        return usage(QStringLiteral("coeff"), message);
    }
    PercentageInputs in;
    Reader r(o);
    r.require("--years");
    // --years is required and whole, from 0 to 200.
    r.whole("--years", 0, 200, &in.years);
    double months = 0;
    // A fraction is accepted but only its whole part is kept: "--months 5.7" gives monthsPart 5.
    r.real("--months", 0, 11.999, &months);
    in.monthsPart = static_cast<int>(std::floor(months));
    r.whole("--kind", 0, 11, &in.kind);
    int origin = 0;
    r.choice("--origin", {QStringLiteral("domestic"), QStringLiteral("foreign")}, &origin);
    in.domestic = origin == 0;
    r.whole("--mass", 0, 999999, &in.grossMass);
    r.real("--dopmassa", 0.5, 25, &in.dopmassa);
    // The value read is passed through SpinBoxValue with 2, 0.5 and 25, the same bounds the read
    // allowed.
    in.dopmassa = SpinBoxValue(in.dopmassa, 2, 0.5, 25);
    if (o.has(QStringLiteral("--button"))) {
        QString b = o.value(QStringLiteral("--button"));
        // The "rb" prefix is optional: "rb07", "07" and "7" all read as 7. known becomes true when
        // any Appendix5Buttons entry has that number, and only then is in.button written.
        if (b.startsWith(QStringLiteral("rb"))) {
            b = b.mid(2);
        }
        bool known = false;
        for (const Appendix5Button& x : Appendix5Buttons()) {
            known = known || readWhole(b, x.number, x.number, &in.button);
        }
        if (!known) {
            r.fail(QStringLiteral("--button takes rb01 ... rb24"));
        }
    }
    r.real("--usd", 0, 1e9, &in.rates.USD);
    r.real("--euro", 0, 1e9, &in.rates.EURO);
    r.real("--rr", 0, 1e9, &in.rates.RR);
    // Both analog prices use the same "P:C" reading, and an error names the option that failed.
    for (const auto& [name, price, currency] :
         {std::tuple{QStringLiteral("--analog-used"), &in.usedPrice, &in.usedCurrency},
          std::tuple{QStringLiteral("--analog-new"), &in.newPrice, &in.newCurrency}}) {
        if (o.has(name) && !readPrice(o.value(name), price, currency)) {
            r.fail(QStringLiteral("%1 takes PRICE:CURRENCY, the currency 0-3").arg(name));
        }
    }
    in.conclusionDate = Today();
    if (o.has(QStringLiteral("--conclusion")) &&
        !ParseDate(o.value(QStringLiteral("--conclusion")), &in.conclusionDate)) {
        r.fail(QStringLiteral("--conclusion takes a date DD.MM.YYYY"));
    }
    // As the dialog opens: formula 5 for a used vehicle, the bulletin's tables in the first year.
    in.way = in.years > 0 ? kWayFormula5 : kWayBulletin;
    int way = in.way - 1;
    r.choice("--way", {QStringLiteral("formula5"), QStringLiteral("bulletin"), QStringLiteral("appendix5")}, &way);
    in.way = way + 1;
    // Every reading error is caught here, before anything is computed, so a usage error never
    // leaves partial output on stdout.
    if (!r.error().isEmpty()) {
        return usage(QStringLiteral("coeff"), r.error());
    }

    const PercentageResult result = ComputePercentageIndicator(in);
    // The value lines are printed only when a Г was computed; otherwise finish sends the message
    // to stderr.
    if (result.g) {
        out(QStringLiteral("Г: ") + FormatReal(PercentageBoxValue(*result.g)));
        out(QStringLiteral("table6: ") + (result.fromTable6 ? number(result.table6) : QStringLiteral("no")));
        out(QStringLiteral("minus2: ") + (result.minus2 ? QStringLiteral("yes") : QStringLiteral("no")));
        if (in.way == kWayFormula5) {
            out(QStringLiteral("lblFormula5: ") + result.formula5Label);
        }
    }
    return finish(result.message, result.g.has_value());
}

int runGk(const QStringList& args)
{
    Options o;
    QString message;
    const QStringList withValue = {"--rules",        "--years", "--months",          "--mileage",
                                   "--norm",         "--kind",  "--origin",          "--dopmassa",
                                   "--bus-category", "--model", "--mileage-category"};
    if (!takeOptions(args, withValue, {QStringLiteral("--under-one-year")}, &o, &message)) {
        return usage(QStringLiteral("coeff"), message);
    }
    MileageInputs in;
    // With "-" as the default, leaving out --model never triggers the empty-model message;
    // "--model ''" does.
    in.model = QStringLiteral("-"); // not given: the make is known
    Reader r(o);
    r.require("--rules");
    r.require("--years");
    r.require("--mileage");
    r.choice("--rules", {QStringLiteral("appendix"), QStringLiteral("bulletin")}, &in.rules);
    // Unlike the g subcommand, years are read as a real number here.
    r.real("--years", 0, 200, &in.years);
    r.real("--months", 0, 11.999, &in.months);
    r.real("--mileage", 0, 99999999, &in.actual);
    r.real("--norm", 0, 1e7, &in.norm);
    r.whole("--kind", 0, 11, &in.kind);
    int origin = 0;
    r.choice("--origin", {QStringLiteral("domestic"), QStringLiteral("foreign")}, &origin);
    in.domestic = origin == 0;
    r.real("--dopmassa", 0.5, 100, &in.dopmassa);
    r.whole("--bus-category", 1, 5, &in.busCategory);
    r.whole("--mileage-category", 0, 999, &in.mileageCategory);
    if (!r.error().isEmpty()) {
        return usage(QStringLiteral("coeff"), r.error());
    }
    // As the dialog's boxes hold them.
    in.years = SpinBoxValue(in.years, 1, 0, 200);
    in.months = SpinBoxValue(in.months, 3, 0, 11);
    in.actual = SpinBoxValue(in.actual, 1, 0, 99999999);
    in.dopmassa = SpinBoxValue(in.dopmassa, 2, 0.5, 100);
    in.underOneYear = o.has(QStringLiteral("--under-one-year"));
    if (o.has(QStringLiteral("--model"))) {
        in.model = o.value(QStringLiteral("--model"));
    }

    const MileageResult result = ComputeMileageCorrection(in);
    if (result.gk) {
        out(QStringLiteral("Гк: ") + FormatReal(MileageBoxValue(*result.gk)));
        out(QStringLiteral("N: ") + number(result.norm));
        out(QStringLiteral("Y: ") + number(result.years));
        // A missing annual mileage or deviation still prints its line, with an empty value.
        out(QStringLiteral("probegSRyear: ") + result.annualMileage.value_or(QString()));
        out(QStringLiteral("SrPereprobeg: ") + result.annualDeviation.value_or(QString()));
        // Where the value was looked up: by the rule set and the kind that chose the table.
        const bool vehicles = in.kind == kKindTruck || in.kind == kKindDumpTruck || in.kind == kKindTractorUnit ||
                              in.kind == kKindBus || in.kind == kKindSemiTrailer;
        // The appendix rules always print "band", whatever the kind. Under the bulletin, passenger
        // cars print row and column, the five listed kinds print row and k, and any other kind
        // prints no lookup line.
        if (in.rules == kRulesAppendix) {
            out(QStringLiteral("band: %1").arg(result.band));
        } else if (in.kind == kKindPassenger) {
            out(QStringLiteral("row: %1").arg(result.lookup.row));
            out(QStringLiteral("column: %1").arg(result.lookup.column));
        } else if (vehicles) {
            out(QStringLiteral("row: %1").arg(result.lookup.row));
            out(QStringLiteral("k: %1").arg(result.lookup.k));
        }
    }
    return finish(result.message, result.gk.has_value());
}

int runMileageNorm(const QStringList& args)
{
    Options o;
    QString message;
    // This subcommand has no flags; both options are required, as the require calls below enforce.
    if (!takeOptions(args, {QStringLiteral("--displacement"), QStringLiteral("--fuel")}, {}, &o, &message)) {
        return usage(QStringLiteral("coeff"), message);
    }
    int displacement = 0;
    int fuel = 0;
    Reader r(o);
    r.require("--displacement");
    r.require("--fuel");
    r.whole("--displacement", 0, 100000, &displacement);
    r.choice("--fuel", {QStringLiteral("petrol"), QStringLiteral("diesel")}, &fuel);
    if (!r.error().isEmpty()) {
        return usage(QStringLiteral("coeff"), r.error());
    }
    // Index 1 of the fuel choice is "diesel", so the boolean passed is true only for diesel.
    out(QStringLiteral("N: %1").arg(NormAnnualMileageByDisplacement(displacement, fuel == 1)));
    return kOk;
}

// The values of repeated options, in order.
QStringList takeRepeated(QStringList& args, const QString& name, QString* message)
{
    QStringList values;
    // Each pair found is removed, so takeOptions never sees the repeated option. The next search
    // starts at i, where the following word has slid. For example, "--choose 1:2 --choose 2:1"
    // yields ["1:2", "2:1"]. If a value is missing, the values read so far are returned with
    // *message set, and the caller checks *message.
    for (qsizetype i = args.indexOf(name); i >= 0; i = args.indexOf(name, i)) {
        if (i + 1 >= args.size()) {
            *message = QStringLiteral("%1 needs a value").arg(name);
            return values;
        }
        values << args[i + 1];
        args.remove(i, 2);
    }
    return values;
}

// "S:E", both from 1.
bool readPlace(const QString& text, int* section, int* entry)
{
    // Exactly one colon is allowed, and both numbers must be from 1 to 1000000, so "0:1" and
    // "1:2:3" are refused.
    const QStringList parts = text.split(u':');
    return parts.size() == 2 && readWhole(parts[0], 1, 1000000, section) && readWhole(parts[1], 1, 1000000, entry);
}

int runKz(QStringList args)
{
    QString message;
    // The repeated --choose options are taken out first, since takeOptions would refuse a second
    // --choose.
    const QStringList choices = takeRepeated(args, QStringLiteral("--choose"), &message);
    Options o;
    if (!message.isEmpty() ||
        !takeOptions(args, {QStringLiteral("--file")}, {QStringLiteral("--list")}, &o, &message)) {
        return usage(QStringLiteral("coeff"), message);
    }
    if (!o.has(QStringLiteral("--list")) && choices.isEmpty()) {
        return usage(QStringLiteral("coeff"), QStringLiteral("kz needs --list or --choose S:E"));
    }
    // Without --file, kReductionCoefficientFile is resolved through ProgramPaths.
    const QString path = o.has(QStringLiteral("--file"))
                             ? o.value(QStringLiteral("--file"))
                             : ProgramPaths::resolve(QString::fromLatin1(kReductionCoefficientFile));
    ReductionSections sections;
    if (!LoadReductionSections(path, &sections, &message)) {
        // A coefficient file that does not load ends the command with status 1, through finish.
        return finish(message, false);
    }
    if (o.has(QStringLiteral("--list"))) {
        // Sections and entries are numbered from 1, matching what --choose expects.
        for (qsizetype s = 0; s < sections.size(); ++s) {
            out(QStringLiteral("section %1: %2").arg(s + 1).arg(sections[s].title));
            for (qsizetype e = 0; e < sections[s].entries.size(); ++e) {
                out(QStringLiteral("entry %1:%2: ").arg(s + 1).arg(e + 1) + ReductionEntryLine(sections[s].entries[e]));
            }
        }
    }
    if (choices.isEmpty()) {
        return kOk;
    }
    // As the dialog opens: the first entry of the first section chosen; then each click.
    double coefficient = 0;
    QString base;
    QString label = QStringLiteral("Базовая модель:");
    QStringList messages;
    // A click whose entry does not read adds its message and leaves the coefficient, base and
    // label from the previous click.
    auto choose = [&](int s, int e) {
        const ReductionChoice c = ChooseReductionEntry(sections[s], e);
        if (!c.read) {
            messages << c.message;
            return;
        }
        coefficient = c.coefficient;
        // An entry with no base model above it keeps the base model and the label of the choice before.
        if (c.baseFound) {
            base = c.baseModel;
            label = c.label;
        }
    };
    // With no sections there is no opening click, and any --choose then fails the bounds check
    // below because s is at least 1.
    if (!sections.isEmpty()) {
        choose(0, 0);
    }
    for (const QString& place : choices) {
        int s = 0;
        int e = 0;
        // s and e are at least 1 after readPlace, so the checks against the sizes keep s - 1 and e
        // - 1 in range. For example, "2:4" on a second section with three entries is a usage
        // error. Any bad place stops the command before anything is printed.
        if (!readPlace(place, &s, &e) || s > sections.size() || e > sections[s - 1].entries.size()) {
            return usage(QStringLiteral("coeff"), QStringLiteral("--choose %1: no such entry").arg(place));
        }
        choose(s - 1, e - 1);
    }
    for (const QString& m : messages) {
        out(QStringLiteral("message: ") + m);
    }
    // A coefficient still 0, when no entry read, is printed as 1. The base model is cut to its
    // first 30 characters.
    out(QStringLiteral("Кз: ") + FormatReal(coefficient == 0 ? 1.0 : SpinBoxValue(coefficient, 2, 0, 5)));
    out(QStringLiteral("base: ") + base.left(30));
    out(QStringLiteral("lblKpri: ") + label);
    return kOk;
}

// "1,3": item numbers from 1 to `count`, as a bit set.
bool readItems(const QString& text, int count, int* bits)
{
    *bits = 0;
    for (const QString& item : text.split(u',', Qt::SkipEmptyParts)) {
        int n = 0;
        if (!readWhole(item, 1, count, &n)) {
            return false;
        }
        *bits |= 1 << (n - 1);
    }
    return true;
}

template <std::size_t N>
bool readValues(const QString& text, const std::array<DsFactor, N>& factors, std::size_t first, double* into,
                std::size_t count)
{
    // Empty items are skipped, so "10;;5" fills slots 0 and 1. At most count values are accepted.
    // Each value is read from 0 to 1000 and then bounded by the maximum of factor first + i; with
    // first 1, the first down1 value uses factor 1.
    const QStringList values = text.split(u';', Qt::SkipEmptyParts);
    if (static_cast<std::size_t>(values.size()) > count) {
        return false;
    }
    for (qsizetype i = 0; i < values.size(); ++i) {
        double v = 0;
        if (!readNumber(values[i], 0, 1000, &v)) {
            return false;
        }
        into[i] = DsFactorBoxValue(v, factors[first + static_cast<std::size_t>(i)].maximum);
    }
    return true;
}

int runDs(QStringList args, bool ukr)
{
    QString message;
    const QStringList parts = takeRepeated(args, QStringLiteral("--part"), &message);
    Options o;
    const QStringList withValue = {"--corrozia", "--year",         "--year-made", "--origin",
                                   "--up",       "--up-values",    "--down1",     "--down1-values",
                                   "--down2",    "--down2-values", "--damage",    "--halve-old"};
    if (!message.isEmpty() || !takeOptions(args, withValue, {QStringLiteral("--halve-truck")}, &o, &message)) {
        return usage(QStringLiteral("coeff"), message);
    }
    Reader r(o);
    // Year made and origin start from a fresh VehicleRecord and the year from today's date, so an
    // absent option keeps what a new case would have.
    int year = QDate::currentDate().year();
    VehicleRecord vehicle;
    int yearMade = vehicle.aiGodVyp;
    int origin = vehicle.aiOtech;
    r.whole("--year", 1900, 3000, &year);
    r.whole("--year-made", 1900, 3000, &yearMade);
    r.choice("--origin", {QStringLiteral("domestic"), QStringLiteral("foreign")}, &origin);
    // -1 marks an option not given, so the state the window opens with is kept for it.
    int halveOld = -1;
    r.choice("--halve-old", {QStringLiteral("off"), QStringLiteral("on")}, &halveOld);
    int up = -1;
    int down1 = -1;
    int down2 = -1;
    r.whole("--down1", 0, 3, &down1);
    if (o.has(QStringLiteral("--up")) && !readItems(o.value(QStringLiteral("--up")), 5, &up)) {
        r.fail(QStringLiteral("--up takes items 1-5 as 1,3"));
    }
    if (o.has(QStringLiteral("--down2")) && !readItems(o.value(QStringLiteral("--down2")), 4, &down2)) {
        r.fail(QStringLiteral("--down2 takes items 1-4 as 1,3"));
    }
    QList<int> damage;
    if (o.has(QStringLiteral("--damage"))) {
        for (const QString& item : o.value(QStringLiteral("--damage")).split(u',', Qt::SkipEmptyParts)) {
            int index = 0;
            if (!readWhole(item, 0, 100000, &index)) {
                r.fail(QStringLiteral("--damage takes line indices as 1,5"));
            }
            damage << index;
        }
    }
    if (!r.error().isEmpty()) {
        return usage(QStringLiteral("coeff"), r.error());
    }

    // The dictionary of the report's phrases for the Ukrainian rows.
    QStringList dictionary;
    // The dictionary is loaded only for Ukrainian output. If the settings do not load, the
    // dictionary stays empty and no error is raised.
    if (ukr) {
        RunSettings settings;
        QString why;
        if (LoadRunSettings(settings, &why)) {
            LoadDictionary(ProgramDictionaryPath(), settings.Keys.dictionary, &dictionary);
        }
    }
    QString missing;
    // missing receives the text for a file that could not be read. Without --corrozia, an empty
    // path is passed.
    const DsReference reference = LoadDsReference(ukr, &missing, o.value(QStringLiteral("--corrozia")));
    // A file named on the command line that does not read ends the command; the program's own file missing is
    // told as the dialog tells it.
    if (!missing.isEmpty() && o.has(QStringLiteral("--corrozia"))) {
        return finish(missing, false);
    }
    QStringList messages;
    if (!missing.isEmpty()) {
        messages << missing;
    }

    // A new case, opened: then the user's changes.
    QuestionRecord fresh;
    DsState s;
    LoadTotal(fresh.dss, -1, s);
    // The opened state is computed before the user's changes are applied; halveOldShown, checked
    // next, comes from this step.
    ActivateDs(s, fresh.dss, yearMade, origin == 0, year, -1);
    // The window shows "Уменьшать значение Дз вдвое" only for a vehicle of eight years and older.
    if (halveOld == 1 && !s.halveOldShown) {
        return finish(QCoreApplication::translate("CmdCoeff",
                                                  "Дз уменьшается вдвое только для автомобилей старше 8 лет, а "
                                                  "автомобилю %1 года выпуска в %2 году меньше 8 лет.")
                          .arg(yearMade)
                          .arg(year),
                      false);
    }
    // These values are read after the state is opened, so they overwrite its arrays slot by slot
    // from the first.
    if (o.has(QStringLiteral("--up-values")) &&
        !readValues(o.value(QStringLiteral("--up-values")), DsUpFactors(), 0, s.upValues.data(), 5)) {
        return usage(QStringLiteral("coeff"), QStringLiteral("--up-values takes up to 5 numbers as 10;5"));
    }
    if (o.has(QStringLiteral("--down1-values")) &&
        !readValues(o.value(QStringLiteral("--down1-values")), DsDown1Factors(), 1, s.down1Values.data(), 3)) {
        return usage(QStringLiteral("coeff"), QStringLiteral("--down1-values takes up to 3 numbers as 10;5"));
    }
    if (o.has(QStringLiteral("--down2-values")) &&
        !readValues(o.value(QStringLiteral("--down2-values")), DsDown2Factors(), 0, s.down2Values.data(), 4)) {
        return usage(QStringLiteral("coeff"), QStringLiteral("--down2-values takes up to 4 numbers as 10;5"));
    }
    // The item sets replace the opened state's sets only when the option was given.
    if (up >= 0) {
        s.up = up;
    }
    if (down1 >= 0) {
        s.down1 = down1;
    }
    QStringList partsList;
    if (down2 >= 0) {
        // Item 1 and item 2 exclude each other: the later one given wins, as a second click would.
        if ((down2 & 3) == 3) {
            SetDsDown2(s, down2 & ~2);
        }
        // --part lines reach the rows only when SetDsDown2 accepts the final set; otherwise they
        // are dropped.
        if (SetDsDown2(s, down2)) {
            partsList = parts;
        }
    }
    if (halveOld >= 0) {
        s.halveOld = halveOld == 1;
    }
    s.halveTruck = o.has(QStringLiteral("--halve-truck"));
    // A line that cannot be checked adds a message and the remaining indices are still tried.
    for (int index : damage) {
        if (!SetDsLine(s, reference.lines, index, true)) {
            messages << QCoreApplication::translate("CmdCoeff", "Строку %1 нельзя отметить.").arg(index);
        }
    }
    bool capped = false;
    // The body-damage percentage is recomputed only when at least one line is checked; otherwise
    // the opened state's value stays.
    if (s.lines != 0) {
        s.corroziaValue = BodyDamagePercent(s, reference.lines, &capped);
    }
    // The total is computed after all changes. A cap reached in either the percentage or the total
    // gives one cap message.
    const DsTotal total = ComputeDsTotal(s, reference.lines);
    if (capped || total.damageCapped) {
        messages << DsDamageCapMessage();
    }
    if (total.beyondLimit) {
        messages << DsBeyondLimitMessage();
    }
    const DsRows rows = BuildDsRows(s, reference.lines, reference.texts, partsList, ukr, dictionary);
    // Messages come before the values and go to stdout, and the status stays kOk whatever messages
    // there are.
    for (const QString& m : messages) {
        out(QStringLiteral("message: ") + m);
    }
    out(QStringLiteral("Дз: ") + number(total.total));
    out(QStringLiteral("lblTotal: ") + DsTotalLabel(total.total));
    out(QStringLiteral("sedtCorrozia: ") + FormatFixed(s.corroziaValue, 3));
    out(QStringLiteral("aiDsCorrozia: ") + FormatReal(total.damage));
    out(QStringLiteral("increase: ") + (s.upEnabled ? QStringLiteral("enabled") : QStringLiteral("disabled")));
    // The rows are printed in a fixed order: all DsLines, then DsSummary, then DamageList.
    for (const auto& [name, list] : {std::pair{"DsLines", &rows.lines}, std::pair{"DsSummary", &rows.summary},
                                     std::pair{"DamageList", &rows.damageList}}) {
        for (const QString& row : *list) {
            out(QString::fromLatin1(name) + QStringLiteral(": ") + row);
        }
    }
    return kOk;
}

int runDerive(const QStringList& args)
{
    Options o;
    QString message;
    const QStringList withValue = {"--p1", "--p2", "--p3", "--usd", "--euro", "--rr"};
    if (!takeOptions(args, withValue, {QStringLiteral("--new")}, &o, &message)) {
        return usage(QStringLiteral("coeff"), message);
    }
    Reader r(o);
    std::array<AnalogPrice, 3> prices;
    for (int i = 0; i < 3; ++i) {
        const QString name = QStringLiteral("--p%1").arg(i + 1);
        // require converts the name into a QString at once, so the temporary byte array, which
        // lives until the end of this statement, is enough.
        r.require(name.toLatin1().constData());
        if (o.has(name) && !readPrice(o.value(name), &prices[i].price, &prices[i].currency)) {
            r.fail(QStringLiteral("%1 takes PRICE:CURRENCY, the currency 0-3").arg(name));
        }
    }
    CurrencyTable rates;
    r.real("--usd", 0, 1e9, &rates.USD);
    r.real("--euro", 0, 1e9, &rates.EURO);
    r.real("--rr", 0, 1e9, &rates.RR);
    if (!r.error().isEmpty()) {
        return usage(QStringLiteral("coeff"), r.error());
    }
    // As the price boxes hold them: two decimals, 0 ... 9 999 999.
    for (AnalogPrice& p : prices) {
        // Applied after the reads, so a price outside the box's range is refused as a usage error
        // rather than reshaped here.
        p.price = SpinBoxValue(p.price, 2, 0, 9999999);
    }
    // --new selects the new-price derivation; without it, the used-price one is computed.
    const AnalogDerivation d = DeriveAnalogPrice(prices, rates, o.has(QStringLiteral("--new")));
    if (d.result) {
        out(QStringLiteral("R: ") + number(*d.result));
        out(QStringLiteral("Label2: ") + d.label);
    }
    return finish(d.message, d.result.has_value());
}

} // namespace

int runCoeff(QStringList args)
{
    // --help or -h anywhere, even after the subcommand name, prints the help and ends with status
    // 0.
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        out(kCoeffHelp);
        return kOk;
    }
    if (args.isEmpty()) {
        return usage(QStringLiteral("coeff"),
                     QStringLiteral("name a coefficient: g, gk, mileage-norm, kz, ds or derive"));
    }
    // The first word names the subcommand; everything after it goes to that subcommand.
    const QString what = args.takeFirst();
    bool ukr = false;
    // --lang is taken out before the subcommand reads its options, so none of them lists it. A
    // missing value reads as an empty string and is refused.
    const qsizetype lang = args.indexOf(QStringLiteral("--lang"));
    if (lang >= 0) {
        const QString value = args.value(lang + 1);
        if (value != u"ru" && value != u"uk") {
            return usage(QStringLiteral("coeff"), QStringLiteral("--lang takes ru or uk"));
        }
        ukr = value == u"uk";
        args.remove(lang, 2);
    }
    // The language is set before dispatch, so messages and translated text in every subcommand
    // follow it.
    SetLanguage(ukr);
    if (what == u"g") {
        return runG(args);
    }
    if (what == u"gk") {
        return runGk(args);
    }
    if (what == u"mileage-norm") {
        return runMileageNorm(args);
    }
    if (what == u"kz") {
        return runKz(args);
    }
    if (what == u"ds") {
        return runDs(args, ukr);
    }
    if (what == u"derive") {
        return runDerive(args);
    }
    // A name outside the six subcommands is a usage error, with status 2 according to the help
    // text.
    return usage(QStringLiteral("coeff"), QStringLiteral("unknown coefficient '%1'").arg(what));
}

} // namespace qvx::cli
