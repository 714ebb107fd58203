// The case values that the case text has no line for, as the case file's extra stream keeps them: one
// "key :value" line each (an equipment list takes one line per item, under one key).
#include "case/case_extras.h"

#include "case/datadata.h"
#include "text/float_format.h"

#include <functional>
#include <utility>
#include <vector>

namespace qvx {

namespace {

// One value of the stream: its key and how it is written and read. The fields are named by generic accessors
// (`[](auto& c) -> auto& { return c.…; }`) that serve for writing (const) and reading alike.
struct Extra {
    const char* key;
    std::function<QString(const CaseState&)> write;
    std::function<void(CaseState&, const QString&)> read;
};

bool readFlag(const QString& v)
{
    return v.trimmed().toInt() > 0;
}

double readReal(const QString& v, double fallback)
{
    long double r = 0;
    return ParseReal(v, &r) ? static_cast<double>(r) : fallback;
}

template <typename Field> Extra flag(const char* key, Field field)
{
    return {key, [field](const CaseState& c) { return field(c) ? QStringLiteral("1") : QStringLiteral("0"); },
            [field](CaseState& c, const QString& v) { field(c) = readFlag(v); }};
}

template <typename Field> Extra integer(const char* key, Field field)
{
    return {key, [field](const CaseState& c) { return QString::number(field(c)); },
            [field](CaseState& c, const QString& v) { field(c) = v.trimmed().toInt(); }};
}

template <typename Field> Extra real(const char* key, Field field)
{
    return {key, [field](const CaseState& c) { return FormatReal(field(c)); },
            [field](CaseState& c, const QString& v) { field(c) = readReal(v, field(c)); }};
}

template <typename Field> Extra text(const char* key, Field field)
{
    return {key, [field](const CaseState& c) { return QString(field(c)); },
            [field](CaseState& c, const QString& v) { field(c) = v; }};
}

// The single values, in the order they are written.
const std::vector<Extra>& singleValues()
{
    static const std::vector<Extra> values = [] {
        std::vector<Extra> v = {
            flag(
                "report.VatNote", [](auto& c) -> auto& { return c.Options.VatNote; }),
            flag(
                "report.WithoutExplanations", [](auto& c) -> auto& { return c.Options.WithoutExplanations; }),
            flag(
                "report.IntroHeading", [](auto& c) -> auto& { return c.Options.IntroHeading; }),
            flag(
                "report.AtOwnersDeath", [](auto& c) -> auto& { return c.Options.AtOwnersDeath; }),
            flag(
                "report.SecondExpertApproves", [](auto& c) -> auto& { return c.Options.SecondExpertApproves; }),
            flag(
                "report.CriminalWarning", [](auto& c) -> auto& { return c.Options.CriminalWarning; }),
            integer(
                "experts.FirstExpert", [](auto& c) -> auto& { return c.Signers.FirstExpert; }),
            integer(
                "experts.SecondExpert", [](auto& c) -> auto& { return c.Signers.SecondExpert; }),
            {"experts.FirstTitle", [](const CaseState& c) { return c.Signers.FirstTitle.str(); },
             [](CaseState& c, const QString& v) { c.Signers.FirstTitle = v; }},
            {"experts.SecondTitle", [](const CaseState& c) { return c.Signers.SecondTitle.str(); },
             [](CaseState& c, const QString& v) { c.Signers.SecondTitle = v; }},
            integer(
                "vehicle.PlateKind", [](auto& c) -> auto& { return c.Sources.PlateKind; }),
            text(
                "vehicle.RegistrationDocumentDate",
                [](auto& c) -> auto& { return c.Sources.RegistrationDocumentDate; }),
            real(
                "vehicle.ValuationDate", [](auto& c) -> auto& { return c.Sources.ValuationDate; }),
            flag(
                "request.IsContract", [](auto& c) -> auto& { return c.Sources.IsContract; }),
            text(
                "calculation.OdometerReading", [](auto& c) -> auto& { return c.Sources.OdometerReadingText; }),
            text(
                "analog.UsedDescription", [](auto& c) -> auto& { return c.Sources.Formula5Analog.usedDescription; }),
            real(
                "analog.UsedPrice", [](auto& c) -> auto& { return c.Sources.Formula5Analog.usedPrice; }),
            integer(
                "analog.UsedCurrency", [](auto& c) -> auto& { return c.Sources.Formula5Analog.usedCurrency; }),
            text(
                "analog.NewModel", [](auto& c) -> auto& { return c.Sources.Formula5Analog.newModel; }),
            real(
                "analog.NewPrice", [](auto& c) -> auto& { return c.Sources.Formula5Analog.newPrice; }),
            integer(
                "analog.NewCurrency", [](auto& c) -> auto& { return c.Sources.Formula5Analog.newCurrency; }),
            integer(
                "percentage.Way", [](auto& c) -> auto& { return c.Sources.PercentageWay; }),
            flag(
                "percentage.FromTable6", [](auto& c) -> auto& { return c.Sources.PercentageFromTable6; }),
            integer(
                "percentage.Button", [](auto& c) -> auto& { return c.Calc.PercentageButton; }),
            real(
                "percentage.Dopmassa", [](auto& c) -> auto& { return c.Calc.PercentageDopmassa; }),
            text(
                "mileage.AnnualMileage", [](auto& c) -> auto& { return c.Sources.AnnualMileageText; }),
            text(
                "mileage.AnnualDeviation", [](auto& c) -> auto& { return c.Sources.AnnualDeviationText; }),
            real(
                "mileage.Dopmassa", [](auto& c) -> auto& { return c.Calc.MileageDopmassa; }),
            integer(
                "mileage.BusCategory", [](auto& c) -> auto& { return c.Calc.MileageBusCategory; }),
        };
        using Texts = DerivationTexts;
        const std::pair<const char*, QString Texts::*> fields[] = {
            {"Label2", &Texts::Label2},       {"CdA1", &Texts::CdA1},           {"Cda2", &Texts::Cda2},
            {"Cda3", &Texts::Cda3},           {"edt1Price", &Texts::edt1Price}, {"edt2Price", &Texts::edt2Price},
            {"edt3Price", &Texts::edt3Price}, {"cb1Valuta", &Texts::cb1Valuta}, {"cb2Valuta", &Texts::cb2Valuta},
            {"cb3Valuta", &Texts::cb3Valuta}};
        // The keys live as long as the table: the strings are made once.
        static std::vector<QByteArray> keys;
        for (const auto& [prefix, texts] : {std::pair{"derivation.UsedPrice.", &ReportSources::UsedPriceDerivation},
                                            std::pair{"derivation.NewPrice.", &ReportSources::NewPriceDerivation}}) {
            for (const auto& [name, member] : fields) {
                keys.push_back(QByteArray(prefix) + name);
                // Plain copies: a lambda does not capture structured bindings on every compiler.
                const auto part = texts;
                const auto field = member;
                v.push_back(text(
                    keys.back().constData(), [ part, field ](auto& c) -> auto& { return (c.Sources.*part).*field; }));
            }
        }
        v.push_back(real(
            "calculation.AnalogDerivedPrice", [](auto& c) -> auto& { return c.Calc.AnalogDerivedPrice; }));
        v.push_back(real(
            "calculation.AnalogDerivedNewPrice", [](auto& c) -> auto& { return c.Calc.AnalogDerivedNewPrice; }));
        v.push_back(real(
            "calculation.UsedPrice", [](auto& c) -> auto& { return c.Calc.UsedPrice; }));
        v.push_back(integer(
            "calculation.UsedPriceCurrency", [](auto& c) -> auto& { return c.Calc.UsedPriceCurrency; }));
        return v;
    }();
    return values;
}

// The equipment lists: one line per item.
const std::pair<const char*, QStringList ReportSources::*> kLists[] = {
    {"equipment.PresentOptions", &ReportSources::PresentOptions},
    {"equipment.ModificationOptions", &ReportSources::ModificationOptions},
    {"equipment.OtherMakerOptions", &ReportSources::OtherMakerOptions},
    {"equipment.MissingOptions", &ReportSources::MissingOptions},
};

// A value that must stay on its line.
QString oneLine(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

} // namespace

QStringList CaseExtraLines(const CaseState& c)
{
    QStringList lines;
    for (const Extra& e : singleValues()) {
        lines << QString::fromLatin1(e.key) + QStringLiteral(" :") + oneLine(e.write(c));
    }
    for (const auto& [key, list] : kLists) {
        for (const QString& item : c.Sources.*list) {
            lines << QString::fromLatin1(key) + QStringLiteral(" :") + oneLine(item);
        }
    }
    return lines;
}

void ReadCaseExtras(const QStringList& lines, CaseState& into)
{
    into.Options = ReportOptions();
    into.Signers = ExpertSelection();
    into.Sources = ReportSources();
    const CalculationState fresh;
    into.Calc.AnalogDerivedPrice = fresh.AnalogDerivedPrice;
    into.Calc.AnalogDerivedNewPrice = fresh.AnalogDerivedNewPrice;
    into.Calc.UsedPrice = fresh.UsedPrice;
    into.Calc.UsedPriceCurrency = fresh.UsedPriceCurrency;
    into.Calc.PercentageButton = fresh.PercentageButton;
    into.Calc.PercentageDopmassa = fresh.PercentageDopmassa;
    into.Calc.MileageDopmassa = fresh.MileageDopmassa;
    into.Calc.MileageBusCategory = fresh.MileageBusCategory;
    for (const QString& line : lines) {
        const qsizetype sep = line.indexOf(QStringLiteral(" :"));
        if (sep <= 0) {
            continue;
        }
        const QStringView key = QStringView(line).left(sep);
        const QString value = line.mid(sep + 2);
        bool known = false;
        for (const auto& [listKey, list] : kLists) {
            if (key == QLatin1StringView(listKey)) {
                (into.Sources.*list).append(value);
                known = true;
            }
        }
        if (known) {
            continue;
        }
        for (const Extra& e : singleValues()) {
            if (key == QLatin1StringView(e.key)) {
                e.read(into, value);
                break;
            }
        }
    }
}

} // namespace qvx
