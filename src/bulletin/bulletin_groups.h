// The bulletin's price groups: reading the used-vehicle and new-vehicle files into the four group lists.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <vector>

namespace qvx {

class TranslationTable;

// The lines of the groups of one file, kept as the file's Windows-1251 bytes, and the model list names of its
// records. Shared by the groups read from the file; never changed once read.
struct BulletinLines {
    struct Span {
        quint32 offset = 0;
        quint32 length = 0;
    };
    QByteArray bytes;
    std::vector<Span> lines;
    // The model list name of each line (line 0 of a group has none); empty when the file's records have none.
    QByteArray names;
    std::vector<Span> modelNames;

    QByteArrayView line(qsizetype i) const { return QByteArrayView(bytes).sliced(lines[i].offset, lines[i].length); }
};

// A group: line 0 is the make (or group) name as shown; lines 1 ... n-1 are that make's records in file order.
// The lines are kept as Windows-1251 bytes and made into Unicode text when asked for.
class PriceGroup {
public:
    PriceGroup() = default;
    // A group of its own lines (tests, tools).
    PriceGroup(std::initializer_list<QString> lines);
    explicit PriceGroup(const QStringList& lines);
    // Lines first ... first + count - 1 of lines read from a file.
    PriceGroup(std::shared_ptr<const BulletinLines> lines, qsizetype first, qsizetype count)
        : m_lines(std::move(lines)), m_first(first), m_count(count)
    {}

    qsizetype size() const { return m_count; }
    bool isEmpty() const { return m_count == 0; }
    QString operator[](qsizetype i) const;
    QString at(qsizetype i) const { return (*this)[i]; }
    QByteArrayView bytes(qsizetype i) const { return m_lines->line(m_first + i); }
    // The model list name of record line i (i >= 1): F1 without its prefix up to "=", with "(" F7 ")"; for a
    // record that does not read, F1 as far as its first ")".
    QString modelName(qsizetype i) const;
    QStringList toStringList() const;

    friend bool operator==(const PriceGroup& a, const PriceGroup& b);
    friend bool operator!=(const PriceGroup& a, const PriceGroup& b) { return !(a == b); }

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = QString;
        using difference_type = qsizetype;
        using pointer = void;
        using reference = QString;

        const_iterator() = default;
        const_iterator(const PriceGroup* group, qsizetype i) : m_group(group), m_i(i) {}
        QString operator*() const { return (*m_group)[m_i]; }
        const_iterator& operator++()
        {
            ++m_i;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator was = *this;
            ++m_i;
            return was;
        }
        bool operator==(const const_iterator& other) const { return m_i == other.m_i; }
        bool operator!=(const const_iterator& other) const { return m_i != other.m_i; }

    private:
        const PriceGroup* m_group = nullptr;
        qsizetype m_i = 0;
    };
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, m_count); }

private:
    std::shared_ptr<const BulletinLines> m_lines;
    qsizetype m_first = 0;
    qsizetype m_count = 0;
};

// The browser's categories, in the order of its category list.
enum BulletinCategory : int {
    kCategoryPassenger = 0,
    kCategoryTruck = 1,
    kCategoryBus = 2,
};

// The program paths and stream names of the two files ("data\b060a.dat" with "b060a", ...).
QString BulletinIssueFile();
QString BulletinIssueStream();
QString NewVehicleFile();
QString NewVehicleStream();
// The translation tables applied in Ukrainian mode.
inline const char* const kOldCarsTable = "DATA\\OldCars.lng";
inline const char* const kNewCarsTable = "DATA\\NewCars.lng";

// The lines of a text stream: Windows-1251, CR LF (or LF) separated; the line end of the last line makes no
// empty line of its own.
QStringList SplitBulletinLines(const QByteArray& bytes);

// What a reading found.
struct UsedVehicleReading {
    QList<PriceGroup> Passenger;
    QList<PriceGroup> Truck;
    QList<PriceGroup> Bus;
    // Records that could not be read and were left out (a record that breaks the syntax, the first line of
    // a record without its second, the records of a header that cannot be read), with the first problems.
    int Unreadable = 0;
    QStringList Problems;
};

struct NewVehicleReading {
    QList<PriceGroup> Groups;
    int Unreadable = 0;
    QStringList Problems;
};

// How far a reading has come: bytes of its text done, of all.
using ReadingProgress = std::function<void(qint64 done, qint64 total)>;

// Reads the used-vehicle file's text (the stream's bytes, lines as SplitBulletinLines makes them): headers
// "[" sort digits + make "][" category "]" and records of two lines each. Groups of a category other than 1, 2
// or 3 are dropped; a file that does not start with a header gives no groups. With a table every line of a
// group is translated before its records are checked. Never fails: what cannot be read is counted and left
// out. One pass over the bytes, which become the groups' storage.
UsedVehicleReading ReadUsedVehicleGroups(QByteArray text, const TranslationTable* translator = nullptr,
                                         const ReadingProgress& progress = {});
// The same over lines of text (each line Windows-1251 encodable).
UsedVehicleReading ReadUsedVehicleGroups(const QStringList& lines, const TranslationTable* translator = nullptr);

// Reads the new-vehicle file's text: headers "[" sort digits + head "]" tail, one record a line.
NewVehicleReading ReadNewVehicleGroups(QByteArray text, const TranslationTable* translator = nullptr);
NewVehicleReading ReadNewVehicleGroups(const QStringList& lines, const TranslationTable* translator = nullptr);

// The outcome of loading both files.
struct BulletinLoadReport {
    bool Loaded = false;           // LoadBulletin has run
    QStringList Errors;            // a file that could not be opened or read, one message each
    int Unreadable = 0;            // records left out, both files
    QStringList Problems;          // what was wrong with the first of them
    mutable bool Reported = false; // the browser has told the user (once a run)
};

// The four group lists of the bulletin, in file order, and how the reading went. Filled at start-up and
// never written back.
struct BulletinGroups {
    QList<PriceGroup> Passenger;
    QList<PriceGroup> Truck;
    QList<PriceGroup> Bus;
    // The new-vehicle list's "Переклад" translates these again after the user edited their table, so they may
    // change while the rest of the reference data is read-only; in Ukrainian mode NewVehiclesRussian keeps the
    // file's own lines that the translation starts from.
    QList<PriceGroup> NewVehicles;
    QList<PriceGroup> NewVehiclesRussian;
    BulletinLoadReport Load;

    // The list of a category (0 passenger, 1 trucks, 2 buses; anything else gives the passenger list).
    const QList<PriceGroup>& ofCategory(int category) const;
};

// The files a load reads, as paths of this machine.
struct BulletinFiles {
    QString usedVehicles;
    QString newVehicles;
    QString oldCarsTable; // empty in Russian mode
    QString newCarsTable;

    // The program folder's files; the translation tables only in Ukrainian mode.
    static BulletinFiles ofProgram(bool ukr);
};

// Reads both files under the bulletin key; with translation tables named (Ukrainian mode) the groups are
// translated through them (trim spaces, partial replace). A file that cannot be read leaves its lists empty and
// is named in the load report's Errors, in the user's language. `progress` hears how far it has come (0 ... 100).
// Touches nothing but the files and what it returns: it may run on a worker thread.
BulletinGroups LoadBulletinFiles(const BulletinFiles& files, bool ukr, const QString& key,
                                 const std::function<void(int percent)>& progress = {});
// The same for the program folder's files.
BulletinGroups LoadBulletin(bool ukr, const QString& key);

// A message for the user about a load, in the run's language; empty when there is nothing to say.
QString BulletinLoadMessage(const BulletinLoadReport& report);

} // namespace qvx
