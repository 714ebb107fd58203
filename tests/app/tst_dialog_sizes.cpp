// Every window of the program on a laptop screen: each dialog, in Russian and in Ukrainian with the program folders'
// real reference data, fits 1366×720 (a 1366×768 screen less its taskbar) with its frame and shows every caption whole.
#include "app/forms/help_window.h"
#include "app/forms/main_window.h"
#include "report/forms/literature_item_dialog.h"
#include "valuation/forms/displacement_by_bore_dialog.h"
#include "valuation/forms/displacement_by_measurement_dialog.h"
#include "valuation/forms/displacement_by_model_dialog.h"
#include "valuation/forms/displacement_document_dialog.h"
#include "valuation/forms/parts_list_dialog.h"
#include "valuation/forms/sale_offers_dialog.h"
#include "valuation/forms/vehicle_data_dialog.h"
#include "editor/forms/merge_conflicts_dialog.h"
#include "editor/forms/report_styles_dialog.h"
#include "issue/forms/issue_dialog.h"
#include "app/forms/splash_window.h"
#include "app/startup_data.h"
#include "archive/forms/archive_location_dialog.h"
#include "archive/forms/archive_offers_dialog.h"
#include "archive/forms/archive_window.h"
#include "bulletin/forms/equipment_dialog.h"
#include "bulletin/forms/bulletin_browser.h"
#include "bulletin/forms/modification_options_dialog.h"
#include "bulletin/forms/variants_dialog.h"
#include "bulletin/forms/new_vehicles_dialog.h"
#include "bulletin/forms/present_options_dialog.h"
#include "bulletin/forms/currency_rates_dialog.h"
#include "calculator/forms/calculator_dialog.h"
#include "case/forms/case_text_dialog.h"
#include "document/page_painter.h"
#include "editor/forms/document_editor.h"
#include "editor/forms/editor_search.h"
#include "editor/forms/editor_spelling.h"
#include "editor/forms/find_dialog.h"
#include "editor/forms/replace_dialog.h"
#include "editor/forms/insert_table_dialog.h"
#include "issue/forms/issue_dialog.h"
#include "issue/forms/issue_history_dialog.h"
#include "editor/forms/letterhead_editor.h"
#include "editor/forms/photo_table_dialog.h"
#include "editor/forms/print_preview_dialog.h"
#include "editor/forms/spelling_dialog.h"
#include "editor/forms/symbol_dialog.h"
#include "language/forms/dictionary_editor.h"
#include "platform/program_paths.h"
#include "report/forms/experts_dialog.h"
#include "report/forms/document_parameters_dialog.h"
#include "report/forms/introduction_dialog.h"
#include "report/forms/snippet_notebook_dialog.h"
#include "report/forms/question_dialog.h"
#include "report/forms/research_part_dialog.h"
#include "support/controls.h"
#include "support/step_run.h"
#include "valuation/forms/year_by_document_dialog.h"
#include "valuation/forms/year_by_program_dialog.h"
#include "valuation/forms/year_by_registration_dialog.h"
#include "valuation/market_value.h"
#include "support/demo_cases.h"
#include "support/test_seams.h"
#include "support/test_support.h"
#include "text/dates.h"
#include "valuation/forms/increase_decrease_dialog.h"
#include "valuation/forms/percentage_indicator_dialog.h"
#include "valuation/forms/mileage_correction_dialog.h"
#include "valuation/forms/own_category_dialog.h"
#include "valuation/forms/reduction_coefficient_dialog.h"
#include "valuation/forms/displacement_dialog.h"
#include "valuation/forms/inspection_dialog.h"
#include "valuation/forms/market_value_dialog.h"
#include "valuation/forms/used_price_analog_dialog.h"
#include "valuation/forms/new_price_analog_dialog.h"
#include "valuation/forms/replaced_parts_dialog.h"
#include "valuation/forms/manufacture_year_dialog.h"
#include "valuation/identification.h"
#include "widgets/file_dialog.h"
#include "widgets/message_box.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QHeaderView>
#include <QTableView>
#include <QTreeView>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QMenu>
#include <QTabWidget>
#include <QRegularExpression>
#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QRadioButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

using namespace qvx;

