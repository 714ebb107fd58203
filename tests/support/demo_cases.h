// Demonstration cases of the conclusion, built in code: a used vehicle by the bulletin price with Дз and body
// damage, a new vehicle under a year by the new price, and a loss of commodity value.
#pragma once

#include "case/datadata.h"
#include "report/report_builder.h"

#include <QList>
#include <QString>

namespace qvx {

struct DemoCase {
    QString name; // "market", "new", "loss"
    CaseData data;
    ReportSources sources;
    ExpertSelection selection;
    bool ukrainian = false; // entered in the Ukrainian program: texts of the case and the reference data
};

// Formula 0: a used car valued by the bulletin price in US dollars, with options, Дз factors and body damage.
DemoCase DemoMarketValueCase();
// Formula 1: a new car from the new-vehicle list, seven months in service, priced in euros.
DemoCase DemoNewVehicleCase();
// The loss of commodity value of a vehicle of the user's own category, requested by contract.
DemoCase DemoLossOfValueCase();
QList<DemoCase> DemoCases();
// The same case as the Ukrainian program holds it: the texts the user typed or picked from Ukrainian lists (the
// question, the request kind, the inspection wording, the literature, the Дз rows, the options, the titles) and
// the institution and experts of the Ukrainian reference data.
DemoCase InUkrainian(DemoCase demo);

// The invented institution, its three experts and a small letterhead document.
QString DemoInstitution(bool ukrainian = false);
ExpertRecords DemoExperts(bool ukrainian = false);
QByteArray DemoLetterhead();

// The inputs of a build of the demo case with the options off and the given title; the styles file lies in
// the program folder.
ReportInputs DemoInputs(const DemoCase& demo, int titleKind);

} // namespace qvx
