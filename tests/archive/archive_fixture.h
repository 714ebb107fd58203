// Case files for the archive's tests: a folder of three cases written by the program's own writer (Cyrillic
// owners with ё and the Ukrainian letters, VINs, plates, both kinds), one damaged file and a file that is no case;
// and the search archive, cases made to tell a search that finds what appraisers type from one that finds more.
#pragma once

#include "archive/archive_entry.h"

#include <QDate>
#include <QString>

namespace qvx::test {

// The case key the fixtures are written with.
QString archiveTestKey();

struct FixtureCase {
    QString file; // relative to the folder
    QString number;
    QDate concluded;
    QString owner;
    QString vehicle;
    QString vin;
    QString plate;
    bool loss = false;
    double value = 0;  // С, or УТС for a loss of value
    QString requester; // who asked for the conclusion
    QString question;  // the question as typed; empty: the program's own
};

// The three readable cases of the folder.
QList<FixtureCase> fixtureCases();
// Writes one case file; false when it could not be written.
bool writeFixtureCase(const QString& folder, const FixtureCase& c, const QString& key = archiveTestKey());
// Writes the three cases, "broken.exp" (no container) and "notes.txt" into the folder.
bool writeArchiveFixture(const QString& folder);

// The cases of the search archive (see archive_fixture.cpp for what each is there to show).
QList<FixtureCase> searchArchiveCases();
// Writes them into the folder.
bool writeSearchArchive(const QString& folder);

// The reading the tests index with: the fixtures' key, no experts, Russian messages.
CaseReading fixtureReading();

} // namespace qvx::test
