// quorvex-cli case: the values of a case file, its valuation recomputed, its conclusion.
#include "case/case_extras.h"
#include "case/case_file.h"
#include "cli/cli_common.h"
#include "container/named_streams.h"
#include "platform/container_keys.h"
#include "text/float_format.h"
#include "valuation/market_value.h"
#include "valuation/offer_price.h"

namespace qvx::cli {

namespace {

// Help for every case sub-command. runCase prints it to stdout on --help or -h and exits kOk, and
// to stderr with kUsage when no arguments are given. Only show and value are carried out in this
// file; the other sub-commands are passed to their own runCase* functions with the remaining
// arguments and the case key.
const QString kCaseHelp = QStringLiteral(
    "Usage: quorvex-cli case show FILE.exp\n"
    "       quorvex-cli case value FILE.exp\n"
    "       quorvex-cli case report FILE.exp -o OUT.rtf|.txt|.pdf|.docx|.odt [--kind 0..4] [--template NAME|PATH]\n"
    "       quorvex-cli case question FILE.exp [--data DIR] [--lang ru|uk] [--kind 0|1] [--items N,...]\n"
    "       quorvex-cli case photos list|add|remove FILE.exp ...\n"
    "       quorvex-cli case offers list|add|remove|exclude|import|export|take FILE.exp ...\n"
    "       quorvex-cli case rebuild [--dry-run] FILE.exp\n"
    "       quorvex-cli case issue FILE.exp [--mark supplement|replacement] [--confirm-edited]\n"
    "       quorvex-cli case history FILE.exp\n"
    "       quorvex-cli case reopen FILE.exp\n\n"
    "show    prints every case value as \"key :value\" lines (UTF-8), after all loading rules, then\n"
    "        the values of its extra stream (\"experts.FirstTitle :...\") and the names and sizes of\n"
    "        the file's other streams\n"
    "value   the valuation of the case's stored inputs, as the calculation window, the conclusion\n"
    "        and the template report print it: inputs and results as \"name: value\" lines\n"
    "report  builds the conclusion as the program would, with the given document kind, and\n"
    "        writes it as OUT's extension says: the program's RTF as the window exports it, text\n"
    "        (UTF-8), PDF/A-1b as the program prints it, or DOCX and ODT through LibreOffice; all\n"
    "        but the text with the page header from page 2, in the language of the program's\n"
    "        reference data, and the table columns as wide as printed. With\n"
    "        --template it fills a template instead: NAME is an entry of the template list (\".rtf\"\n"
    "        may be left out, letter case is ignored), a PATH (with \"/\") any other RTF file. A\n"
    "        template that cannot be read exits 1; each marker left in the result is named on stderr\n"
    "question composes question 1 as the introduction does (see 'case question --help')\n"
    "photos  lists, adds and removes the case's photographs (see 'case photos --help')\n"
    "offers  the offers for sale of the vehicle's model and year and the price from them\n"
    "        (see 'case offers --help')\n"
    "rebuild builds the conclusion anew and merges it with the stored one against the conclusion as\n"
    "        last built: prints how many paragraphs were updated, kept as edited and in conflict\n"
    "        (each conflict's text and new text); writes the case only without conflicts (exit 0),\n"
    "        else exits 3 and writes nothing; --dry-run writes nothing\n"
    "issue   issues the conclusion as the window does: checks it is complete (number, date,\n"
    "        question, С or ВТВ, an expert, a text built from the current values, or\n"
    "        --confirm-edited), writes \"<case> — выдано DATE.pdf\" beside the case with the checksum\n"
    "        line and QR code, and records the version in the case; a later version is marked as a\n"
    "        replacement of the one before (default) or a supplement to it\n"
    "history lists the issued versions: date and time, number, experts, the checksums\n"
    "reopen  starts the next version of an issued case as a draft\n\n"
    "The case key comes from the program's settings (data/keys.ini); --key K gives another.");

// The case file as read once: the loaded state, the extra stream's result from readCaseFile, and
// the file's named streams rebuilt from the same bytes. show uses all three, value only the state.
struct LoadedCase {
    CaseState data;
    ReadCaseResult extra;
    NamedStreams streams;
};

// readCaseFile hands back the raw bytes it read, so NamedStreams is filled from those bytes and
// the file is not opened twice. AfterCaseLoaded runs last, on the state only, and only after the
// read succeeded. On false, *message comes from readCaseFile and *loaded may be partly filled, so
// callers must not use it.
bool loadCase(const QString& path, const QString& key, LoadedCase* loaded, QString* message)
{
    QByteArray bytes;
    if (!readCaseFile(path, key, false, loaded->data, &loaded->extra, message, &bytes)) {
        return false;
    }
    // The streams get the same key the case was read with, before their bytes are loaded.
    loaded->streams.Key = key;
    loaded->streams.LoadFromBytes(bytes);
    AfterCaseLoaded(loaded->data);
    return true;
}

// Keeps only the "key :value" lines of the case text. A line such as "aiPrice :100" passes, while
// a line without " :" or one starting with "Zapa" is dropped.
bool isValueLine(const QString& line)
{
    return line.contains(QStringLiteral(" :")) && !line.startsWith(QStringLiteral("Zapa"));
}

// Output order: the filtered case text lines, the whole question when it has line breaks, the
// extra stream's values, then one line per other stream with its size in bytes. Always returns
// kOk.
int show(const LoadedCase& c)
{
    QStringList lines = CaseTextLines(c.data, StoredResultsOf(c.data));
    // Written with " :" so that isValueLine keeps it like the other value lines.
    lines[0] = QStringLiteral("aiVERSION :") + c.data.aiVERSION.str(); // the file's own layout version
    for (const QString& line : lines) {
        if (isValueLine(line)) {
            out(line);
        }
    }
    // The question as typed, when it runs over several lines.
    if (c.data.Question.aiVopros.contains(u'\n')) {
        // Line breaks become the two characters "\n", so the whole question stays on one output
        // line: "a", a break and "b" print as "aiVopros (whole) :a\nb".
        out(QStringLiteral("aiVopros (whole) :") +
            QString(c.data.Question.aiVopros).replace(u'\n', QStringLiteral("\\n")));
    }
    // The values the case text has no line for, as the extra stream keeps them.
    for (const QString& line : CaseExtraLines(c.data)) {
        out(line);
    }
    // The case text stream is skipped because its values were already printed above as lines.
    for (const QString& name : c.streams.Names()) {
        if (name != QString::fromLatin1(kStreamCaseText)) {
            out(QStringLiteral("stream %1: %2 bytes").arg(name).arg(c.streams.StreamSize(name)));
        }
    }
    return kOk;
}

// Extended is cast to double before FormatReal, so the printout carries at most a double's
// precision.
QString number(Extended x)
{
    return FormatReal(static_cast<double>(x));
}

// MarketValueOf runs once, and every figure is printed from its result or from the stored question
// record. The loss-of-value block is added only when aiN_Vopr is not zero. Always returns kOk.
int value(const LoadedCase& loaded)
{
    const CaseState& c = loaded.data;
    const QuestionRecord& v = c.Question;
    // The valuation the calculation window, the conclusion and the template report print.
    const MarketValueResult value = MarketValueOf(c);
    const SsrInputs& in = value.in.ssr;
    // Both new-price formulas take their base from in.newPrice, and every other formula takes
    // in.usedPrice. So "price, грн" shows the base the formula actually used, while "price" is the
    // stored aiPrice in the currency the case names.
    const bool newPrice = in.formula == kFormulaNewPrice || in.formula == kFormulaAnalogNew;
    const Extended base = newPrice ? in.newPrice : in.usedPrice;

    out(QStringLiteral("formula: %1 (%2)").arg(v.aiForm).arg(FormulaCaption(v.aiForm)));
    out(QStringLiteral("price: %1").arg(number(v.aiPrice)));
    out(QStringLiteral("currency: %1").arg(v.aiValuta));
    out(QStringLiteral("price, грн: %1").arg(number(base)));
    // Printed only when the offers' price was taken and the formula is kFormulaUsedPrice. The
    // count of offers is recomputed through OfferPriceOf instead of being read from the case.
    if (c.Offers.priceTaken && in.formula == kFormulaUsedPrice) {
        out(QStringLiteral("price source: offers (%1 counted)").arg(OfferPriceOf(c).count));
    }
    out(QStringLiteral("Г: %1").arg(number(in.g)));
    out(QStringLiteral("Кз: %1").arg(number(in.kz)));
    out(QStringLiteral("К: %1").arg(number(in.k)));
    out(QStringLiteral("М: %1").arg(number(in.m)));
    out(QStringLiteral("Гк: %1").arg(number(value.in.gk)));
    out(QStringLiteral("Дз: %1").arg(number(value.in.ds)));
    out(QStringLiteral("Св1: %1").arg(number(value.in.sv1)));
    // Св2 comes from the stored question record, not from the computed inputs as its neighbours
    // do.
    out(QStringLiteral("Св2: %1").arg(number(v.aiSv2)));
    out(QStringLiteral("Свр: %1").arg(number(value.in.svr)));
    out(QStringLiteral("ВТВ: %1").arg(number(value.in.vtv)));
    // The three results are printed with two decimals through Fixed2, while the inputs above use
    // FormatReal.
    out(QStringLiteral("Сср: %1").arg(Fixed2(value.ssr)));
    out(QStringLiteral("Сдод: %1").arg(Fixed2(value.sdod)));
    out(QStringLiteral("С: %1").arg(Fixed2(value.c)));
    if (v.aiN_Vopr != 0) {
        // The loss of value as the window, the conclusion and the template print it (the months by the vehicle's
        // dates unless typed).
        const LossOfValueInputs lv = LossOfValueInputsOf(c);
        // The result is computed from the same inputs that the next lines print, so inputs and
        // results always match.
        const LossOfValueResult r = LossOfValue(lv);
        out(QStringLiteral("С (УТС): %1").arg(number(lv.c)));
        out(QStringLiteral("Свр (УТС): %1").arg(number(lv.svr)));
        out(QStringLiteral("Ср: %1").arg(number(lv.sr)));
        out(QStringLiteral("Сд·(1-Итс/100): %1").arg(number(lv.sdWear)));
        out(QStringLiteral("См: %1").arg(number(lv.sm)));
        out(QStringLiteral("months: %1").arg(number(lv.months)));
        out(QStringLiteral("A: %1").arg(RatioText(r.a)));
        out(QStringLiteral("B: %1").arg(RatioText(r.b)));
        out(QStringLiteral("Х: %1").arg(FormatFixed(r.x, 3)));
        out(QStringLiteral("УТС: %1").arg(Fixed2(r.uts)));
    }
    return kOk;
}

} // namespace

// Order matters: help is checked first, then the sub-command is taken off, then the key options
// are removed from args before any sub-command sees them. An unreadable key fails every
// sub-command. question runs before the program's keys are loaded. All other sub-commands use
// --key when given, else the program's case key.
int runCase(QStringList args)
{
    // --help or -h anywhere in the arguments, even after the sub-command, prints the help instead
    // of running anything.
    if (args.isEmpty() || args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        (args.isEmpty() ? err : out)(kCaseHelp);
        return args.isEmpty() ? kUsage : kOk;
    }
    const QString sub = args.takeFirst();
    KeyOptions keys;
    QString message;
    if (!takeKeyOptions(args, &keys, &message)) {
        return usage(QStringLiteral("case"), message);
    }
    // A --key that could not be read stops the run with its own message.
    if (!keys.unreadable.isEmpty()) {
        return failed(keys.unreadable);
    }
    if (sub == u"question") {
        // The key of the program folder --data names, unless given.
        return runCaseQuestion(args, keys.key.value_or(QString()));
    }
    QString key;
    if (keys.key) {
        key = *keys.key;
    } else {
        ContainerKeySet programKeys;
        // When the program's keys fail to load, every sub-command but question fails here.
        if (!ContainerKeys::loadAll(&programKeys, &message)) {
            return failed(message);
        }
        key = programKeys.cases;
    }
    if (sub == u"show" || sub == u"value") {
        // Exactly one argument that is not an option: "case show a b" and "case show --x" are both
        // usage errors.
        if (args.size() != 1 || args[0].startsWith(u'-')) {
            return usage(QStringLiteral("case"), QStringLiteral("expected FILE.exp"));
        }
        LoadedCase loaded;
        if (!loadCase(args[0], key, &loaded, &message)) {
            return failed(message);
        }
        return sub == u"show" ? show(loaded) : value(loaded);
    }
    if (sub == u"report") {
        return runCaseReport(args, key);
    }
    if (sub == u"photos") {
        return runCasePhotos(args, key);
    }
    if (sub == u"offers") {
        return runCaseOffers(args, key);
    }
    if (sub == u"rebuild") {
        return runCaseRebuild(args, key);
    }
    if (sub == u"issue") {
        return runCaseIssue(args, key);
    }
    if (sub == u"history") {
        return runCaseHistory(args, key);
    }
    if (sub == u"reopen") {
        return runCaseReopen(args, key);
    }
    // Also reached when the sub-command name matches no branch because of a typo or a different
    // letter case.
    return usage(QStringLiteral("case"), QStringLiteral("unknown subcommand '%1'").arg(sub));
}

} // namespace qvx::cli
