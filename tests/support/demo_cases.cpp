// Demonstration cases of the conclusion: a used vehicle by the bulletin price with Дз and body damage (the
// sample case of refdata/cases, read from its readable sources), a new vehicle under a year by the new price and
// a loss of commodity value (built in code).
#include "support/demo_cases.h"

#include "case/case_extras.h"
#include "case/case_file.h"
#include "platform/program_paths.h"
#include "text/dates.h"
#include "valuation/market_value.h"
#include "valuation/offer_price.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qvx {

namespace {

// Turns a calendar date into the numeric day form that the case records store, through
// DaysFromDate, so the demos can write dates as year, month and day.
double day(int y, int m, int d)
{
    return DaysFromDate(QDate(y, m, d));
}

// The parts every demo shares: the request, the rates, the literature and the inspection.
CaseState commonCase()
{
    // Starts from a default CaseState; every field not set below keeps its default, and the demo
    // builders then overwrite whatever differs for their case.
    CaseState c;
    c.Question.dateOsmotr = day(2011, 8, 12);
    c.Question.aiP_Ot = day(2011, 8, 15);
    c.Question.aiN_prilo = 1;
    c.Question.aiK_zakl = "01/08";
    c.Question.aiDateReg = day(2006, 3, 14);
    c.Question.aiDateMade = day(2006, 1, 1);
    c.Question.aiTag = 1;
    c.Vehicle.aiTag = 1;
    c.ai_AktN = "01/08";
    c.ai_Sostav = day(2011, 8, 15);
    c.ai_Postup = day(2011, 8, 10);
    c.CurrencyRates.USD = 7.99;
    c.CurrencyRates.DM = 4.1;
    c.CurrencyRates.RR = 0.27;
    c.CurrencyRates.EURO = 11.25;
    // Both literature lists have ten entries in the same order, and the same index refers to the
    // same work in the short and the full list.
    c.LiteratureShort = QStringList{
        QStringLiteral("Методика"),          QStringLiteral("Tarvelin"),          QStringLiteral("ДСТУ 3649"),
        QStringLiteral("Правила дорожного"), QStringLiteral("Закон об оценке"),   QStringLiteral("Стандарт 1"),
        QStringLiteral("Стандарт 2"),        QStringLiteral("Таможенный кодекс"), QStringLiteral("Справочник УТС"),
        QStringLiteral("Бюллетень НБУ"),
    };
    c.LiteratureFull = QStringList{
        QStringLiteral("Методика товарознавчої експертизи та оцінки колісних транспортних засобів. Затверджено "
                       "наказом МЮ та ФДМ України від 24.11.2003 № 142/5/2092 (зі змінами від 24.07.2009)."),
        QStringLiteral("Бюллетень автотовароведа \"Tarvelin\", выпуск № 60."),
        QStringLiteral("ДСТУ 3649-2010 Колесные транспортные средства. Требования безопасности к техническому "
                       "состоянию и методы контроля."),
        QStringLiteral("Правила дорожного движения Украины."),
        QStringLiteral("Закон Украины \"Об оценке имущества, имущественных прав и профессиональной оценочной "
                       "деятельности в Украине\"."),
        QStringLiteral("Национальный стандарт № 1 \"Общие принципы оценки имущества и имущественных прав\"."),
        QStringLiteral("Национальный стандарт № 2 \"Оценка недвижимого имущества\"."),
        QStringLiteral("Таможенный кодекс Украины."),
        QStringLiteral("Справочник по определению утраты товарной стоимости КТС."),
        QStringLiteral("Официальный курс гривны к иностранным валютам НБУ на дату оценки."),
    };
    // Bit i refers to index i of both literature lists, so reordering or inserting entries changes
    // which works are selected; bit 9, the last entry, is left clear.
    c.ai_Litra = 0b0110011111; // entries 0 ... 4, 7 and 8
    c.prisut = "гр. Петренко А.В.";
    return c;
}

// The sources every demo shares.
void commonSources(CaseState& c)
{
    // PriceFromOffersFor dates its offers ten days before this valuation date.
    c.Sources.ValuationDate = day(2011, 8, 15);
    c.Sources.BulletinIssue = 60;
}

// Reads a UTF-8 text file as a list of lines and stops the whole run with qFatal if the file
// cannot be opened, because a demo without its sources is unusable. Only one trailing empty line
// is dropped, the one a final newline leaves: "a\nb\n" gives two lines, "a\n\n" gives "a" and an
// empty line, and an empty file gives an empty list.
QStringList readLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qFatal("cannot read %s", qPrintable(path));
    }
    QString text = QString::fromUtf8(file.readAll());
    // Without this, files saved with CRLF endings would leave a trailing carriage return on every
    // line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast();
    }
    return lines;
}

