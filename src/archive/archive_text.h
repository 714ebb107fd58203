// The archive's search text: every field folded the same way, so that a number, a plate or a name typed the way
// appraisers type them finds the case, and finds it only where a word of one field starts.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace qvx {

// Stands between the fields of a row's search text; nothing typed folds to it, so no search text spans two fields.
inline constexpr char16_t kFieldSeparator = u'\x1f';

// The longest search text taken, in characters; a longer one is refused with a message.
inline constexpr qsizetype kMaxSearchLength = 256;

// The words of a text, folded, with one blank between them: lower case, "ё" as "е", the Latin letters that look
// like Cyrillic ones (A B C E H I K M O P T X Y) as those Cyrillic letters (so "AT9593OA" and "АТ 9593 ОА" fold
// alike), the apostrophes ' ’ ʼ ‘ ` as "'". A word is a run of letters, digits, apostrophes and signs such as "%",
// "_" or "+"; blanks, control characters, dashes, slashes, "№" and the punctuation between words (. , ; : ( ) " « »
// ! ?) separate words. The Ukrainian letters і, ї, є, ґ stay themselves.
QString FoldForSearch(const QString& text);

// Folded words (FoldForSearch) with the blank left out wherever a word next to it holds a digit: the form a plate,
// a number or a model takes when typed without its blanks, dashes and slashes ("ах 1234 ве" -> "ах1234ве",
// "ваз 2107" -> "ваз2107", "901 11" -> "90111").
QString CompactForSearch(const QString& folded);

// One field of a row's search text: the separator, then a blank before each word (a search finds a word at its
// start only); a field whose compact form differs has that form as a further field.
QString SearchField(const QString& text);

// What a row must hold for one part of the search box's text: any of `texts` in the row's search text (each begins
// with the blank before a word), or, when `identifier` is not empty, that text anywhere inside a VIN or a chassis
// or frame number.
struct SearchTerm {
    QStringList texts;
    QString identifier;
};

// The terms of the search box's text, each of which a row must satisfy. Every word is a term; words typed one after
// another make one term instead when both are short (one or two letters) or one holds a digit and the other is short
// or holds a digit too ("ВН 12", "АТ 9593 ОА", "901/11"), found where those words stand side by side in one field,
// as typed or run together. A single word of five or more characters with a digit is also found inside a VIN.
QList<SearchTerm> SearchTerms(const QString& text);

// The VIN or chassis or frame number as its identifier text: folded and without blanks.
QString IdentifierText(const QString& number);

// Orders conclusion numbers by their parts from the left, a run of digits as the number it writes ("9/05" <
// "10/05" < "1131/11" < "1662/11"), other text by its letters regardless of case; numbers equal so ("01/08",
// "1/08") by their text. Negative, 0 or positive.
int CompareConclusionNumbers(const QString& a, const QString& b);

} // namespace qvx
