// How the vehicle's year and engine displacement were determined, the inspection sentence's pieces and the own
// category: the routines behind the year, displacement, inspection and category dialogs.
#pragma once

#include "case/case_state.h"
#include "language/ui_text_table.h"
#include "reference/vin_year_table.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace qvx {

// A whole number as the dialogs read their boxes: decimal digits with an optional sign, blanks around them
// allowed; none for anything else or for a value beyond int.
std::optional<int> ParseWholeNumber(const QString& text);

// 1 January of a year as a day count.
double FirstOfJanuary(int year);

// ---- Year of manufacture ----

inline constexpr int kYearMin = 1890;
inline constexpr int kYearMax = 2200;
// The item "другое" of the other-document choices (year and displacement alike).
inline constexpr int kOtherDocument = 5;

// Method 0: aiYearBasis := the tenth character of vin and the year the table gives for it in lower case. None
// (aiYearBasis emptied) for a text of fewer than ten characters, a character without a line or a line whose
// year is not a whole number.
std::optional<int> ChooseYearByVin(VehicleRecord& v, const VinYearTable& table, const QString& vin);
// The message of that failure: "Ошибка при обработке Vin-кода.".
QString VinYearErrorText();

// Method 2 confirmed: the registration date and its year.
void ApplyRegistrationDate(VehicleRecord& v, double date);
// The other-document dialog confirmed: aiYearBasis := the typed text for "другое", else the item as shown;
// aiYearBasisIndex := the index.
void ApplyYearOther(VehicleRecord& v, int index, const QString& itemText, const QString& otherText);
// The year dialog confirmed: the method, the year and the first 30 characters of the VIN.
void ApplyYearDialog(VehicleRecord& v, int method, int year, const QString& vin);

// ---- Engine displacement ----

// V = Round(π · d · d · S · i / 4000), cm³, from the bore d and the stroke S in mm, numbers above 0 that may
// have decimals ("81.5", "81,5"), and the number of cylinders i, a whole number above 0; extended precision,
// halves to even. None when a text is not such a number or V does not fit the whole-number displacement.
std::optional<int> DisplacementFromBore(const QString& d, const QString& s, const QString& i);
// The result label: V and "(куб. см.)" without a blank ("1597(куб. см.)").
QString DisplacementLabel(int v);
// "Ошибка при вводе параметров. Проверьте правильность ввода." (bore, stroke or cylinders that do not read).
QString DisplacementInputErrorText();
// "Ошибка при записи объема двигателя" (a displacement that is not a whole number).
QString DisplacementWriteErrorText();

// Before the model dialog: aiObDvText3 := aiV_dv, aiObDvText4 := aiEngineText.
void PrepareDisplacementModel(VehicleRecord& v);
// The model dialog confirmed with its seven boxes: all stored and aiV_dv := the third; nothing stored (false)
// when the third is not a whole number.
bool ApplyDisplacementModel(VehicleRecord& v, const std::array<QString, 7>& boxes);
// Before the calculation dialog: aiObDvText1 := aiV_dv.
void PrepareDisplacementBore(VehicleRecord& v);
// The calculation dialog confirmed: aiObDvText1 ... 4 := V, d, S, i and aiV_dv := V; nothing stored (false)
// when V is not a whole number.
bool ApplyDisplacementBore(VehicleRecord& v, const QString& vText, const QString& d, const QString& s,
                           const QString& i);
// The measured medium remembered in aiObDvText7: 0 oil ("0"), 1 air (any other text).
int DisplacementMediumChoice(const QString& text7);
// The other-document choice shown at activation from aiObDvText1: its number when 0 ... 5, `current` for
// another whole number, 0 for a text that is not a whole number.
int DisplacementOtherChoice(const QString& text1, int current);
// The other-document dialog confirmed: "другое" stores the typed text and "5", another item its text and index.
void ApplyDisplacementOther(VehicleRecord& v, int index, const QString& itemText, const QString& otherText);
// The displacement dialog confirmed: aiObDvSposob := method, and aiV_dv := the text when it is a whole number
// (false, aiV_dv kept, when it is not).
bool ApplyDisplacementDialog(VehicleRecord& v, int method, const QString& text);

// ---- Inspection ----

// The pieces of the inspection dialog, read as one sentence, in the run's language: Russian, or in Ukrainian
// mode lines 418 ... 433 of the interface text table, with "у" for the preposition "в" before the time of day.
struct InspectionTexts {
    QString caption;        // b
    QString lead;           // b+1 "Осмотр транспортного средства производился "
    QString preposition;    // "в", Ukrainian "у"
    QStringList timesOfDay; // b+2, b+3
    QString timeOfDayTail;  // b+4 "время суток при "
    QStringList lightings;  // b+5, b+6
    QString lightingTail;   // b+7 "освещении "
    QStringList places;     // b+8 ... b+10
    QString presence;       // b+11 "в присутствии"
    QString persons;        // b+12, the persons box's own text
    QString insert;         // b+13, the check box of the inspection sentence
    QString insertStandard; // in the program's language (translated as a message)
    QString set;            // b+14 "Установить"
    QString exit;           // b+15 "Выйти"
};
InspectionTexts InspectionDialogTexts(const UiTextTable& table, bool ukr);

// The inspection date as the dialog shows it: day, month in the genitive and year ("15 июня 2004").
QString InspectionLongDate(double days, bool ukr);

} // namespace qvx
