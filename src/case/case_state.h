// The case: the question record, the vehicle record and every other value a case is made of, in one state.
#pragma once

#include "case/bounded_text.h"
#include "case/bulletin_handover.h"
#include "case/calculation_state.h"
#include "case/case_photos.h"
#include "case/expert_selection.h"
#include "case/introduction_state.h"
#include "case/issue_history.h"
#include "case/report_options.h"
#include "case/report_sources.h"
#include "case/sale_offers.h"

#include <QString>
#include <QStringList>

#include <array>

namespace qvx {

// Today (whole days since 30.12.1899) and now (with the time of day as the fraction).
double Today();
double Now();

// The methods of "Каким путем определяется год выпуска" (aiYearMethod).
enum YearMethod : int {
    kYearByVin = 0,          // the VIN's tenth character
    kYearByProgram = 1,      // a software product
    kYearByRegistration = 2, // the registration certificate's date
    kYearNoDetail = 3,       // "Конкретнее не надо": a document named in the other-document dialog
};

// The methods of "Каким путем определется объем двигателя" (aiObDvSposob).
enum DisplacementMethod : int {
    kDisplacementByModel = 0,       // reference data on the engine model
    kDisplacementByVin = 1,         // the VIN
    kDisplacementByMeasurement = 2, // the displaced oil or air
    kDisplacementByBore = 3,        // bore, stroke and cylinders
    kDisplacementNoDetail = 4,      // "Конкретнее не надо": a document
};

// The vehicle: identification, registration and technical data. The field names are the keys of the case file.
struct VehicleRecord {
    int aiTag = 0;        // 1 once a case has been started
    int aiKategoria = 0;  // vehicle category 0 ... 11 (the vehicle window's list; 11 the user's own)
    bool aiBulet = false; // make, year and price were taken from the bulletin or the new-vehicle list
    Text<200> aiMarka;    // make and model as the conclusion prints them
    int aiDvigok = 0;     // engine type: 0 petrol, 1 diesel
    int aiV_dv = 0;       // engine displacement, cm³
    int aiObDvSposob = kDisplacementNoDetail; // how the displacement was determined (DisplacementMethod)
    std::array<QString, 7> aiObDvText;        // the displacement dialogs' working texts aiObDvText1 ... aiObDvText7
    double aiYearRegDate = 0;                 // registration date the year of manufacture is derived from, days
    QString aiYearBasis;                      // wording of the basis the year of manufacture was determined on
    int aiYearBasisIndex = 0;                 // that basis's place in its choice list
    QString aiEngineText;             // engine description from the bulletin (its two engine texts joined by "/")
    int aiVes = 0;                    // gross mass, kg (trucks)
    int aiGruz = 0;                   // load capacity, kg (trailers)
    int aiOtech = 0;                  // origin: 0 domestic, 1 made outside the CIS
    Text<30> aiColor;                 // colour
    Text<30> aiGosNomer;              // registration (or transit) plate number
    int aiGodVyp = 1999;              // year of manufacture
    int aiYearMethod = kYearNoDetail; // how the year of manufacture was determined (YearMethod)
    int aiExplMonths = 1;             // months of service beyond the full years, whole months 0 ... 11 (looks up Г)
    int aiKuzov = 0;                  // what aiVin holds: 0 the VIN, 1 the body number
    Text<30> aiVin;                   // VIN or body number
    int aiPlecho = 0;                 // wheelbase of a truck: 0 short, 1 long
    Text<30> aiNomDv;                 // engine number
    Text<30> aiNomSh;                 // chassis number
    Text<30> aiNomRa;                 // frame number
    int aiSvReg = 0;                  // registration document: 0 registration certificate, 1 technical passport
    Text<30> aiTehPas;                // number of that document
    Text<249> aiVladel;               // owner
    Text<249> aiAdresVladel;          // owner's address
    int aiPriceBu = 0;                // bulletin price with the equipment correction, whole units of its currency
    double aiNewPrice = 0;            // price of a new vehicle Цн, in the currency aiValuta2
    bool aiFromNewList = false;       // the price came from the new-vehicle list
    bool aiUnderOneYear = false;      // the service life is under one year
    int aiBulletinCategory = 0;       // the bulletin's category code of the chosen model

