// The report's values that the case text has no line for, kept in the case file's extra stream.
#include "report/case_extras.h"

#include "case/saveload.h"
#include "report/experts.h"
#include "report/report_options.h"
#include "report/report_sources.h"
#include "text/float_format.h"
#include "valuation/calculation_state.h"

#include <utility>

namespace qvx {

namespace {

// Binds report fields to named entries of the case file's extra stream through RegisterCaseExtra.
// Each entry pairs a key with a getter that renders the field as text and a setter that parses the
// text back. The lambdas capture references or pointers into the objects returned by
// ReportSettings(), Experts(), ReportSourcesOfRun() and Calculation(), so those objects have to
// outlive the registered entries. Flags are written as "1" or "0".
QString flag(bool v)
{
    return v ? QStringLiteral("1") : QStringLiteral("0");
}

bool readFlag(const QString& v)
{
    // Any positive integer reads as true: "1" and " 2 " are true. "0", "" and "yes" are false,
    // because a failed toInt gives 0.
    return v.trimmed().toInt() > 0;
}

double readReal(const QString& v, double fallback)
{
    long double r = 0;
    // When the text does not parse, fallback is returned. realExtra passes the field's current
    // value, so bad text leaves the field as it was.
    return ParseReal(v, &r) ? static_cast<double>(r) : fallback;
}

void flagExtra(const char* key, bool& value)
{
    RegisterCaseExtra({QString::fromLatin1(key), [&value] { return flag(value); },
                       [&value](const QString& v) { value = readFlag(v); }});
}

void intExtra(const char* key, int& value)
{
    // Unlike a real, an unparsable integer text sets the field to 0, since toInt gives 0 on
    // failure.
    RegisterCaseExtra({QString::fromLatin1(key), [&value] { return QString::number(value); },
                       [&value](const QString& v) { value = v.trimmed().toInt(); }});
}

void realExtra(const char* key, double& value)
{
    RegisterCaseExtra({QString::fromLatin1(key), [&value] { return FormatReal(value); },
                       [&value](const QString& v) { value = readReal(v, value); }});
}

void textExtra(const char* key, QString& value)
{
    RegisterCaseExtra({QString::fromLatin1(key), [&value] { return value; },
                       [&value](const QString& v) { value = v; }});
}

} // namespace

void RegisterReportCaseExtras()
{
    ReportOptions& o = ReportSettings();
    flagExtra("report.VatNote", o.VatNote);
    flagExtra("report.WithoutExplanations", o.WithoutExplanations);
    flagExtra("report.IntroHeading", o.IntroHeading);
    flagExtra("report.AtOwnersDeath", o.AtOwnersDeath);
    flagExtra("report.SecondExpertApproves", o.SecondExpertApproves);
    flagExtra("report.CriminalWarning", o.CriminalWarning);

    ExpertSelection& e = Experts();
    intExtra("experts.FirstExpert", e.FirstExpert);
    intExtra("experts.SecondExpert", e.SecondExpert);
    // The expert titles are not plain QStrings: the getter goes through str(), and the setter
    // assigns the text to the title field.
    RegisterCaseExtra({QStringLiteral("experts.FirstTitle"), [&e] { return e.FirstTitle.str(); },
                       [&e](const QString& v) { e.FirstTitle = v; }});
    RegisterCaseExtra({QStringLiteral("experts.SecondTitle"), [&e] { return e.SecondTitle.str(); },
                       [&e](const QString& v) { e.SecondTitle = v; }});

    ReportSources& s = ReportSourcesOfRun();
    intExtra("vehicle.PlateKind", s.PlateKind);
    textExtra("vehicle.RegistrationDocumentDate", s.RegistrationDocumentDate);
    realExtra("vehicle.ValuationDate", s.ValuationDate);
    flagExtra("request.IsContract", s.IsContract);
    textExtra("calculation.OdometerReading", s.OdometerReadingText);
    textExtra("analog.UsedDescription", s.Formula5Analog.usedDescription);
    realExtra("analog.UsedPrice", s.Formula5Analog.usedPrice);
    intExtra("analog.UsedCurrency", s.Formula5Analog.usedCurrency);
    textExtra("analog.NewModel", s.Formula5Analog.newModel);
    realExtra("analog.NewPrice", s.Formula5Analog.newPrice);
    intExtra("analog.NewCurrency", s.Formula5Analog.newCurrency);
    // Both derivation tables have the same ten fields, registered under two prefixes, for example
    // "derivation.UsedPrice.edt1Price" and "derivation.NewPrice.edt1Price".
    for (auto [prefix, texts] : {std::pair{"derivation.UsedPrice.", &s.UsedPriceDerivation},
                                 std::pair{"derivation.NewPrice.", &s.NewPriceDerivation}}) {
        const QString p = QString::fromLatin1(prefix);
        // fields and names pair by position, and the loop below counts ten for both. Adding or
        // reordering a field means changing both arrays and that count together.
        QString* fields[] = {&texts->Label2,    &texts->CdA1,      &texts->Cda2,      &texts->Cda3,
                             &texts->edt1Price, &texts->edt2Price, &texts->edt3Price, &texts->cb1Valuta,
                             &texts->cb2Valuta, &texts->cb3Valuta};
        const char* names[] = {"Label2",    "CdA1",      "Cda2",      "Cda3",      "edt1Price",
                               "edt2Price", "edt3Price", "cb1Valuta", "cb2Valuta", "cb3Valuta"};
        for (int i = 0; i < 10; ++i) {
            QString* field = fields[i];
            // The lambdas capture the pointer by value because fields is a local array; the
            // pointer itself points into the run's ReportSources.
            RegisterCaseExtra({p + QString::fromLatin1(names[i]), [field] { return *field; },
                               [field](const QString& v) { *field = v; }});
        }
    }

    CalculationState& c = Calculation();
    // Reals go through FormatReal on write and ParseReal on read, so a stored value that no longer
    // parses keeps the value already held.
    realExtra("calculation.AnalogDerivedPrice", c.AnalogDerivedPrice);
    realExtra("calculation.AnalogDerivedNewPrice", c.AnalogDerivedNewPrice);
}

} // namespace qvx
