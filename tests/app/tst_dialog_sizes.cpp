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
#include "support/opened_window.h"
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
#include "widgets/button_mnemonics.h"
#include "widgets/modal_result.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QHeaderView>
#include <QTableView>
#include <QTreeView>
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QHash>
#include <QKeySequence>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalSpy>
#include <QTabBar>
#include <QTimer>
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
#include <QRadioButton>
#include <QScopeGuard>
#include <QRadioButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

using namespace qvx;
using test::MainWindowOwner;
using test::Opened;
using test::own;

namespace {

// The screen a window must fit: 1366×768 less a taskbar of 48 pixels.
constexpr QSize kLaptop(1366, 720);
// The offscreen platform draws no title bar; a window manager adds one and thin borders.
constexpr QMargins kDecoration(4, 32, 4, 4);

// What the dialogs read: the run of a program folder, and the styles of the options dialog and the editor.
struct Env {
    test::StepRun& run;
    StyleCatalogue& catalogue;
};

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

// The keyboard's way through the windows. A window that is no dialog has no Enter and Esc of a dialog; a window
// with nothing to accept has no Enter; a window whose controls stand in another order than the lines of the window
// reads them in that order. Each with its reason.
struct KeyboardException {
    const char* row;
    bool closes;       // Esc is judged
    bool accepts;      // Enter (or Ctrl+Enter) is judged
    bool readingOrder; // the Tab order is judged by the window's lines
    bool fieldFirst;   // the focus starts in a field
    const char* reason;
};

const KeyboardException kKeyboardExceptions[] = {
    {"MainWindow", false, false, true, true, "the program's window: no dialog to accept or cancel"},
    {"SplashWindow", false, false, false, false, "shown while the program starts: nothing to type or to press"},
    {"IncreaseDecreaseDialog", true, true, true, false,
     "the methodology's window opens on \"Установить\" with the total of the factors checked, for Enter to take"},
    {"SnippetNotebookDialog", true, false, true, true,
     "a notebook to copy from: what is typed stays, nothing to accept (Esc closes it)"},
    {"ResearchPartDialog", true, false, true, true,
     "its commands put texts into its editor, where Enter is typed: nothing to accept (Esc closes it)"},
    {"CaseTextDialog", true, false, true, true, "shows the case file's text: nothing to accept (Esc closes it)"},
    {"PrintPreviewDialog", true, false, true, true, "shows the pages: nothing to accept (Esc closes it)"},
    {"ArchiveWindow", true, false, true, true,
     "a window of its own: Enter opens the case chosen in its list (Esc closes it)"},
    {"HelpWindow", true, false, true, true,
     "a window of its own: Enter opens the section chosen in the contents or the link in the text (Esc closes it)"},
};

const KeyboardException* keyboardException(const DialogRow& row)
{
    for (const KeyboardException& e : kKeyboardExceptions) {
        if (qstrcmp(e.row, row.name) == 0) {
            return &e;
        }
    }
    return nullptr;
}

// The underlined letter of a caption, upper-cased, or none.
QChar underlinedLetter(const QString& text)
{
    const QKeySequence mnemonic = QKeySequence::mnemonic(text);
    if (mnemonic.isEmpty() || mnemonic[0].key() > 0xffff) {
        return {};
    }
    return QChar(static_cast<char16_t>(mnemonic[0].key())).toUpper();
}

// A button that belongs to another control (the clear button of a box, the arrows of a tab bar or a calendar, a
// toolbar's overflow): pressed with that control's keys.
bool partOfAControl(const QAbstractButton* b)
{
    const QWidget* p = b->parentWidget();
    return b->objectName().startsWith(QStringLiteral("qt_")) || qobject_cast<const QLineEdit*>(p) ||
           qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QTabBar*>(p) ||
           qobject_cast<const QComboBox*>(p) || qobject_cast<const QCalendarWidget*>(p) ||
           qobject_cast<const QAbstractItemView*>(p);
}

// The keys a window binds, as a hint names them ("F12", "Ctrl+F10"); a dialog's Esc among them.
QStringList boundKeys(QWidget* window)
{
    QList<QKeySequence> keys;
    for (QShortcut* s : window->findChildren<QShortcut*>()) {
        keys << s->keys();
    }
    QList<QAction*> actions = window->findChildren<QAction*>();
    actions << window->actions();
    for (QAction* a : std::as_const(actions)) {
        keys << a->shortcuts();
    }
    QStringList texts;
    for (const QKeySequence& k : std::as_const(keys)) {
        texts << k.toString(QKeySequence::PortableText).toLower();
    }
    if (qobject_cast<QDialog*>(window)) {
        texts << QStringLiteral("esc");
    }
    return texts;
}

// Whether a caption or a hint names, in brackets, a key the window binds: "Калькулятор (F12)", "Следующая (PgDn)",
// "Первая (Ctrl-PgUp)".
bool namesBoundKey(const QString& text, const QStringList& keys)
{
    static const QRegularExpression bracketed(QStringLiteral("\\(([^()]+)\\)"));
    static const QRegularExpression dash(QStringLiteral("(ctrl|alt|shift)-"));
    for (auto it = bracketed.globalMatch(text); it.hasNext();) {
        QString named = it.next().captured(1).trimmed().toLower();
        named.replace(dash, QStringLiteral("\\1+"));
        named.replace(QStringLiteral("pgdn"), QStringLiteral("pgdown"));
        if (keys.contains(named)) {
            return true;
        }
    }
    return false;
}

// Whether two buttons are choices of one exclusive group, of which Tab visits one (the arrows move among them).
bool sameChoice(const QWidget* a, const QWidget* b)
{
    const auto* x = qobject_cast<const QAbstractButton*>(a);
    const auto* y = qobject_cast<const QAbstractButton*>(b);
    if (!x || !y) {
        return false;
    }
    if (x->group() && x->group() == y->group()) {
        return x->group()->exclusive();
    }
    return !x->group() && !y->group() && x->autoExclusive() && y->autoExclusive() &&
           x->parentWidget() == y->parentWidget();
}

// A choice of a group too large for a letter each: its group is reached by another choice's letter, and the
// arrow keys move among the choices.
bool reachedInItsGroup(const QAbstractButton* b)
{
    if (!qobject_cast<const QRadioButton*>(b)) {
        return false;
    }
    const QWidget* parent = b->parentWidget();
    for (const QRadioButton* other : parent->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly)) {
        if (other != b && sameChoice(b, other) && !underlinedLetter(other->text()).isNull()) {
            return true;
        }
    }
    return false;
}

