// quorvex-cli: the command-line tool over the program's core (containers, reference data).
#include "cli/cli_common.h"

#include <QCoreApplication>
#include <QStringView>

#include <new>

using namespace qvx::cli;

namespace {

// One command of the tool: its name, what the usage text shows after the name and as its summary, and the
// function that runs it with the arguments after the name.
struct Command {
    QStringView name;
    QStringView arguments;
    QStringView summary; // a line break goes on under the first line
    int (*run)(QStringList args);
};

// Every command, in the order the usage text lists them.
constexpr Command kCommands[] = {
    {u"pack", u"DIR OUT", u"pack each file of DIR into the container OUT", runPack},
    {u"unpack", u"FILE DIR", u"write each stream of the container FILE into DIR", runUnpack},
    {u"list", u"FILE", u"list the streams of the container FILE with their sizes", runList},
    {u"build-data", u"MANIFEST DIR", u"pack readable reference data into a program folder", runBuildData},
    {u"convert", u"IN OUT", u"read the RTF document IN and write it as RTF, text or PDF", runConvert},
    {u"case", u"show|value|report|question|photos|offers|issue|history FILE.exp",
     u"a case file's values, its valuation, its conclusion, question 1,\nits photographs, its offers for sale, issuing "
     u"and its versions",
     runCase},
    {u"bulletin", u"[OPTIONS]", u"the bulletin's categories, makes, models and prices, or --new", runBulletin},
    {u"vehicle", u"life|vin|displacement|take ...",
     u"the service life, the VIN's year, the displacement, the\ntake-over of a bulletin choice", runVehicle},
    {u"coeff", u"g|gk|mileage-norm [OPTIONS]", u"a coefficient (Г, Гк, normative mileage) as its dialog computes it",
     runCoeff},
    {u"experts", u"[OPTIONS]", u"the listed experts, or the paragraph about one or two of them", runExperts},
    {u"literature", u"[OPTIONS]", u"the literature list with its ticks and mask", runLiterature},
    {u"calc", u"[--lang ru|uk] EXPRESSION...", u"evaluate a line as the calculator does", runCalc},
    {u"spell", u"FILE.rtf|FILE.exp [--lang ru|uk]", u"the unknown words of a document or of a case file's conclusion",
     runSpell},
    {u"archive", u"index|search|register ...",
     u"the case archive: index folders of case files, search it,\nwrite the register of conclusions", runArchive},
    {u"offers", u"search ...", u"the offers for sale of earlier cases in the archive (the price record)", runOffers},
    {u"verify", u"FILE.pdf [--case CASE.exp]", u"whether an issued conclusion's PDF is intact", runVerify},
    {u"sign", u"FILE.pdf --p12 FILE --password-file F [--tsa URL]", u"sign a PDF (PAdES) and write its .p7s beside it",
     runSign},
};

// The usage text lists each command indented by two, its summary in a column of its own: beside a short
// synopsis, else on the next line.
constexpr qsizetype kIndent = 2;
constexpr qsizetype kSynopsisWidth = 20;

QString usageText()
{
    const QString summaryIndent(kIndent + kSynopsisWidth, u' ');
    QString text = QStringLiteral("Usage: quorvex-cli COMMAND [ARGS]\n"
                                  "\n"
                                  "Commands:\n");
    for (const Command& c : kCommands) {
        QString synopsis = c.name.toString();
        if (!c.arguments.isEmpty()) {
            synopsis += QLatin1Char(' ');
            synopsis += c.arguments;
        }
        text += QString(kIndent, u' ');
        // At least two blanks between the synopsis and its summary.
        if (synopsis.size() <= kSynopsisWidth - 2) {
            text += synopsis.leftJustified(kSynopsisWidth);
        } else {
            text += synopsis + QLatin1Char('\n') + summaryIndent;
        }
        text += c.summary.toString().replace(u'\n', QLatin1Char('\n') + summaryIndent) + QLatin1Char('\n');
    }
    text += QStringLiteral("\n"
                           "'quorvex-cli COMMAND --help' tells more. Exit status: 0 done, 1 a file could not be\n"
                           "read or written, 2 wrong usage.");
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    const std::unique_ptr<QCoreApplication> app = createApplication(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty()) {
        err(usageText());
        return kUsage;
    }
    const QString command = args.takeFirst();
    if (command == u"--help" || command == u"-h" || command == u"help") {
        out(usageText());
        return kOk;
    }
    for (const Command& c : kCommands) {
        if (command == c.name) {
            try {
                return c.run(args);
            } catch (const std::bad_alloc&) {
                // Whatever the command was reading or building did not fit: a message, not an abort.
                return failed(QCoreApplication::translate("Cli", "Недостаточно памяти для этой команды."));
            }
        }
    }
    err(QStringLiteral("quorvex-cli: unknown command '%1'").arg(command));
    err(QStringLiteral("Try 'quorvex-cli --help'."));
    return kUsage;
}