namespace {

// The screen a window must fit: 1366×768 less a taskbar of 48 pixels.
constexpr QSize kLaptop(1366, 720);
// The offscreen platform draws no title bar; a window manager adds one and thin borders.
constexpr QMargins kDecoration(4, 32, 4, 4);

// What a row of the table opens: the window to judge and whatever owns it.
struct Opened {
    std::shared_ptr<QObject> owner;
    QWidget* window = nullptr;
};

// What the dialogs read: the run of a program folder, and the styles of the options dialog and the editor.
struct Env {
    test::StepRun& run;
    StyleCatalogue& catalogue;
};

// The main window with the run it works on, deleted in that order.
struct MainWindowOwner : QObject {
    std::unique_ptr<RunState> run;
    std::unique_ptr<MainWindow> window;
    ~MainWindowOwner() override { window.reset(); }
};

template <typename W> Opened own(W* window)
{
    return {std::shared_ptr<QObject>(window), window};
}

CaseState demoCase(bool ukr, DemoCase (*make)())
{
    return ukr ? InUkrainian(make()).data : make().data;
}

struct DialogRow {
    const char* name;
    bool needsBulletin;
    std::function<Opened(Env&)> open;
};

const QList<DialogRow>& dialogs()
{
    static const QList<DialogRow> rows{
        {"MainWindow", false,
         [](Env& e) {
             auto owner = std::make_shared<MainWindowOwner>();
             owner->run = test::WholeRun(e.run);
             owner->window = std::make_unique<MainWindow>(*owner->run);
             return Opened{owner, owner->window.get()};
         }},
        {"MarketValueDialog market", false,
         [](Env& e) {
             e.run.Case = demoCase(e.run.Settings.Ukr, DemoMarketValueCase);
             return own(new MarketValueDialog(e.run.Case, e.run.Reference, e.run.Settings));
         }},
        {"MarketValueDialog new vehicle", false,
         [](Env& e) {
             e.run.Case = demoCase(e.run.Settings.Ukr, DemoNewVehicleCase);
             return own(new MarketValueDialog(e.run.Case, e.run.Reference, e.run.Settings));
         }},
        {"MarketValueDialog loss of value", false,
         [](Env& e) {
             e.run.Case = demoCase(e.run.Settings.Ukr, DemoLossOfValueCase);
             return own(new MarketValueDialog(e.run.Case, e.run.Reference, e.run.Settings));
         }},
        {"ReplacedPartsDialog", false,
         [](Env&) {
             auto* d = new ReplacedPartsDialog(12.5);
             while (d->rowCount() < ReplacedPartsDialog::kMaxRows) {
                 d->addRow();
             }
             for (int n = 1; n <= d->rowCount(); ++n) {
                 test::control<QLineEdit>(d, QStringLiteral("edtPrice%1").arg(n))->setText(QStringLiteral("123456.78"));
                 test::control<QLineEdit>(d, QStringLiteral("edtUsed%1").arg(n))->setText(QStringLiteral("9876.5"));
                 test::control<QLineEdit>(d, QStringLiteral("edtNew%1").arg(n))->setText(QStringLiteral("12345.6"));
             }
             d->recount();
             return own(d);
         }},
        {"VehicleDataDialog", false,
         [](Env& e) {
             e.run.Case = demoCase(e.run.Settings.Ukr, DemoMarketValueCase);
             e.run.Case.Vehicle.aiVladel = QString(60, u'Ш');
             return own(new VehicleDataDialog(e.run.Case, e.run.Reference, e.run.Settings));
         }},
        {"IntroductionDialog", false,
         [](Env& e) {
             e.run.Case = demoCase(e.run.Settings.Ukr, DemoMarketValueCase);
             e.run.Case.Question.aiVopros = QString(400, u'В');
             return own(new IntroductionDialog(e.run.Case, e.run.Reference, e.run.Settings));
         }},
        {"QuestionDialog", false,
         [](Env& e) { return own(new QuestionDialog(e.run.Case, e.run.Reference, e.run.Settings)); }},
        {"LiteratureItemDialog", false,
         [](Env& e) { return own(new LiteratureItemDialog(QString(), e.run.Reference, e.run.Settings)); }},
        {"ExpertsDialog", false,
         [](Env& e) { return own(new ExpertsDialog(e.run.Case.Signers, e.run.Reference, e.run.Settings)); }},
        {"LetterheadEditor", false, [](Env& e) { return own(new LetterheadEditor(QByteArray(), e.run.Settings)); }},
        {"ManufactureYearDialog", false,
         [](Env& e) { return own(new ManufactureYearDialog(e.run.Case.Vehicle, e.run.Reference, e.run.Settings)); }},
        {"YearByRegistrationDialog", false,
         [](Env& e) { return own(new YearByRegistrationDialog(e.run.Case.Vehicle)); }},
        {"YearByProgramDialog", false, [](Env& e) { return own(new YearByProgramDialog(e.run.Case.Vehicle)); }},
        {"YearByDocumentDialog", false,
         [](Env& e) { return own(new YearByDocumentDialog(e.run.Case.Vehicle, e.run.Settings)); }},
        {"DisplacementDialog", false,
         [](Env& e) { return own(new DisplacementDialog(e.run.Case.Vehicle, e.run.Settings)); }},
        {"DisplacementByModelDialog", false,
         [](Env& e) {
             e.run.Case.Vehicle.aiEngineText = QStringLiteral("1.6 л / 75 кВт, 16 клапанов, распределенный впрыск");
             PrepareDisplacementModel(e.run.Case.Vehicle);
             return own(new DisplacementByModelDialog(e.run.Case.Vehicle, e.run.Settings));
         }},
        {"DisplacementByBoreDialog", false,
         [](Env& e) {
             auto* d = new DisplacementByBoreDialog(e.run.Case.Vehicle, e.run.Settings);
             test::control<QLineEdit>(d, "edtD")->setText(QStringLiteral("76"));
             test::control<QLineEdit>(d, "edtS")->setText(QStringLiteral("88"));
             test::control<QLineEdit>(d, "edtI")->setText(QStringLiteral("4"));
             d->calculate();
             return own(d);
         }},
        {"DisplacementByMeasurementDialog", false,
         [](Env& e) { return own(new DisplacementByMeasurementDialog(e.run.Case.Vehicle, e.run.Settings)); }},
        {"DisplacementDocumentDialog", false,
         [](Env& e) { return own(new DisplacementDocumentDialog(e.run.Case.Vehicle, e.run.Settings)); }},
        {"InspectionDialog", false,
         [](Env& e) {
             // The longest items of the lists shown.
             CaseState& c = e.run.Case;
             c.territo = e.run.Settings.Ukr ? QStringLiteral("на оглядовому майданчику")
                                            : QStringLiteral("на смотровой площадке");
             c.Osvech = e.run.Settings.Ukr ? QStringLiteral("штучному") : QStringLiteral("искусственном");
             c.Question.dateOsmotr = DaysFromDate(QDate(2011, 9, 28));
             return own(new InspectionDialog(c, e.run.Reference, e.run.Settings));
         }},
        {"CalculatorDialog", false,
         [](Env& e) {
             auto* d = new CalculatorDialog(e.run.Settings);
             test::control<QLineEdit>(d, "edtLine")->setText(QStringLiteral("ARSINH(NEG1E10)*(2+3)^2"));
             d->calculate();
             return own(d);
         }},
        {"SnippetNotebookDialog", false, [](Env& e) { return own(new SnippetNotebookDialog(e.run.Settings)); }},
        {"OwnCategoryDialog", false,
         [](Env& e) {
             e.run.Case.kat0i = QStringLiteral("сельскохозяйственный квадроцикл");
             return own(new OwnCategoryDialog(e.run.Case, e.run.Settings));
         }},
        {"PercentageIndicatorDialog", false,
         [](Env& e) {
             e.run.Case = demoCase(e.run.Settings.Ukr, DemoMarketValueCase);
             e.run.Case.Question.aiForm = 1;
             auto* d = new PercentageIndicatorDialog(e.run.Case, e.run.Reference, e.run.Settings);
             d->setWay(kWayAppendix5);
             return own(d);
         }},
        {"PercentageIndicatorDialog first year", false,
         [](Env& e) {
             e.run.Case = demoCase(e.run.Settings.Ukr, DemoNewVehicleCase);
             return own(new PercentageIndicatorDialog(e.run.Case, e.run.Reference, e.run.Settings));
         }},
        {"MileageCorrectionDialog", false,
         [](Env& e) {
             e.run.Case = demoCase(e.run.Settings.Ukr, DemoMarketValueCase);
             e.run.Case.Vehicle.aiKategoria = 3;
             return own(new MileageCorrectionDialog(e.run.Case, e.run.Reference, e.run.Settings));
         }},
        {"ReductionCoefficientDialog", false,
         [](Env& e) { return own(new ReductionCoefficientDialog(e.run.Case, e.run.Reference, e.run.Settings)); }},
        {"IncreaseDecreaseDialog", false,
         [](Env& e) {
             e.run.Case = demoCase(e.run.Settings.Ukr, DemoMarketValueCase);
             return own(new IncreaseDecreaseDialog(e.run.Case, e.run.Reference, e.run.Settings));
         }},
        {"PartsListDialog", false, [](Env&) { return own(new PartsListDialog({})); }},
        {"UsedPriceAnalogDialog", false,
         [](Env& e) { return own(new UsedPriceAnalogDialog(e.run.Case, e.run.Reference, e.run.Settings)); }},
        {"NewPriceAnalogDialog", false,
         [](Env& e) { return own(new NewPriceAnalogDialog(e.run.Case, e.run.Reference, e.run.Settings)); }},
        {"CurrencyRatesDialog", false,
         [](Env& e) { return own(new CurrencyRatesDialog(e.run.Case, e.run.Reference, e.run.Settings)); }},
        {"BulletinBrowser", true,
         [](Env& e) {
             e.run.Case = demoCase(e.run.Settings.Ukr, DemoMarketValueCase);
             return own(new BulletinBrowser(e.run.Case, e.run.Reference, e.run.Settings));
         }},
        {"NewVehiclesDialog", true,
         [](Env& e) {
             e.run.Case.Handover.NewVehicleMake = 3;
             e.run.Case.Handover.NewVehicleModel = 4;
             return own(new NewVehiclesDialog(e.run.Case, e.run.Reference, e.run.Settings));
         }},
        {"EquipmentDialog", true,
         [](Env& e) {
             e.run.Case.Sources.PresentOptions = {QStringLiteral("Кондиционер :   288 (нов. 650)")};
             const EquipmentRequest request{QStringLiteral("ВАЗ"), QStringLiteral("2111"), 5000, 2010, 3};
             auto* d = new EquipmentDialog(e.run.Case, e.run.Reference, e.run.Settings, request);
             test::control<QListWidget>(d, "lbxOptions")->setCurrentRow(1);
             return own(d);
         }},
        {"PresentOptionsDialog", false,
         [](Env&) {
             static QStringList options;
             options = {QStringLiteral("Кондиционер :   288 (нов. 650)"),
                        QStringLiteral("Окраска эмалью \"металлик\" :250  (5% от 5000)")};
             return own(new PresentOptionsDialog(options, 100));
         }},
        {"ModificationOptionsDialog", true,
         [](Env& e) {
             const PriceGroup group = e.run.Reference.Bulletin.groups().Passenger.value(5);
             const QString record = group.size() > 2 ? group[2] : QString();
             return own(new ModificationOptionsDialog(ModificationRows(record), e.run.Reference, e.run.Settings.Ukr));
         }},
        {"VariantsDialog", false,
         [](Env& e) {
             static QString remembered;
             const QList<VariantRow> rows = ReadVariantTable(QStringLiteral(
                 "Исполнение SE приведенные ценовые значения необходимо уменьшить на 5%. Исполнение SX приведенные "
                 "ценовые значения необходимо увеличить на 3.5%."));
             return own(new VariantsDialog(rows, remembered, e.run.Reference, e.run.Settings.Ukr));
         }},
        {"MergeConflictsDialog", false,
         [](Env& e) {
             const bool uk = e.run.Settings.Ukr;
             const QString text = (uk ? QStringLiteral("Ринкова вартість автомобіля становить 93936 грн. ")
                                      : QStringLiteral("Рыночная стоимость автомобиля составляет 93936 грн. "))
                                      .repeated(6);
             const QStringList changed =
                 uk ? QStringList{QStringLiteral("Колір: сірий → білий"), QStringLiteral("Ціна: 9500 → 10000")}
                    : QStringList{QStringLiteral("Цвет: серый → белый"), QStringLiteral("Цена: 9500 → 10000")};
             return own(new MergeConflictsDialog(
                 {{text, text + QStringLiteral("Правка."), text}, {text, text, text + QStringLiteral("Новое.")}},
                 changed));
         }},
        {"DocumentParametersDialog", false,
         [](Env& e) { return own(new DocumentParametersDialog(e.run.Case, e.run.Settings)); }},
        {"ResearchPartDialog", false,
         [](Env& e) {
             e.run.Case = demoCase(e.run.Settings.Ukr, DemoMarketValueCase);
             return own(new ResearchPartDialog(ResearchPartDialog::Start::Research, e.run.Case, e.run.Reference,
                                               e.run.Settings));
         }},
        {"ReportStylesDialog", false,
         [](Env& e) { return own(new ReportStylesDialog(e.catalogue, nullptr, e.run.Settings)); }},
        {"IssueDialog", false,
         [](Env& e) {
             // A later version (its mark shown), signing with a token whose module is not there.
             static IssuedVersion previous;
             previous.version = 1;
             previous.conclusionNumber = QStringLiteral("01/08-2024");
             previous.conclusionDate = 45500;
             const QStringList summary =
                 e.run.Settings.Ukr
                     ? QStringList{QStringLiteral("Висновок № 01/08-2024 від 30.07.2024, версія 2"),
                                   QStringLiteral("Експерти: Іваненко І. І.; Петренко П. П."),
                                   QStringLiteral("Файл: /home/expert/Документи/Висновки/01-08-2024 — видано "
                                                  "30.07.2024 (версія 2).pdf")}
                     : QStringList{QStringLiteral("Заключение № 01/08-2024 от 30.07.2024, версия 2"),
                                   QStringLiteral("Эксперты: Иванов И. И.; Петров П. П."),
                                   QStringLiteral("Файл: /home/expert/Документы/Заключения/01-08-2024 — выдано "
                                                  "30.07.2024 (версия 2).pdf")};
             auto* d = new IssueDialog(summary, &previous,
                                       QStringLiteral("/usr/lib/x86_64-linux-gnu/pkcs11/no-such-module.so"));
             test::control<QCheckBox>(d, "chbSign")->setChecked(true);
             test::control<QRadioButton>(d, "rbToken")->setChecked(true);
             return own(d);
         }},
        {"DictionaryEditor", false,
         [](Env& e) { return own(new DictionaryEditor(QStringLiteral("data\\NewCars.lng"), e.run.Settings)); }},
        {"CaseTextDialog", false,
         [](Env& e) {
             auto* d = new CaseTextDialog;
             const CaseState c = demoCase(e.run.Settings.Ukr, DemoMarketValueCase);
             d->showCase(CaseTextLines(c, StoredResultsOf(c)));
             return own(d);
         }},
        {"FindDialog", false,
         [](Env& e) {
             auto editor = std::make_shared<DocumentEditor>(&e.catalogue);
             auto* d = new FindDialog(editor->search(), editor.get());
             d->start(QStringLiteral("стоимость"));
             return Opened{editor, d};
         }},
        {"ReplaceDialog", false,
         [](Env& e) {
             auto editor = std::make_shared<DocumentEditor>(&e.catalogue);
             auto* d = new ReplaceDialog(editor->search(), editor.get());
             d->start(QStringLiteral("стоимость"));
             return Opened{editor, d};
         }},
        {"SpellingDialog", false,
         [](Env& e) {
             // A long paragraph with an unknown word in its middle, its corrections listed.
             auto editor = std::make_shared<DocumentEditor>(&e.catalogue);
             editor->setUkrainian(e.run.Settings.Ukr);
             const QString prose = QStringLiteral("Рыночная стоимость транспортного средства определена. ");
             editor->setPlainText(prose.repeated(6) + QStringLiteral("Автомобыль осмотрен. ") + prose.repeated(6));
             auto* d = new SpellingDialog(editor.get(), editor->spelling()->checker(true));
             d->start();
             return Opened{editor, d};
         }},
        {"PrintPreviewDialog", false,
         [](Env& e) {
             // The preview of a few pages of text; the window goes before its pages and their document.
             struct Pages : QObject {
                 QTextDocument document;
                 std::unique_ptr<PagePainter> painter;
                 std::unique_ptr<PrintPreviewDialog> window;
             };
             auto pages = std::make_shared<Pages>();
             QTextCursor cursor(&pages->document);
             for (int i = 0; i < 150; ++i) {
                 cursor.insertText(QStringLiteral("Рыночная стоимость транспортного средства, абзац %1.").arg(i));
                 cursor.insertBlock();
             }
             pages->painter = std::make_unique<PagePainter>(pages->document, e.catalogue, e.run.Settings.Ukr);
             pages->window = std::make_unique<PrintPreviewDialog>(*pages->painter, e.run.Settings.Ukr);
             return Opened{pages, pages->window.get()};
         }},
        {"ArchiveWindow", false,
         [](Env& e) {
             ArchiveLocation location;
             location.file = ProgramPaths::userDataDir() + QStringLiteral("/archive.sqlite");
             auto* w = new ArchiveWindow(location);
             w->showProgress(3, 10);
             w->showStatus(e.run.Settings.Ukr
                               ? QStringLiteral("Папку «/home/expert/Документи/Висновки/2011» не знайдено.")
                               : QStringLiteral("Папка «/home/expert/Документы/Заключения/2011» не найдена."));
             return own(w);
         }},
        {"ArchiveLocationDialog", false,
         [](Env& e) {
             auto* w =
                 new ArchiveLocationDialog(QStringLiteral("postgresql://expert@archive.bureau.example:5432/archive"));
             test::control<QLabel>(w, "lblOutcome")
                 ->setText((e.run.Settings.Ukr ? QStringLiteral("Не вдається відкрити архів")
                                               : QStringLiteral("Не удается открыть архив")) +
                           QStringLiteral(" «postgresql://expert@archive.bureau.example:5432/archive»: could not "
                                          "translate host name to address"));
             return own(w);
         }},
        {"InsertTableDialog", false, [](Env&) { return own(new InsertTableDialog); }},
        {"PhotoTableDialog", false,
         [](Env&) {
             CasePhotoList photos;
             for (int i = 0; i < 12; ++i) {
                 QImage image(i % 3 == 0 ? 300 : 400, i % 3 == 0 ? 400 : 300, QImage::Format_RGB32);
                 image.fill(QColor::fromHsv(30 * i, 200, 200));
                 QByteArray jpeg;
                 QBuffer buffer(&jpeg);
                 buffer.open(QIODevice::WriteOnly);
                 image.save(&buffer, "JPEG");
                 photos.append({jpeg, QStringLiteral("Фото общего вида транспортного средства слева спереди"),
                                image.width(), image.height()});
             }
             return own(new PhotoTableDialog(photos));
         }},
        {"SymbolDialog", false,
         [](Env&) {
             auto* d = new SymbolDialog;
             d->selectSymbol(QStringLiteral("№"));
             return own(d);
         }},
        {"HelpWindow", false,
         [](Env& e) {
             // The page of the manual with the most pictures and tables, searched for a word.
             auto* w = new HelpWindow(e.run.Settings.Ukr);
             w->showSection({QStringLiteral("calculation.md"), QStringLiteral("loss-of-value")});
             test::control<QLineEdit>(w, "edtFind")->setText(QStringLiteral("Сдод"));
             w->findNext();
             return own(w);
         }},
        {"SaleOffersDialog", false,
         [](Env& e) {
             e.run.Case = demoCase(e.run.Settings.Ukr, DemoMarketValueCase);
             e.run.Case.CurrencyRates.USD = 36.6;
             const QString year = QString::number(e.run.Case.Vehicle.aiGodVyp);
             const QString seen = FormatDate(e.run.Case.Sources.ValuationDate - 10);
             auto* d = new SaleOffersDialog(e.run.Case);
             QString rows;
             for (int i = 1; i <= 6; ++i) {
                 rows += QStringLiteral(
                             "auto.ria\thttps://auto.ria.example/uk/auto_toyota_camry_%1.html\t%2\t%3\t%4\t%5\t%6\n")
                             .arg(i)
                             .arg(seen)
                             .arg(i == 6 ? 9000 : 120000 + 1000 * i)
                             .arg(i == 6 ? QStringLiteral("USD") : QStringLiteral("UAH"))
                             .arg(i == 5 ? QString::number(e.run.Case.Vehicle.aiGodVyp + 1) : year)
                             .arg(100 + i);
             }
             d->pasteText(rows);
             return own(d);
         }},
        {"ArchiveOffersDialog", false,
         [](Env&) {
             auto* d = new ArchiveOffersDialog(QStringLiteral("Toyota Camry 2.5 AT"), 2016, [](int, QString*) {
                 QList<ArchivedOffer> found;
                 for (int i = 1; i <= 8; ++i) {
                     ArchivedOffer a;
                     a.offer.source = QStringLiteral("auto.ria");
                     a.offer.reference = QStringLiteral("https://auto.ria.example/uk/auto_toyota_camry_%1.html").arg(i);
                     a.offer.date = Today() - 3 * i;
                     a.offer.price = 15000 + 100 * i;
                     a.offer.currency = 1;
                     a.offer.year = 2016;
                     a.offer.mileage = 90 + i;
                     a.path = QStringLiteral("/home/expert/Заключения/2024/Камри_%1.exp").arg(i);
                     a.number = QStringLiteral("%1/24").arg(100 + i);
                     a.vehicle = QStringLiteral("Toyota Camry 2.5 AT");
                     found << a;
                 }
                 return std::optional<QList<ArchivedOffer>>(found);
             });
             d->find();
             return own(d);
         }},
        {"IssueHistoryDialog", false,
         [](Env&) {
             IssueHistory history;
             for (int v = 1; v <= 3; ++v) {
                 IssuedVersion i;
                 i.version = v;
                 i.issuedAt = QDateTime(QDate(2024, 6, 19 + v), QTime(10, 15), Qt::UTC);
                 i.conclusionNumber = QStringLiteral("125/24");
                 i.conclusionDate = DaysFromDate(QDate(2024, 6, 20));
                 i.experts = {QStringLiteral("Коваленко Олександр Петрович"),
                              QStringLiteral("Шевченко Марія Іванівна")};
                 i.pdfSha256 = QString(64, u'a');
                 i.valuesSha256 = QString(64, u'b');
                 i.resultName = QStringLiteral("С");
                 i.resultText = QStringLiteral("456789.12");
                 i.values = {{QStringLiteral("Пробег"), QStringLiteral("%1 тыс. км").arg(85 + v)}};
                 i.text = QStringLiteral("Заключение эксперта\nПробег %1 тыс. км").arg(85 + v);
                 history.versions << i;
             }
             return own(new IssueHistoryDialog(history));
         }},
        {"SplashWindow", false,
         [](Env& e) {
             auto* s = new SplashWindow;
             if (e.run.Settings.Ukr) {
                 s->showUkrainian();
             }
             s->setProgressMaximum(30);
             s->setProgress(20);
             return own(s);
         }},
    };
    return rows;
}

QString describe(const QWidget* w, const QString& text)
{
    return QStringLiteral("%1 %2 \"%3\"").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), text);
}

