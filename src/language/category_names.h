// The vehicle category names the report prints and the vehicle window lists, nominative and genitive, in the
// order of the window's category list (0 passenger car ... 10 tractor unit); 11 is the user's own category,
// whose names the case keeps (kat0i, kat0r).
#pragma once

#include <QString>

#include <array>

namespace qvx {

class UiTextTable;

struct CategoryNames {
    static constexpr int kOwn = 11;
    static constexpr int kListed = 11; // entries 0 ... 10
    std::array<QString, kListed> nominative;
    std::array<QString, kListed> genitive;

    // The Russian names.
    CategoryNames();
    // In Ukrainian mode: lines 44 ... 54 (nominative) and 57 ... 67 (genitive) of the interface text table, each
    // entry Russian where the table lacks its line. The names are taken whole (the report prints them in full).
    static CategoryNames fromTable(const UiTextTable& table);

    // The name of a category; the own category (11) gives the case's own name, an unknown one nothing.
    QString nominativeOf(int category, const QString& ownNominative) const;
    QString genitiveOf(int category, const QString& ownGenitive) const;
};

} // namespace qvx
