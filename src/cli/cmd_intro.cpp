// quorvex-cli case question, experts, literature: the introduction's question, the experts' paragraph and the
// literature list as the program composes them.
#include "app/startup_data.h"
#include "case/case_file.h"
#include "cli/cli_common.h"
#include "language/dictionary.h"
#include "language/ui_text_table.h"
#include "platform/container_keys.h"
#include "platform/language_switch.h"
#include "platform/program_paths.h"
#include "reference/reference_data.h"
#include "reference/run_state.h"
#include "report/experts.h"
#include "report/introduction.h"
#include "report/literature.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace qvx::cli {

namespace {

const QString kExpertsHelp = QStringLiteral(
    "Usage: quorvex-cli experts [--data DIR] [--lang ru|uk] [--first R [--second R]]\n\n"
    "Without --first: \"R<TAB>FullName<TAB>ShortName\" for each listed expert (R the record, 1 ... 20).\n"
    "With --first R (and --second R, 0 for none): the paragraph about the experts that the conclusion's\n"
    "introduction takes, with LF line breaks. A record that is not listed fails.");
const QString kLiteratureHelp = QStringLiteral(
    "Usage: quorvex-cli literature [--data DIR] [--lang ru|uk] [--mask N]\n\n"
    "\"i<TAB>x|-<TAB>short<TAB>full\" for each entry of the literature list (i from 0, the short name with its\n"
    "blanks, x ticked), ticked by the mask (default: the default selection), then \"ai_Litra :M\", the mask\n"
    "recomputed as the introduction does (entries 0 to 4 always ticked, entries 0 to 30 only).");
const QString kQuestionHelp = QStringLiteral(
    "Usage: quorvex-cli case question FILE.exp [--data DIR] [--lang ru|uk] [--kind 0|1] [--items N,N,...]\n\n"
    "\"aiVopros :\" and question 1 as the introduction composes it on opening (kind aiN_Vopr, the items\n"
    "aipm1 ... aipm10 of the case unless given as numbers 1 ... 10, --items \"\" for none), then\n"
    "\"aipm1 :0|1\" ... \"aipm10 :0|1\" as the identification kind leaves them.");

const QString kCommonHelp = QStringLiteral(
    "\n\n--data DIR reads the program folder DIR (default: the program's own); the user's data folder is not\n"
    "read. The language is the data's (its Ukr byte) unless --lang gives it. Output is UTF-8.");

// Options shared by the three commands.
struct Common {
    // Empty when --data is not given.
    QString dataDir;
    // Empty when --lang is not given, so the data's own language is kept.
    std::optional<bool> ukr;
};

// Takes "--NAME VALUE" out of args; false (with *message) when the value is missing.
bool takeValue(QStringList& args, const QString& name, std::optional<QString>* value, QString* message)
{
    // Only the first occurrence is taken. For example, "--data A --data B" takes A, removes that
    // pair, then finds the second --data and fails as given twice. An absent option leaves *value
    // untouched and succeeds.
    const qsizetype i = args.indexOf(name);
    if (i < 0) {
        return true;
    }
    // The value is simply the next argument, so "--data --lang" takes "--lang" as the folder.
    if (i + 1 >= args.size()) {
        *message = name + QStringLiteral(" needs a value");
        return false;
    }
    *value = args[i + 1];
    args.remove(i, 2);
    if (args.contains(name)) {
        *message = name + QStringLiteral(" given twice");
        return false;
    }
    return true;
}

bool takeCommon(QStringList& args, Common* o, QString* message)
{
    std::optional<QString> data;
    std::optional<QString> lang;
    // --data is taken before --lang. The first failure stops the parse and leaves its message.
    if (!takeValue(args, QStringLiteral("--data"), &data, message) ||
        !takeValue(args, QStringLiteral("--lang"), &lang, message)) {
        return false;
    }
    o->dataDir = data.value_or(QString());
    if (lang) {
        // Only the exact strings ru and uk are accepted, so "RU" fails.
        if (*lang != u"ru" && *lang != u"uk") {
            *message = QStringLiteral("--lang takes ru or uk");
            return false;
        }
        o->ukr = *lang == u"uk";
    }
    return true;
}

// The reference data of the program folder, the user's data folder left out, in the language asked for.
bool loadReference(const Common& o, RunState& run, QString* message)
{
    // A folder that never exists: only the program folder is read.
    ProgramPaths::setRoots(
        o.dataDir,
        QDir::temp().filePath(QStringLiteral("quorvex-cli-no-user-data-%1").arg(QCoreApplication::applicationPid())));
    // Settings are read before the reference data, and the language comparison below uses the Ukr
    // value they hold.
    if (!LoadRunSettings(run.Settings, message)) {
        return false;
    }
    // Only a Fatal message stops the load; other startup messages are dropped here.
    for (const StartupMessage& m : LoadReference(run, false)) {
        if (m.kind == StartupMessage::Kind::Fatal) {
            *message = m.text;
            return false;
        }
    }
    // Nothing more is needed when no language was asked for or it matches the data's.
    if (!o.ukr || *o.ukr == run.Settings.Ukr) {
        return true;
    }
    // Another language than the data's: its dictionary, interface table and category names.
    const bool ukr = *o.ukr;
    run.Settings.Ukr = ukr;
    SetLanguage(ukr);
    ReferenceData& ref = run.Reference;
    // Both tables are cleared but reloaded only for Ukrainian. For Russian they stay empty, and
    // the category names become a default-constructed CategoryNames.
    ref.Dictionary.clear();
    ref.Texts.clear();
    if (ukr) {
        if (!LoadDictionary(ProgramDictionaryPath(), run.Settings.Keys.dictionary, &ref.Dictionary, message) ||
            !ref.Texts.load(ProgramTextTablePath(), run.Settings.Keys.dictionary, message)) {
            return false;
        }
    }
    ref.Categories = ukr ? CategoryNames::fromTable(ref.Texts) : CategoryNames();
    LiteratureList list;
    // The literature list is reread in the new language and copied into the case. The read's
    // result is not looked at here; runLiterature reads and checks the file on its own.
    ReadLiteratureFile(ProgramPaths::resolve(LiteratureFileName(ukr)), &list);
    run.Case.modify([&list](CaseState& c) {
        c.LiteratureShort = list.Short;
        c.LiteratureFull = list.Full;
    });
    return true;
}

bool helpAsked(const QStringList& args)
{
    return args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"));
}

bool parseRecord(const QString& text, int* record)
{
    // QString::toInt sets *record to 0 when the text is not a whole number, and ok tells the
    // caller which case it was.
    bool ok = false;
    *record = text.toInt(&ok);
    return ok;
}

} // namespace

