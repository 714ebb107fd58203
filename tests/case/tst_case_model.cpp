// Tests of the case model: defaults after New, the resets, Translate, bounded texts.
#include "case/case_state.h"
#include "language/dictionary.h"
#include "support/test_support.h"

#include <QtTest>

using namespace qvx;

class TestCaseModel : public QObject {
    Q_OBJECT

private slots:
    void newCaseDefaults();
    void newCaseKeepsWhatItShould();
    void newCaseLeavesNothingOfThePreviousCase();
    void vehicleReset();
    void boundedTexts();
    void translate_data();
    void translate();
};

namespace {

// A case with every value moved away from its default.
void scribble(CaseState& c)
{
    c.Question.aiVopros = QStringLiteral("вопрос");
    c.Question.aiNazvaOtcheta = 3;
    c.Question.aiN_Vopr = 1;
    c.Question.aipm.fill(true);
    c.Question.aipm[1] = false;
    c.Question.aiForm = 2;
    c.Question.aiPrice = 12345.5;
    c.Question.aiGodn = 55;
    c.Question.aiKpr = 0.9;
    c.Question.aiKr = 1.03;
    c.Question.aiUTSSo = 777;
    c.Question.dss.aiSedtUp = QStringLiteral("1;2;");
    c.Question.dss.aiCbUp = 5;
    c.Question.DsLines << QStringLiteral("x&&&1&&&2");
    c.Question.DsSummary << QStringLiteral("kept");
    c.Question.B_Probeg = 90000;
    c.Question.n_probeg = 15000;
    c.Vehicle.aiVes = 3500;
    c.Vehicle.aiGruz = 1000;
    c.Vehicle.aiColor = QStringLiteral("синий");
    c.Vehicle.aiGosNomer = QStringLiteral("АХ 1234 ВК");
    c.Vehicle.aiGodVyp = 2005;
    c.Vehicle.aiObDvSposob = 1;
    c.Vehicle.aiBulletinCategory = 7;
    c.ai_Zayava = QStringLiteral("письмо");
    c.ai_Expert = 2;
    c.ai_Uk178 = true;
    c.ai_Terpila = QStringLiteral("суд");
    c.ai_Litra = 0x55;
    c.aitKuz = QStringLiteral("седан");
    c.ai_Sostav = 1000;
    c.Osvech = QStringLiteral("искусственном");
    c.vsutok = QStringLiteral("темное");
    c.territo = QStringLiteral("в гараже");
    c.prisut = QStringLiteral("гр. Петренко А.В.");
    c.Question.dateOsmotr = 40767;
    c.osmotr_ins = false;
    c.InsertStandardWording = false;
    c.Pending = PendingDefaults{false, false, false};
}

} // namespace