// A sample case of refdata/cases from its readable sources, as a case file holds it.
CaseState refdataCase(const QString& name)
{
    // The case sources sit in the cases folder under refdataDir(), named after the case: name.txt,
    // name-literature-short.txt, name-literature-full.txt and, optionally, name-extra.txt.
    const QDir cases(QDir(refdataDir()).filePath(QStringLiteral("cases")));
    CaseState c;
    QString error;
    // ReadCaseText fills c from the lines and, on failure, leaves a description of the bad line in
    // error, which the fatal message reports.
    if (!ReadCaseText(readLines(cases.filePath(name + QStringLiteral(".txt"))), c, &error)) {
        qFatal("refdata case %s: line %s", qPrintable(name), qPrintable(error));
    }
    // The literature lists come from their own files, one entry per line, and replace whatever
    // ReadCaseText left in them.
    c.LiteratureShort = readLines(cases.filePath(name + QStringLiteral("-literature-short.txt")));
    c.LiteratureFull = readLines(cases.filePath(name + QStringLiteral("-literature-full.txt")));
    const QString extra = cases.filePath(name + QStringLiteral("-extra.txt"));
    // The extras file is optional, but ReadCaseExtras is called in either case, with an empty list
    // when the file is missing.
    ReadCaseExtras(QFileInfo::exists(extra) ? readLines(extra) : QStringList(), c);
    return c;
}

} // namespace

DemoCase DemoMarketValueCase()
{
    // The name given here is the key that InUkrainian compares to choose its translations, so it
    // must stay in step with that function.
    DemoCase d{QStringLiteral("market"), refdataCase(QStringLiteral("market-value")), false};
    QuestionRecord& q = d.data.Question;
    // What the Дз dialog leaves for the report: +5 storage, -4 traces of repair; body damage 3 (subtracted),
    // Дз = 5 - 4 - 3. Working values, not kept by a case file.
    q.DsLines = QStringList{
        QStringLiteral("Факторы повышения стоимости:&&& &&&"),
        QStringLiteral("КТС хранилось в гараже&&&5&&&5"),
        QStringLiteral("Факторы понижения стоимости:&&& &&&"),
        QStringLiteral("КТС эксплуатировалось в режиме такси&&&0&&&15"),
        QStringLiteral("Наличие следов восстановительного ремонта кузова&&&4&&&4"),
    };
    q.DsSummary = QStringList{
        QStringLiteral("Кузов легкового автомобиля:&&& &&& "),
        QStringLiteral("дверь передняя левая - вздутие лакокрасочного покрытия&&&1.5&&&1.5"),
        QStringLiteral("крыло переднее правое - сквозная коррозия&&&1.5&&&1.5"),
        QStringLiteral("обивка сиденья водителя - разрыв&&&0&&&1.0"),
    };
    // Equals the sum of the middle numbers of the damage lines above: 1.5 + 1.5 + 0 = 3.
    q.aiDsCorrozia = 3;
    q.aiValuta2 = 1;
    // Called after the case file has been read, so its valuation date and bulletin issue override
    // those of the file.
    commonSources(d.data);
    return d;
}