int runExperts(QStringList args)
{
    if (helpAsked(args)) {
        out(kExpertsHelp + kCommonHelp);
        return kOk;
    }
    Common o;
    QString message;
    std::optional<QString> first;
    std::optional<QString> second;
    // Common options are taken first, then --first and --second. Anything left over is reported as
    // unexpected.
    if (!takeCommon(args, &o, &message) || !takeValue(args, QStringLiteral("--first"), &first, &message) ||
        !takeValue(args, QStringLiteral("--second"), &second, &message)) {
        return usage(QStringLiteral("experts"), message);
    }
    if (!args.isEmpty()) {
        return usage(QStringLiteral("experts"), QStringLiteral("unexpected '%1'").arg(args.first()));
    }
    // --second without --first is refused before any data is read.
    if (second && !first) {
        return usage(QStringLiteral("experts"), QStringLiteral("--second needs --first"));
    }
    ExpertSelection selection;
    int firstRecord = 0;
    int secondRecord = 0;
    // Both numbers are parsed before the reference data is loaded, so "--first two" fails without
    // loading anything.
    if ((first && !parseRecord(*first, &firstRecord)) || (second && !parseRecord(*second, &secondRecord))) {
        return usage(QStringLiteral("experts"), QStringLiteral("a record is a number"));
    }
    RunState run;
    if (!loadReference(o, run, &message)) {
        return failed(message);
    }
    const ExpertRecords& table = run.Reference.ExpertTable;
    const QStringList names = ExpertNames(table);
    // Without --first every expert is printed, numbered from 1 in the order ExpertNames gives.
    if (!first) {
        for (qsizetype i = 0; i < names.size(); ++i) {
            const Expert& e = ExpertRecord(table, static_cast<int>(i) + 1);
            out(QStringLiteral("%1\t%2\t%3").arg(i + 1).arg(e.FullName.str(), e.ShortName.str()));
        }
        return kOk;
    }
    // A record is listed when it lies between 1 and the number of names. With 3 names, 3 passes,
    // while 4 fails as "expert 4 is not listed (3 experts)".
    const auto listed = [&](int record) { return record >= 1 && record <= names.size(); };
    if (!listed(firstRecord)) {
        return failed(QStringLiteral("expert %1 is not listed (%2 experts)").arg(firstRecord).arg(names.size()));
    }
    // A second record of 0 means no second expert, so the check is skipped.
    if (secondRecord != 0 && !listed(secondRecord)) {
        return failed(QStringLiteral("expert %1 is not listed (%2 experts)").arg(secondRecord).arg(names.size()));
    }
    // FirstExpert gets the zero-based index of the record, while SecondExpert gets the record
    // number as given, 0 for none.
    selection.FirstExpert = firstRecord - 1;
    selection.SecondExpert = secondRecord;
    QString paragraph = ExpertsParagraph(table, selection);
    // CR LF pairs become LF first and lone CRs after that, so "a\r\nb" becomes "a\nb" rather than
    // two line breaks.
    paragraph.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    paragraph.replace(u'\r', u'\n');
    out(paragraph);
    return kOk;
}

