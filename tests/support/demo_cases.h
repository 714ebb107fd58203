// Demonstration cases of the conclusion: a used vehicle by the bulletin price with Дз and body damage (the
// sample case of refdata/cases, read from its readable sources), a new vehicle under a year by the new price and
// a loss of commodity value (built in code).
#pragma once

#include "case/case_state.h"
#include "report/report_builder.h"

#include <QList>
#include <QString>

namespace qvx {

struct DemoCase {
    QString name; // "market", "new", "loss"
    CaseState data;
    bool ukrainian = false; // entered in the Ukrainian program: texts of the case and the reference data
};

// Formula 0: a used car valued by the bulletin price in US dollars, with options, Дз factors and body damage:
// the sample case "ARC\market-value.exp" as refdata/cases holds it (case text, literature, extra values), with
// the Дз dialog's working rows that a case file does not keep.
DemoCase DemoMarketValueCase();
// Formula 1: a new car from the new-vehicle list, seven months in service, priced in euros.
DemoCase DemoNewVehicleCase();
// The loss of commodity value of a vehicle of the user's own category, requested by contract.
DemoCase DemoLossOfValueCase();
QList<DemoCase> DemoCases();

// Makes a loss-of-value case whose ВТВ is `uts` (hryvnias, two decimals) from inputs the methodology's table turns
// into it: С = 18·uts and Свр = 2·uts (A = 11.1 %), B = 110 %, one month in service, so Х = 5 % and
// ВТВ = (С + Свр)·5/100 = uts.
void LossOfValueFor(CaseState& c, double uts);
// Five offers for sale of the case's vehicle, seen ten days before the valuation date (one of another year, one
// left out "после ДТП", the second in US dollars at 36.6), the first with `picture` as its ad's screenshot, and
// the price taken over from them with the bargaining discount in percent.
void PriceFromOffersFor(CaseState& c, double discount, const QByteArray& picture, int pictureWidth, int pictureHeight);
// The same case as the Ukrainian program holds it: the texts the user typed or picked from Ukrainian lists (the
// question, the request kind, the inspection wording, the literature, the Дз rows, the options, the titles) and
// the institution and experts of the Ukrainian reference data.
DemoCase InUkrainian(DemoCase demo);

// The invented institution, its three experts and a small letterhead document.
QString DemoInstitution(bool ukrainian = false);
ExpertRecords DemoExperts(bool ukrainian = false);
QByteArray DemoLetterhead();

// The inputs of a build of the demo case with the given title, in the demo's language (the dictionary is the
// caller's to give for a Ukrainian build); the styles file lies in the program folder.
ReportInputs DemoInputs(const DemoCase& demo, int titleKind);

// The refdata folder of the source tree.
QString refdataDir();

} // namespace qvx