DemoCase DemoNewVehicleCase()
{
    // Built in code from the shared parts rather than read from the reference data.
    DemoCase d{QStringLiteral("new"), commonCase(), false};
    commonSources(d.data);
    CaseState& c = d.data;
    VehicleRecord& v = c.Vehicle;
    QuestionRecord& q = c.Question;
    v.aiKategoria = 0;
    v.aiBulet = true;
    v.aiMarka = "Skoda Octavia A5 1.6 MT Ambiente";
    v.aiV_dv = 1598;
    v.aiOtech = 1;
    v.aiColor = "белый";
    v.aiGosNomer = "Т 0312 ХА";
    v.aiGodVyp = 2011;
    v.aiVin = "TMBDA41Z0B2012345";
    v.aiNomDv = "BSE 456789";
    v.aiTehPas = "ХХЕ 654321";
    v.aiVladel = "ООО \"Восток-Транс\"";
    v.aiAdresVladel = "г. Харьков, пр. Ленина, 38";
    // The used price, the new price and the question's price (aiPrice below) are all the same
    // value, 17500.
    v.aiPriceBu = 17500;
    v.aiNewPrice = 17500;
    v.aiFromNewList = true;
    v.aiUnderOneYear = true;
    v.aiExplMonths = 7;
    c.aitKuz = QStringLiteral("лифтбек");
    c.ai_Terpila = "ООО \"Восток-Транс\"";
    c.ai_Zayava = "письмо";
    c.aiFullYear = 0;
    c.aiFullMonth = 7.2;
    // Replaces the registration and manufacture dates from commonCase with dates in the vehicle's
    // own year.
    q.aiDateReg = day(2011, 1, 12);
    q.aiDateMade = day(2011, 1, 1);
    q.aiN_Vopr = 0;
    q.aiNazvaOtcheta = kKindResearchConclusion;
    q.aiVopros = QStringLiteral("Какова рыночная стоимость представленного автомобиля Skoda Octavia A5 1.6 MT "
                                "Ambiente, транзитный номер Т 0312 ХА, идентификационный номер (VIN) "
                                "TMBDA41Z0B2012345?");
    q.aiForm = kFormulaNewPrice;
    q.aiPrice = 17500;
    q.aiValuta = 2;
    q.aiValuta2 = 2;
    q.aiGodn = 98.5;
    q.aiKpr = 1;
    q.aiKr = 1.03;
    q.aiProbeg = 4200;
    // Only the two heading lines, so the report lists no factor under either heading.
    q.DsLines = QStringList{
        QStringLiteral("Факторы повышения стоимости:&&& &&&"),
        QStringLiteral("Факторы понижения стоимости:&&& &&&"),
    };
    d.data.Sources.PlateKind = 0;
    d.data.Sources.RegistrationDocumentDate = QStringLiteral("12.01.2011");
    d.data.Sources.OdometerReadingText = QStringLiteral("4180");
    d.data.Signers.FirstExpert = 1;
    return d;
}

DemoCase DemoLossOfValueCase()
{
    // Like the new-vehicle demo, this starts from commonCase and commonSources and then sets its
    // own vehicle, owner and question.
    DemoCase d{QStringLiteral("loss"), commonCase(), false};
    commonSources(d.data);
    CaseState& c = d.data;
    VehicleRecord& v = c.Vehicle;
    QuestionRecord& q = c.Question;
    v.aiKategoria = 11;
    c.kat0i = "грузопассажирский фургон";
    c.kat0r = "грузопассажирского фургона";
    v.aiMarka = "Volkswagen Caddy 1.9 TDI";
    v.aiDvigok = 1;
    v.aiV_dv = 1896;
    v.aiOtech = 1;
    v.aiColor = "синий";
    v.aiGosNomer = "АХ 5678 КН";
    v.aiGodVyp = 2008;
    v.aiKuzov = 1;
    v.aiVin = "WV1ZZZ2KZ8X012345";
    v.aiNomDv = "BLS 112233";
    v.aiSvReg = 1;
    v.aiTehPas = "ХХВ 777888";
    v.aiVladel = "Сидоренко Ольга Ивановна";
    v.aiAdresVladel = "г. Харьков, ул. Пушкинская, 54";
    c.aitKuz = QStringLiteral("фургон");
    c.ai_Terpila = "Сидоренко О.И.";
    c.ai_Zayava = "договор";
    c.aiFullYear = 3;
    c.aiFullMonth = 2;
    q.aiDateMade = day(2008, 6, 1);
    q.aiN_Vopr = 1;
    q.aiNazvaOtcheta = kKindValuationReport;
    q.aiVopros = QStringLiteral("Какова величина утери товарной стоимости (ВТВ) представленного грузопассажирского "
                                "фургона Volkswagen Caddy 1.9 TDI, регистрационный номер АХ 5678 КН, номер кузова "
                                "WV1ZZZ2KZ8X012345?");
    // Cleared first, so that only flags 0, 2 and 8 are set, whatever the default value holds.
    q.aipm = {};
    q.aipm[0] = true;
    q.aipm[2] = true;
    q.aipm[8] = true;
    q.aiUTSSo = 95000;
    q.aiUTSme = 38;
    q.aiUTSVR = 12500;
    q.aiUTSRR = 4200;
    q.aiUTSDE = 6100;
    q.aiUTSMa = 1300;
    // Empties the value that commonCase set.
    c.prisut = "";
    d.data.Sources.IsContract = true;
    d.data.Sources.OdometerReadingText = QStringLiteral("61000");
    d.data.Signers.FirstExpert = 2;
    return d;
}