int runLiterature(QStringList args)
{
    if (helpAsked(args)) {
        out(kLiteratureHelp + kCommonHelp);
        return kOk;
    }
    Common o;
    QString message;
    std::optional<QString> maskText;
    if (!takeCommon(args, &o, &message) || !takeValue(args, QStringLiteral("--mask"), &maskText, &message)) {
        return usage(QStringLiteral("literature"), message);
    }
    if (!args.isEmpty()) {
        return usage(QStringLiteral("literature"), QStringLiteral("unexpected '%1'").arg(args.first()));
    }
    int mask = 0;
    if (maskText) {
        bool ok = false;
        // toInt reads base 10 here, so "0x3" or "7a" fails as not a whole number.
        mask = maskText->toInt(&ok);
        if (!ok) {
            return usage(QStringLiteral("literature"), QStringLiteral("--mask takes a whole number"));
        }
    }
    RunState run;
    if (!loadReference(o, run, &message)) {
        return failed(message);
    }
    // run.Settings.Ukr is the language after loadReference, so --lang chooses which list file is
    // read.
    const QString path = ProgramPaths::resolve(LiteratureFileName(run.Settings.Ukr));
    LiteratureList list;
    if (ReadLiteratureFile(path, &list) != LiteratureRead::Ok) {
        return failed(QCoreApplication::translate("Cli", "Не удается прочитать список литературы \"%1\".")
                          .arg(QDir::toNativeSeparators(path)));
    }
    // Without --mask, the mask comes from the default selection file of the program folder.
    if (!maskText) {
        mask = SelectionOfSaved(ReadDefaultSelection(ProgramPaths::resolve(DefaultSelectionFileName()))).mask;
    }
    // TicksOfMask turns the mask into one flag per entry. The loop then reads Short, Full and
    // ticks at the same index.
    const QList<bool> ticks = TicksOfMask(mask, static_cast<int>(list.Short.size()));
    for (qsizetype i = 0; i < list.Short.size(); ++i) {
        out(QStringLiteral("%1\t%2\t%3\t%4")
                .arg(i)
                .arg(ticks[i] ? QStringLiteral("x") : QStringLiteral("-"), list.Short[i], list.Full[i]));
    }
    // The printed mask is recomputed from the ticks by MaskOfTicks, so it can differ from the one
    // given or read.
    out(QStringLiteral("ai_Litra :%1").arg(MaskOfTicks(ticks)));
    return kOk;
}

// key comes from the caller; when it is empty, the case key from the program's settings is used.
int runCaseQuestion(QStringList args, const QString& key)
{
    if (helpAsked(args)) {
        out(kQuestionHelp + kCommonHelp);
        return kOk;
    }
    Common o;
    QString message;
    std::optional<QString> kindText;
    std::optional<QString> itemsText;
    if (!takeCommon(args, &o, &message) || !takeValue(args, QStringLiteral("--kind"), &kindText, &message) ||
        !takeValue(args, QStringLiteral("--items"), &itemsText, &message)) {
        return usage(QStringLiteral("case"), message);
    }
    // Exactly one argument must remain, and it must not look like an option.
    if (args.size() != 1 || args[0].startsWith(u'-')) {
        return usage(QStringLiteral("case"), QStringLiteral("question takes one FILE.exp"));
    }
    std::optional<int> kind;
    if (kindText) {
        // Only the literal "0" or "1" is accepted; "00" or " 1" fail.
        if (*kindText != u"0" && *kindText != u"1") {
            return usage(QStringLiteral("case"), QStringLiteral("--kind takes 0 or 1"));
        }
        kind = kindText->toInt();
    }
    std::optional<QuestionItems> items;
    if (itemsText) {
        QuestionItems chosen{};
        // Empty parts are skipped, so --items "" gives an all-false set, and repeating a number
        // changes nothing. For example, "2, 5" ticks indexes 1 and 4 after trimming.
        for (const QString& part : itemsText->split(u',', Qt::SkipEmptyParts)) {
            bool ok = false;
            const int n = part.trimmed().toInt(&ok);
            if (!ok || n < 1 || n > 10) {
                return usage(QStringLiteral("case"), QStringLiteral("--items takes numbers 1 ... 10"));
            }
            chosen[static_cast<size_t>(n - 1)] = true;
        }
        items = chosen;
    }
    RunState run;
    if (!loadReference(o, run, &message)) {
        return failed(message);
    }
    CaseState c;
    ReadCaseResult extra;
    QString why;
    // The case file is read in the data's language, as changed by --lang if it was given.
    if (!readCaseFile(args[0], key.isEmpty() ? run.Settings.Keys.cases : key, run.Settings.Ukr, c, &extra, &why)) {
        return failed(why);
    }
    // AfterCaseLoaded runs before the case's kind and items are read, as when the case is opened.
    AfterCaseLoaded(c);
    QuestionItems ticked;
    std::copy(c.Question.aipm.begin(), c.Question.aipm.end(), ticked.begin());
    // The kind and the items each fall back to the case's own values when not given.
    const ComposedQuestion q = ComposeQuestion(c, kind.value_or(c.Question.aiN_Vopr), items.value_or(ticked),
                                               QuestionLanguageOf(run.Reference, run.Settings.Ukr));
    out(QStringLiteral("aiVopros :") + q.text);
    // Prints one line per item of the composed question, numbered from 1.
    for (size_t i = 0; i < q.items.size(); ++i) {
        out(QStringLiteral("aipm%1 :%2").arg(i + 1).arg(q.items[i] ? 1 : 0));
    }
    return kOk;
}

} // namespace qvx::cli
