// The vehicle category names printed by the report, nominative and genitive, by category 0 ... 11.
#pragma once

#include <QString>

#include <array>

namespace qvx {

class UiTextTable;

struct CategoryNames {
    static constexpr int kCount = 12;
    static constexpr int kWidth = 14;
    std::array<QString, kCount> nominative;
    std::array<QString, kCount> genitive;

    CategoryNames();
    // Entries 0 ... 10 from lines 44 ... 54 and 57 ... 67 of the interface text table, cut to 14
    // characters; a line the table lacks keeps the Russian name. Entry 11 is the user's own.
    void applyUkrainian(const UiTextTable& table);
    // The user's own category (entry 11), as "Другая" sets it.
    void setOwn(const QString& nominativeName, const QString& genitiveName);
};

// The tables of the run.
CategoryNames& CategoryNameTables();

} // namespace qvx
