// The case: the question record, the vehicle record and every other value a case is made of, in one state.
#pragma once

#include "case/bounded_text.h"
#include "case/bulletin_handover.h"
#include "case/calculation_state.h"
#include "case/case_photos.h"
#include "case/expert_selection.h"
#include "case/introduction_state.h"
#include "case/report_options.h"
#include "case/report_sources.h"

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

// The vehicle: identification, registration and technical data.
struct VehicleRecord {
    int aiTag = 0;
    int aiKategoria = 0;
    bool aiBulet = false;
    Text<200> aiMarka;
    int aiDvigok = 0;
    int aiV_dv = 0;
    int aiObDvSposob = kDisplacementNoDetail;
    std::array<QString, 7> aiObDvText; // aiObDvText1 ... aiObDvText7
    double aiYearRegDate = 0;
    QString aiYearBasis;
    int aiYearBasisIndex = 0;
    QString aiEngineText;
    int aiVes = 0;
    int aiGruz = 0;
    int aiOtech = 0;
    Text<30> aiColor;
    Text<30> aiGosNomer;
    int aiGodVyp = 1999;
    int aiYearMethod = kYearNoDetail;
    int aiExplMonths = 1;
    int aiKuzov = 0;
    Text<30> aiVin;
    int aiPlecho = 0;
    Text<30> aiNomDv;
    Text<30> aiNomSh;
    Text<30> aiNomRa;
    int aiSvReg = 0;
    Text<30> aiTehPas;
    Text<249> aiVladel;
    Text<249> aiAdresVladel;
    int aiPriceBu = 0;
    double aiNewPrice = 0;
    double aiFinalValue = 0;
    bool aiFromNewList = false;
    bool aiUnderOneYear = false;
    int aiBulletinCategory = 0;

    VehicleRecord() { aiYearRegDate = Today(); }
    // Zeroes every field, except the working defaults (aiObDvSposob 4, aiGodVyp 1999, aiYearMethod 3,
    // aiExplMonths 1, aiYearRegDate today); the bulletin category code stays.
    void Reset();
};

// The settings of the additional increase / decrease Дз as the case file keeps them ("dss." keys).
struct DsSettings {
    int aiCbUp = 0;
    QString aiSedtUp;
    int aiCbDown1 = 0;
    QString aiSedtDown1;
    int aiCbDown2 = 0;
    QString aiSedtDown2;
    int aiCbCorrozia = 0;
    double aiSedtCorrozia = 0;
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
};

// The questions, the calculation choices and results, the loss-of-value block, the Дз settings and the
// working phrase lists. (The phrase dictionary is reference data: ReferenceData::Dictionary, Translate.)
class QuestionRecord {
public:
    int aiTag = 0;
    QString aiVopros;
    int aiNazvaOtcheta = 0;
    bool aiLampYell = false;
    int aiN_TS = 0;
    int aiN_Vopr = 0;
    std::array<bool, 10> aipm{}; // aipm1 ... aipm10
    int aiN_prilo = 0;
    Text<20> aiK_zakl;
    double aiP_Ot = 0;
    double aiDateReg = 0;
    double aiDateMade = 0;
    int aiForm = 0;
    double aiPrice = 0;
    int aiValuta = 0;
    int aiValuta2 = 0;
    double aiExpl = 0;
    int aiProbeg = 0;
    double B_Probeg = 0;
    double n_probeg = 0;
    double dateOsmotr = 0;
    int aiZnach = 0;
    double aiGodn = 100;
    double aiA = 0;
    double aiAA = 0;
    double aiGk = 0;
    double aiKpr = 1;
    Text<30> aiBaz;
    double aiMzbu = 0;
    bool aiMarked = false;
    double aiDs = 0;
    double aiDsCorrozia = 0;
    DsSettings dss;
    int aiUpCount = 5;
    int aiDown1Count = 6;
    int aiDown2Count = 4;
    QString aiUpDefault;
    QString aiDown1Default;
    QString aiDown2Default;
    LegacyDs legacyDs;
    double aiSv1 = 0;
    double aiSv2 = 0;
    double aiSvr = 0;
    double aiUTS = 0;
    double aiSdop = 0;
    double aiKr = 1;
    double aiUTSSo = 0;
    int aiUTSme = 0;
    double aiUTSVR = 0;
    double aiUTSRR = 0;
    double aiUTSDE = 0;
    double aiUTSMa = 0;
    double aiUTSA = 0;
    double aiUTSB = 0;
    double aiUTSX = 0;
    double aiUTSVal = 0;
    bool aiSixDigitOdometer = true;
    QStringList DsLines;
    QStringList DsSummary;

