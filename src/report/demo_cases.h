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
};

// Formula 0: a used car valued by the bulletin price in US dollars, with options, Дз factors and body damage.
DemoCase DemoMarketValueCase();
// Formula 1: a new car from the new-vehicle list, seven months in service, priced in euros.
DemoCase DemoNewVehicleCase();
// The loss of commodity value of a vehicle of the user's own category, requested by contract.
DemoCase DemoLossOfValueCase();
QList<DemoCase> DemoCases();

// The invented institution, its three experts and a small letterhead document.
QString DemoInstitution();
ExpertRecords DemoExperts();
QByteArray DemoLetterhead();

// The inputs of a build of the demo case with the options off and the given title; the styles file lies in
// the program folder.
ReportInputs DemoInputs(const DemoCase& demo, int titleKind);

} // namespace qvx
