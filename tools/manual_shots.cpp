// The pictures of the user's manual, made from the real windows: each window the manual shows is opened on a demo
// program folder with a sample case and drawn into a PNG; with --captions the windows' captions are listed instead,
// for checking the manual's wording against the interface. Run by scripts/manual-screenshots; never installed.
#include "app/forms/help_window.h"
#include "app/forms/main_window.h"
#include "app/startup_data.h"
#include "bulletin/forms/bulletin_browser.h"
#include "bulletin/forms/equipment_dialog.h"
#include "editor/forms/document_editor.h"
#include "platform/program_paths.h"
#include "reference/run_state.h"
#include "report/forms/document_parameters_dialog.h"
#include "report/forms/introduction_dialog.h"
#include "support/opened_window.h"
#include "support/demo_cases.h"
#include "support/step_run.h"
#include "support/test_seams.h"
#include "support/test_support.h"
#include "valuation/forms/increase_decrease_dialog.h"
#include "valuation/forms/inspection_dialog.h"
#include "valuation/forms/market_value_dialog.h"
#include "valuation/forms/mileage_correction_dialog.h"
#include "valuation/forms/percentage_indicator_dialog.h"
#include "valuation/forms/reduction_coefficient_dialog.h"
#include "valuation/forms/sale_offers_dialog.h"
#include "valuation/forms/vehicle_data_dialog.h"
#include "widgets/action_icons.h"
#include "widgets/file_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QTabWidget>
#include <QTest>

#include <cstdio>
#include <functional>
#include <memory>

using namespace qvx;
using test::MainWindowOwner;
using test::Opened;
using test::own;