QString sizeText(const QSize& s)
{
    return QStringLiteral("%1×%2").arg(s.width()).arg(s.height());
}

// The width a push button needs for its caption: the text and icon with the style's margins and frame, without
// the standard width the style rounds narrow buttons up to.
int pushButtonNeed(const QPushButton* b)
{
    int w = b->fontMetrics().size(Qt::TextShowMnemonic, b->text()).width();
    if (!b->icon().isNull()) {
        w += b->iconSize().width() + 4;
    }
    const QStyle* s = b->style();
    return w + s->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b) +
           2 * s->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
}

// A caption that does not fit its widget, or "" when it fits.
QString cutCaption(const QWidget* w)
{
    const QSize size = w->size();
    if (const auto* l = qobject_cast<const QLabel*>(w)) {
        if (l->text().isEmpty()) {
            return {};
        }
        if (l->wordWrap()) {
            const int need = l->heightForWidth(size.width());
            return need > size.height()
                       ? describe(l, l->text()) +
                             QStringLiteral(" is %1 but needs %2 high at that width").arg(sizeText(size)).arg(need)
                       : QString();
        }
        const QSize need = l->sizeHint();
        return need.width() > size.width() || need.height() > size.height()
                   ? describe(l, l->text()) + QStringLiteral(" is %1 but needs %2").arg(sizeText(size), sizeText(need))
                   : QString();
    }
    if (const auto* g = qobject_cast<const QGroupBox*>(w)) {
        const int need = g->minimumSizeHint().width();
        return !g->title().isEmpty() && need > size.width()
                   ? describe(g, g->title()) + QStringLiteral(" is %1 wide but needs %2").arg(size.width()).arg(need)
                   : QString();
    }
    if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
        if (b->text().isEmpty()) {
            return {};
        }
        int need = b->sizeHint().width();
        if (const auto* p = qobject_cast<const QPushButton*>(b)) {
            need = pushButtonNeed(p);
        } else if (const auto* t = qobject_cast<const QToolButton*>(b)) {
            if (t->toolButtonStyle() == Qt::ToolButtonIconOnly) {
                return {};
            }
        }
        return need > size.width()
                   ? describe(b, b->text()) + QStringLiteral(" is %1 wide but needs %2").arg(size.width()).arg(need)
                   : QString();
    }
    return {};
}

