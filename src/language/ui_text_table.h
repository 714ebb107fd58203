// The Ukrainian interface text table "data\02.dat": numbered lines in sections, one base per dialog.
#pragma once

#include <QString>
#include <QStringList>

namespace qvx {

// The first line of each dialog's section.
enum UiTextBase : int {
    kBaseMainWindow = 0,
    kBaseVehicle = 26,
    kBaseBulletin = 126,
    kBaseNewVehicles = 150,
    kBaseIntroduction = 160,
    kBaseSharedWords = 195,
    kBaseCurrency = 202,
    kBaseCalculation = 214,
    kBasePercentage = 266,
    kBaseMileage = 294,
    kBaseCustoms = 326,
    kBaseResearch = 402,
    kBaseInspection = 418,
};

// The table of the reference data: filled from the file at start-up in Ukrainian mode, empty otherwise, so that
// every lookup gives the Russian text in Russian mode.
class UiTextTable {
public:
    // Reads stream "02" of the container (the dictionary key); false with *error when it cannot.
    bool load(const QString& path, const QString& key, QString* error = nullptr);
    void setLines(const QStringList& lines) { m_lines = lines; }
    void clear() { m_lines.clear(); }
    bool isEmpty() const { return m_lines.isEmpty(); }
    qsizetype size() const { return m_lines.size(); }

    // Line n (counted from 0); the Russian text when the table does not reach it.
    QString line(int n, const QString& russian) const;
    // Line n or an empty text.
    QString line(int n) const { return line(n, QString()); }

private:
    QStringList m_lines;
};

// The program's table "data\02.dat".
QString ProgramTextTablePath();

} // namespace qvx
