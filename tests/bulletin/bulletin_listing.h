// A listing of everything the bulletin shows: the load report, the make, model and year lists of each category,
// every record's text and details, the new-vehicle groups. Two readers agree when their listings do.
#pragma once

#include "bulletin/bulletin_groups.h"

#include <QByteArray>

namespace qvx::test {

enum class ListingDetails {
    EveryRow,     // the details of every year row (small bulletins)
    FirstAndLast, // no row, the first and the last row
};

// UTF-8 text, one line per fact.
QByteArray BulletinListing(const BulletinGroups& groups, bool ukr, ListingDetails details);

// The first line where two listings differ, with its number, for a failure message.
QString FirstDifference(const QByteArray& expected, const QByteArray& actual);

} // namespace qvx::test