// Where a widget sticks out of its parents up to its window; content that scrolls is seen through its viewport.
QString outside(const QWidget* w, const QWidget* window)
{
    QRect r = w->rect();
    const QWidget* child = w;
    for (const QWidget* p = w->parentWidget(); child != window && p; child = p, p = p->parentWidget()) {
        r.translate(child->pos());
        const auto* area = p->parentWidget() ? qobject_cast<const QAbstractScrollArea*>(p->parentWidget()) : nullptr;
        if (area && area->viewport() == p) {
            r &= p->rect();
        } else if (!p->rect().contains(r)) {
            return QStringLiteral("%1 at %2,%3 %4 lies outside %5 (%6)")
                .arg(describe(w, w->property("text").toString()))
                .arg(r.x())
                .arg(r.y())
                .arg(sizeText(r.size()), p->objectName(), sizeText(p->size()));
        }
    }
    return {};
}

// Whether the layout, or one nested in it, places the widget.
bool places(const QLayout* layout, const QWidget* w)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == w || (item->layout() && places(item->layout(), w))) {
            return true;
        }
    }
    return false;
}

// A widget its parent's layout placed over a later sibling: the layout was squeezed below its minimum.
QString overlap(const QWidget* w)
{
    const QWidget* parent = w->parentWidget();
    if (!parent || !parent->layout() || !places(parent->layout(), w)) {
        return {};
    }
    const QList<QWidget*> siblings = parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (qsizetype i = siblings.indexOf(w) + 1; i < siblings.size(); ++i) {
        const QWidget* other = siblings[i];
        if (other->isVisible() && places(parent->layout(), other) && other->geometry().intersects(w->geometry())) {
            return QStringLiteral("%1 %2 overlaps %3 %4")
                .arg(describe(w, w->property("text").toString()), sizeText(w->size()),
                     describe(other, other->property("text").toString()), sizeText(other->size()));
        }
    }
    return {};
}

