// The case: the question record, the vehicle record and every other value a case is made of, in one state.
#include "case/case_state.h"

#include "text/dates.h"

#include <QCoreApplication>
#include <QDateTime>

namespace qvx {

double Today()
{
    // Every record of a case starts on today's date, and every conversion to local time reads the time-zone file
    // again: the date is worked out at most once a second per thread (reading thousands of cases makes many).
    struct Cached {
        qint64 second = -1;
        double day = 0;
    };
    static thread_local Cached cached;
    const qint64 second = QDateTime::currentSecsSinceEpoch();
    if (second != cached.second) {
        cached = {second, DaysFromDate(QDate::currentDate())};
    }
    return cached.day;
}

double Now()
{
    const QDateTime now = QDateTime::currentDateTime();
    return DaysFromDate(now.date()) + now.time().msecsSinceStartOfDay() / 86400000.0;
}

int ValuationYear(const CaseState& c)
{
    const QDate valued = DateFromDays(c.Sources.ValuationDate);
    return valued.isValid() ? valued.year() : QDate::currentDate().year();
}

void VehicleRecord::Reset()
{
    const int keepCategory = aiBulletinCategory;
    *this = VehicleRecord();
    aiBulletinCategory = keepCategory;
}

QuestionRecord::QuestionRecord()
{
    dateOsmotr = Today();
    aiSixDigitOdometer = true;
    Reset();
}

void QuestionRecord::Reset()
{
    DsLines.clear();
    aiTag = 0;
    aiVopros.clear();
    aiNazvaOtcheta = 0;
    aiLampYell = false;
    aiN_TS = 0;
    aiN_Vopr = 0;
    aipm.fill(false);
    aipm[0] = true;
    aipm[1] = true;
    aiN_prilo = 0;
    aiK_zakl.clear();
    aiP_Ot = Today();
    aiForm = 0;
    aiPrice = 0;
    aiValuta = 0;
    aiValuta2 = 0;
    aiExpl = 0;
    aiProbeg = 0;
    aiZnach = 0;
    aiGodn = 100;
    aiA = 0;
    aiAA = 0;
    aiGk = 0;
    aiKpr = 1;
    aiBaz.clear();
    aiMzbu = 0;
    aiMarked = false;
    aiDs = 0;
    aiDsCorrozia = 0;
    aiSv1 = 0;
    aiSv2 = 0;
    aiSvr = 0;
    aiUTS = 0;
    aiKr = 1;
    aiUTSSo = 0;
    aiUTSme = 0;
    aiUTSVR = 0;
    aiUTSRR = 0;
    aiUTSDE = 0;
    aiUTSMa = 0;
    dss = DsSettings();
    dss.aiSedtUp = QString::fromUtf8(kDsUpDefault);
    dss.aiSedtDown1 = QString::fromUtf8(kDsDown1Default);
    dss.aiSedtDown2 = QString::fromUtf8(kDsDown2Default);
    aiUpCount = 5;
    aiDown1Count = 6;
    aiDown2Count = 4;
    aiUpDefault = dss.aiSedtUp;
    aiDown1Default = dss.aiSedtDown1;
    aiDown2Default = dss.aiSedtDown2;
    legacyDs = LegacyDs();
}

CaseState::CaseState()
{
    aiBUILD = 432;
    ai_Sostav = Today();
    ai_Postup = Today();
}

void NewCase(CaseState& c)
{
    c.Question.Reset();
    c.Question.aiTag = 1;
    c.Vehicle.Reset();
    c.Vehicle.aiTag = 1;
    // The bulletin category code belongs to the vehicle before: the next one's Гк rules must not read it.
    c.Vehicle.aiBulletinCategory = 0;
    c.ai_Sostav = Today();
    c.ai_Postup = Today();
    c.ai_Zayava = QCoreApplication::translate("Datadata", "заявление");
    c.ai_Expert = 0;
    c.ai_Uk178 = false;
    c.aitKuz.clear();
    c.ai_Terpila.clear();
    c.ai_Litra = 0;
    c.Question.B_Probeg = 0;
    c.Question.aiDateReg = Now();
    c.Question.aiDateMade = Now();
    // Everything a case is given once is pending again: the proposals of the next case are those of the first.
    c.ai_AktN.clear();
    c.Pending = PendingDefaults();
    // The body-damage rows of the Дз dialog belong to the vehicle: the conclusion of the next one must not print
    // them (the record's own reset keeps them for the Дз dialog's sake).
    c.Question.DsSummary.clear();
    // What the case text does not hold starts afresh: the equipment lists are part of the report sources.
    c.Options = ReportOptions();
    c.Signers = ExpertSelection();
    c.Sources = ReportSources();
    c.Photos.clear();
    c.Offers = SaleOffers();
    c.History = IssueHistory();
    c.Calc = CalculationState();
    c.Handover = c.Handover.afresh();
    c.Intro = IntroductionState();
    // No inspection of the previous vehicle: the date, light, place and persons present are recorded anew.
    c.Question.dateOsmotr = 0;
    c.vsutok.clear();
    c.Osvech.clear();
    c.territo.clear();
    c.prisut.clear();
    c.osmotr_ins = true;
    c.InsertStandardWording = true;
}

CaseState FreshCase(bool ukr)
{
    CaseState c;
    if (ukr) {
        c.kat0r = QStringLiteral("автомобіля");
    }
    NewCase(c);
    return c;
}

} // namespace qvx
