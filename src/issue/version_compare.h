// What changed between two issued versions of a conclusion: the values it printed and the paragraphs of its text.
#pragma once

#include "case/issue_history.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace qvx {

// The values that differ, in the case's own words: "Пробег: 88 → 91 тыс. км" (a value only one version printed
// shows "—" for the other).
QStringList ChangedIssuedValues(const IssuedVersion& before, const IssuedVersion& after);

// A changed stretch of the text: the paragraphs of the older version and those that took their place (either
// side empty for paragraphs added or removed).
struct ParagraphChange {
    QStringList before;
    QStringList after;
    bool operator==(const ParagraphChange&) const = default;
};

// The changed paragraphs of two texts (one paragraph per line), found as the longest common sequence of
// unchanged paragraphs; blank lines are not paragraphs.
QList<ParagraphChange> ChangedParagraphs(const QString& before, const QString& after);

// The difference for the user: the values changed and the paragraphs changed ("− old", "+ new"), or a sentence
// that the versions do not differ; in the run's language.
QString VersionDifferenceText(const IssuedVersion& before, const IssuedVersion& after);

} // namespace qvx
