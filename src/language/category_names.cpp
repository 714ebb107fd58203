// The vehicle category names printed by the report, nominative and genitive, by category 0 ... 11.
#include "language/category_names.h"

#include "language/ui_text_table.h"

namespace qvx {

CategoryNames::CategoryNames()
{
    static const char* const kNominative[kCount] = {
        "автомобиль", "автомобиль", "самосвал", "автобус", "микроавтобус", "полуприцеп",
        "прицеп",     "мотоцикл",   "мотороллер", "мокик", "трактор",      "велосипед"};
    static const char* const kGenitive[kCount] = {
        "автомобиля", "автомобиля", "самосвала", "автобуса", "микроавтобуса", "полуприцепа",
        "прицепа",    "мотоцикла",  "мотороллера", "мокика", "трактора",      "велосипеда"};
    for (int i = 0; i < kCount; ++i) {
        nominative[i] = QString::fromUtf8(kNominative[i]);
        genitive[i] = QString::fromUtf8(kGenitive[i]);
    }
}

void CategoryNames::applyUkrainian(const UiTextTable& table)
{
    for (int i = 0; i <= 10; ++i) {
        nominative[i] = table.line(44 + i, nominative[i]).left(kWidth);
        genitive[i] = table.line(57 + i, genitive[i]).left(kWidth);
    }
}

void CategoryNames::setOwn(const QString& nominativeName, const QString& genitiveName)
{
    nominative[11] = nominativeName.left(kWidth);
    genitive[11] = genitiveName.left(kWidth);
}

CategoryNames& CategoryNameTables()
{
    static CategoryNames tables;
    return tables;
}

} // namespace qvx