// Captions cut or outside their window, controls over one another, toolbar commands without room.
QStringList layoutProblems(QWidget* window)
{
    QStringList problems;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->window() != window) {
            continue;
        }
        QStringList found{overlap(w)};
        if (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) || qobject_cast<QGroupBox*>(w)) {
            found << cutCaption(w) << outside(w, window);
        }
        for (const QString& problem : found) {
            if (!problem.isEmpty()) {
                problems << problem;
            }
        }
    }
    // A toolbar too narrow for its commands hides the last ones behind its overflow button.
    for (QToolBar* bar : window->findChildren<QToolBar*>()) {
        if (!bar->isVisible()) {
            continue;
        }
        for (QAction* a : bar->actions()) {
            QWidget* shown = bar->widgetForAction(a);
            if (a->isVisible() && !a->isSeparator() && shown && !shown->isVisible()) {
                problems << QStringLiteral("toolbar %1 has no room for %2 \"%3\"")
                                .arg(bar->objectName(), a->objectName(), a->text());
            }
        }
    }
    return problems;
}

// Every text of a window the user reads as its interface: titles, captions, hints, menu and toolbar commands,
// list and table headings (what the case and the reference data put into its boxes aside).
QStringList interfaceTexts(QWidget* window)
{
    QStringList texts{window->windowTitle(), window->toolTip()};
    for (QWidget* w : window->findChildren<QWidget*>()) {
        texts << w->toolTip() << w->statusTip() << w->whatsThis() << w->accessibleName();
        if (w->isWindow()) {
            texts << w->windowTitle();
        }
        if (auto* label = qobject_cast<QLabel*>(w)) {
            texts << label->text();
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            texts << button->text();
        } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
            texts << box->title();
        } else if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            for (int i = 0; i < tabs->count(); ++i) {
                texts << tabs->tabText(i) << tabs->tabToolTip(i);
            }
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            texts << edit->placeholderText();
        } else if (auto* view = qobject_cast<QAbstractItemView*>(w); view && view->model()) {
            const QAbstractItemModel* m = view->model();
            for (int c = 0; c < m->columnCount(); ++c) {
                texts << m->headerData(c, Qt::Horizontal).toString();
            }
        }
    }
    for (QAction* a : window->findChildren<QAction*>()) {
        texts << a->text() << a->toolTip() << a->statusTip();
    }
    for (QMenu* m : window->findChildren<QMenu*>()) {
        texts << m->title();
    }
    texts.removeAll(QString());
    texts.removeDuplicates();
    return texts;
}