    VehicleRecord() { aiYearRegDate = Today(); }
    // Zeroes every field, except the working defaults (aiObDvSposob 4, aiGodVyp 1999, aiYearMethod 3,
    // aiExplMonths 1, aiYearRegDate today); the bulletin category code stays.
    void Reset();
    bool operator==(const VehicleRecord&) const = default;
};

// The settings of the additional increase / decrease Дз as the case file keeps them ("dss." keys).
struct DsSettings {
    int aiCbUp = 0;            // bit set of the chosen increase factors (bit n: factor n + 1)
    QString aiSedtUp;          // percentages of the increase factors, each followed by ";"
    int aiCbDown1 = 0;         // the chosen factor of the first decrease group (0: none)
    QString aiSedtDown1;       // percentages of the first decrease group
    int aiCbDown2 = 0;         // bit set of the chosen factors of the second decrease group
    QString aiSedtDown2;       // percentages of the second decrease group
    int aiCbCorrozia = 0;      // bit set of the chosen corrosion items
    double aiSedtCorrozia = 0; // corrosion percentage, %
    bool operator==(const DsSettings&) const = default;
};

// The default percentages of the Дз factor groups.
inline const char* const kDsUpDefault = "10;5;5;15;30;";
inline const char* const kDsDown1Default = "15;5;5;20;15;10;";
inline const char* const kDsDown2Default = "10;4;15;1.5;";

// The older form of the Дз settings, read from case files of layouts before "2.0" and converted at once.
struct LegacyDs {
    std::array<bool, 14> flags1{};
    std::array<double, 14> values{};
    std::array<bool, 23> flags2{};
    bool operator==(const LegacyDs&) const = default;
};

// The questions, the calculation's inputs, the loss-of-value inputs, the Дз settings and the working phrase
// lists. The field names are the keys of the case file. (The phrase dictionary is reference data:
// ReferenceData::Dictionary, Translate.) What the valuation computes from these (С, Сср, Сдод, A, B, Х, ВТВ) is
// not kept here: valuation/market_value computes it whenever it is printed.
class QuestionRecord {
public:
    int aiTag = 0;                  // 1 once the record is in use
    QString aiVopros;               // question 1 put to the expert, as composed or typed
    int aiNazvaOtcheta = 0;         // kind of document the conclusion is titled as (ReportKind)
    bool aiLampYell = false;        // kept with the case only
    int aiN_TS = 0;                 // kept with the case only (0 once the question dialog is confirmed)
    int aiN_Vopr = 0;               // kind of question: 0 market value, 1 loss of commodity value (ВТВ)
    std::array<bool, 10> aipm{};    // aipm1 ... aipm10: which vehicle details the composed question names
    int aiN_prilo = 0;              // number of the appendix
    Text<20> aiK_zakl;              // number of the conclusion an appendix refers to
    double aiP_Ot = 0;              // date of the appendix, days
    double aiDateReg = 0;           // date of issue of the registration document, days
    double aiDateMade = 0;          // accepted date of manufacture, days
    int aiForm = 0;                 // formula of the average market value Сср, 0 ... 3 (SsrFormula)
    double aiPrice = 0;             // base price of that formula (Сд, Цн, Сд' or Цн'), in the currency aiValuta
    int aiValuta = 0;               // currency of aiPrice: 0 грн, 1 US dollars, 2 euros, 3 roubles
    int aiValuta2 = 0;              // currency of the new price Цн (aiNewPrice)
    double aiExpl = 0;              // service life used by the calculation, years
    int aiProbeg = 0;               // accepted mileage, km
    double B_Probeg = 0;            // normative mileage for the vehicle's age, km
    double n_probeg = 0;            // normative annual mileage of the model, km
    double dateOsmotr = 0;          // date of the inspection, days
    int aiZnach = 0;                // how Г is taken: 0 aiGodn, 1 100 - aiA * aiExpl, 2 100 - aiProbeg * aiAA / 1000
    double aiGodn = 100;            // percentage indicator Г, %
    double aiA = 0;                 // loss of value per year of service, % (aiZnach 1)
    double aiAA = 0;                // loss of value per 1000 km, % (aiZnach 2)
    double aiGk = 0;                // mileage correction Гк, %
    double aiKpr = 1;               // reduction coefficient Кз
    Text<30> aiBaz;                 // base model: the analog's name
    double aiMzbu = 0;              // customs payments М, грн
    bool aiMarked = false;          // the conclusion notes that М is 0 because of the vehicle's age
    double aiDs = 0;                // additional increase or decrease Дз, %
    double aiDsCorrozia = 0;        // corrosion percentage last set in the Дз dialog, %
    DsSettings dss;                 // the Дз dialog's choices and percentages
    int aiUpCount = 5;              // number of values in dss.aiSedtUp
    int aiDown1Count = 6;           // number of values in dss.aiSedtDown1
    int aiDown2Count = 4;           // number of values in dss.aiSedtDown2
    QString aiUpDefault;            // default percentages of the increase factors (the Дз dialog's reset)
    QString aiDown1Default;         // default percentages of the first decrease group
    QString aiDown2Default;         // default percentages of the second decrease group
    LegacyDs legacyDs;              // the Дз settings of a file of a layout before "2.0", before conversion
    double aiSv1 = 0;               // Св1: increase for parts replaced by new ones, грн
    double aiSv2 = 0;               // Св2: equipment correction in hryvnias when taken from the bulletin, грн
    double aiSvr = 0;               // Свр: cost of restoration repair in the market value, грн
    double aiUTS = 0;               // ВТВ entered in the market-value group, грн
    double aiKr = 1;                // К: regional market coefficient (0.97, 1 or 1.03)
    double aiUTSSo = 0;             // С: market value the loss of value is computed from, грн
    int aiUTSme = 0;                // service life for the loss of value as typed, months (0: by the vehicle's dates)
    double aiUTSVR = 0;             // Свр: cost of restoration repair for the loss of value, грн
    double aiUTSRR = 0;             // Ср: cost of the repair work, грн
    double aiUTSDE = 0;             // Сд·(1-Итс/100): replaced parts less their wear, грн
    double aiUTSMa = 0;             // См: cost of new materials, грн
    bool aiSixDigitOdometer = true; // the odometer has six digits (else five)
    QStringList DsLines;            // the Дз factor lines for the conclusion ("text&&&value&&&maximum")
    QStringList DsSummary;          // the body-damage rows of the Дз dialog ("item&&&accepted&&&normative", headings)