    // Creation: the inspection date is today, the odometer is six-digit; then a reset.
    QuestionRecord();
    // Resets the question, the calculation and the Дз settings (see the methodology's case model); leaves
    // B_Probeg, n_probeg, dateOsmotr, aiDateReg, aiDateMade, aiSixDigitOdometer and DsSummary.
    void Reset();
};

// The currency rates: hryvnias per unit (the German mark takes part in no conversion).
struct CurrencyTable {
    double USD = 0;
    double DM = 0;
    double RR = 0;
    double EURO = 0;
};

// One-shot flags through which dialogs re-read the case after New and Load.
struct RefreshFlags {
    bool MetricRefresh = true;
    bool DatesUnset = true;
    bool AktNDefault = true;
    bool AppendixDateOnce = true;
    bool IntroFromModel = false;
    bool FirstActivation = true;
    bool CalcRefresh = true;
    // The inspection dialog's first opening for this case takes the appendix date as the inspection date: raised
    // at start-up and by New, cleared by that opening and by a load (a loaded case keeps its own date).
    bool InspectionDateFromAppendix = true;
};

// The case of the run: both records, the values of the case text, and the values the case file keeps in its
// extra stream or that only live with the case. One instance, owned where the program starts and passed to
// whoever uses it (see reference/run_state.h).
struct CaseState {
    QuestionRecord Question;
    VehicleRecord Vehicle;

    // Case header.
    Text<15> aiVERSION = "3.0";
    int aiBUILD = 432;
    Text<60> ai_AktN;
    double ai_Sostav = 0;
    double ai_Postup = 0;
    Text<40> ai_Zayava = "заявление";
    Text<249> ai_Terpila;
    int ai_Expert = 0;
    bool ai_Uk178 = false;
    int ai_Litra = 0;
    int pph = 253;
    Text<50> kat0i = "велосипед";
    Text<50> kat0r = "велосипеда";
    Text<50> kat11;

    // Inspection (start-up defaults; New leaves them).
    Text<100> Osvech = "естественном";
    Text<100> vsutok = "светлое";
    Text<100> territo = "на территории";
    Text<100> prisut = "гр. Иванова И.И.";
    bool osmotr_ins = true;
    // Whether the template report inserts the standard wording on the technical state (the inspection dialog's
    // second check box; kept in the case file's extra stream).
    bool InsertStandardWording = true;

    // Service life.
    int aiFullYear = 0;
    double aiFullMonth = 0;

    // Literature lists ("litSh", "litFu").
    QStringList LiteratureShort;
    QStringList LiteratureFull;

    // Bulletin selection.
    int bi00 = 0;
    int bi01 = 0;
    int bi02 = 0;
    int bi03 = 0;
    bool bi04 = false;

    // Normative annual mileage of the chosen model, thousand km.
    double BulletinNormMileage = 0;

    CurrencyTable CurrencyRates;

    // Body type as a word.
    QString aitKuz;

    RefreshFlags Flags;

    // Values the case text has no line for; the case file keeps them in its "Extra" stream.
    ReportOptions Options;   // the report's options, chosen in the document parameters dialog
    ExpertSelection Signers; // the experts who sign
    ReportSources Sources;   // what the steps hand to the report, the equipment lists among them

    // The photographs of the photo table; the case file keeps them in its "Photos" stream.
    CasePhotoList Photos;

    // Working values of the dialogs; not saved (but for the calculation's two analog-derived prices).
    CalculationState Calc;
    BulletinHandover Handover;
    IntroductionState Intro;

    CaseState();
};

// The calendar year of the case's valuation date, to which every age in the valuation is counted (this year when
// the date does not read).
int ValuationYear(const CaseState& c);

// New case after the user's Yes (the caller clears the document): resets both records (aiTag 1), the header
// values and the dates as the methodology's case model says, raises the refresh flags, and starts every value
// of the extra stream and every working value afresh (report options and sources, signers, equipment lists,
// calculation, hand-over values, the Дз rows, parts list and findings, the derivation dialogs' fields, the
// bulletin category code), so that nothing of the previous vehicle reaches
// the next conclusion. What the case model keeps across New stays: the inspection texts and date, the
// literature lists, the bulletin selection, the service life and the normative mileages (the vehicle dialog sets
// them anew). The currency rates are left for the caller, which gives the new case the user's rates. `ukr` chooses the
// wording of ai_Zayava. The conclusion number is emptied and the introduction proposes number, dates, request, sample
// person and literature selection again.
void NewCase(CaseState& c, bool ukr);

} // namespace qvx
