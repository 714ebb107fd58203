// The VIN year table "data\VINyear.txt": the tenth character of a VIN and the model year it stands for.
#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace qvx {

class VinYearTable {
public:
    // Why a VIN gives no year.
    enum class Failure {
        None,
        TooShort,   // fewer than ten characters
        NoEntry,    // no line for the tenth character
        NotANumber, // the line's year is not a whole number
    };

    // The tenth character of a VIN as typed, and its year when the table gives one.
    struct Lookup {
        QString character;
        std::optional<int> year;
        Failure failure = Failure::None;
    };

    // Reads "character=year" lines (Windows-1251); false when the file cannot be read.
    bool load(const QString& path);
    void loadText(const QByteArray& bytes);
    bool isEmpty() const { return m_entries.isEmpty(); }

    // The text after "=" of the first line whose text before "=" equals key without regard to case.
    std::optional<QString> value(const QString& key) const;

    // The tenth character of vin looked up in lower case.
    Lookup lookupVin(const QString& vin) const;
    // The year of the tenth character of vin; none for a VIN shorter than ten characters, a character the table
    // lacks or a year that is not a whole number.
    std::optional<int> yearOfVin(const QString& vin) const { return lookupVin(vin).year; }

private:
    QList<QPair<QString, QString>> m_entries;
};

} // namespace qvx