// The buttons of a window that the keyboard cannot press: shown and enabled, yet without an underlined letter, a
// key of their own or of their command, a key their caption or hint names, and not the default button Enter
// presses; and the letters two controls underline alike.
QStringList buttonsWithoutKeys(QWidget* window)
{
    QStringList problems;
    const QStringList keys = boundKeys(window);
    QHash<QChar, QStringList> letters;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window || !w->isVisible()) {
            continue;
        }
        if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy()) {
            if (const QChar c = underlinedLetter(l->text()); !c.isNull()) {
                letters[c] << describe(l, l->text());
            }
        }
        auto* b = qobject_cast<QAbstractButton*>(w);
        if (!b || !b->isEnabled() || partOfAControl(b)) {
            continue;
        }
        const QChar letter = underlinedLetter(b->text());
        if (!letter.isNull()) {
            letters[letter] << describe(b, b->text());
            continue;
        }
        const auto* tool = qobject_cast<QToolButton*>(b);
        const auto* push = qobject_cast<QPushButton*>(b);
        const bool keyed = !b->shortcut().isEmpty() ||
                           (tool && tool->defaultAction() && !tool->defaultAction()->shortcut().isEmpty()) ||
                           (push && push->isDefault()) || namesBoundKey(b->text(), keys) ||
                           namesBoundKey(b->toolTip(), keys);
        if (!keyed && !reachedInItsGroup(b)) {
            problems << describe(b, b->text()) + QStringLiteral(" has no key");
        }
    }
    for (auto it = letters.cbegin(); it != letters.cend(); ++it) {
        if (it.value().size() > 1) {
            problems << QStringLiteral("\"%1\" is underlined in %2").arg(it.key()).arg(it.value().join(u", "));
        }
    }
    return problems;
}

// Whether a control takes what the user types or chooses: not a command, not the tabs of pages, not a text that
// is only read.
bool isInput(const QWidget* w)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(w)) {
        return !line->isReadOnly();
    }
    if (const auto* text = qobject_cast<const QTextEdit*>(w)) {
        return !text->isReadOnly();
    }
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(w)) {
        return !plain->isReadOnly();
    }
    return w && !qobject_cast<const QPushButton*>(w) && !qobject_cast<const QToolButton*>(w) &&
           !qobject_cast<const QTabBar*>(w) && !qobject_cast<const QScrollBar*>(w);
}

// The controls of a window that Tab stops at: shown, enabled, taking the focus from the keyboard themselves.
QList<QWidget*> tabStops(QWidget* window)
{
    QList<QWidget*> stops;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() == window && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
            !w->focusProxy()) {
            stops << w;
        }
    }
    return stops;
}

