// The vehicle category names the report prints and the vehicle window lists, nominative and genitive, in the
// order of the window's category list (0 passenger car ... 10 tractor unit); 11 is the user's own category,
// whose names the case keeps (kat0i, kat0r).
#include "language/category_names.h"

#include "language/ui_text_table.h"

namespace qvx {

namespace {

// Lines of the interface text table.
constexpr int kNominativeLine = 44;
constexpr int kGenitiveLine = 57;

} // namespace

CategoryNames::CategoryNames()
{
    static const char* const kNominative[kListed] = {"автомобиль", "автомобиль",     "самосвал",       "автобус",
                                                     "полуприцеп", "прицеп",         "мотоцикл",       "мотороллер",
                                                     "мопед",      "сельхозтехника", "седельный тягач"};
    static const char* const kGenitive[kListed] = {"автомобиля",  "автомобиля",     "самосвала",        "автобуса",
                                                   "полуприцепа", "прицепа",        "мотоцикла",        "мотороллера",
                                                   "мопеда",      "сельхозтехники", "седельного тягача"};
    for (int i = 0; i < kListed; ++i) {
        nominative[i] = QString::fromUtf8(kNominative[i]);
        genitive[i] = QString::fromUtf8(kGenitive[i]);
    }
}

CategoryNames CategoryNames::fromTable(const UiTextTable& table)
{
    CategoryNames names;
    for (int i = 0; i < kListed; ++i) {
        names.nominative[i] = table.line(kNominativeLine + i, names.nominative[i]);
        names.genitive[i] = table.line(kGenitiveLine + i, names.genitive[i]);
    }
    return names;
}

QString CategoryNames::nominativeOf(int category, const QString& ownNominative) const
{
    if (category == kOwn) {
        return ownNominative;
    }
    return category >= 0 && category < kListed ? nominative[category] : QString();
}

QString CategoryNames::genitiveOf(int category, const QString& ownGenitive) const
{
    if (category == kOwn) {
        return ownGenitive;
    }
    return category >= 0 && category < kListed ? genitive[category] : QString();
}

} // namespace qvx
