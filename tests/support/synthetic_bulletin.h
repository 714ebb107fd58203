// A synthetic bulletin of any size in the real record syntax, for the bulletin's tests and benchmarks.
#pragma once

#include <QByteArray>

namespace qvx::test {

// How much a synthetic bulletin holds; the defaults make a full-size bulletin.
struct SyntheticSize {
    int usedRecords = 20000;
    int newLines = 3000;
    int passengerMakes = 150;
    int truckMakes = 60;
    int busMakes = 30;
    int newGroups = 120;
};

// The texts as the files' streams hold them (Windows-1251, CR LF), the translation tables of the two files, and
// the counts that went in.
struct SyntheticBulletin {
    QByteArray used;
    QByteArray fresh;
    QByteArray oldCarsTable; // Russian-to-Ukrainian pairs for the used-vehicle groups
    QByteArray newCarsTable;
    int usedRecords = 0;
    int newLines = 0;
    int makes = 0;
};

// The same seed and size give the same bytes on every machine: uneven makes (a few with hundreds of models),
// remarks with execution variants, modification lists, records without years, every separator.
SyntheticBulletin makeSyntheticBulletin(quint32 seed, const SyntheticSize& size = SyntheticSize());

} // namespace qvx::test