// Overwrites only six loss-of-value inputs of the question. Two scale with uts and the rest are
// fixed: uts = 1000 gives 18000 and 2000, then 110, 100, 0 and 1.
void LossOfValueFor(CaseState& c, double uts)
{
    QuestionRecord& q = c.Question;
    q.aiUTSSo = 18 * uts;
    q.aiUTSVR = 2 * uts;
    q.aiUTSRR = 110;
    q.aiUTSDE = 100;
    q.aiUTSMa = 0;
    q.aiUTSme = 1;
}

QList<DemoCase> DemoCases()
{
    // Each case is built fresh in the order market, new, loss. The market case reads its files
    // here, so a missing file stops the run.
    return {DemoMarketValueCase(), DemoNewVehicleCase(), DemoLossOfValueCase()};
}

// Takes the demo by value and returns a translated copy, marked ukrainian. The full literature
// list keeps only its first entry and replaces the other nine with translations, so it stays at
// ten entries and the ai_Litra bits still line up.
DemoCase InUkrainian(DemoCase d)
{
    CaseState& c = d.data;
    QuestionRecord& q = c.Question;
    d.ukrainian = true;
    c.vsutok = "світлий";
    c.Osvech = "природному";
    c.territo = "на території";
    c.LiteratureFull = QStringList{
        c.LiteratureFull.value(0),
        QStringLiteral("Бюлетень автотоварознавця \"Tarvelin\", випуск № 60."),
        QStringLiteral("ДСТУ 3649-2010 Колісні транспортні засоби. Вимоги безпеки до технічного стану та методи "
                       "контролю."),
        QStringLiteral("Правила дорожнього руху України."),
        QStringLiteral("Закон України \"Про оцінку майна, майнових прав та професійну оціночну діяльність в "
                       "Україні\"."),
        QStringLiteral("Національний стандарт № 1 \"Загальні засади оцінки майна і майнових прав\"."),
        QStringLiteral("Національний стандарт № 2 \"Оцінка нерухомого майна\"."),
        QStringLiteral("Митний кодекс України."),
        QStringLiteral("Довідник з визначення втрати товарної вартості КТЗ."),
        QStringLiteral("Офіційний курс гривні до іноземних валют НБУ на дату оцінки."),
    };
    // Chooses the translations by demo name; any name other than "market" or "new" gets the
    // loss-of-value texts.
    if (d.name == QStringLiteral("market")) {
        c.ai_Zayava = "заява";
        q.aiVopros = QStringLiteral("Яка ринкова вартість представленого автомобіля Toyota Camry 2.4 , реєстраційний "
                                    "номер АХ 1234 ВЕ, ідентифікаційний номер (VIN) JTNBE40K403012345?");
        // The same three-field "&&&" lines as in DemoMarketValueCase, with the same numbers, so
        // only the texts change.
        q.DsLines = QStringList{
            QStringLiteral("Чинники підвищення вартості:&&& &&&"),
            QStringLiteral("КТЗ зберігався в гаражі&&&5&&&5"),
            QStringLiteral("Чинники зниження вартості:&&& &&&"),
            QStringLiteral("КТЗ експлуатувався в режимі таксі&&&0&&&15"),
            QStringLiteral("Наявність слідів відновлювального ремонту кузова&&&4&&&4"),
        };
        q.DsSummary = QStringList{
            QStringLiteral("Кузов легкового автомобіля:&&& &&& "),
            QStringLiteral("двері передні ліві - здуття лакофарбового покриття&&&1.5&&&1.5"),
            QStringLiteral("крило переднє праве - наскрізна корозія&&&1.5&&&1.5"),
            QStringLiteral("оббивка сидіння водія - розрив&&&0&&&1.0"),
        };
        // Only the market demo is given a list of present options here.
        d.data.Sources.PresentOptions = QStringList{
            QStringLiteral("Кондиціонер : s (серійно)"),
            QStringLiteral("Легкосплавні диски R17 : 300 (2006)"),
            QStringLiteral("Магнітола : 0 (2006)"),
            QStringLiteral("Навігаційна система : - (2006)"),
        };
        d.data.Signers.FirstTitle = "Експерт-автотоварознавець";
        d.data.Signers.SecondTitle = "Керівник організації";
        c.Vehicle.aiColor = "сріблястий";
        c.Vehicle.aiVladel = "Петренко Андрій Вікторович";
        c.Vehicle.aiAdresVladel = "м. Харків, вул. Сумська, 10, кв. 5";
    } else if (d.name == QStringLiteral("new")) {
        c.ai_Zayava = "лист";
        c.ai_Terpila = "ТОВ \"Схід-Транс\"";
        c.Vehicle.aiVladel = "ТОВ \"Схід-Транс\"";
        c.Vehicle.aiAdresVladel = "м. Харків, пр. Науки, 38";
        c.Vehicle.aiColor = "білий";
        c.aitKuz = QStringLiteral("ліфтбек");
        q.aiVopros = QStringLiteral("Яка ринкова вартість представленого автомобіля Skoda Octavia A5 1.6 MT Ambiente, "
                                    "транзитний номер Т 0312 ХА, ідентифікаційний номер (VIN) TMBDA41Z0B2012345?");
        // As in the Russian version, only the two heading lines.
        q.DsLines = QStringList{
            QStringLiteral("Чинники підвищення вартості:&&& &&&"),
            QStringLiteral("Чинники зниження вартості:&&& &&&"),
        };
    } else {
        c.ai_Zayava = "договір";
        c.kat0i = "вантажопасажирський фургон";
        c.kat0r = "вантажопасажирського фургона";
        c.Vehicle.aiColor = "синій";
        c.Vehicle.aiVladel = "Сидоренко Ольга Іванівна";
        c.Vehicle.aiAdresVladel = "м. Харків, вул. Пушкінська, 54";
        c.ai_Terpila = "Сидоренко О.І.";
        q.aiVopros = QStringLiteral("Яка величина втрати товарної вартості (ВТВ) представленого вантажопасажирського "
                                    "фургона Volkswagen Caddy 1.9 TDI, реєстраційний номер АХ 5678 КН, номер кузова "
                                    "WV1ZZZ2KZ8X012345?");
    }
    return d;
}

