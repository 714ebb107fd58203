// The bulletin reader as it was before the one-pass reader (lines of Unicode text, a translation pass per pair):
// the judge of the differential tests of the reader that replaced it.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace qvx::legacy {

using Group = QStringList;

struct UsedReading {
    QList<Group> Passenger;
    QList<Group> Truck;
    QList<Group> Bus;
    int Unreadable = 0;
    QStringList Problems;
};

struct NewReading {
    QList<Group> Groups;
    int Unreadable = 0;
    QStringList Problems;
};

// The translation the loader made for the bulletin (trim spaces, partial replace): the table's lines sorted
// ignoring case, then one replacement pass per pair.
class Translator {
public:
    void loadText(const QByteArray& bytes);
    QString TranslateText(const QString& text) const;

private:
    QList<std::pair<QString, QString>> m_pairs;
};

QStringList SplitLines(const QByteArray& bytes);
UsedReading ReadUsed(const QStringList& lines, const Translator* translator = nullptr);
NewReading ReadNew(const QStringList& lines, const Translator* translator = nullptr);

} // namespace qvx::legacy
