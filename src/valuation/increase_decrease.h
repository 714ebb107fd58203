// The additional increase / decrease Дз: its factor groups, the body-damage list of "Data\Corrozia.dat", the total,
// the settings the case keeps ("dss." keys) and the rows the report prints from it.
#pragma once

#include "case/case_state.h"
#include "language/language_loader.h"
#include "text/extended.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace qvx {

// The body-damage list and the dialog's translation file, as the program finds them.
inline const char* const kBodyDamageFile = "Data\\Corrozia.dat";
inline const char* const kDsTranslationFile = "DATA\\Ds.lng";

// The corrosion items: lines 1 ... 20 of the list, which the absence of corrosion (increase item 1) clears.
inline constexpr int kDsCorrosionLines = 20;
// The last line that can be checked: the case keeps the checks in bits 0 ... 30 of dss.aiCbCorrozia.
inline constexpr int kDsLastCheckableLine = 30;
// The body-damage sum is capped at 30 %; Дз beyond ±30 % draws a warning.
inline constexpr double kDsDamageCap = 30;
inline constexpr double kDsWarningLimit = 30;

// One factor of a group: its text (Russian) and the maximum of its percentage box, which is also the form's
// default value.
struct DsFactor {
    const char* text;
    double maximum;
};
// The increase group (items 1 ... 5), the first decrease group (index 0 "Нет факторов", 1 ... 3) and the second
// decrease group (items 1 ... 4) of the methodology's appendix 4, tables 4.1 and 4.2.
const std::array<DsFactor, 5>& DsUpFactors();
const std::array<DsFactor, 4>& DsDown1Factors();
const std::array<DsFactor, 4>& DsDown2Factors();

// The texts the dialog shows and the report rows repeat: Russian, or translated by "DATA\Ds.lng" (partial
// replace) in Ukrainian mode.
struct DsTexts {
    std::array<QString, 5> up;
    std::array<QString, 4> down1;
    std::array<QString, 4> down2;
    QString corrozia;   // the caption of cbCorrozia, which starts the first damage finding
    QString halveTruck; // the caption of LMDCheckBox1
};
// `translation` null or not loaded: the Russian texts.
DsTexts DsFactorTexts(const LanguageLoader* translation);

// One line of the body-damage list.
struct BodyDamageLine {
    enum Kind { Heading, Item, Unreadable };
    Kind kind = Heading;
    QString text;        // the line as shown
    QString percentText; // an item's last three characters, as written
    double percent = 0;  // their number
    QString name;        // an item's name: the text before its percentage, trailing blanks, then leading
                         // digits, "." and blanks removed
};
using BodyDamageLines = QList<BodyDamageLine>;

// Reads the list (Windows-1251), translating each line first when `translation` is loaded. A line that does not
// start with a digit is a heading; any other is an item whose last three characters hold its percentage ("1.5",
// " 10"; "," also reads as the separator). An item whose percentage does not read is shown like a heading
// (unreadable): it can be neither checked nor printed.
BodyDamageLines ReadBodyDamageLines(const QByteArray& fileBytes, const LanguageLoader* translation);

// Whether line `index` of the list can be checked: an item (not a heading, not unreadable) up to index 30.
bool DsLineCheckable(const BodyDamageLines& lines, int index);

// The state of the Дз dialog's controls: what the case keeps of it, the two halving boxes and what activation
// decides.
struct DsState {
    int up = 0; // bit set of cbUp: bit i for item i + 1
    std::array<double, 5> upValues{};
    int down1 = 0; // index of cbDown1, 0 ... 3
    std::array<double, 3> down1Values{};
    int down2 = 0; // bit set of cbDown2
    std::array<double, 4> down2Values{};
    bool corrozia = false;    // cbCorrozia
    quint32 lines = 0;        // checked body-damage lines, bit i for line i (0 ... 30)
    double corroziaValue = 0; // sedtCorrozia, %
    bool halveOld = false;    // cb8year
    bool halveOldShown = true;
    bool halveTruck = false; // LMDCheckBox1
    bool upEnabled = true;   // the increase group
};

// A value as a factor box holds it (one decimal, 0 ... maximum) and as the damage box holds it (three
// decimals, 0 ... 200).
double DsFactorBoxValue(double value, double maximum);
double DsDamageBoxValue(double value);