// Where a control stands in its window.
QRect placeIn(const QWidget* w, const QWidget* window)
{
    return {w->mapTo(window, QPoint(0, 0)), w->size()};
}

// Whether `next` is read after `previous`, the controls before it read as `read`: on the same line further right, on
// a lower line, or up again at the top of a column that stands right of every control read beside it (between its
// top and the control it follows).
bool readsAfter(const QRect& previous, const QRect& next, const QList<QRect>& read)
{
    constexpr int kTolerance = 4;
    const int overlap = std::min(previous.bottom(), next.bottom()) - std::max(previous.top(), next.top());
    if (overlap > std::min(previous.height(), next.height()) / 2) {
        return next.left() >= previous.left() + kTolerance;
    }
    if (next.top() > previous.top()) {
        return true;
    }
    return std::all_of(read.cbegin(), read.cend(), [&](const QRect& r) {
        const bool beside = r.bottom() >= next.top() && r.top() <= previous.bottom();
        return !beside || r.right() <= next.left() + kTolerance;
    });
}

// Whether a multi-line editor keeps Tab for its text (Ctrl+Tab then leaves it).
bool keepsTab(const QWidget* w)
{
    if (const auto* text = qobject_cast<const QTextEdit*>(w)) {
        return !text->tabChangesFocus();
    }
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(w)) {
        return !plain->tabChangesFocus();
    }
    return false;
}

// Presses Tab from the focus until it comes back to where it started, and tells what went wrong on the way: the
// focus that does not start in a field, a control Tab stops at twice or never, a step against the reading order
// (the round read from the control that stands first in the window).
QStringList tabProblems(QWidget* window, bool judgeOrder, bool fieldFirst)
{
    QStringList problems;
    QWidget* first = QApplication::focusWidget();
    if (!first || first->window() != window) {
        return {QStringLiteral("no control of the window has the focus after it shows")};
    }
    const QList<QWidget*> stops = tabStops(window);
    // A window that only shows a text starts in it.
    if (fieldFirst && !isInput(first) && std::any_of(stops.cbegin(), stops.cend(), isInput)) {
        problems << QStringLiteral("the focus starts on %1").arg(describe(first, first->property("text").toString()));
    }
    QList<QWidget*> visited{first};
    QWidget* current = first;
    for (int presses = 0; presses < 2000 && stops.size() > 1; ++presses) {
        // The key goes where the user's goes: into a list that a box opened, else to the control.
        QWidget* popup = QApplication::activePopupWidget();
        QWidget* target = popup ? (popup->focusWidget() ? popup->focusWidget() : popup) : current;
        QTest::keyClick(target, Qt::Key_Tab, keepsTab(current) ? Qt::ControlModifier : Qt::NoModifier);
        QApplication::processEvents();
        if (popup && QApplication::activePopupWidget() == popup) {
            problems << QStringLiteral("Tab stays in the open list of %1").arg(describe(current, QString()));
            popup->close();
            break;
        }
        // A box that opens its list as it is entered: the box is the control reached.
        QWidget* next = QApplication::focusWidget();
        while (next && next->window() != window && next->parentWidget()) {
            next = next->parentWidget();
        }
        if (!next || next->window() != window) {
            problems << QStringLiteral("Tab leaves the window from %1").arg(describe(current, QString()));
            break;
        }
        if (next == current) {
            // A table moves between its cells first.
            if (auto* view = qobject_cast<QAbstractItemView*>(current); view && view->tabKeyNavigation()) {
                continue;
            }
            problems << QStringLiteral("Tab stays in %1").arg(describe(current, QString()));
            break;
        }
        if (next == first) {
            break;
        }
        if (visited.contains(next)) {
            problems << QStringLiteral("Tab comes to %1 twice").arg(describe(next, next->property("text").toString()));
            break;
        }
        visited << next;
        current = next;
    }
    for (QWidget* stop : stops) {
        const bool reached = std::any_of(visited.cbegin(), visited.cend(),
                                         [stop](const QWidget* v) { return v == stop || sameChoice(v, stop); });
        if (!reached) {
            problems << QStringLiteral("Tab never comes to %1").arg(describe(stop, stop->property("text").toString()));
        }
    }
    if (!judgeOrder || visited.size() < 2) {
        return problems;
    }
    // The round from the first of the window's controls.
    QWidget* start = window->nextInFocusChain();
    while (start != window && !visited.contains(start)) {
        start = start->nextInFocusChain();
    }
    if (start != window) {
        std::rotate(visited.begin(), visited.begin() + visited.indexOf(start), visited.end());
    }
    QList<QRect> read{placeIn(visited.first(), window)};
    for (qsizetype i = 1; i < visited.size(); ++i) {
        const QRect next = placeIn(visited[i], window);
        if (!readsAfter(read.last(), next, read)) {
            problems << QStringLiteral("Tab goes from %1 to %2, against the reading order")
                            .arg(describe(visited[i - 1], visited[i - 1]->property("text").toString()),
                                 describe(visited[i], visited[i]->property("text").toString()));
        }
        read << next;
    }
    return problems;
}

