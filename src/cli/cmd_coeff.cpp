// quorvex-cli coeff: the coefficients of the valuation as their dialogs compute them (Г, Гк, the normative annual
// mileage by displacement).
#include "case/datadata.h"
#include "cli/cli_common.h"
#include "text/dates.h"
#include "text/float_format.h"
#include "valuation/market_value.h"
#include "valuation/mileage_correction.h"
#include "valuation/percentage_indicator.h"

#include <QMap>

#include <cmath>
#include <functional>

namespace qvx::cli {

namespace {

const QString kCoeffHelp = QStringLiteral(
    "Usage: quorvex-cli coeff g --years Y [OPTIONS]\n"
    "       quorvex-cli coeff gk --rules appendix|bulletin --years Y --mileage F [OPTIONS]\n"
    "       quorvex-cli coeff mileage-norm --displacement CM3 --fuel petrol|diesel\n\n"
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
    "--lang ru|uk chooses the language of the messages (ru). A message the dialog would show adds a line\n"
    "\"message: TEXT\". Exit status: 0 done, 1 the dialog gives no value (its message on stderr), 2 wrong usage.");

QString number(Extended x)
{
    return FormatReal(static_cast<double>(x));
}

// The options of one subcommand: each known name with its value ("" for a flag).
struct Options {
    QMap<QString, QString> values;
    bool has(const QString& name) const { return values.contains(name); }
    QString value(const QString& name) const { return values.value(name); }
};

bool takeOptions(const QStringList& args, const QStringList& withValue, const QStringList& flags, Options* o,
                 QString* message)
{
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
    if (!ParseReal(text, &v) || !std::isfinite(v) || v < minimum || v > maximum) {
        return false;
    }
    *value = static_cast<double>(v);
    return true;
}

bool readWhole(const QString& text, int minimum, int maximum, int* value)
{
    bool ok = false;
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
    explicit Reader(const Options& o) : m_o(o) {}

    void real(const char* name, double minimum, double maximum, double* into)
    {
        const QString key = QString::fromLatin1(name);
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
            const qsizetype i = words.indexOf(m_o.value(key));
            if (i < 0) {
                m_error = QStringLiteral("%1 takes %2").arg(key, words.join(u'|'));
            } else {
                *into = static_cast<int>(i);
            }
        }
    }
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
    const qsizetype colon = text.lastIndexOf(u':');
    return colon > 0 && readNumber(text.left(colon), 0, 9999999, price) &&
           readWhole(text.mid(colon + 1), 0, 3, currency);
}

// The message of a computation: with a value on stdout as a line, without one on stderr and status 1.
int finish(const QString& message, bool hasValue)
{
    if (!hasValue) {
        err(QStringLiteral("message: ") + message);
        return kFailed;
    }
    if (!message.isEmpty()) {
        out(QStringLiteral("message: ") + message);
    }
    return kOk;
}

int runG(const QStringList& args, bool ukr)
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
    r.whole("--years", 0, 200, &in.years);
    double months = 0;
    r.real("--months", 0, 11.999, &months);
    in.monthsPart = static_cast<int>(std::floor(months));
    r.whole("--kind", 0, 11, &in.kind);
    int origin = 0;
    r.choice("--origin", {QStringLiteral("domestic"), QStringLiteral("foreign")}, &origin);
    in.domestic = origin == 0;
    r.whole("--mass", 0, 999999, &in.grossMass);
    r.real("--dopmassa", 0.5, 25, &in.dopmassa);
    in.dopmassa = SpinBoxValue(in.dopmassa, 2, 0.5, 25);
    if (o.has(QStringLiteral("--button"))) {
        QString b = o.value(QStringLiteral("--button"));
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
    if (!r.error().isEmpty()) {
        return usage(QStringLiteral("coeff"), r.error());
    }

    const PercentageResult result = ComputePercentageIndicator(in, ukr);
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

int runGk(const QStringList& args, bool ukr)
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
    in.model = QStringLiteral("-"); // not given: the make is known
    Reader r(o);
    r.require("--rules");
    r.require("--years");
    r.require("--mileage");
    r.choice("--rules", {QStringLiteral("appendix"), QStringLiteral("bulletin")}, &in.rules);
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

    const MileageResult result = ComputeMileageCorrection(in, ukr);
    if (result.gk) {
        out(QStringLiteral("Гк: ") + FormatReal(MileageBoxValue(*result.gk)));
        out(QStringLiteral("N: ") + number(result.norm));
        out(QStringLiteral("Y: ") + number(result.years));
        out(QStringLiteral("probegSRyear: ") + result.annualMileage.value_or(QString()));
        out(QStringLiteral("SrPereprobeg: ") + result.annualDeviation.value_or(QString()));
        // Where the value was looked up: by the rule set and the kind that chose the table.
        const bool vehicles = in.kind == kKindTruck || in.kind == kKindDumpTruck || in.kind == kKindTractorUnit ||
                              in.kind == kKindBus || in.kind == kKindSemiTrailer;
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
    out(QStringLiteral("N: %1").arg(NormAnnualMileageByDisplacement(displacement, fuel == 1)));
    return kOk;
}

} // namespace

int runCoeff(QStringList args)
{
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        out(kCoeffHelp);
        return kOk;
    }
    if (args.isEmpty()) {
        return usage(QStringLiteral("coeff"), QStringLiteral("name a coefficient: g, gk or mileage-norm"));
    }
    const QString what = args.takeFirst();
    bool ukr = false;
    const qsizetype lang = args.indexOf(QStringLiteral("--lang"));
    if (lang >= 0) {
        const QString value = args.value(lang + 1);
        if (value != u"ru" && value != u"uk") {
            return usage(QStringLiteral("coeff"), QStringLiteral("--lang takes ru or uk"));
        }
        ukr = value == u"uk";
        args.remove(lang, 2);
    }
    if (what == u"g") {
        return runG(args, ukr);
    }
    if (what == u"gk") {
        return runGk(args, ukr);
    }
    if (what == u"mileage-norm") {
        return runMileageNorm(args);
    }
    return usage(QStringLiteral("coeff"), QStringLiteral("unknown coefficient '%1'").arg(what));
}

} // namespace qvx::cli