// Sets the controls from the case's settings: the check groups and the choice, the percentages (the first
// values of each ";" list, each clamped by its box; a missing value is the box's default, one that does not read
// its minimum 0), the checked lines from bits 0 ... 30 of aiCbCorrozia, the damage box. cbCorrozia is checked
// when `corroziaChecked` is 1, or, when it is -1 (not known: an older file), when a line is checked.
void LoadTotal(const DsSettings& settings, int corroziaChecked, DsState& state);
// Writes the case's settings from the controls (percentages as shortest decimal texts, each followed by ";";
// the checked lines as bits 0 ... 30).
void SaveTotal(const DsState& state, DsSettings& settings);

// Activation, the vehicle's age counted to the valuation year: the increase group is disabled for a domestic
// vehicle up to 5 years old and a foreign one up to 7; cb8year is shown for a vehicle 8 years old or more, hidden
// and unchecked otherwise; a shown box is checked as the case keeps it (`halveOldSaved` 1 or 0), or for a case that
// does not keep it (-1); the taxi and special-purpose boxes take 10 when the case still holds the new-case default
// of the first decrease group.
void ActivateDs(DsState& state, const DsSettings& settings, int yearMade, bool domestic, int valuationYear,
                int halveOldSaved);

// The body-damage percentage: the sum of the checked lines, halved by LMDCheckBox1 and again by cb8year, capped at
// 30 (*capped set when it was above).
double BodyDamagePercent(const DsState& state, const BodyDamageLines& lines, bool* capped = nullptr);

// What a recomputation gives.
struct DsTotal {
    Extended total = 0;        // Дз, %
    double damage = 0;         // aiDsCorrozia: the damage box while cbCorrozia is checked, else 0
    bool beyondLimit = false;  // |Дз| > 30: the warning is due
    bool damageCapped = false; // the damage sum, recomputed because lines were cleared, was capped
};

// Recomputes Дз. While increase item 1 (absence of corrosion) is checked, body-damage lines 1 ... 20 are unchecked
// and the damage box takes the sum of the lines left. The increase factors count only while their group is
// enabled; the first decrease group's chosen factor and the second group's checked factors are subtracted, and so
// is the damage box while cbCorrozia is checked. Not limited.
DsTotal ComputeDsTotal(DsState& state, const BodyDamageLines& lines);

// The dialog's total label: "ИТОГО: " (Ukrainian "УСЬОГО: ") + Дз + " %".
QString DsTotalLabel(Extended total);
// The warnings of the dialog, Russian or Ukrainian.
QString DsBeyondLimitMessage();
QString DsDamageCapMessage();

// cbCorrozia changes: when it is now unchecked every line and the damage box are cleared; while increase item 1
// is checked, lines 1 ... 20 are cleared.
void SetDsCorrozia(DsState& state, bool checked);
// A line's check changes (a click): cbCorrozia is checked when it was not, the damage box takes the new sum.
// False when the line cannot be checked.
bool SetDsLine(DsState& state, const BodyDamageLines& lines, int index, bool checked, bool* capped = nullptr);
// The second decrease group changes to `items`: items 1 and 2 exclude each other, the one just checked wins.
// Returns whether the parts dialog is due (item 1 or 2 newly checked).
bool SetDsDown2(DsState& state, int items);

// The report's rows, "name&&&accepted&&&normative".
struct DsRows {
    QStringList lines;      // DsLines: the factor tables
    QStringList summary;    // DsSummary: the body-damage table
    QStringList damageList; // DamageList: the findings of the template report
};
// The rows as "Установить" writes them: the group headings and the parts prefix through Translate (the
// dictionary in Ukrainian mode), the item texts as shown. `parts` are the lines of the parts dialog.
DsRows BuildDsRows(const DsState& state, const BodyDamageLines& lines, const DsTexts& texts, const QStringList& parts,
                   bool ukr, const QStringList& dictionary);

// The body-damage list and the texts of the program folder ("Data\Corrozia.dat", in Ukrainian mode translated by
// "DATA\Ds.lng"); *missing (when given) says, in the user's language, that the list could not be read.
struct DsReference {
    BodyDamageLines lines;
    DsTexts texts;
    bool listRead = false;
};
// `listPath` names another list file (a path of the system; empty: the program's).
DsReference LoadDsReference(bool ukr, QString* missing = nullptr, const QString& listPath = QString());

// After a case is read: the Дз dialog's state, its rows and aiDsCorrozia rebuilt from the case's settings as
// activation (at the case's valuation year) and "Установить" would (the stored aiDs kept), with the parts list the
// case holds.
void RebuildDsAfterLoad(CaseState& c, const DsReference& reference, bool ukr, const QStringList& dictionary);

} // namespace qvx