// Rejects whatever modal window the window under test opens from a key it is given, so that the test goes on.
class NestedDialogs {
public:
    explicit NestedDialogs(QWidget* tested) : m_tested(tested)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal != m_tested) {
                if (auto* d = qobject_cast<QDialog*>(modal)) {
                    d->reject();
                } else {
                    modal->close();
                }
            }
        });
        m_timer.start(50);
    }

private:
    QWidget* m_tested;
    QTimer m_timer;
};

} // namespace

class TestDialogSizes : public QObject {
    Q_OBJECT

public:
    // Before the application starts: the offscreen platform gets a laptop's 1366×768 screen, so that windows open
    // at the size they would get there (a window opens at most two thirds of its screen unless its layout needs
    // more).
    static void initMain();

private slots:
    void initTestCase();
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
    void buttonsHaveKeys_data();
    void buttonsHaveKeys();
    void tabFollowsReadingOrder_data();
    void tabFollowsReadingOrder();
    void enterAcceptsEscapeCancels_data();
    void enterAcceptsEscapeCancels();

private:
    // Opens the row's window over the run of the demo program in that language, shown and active.
    Opened openActive(const DialogRow& row, bool ukr, test::StepRun& run, StyleCatalogue& catalogue);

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

void TestDialogSizes::initTestCase()
{
    // The windows as the program shows them: with their buttons' underlined letters.
    ButtonMnemonics::watch();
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

Opened TestDialogSizes::openActive(const DialogRow& row, bool ukr, test::StepRun& run, StyleCatalogue& catalogue)
{
    test::useDemoProgram(ukr, m_user->path());
    const QString problem = loadRun(row, run);
    if (!problem.isEmpty()) {
        QTest::qFail(qPrintable(problem), __FILE__, __LINE__);
        return {};
    }
    Env env{run, catalogue};
    Opened opened = row.open(env);
    opened.window->show();
    opened.window->activateWindow();
    if (!QTest::qWaitForWindowActive(opened.window)) {
        QTest::qFail("the window does not become active", __FILE__, __LINE__);
        return {};
    }
    QApplication::processEvents();
    return opened;
}

void TestDialogSizes::buttonsHaveKeys_data()
{
    fitsLaptopScreen_data();
}

// Every button of every window that can be pressed now can be pressed from the keyboard: with Alt and its
// underlined letter, a key of its own or one its caption or hint names, or Enter for the default button; no two
// controls of a window underline the same letter. In both languages: the Ukrainian captions have letters of
// their own.
void TestDialogSizes::buttonsHaveKeys()
{
    QFETCH(int, dialog);
    QFETCH(bool, ukr);
    const test::MessageLanguage language(ukr);
    const DialogRow& row = dialogs()[dialog];
    test::StepRun run;
    StyleCatalogue catalogue = StyleCatalogue::defaults();
    const Opened opened = openActive(row, ukr, run, catalogue);
    QVERIFY(opened.window);
    QStringList problems = buttonsWithoutKeys(opened.window);
    // The pages of tabs behind the first, each brought to the front.
    for (QTabWidget* tabs : opened.window->findChildren<QTabWidget*>()) {
        if (!tabs->isVisible()) {
            continue;
        }
        for (int page = 0; page < tabs->count(); ++page) {
            if (page != tabs->currentIndex() && tabs->isTabEnabled(page)) {
                tabs->setCurrentIndex(page);
                QApplication::processEvents();
                problems << buttonsWithoutKeys(opened.window);
            }
        }
    }
    problems.removeDuplicates();
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("\n  "))));
}

void TestDialogSizes::tabFollowsReadingOrder_data()
{
    ukrainianInterfaceIsUkrainian_data();
}

