// The case values that the case text has no line for, as the case file's extra stream keeps them: one
// "key :value" line each (an equipment list takes one line per item, under one key).
#include "case/case_extras.h"

#include "case/case_state.h"
#include "text/dates.h"
#include "text/float_format.h"

#include <QSet>

#include <functional>
#include <iterator>
#include <utility>
#include <vector>

namespace qvx {

namespace {

// One value of the stream: its key and how it is written and read.
struct Extra {
    const char* key;
    std::function<QString(const CaseState&)> write;
    std::function<void(CaseState&, const QString&)> read;
};

// The field reached from the case through a chain of members (at(&CaseState::Options, &ReportOptions::VatNote)),
// for writing (const) and reading alike.
template <typename... Members> auto at(Members... members)
{
    return [=](auto& c) -> auto&
    {
        return (c.*....*members);
    };
}

bool readFlag(const QString& v)
{
    return v.trimmed().toInt() > 0;
}

double readReal(const QString& v, double fallback)
{
    double r = 0;
    return ParseDouble(v, &r) ? r : fallback;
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
        using C = CaseState;
        using O = ReportOptions;
        using E = ExpertSelection;
        using S = ReportSources;
        using A = Formula5AnalogRecord;
        using K = CalculationState;
        std::vector<Extra> v = {
            flag("report.VatNote", at(&C::Options, &O::VatNote)),
            flag("report.WithoutExplanations", at(&C::Options, &O::WithoutExplanations)),
            flag("report.IntroHeading", at(&C::Options, &O::IntroHeading)),
            flag("report.AtOwnersDeath", at(&C::Options, &O::AtOwnersDeath)),
            flag("report.SecondExpertApproves", at(&C::Options, &O::SecondExpertApproves)),
            flag("report.CriminalWarning", at(&C::Options, &O::CriminalWarning)),
            integer("experts.FirstExpert", at(&C::Signers, &E::FirstExpert)),
            integer("experts.SecondExpert", at(&C::Signers, &E::SecondExpert)),
            {"experts.FirstTitle", [](const C& c) { return c.Signers.FirstTitle.str(); },
             [](C& c, const QString& value) { c.Signers.FirstTitle = value; }},
            {"experts.SecondTitle", [](const C& c) { return c.Signers.SecondTitle.str(); },
             [](C& c, const QString& value) { c.Signers.SecondTitle = value; }},
            integer("vehicle.PlateKind", at(&C::Sources, &S::PlateKind)),
            text("vehicle.RegistrationDocumentDate", at(&C::Sources, &S::RegistrationDocumentDate)),
            real("vehicle.ValuationDate", at(&C::Sources, &S::ValuationDate)),
            integer("vehicle.BulletinCategory", at(&C::Vehicle, &VehicleRecord::aiBulletinCategory)),
            real("vehicle.NewPrice", at(&C::Vehicle, &VehicleRecord::aiNewPrice)),
            flag("vehicle.FromNewList", at(&C::Vehicle, &VehicleRecord::aiFromNewList)),
            flag("vehicle.UnderOneYear", at(&C::Vehicle, &VehicleRecord::aiUnderOneYear)),
            flag("request.IsContract", at(&C::Sources, &S::IsContract)),
            text("calculation.OdometerReading", at(&C::Sources, &S::OdometerReadingText)),
            integer("calculation.NewPriceCurrency", at(&C::Question, &QuestionRecord::aiValuta2)),
            flag("calculation.SixDigitOdometer", at(&C::Question, &QuestionRecord::aiSixDigitOdometer)),
            text("analog.UsedDescription", at(&C::Sources, &S::Formula5Analog, &A::usedDescription)),
            real("analog.UsedPrice", at(&C::Sources, &S::Formula5Analog, &A::usedPrice)),
            integer("analog.UsedCurrency", at(&C::Sources, &S::Formula5Analog, &A::usedCurrency)),
            text("analog.NewModel", at(&C::Sources, &S::Formula5Analog, &A::newModel)),
            real("analog.NewPrice", at(&C::Sources, &S::Formula5Analog, &A::newPrice)),
            integer("analog.NewCurrency", at(&C::Sources, &S::Formula5Analog, &A::newCurrency)),
            integer("percentage.Way", at(&C::Sources, &S::PercentageWay)),
            flag("percentage.FromTable6", at(&C::Sources, &S::PercentageFromTable6)),
            integer("percentage.Button", at(&C::Calc, &K::PercentageButton)),
            real("percentage.Dopmassa", at(&C::Calc, &K::PercentageDopmassa)),
            text("mileage.AnnualMileage", at(&C::Sources, &S::AnnualMileageText)),
            text("mileage.AnnualDeviation", at(&C::Sources, &S::AnnualDeviationText)),
            real("mileage.Dopmassa", at(&C::Calc, &K::MileageDopmassa)),
            integer("mileage.BusCategory", at(&C::Calc, &K::MileageBusCategory)),
            integer("ds.Corrozia", at(&C::Calc, &K::DsCorroziaChecked)),
            flag("ds.HalveTruck", at(&C::Calc, &K::DsHalveTruck)),
            integer("ds.HalveOld", at(&C::Calc, &K::DsHalveOld)),
        };
        using Texts = DerivationTexts;
        const std::pair<const char*, QString Texts::*> fields[] = {
            {"Label2", &Texts::Label2},       {"CdA1", &Texts::CdA1},           {"Cda2", &Texts::Cda2},
            {"Cda3", &Texts::Cda3},           {"edt1Price", &Texts::edt1Price}, {"edt2Price", &Texts::edt2Price},
            {"edt3Price", &Texts::edt3Price}, {"cb1Valuta", &Texts::cb1Valuta}, {"cb2Valuta", &Texts::cb2Valuta},
            {"cb3Valuta", &Texts::cb3Valuta}};
        // The keys live as long as the table: the strings are made once.
        static std::vector<QByteArray> keys;
        for (const auto& [prefix, texts] : {std::pair{"derivation.UsedPrice.", &S::UsedPriceDerivation},
                                            std::pair{"derivation.NewPrice.", &S::NewPriceDerivation}}) {
            for (const auto& [name, member] : fields) {
                keys.push_back(QByteArray(prefix) + name);
                v.push_back(text(keys.back().constData(), at(&C::Sources, texts, member)));
            }
        }
        v.push_back(real("calculation.AnalogDerivedPrice", at(&C::Calc, &K::AnalogDerivedPrice)));
        v.push_back(real("calculation.AnalogDerivedNewPrice", at(&C::Calc, &K::AnalogDerivedNewPrice)));
        v.push_back(real("calculation.UsedPrice", at(&C::Calc, &K::UsedPrice)));
        v.push_back(integer("calculation.UsedPriceCurrency", at(&C::Calc, &K::UsedPriceCurrency)));
        v.push_back(flag("inspection.InsertStandardWording", at(&C::InsertStandardWording)));
        // How the year of manufacture and the displacement were determined, for the research part.
        using V = VehicleRecord;
        v.push_back(integer("year.Method", at(&C::Vehicle, &V::aiYearMethod)));
        v.push_back(text("year.Basis", at(&C::Vehicle, &V::aiYearBasis)));
        v.push_back(integer("year.BasisIndex", at(&C::Vehicle, &V::aiYearBasisIndex)));
        // The registration date counts only for the year taken from the certificate (method 2); otherwise it is
        // the working default (today), which a file does not keep.
        v.push_back({"year.RegistrationDate",
                     [](const C& c) {
                         return c.Vehicle.aiYearMethod == kYearByRegistration ? FormatDate(c.Vehicle.aiYearRegDate)
                                                                              : QString();
                     },
                     [](C& c, const QString& value) {
                         double date = 0;
                         c.Vehicle.aiYearRegDate = ParseDate(value.trimmed(), &date) ? date : Today();
                     }});
        v.push_back(integer("displacement.Method", at(&C::Vehicle, &V::aiObDvSposob)));
        static const char* const textKeys[] = {"displacement.Text1", "displacement.Text2", "displacement.Text3",
                                               "displacement.Text4", "displacement.Text5", "displacement.Text6",
                                               "displacement.Text7"};
        for (size_t i = 0; i < std::size(textKeys); ++i) {
            v.push_back({textKeys[i], [i](const C& c) { return c.Vehicle.aiObDvText[i]; },
                         [i](C& c, const QString& value) { c.Vehicle.aiObDvText[i] = value; }});
        }
        return v;
    }();
    return values;
}

// Photographs per page of the photo table.
const char* const kPhotosPerPageKey = "report.PhotosPerPage";

// The equipment lists: one line per item.
const std::pair<const char*, QStringList ReportSources::*> kLists[] = {
    {"equipment.PresentOptions", &ReportSources::PresentOptions},
    {"equipment.ModificationOptions", &ReportSources::ModificationOptions},
    {"equipment.OtherMakerOptions", &ReportSources::OtherMakerOptions},
    {"equipment.MissingOptions", &ReportSources::MissingOptions},
    {"ds.Parts", &ReportSources::DamageParts},
};

// A file written before the stream kept these values: what the case text itself says of them. Цн and its
// currency are the base price's where formula 1 starts from Цн; the analog-derived price is the base price of
// formulas 2 and 3 (kept in hryvnias); a vehicle without a full year of service is under one year.
void takeOlderFileValues(const QSet<QString>& present, CaseState& c)
{
    const QuestionRecord& v = c.Question;
    const auto missing = [&](const char* key) { return !present.contains(QLatin1StringView(key)); };
    if (missing("vehicle.NewPrice") && v.aiForm == 1) {
        c.Vehicle.aiNewPrice = v.aiPrice;
    }
    if (missing("calculation.NewPriceCurrency") && v.aiForm == 1) {
        c.Question.aiValuta2 = v.aiValuta;
    }
    if (missing("calculation.AnalogDerivedPrice") && v.aiForm == 2) {
        c.Calc.AnalogDerivedPrice = v.aiPrice;
    }
    if (missing("calculation.AnalogDerivedNewPrice") && v.aiForm == 3) {
        c.Calc.AnalogDerivedNewPrice = v.aiPrice;
    }
    if (missing("vehicle.UnderOneYear")) {
        c.Vehicle.aiUnderOneYear = c.aiFullYear == 0;
    }
    // A file that does not keep the valuation date was valued when its conclusion was drawn up, not today.
    if (missing("vehicle.ValuationDate")) {
        c.Sources.ValuationDate = c.ai_Sostav;
    }
}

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
    // Written only when chosen, so that a case without a photo table keeps the stream it always had.
    if (c.Options.PhotosPerPage != kDefaultPhotosPerPage) {
        lines << QString::fromLatin1(kPhotosPerPageKey) + QStringLiteral(" :") +
                     QString::number(c.Options.PhotosPerPage);
    }
    return lines;
}

void ReadCaseExtras(const QStringList& lines, CaseState& into)
{
    // A value the stream lacks is a new case's: nothing of the case loaded before stays.
    into.Options = ReportOptions();
    into.Signers = ExpertSelection();
    into.Sources = ReportSources();
    const CaseState fresh;
    for (const Extra& e : singleValues()) {
        e.read(into, e.write(fresh));
    }
    QSet<QString> present;
    for (const QString& line : lines) {
        const qsizetype sep = line.indexOf(QStringLiteral(" :"));
        if (sep <= 0) {
            continue;
        }
        const QStringView key = QStringView(line).left(sep);
        present.insert(key.toString());
        const QString value = line.mid(sep + 2);
        if (key == QLatin1StringView(kPhotosPerPageKey)) {
            into.Options.PhotosPerPage = ValidPhotosPerPage(value.trimmed().toInt());
            continue;
        }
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
    takeOlderFileValues(present, into);
}

} // namespace qvx
