// The introductory part of the conclusion as the introduction step composes it.
#include "report/introduction.h"

#include "report/literature.h"

#include "case/case_state.h"
#include "language/dictionary.h"
#include "text/codepage.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <algorithm>

namespace qvx {

QuestionLanguage QuestionLanguageOf(const ReferenceData& reference, bool ukr)
{
    QuestionLanguage language;
    language.ukrainian = ukr;
    language.dictionary = reference.Dictionary;
    language.categories = reference.Categories;
    return language;
}

ComposedQuestion ComposeQuestion(const CaseState& c, int kind, const QuestionItems& items,
                                 const QuestionLanguage& language)
{
    const VehicleRecord& v = c.Vehicle;
    auto T = [&](const QString& phrase) { return Translate(phrase, language.ukrainian, language.dictionary); };
    ComposedQuestion q;
    q.items = items;
    // The identification number is either the VIN or the body number, never both.
    if (v.aiKuzov == 1) {
        q.items[kItemBody] = true;
        q.items[kItemVin] = false;
    } else if (v.aiKuzov == 0) {
        q.items[kItemBody] = false;
        q.items[kItemVin] = true;
    }
    // A ticked item whose value is empty is left out with its label: the question names what is known.
    const auto known = [](const QString& value) { return !value.trimmed().isEmpty(); };
    QString p;
    if (q.items[kItemPlate] && known(v.aiGosNomer)) {
        // PlateKind 0 means a transit plate; any other value is named a registration number.
        const QString number = c.Sources.PlateKind == 0 ? T(QStringLiteral("транзитный номер "))
                                                        : T(QStringLiteral("регистрационный номер "));
        p = T(QStringLiteral(", ") + number) + v.aiGosNomer.str();
    }
    // Order in this table is the order in the question; the VIN and body items both read aiVin,
    // and certificate and passport both read aiTehPas, so only the label differs.
    const struct {
        QuestionItem item;
        const char* phrase;
        QString value;
    } numbers[] = {
        {kItemVin, "идентификационный номер (VIN) ", v.aiVin},
        {kItemBody, "номер кузова ", v.aiVin},
        {kItemEngine, "номер двигателя ", v.aiNomDv},
        {kItemChassis, "номер шасси ", v.aiNomSh},
        {kItemFrame, "номер рамы ", v.aiNomRa},
        {kItemCertificate, "свидетельство о регистрации ", v.aiTehPas},
        {kItemPassport, "технический паспорт ", v.aiTehPas},
    };
    for (const auto& n : numbers) {
        if (!q.items[n.item] || !known(n.value)) {
            continue;
        }
        // Commas go only between parts, so a phrase without the plate starts directly with its
        // first number and has no leading comma.
        if (!p.isEmpty()) {
            p += QStringLiteral(", ");
        }
        p += T(QString::fromUtf8(n.phrase)) + n.value;
    }
    if (q.items[kItemOwner] && known(v.aiVladel)) {
        p += QStringLiteral(", ") + T(QStringLiteral("владелец ")) + v.aiVladel.str();
    }
    // The year has no emptiness test, so it is added whenever its item is ticked.
    if (q.items[kItemYear]) {
        p += QStringLiteral(", ") + T(QStringLiteral("год выпуска ")) + QString::number(v.aiGodVyp);
    }
    const QString opening = kind == kQuestionLossOfValue
                                ? T(QStringLiteral("Какова величина утери товарной стоимости (ВТВ) представленного "))
                                : T(QStringLiteral("Какова рыночная стоимость представленного "));
    // A phrase without the plate starts with its first number: a blank keeps it off the make.
    if (!p.isEmpty() && !p.startsWith(u',')) {
        p.prepend(u' ');
    }
    // For example the opening "Какова рыночная стоимость представленного ", the category in the
    // genitive, a blank, the make, the phrase, then "?".
    q.text = opening + language.categories.genitiveOf(v.aiKategoria, c.kat0r) + u' ' + v.aiMarka.str() + p + u'?';
    return q;
}

QString ProposedConclusionNumber(const QDate& today)
{
    // The month is padded to two digits: a date in March gives "01/03".
    return QStringLiteral("01/%1").arg(today.month(), 2, 10, QLatin1Char('0'));
}

QString FirstParagraph(const QString& paragraph)
{
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QStringList kept;
    // For example "\n\n A \nB\n\nC" yields "A B": leading blanks are skipped, lines are trimmed
    // and joined by a space, and C is never reached.
    for (const QString& line : paragraph.split(lineEnd)) {
        const QString text = line.trimmed();
        if (text.isEmpty()) {
            // Blank lines before the paragraph are skipped; one after it ends it.
            if (kept.isEmpty()) {
                continue;
            }
            break;
        }
        kept << text;
    }
    return kept.join(u' ');
}

QString CommissionText(const ExpertRecords& table, const ExpertSelection& selection)
{
    // A copy is shortened so the caller's table keeps its full paragraphs.
    ExpertRecords firstParagraphs = table;
    for (Expert& e : firstParagraphs) {
        e.Paragraph = FirstParagraph(e.Paragraph);
    }
    QString text = ExpertsParagraph(firstParagraphs, selection);
    static const QRegularExpression lineBreak(QStringLiteral("[\r\n]"));
    // The joined text is cut at its first line break, so only its first line is returned.
    const qsizetype cut = text.indexOf(lineBreak);
    if (cut >= 0) {
        text.truncate(cut);
    }
    return text;
}

void TakeLoadedExpert(CaseState& c, const ExpertRecords& table)
{
    const int listed = static_cast<int>(ExpertNames(table).size());
    // Clamping keeps the index on a listed expert: with 3 names an index of 5 becomes 2, and with
    // no names it becomes 0.
    c.ai_Expert = std::clamp(c.ai_Expert, 0, std::max(listed - 1, 0));
    c.Signers.FirstExpert = c.ai_Expert;
}

QString TypedForCp1251(const QString& text, bool* refused)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        // The hryvnia sign becomes "грн" and the modifier apostrophe an ASCII apostrophe, so the
        // two are kept in a form Windows-1251 holds rather than dropped.
        if (ch == u'\u20b4') {
            result += QStringLiteral("грн");
        } else if (ch == u'\u02bc') {
            result += u'\'';
        } else if (ch.isHighSurrogate() && i + 1 < text.size()) {
            ++i; // a character beyond the basic plane: no code page has it
            *refused = true;
        } else if (isCp1251Encodable(QStringView(&ch, 1)) && ch != u'\ufffd') {
            result += ch;
        } else {
            *refused = true;
        }
    }
    return result;
}