// scribble runs first so that each default checked below is one NewCase has to restore, not one
// left by the constructor.
void TestCaseModel::newCaseDefaults()
{
    CaseState c;
    scribble(c);
    NewCase(c);
    const QuestionRecord& v = c.Question;
    // NewCase leaves both tags at 1, while vehicleReset shows that a default record after Reset
    // keeps a tag of 0.
    QCOMPARE(v.aiTag, 1);
    QCOMPARE(c.Vehicle.aiTag, 1);
    QCOMPARE(v.aiVopros, QString());
    QCOMPARE(v.aiNazvaOtcheta, 0);
    QCOMPARE(v.aiN_Vopr, 0);
    // Of the flags, the first two must come back on, although scribble cleared aipm[1], and
    // indices 2 to 9 off; the loop bound means aipm holds at least ten flags.
    QVERIFY(v.aipm[0] && v.aipm[1]);
    for (int i = 2; i < 10; ++i) {
        QVERIFY(!v.aipm[i]);
    }
    QCOMPARE(v.aiForm, 0);
    QCOMPARE(v.aiPrice, 0.0);
    QCOMPARE(v.aiGodn, 100.0);
    QCOMPARE(v.aiKpr, 1.0);
    QCOMPARE(v.aiKr, 1.0);
    QCOMPARE(v.aiUTSSo, 0.0);
    // Each count below equals the number of entries in its semicolon list: "10;5;5;15;30;" has 5
    // entries (aiUpCount 5), the Down1 list has 6 and the Down2 list has 4.
    QCOMPARE(v.dss.aiSedtUp, QStringLiteral("10;5;5;15;30;"));
    QCOMPARE(v.dss.aiSedtDown1, QStringLiteral("15;5;5;20;15;10;"));
    QCOMPARE(v.dss.aiSedtDown2, QStringLiteral("10;4;15;1.5;"));
    QCOMPARE(v.dss.aiCbUp, 0);
    QCOMPARE(v.aiUpCount, 5);
    QCOMPARE(v.aiDown1Count, 6);
    QCOMPARE(v.aiDown2Count, 4);
    QVERIFY(v.DsLines.isEmpty());
    QCOMPARE(v.B_Probeg, 0.0);
    // The registration and made dates follow the clock, so they are compared with a small
    // tolerance to allow for time passing between NewCase and the check.
    QCOMPARE(v.aiP_Ot, Today());
    QVERIFY(std::abs(v.aiDateReg - Now()) < 0.001);
    QVERIFY(std::abs(v.aiDateMade - Now()) < 0.001);

    const VehicleRecord& t = c.Vehicle;
    QCOMPARE(t.aiVes, 0);
    QCOMPARE(t.aiGruz, 0);
    // These texts are bounded types, so they are compared through str(); boundedTexts covers the
    // length limits.
    QCOMPARE(t.aiColor.str(), QString());
    QCOMPARE(t.aiGosNomer.str(), QString());
    QCOMPARE(t.aiGodVyp, 1999);
    QCOMPARE(t.aiObDvSposob, 4);
    QCOMPARE(t.aiYearMethod, 3);
    QCOMPARE(t.aiExplMonths, 1);
    QCOMPARE(t.aiYearRegDate, Today());

    // The default application wording depends on the message language: it is Russian here, and the
    // end of this test repeats NewCase in Ukrainian.
    QCOMPARE(c.ai_Zayava.str(), QStringLiteral("заявление"));
    QCOMPARE(c.ai_Expert, 0);
    QVERIFY(!c.ai_Uk178);
    QCOMPARE(c.ai_Terpila.str(), QString());
    QCOMPARE(c.ai_Litra, 0);
    QCOMPARE(c.aitKuz, QString());
    QCOMPARE(c.ai_Sostav, Today());
    QCOMPARE(c.ai_Postup, Today());
    // Everything given once is pending again: the vehicle dates, the introduction's proposals (number, dates and
    // literature selection, as for the run's first case), the appendix date.
    QVERIFY(c.Pending == PendingDefaults());
    // Besides equality, the three flags are checked to be true, so the comparison with
    // PendingDefaults() cannot pass just because that default is all false like scribble's value.
    QVERIFY(c.Pending.VehicleDates && c.Pending.Introduction && c.Pending.AppendixDate);
    // The inspection was the previous vehicle's: no date, no wording, no persons present; both boxes ticked.
    QCOMPARE(c.Question.dateOsmotr, 0.0);
    // The four inspection texts are compared as one list, so a failure shows all four at once.
    QCOMPARE((QStringList{c.vsutok.str(), c.Osvech.str(), c.territo.str(), c.prisut.str()}),
             (QStringList{QString(), QString(), QString(), QString()}));
    QVERIFY(c.osmotr_ins && c.InsertStandardWording);
    QCOMPARE(c.ai_AktN.str(), QString());

    // With the Ukrainian message language set by this object, the same NewCase call must give the
    // Ukrainian word for the application.
    const test::MessageLanguage ukrainian(true);
    NewCase(c);
    QCOMPARE(c.ai_Zayava.str(), QStringLiteral("заява"));
}

// This test is the counterpart of newCaseDefaults: the values checked here survive NewCase or are
// cleared as the vehicle's.
void TestCaseModel::newCaseKeepsWhatItShould()
{
    CaseState c;
    scribble(c);
    c.Question.aiSixDigitOdometer = false;
    NewCase(c);
    // The mileage of 15000 set by scribble is still there, while B_Probeg (90000 in scribble) is
    // reset to 0 in newCaseDefaults.
    QCOMPARE(c.Question.n_probeg, 15000.0);
    // The six-digit odometer flag is set to false before NewCase so that keeping it is observable.
    QVERIFY(!c.Question.aiSixDigitOdometer);
    QCOMPARE(c.Vehicle.aiBulletinCategory, 0); // the bulletin category is the vehicle's: New clears it
}

