// The VIN year table "data\VINyear.txt": the tenth character of a VIN and the model year it stands for.
#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace qvx {

class VinYearTable {
public:
    // Reads "character=year" lines (Windows-1251); false when the file cannot be read.
    bool load(const QString& path);
    void loadText(const QByteArray& bytes);
    bool isEmpty() const { return m_entries.isEmpty(); }

    // The year of the tenth character of vin (compared without regard to case); none for a VIN shorter than
    // ten characters or a character the table lacks.
    std::optional<int> yearOfVin(const QString& vin) const;

private:
    QList<QPair<QString, int>> m_entries;
};

} // namespace qvx