IntroductionGaps MissingIntroduction(const CaseState& c)
{
    IntroductionGaps gaps;
    gaps.number = c.ai_AktN.str().trimmed().isEmpty();
    gaps.question = c.Question.aiVopros.trimmed().isEmpty();
    gaps.literature = ListedLiterature(c).isEmpty();
    // The per-source checks run only with a non-empty list; otherwise they keep their defaults and
    // only the literature gap is reported.
    if (!gaps.literature) {
        // The conclusion cites the methodology by number, a market value also the bulletin.
        const CitedSources cited = CitedSourcesOf(c);
        gaps.methodology = cited.methodology == 0;
        // The bulletin is needed only for question number 0 and the handbook only when aiMarked is
        // set.
        gaps.bulletin = c.Question.aiN_Vopr == 0 && cited.bulletin == 0;
        gaps.handbook = c.Question.aiMarked && cited.handbook == 0;
    }
    return gaps;
}

QString IntroductionGapsText(const IntroductionGaps& gaps)
{
    QStringList parts;
    if (gaps.number) {
        parts << QCoreApplication::translate("Introduction", "номер заключения");
    }
    if (gaps.question) {
        parts << QCoreApplication::translate("Introduction", "вопрос");
    }
    if (gaps.literature) {
        parts << QCoreApplication::translate("Introduction", "список литературы");
    }
    if (gaps.methodology) {
        parts << QCoreApplication::translate("Introduction", "методика в списке литературы");
    }
    if (gaps.bulletin) {
        parts << QCoreApplication::translate("Introduction", "бюллетень «Tarvelin» в списке литературы");
    }
    if (gaps.handbook) {
        parts << QCoreApplication::translate("Introduction", "пособие по оценке в списке литературы");
    }
    // Gaps are joined with commas; no gaps give an empty string.
    return parts.join(QStringLiteral(", "));
}

bool InspectionDateMissing(const CaseState& c)
{
    // The date counts as missing only when the inspection sentence is to be inserted and the date
    // is not positive.
    return c.osmotr_ins && !(c.Question.dateOsmotr > 0);
}

QString InspectionDateMissingText()
{
    return QCoreApplication::translate("Introduction",
                                       "Не указана дата осмотра ТС: формулировка об осмотре в заключение не войдёт.");
}

} // namespace qvx