// Every window opens with the focus in the field the user fills in first, and Tab from there comes to every
// control once, line by line and each line from left to right (a column beside another after it), and back.
void TestDialogSizes::tabFollowsReadingOrder()
{
    QFETCH(int, dialog);
    const DialogRow& row = dialogs()[dialog];
    const KeyboardException* exception = keyboardException(row);
    if (exception && !exception->readingOrder && !exception->fieldFirst) {
        QSKIP(exception->reason);
    }
    test::StepRun run;
    StyleCatalogue catalogue = StyleCatalogue::defaults();
    const Opened opened = openActive(row, false, run, catalogue);
    QVERIFY(opened.window);
    NestedDialogs nested(opened.window);
    const QStringList problems =
        tabProblems(opened.window, !exception || exception->readingOrder, !exception || exception->fieldFirst);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("\n  "))));
}

void TestDialogSizes::enterAcceptsEscapeCancels_data()
{
    ukrainianInterfaceIsUkrainian_data();
}

// Whether a control types Enter into its text.
bool typesEnter(const QWidget* w)
{
    if (const auto* text = qobject_cast<const QTextEdit*>(w)) {
        return !text->isReadOnly();
    }
    const auto* plain = qobject_cast<const QPlainTextEdit*>(w);
    return plain && !plain->isReadOnly();
}

// In every dialog Esc, pressed in its first field, closes it without taking anything; Enter there presses its
// default button (or accepts it), or, where Enter has a meaning of its own in the fields (a new line, the next
// field, what was typed taken), Ctrl+Enter presses its button that goes on.
void TestDialogSizes::enterAcceptsEscapeCancels()
{
    QFETCH(int, dialog);
    const DialogRow& row = dialogs()[dialog];
    const KeyboardException* exception = keyboardException(row);
    if (exception && !exception->closes && !exception->accepts) {
        QSKIP(exception->reason);
    }
    if (!exception || exception->closes) {
        test::StepRun run;
        StyleCatalogue catalogue = StyleCatalogue::defaults();
        const Opened opened = openActive(row, false, run, catalogue);
        QVERIFY(opened.window);
        NestedDialogs nested(opened.window);
        QWidget* first = QApplication::focusWidget();
        QVERIFY(first);
        QTest::keyClick(first, Qt::Key_Escape);
        QApplication::processEvents();
        QVERIFY2(!opened.window->isVisible(), "Esc leaves the window open");
        if (auto* d = qobject_cast<QDialog*>(opened.window)) {
            QVERIFY2(d->result() == QDialog::Rejected || d->result() == kResultBulletinNothing,
                     qPrintable(QStringLiteral("Esc closes it with %1").arg(d->result())));
        }
    }
    if (exception && !exception->accepts) {
        return;
    }
    test::StepRun run;
    StyleCatalogue catalogue = StyleCatalogue::defaults();
    const Opened opened = openActive(row, false, run, catalogue);
    QVERIFY(opened.window);
    auto* d = qobject_cast<QDialog*>(opened.window);
    QVERIFY2(d, "no dialog");
    NestedDialogs nested(opened.window);
    QWidget* first = QApplication::focusWidget();
    QVERIFY(first);
    QPushButton* defaultButton = nullptr;
    QList<QPushButton*> buttons;
    for (QPushButton* b : opened.window->findChildren<QPushButton*>()) {
        if (b->window() == opened.window && b->isVisible()) {
            buttons << b;
            if (b->isDefault()) {
                defaultButton = b;
            }
        }
    }
    // Which buttons the key presses, and whether the dialog is accepted.
    QList<QPushButton*> pressed;
    for (QPushButton* b : std::as_const(buttons)) {
        connect(b, &QAbstractButton::clicked, d, [&pressed, b] { pressed << b; });
    }
    bool accepted = false;
    connect(d, &QDialog::finished, d,
            [&accepted](int result) { accepted = result != QDialog::Rejected && result != kResultBulletinNothing; });
    const bool plainEnter = defaultButton && !typesEnter(first);
    QTest::keyClick(first, Qt::Key_Return, plainEnter ? Qt::NoModifier : Qt::ControlModifier);
    QApplication::processEvents();
    if (plainEnter) {
        QVERIFY2(accepted || pressed == QList<QPushButton*>{defaultButton},
                 qPrintable(QStringLiteral("Enter in %1 does not press %2")
                                .arg(describe(first, QString()), describe(defaultButton, defaultButton->text()))));
    } else {
        QVERIFY2(accepted || pressed.size() == 1,
                 qPrintable(QStringLiteral("Ctrl+Enter in %1 presses no button").arg(describe(first, QString()))));
    }
}

QTEST_MAIN(TestDialogSizes)
#include "tst_dialog_sizes.moc"