// What the case text has no line for belongs to the case too: New starts all of it afresh.
void TestCaseModel::newCaseLeavesNothingOfThePreviousCase()
{
    // Each value set here differs from its default, so that a field NewCase forgot would fail its
    // check below.
    CaseState c;
    c.Options.VatNote = true;
    c.Options.CriminalWarning = true;
    c.Signers.FirstExpert = 2;
    c.Signers.SecondExpert = 3;
    c.Signers.FirstTitle = QStringLiteral("Эксперт");
    // PlateKind is set to 0 because its default is 1, as the check after NewCase expects.
    c.Sources.PlateKind = 0;
    c.Sources.ValuationDate = 40000;
    c.Sources.IsContract = true;
    c.Sources.RegistrationDocumentDate = QStringLiteral("01.02.2003");
    c.Sources.OdometerReadingText = QStringLiteral("123456");
    c.Sources.Formula5Analog.usedDescription = QStringLiteral("ВАЗ 2107");
    c.Sources.UsedPriceDerivation.Label2 = QStringLiteral("1 x 2 / 3 = 4 грн.");
    c.Sources.PresentOptions << QStringLiteral("Люк : s (2006)");
    c.Sources.MissingOptions << QStringLiteral("Кондиционер : 500 (2006)");
    c.Calc.AnalogDerivedPrice = 1000;
    c.Sources.PercentageWay = 2;
    c.Sources.PercentageFromTable6 = true;
    c.Sources.AnnualMileageText = QStringLiteral("18000");
    c.Calc.PercentageButton = 13;
    c.Calc.MileageDopmassa = 20;
    c.Calc.MileageBoxFilled = true;
    c.Handover.VariantPercent = 5;
    c.Handover.ComplectationSum = 300;
    c.Handover.ComplectationSumApplies = true;
    c.Handover.NewVehicleName = QStringLiteral("Skoda");
    c.Question.DsSummary << QStringLiteral("дверь передняя левая - вздутие&&&1.5&&&1.5");
    NewCase(c);
    QVERIFY(c.Question.DsSummary.isEmpty());
    // A default-constructed ReportOptions supplies the expected TemplateChoice, so the test does
    // not fix that default's value.
    const ReportOptions o;
    QVERIFY(!c.Options.VatNote && !c.Options.CriminalWarning && c.Options.TemplateChoice == o.TemplateChoice);
    QCOMPARE(c.Signers.FirstExpert, 0);
    QCOMPARE(c.Signers.SecondExpert, 0);
    QCOMPARE(c.Signers.FirstTitle.str(), QString());
    QCOMPARE(c.Sources.PlateKind, 1);
    QCOMPARE(c.Sources.ValuationDate, Today());
    QVERIFY(!c.Sources.IsContract);
    QCOMPARE(c.Sources.RegistrationDocumentDate, QString());
    QCOMPARE(c.Sources.OdometerReadingText, QString());
    QCOMPARE(c.Sources.Formula5Analog.usedDescription, QString());
    QCOMPARE(c.Sources.UsedPriceDerivation.Label2, QString());
    QVERIFY(c.Sources.PresentOptions.isEmpty() && c.Sources.MissingOptions.isEmpty());
    QCOMPARE(c.Calc.AnalogDerivedPrice, 0.0);
    QCOMPARE(c.Sources.PercentageWay, 0);
    QVERIFY(!c.Sources.PercentageFromTable6);
    QCOMPARE(c.Sources.AnnualMileageText, QString());
    // PercentageButton goes from 13 back to 1, not to 0.
    QCOMPARE(c.Calc.PercentageButton, 1);
    QCOMPARE(c.Calc.MileageDopmassa, 0.0);
    QVERIFY(!c.Calc.MileageBoxFilled);
    QCOMPARE(c.Handover.VariantPercent, 0.0);
    QCOMPARE(c.Handover.ComplectationSum, 0);
    QVERIFY(!c.Handover.ComplectationSumApplies);
    QCOMPARE(c.Handover.NewVehicleName, QString());
    // After NewCase the new vehicle's mileage text is "0", not empty.
    QCOMPARE(c.Handover.NewVehicleMileageText, QStringLiteral("0"));
}