// What in a text of the Ukrainian interface is not Ukrainian: letters only Russian has (ы, э, ъ, ё) and Latin letters
// inside a Cyrillic word (a Latin "c" or "i" typed for a Cyrillic one), each with its word.
QStringList notUkrainian(const QString& text)
{
    static const QRegularExpression word(QStringLiteral("[\\p{L}'ʼ’]+"));
    static const QString russianOnly = QStringLiteral("ыэъёЫЭЪЁ");
    QStringList found;
    QString plain = text;
    plain.remove(QRegularExpression(QStringLiteral("<[^>]*>"))); // rich text's tags
    for (auto it = word.globalMatch(plain); it.hasNext();) {
        const QString w = it.next().captured();
        bool cyrillic = false;
        bool latin = false;
        bool russian = false;
        for (const QChar ch : w) {
            cyrillic |= ch.script() == QChar::Script_Cyrillic;
            latin |= ch.script() == QChar::Script_Latin;
            russian |= russianOnly.contains(ch);
        }
        // A formula's running index is a Latin "i" after its Cyrillic symbol (Цi, Гi).
        static const QRegularExpression indexed(QStringLiteral("^\\p{Cyrillic}+i$"));
        if (russian || (cyrillic && latin && !indexed.match(w).hasMatch())) {
            found << w;
        }
    }
    return found;
}

// The focusable controls of a window that a screen reader announces without a name, found the way the
// accessibility bus shows them (the tree of accessible interfaces from the window down, what is shown), and the
// tables and lists whose visible columns have no heading; each by its class, object name and parent's name.
QStringList unnamedControls(QWidget* window)
{
    QStringList problems;
    const auto describeControl = [](const QObject* o) {
        const QObject* parent = o ? o->parent() : nullptr;
        return o ? QStringLiteral("%1 %2 in %3")
                       .arg(QString::fromLatin1(o->metaObject()->className()), o->objectName(),
                            parent ? parent->objectName() : QString())
                 : QStringLiteral("(an element without its object)");
    };
    const std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
        const QAccessible::State state = node->state();
        if (state.invisible) {
            return;
        }
        // A label is read as the text it shows, whether or not it can be selected: it is no control.
        if (state.focusable && node->role() != QAccessible::StaticText &&
            node->text(QAccessible::Name).trimmed().isEmpty()) {
            problems << describeControl(node->object());
        } else if (state.focusable && node->role() == QAccessible::PushButton) {
            // A button is announced by what it does, not by the sign it shows.
            const QString name = node->text(QAccessible::Name);
            if (std::none_of(name.cbegin(), name.cend(), [](QChar c) { return c.isLetter(); })) {
                problems << describeControl(node->object()) + QStringLiteral(" named \"%1\"").arg(name);
            }
        }
        // The items of a list or a table are read by their own text.
        if (node->tableInterface() || node->role() == QAccessible::List) {
            return;
        }
        for (int i = 0; i < node->childCount(); ++i) {
            if (QAccessibleInterface* child = node->child(i)) {
                walk(child);
            }
        }
    };
    walk(QAccessible::queryAccessibleInterface(window));
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || w->window() != window) {
            continue;
        }
        QHeaderView* header = nullptr;
        if (auto* table = qobject_cast<QTableView*>(w)) {
            header = table->horizontalHeader();
        } else if (auto* tree = qobject_cast<QTreeView*>(w)) {
            header = tree->header();
        }
        if (header && !header->isHidden() && header->model()) {
            for (int c = 0; c < header->count(); ++c) {
                if (!header->isSectionHidden(c) &&
                    header->model()->headerData(c, Qt::Horizontal).toString().trimmed().isEmpty()) {
                    problems << describeControl(w) + QStringLiteral(": column %1 has no heading").arg(c);
                }
            }
        }
    }
    return problems;
}

// A dark desktop theme, as the test sets it (no platform theme chooses one on the offscreen platform).
QPalette darkPalette()
{
    QPalette p;
    const QColor text(0xE6, 0xE6, 0xE6);
    p.setColor(QPalette::Window, QColor(0x2A, 0x2E, 0x32));
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, QColor(0x1B, 0x1E, 0x20));
    p.setColor(QPalette::AlternateBase, QColor(0x23, 0x26, 0x29));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, QColor(0x31, 0x36, 0x3B));
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::white);
    p.setColor(QPalette::Light, QColor(0x40, 0x46, 0x4C));
    p.setColor(QPalette::Midlight, QColor(0x38, 0x3D, 0x42));
    p.setColor(QPalette::Mid, QColor(0x24, 0x27, 0x2A));
    p.setColor(QPalette::Dark, QColor(0x1A, 0x1C, 0x1E));
    p.setColor(QPalette::Shadow, Qt::black);
    p.setColor(QPalette::Highlight, QColor(0x3D, 0xAE, 0xE9));
    p.setColor(QPalette::HighlightedText, QColor(0x10, 0x10, 0x10));
    p.setColor(QPalette::Link, QColor(0x29, 0x80, 0xB9));
    p.setColor(QPalette::ToolTipBase, QColor(0x31, 0x36, 0x3B));
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, QColor(0xA0, 0xA0, 0xA0));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
    return p;
}