// The institution name in the report's language.
QString DemoInstitution(bool ukrainian)
{
    return ukrainian ? QStringLiteral("Харківського бюро автотоварознавчих експертиз «Меріда»")
                     : QStringLiteral("Харьковское бюро автотовароведческих экспертиз «Мерида»");
}

// Three expert records under the keys 1 to 3. A record holds the full name, the paragraph that
// assigns the research to that expert and the short name for the signature. The demos choose among
// them with Signers.FirstExpert (1 and 2).
ExpertRecords DemoExperts(bool ukrainian)
{
    ExpertRecords t;
    if (ukrainian) {
        t[1] = {"Коваленко Ігор Петрович",
                QStringLiteral("Проведення дослідження доручено експерту-автотоварознавцю Коваленку Ігорю Петровичу, "
                               "який має вищу технічну освіту, кваліфікацію судового експерта за спеціальністю 12.2 "
                               "та стаж експертної роботи 15 років.\r\n"),
                "І.П. Коваленко"};
        // This paragraph ends with two line breaks; the other two end with one.
        t[2] = {"Мельник Ольга Василівна",
                QStringLiteral("Проведення дослідження доручено експерту Мельник Ользі Василівні, яка має вищу "
                               "економічну освіту та стаж оціночної діяльності 9 років.\r\n\r\n"),
                "О.В. Мельник"};
        t[3] = {"Бондаренко Сергій Миколайович",
                QStringLiteral("Проведення дослідження доручено експерту Бондаренку Сергію Миколайовичу, який має "
                               "вищу технічну освіту та стаж експертної роботи 22 роки.\r\n"),
                "С.М. Бондаренко"};
        return t;
    }
    t[1] = {"Коваленко Игорь Петрович",
            QStringLiteral("Производство исследования поручено эксперту-автотовароведу Коваленко Игорю Петровичу, "
                           "имеющему высшее техническое образование, квалификацию судебного эксперта по "
                           "специальности 12.2 и стаж экспертной работы 15 лет.\r\n"),
            "И.П. Коваленко"};
    t[2] = {"Мельник Ольга Васильевна",
            QStringLiteral("Производство исследования поручено эксперту Мельник Ольге Васильевне, имеющей высшее "
                           "экономическое образование и стаж оценочной деятельности 9 лет.\r\n\r\n"),
            "О.В. Мельник"};
    t[3] = {"Бондаренко Сергей Николаевич",
            QStringLiteral("Производство исследования поручено эксперту Бондаренко Сергею Николаевичу, имеющему "
                           "высшее техническое образование и стаж экспертной работы 22 года.\r\n"),
            "С.Н. Бондаренко"};
    return t;
}

