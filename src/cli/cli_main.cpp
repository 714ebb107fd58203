// quorvex-cli: the command-line tool over the program's core (containers, reference data).
#include "cli/cli_common.h"

#include <QCoreApplication>

using namespace qvx::cli;

namespace {

void printHelp(bool onError)
{
    (onError ? err : out)(
        QStringLiteral("Usage: quorvex-cli COMMAND [ARGS]\n"
                       "\n"
                       "Commands:\n"
                       "  pack DIR OUT        pack each file of DIR into the container OUT\n"
                       "  unpack FILE DIR     write each stream of the container FILE into DIR\n"
                       "  list FILE           list the streams of the container FILE with their sizes\n"
                       "  build-data MANIFEST DIR\n"
                       "                      pack readable reference data into a program folder\n"
                       "  convert IN OUT      read the RTF document IN and write it as RTF, text or PDF\n"
                       "  case show|value|report|question FILE.exp\n"
                       "                      a case file's values, its valuation, its conclusion, question 1\n"
                       "  bulletin [OPTIONS]  the bulletin's categories, makes, models and prices, or --new\n"
                       "  vehicle life|vin|displacement|take ...\n"
                       "                      the service life, the VIN's year, the displacement, the\n"
                       "                      take-over of a bulletin choice\n"
                       "  coeff g|gk|mileage-norm [OPTIONS]\n"
                       "                      a coefficient (Г, Гк, normative mileage) as its dialog computes it\n"
                       "  experts [OPTIONS]   the listed experts, or the paragraph about one or two of them\n"
                       "  literature [OPTIONS]\n"
                       "                      the literature list with its ticks and mask\n"
                       "  calc [--lang ru|uk] EXPRESSION...\n"
                       "                      evaluate a line as the calculator does\n"
                       "\n"
                       "'quorvex-cli COMMAND --help' tells more. Exit status: 0 done, 1 a file could not be\n"
                       "read or written, 2 wrong usage."));
}

} // namespace

int main(int argc, char** argv)
{
    const std::unique_ptr<QCoreApplication> app = createApplication(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty()) {
        printHelp(true);
        return kUsage;
    }
    const QString command = args.takeFirst();
    if (command == u"--help" || command == u"-h" || command == u"help") {
        printHelp(false);
        return kOk;
    }
    if (command == u"pack") {
        return runPack(args);
    }
    if (command == u"unpack") {
        return runUnpack(args);
    }
    if (command == u"list") {
        return runList(args);
    }
    if (command == u"build-data") {
        return runBuildData(args);
    }
    if (command == u"convert") {
        return runConvert(args);
    }
    if (command == u"case") {
        return runCase(args);
    }
    if (command == u"bulletin") {
        return runBulletin(args);
    }
    if (command == u"vehicle") {
        return runVehicle(args);
    }
    if (command == u"coeff") {
        return runCoeff(args);
    }
    if (command == u"experts") {
        return runExperts(args);
    }
    if (command == u"literature") {
        return runLiterature(args);
    }
    if (command == u"calc") {
        return runCalc(args);
    }
    err(QStringLiteral("quorvex-cli: unknown command '%1'").arg(command));
    err(QStringLiteral("Try 'quorvex-cli --help'."));
    return kUsage;
}