// The contrast of two colours by their relative luminance (WCAG 2): 1 to 21.
double contrast(const QColor& a, const QColor& b)
{
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The labels of a window whose text does not stand out of the ground it is drawn on (the nearest widget that fills
// its background, else the window) by 4.5:1, and the widgets that bring colours of their own in a style sheet.
QStringList unreadableTexts(QWidget* window)
{
    QStringList problems;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || w->window() != window) {
            continue;
        }
        if (!w->styleSheet().isEmpty()) {
            problems << QStringLiteral("%1 has a style sheet: %2").arg(w->objectName(), w->styleSheet());
        }
        auto* label = qobject_cast<QLabel*>(w);
        if (!label || !label->isEnabled() || label->text().trimmed().isEmpty()) {
            continue;
        }
        const QColor text = label->palette().color(QPalette::Active, label->foregroundRole());
        const QWidget* ground = label;
        while (ground != window && !ground->autoFillBackground()) {
            ground = ground->parentWidget();
        }
        const QColor back = ground->palette().color(QPalette::Active, ground->backgroundRole());
        if (const double c = contrast(text, back); c < 4.5) {
            problems << QStringLiteral("%1 \"%2\": %3 on %4, %5:1")
                            .arg(label->objectName(), label->text().left(40), text.name(), back.name())
                            .arg(c, 0, 'f', 2);
        }
    }
    return problems;
}

// Reads the settings and the reference data of the program folder in use as the row's window needs them; the
// problem met, if any.
QString loadRun(const DialogRow& row, test::StepRun& run)
{
    QString error;
    if (!LoadRunSettings(run.Settings, &error)) {
        return error;
    }
    const QList<StartupMessage> messages = LoadReference(run, row.needsBulletin);
    return messages.isEmpty() ? QString() : messages.first().text;
}

// The size of the window with a window manager's frame around it.
QSize framed(const QWidget* window, const QSize& client)
{
    if (window->windowFlags() & Qt::FramelessWindowHint) {
        return client;
    }
    const QMargins reported(window->geometry().left() - window->frameGeometry().left(),
                            window->geometry().top() - window->frameGeometry().top(),
                            window->frameGeometry().right() - window->geometry().right(),
                            window->frameGeometry().bottom() - window->geometry().bottom());
    const QMargins m(std::max(reported.left(), kDecoration.left()), std::max(reported.top(), kDecoration.top()),
                     std::max(reported.right(), kDecoration.right()),
                     std::max(reported.bottom(), kDecoration.bottom()));
    return client.grownBy(m);
}

} // namespace

class TestDialogSizes : public QObject {
    Q_OBJECT

public:
    // Before the application starts: the offscreen platform gets a laptop's 1366×768 screen, so that windows open
    // at the size they would get there (a window opens at most two thirds of its screen unless its layout needs
    // more).
    static void initMain();

private slots:
    void init();
    void cleanup();
    void fitsLaptopScreen_data();
    void fitsLaptopScreen();
    void ukrainianInterfaceIsUkrainian_data();
    void ukrainianInterfaceIsUkrainian();
    void dateBoxesLeaveOnTab_data();
    void dateBoxesLeaveOnTab();
    void controlsHaveNames_data();
    void controlsHaveNames();
    void darkThemeKeepsTextReadable_data();
    void darkThemeKeepsTextReadable();

private:
    std::unique_ptr<QTemporaryDir> m_user;
};

void TestDialogSizes::initMain()
{
    if (qEnvironmentVariable("QT_QPA_PLATFORM") != u"offscreen") {
        return;
    }
    static QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("laptop.json"));
    // At a scale factor of 2 the screen is a high-resolution laptop's, 2732×1536: the same 1366×768 to the windows.
    const int scale = std::max(1, qEnvironmentVariableIntValue("QT_SCALE_FACTOR"));
    test::writeFile(config, QStringLiteral(R"({"screens": [{"name": "laptop", "x": 0, "y": 0, "width": %1,
                                "height": %2, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                                .arg(1366 * scale)
                                .arg(768 * scale)
                                .toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
}

void TestDialogSizes::init()
{
    m_user = std::make_unique<QTemporaryDir>();
    test::answerWith(QMessageBox::Ok);
    FileDialogs::setAnswerer(
        [](FileDialogs::Mode, const QString&, const QString&, const QString&) { return QString(); });
}

void TestDialogSizes::cleanup()
{
    test::ResetTestSeams();
    m_user.reset();
}

void TestDialogSizes::fitsLaptopScreen_data()
{
    QTest::addColumn<int>("dialog");
    QTest::addColumn<bool>("ukr");
    for (int i = 0; i < dialogs().size(); ++i) {
        QTest::addRow("%s, Russian", dialogs()[i].name) << i << false;
        QTest::addRow("%s, Ukrainian", dialogs()[i].name) << i << true;
    }
}

void TestDialogSizes::fitsLaptopScreen()
{
    QFETCH(int, dialog);
    QFETCH(bool, ukr);
    const test::MessageLanguage language(ukr);
    const DialogRow& row = dialogs()[dialog];
    QCOMPARE(QGuiApplication::primaryScreen()->size(), QSize(1366, 768));

    test::useDemoProgram(ukr, m_user->path());
    test::StepRun run;
    const QString problem = loadRun(row, run);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QCOMPARE(run.Settings.Ukr, ukr);
    StyleCatalogue catalogue = StyleCatalogue::defaults();
    Env env{run, catalogue};

    const Opened opened = row.open(env);
    QWidget* window = opened.window;
    // The main window and the preview are shown maximised: the captions are judged at that size.
    const bool maximised = qobject_cast<MainWindow*>(window) || window->windowState().testFlag(Qt::WindowMaximized);
    if (maximised) {
        window->resize(kLaptop.shrunkBy(kDecoration));
    }
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QApplication::processEvents();

    // A maximised window takes the screen, so what must fit is the least size its layout allows.
    const QSize client = maximised ? window->minimumSizeHint().expandedTo(window->minimumSize()) : window->size();
    const QSize frame = framed(window, client);
    QStringList problems;
    if (frame.width() > kLaptop.width() || frame.height() > kLaptop.height()) {
        problems << QStringLiteral("with its frame it is %1, more than %2").arg(sizeText(frame), sizeText(kLaptop));
    }
    // A window smaller than its layout's minimum squeezes its controls over one another.
    const QSize least = window->minimumSizeHint();
    if (window->layout() && (window->width() < least.width() || window->height() < least.height())) {
        problems << QStringLiteral("it is %1, less than its layout needs, %2")
                        .arg(sizeText(window->size()), sizeText(least));
    }
    problems << layoutProblems(window);
    // The pages of tabs behind the first are judged too, each brought to the front.
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
        if (!tabs->isVisible()) {
            continue;
        }
        const int shown = tabs->currentIndex();
        for (int page = 0; page < tabs->count(); ++page) {
            if (page == shown || !tabs->isTabEnabled(page)) {
                continue;
            }
            tabs->setCurrentIndex(page);
            QApplication::processEvents();
            for (const QString& problem : layoutProblems(window)) {
                if (!problems.contains(problem)) {
                    problems << QStringLiteral("on the page \"%1\": %2").arg(tabs->tabText(page), problem);
                }
            }
        }
        tabs->setCurrentIndex(shown);
    }
    // QVX_SHOT_DIR keeps a picture of each window for a look by eye.
    if (const QString shots = qEnvironmentVariable("QVX_SHOT_DIR"); !shots.isEmpty()) {
        window->grab().save(
            QStringLiteral("%1/%2-%3.png").arg(shots, QString::fromLatin1(row.name), ukr ? "uk" : "ru"));
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("\n  "))));
}