// A fixed RTF fragment with a Windows-1251 code page and a single font; it prints one centred bold
// paragraph whose text is written as escaped bytes in that code page.
QByteArray DemoLetterhead()
{
    return QByteArrayLiteral("{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0 Times New Roman;}}"
                             "\\qc\\b \\'cc\\'e5\\'f0\\'e8\\'e4\\'e0\\b0\\par}");
}

// Gathers everything the report needs beyond the case itself. The language of the institution and
// of the expert texts follows the demo's ukrainian flag, and the styles file is looked up as
// Data/Current.ini under the program directory.
ReportInputs DemoInputs(const DemoCase& demo, int titleKind)
{
    ReportInputs in;
    in.titleKind = titleKind;
    in.ukrainian = demo.ukrainian;
    in.institutionName = DemoInstitution(demo.ukrainian);
    in.experts = DemoExperts(demo.ukrainian);
    in.letterhead = DemoLetterhead();
    in.stylesPath = QDir(ProgramPaths::programDir()).filePath(QStringLiteral("Data/Current.ini"));
    return in;
}

QString refdataDir()
{
    // The folder is fixed at build time by the QVX_REFDATA_DIR macro.
    return QStringLiteral(QVX_REFDATA_DIR);
}

// Gives the case five sale offers and then takes the price from them with TakeOverOfferPrice. The
// run stops if that fails.
void PriceFromOffersFor(CaseState& c, double discount, const QByteArray& picture, int pictureWidth, int pictureHeight)
{
    c.CurrencyRates.USD = 36.6;
    // When the case has no positive valuation date, today's date is used instead. With a valuation
    // date D, every offer is dated D - 10.
    const double seen = (c.Sources.ValuationDate > 0 ? c.Sources.ValuationDate : Today()) - 10;
    const struct {
        double price;
        int currency;
        int yearShift;
        const char* reason;
    } rows[] = {
        {100000, 0, 0, ""}, {3000, 1, 0, ""}, {120000, 0, 0, ""}, {400000, 0, 0, "после ДТП"}, {90000, 0, 1, ""}};
    // Clears earlier offers, so a second call does not add five more to the list.
    c.Offers = SaleOffers();
    for (const auto& r : rows) {
        SaleOffer o;
        o.source = QStringLiteral("auto.ria");
        // References are numbered 1 to 5 from the count before each append.
        o.reference = QStringLiteral("https://example.org/%1").arg(c.Offers.items.size() + 1);
        o.date = seen;
        o.price = r.price;
        o.currency = r.currency;
        // An offer's year is the vehicle's year of manufacture plus the row's shift.
        o.year = c.Vehicle.aiGodVyp + r.yearShift;
        o.mileage = 100;
        o.reason = QString::fromUtf8(r.reason);
        // An offer is excluded exactly when it has a reason.
        o.excluded = !o.reason.isEmpty();
        c.Offers.items << o;
    }
    // The picture goes on the first offer; items[0] always exists, because all five rows were just
    // appended.
    c.Offers.items[0].picture = picture;
    c.Offers.items[0].pictureWidth = pictureWidth;
    c.Offers.items[0].pictureHeight = pictureHeight;
    // The discount is stored as given, after the offers.
    c.Offers.discountPercent = discount;
    QString error;
    if (!TakeOverOfferPrice(c, &error)) {
        qFatal("%s", qPrintable(error));
    }
}

} // namespace qvx