// Reset clears the vehicle's texts, flags and prices but keeps aiBulletinCategory (3 stays 3),
// unlike NewCase, which clears it; the tag of a default record stays 0.
void TestCaseModel::vehicleReset()
{
    VehicleRecord t;
    t.aiMarka = QStringLiteral("ВАЗ-21099");
    t.aiObDvText[3] = QStringLiteral("x");
    t.aiUnderOneYear = true;
    t.aiNewPrice = 5;
    t.aiBulletinCategory = 3;
    t.Reset();
    QCOMPARE(t.aiMarka.str(), QString());
    QCOMPARE(t.aiObDvText[3], QString());
    QVERIFY(!t.aiUnderOneYear);
    QCOMPARE(t.aiNewPrice, 0.0);
    QCOMPARE(t.aiBulletinCategory, 3);
    QCOMPARE(t.aiTag, 0);
}

// Assigning a longer text truncates it to the field's limit and keeps the start: 40 letters become
// 30, 61 digits become 60, and 24 digits become the first 20.
void TestCaseModel::boundedTexts()
{
    VehicleRecord t;
    t.aiGosNomer = QString(40, u'Ж');
    QCOMPARE(t.aiGosNomer.str().size(), 30);
    CaseState c;
    c.ai_AktN = QString(61, u'1');
    QCOMPARE(c.ai_AktN.str().size(), 60);
    c.Question.aiK_zakl = QStringLiteral("123456789012345678901234");
    QCOMPARE(c.Question.aiK_zakl.str(), QStringLiteral("12345678901234567890"));
    // The remaining checks are constructor defaults of a fresh CaseState, with no NewCase call.
    QCOMPARE(c.aiVERSION.str(), QStringLiteral("3.0"));
    QCOMPARE(c.aiBUILD, 432);
    QCOMPARE(c.pph, 253);
    QCOMPARE(c.kat0i.str(), QStringLiteral("велосипед"));
    QCOMPARE(c.prisut.str(), QStringLiteral("гр. Иванова И.И."));
    QVERIFY(c.osmotr_ins);
}

// Each row gives the language flag, the phrase and the expected result; translate runs once per
// row against one fixed dictionary.
void TestCaseModel::translate_data()
{
    QTest::addColumn<bool>("ukr");
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<QString>("result");
    // With ukr false the phrase is returned as is, even when the dictionary has an entry for it.
    QTest::newRow("russian mode") << false << "Рыночная стоимость"
                                  << "Рыночная стоимость";
    QTest::newRow("entry") << true << "Рыночная стоимость"
                           << "Ринкова вартість";
    // The lookup ignores surrounding blanks and then restores them: "  X " with X found becomes "
    // " + translation + " ".
    QTest::newRow("blanks kept") << true << "  Рыночная стоимость "
                                 << "  Ринкова вартість ";
    QTest::newRow("no entry, blanks kept") << true << "  нет такой "
                                           << "  нет такой ";
    QTest::newRow("empty") << true << ""
                           << "";
    QTest::newRow("blanks only") << true << "   "
                                 << "   ";
    // An entry with an empty right side ("Пусто==") leaves the phrase unchanged instead of
    // blanking it.
    QTest::newRow("empty translation") << true << "Пусто"
                                       << "Пусто";
    // Keys match case-sensitively: the lower-case phrase finds no entry.
    QTest::newRow("case matters") << true << "рыночная стоимость"
                                  << "рыночная стоимость";
    // The key has two entries, and the first one in dictionary order is used.
    QTest::newRow("first entry wins") << true << "Дважды"
                                      << "Двічі";
    // Neither a line without "==" nor a line with an empty key matches a phrase equal to that
    // line's text.
    QTest::newRow("line without key never matches") << true << "без ключа"
                                                    << "без ключа";
}

void TestCaseModel::translate()
{
    QFETCH(bool, ukr);
    QFETCH(QString, phrase);
    QFETCH(QString, result);
    // Each dictionary line has the form "phrase==translation"; the rows above use these six lines.
    const QStringList dictionary = {QStringLiteral("Рыночная стоимость==Ринкова вартість"),
                                    QStringLiteral("Пусто=="),
                                    QStringLiteral("без ключа"),
                                    QStringLiteral("==без ключа"),
                                    QStringLiteral("Дважды==Двічі"),
                                    QStringLiteral("Дважды==Вдруге")};
    QCOMPARE(Translate(phrase, ukr, dictionary), result);
}

// QTEST_GUILESS_MAIN builds a main() that runs the slots under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestCaseModel)
#include "tst_case_model.moc"