void TestDialogSizes::ukrainianInterfaceIsUkrainian_data()
{
    QTest::addColumn<int>("dialog");
    for (int i = 0; i < dialogs().size(); ++i) {
        QTest::addRow("%s", dialogs()[i].name) << i;
    }
}

// Every text of every window of the Ukrainian program is Ukrainian, in Cyrillic letters only.
void TestDialogSizes::ukrainianInterfaceIsUkrainian()
{
    QFETCH(int, dialog);
    const test::MessageLanguage language(true);
    const DialogRow& row = dialogs()[dialog];
    test::useDemoProgram(true, m_user->path());
    test::StepRun run;
    const QString problem = loadRun(row, run);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    StyleCatalogue catalogue = StyleCatalogue::defaults();
    Env env{run, catalogue};
    const Opened opened = row.open(env);
    opened.window->show();
    QApplication::processEvents();
    QStringList problems;
    // The note of the spelling check names a word of the other language in that language's own words.
    static const QStringList deliberate{QStringLiteral("слово на русском языке")};
    for (QString text : interfaceTexts(opened.window)) {
        for (const QString& d : deliberate) {
            text.remove(d);
        }
        if (const QStringList words = notUkrainian(text); !words.isEmpty()) {
            problems << QStringLiteral("%1 in \"%2\"").arg(words.join(QStringLiteral(", ")), text.left(120));
        }
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("\n  "))));
}

void TestDialogSizes::dateBoxesLeaveOnTab_data()
{
    ukrainianInterfaceIsUkrainian_data();
}

// Every date box of every window behaves the same: Tab goes on to the next field (digits typed after it never
// change the date), the arrow keys move between the day, the month and the year.
void TestDialogSizes::dateBoxesLeaveOnTab()
{
    QFETCH(int, dialog);
    const DialogRow& row = dialogs()[dialog];
    test::useDemoProgram(false, m_user->path());
    test::StepRun run;
    const QString problem = loadRun(row, run);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    StyleCatalogue catalogue = StyleCatalogue::defaults();
    Env env{run, catalogue};
    const Opened opened = row.open(env);
    opened.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(opened.window));
    for (QDateEdit* box : opened.window->findChildren<QDateEdit*>()) {
        if (!box->isVisible() || !box->isEnabled()) {
            continue;
        }
        box->setFocus();
        QApplication::processEvents();
        const QDate before = box->date();
        box->setCurrentSection(QDateTimeEdit::DaySection);
        QTest::keyClick(box, Qt::Key_Right);
        QTest::keyClick(box, Qt::Key_Right);
        QTest::keyClick(box, Qt::Key_Right);
        QVERIFY2(box->currentSection() != QDateTimeEdit::DaySection, qPrintable(box->objectName()));
        QTest::keyClick(box, Qt::Key_Tab);
        QApplication::processEvents();
        QWidget* focused = QApplication::focusWidget();
        QVERIFY2(focused != box && !box->isAncestorOf(focused),
                 qPrintable(box->objectName() + QStringLiteral(" keeps Tab")));
        QCOMPARE(box->date(), before);
    }
}

void TestDialogSizes::controlsHaveNames_data()
{
    fitsLaptopScreen_data();
}

// Every focusable control of every window has a name for a screen reader, in the run's language: the caption of
// the label beside it, or a name of its own; and every column of its tables has a heading.
void TestDialogSizes::controlsHaveNames()
{
    QFETCH(int, dialog);
    QFETCH(bool, ukr);
    const test::MessageLanguage language(ukr);
    const DialogRow& row = dialogs()[dialog];
    test::useDemoProgram(ukr, m_user->path());
    test::StepRun run;
    const QString problem = loadRun(row, run);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    StyleCatalogue catalogue = StyleCatalogue::defaults();
    Env env{run, catalogue};
    const Opened opened = row.open(env);
    opened.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(opened.window));
    const QStringList problems = unnamedControls(opened.window);
    QVERIFY2(problems.isEmpty(), qPrintable(QStringLiteral("no name: ") + problems.join(QStringLiteral("\n  "))));
}

void TestDialogSizes::darkThemeKeepsTextReadable_data()
{
    ukrainianInterfaceIsUkrainian_data();
}

// Under a dark desktop theme every caption of every window reads: its text stands out of its ground by 4.5:1, and
// no widget brings a fixed colour of its own.
void TestDialogSizes::darkThemeKeepsTextReadable()
{
    QFETCH(int, dialog);
    const DialogRow& row = dialogs()[dialog];
    const QPalette saved = QApplication::palette();
    QApplication::setPalette(darkPalette());
    const auto restore = qScopeGuard([&saved] { QApplication::setPalette(saved); });
    test::useDemoProgram(false, m_user->path());
    test::StepRun run;
    const QString problem = loadRun(row, run);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    StyleCatalogue catalogue = StyleCatalogue::defaults();
    Env env{run, catalogue};
    const Opened opened = row.open(env);
    opened.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(opened.window));
    // The marks a window gives its captions (the caption of the field with the focus) are made while it is in use:
    // each field is given the focus in turn.
    QStringList problems = unreadableTexts(opened.window);
    for (QWidget* w : opened.window->findChildren<QWidget*>()) {
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && w->window() == opened.window) {
            w->setFocus();
            QApplication::processEvents();
            problems << unreadableTexts(opened.window);
        }
    }
    problems.removeDuplicates();
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("\n  "))));
}

QTEST_MAIN(TestDialogSizes)
#include "tst_dialog_sizes.moc"
