// Equipment options: the equipment file's groups and lines, the value of an option for a model year, the case's
// list of present options and its sum, the option vocabulary and the modification lists of bulletin records.
#pragma once

#include "bulletin/bulletin_groups.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qvx {

struct ReportSources;
class LanguageLoader;

// --- The equipment file ---------------------------------------------------------------------------------------

// The file and its stream: "data\cdata.dat" with "cdata", in Ukrainian mode "data\cdatau.dat" with "cdatau".
QString EquipmentFile(bool ukr);
QString EquipmentStream(bool ukr);

// A group of the equipment file: line 0 the make, lines 1 onwards its equipment lines. Plain text that the
// equipment dialog normalises in place.
using EquipmentGroup = QStringList;

// The groups of the equipment file (EquipmentGroups), read once at start-up: line 0 of each is the make as the
// bulletin browser names it, lines 1 onwards the make's equipment lines.
struct EquipmentData {
    QList<EquipmentGroup> Groups;
    // The file was there but could not be read (a message for the user); a missing file is no error: the
    // equipment command then finds no data for any make.
    QString Error;
};

// The groups of the stream's lines: lines before the first header are skipped; a header "[" make "]" starts a
// group named by the text between "[" and the first "]" (the rest of the line without "]").
QList<EquipmentGroup> ReadEquipmentGroups(const QStringList& lines);

// Reads the equipment file of the language from the program folder under the dictionary key.
EquipmentData LoadEquipment(bool ukr, const QString& key);

// The group of a make (the browser's make text, its first 255 characters); nullptr when there is none.
const EquipmentGroup* FindEquipmentGroup(const EquipmentData& data, const QString& make);

// --- Equipment lines: "(" id ")" ... "{" model "}" explanations "#" option sections "!" -------------------------

// The model name: the text between the first "{" and the next "}"; empty without them.
QString EquipmentLineModel(const QString& line);
// The id: the text between the first "(" and the next ")".
QString EquipmentLineId(const QString& line);

// Joins two consecutive lines of one model (both with "{"): the first keeps its text up to "#" and takes the
// option sections of both, the second goes; the scan goes on after the pair, so of three such lines the third
// stays. Then the option sections with an empty name "()" are removed from every line that has one.
void NormaliseEquipmentGroup(EquipmentGroup& group);

// The models a group offers: its lines that name one (have "{"), as (line index, model name).
struct EquipmentModel {
    int Line = 0;
    QString Name;
};
QList<EquipmentModel> EquipmentModels(const EquipmentGroup& group);
// The row of the model list whose line's id is `complectationId`; 0 when none (or the list is empty).
int EquipmentModelRow(const EquipmentGroup& group, const QList<EquipmentModel>& models, int complectationId);

// The explanation rows of a line: every "(" code ":" text ")" between the first "}" and "#" as code, padded with
// blanks to 5 characters, + text; a text ending in ")" is written "))"; an entry without ":" is left out.
QStringList ExplanationRows(const QString& line);
// The code of an explanation row: its first 5 characters without the trailing blanks.
QString ExplanationCode(const QString& row);

// One option of a line: the section it stands in (counted from 0) and the row shown: the description of a
// listed code, the look-alike-mapped text of an unlisted one, or the flattened name of an excluded one. In
// Ukrainian mode `translator` (the view's translation table) translates the description.
struct OptionRow {
    int Section = 0;
    QString Text;
};
QList<OptionRow> OptionRows(const QString& line, const LanguageLoader* translator = nullptr);

// The "&" codes of price variants name bulletin models by the prefix of their F1 ("07=2107" names "2107" by
// "07"): a code is looked up in the records of the three used-vehicle lists as the browser holds them, in order,
// when it is first asked for; the first record that carries it wins.
class ModelNameIndex {
public:
    ModelNameIndex() = default;
    // The groups outlive the index.
    explicit ModelNameIndex(const BulletinGroups& groups) : m_groups(&groups) {}
    // The model name of a code, or the code itself when no record carries it.
    QString resolve(const QString& code) const;
    bool contains(const QString& code) const;

private:
    // The name of a code, looked up once; nothing when no record carries it.
    const std::optional<QString>& lookUp(const QString& code) const;

    const BulletinGroups* m_groups = nullptr;
    mutable QHash<QString, std::optional<QString>> m_names;
};

struct EquipmentContext {
    QString BulletinModel; // the browser's model text up to its first "(" (all of it without one)
    int Year = 0;          // the model year of the browser's year row
    int VehiclePrice = 0;  // the price of the browser's price column, whole currency units
    bool Ukr = false;
    const ModelNameIndex* Models = nullptr;
};

