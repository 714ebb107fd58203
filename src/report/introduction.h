// The introductory part of the conclusion as the introduction step composes it: the question put to the expert,
// the request kind, the proposed conclusion number, the commission text, and texts typed for Windows-1251.
#pragma once

#include "case/introduction_state.h"
#include "language/category_names.h"
#include "report/experts.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>

namespace qvx {

struct CaseState;

// The ten identification items of the question dialog (aipm1 ... aipm10): plate number, identification number,
// body number, engine number, chassis number, frame number, registration certificate, technical passport,
// owner, year of manufacture.
using QuestionItems = std::array<bool, 10>;
enum QuestionItem : int {
    kItemPlate = 0,
    kItemVin = 1,
    kItemBody = 2,
    kItemEngine = 3,
    kItemChassis = 4,
    kItemFrame = 5,
    kItemCertificate = 6,
    kItemPassport = 7,
    kItemOwner = 8,
    kItemYear = 9,
};

// The kinds of question (aiN_Vopr): the market value, the loss of commodity value.
enum QuestionKind : int { kQuestionMarketValue = 0, kQuestionLossOfValue = 1 };

// What the composition gives: the question text and the items as it ticked them.
struct ComposedQuestion {
    QString text;
    QuestionItems items{};
};

// What the composition reads besides the case: the language, the report's dictionary and category names.
struct QuestionLanguage {
    bool ukrainian = false;
    QStringList dictionary;
    CategoryNames categories;
};

// The language of the question for the run: Russian, or Ukrainian with the report's dictionary; the category
// names of the reference data.
QuestionLanguage QuestionLanguageOf(const ReferenceData& reference, bool ukr);

// Composes question 1 from the vehicle of the case: the items follow the identification kind first (a body
// number ticks the body number and unticks the VIN, a VIN the reverse); then the phrase of the ticked items
// (the plate first, with ", " before it, as a registration or a transit number; the other numbers joined by
// ", "; the owner and the year each after ", "; an item whose value is empty or blank is left out with its
// label), and the question of the kind about the category in the genitive (the own category by its own name)
// and the make. Every fixed phrase passes through Translate.
ComposedQuestion ComposeQuestion(const CaseState& c, int kind, const QuestionItems& items,
                                 const QuestionLanguage& language);

// The conclusion number proposed for a new case: "01/" and the month of the day as two digits.
QString ProposedConclusionNumber(const QDate& today);

// The commission text of the conclusion: the paragraph about the expert or experts made from the first
// paragraph of each record (its lines up to the first empty one, joined with a blank), cut before its first
// line break.
QString CommissionText(const ExpertRecords& table, const ExpertSelection& selection);

// A record's first paragraph: its lines up to the first empty line, each without its outer blanks, joined
// with one blank.
QString FirstParagraph(const QString& paragraph);

// Takes the expert of a loaded case into the selection: ai_Expert, clamped to the experts listed, is the first
// expert.
void TakeLoadedExpert(CaseState& c, const ExpertRecords& table);

// What the introduction left empty that the conclusion prints: the number, question 1, the literature (no entry
// ticked that a build with the case's options would list).
struct IntroductionGaps {
    bool number = false;
    bool question = false;
    bool literature = false;
    // Sources the conclusion cites by number that the listed literature lacks: the methodology, the bulletin (the
    // latter in a market-value case only).
    bool methodology = false;
    bool bulletin = false;
    // The handbook, when the conclusion quotes it on the customs fee of an old vehicle.
    bool handbook = false;
    bool any() const { return number || question || literature || methodology || bulletin || handbook; }
};
IntroductionGaps MissingIntroduction(const CaseState& c);
// The gaps named for the user, joined with ", ": "номер заключения, вопрос, список литературы", "методика в списке
// литературы" (in the language of the program's messages).
QString IntroductionGapsText(const IntroductionGaps& gaps);

// Whether the conclusion is to state the inspection (osmotr_ins) while its date is empty, as a new case's is: the
// conclusion then leaves the inspection sentence out.
bool InspectionDateMissing(const CaseState& c);
// "Не указана дата осмотра ТС: формулировка об осмотре в заключение не войдёт." (in the language of the program's
// messages).
QString InspectionDateMissingText();

// Text typed into a field the case keeps in Windows-1251: "₴" becomes "грн", the modifier apostrophe "'";
// other characters the code page lacks are left out and *refused is set.
QString TypedForCp1251(const QString& text, bool* refused);

} // namespace qvx
