// The reduction coefficient Кз: the sections of "data\pr_koeff.txt", their entries as the list shows them, and
// the coefficient and base model of a chosen entry.
#include "valuation/reduction_coefficient.h"

#include "platform/input_file.h"
#include "platform/save_file.h"
#include "text/codepage.h"
#include "text/float_format.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cmath>

namespace qvx {

namespace {

// The file's lines are read into a string of at most 255 characters; the rest of a longer line is lost.
constexpr qsizetype kLineLimit = 255;
constexpr qsizetype kNameWidth = 24;

// The part of an entry line that is not a comment, without its surrounding blanks.
QString cleaned(QString line)
{
    const qsizetype semicolon = line.indexOf(u';');
    if (semicolon >= 0) {
        line.truncate(semicolon);
    }
    const qsizetype slashes = line.indexOf(QStringLiteral("//"));
    if (slashes >= 0) {
        line.truncate(slashes);
    }
    return line.trimmed();
}

// The coefficient of a shown line: its text from the 26th character (the 25th is always a blank).
bool coefficientOf(const QString& shown, double* value)
{
    return ParseDouble(shown.mid(kNameWidth + 1).trimmed(), value);
}

} // namespace

ReductionSections ReadReductionSections(const QByteArray& fileBytes)
{
    ReductionSections sections;
    bool inSection = false;
    for (QByteArray raw : fileBytes.split('\n')) {
        if (raw.endsWith('\r')) {
            raw.chop(1);
        }
        const QString line = fromCp866(QByteArrayView(raw).first(std::min(raw.size(), kLineLimit)));
        if (line.startsWith(u'[')) {
            const qsizetype close = line.indexOf(u']');
            sections.append({line.mid(1, close < 0 ? -1 : close - 1), {}});
            inSection = true;
            continue;
        }
        if (!inSection) {
            continue;
        }
        const QString entry = cleaned(line);
        if (!entry.isEmpty()) {
            sections.last().entries.append(entry);
        }
    }
    sections.removeIf([](const ReductionSection& s) { return s.entries.isEmpty(); });
    return sections;
}

bool LoadReductionSections(const QString& path, ReductionSections* sections, QString* error)
{
    QByteArray bytes;
    if (!ReadInputText(path, InputKind::Table, &bytes, error)) {
        return false;
    }
    ReductionSections read = ReadReductionSections(bytes);
    if (read.isEmpty()) {
        if (error) {
            *error = QCoreApplication::translate("ReductionCoefficient",
                                                 "В файле \"%1\" нет ни одного раздела коэффициентов Кз.")
                         .arg(QDir::toNativeSeparators(path));
        }
        return false;
    }
    *sections = std::move(read);
    return true;
}

QString ReductionEntryLine(const QString& entry)
{
    const qsizetype tilde = entry.indexOf(u'~');
    const QString name = entry.left(tilde < 0 ? entry.size() : tilde).left(kNameWidth);
    return name.leftJustified(kNameWidth + 1, u' ') + (tilde < 0 ? QString() : entry.mid(tilde + 1));
}

ReductionChoice ChooseReductionEntry(const ReductionSection& section, int entry)
{
    ReductionChoice choice;
    if (entry < 0 || entry >= section.entries.size()) {
        return choice;
    }
    const QString shown = ReductionEntryLine(section.entries[entry]);
    if (!coefficientOf(shown, &choice.coefficient)) {
        choice.message =
            QCoreApplication::translate("ReductionCoefficient", "Коэффициент в строке «%1» не является числом.")
                .arg(section.entries[entry]);
        return choice;
    }
    choice.read = true;
    // The base model of the family: the nearest entry at or above with the coefficient 1, in this section only.
    for (int j = entry; j >= 0; --j) {
        const QString line = ReductionEntryLine(section.entries[j]);
        double k = 0;
        if (coefficientOf(line, &k) && std::fabs(k - 1) < 0.00001) {
            choice.baseFound = true;
            QString base = line.left(kNameWidth);
            while (base.endsWith(u' ')) {
                base.chop(1);
            }
            choice.baseModel = base;
            break;
        }
    }
    if (choice.baseFound) {
        choice.label = QCoreApplication::translate("ReductionCoefficient", "Базовая: ") + choice.baseModel +
                       QCoreApplication::translate("ReductionCoefficient", ", коэфф.= ") +
                       FormatReal(choice.coefficient);
    }
    return choice;
}

} // namespace qvx