// The browser's model text up to its first "(".
QString BulletinModelName(const QString& modelText);

// The price list of an option section: one row per price variant "{" applicability ":" price "}" (a variant
// without ":" or of ":" alone, with a price that does not read, or for another bulletin model is left out):
//   a percentage: shown applicability padded to 20 characters + PercentOptionValue + " (" N "% от " price ")";
//   otherwise:    shown applicability + (20 − its length as written) blanks + value + " (нов. " new price ")",
//                 the value being OptionValue for a number, "s" or "-" as such.
// Applicability "a"/"а" (any case) shows "Все" ("Всі"), "&" code the model's name. Selected is the last row whose
// applicability is "все"/"всі" or holds the explanation code as a whole word (between blanks or commas); -1 none.
struct PriceList {
    QStringList Rows;
    int Selected = -1;
};
PriceList PriceRows(const QString& line, int section, const QString& explanationCode, const EquipmentContext& ctx);

// The present-options item "Добавить" makes of an option row and a price row: option + " : " + the price row
// from column 21 on, with the characters between that ":" and the value (the number, "s" or "-" before the last
// " (") blanked. Empty when the price row has no value.
QString PresentOptionItem(const QString& optionRow, const QString& priceRow);

// --- Values -----------------------------------------------------------------------------------------------------

// The value today of an option whose new price is `priceText` (whole currency units, "s" or "-"), for a model
// year: Round(0.97^months · 0.7 · P) with months = (2011 − year) · 12 + 3 (the depreciation counts to August
// 2011); 0 for "s", "-", a price that does not read, more than 95 months, or a value below 9.5.
int OptionValue(const QString& priceText, int year);

// N percent of the vehicle price V rounded to tens: in the price list Round(Round(V · N / 100) / 10) · 10, in
// the present options (OptionCurrentValue) Round(V · N / 100 / 10) · 10.
enum class PercentRounding { PriceList, PresentOptions };
long long PercentOptionValue(long long vehiclePrice, long long percent, PercentRounding rounding);

// The current value of the present-equipment item: with vehicle price 0 the value stored in the item; an item
// priced as a percentage of the vehicle price is revalued and rewritten as its text up to the first ":" + value
// + "  (" N "% от " price ")"; otherwise the value of its new price ("(нов. …)") for the year, which the item then
// shows in place of the value it had (right-aligned as before), so that the list and the sum agree. A stored
// value that is not a whole number counts 0 and stays.
int OptionCurrentValue(QString& item, int year, int vehiclePrice);

// The equipment correction: the sum of the current values of the present options (priced items are rewritten
// on the way with the value they add).
int ComplectationSum(QStringList& presentOptions, int year, int vehiclePrice);

// Whether any equipment list of the case holds an item, and emptying them (New, a confirmed model change).
bool EquipmentListsFilled(const ReportSources& sources);
void ClearEquipmentLists(ReportSources& sources);

// --- The option vocabulary and the modification lists -----------------------------------------------------------

struct OptionDescription {
    enum Kind { Excluded, Listed, Unlisted };
    Kind kind = Unlisted;
    QString description; // the listed code's description, the mapped text of an unlisted one, empty when excluded
};
// Trimmed; a text of the exclusion list (compared upper-cased, Cyrillic included) is excluded; otherwise its
// Cyrillic look-alike capitals become Latin letters and the text, Latin letters upper-cased, is looked up among
// the codes (mapped the same way) in table order.
OptionDescription DescribeOption(const QString& text);

// The text outside parentheses: "(" deepens, ")" comes back (and ends the scan below depth 0) and stands as ", "
// unless fewer than two characters follow it or the next one is ",".
QString FlattenParentheses(const QString& text);

// The modification list of a record ("&&&(" … ")") with the repair table applied: the text the items are cut from.
QString ModificationText(const QString& record);

// One row of the modification view: the item as written and its description (or mapped text).
struct ModificationRow {
    QString Code;
    QString Description;
    QString Text; // Code padded to 7 characters + " " + Description
};
// The rows of a record's modification list; excluded and empty items are left out.
QList<ModificationRow> ModificationRows(const QString& record);

// --- The data's consistency -------------------------------------------------------------------------------------

// What does not fit between the bulletin and the equipment data: an F14 other than 0 that no line of its make's
// group carries, an equipment make the browser does not show, an "&" code no record carries. One text each.
QStringList CheckEquipmentData(const BulletinGroups& bulletin, const EquipmentData& equipment);

} // namespace qvx