    // Creation: the inspection date is today, the odometer is six-digit; then a reset.
    QuestionRecord();
    // Resets the question, the calculation and the Дз settings (see the methodology's case model); leaves
    // B_Probeg, n_probeg, dateOsmotr, aiDateReg, aiDateMade, aiSixDigitOdometer and DsSummary.
    void Reset();
    bool operator==(const QuestionRecord&) const = default;
};

// The currency rates: hryvnias per unit (the German mark takes part in no conversion).
struct CurrencyTable {
    double USD = 0;  // US dollar
    double DM = 0;   // German mark
    double RR = 0;   // Russian rouble
    double EURO = 0; // euro (key "Euro")
    bool operator==(const CurrencyTable&) const = default;
};

// What a case has not been given yet and its step windows propose once. A new case waits for all of them; a
// loaded case only for what its file does not carry.
struct PendingDefaults {
    // The registration and manufacture dates: 1 January of the model year, at the vehicle window's next opening
    // (a file of layout "3.0" or later carries its own).
    bool VehicleDates = true;
    // The introduction's proposals: conclusion number, dates, request, literature list and selection.
    bool Introduction = true;
    // The appendix date: the first composition date the introduction confirms.
    bool AppendixDate = true;
    bool operator==(const PendingDefaults&) const = default;
};

// The case of the run: both records, the values of the case text, and the values the case file keeps in its
// extra stream or that only live with the case. The program's one case is owned by a CaseDocument
// (case/case_document.h), which knows its file and its revision; a step window edits a copy that the document
// takes back.
struct CaseState {
    QuestionRecord Question; // the question record (TVopros: vopros = question)
    VehicleRecord Vehicle;   // the vehicle record (TTrSredstvo: transportnoe sredstvo = vehicle)

