// The values of the case that the conclusion prints, named as the appraiser knows them, and which of them changed.
#pragma once

#include "case/case_state.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qvx {

// A value the conclusion prints: its name ("Цвет") and its text as the case holds it ("серый").
struct ConclusionValue {
    QString name;
    QString text;
    bool operator==(const ConclusionValue&) const = default;
};

// The values of the case the conclusion prints, in the order it prints them (names in the run's language; the
// market value С and the loss of value ВТВ as the valuation computes them, in hryvnias with two decimals).
QList<ConclusionValue> ConclusionValuesOf(const CaseState& c);

// The values a build printed, with the photographs' count as the case has it now: the photo table follows the
// photographs without a build.
QList<ConclusionValue> WithPhotosOf(QList<ConclusionValue> built, const CaseState& c);

// The last build as the case file keeps it: its RTF with the values it was built from, so that a text already
// older than its values when it was saved is known as such when it is opened again. The values' texts go in order
// into a group that readers of RTF pass over ("{\\*\\qvxbuiltfrom …}" before the document's closing brace,
// hexadecimal UTF-8, one value after another).
QByteArray WithBuiltValues(const QByteArray& rtf, const QList<ConclusionValue>& values);
// The values a kept last build was built from, named as ConclusionValuesOf names them now; none when it keeps none
// or not as many as are printed today.
std::optional<QList<ConclusionValue>> BuiltValuesOf(const QByteArray& rtf);

// The values that differ between two lists of ConclusionValuesOf, as "Цвет: серый → белый".
QStringList ChangedConclusionValues(const QList<ConclusionValue>& before, const QList<ConclusionValue>& after);
// Their names alone ("Цвет").
QStringList ChangedConclusionValueNames(const QList<ConclusionValue>& before, const QList<ConclusionValue>& after);

} // namespace qvx
