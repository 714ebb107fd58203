// The archive's search text: every field folded the same way, so that a few letters typed in any case find it.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace qvx {

// Lower case (Cyrillic and Latin alike), "ё" as "е"; the Ukrainian letters і, ї, є, ґ stay themselves. Runs of
// blanks become one blank.
QString FoldForSearch(const QString& text);

// The words of a search box, folded; empty words are left out.
QStringList SearchWords(const QString& text);

// What a row's text must contain for the search box's text: each term one text, or texts of which any will do.
// Every word is a term; words of fewer than three letters typed one after another ("ВН 12") make one term instead,
// found where they stand side by side, as typed or without blanks ("вн 12", "вн12"), as the parts of a plate or
// a number are.
QList<QStringList> SearchTerms(const QString& text);

// A VIN, number or plate without its blanks, dashes and slashes ("АА 1234 ВВ" -> "аа1234вв"), folded: typed
// without them it still matches.
QString CompactForSearch(const QString& text);

} // namespace qvx