    // Case header.
    Text<15> aiVERSION = "3.0";       // layout version of the case file
    int aiBUILD = 432;                // build number of the program that wrote the case
    Text<60> ai_AktN;                 // number of the conclusion
    double ai_Sostav = 0;             // date the conclusion is composed, days
    double ai_Postup = 0;             // date the request was received, days
    Text<40> ai_Zayava = "заявление"; // kind of document the request came by
    Text<249> ai_Terpila;             // who the request came from
    int ai_Expert = 0;                // the first signing expert's place in the expert list
    bool ai_Uk178 = false;            // the introduction's case kind stands at "Заключение эксперта"
    int ai_Litra = 0;                 // bit mask of the ticked literature entries (bit i: entry i)
    int pph = 253;                    // kept with the case only
    Text<50> kat0i = "велосипед";     // the vehicle category's name, nominative
    Text<50> kat0r = "велосипеда";    // the same, genitive
    Text<50> kat11;                   // the user's own category name, as "Другая" took it

    // Inspection: what the inspection dialog records (New empties the texts and the date, dateOsmotr).
    Text<100> Osvech = "естественном";     // lighting during the inspection
    Text<100> vsutok = "светлое";          // time of day
    Text<100> territo = "на территории";   // place of the inspection
    Text<100> prisut = "гр. Иванова И.И."; // persons present
    bool osmotr_ins = true;                // the inspection sentence goes into the conclusion
    // Whether the template report inserts the standard wording on the technical state (the inspection dialog's
    // second check box; kept in the case file's extra stream).
    bool InsertStandardWording = true;

    // Service life.
    int aiFullYear = 0;     // full years of operation
    double aiFullMonth = 0; // months of operation beyond the full years, three decimals

    // Literature lists ("litSh", "litFu"): the short line of each entry and its full bibliographic text.
    QStringList LiteratureShort;
    QStringList LiteratureFull;

    // Bulletin selection, restored when the bulletin browser opens.
    int bi00 = 0;      // category: 0 passenger vehicles, 1 trucks and special machinery, 2 buses
    int bi01 = 0;      // make in the make list
    int bi02 = 0;      // model
    int bi03 = 0;      // year row
    bool bi04 = false; // the offers price was chosen (else the sales price)

    // Normative annual mileage of the chosen model, thousand km.
    double BulletinNormMileage = 0;

    CurrencyTable CurrencyRates; // the case's rates, hryvnias per unit

    // Body type as a word ("седан", "хетчбек", ...).
    QString aitKuz;

    PendingDefaults Pending;

    // Values the case text has no line for; the case file keeps them in its "Extra" stream.
    ReportOptions Options;   // the report's options, chosen in the document parameters dialog
    ExpertSelection Signers; // the experts who sign
    ReportSources Sources;   // what the steps hand to the report, the equipment lists among them

    // The photographs of the photo table; the case file keeps them in its "Photos" stream.
    CasePhotoList Photos;

    // The offers for sale collected for the vehicle's model and year; the case file keeps them in its "Offers"
    // stream.
    SaleOffers Offers;
    // The versions of the conclusion issued so far; the case file keeps them in its "History" stream.
    IssueHistory History;

    // Working values of the dialogs; not saved (but for the calculation's two analog-derived prices).
    CalculationState Calc;
    BulletinHandover Handover;
    IntroductionState Intro;

    CaseState();
    bool operator==(const CaseState&) const = default;
};

// The calendar year of the case's valuation date, to which every age in the valuation is counted (this year when
// the date does not read).
int ValuationYear(const CaseState& c);

// New case after the user's Yes (the caller clears the document): resets both records (aiTag 1), the header
// values and the dates as the methodology's case model says, makes every default pending, and starts every value
// of the extra stream and every working value afresh (report options and sources, signers, equipment lists,
// calculation, hand-over values, the Дз rows, parts list and findings, the derivation dialogs' fields, the
// bulletin category code), so that nothing of the previous vehicle reaches
// the next conclusion. The inspection is the previous vehicle's too: its date and the four texts are emptied and
// both of its check boxes ticked again, so that the conclusion states no inspection until one is recorded. What
// the case model keeps across New stays: the literature lists, the bulletin selection, the service life and the
// normative mileages (the vehicle dialog sets them anew). The currency rates are left for the caller, which gives the
// new case the user's rates. ai_Zayava is worded in the run's language. The conclusion number is emptied and the
// introduction proposes number, dates, request, sample person and literature selection again.
void NewCase(CaseState& c);

// The case a run starts with and every load starts from: the start-up values in the run's language, then New.
CaseState FreshCase(bool ukr);

} // namespace qvx