namespace {

// One picture: its file's stem, whether its window reads the bulletin, how it is opened.
struct Shot {
    // File name without extension: the picture is written as out/<stem>.png, and the stem also
    // begins every caption line and error message for this shot.
    const char* stem;
    // Passed to test::LoadReference, so only the shots marked true load the bulletin along with
    // the rest of the reference data.
    bool needsBulletin;
    // Called once per shot with a fresh run. It fills run.Case as the window needs and returns the
    // window together with whatever keeps it alive; main then shows it and waits for it.
    std::function<Opened(test::StepRun&)> open;
};

// make is called only once. With ukr set, the demo case goes through InUkrainian before its data
// is taken, so the window's contents match the language of the program folder.
CaseState sample(bool ukr, DemoCase (*make)())
{
    return ukr ? InUkrainian(make()).data : make().data;
}

// A few offers of the sample car's model and year, as an appraiser notes them from the ads.
SaleOffers sampleOffers(double valued)
{
    // Each offer is dated daysBefore earlier than the valuation date. With a valuation date of D,
    // the five rows are dated D-12, D-20, D-31, D-45 and D-60, so every offer precedes the
    // valuation.
    SaleOffers offers;
    const struct {
        const char* source;
        const char* reference;
        int daysBefore;
        double price;
        double mileage;
    } rows[] = {
        {"auto.example", "https://auto.example/ad/120553", 12, 10400, 88},
        {"auto.example", "https://auto.example/ad/120871", 20, 9800, 104},
        {"market.example", "№ 5521", 31, 10950, 76},
        {"market.example", "№ 5684", 45, 9500, 121},
        {"dealer.example", "склад 17", 60, 12900, 64},
    };
    // Source and reference are copied as written; the date, price and mileage come from the row,
    // and the currency and year are the same for every offer.
    for (const auto& r : rows) {
        SaleOffer o;
        o.source = QString::fromLatin1(r.source);
        o.reference = QString::fromUtf8(r.reference);
        o.date = valued - r.daysBefore;
        o.price = r.price;
        o.currency = 1;
        o.year = 2006;
        o.mileage = r.mileage;
        offers.items << o;
    }
    return offers;
}

// Built on the first call and kept for the whole run; the order of this list is the order in which
// pictures are written and captions printed.
const QList<Shot>& shots()
{
    static const QList<Shot> list{
        {"main-window", false,
         [](test::StepRun& run) {
             // The owner is shared through Opened, so the run and the main window outlive this
             // lambda. run must be set before the window is built, because the window is given a
             // reference to *owner->run.
             auto owner = std::make_shared<MainWindowOwner>();
             owner->run = test::WholeRun(run);
             owner->window = std::make_unique<MainWindow>(*owner->run);
             // The main window's fixed size sets the picture's size. Pending show and resize
             // events are handled before the case file is loaded into the window.
             owner->window->resize(1240, 700);
             owner->window->show();
             QApplication::processEvents();
             // Resolved against the program root that main set with ProgramPaths::setRoots, so the
             // case comes from the demo folder given by --program.
             owner->window->loadCaseFile(ProgramPaths::resolve(QStringLiteral("ARC/market-value.exp")));
             // The status line would name the folder of this build.
             owner->window->showStatus(QString());
             return Opened{owner, owner->window.get()};
         }},
        {"vehicle-data", false,
         [](test::StepRun& run) {
             // run is new for each shot, so every dialog starts from an untouched copy of the
             // sample case and not from one changed by an earlier shot.
             run.Case = sample(run.Settings.Ukr, DemoMarketValueCase);
             return own(new VehicleDataDialog(run.Case, run.Reference, run.Settings));
         }},
        {"inspection", false,
         [](test::StepRun& run) {
             run.Case = sample(run.Settings.Ukr, DemoMarketValueCase);
             return own(new InspectionDialog(run.Case, run.Reference, run.Settings));
         }},
        {"introduction", false,
         [](test::StepRun& run) {
             run.Case = sample(run.Settings.Ukr, DemoMarketValueCase);
             return own(new IntroductionDialog(run.Case, run.Reference, run.Settings));
         }},
        {"bulletin-browser", true,
         [](test::StepRun& run) {
             run.Case = sample(run.Settings.Ukr, DemoMarketValueCase);
             return own(new BulletinBrowser(run.Case, run.Reference, run.Settings));
         }},
        {"equipment", true,
         [](test::StepRun& run) {
             run.Case = sample(run.Settings.Ukr, DemoMarketValueCase);
             const EquipmentRequest request{QStringLiteral("ВАЗ"), QStringLiteral("2111"), 5000, 2010, 3};
             return own(new EquipmentDialog(run.Case, run.Reference, run.Settings, request));
         }},
        {"market-value", false,
         [](test::StepRun& run) {
             run.Case = sample(run.Settings.Ukr, DemoMarketValueCase);
             return own(new MarketValueDialog(run.Case, run.Reference, run.Settings));
         }},
        {"loss-of-value", false,
         [](test::StepRun& run) {
             // The same market-value dialog, opened on the loss-of-value demo case instead, gives
             // its own picture.
             run.Case = sample(run.Settings.Ukr, DemoLossOfValueCase);
             return own(new MarketValueDialog(run.Case, run.Reference, run.Settings));
         }},
        {"sale-offers", false,
         [](test::StepRun& run) {
             run.Case = sample(run.Settings.Ukr, DemoMarketValueCase);
             // Offers are added after the case is chosen, because their dates are counted back
             // from that case's valuation date.
             run.Case.Offers = sampleOffers(run.Case.Sources.ValuationDate);
             // Unlike the other dialogs, this one is given only the case, with no reference data
             // or settings.
             return own(new SaleOffersDialog(run.Case));
         }},
        {"percentage-indicator", false,
         [](test::StepRun& run) {
             run.Case = sample(run.Settings.Ukr, DemoMarketValueCase);
             return own(new PercentageIndicatorDialog(run.Case, run.Reference, run.Settings));
         }},
        {"mileage-correction", false,
         [](test::StepRun& run) {
             run.Case = sample(run.Settings.Ukr, DemoMarketValueCase);
             return own(new MileageCorrectionDialog(run.Case, run.Reference, run.Settings));
         }},
        {"reduction-coefficient", false,
         [](test::StepRun& run) {
             run.Case = sample(run.Settings.Ukr, DemoMarketValueCase);
             return own(new ReductionCoefficientDialog(run.Case, run.Reference, run.Settings));
         }},
        {"increase-decrease", false,
         [](test::StepRun& run) {
             run.Case = sample(run.Settings.Ukr, DemoMarketValueCase);
             return own(new IncreaseDecreaseDialog(run.Case, run.Reference, run.Settings));
         }},
        {"document-parameters", false,
         [](test::StepRun& run) {
             run.Case = sample(run.Settings.Ukr, DemoMarketValueCase);
             // Given the case and settings but not the reference data.
             return own(new DocumentParametersDialog(run.Case, run.Settings));
         }},
        {"help-window", false,
         [](test::StepRun& run) {
             // The help window is built from the language alone, not from the run. It is sized and
             // shown here before a section is opened; main shows it again and waits for it like
             // the others.
             auto* help = new HelpWindow(run.Settings.Ukr);
             help->resize(1020, 640);
             help->show();
             // A page whose picture is not the manual's window itself, so that the picture settles.
             help->showSection({QStringLiteral("vehicle.md"), QStringLiteral("vehicle-data")});
             return own(help);
         }},
    };
    return list;
}

// The captions a user reads in a window: its title, labels, buttons, group boxes, tabs and hints.
void printCaptions(const char* stem, QWidget* window)
{
    // Writes one tab-separated line: stem, object name, and the text with newlines turned into
    // spaces, so a label "Price\nUAH" prints as "Price UAH". Text that is empty or only whitespace
    // prints nothing.
    const auto line = [stem](const QObject* o, const QString& text) {
        if (!text.trimmed().isEmpty()) {
            std::printf("%s\t%s\t%s\n", stem, qPrintable(o->objectName()),
                        qPrintable(QString(text).replace(u'\n', u' ')));
        }
    };
    line(window, window->windowTitle());
    // findChildren searches all descendants. Widgets hidden within the window are skipped, so
    // labels on a tab page that is not current are left out, while the tab texts themselves are
    // still printed.
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window)) {
            continue;
        }
        if (auto* l = qobject_cast<QLabel*>(w)) {
            line(w, l->text());
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            line(w, b->text());
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            line(w, g->title());
        } else if (auto* t = qobject_cast<QTabWidget*>(w)) {
            for (int i = 0; i < t->count(); ++i) {
                line(w, t->tabText(i));
            }
        }
        // The tooltip is printed for every visible widget, including widgets that are none of the
        // kinds above.
        line(w, w->toolTip());
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvex"));
    InstallIconTheme();
    // A caret that blinks would be caught on or off: it stays on.
    QApplication::setCursorFlashTime(0);
    const QStringList args = QApplication::arguments();
    // Returns the argument that follows the option. If the option is missing or is the last
    // argument, the result is empty, and the check below then treats the option as not given.
    const auto value = [&args](const QString& option) {
        const qsizetype at = args.indexOf(option);
        return at >= 0 && at + 1 < args.size() ? args[at + 1] : QString();
    };
    const QString program = value(QStringLiteral("--program"));
    const QString out = value(QStringLiteral("--out"));
    const bool ukr = args.contains(QStringLiteral("--ukr"));
    const bool captions = args.contains(QStringLiteral("--captions"));
    // --captions needs no output folder. A missing --program, or neither --out nor --captions,
    // ends the run with exit code 2.
    if (program.isEmpty() || (out.isEmpty() && !captions)) {
        std::fprintf(stderr, "usage: qvx_manual_shots --program DIR [--ukr] (--out DIR | --captions)\n");
        return 2;
    }
    // The user's folder has a fixed name, which the manual's window shows: the pictures of a run are those of the
    // run before when the windows did not change.
    QDir user(QDir::temp().filePath(QStringLiteral("Quorvex-manual")));
    // Removed and created again, so each run starts with no user data left over from an earlier
    // run.
    user.removeRecursively();
    QDir().mkpath(user.path());
    // The roots must be set before any settings or reference data are loaded in the loop, because
    // both are read through ProgramPaths.
    ProgramPaths::setRoots(program, user.path());
    const test::MessageLanguage language(ukr);
    // Every message box is answered with Ok, and every file dialog returns an empty path, so no
    // window waits for a user during the run.
    test::answerWith(QMessageBox::Ok);
    FileDialogs::setAnswerer(
        [](FileDialogs::Mode, const QString&, const QString&, const QString&) { return QString(); });
    if (!out.isEmpty()) {
        QDir().mkpath(out);
    }
    // Counts only pictures that could not be saved; when captions are being printed it stays zero.
    int failed = 0;
    for (const Shot& shot : shots()) {
        test::StepRun run;
        QString error;
        // Settings that fail to load stop the whole run with exit code 1, since no window could be
        // opened without them.
        if (!LoadRunSettings(run.Settings, &error)) {
            std::fprintf(stderr, "%s: %s\n", shot.stem, qPrintable(error));
            return 1;
        }
        // Only the first reference message is printed, and the shot goes on regardless.
        if (const QList<StartupMessage> messages = test::LoadReference(run, shot.needsBulletin); !messages.isEmpty()) {
            std::fprintf(stderr, "%s: %s\n", shot.stem, qPrintable(messages.first().text));
        }
        // The language comes from the loaded settings, so a program folder in the other language
        // stops the run rather than producing pictures in the wrong language.
        if (run.Settings.Ukr != ukr) {
            std::fprintf(stderr, "the program folder %s is not of the language asked for\n", qPrintable(program));
            return 1;
        }
        const Opened opened = shot.open(run);
        opened.window->show();
        // A window that is not exposed is only reported; the shot still goes on to its captions or
        // picture.
        if (!QTest::qWaitForWindowExposed(opened.window)) {
            std::fprintf(stderr, "%s: the window was not shown\n", shot.stem);
        }
        // Gives the window 50 ms to handle pending events after it is exposed, before its captions
        // or picture are taken.
        QTest::qWait(50);
        if (captions) {
            printCaptions(shot.stem, opened.window);
            continue;
        }
        const QString file = QDir(out).filePath(QString::fromLatin1(shot.stem) + QStringLiteral(".png"));
        // Pictures of windows are flat colours and text: 256 colours without dithering keep them sharp and a
        // quarter of their size, PNG at its strongest compression smaller still.
        const QImage image = opened.window->grab().toImage().convertToFormat(QImage::Format_Indexed8,
                                                                             Qt::ThresholdDither | Qt::AvoidDither);
        if (!image.save(file, "PNG", 0)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            ++failed;
            continue;
        }
        // One line per written picture: its path and its size in pixels.
        std::printf("%s %dx%d\n", qPrintable(file), image.width(), image.height());
    }
    // The test seams are reset before the user folder is removed. The exit code is 1 if any
    // picture failed to save, otherwise 0.
    test::ResetTestSeams();
    user.removeRecursively();
    return failed ? 1 : 0;
}
