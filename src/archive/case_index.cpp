// The case archive's index: one row per case file in a SQLite file (full-text search by FTS5) or in an
// institution's PostgreSQL database (trigram index), kept current from the case files, which stay the truth.
#include "archive/case_index.h"

#include "archive/archive_text.h"
#include "archive/index_file.h"
#include "archive/libpq_functions.h"
#include "text/dates.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStorageInfo>
#include <QUrl>
#include <QVariant>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qvx {

// One row as the indexing writes it: the entry, its search and identifier texts and its checksum, made on the
// reading thread.
struct PreparedRow {
    // The entry after prepared() has replaced control characters in its text fields; these cleaned
    // values are what the row stores and what its checksum covers.
    ArchiveEntry entry;
    // The entry's search text, written to the "folded" column and, on SQLite with FTS5, to the
    // full-text table under the row's id. It goes into the checksum as stored, so entryFromRow
    // reads it back from the row rather than rebuilding it.
    QString folded;
    // The identifier text of the VIN and chassis or frame number, kept in the "ids" column. Like
    // the folded text, it feeds both the checksum and the full-text table.
    QString identifiers;
    // RowChecksum over the cleaned entry and the two texts above. entryFromRow recomputes it from
    // the stored values, and a mismatch makes a search or check read the case file again.
    qint64 checksum = 0;
    // RowStamp over path, size, time and damage only. indexFolders compares just this, without
    // reading the other columns, to decide whether a row's listing data can be trusted.
    qint64 stamp = 0;
};

// Ends a statement the PostgreSQL server does not answer: once the deadline passes, the connection's socket is
// shut down, so that libpq's wait for the answer returns with an error instead of waiting for ever (a server that
// stopped, a network that went away: TCP keepalives and the server's statement timeout do not reach every case).
class ServerWatch {
public:
    // The thread starts at once. It is the last member declared, so the mutex, condition variable,
    // deadline and stop flag are all built before run() touches them.
    explicit ServerWatch(int socket) : m_socket(socket), m_thread([this] { run(); }) {}
    // Sets the stop flag under the lock and wakes the thread wherever it waits, then joins it. The
    // socket is only ever shut down, never closed here.
    ~ServerWatch()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    // Each call replaces any earlier deadline with now + wait, so arming again before it passes
    // pushes the deadline back. The notify makes a thread waiting with no deadline, or with an
    // older one, start over on the new one.
    void arm(std::chrono::milliseconds wait)
    {
        {
            std::lock_guard lock(m_mutex);
            m_deadline = std::chrono::steady_clock::now() + wait;
        }
        m_wake.notify_all();
    }
    // No notify is needed: the thread still wakes at the old deadline, finds no deadline (or a
    // different one), and does nothing.
    void disarm()
    {
        std::lock_guard lock(m_mutex);
        m_deadline.reset();
    }
    // Set only by run(). It stays true for the life of this watch, and close() destroys the watch,
    // so a later open starts clear; explained() checks it before any SQLSTATE.
    bool fired() const { return m_fired; }

private:
    // Disarmed, it sleeps until arm() or the destructor wakes it. Armed, it waits until the
    // deadline and acts only if that same deadline still stands and has really passed, so early
    // wakeups, a new arm() and a disarm() are all ignored. Example: arm(20 s) at t=0, then arm(20
    // s) at t=5: the first wait ends at 5 on the notify, the deadline now reads 25, and the loop
    // waits again until 25.
    void run()
    {
        std::unique_lock lock(m_mutex);
        while (!m_stop) {
            if (!m_deadline) {
                m_wake.wait(lock);
                continue;
            }
            // Copied because wait_until lets go of the lock, during which arm() or disarm() may
            // change m_deadline.
            const auto deadline = *m_deadline;
            m_wake.wait_until(lock, deadline);
            if (m_deadline && *m_deadline == deadline && std::chrono::steady_clock::now() >= deadline) {
                ::shutdown(m_socket, SHUT_RDWR);
                // Set after the shutdown, so a caller that sees the failed statement and then
                // fired() finds it true.
                m_fired = true;
                // Reset so that one arming shuts the socket down at most once.
                m_deadline.reset();
            }
        }
    }

    // The descriptor of libpq's connection, as Libpq().socket() gave it in openPostgres; this
    // class does not own it.
    int m_socket;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    // Empty means disarmed; only run(), arm() and disarm() touch it, and only under m_mutex.
    std::optional<std::chrono::steady_clock::time_point> m_deadline;
    bool m_stop = false;
    // Atomic because fired() reads it on the caller's thread without taking the mutex.
    std::atomic_bool m_fired = false;
    // Joined in the destructor's body, so it has ended before any other member is destroyed.
    std::thread m_thread;
};

namespace {

// Gives each CaseIndex its own Qt connection name ("qvx_archive_0", "qvx_archive_1", …).
// QSqlDatabase looks connections up by name, so two indexes never share one.
QAtomicInt connectionCount;
// Shared by every CaseIndex. Each arm() reads it afresh, but statement_timeout and
// tcp_user_timeout take its value only when openPostgres runs. The default of 20000 ms gives a
// statement timeout of 15000 ms.
std::atomic<qint64> serverWaitMs = 20000;

// Rows written per transaction while indexing: another program waits for the index only while one is written.
constexpr int kBatch = 500;
// The rows an indexing run changes before the index is tidied after it.
constexpr int kManyChanges = 100;
// SQLite's busy wait: another program writing has this long to finish.
constexpr int kBusyTimeoutMs = 10000;

// SQLite's result codes.
constexpr int kSqlitePerm = 3;
constexpr int kSqliteBusy = 5;
constexpr int kSqliteLocked = 6;
constexpr int kSqliteNoMem = 7;
constexpr int kSqliteReadOnly = 8;
constexpr int kSqliteIoErr = 10;
constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteFull = 13;
constexpr int kSqliteCantOpen = 14;
constexpr int kSqliteAuth = 23;
constexpr int kSqliteNotADatabase = 26;

// The states of an index (archive_meta "state"): made anew and not filled since, or filled by an indexing run.
const QString kStateUnfilled = QStringLiteral("unfilled");
// Written by createSchema for a brand-new index and by setState at the end of a complete indexing
// run over the archive's folders.
const QString kStateFilled = QStringLiteral("filled");

// The order is binding: bindRow binds 0–23 in it, entryFromRow reads 0–23 in it, kPlaceholders has
// 24 marks, the update binds the id at 24, and check() reads the id at 24. A column added here
// must be added in all of them.
const char* const kColumns = "path, size, mtime, damaged, reason, number, concluded, valued, kind, owner, requester, "
                             "vehicle, year, vin, plate, market_value, loss_value, experts, question, folded, ids, "
                             "checksum, stamp, issued";

// A whole PostgreSQL server waits this long before it cancels a statement itself.
QString statementTimeout()
{
    // Three quarters of the watch's wait, at least one second: 20000 ms gives "15000". The server
    // then cancels a slow statement (SQLSTATE 57014) before the watch's deadline shuts the socket.
    // With a wait of 800 ms the result is 600, raised to 1000.
    return QString::number(std::max<qint64>(1000, serverWaitMs.load() * 3 / 4));
}

QString isoDate(const QDate& date)
{
    // An invalid date becomes an empty text, which nullableText turns into SQL NULL.
    return date.isValid() ? date.toString(Qt::ISODate) : QString();
}

QVariant nullableText(const QString& text)
{
    // A typed null QString variant binds as SQL NULL. entryFromRow reads NULL back as an empty
    // text, which counts as a date that reads back intact.
    return text.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text);
}

// The row of a query over kColumns: the entry, and whether its values still give its checksum.
ArchiveEntry entryFromRow(const QSqlQuery& q, bool* intact)
{
    // Reads columns 0–18 and 23 by their place in kColumns. The folded and ids columns (19, 20)
    // are not kept in the entry; they are only used below to recompute the checksum.
    ArchiveEntry e;
    e.path = q.value(0).toString();
    e.size = q.value(1).toLongLong();
    e.modified = q.value(2).toLongLong();
    e.damaged = q.value(3).toInt() != 0;
    e.reason = q.value(4).toString();
    e.number = q.value(5).toString();
    e.concluded = QDate::fromString(q.value(6).toString(), Qt::ISODate);
    e.valued = QDate::fromString(q.value(7).toString(), Qt::ISODate);
    e.kind = q.value(8).toInt() != 0 ? ConclusionKind::LossOfValue : ConclusionKind::MarketValue;
    e.owner = q.value(9).toString();
    e.requester = q.value(10).toString();
    e.vehicle = q.value(11).toString();
    e.year = q.value(12).toInt();
    e.vin = q.value(13).toString();
    e.plate = q.value(14).toString();
    e.marketValue = q.value(15).toDouble();
    e.lossValue = q.value(16).toDouble();
    e.experts = q.value(17).toString();
    e.question = q.value(18).toString();
    // issued comes after checksum (21) and stamp (22), at the last place in kColumns.
    e.issued = q.value(23).toString();
    // A date that is no date, or a kind that is neither, reads back other than it was written.
    const bool datesRead = (q.value(6).toString().isEmpty() || e.concluded.isValid()) &&
                           (q.value(7).toString().isEmpty() || e.valued.isValid());
    // Read raw from the column, because e.kind has already folded every non-zero value into one
    // kind.
    const int kind = q.value(8).toInt();
    *intact = datesRead && (kind == 0 || kind == 1) && (e.damaged ? q.value(3).toInt() == 1 : true) &&
              RowChecksum(e, q.value(19).toString(), q.value(20).toString()) == q.value(21).toLongLong() &&
              RowStamp(e.path, e.size, e.modified, e.damaged) == q.value(22).toLongLong();
    // Returned even when not intact; runSearch and check decide from *intact what to do with it.
    return e;
}

// A LIKE pattern that finds the text anywhere (PostgreSQL's escape character is the backslash).
QString containsPattern(QString text)
{
    // The backslash is doubled first; otherwise the backslashes put before "%" and "_" would be
    // doubled too. Example: "а_1" becomes "а\_1", then "%а\_1%".
    text.replace(u'\\', QStringLiteral("\\\\"))
        .replace(u'%', QStringLiteral("\\%"))
        .replace(u'_', QStringLiteral("\\_"));
    return u'%' + text + u'%';
}

// An FTS5 phrase of the text, limited to one column.
QString ftsPhrase(const QString& column, const QString& text)
{
    // Example: column "folded" and the text ` ав"1` give `folded : " ав""1"`. The doubled
    // quotation mark keeps the whole text inside one FTS5 string.
    return column + QStringLiteral(" : \"") + QString(text).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// std::sort's comparator. Later conclusion dates come first, and rows without a date follow every
// dated row. On the same date the larger number comes first by CompareConclusionNumbers ("10/05"
// before "9/05"), and the path breaks the remaining ties so the order is strict.
bool newerFirst(const ArchiveEntry& a, const ArchiveEntry& b)
{
    if (a.concluded != b.concluded) {
        if (!a.concluded.isValid() || !b.concluded.isValid()) {
            // Exactly one date is invalid here (two invalid QDates compare equal and skip this
            // branch), and the valid one goes first.
            return a.concluded.isValid();
        }
        return a.concluded > b.concluded;
    }
    if (const int c = CompareConclusionNumbers(a.number, b.number); c != 0) {
        return c > 0;
    }
    return a.path < b.path;
}

// Whether a case file's name ends with ".exp" in any letter case.
bool isCaseFileName(const char* name)
{
    // More than four bytes, so ".exp" alone is no case file. OR-ing with 0x20 turns an ASCII
    // capital into its small letter: 'E' (0x45) becomes 'e' (0x65), and no other byte gives 'e',
    // 'x' or 'p'.
    const std::size_t n = std::strlen(name);
    return n > 4 && name[n - 4] == '.' && (name[n - 3] | 0x20) == 'e' && (name[n - 2] | 0x20) == 'x' &&
           (name[n - 1] | 0x20) == 'p';
}

// A text field as a row keeps it: no control characters (a database takes no NUL, and a separator of the search
// text must not come from a field).
QString cleaned(QString text)
{
    // Every C0 control character and DEL becomes a blank, one for one, so the length stays and
    // kFieldSeparator (0x1F) cannot enter a search text from a field.
    for (QChar& ch : text) {
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7F) {
            ch = u' ';
        }
    }
    return text;
}

// Cleans the entry first, so the search text, the identifiers and the checksum are all made from
// the values the row will store. indexFolders calls this on the reading thread.
PreparedRow prepared(ArchiveEntry entry)
{
    // Only these nine text fields are cleaned; dates, numbers, kind and amounts go in as read.
    for (QString* field : {&entry.reason, &entry.number, &entry.owner, &entry.requester, &entry.vehicle, &entry.vin,
                           &entry.plate, &entry.experts, &entry.question}) {
        *field = cleaned(*field);
    }
    PreparedRow row;
    row.folded = entry.searchText();
    row.identifiers = entry.identifierText();
    row.checksum = RowChecksum(entry, row.folded, row.identifiers);
    row.stamp = RowStamp(entry.path, entry.size, entry.modified, entry.damaged);
    // Moved into the row last, after every value derived from it has been computed.
    row.entry = std::move(entry);
    return row;
}

// A case file found under a folder: its path, size and time as the index keeps them.
struct FoundFile {
    QString path;
    qint64 size = 0;
    qint64 modified = 0;
};

// Every case file under the folder, without following links to folders; folders that cannot be read are named
// in *problems and counted in *skipped.
void listCaseFiles(const QString& root, QList<FoundFile>* files, QStringList* problems, int* skipped)
{
    // Depth first through an explicit stack of encoded paths. Names travel as bytes and are
    // decoded only for the list and for messages, so a name the locale cannot decode is still
    // opened by its bytes.
    QList<QByteArray> pending{QFile::encodeName(root)};
    while (!pending.isEmpty()) {
        const QByteArray folder = pending.takeLast();
        DIR* dir = ::opendir(folder.constData());
        // The root itself also lands here if it cannot be opened; errno still holds opendir's
        // failure when SystemErrorText reads it.
        if (!dir) {
            ++*skipped;
            problems->append(QCoreApplication::translate("CaseIndex", "Нет доступа к папке «%1»: %2.")
                                 .arg(QDir::toNativeSeparators(QFile::decodeName(folder)), SystemErrorText(errno)));
            continue;
        }
        // Lets fstatat look names up relative to the folder just opened, without building the path
        // again.
        const int fd = ::dirfd(dir);
        while (const dirent* d = ::readdir(dir)) {
            const char* name = d->d_name;
            // Skips "." and ".." so the walk never climbs back or loops on itself.
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) {
                continue;
            }
            const bool wanted = isCaseFileName(name);
            // A real folder is walked. A link to a folder reports DT_LNK, so it does not come
            // here.
            if (d->d_type == DT_DIR) {
                pending.append(folder + '/' + name);
                continue;
            }
            // Skipped without a stat: a known type that is not a link, under a name not ending in
            // ".exp". Links and entries of unknown type (file systems that leave d_type empty) are
            // stat'ed even without that name, since they may still be folders or case files.
            if (!wanted && d->d_type != DT_UNKNOWN && d->d_type != DT_LNK) {
                continue;
            }
            struct stat st {};
            // A link is followed to what it names: a case file through a link is a case file.
            if (::fstatat(fd, name, &st, 0) != 0) {
                continue;
            }
            // A folder behind a link is not walked (that is the promise of not following links to
            // folders); a folder of unknown type is walked, since it is a real one.
            if (S_ISDIR(st.st_mode)) {
                if (d->d_type == DT_UNKNOWN) {
                    pending.append(folder + '/' + name);
                }
                continue;
            }
            // Only regular files named ".exp" remain, including those reached through a link.
            if (!wanted || !S_ISREG(st.st_mode)) {
                continue;
            }
            // Time in milliseconds since the epoch: 1700000000 s and 250000000 ns give
            // 1700000000250, the unit kept in the "mtime" column and compared against in
            // indexFolders.
            files->append({QFile::decodeName(folder + '/' + name), qint64(st.st_size),
                           qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000});
        }
        ::closedir(dir);
    }
}

// Whether nothing is under the path any more (a file that cannot be reached for want of permission is there).
bool gone(const QString& path)
{
    struct stat st {};
    // errno is read only after stat has failed, thanks to &&. Other errors (EACCES, EIO and so on)
    // count as present, so the row is kept.
    return ::stat(QFile::encodeName(path).constData(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

} // namespace

// Only names the connection and makes the mark holder; nothing is opened until open().
CaseIndex::CaseIndex()
    : m_connection(QStringLiteral("qvx_archive_%1").arg(connectionCount.fetchAndAddRelaxed(1))),
      m_mark(std::make_unique<OpenMark>())
{}

CaseIndex::~CaseIndex()
{
    // Closing removes the Qt connection name, which another CaseIndex might otherwise find still
    // registered.
    close();
}

void CaseIndex::setServerWait(std::chrono::milliseconds wait)
{
    // Affects every index. The next arm() uses it at once; the statement and TCP timeouts change
    // only at the next openPostgres.
    serverWaitMs = wait.count();
}

QSqlDatabase CaseIndex::database() const
{
    // The false keeps Qt from opening the connection; an unknown name gives an invalid
    // QSqlDatabase.
    return QSqlDatabase::database(m_connection, false);
}

bool CaseIndex::isOpen() const
{
    return QSqlDatabase::contains(m_connection) && database().isOpen();
}

void CaseIndex::close()
{
    // The watch is stopped first, so its thread can never shut down the socket number after the
    // connection behind it has gone away.
    m_watch.reset();
    if (QSqlDatabase::contains(m_connection)) {
        database().close();
        QSqlDatabase::removeDatabase(m_connection);
    }
    // Drops this program's mark on the index file; m_marked is cleared so the next beginWrite
    // takes a mark again.
    m_mark->release();
    m_marked = false;
}

QString CaseIndex::awaitingText() const
{
    return QCoreApplication::translate("CaseIndex",
                                       "Архив %1 построен заново и еще не заполнен: поиск и журнал регистрации не "
                                       "покажут всех заключений, пока архив не будет обновлен из папок с "
                                       "заключениями.")
        .arg(m_location.shown());
}

bool CaseIndex::failed(const QString& what, const QString& detail)
{
    // Stores "what detail", or just "what" when there is no detail, and returns false so callers
    // can write "return failed(...)".
    m_error = detail.isEmpty() ? what : what + u' ' + detail;
    return false;
}

bool CaseIndex::failed(const QString& what, const QSqlError& error)
{
    // The low byte of an extended SQLite code is its primary code: SQLITE_CORRUPT_VTAB, 267, is 11
    // + 256 and gives 11, "corrupt".
    const int code = error.nativeErrorCode().toInt() & 0xFF;
    // Rewritten on every SQL failure, so it tells only about the last one. For PostgreSQL it is
    // always false. The text-only overload above leaves it unchanged.
    m_corrupt = !isPostgres() && (code == kSqliteCorrupt || code == kSqliteNotADatabase);
    return failed(what, explained(error));
}

QString CaseIndex::explained(const QSqlError& error) const
{
    // The database's own words come after ours, for whoever has to look further.
    const QString own =
        error.databaseText().trimmed().isEmpty() ? error.text().trimmed() : error.databaseText().trimmed();
    QString ours;
    // Checked before the SQLSTATE, because once the socket is shut down every statement fails with
    // a connection error that would hide the real cause.
    if (m_watch && m_watch->fired()) {
        // The wait in seconds with up to three significant digits: 20000 ms shows as "20".
        ours = QCoreApplication::translate("CaseIndex", "Сервер архива не ответил за %1 с; соединение прервано.")
                   .arg(serverWaitMs.load() / 1000.0, 0, 'g', 3);
    } else if (isPostgres()) {
        const QString state = error.nativeErrorCode();
        // SQLSTATE classes: 08 is a connection exception, 28 an authorization failure, 53
        // insufficient resources, 57P operator intervention. An error with no state while the
        // connection is no longer open also counts as a lost connection.
        if (state.startsWith(QStringLiteral("08")) || (state.isEmpty() && !isOpen())) {
            ours = QCoreApplication::translate("CaseIndex", "Связь с сервером архива прервана.");
        } else if (state.startsWith(QStringLiteral("28"))) {
            ours = QCoreApplication::translate("CaseIndex", "Сервер архива не принял пользователя.");
        } else if (state == u"3D000") {
            ours = QCoreApplication::translate("CaseIndex", "На сервере нет такой базы данных.");
        } else if (state == u"42501") {
            ours = QCoreApplication::translate("CaseIndex", "Нет прав на это действие в базе архива.");
        } else if (state.startsWith(QStringLiteral("53"))) {
            ours = QCoreApplication::translate("CaseIndex", "Серверу архива не хватает места на диске или памяти.");
        } else if (state == u"57014") {
            ours = QCoreApplication::translate("CaseIndex", "Сервер архива не ответил вовремя; запрос отменен.");
        } else if (state.startsWith(QStringLiteral("57P"))) {
            ours = QCoreApplication::translate("CaseIndex", "Сервер архива остановлен.");
        } else if (state == u"40001" || state == u"40P01" || state == u"55P03") {
            ours = QCoreApplication::translate("CaseIndex", "Архив занят другой программой; попробуйте еще раз.");
        } else {
            ours = QCoreApplication::translate("CaseIndex", "Ошибка базы данных архива.");
        }
    } else {
        // The primary code, also of an extended one.
        switch (error.nativeErrorCode().toInt() & 0xFF) {
        case kSqlitePerm:
        case kSqliteAuth:
            ours = QCoreApplication::translate("CaseIndex", "Нет доступа к файлу архива.");
            break;
        case kSqliteBusy:
        case kSqliteLocked:
            ours = QCoreApplication::translate("CaseIndex", "Архив занят другой программой; попробуйте еще раз.");
            break;
        case kSqliteNoMem:
            ours = QCoreApplication::translate("CaseIndex", "Не хватает памяти.");
            break;
        case kSqliteReadOnly:
            ours = QCoreApplication::translate("CaseIndex", "Архив доступен только для чтения.");
            break;
        case kSqliteFull:
            ours = QCoreApplication::translate("CaseIndex", "Недостаточно места на диске.");
            break;
        // The braces give the QStorageInfo its own scope inside the switch.
        case kSqliteIoErr: {
            // SQLite says "disk I/O error" also when the disk is full and a file cannot grow.
            const QStorageInfo disk(QFileInfo(m_location.file).absolutePath());
            // The full-disk text is shown only when the folder's file system reports exactly zero
            // bytes available, or the generic read-or-write text otherwise.
            ours = disk.isValid() && disk.bytesAvailable() == 0
                       ? QCoreApplication::translate("CaseIndex", "Недостаточно места на диске.")
                       : QCoreApplication::translate("CaseIndex", "Ошибка чтения или записи диска.");
            break;
        }
        case kSqliteCorrupt:
        case kSqliteNotADatabase:
            ours = QCoreApplication::translate("CaseIndex", "Файл архива поврежден.");
            break;
        case kSqliteCantOpen:
            ours = QCoreApplication::translate("CaseIndex", "Файл архива не открывается.");
            break;
        default:
            ours = QCoreApplication::translate("CaseIndex", "Ошибка базы данных архива.");
            break;
        }
    }
    // Example: "Файл архива поврежден. (database disk image is malformed)". The database's own
    // text is left out when it is empty.
    return own.isEmpty() ? ours : ours + QStringLiteral(" (") + own + u')';
}

bool CaseIndex::exec(const QString& sql)
{
    // Runs one statement without bound values; on failure m_error gets the explained error and
    // m_corrupt is updated.
    QSqlQuery q(database());
    if (!q.exec(sql)) {
        return failed(QCoreApplication::translate("CaseIndex", "Ошибка архива:"), q.lastError());
    }
    return true;
}

bool CaseIndex::open(const ArchiveLocation& location, Access access)
{
    // Starts from nothing: the old connection, watch and mark go first, and every flag is reset
    // before either kind of opening sets them again.
    close();
    m_location = location;
    m_error.clear();
    m_notice.clear();
    m_connectedAs.clear();
    m_fullText = false;
    m_readOnly = false;
    m_awaiting = false;
    const bool opened = isPostgres() ? openPostgres() : openSqlite(access);
    if (!opened) {
        // A half-made opening (a connection registered but with no schema, a watch running) is
        // undone, so isOpen() is false after a failure.
        close();
    }
    return opened;
}

bool CaseIndex::connectSqlite(bool readOnly, bool immutable)
{
    // isValid() is false when Qt's SQLite driver plugin cannot be loaded; the name is then removed
    // again, so a later addDatabase starts clean.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    if (!db.isValid()) {
        QSqlDatabase::removeDatabase(m_connection);
        return failed(
            QCoreApplication::translate("CaseIndex", "Драйвер SQLite для Qt не установлен (пакет libqt6sql6-sqlite)."),
            QString());
    }
    // The busy wait, in milliseconds, for every statement on this connection.
    QStringList options{QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs)};
    if (readOnly) {
        options.append(QStringLiteral("QSQLITE_OPEN_READONLY"));
    }
    if (immutable) {
        // Read-only media with no program writing: SQLite need not make its shared-memory file beside it.
        options.append(QStringLiteral("QSQLITE_OPEN_URI"));
        // SQLite parses the name as a URI only with QSQLITE_OPEN_URI. FullyEncoded escapes blanks
        // and other signs in the path, so that "?immutable=1" is the only query part.
        db.setDatabaseName(QUrl::fromLocalFile(m_location.file).toString(QUrl::FullyEncoded) +
                           QStringLiteral("?immutable=1"));
    } else {
        db.setDatabaseName(m_location.file);
    }
    // The Qt SQLite driver takes its options as one text separated by ";".
    db.setConnectOptions(options.join(u';'));
    if (!db.open()) {
        return failed(QCoreApplication::translate("CaseIndex", "Не удается открыть архив «%1»:")
                          .arg(QDir::toNativeSeparators(m_location.file)),
                      db.lastError());
    }
    return true;
}

bool CaseIndex::putAsideAndStartAnew(const QString& why)
{
    // The connection is closed first so the file can be renamed while nothing of this program
    // holds it.
    const QString file = m_location.file;
    if (QSqlDatabase::contains(m_connection)) {
        database().close();
        QSqlDatabase::removeDatabase(m_connection);
    }
    // The index is a cache of the case files: the damaged file is kept aside for a look and a new one made.
    const QString aside =
        file + QStringLiteral(".damaged-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    if (!QFile::rename(file, aside)) {
        return failed(QCoreApplication::translate("CaseIndex", "Архив «%1» поврежден, и его не удается убрать.")
                          .arg(QDir::toNativeSeparators(file)),
                      why);
    }
    // The log and shared-memory files go with the database under the same new name, so the new
    // index does not pick up the old log. Their renames may fail when the files do not exist, and
    // that is ignored.
    for (const char* suffix : {"-wal", "-shm"}) {
        QFile::rename(file + QLatin1StringView(suffix), aside + QLatin1StringView(suffix));
    }
    // A notice that is not empty tells prepareSchema that the new file waits to be filled, and
    // tells the rest of openSqlite not to put a file aside a second time.
    m_notice = QCoreApplication::translate("CaseIndex", "Файл архива «%1» поврежден. Он сохранен как «%2», архив "
                                                        "строится заново из файлов заключений.")
                   .arg(QDir::toNativeSeparators(file), QDir::toNativeSeparators(aside));
    // The new file is opened read-write and never as immutable.
    return connectSqlite(false, false);
}

bool CaseIndex::openSqlite(Access access)
{
    const QString file = m_location.file;
    const QString shown = QDir::toNativeSeparators(file);
    // DefaultArchiveFile is called only for the reason it can give why there is no file; that
    // reason, when there is one, is shown instead of the generic text.
    if (file.isEmpty()) {
        QString problem;
        DefaultArchiveFile(&problem);
        return failed(problem.isEmpty() ? QCoreApplication::translate("CaseIndex", "Не указан файл архива.") : problem,
                      QString());
    }
    const QString folder = QFileInfo(file).absolutePath();
    QString reason;
    // Decides from the file alone (without SQLite) what it is; reason gets the system's words when
    // the file cannot be read.
    const IndexFileKind kind = ExamineIndexFile(file, &reason);
    // The program's own file in its own folder is ours whatever its header became.
    const bool ownPlace = file == DefaultArchiveFile();
    const QString foreign = QCoreApplication::translate("CaseIndex", "Файл «%1» не является архивом заключений этой "
                                                                     "программы; программа его не изменяет. Укажите "
                                                                     "другой файл архива.")
                                .arg(shown);
    switch (kind) {
    case IndexFileKind::Folder:
        return failed(QCoreApplication::translate("CaseIndex", "«%1» — это папка, а не файл архива.").arg(shown),
                      QString());
    case IndexFileKind::Special:
        return failed(
            QCoreApplication::translate("CaseIndex", "«%1» — не обычный файл; архив в нем не ведется.").arg(shown),
            QString());
    case IndexFileKind::Unreadable:
        return failed(
            QCoreApplication::translate("CaseIndex", "Не удается прочитать файл архива «%1»: %2.").arg(shown, reason),
            QString());
    case IndexFileKind::Foreign:
        if (!ownPlace) {
            return failed(foreign, QString());
        }
        break;
    case IndexFileKind::Missing:
    case IndexFileKind::Empty:
        // Access::Existing never creates an index: a missing or empty file is refused before any
        // folder or file is made.
        if (access == Access::Existing) {
            return failed(QCoreApplication::translate("CaseIndex", "Архива «%1» еще нет: сначала его нужно обновить "
                                                                   "из папок с заключениями.")
                              .arg(shown),
                          QString());
        }
        if (!MakeIndexFolder(folder, &reason)) {
            return failed(QCoreApplication::translate("CaseIndex", "Не удается создать папку архива «%1»: %2.")
                              .arg(QDir::toNativeSeparators(folder), reason),
                          QString());
        }
        break;
    case IndexFileKind::Ours:
    case IndexFileKind::Unmarked:
        break;
    }
    // An empty file counts as existing, so its own writability is tested.
    const bool exists = kind != IndexFileKind::Missing;
    const QByteArray name = QFile::encodeName(file);
    // Read-only when the file cannot be written, or when its folder cannot take new files (the
    // index itself when it is missing, and the files SQLite makes beside it).
    m_readOnly =
        (exists && ::access(name.constData(), W_OK) != 0) || ::access(QFile::encodeName(folder).constData(), W_OK) != 0;
    // Nothing can be made. errno comes from the folder's access() call, since for a missing file
    // the file's own test is skipped.
    if (m_readOnly && !exists) {
        return failed(QCoreApplication::translate("CaseIndex", "Не удается создать архив «%1»: %2.")
                          .arg(shown, SystemErrorText(errno)),
                      QString());
    }
    // What SQLite makes beside the index (its write-ahead log and shared memory) is taken away again when the
    // opening fails, unless another program uses them: a full disk or a read-only folder leaves nothing behind.
    const bool walBefore = QFileInfo::exists(file + QStringLiteral("-wal"));
    const bool shmBefore = QFileInfo::exists(file + QStringLiteral("-shm"));
    // Used on every failure after this point. It closes the connection, then, unless another
    // program has the index open, removes a log this opening made that is still empty and a
    // shared-memory file it made. It returns false so a caller can write "return tidy();".
    const auto tidy = [&] {
        if (QSqlDatabase::contains(m_connection)) {
            database().close();
            QSqlDatabase::removeDatabase(m_connection);
        }
        if (!SqliteFileInUse(file)) {
            if (!walBefore && QFileInfo(file + QStringLiteral("-wal")).size() == 0) {
                QFile::remove(file + QStringLiteral("-wal"));
            }
            if (!shmBefore) {
                QFile::remove(file + QStringLiteral("-shm"));
            }
        }
        return false;
    };
    if (kind == IndexFileKind::Foreign) {
        // Only the program's own place comes here.
        if (!putAsideAndStartAnew(QString())) {
            return tidy();
        }
    } else if (!connectSqlite(m_readOnly, m_readOnly && !walBefore)) {
        return tidy();
    }
    // The two codes that mean the file itself is damaged, as against busy, denied or full.
    const auto damaged = [](const QSqlError& e) {
        const int code = e.nativeErrorCode().toInt() & 0xFF;
        return code == kSqliteCorrupt || code == kSqliteNotADatabase;
    };
    if (kind == IndexFileKind::Unmarked) {
        // No mark: an index of an earlier version has its schema row, a database being made by another program of
        // ours has no tables yet; anything else belongs to someone else.
        QSqlQuery probe(database());
        // Any row in sqlite_master means the file has tables; the first query's error is kept
        // apart from the second's.
        const bool tables = probe.exec(QStringLiteral("SELECT name FROM sqlite_master")) && probe.next();
        const QSqlError problem = probe.lastError();
        probe.finish();
        bool older = false;
        if (tables) {
            // An older index of this program has the "schema" row in archive_meta; other tables
            // without it belong to someone else.
            older = probe.exec(QStringLiteral("SELECT value FROM archive_meta WHERE name = 'schema'")) && probe.next();
            probe.finish();
        }
        if (problem.isValid() && !damaged(problem)) {
            tidy();
            return failed(QCoreApplication::translate("CaseIndex", "Не удается открыть архив «%1»:").arg(shown),
                          problem);
        }
        // Tables but no schema row make the file foreign, and so does a damaged file outside the
        // own place. A damaged file in the own place goes on and is put aside below; an empty
        // database with no error is used as it is.
        if ((tables && !older) || (problem.isValid() && !ownPlace)) {
            tidy();
            return failed(foreign, QString());
        }
    }
    if (!m_readOnly) {
        // A program that had the index open ended without closing it: the file is checked before it is used.
        bool healthy = true;
        QString integrity;
        // Checked only when an abandoned mark was found, so an ordinary opening does not pay for
        // reading the whole file.
        if (OpenMark::clearAbandoned(file)) {
            QSqlQuery q(database());
            // At most 20 problems are listed; a sound file answers with the single row "ok".
            healthy =
                q.exec(QStringLiteral("PRAGMA integrity_check(20)")) && q.next() && q.value(0).toString() == u"ok";
            // The check ran and listed problems: they are collected as the reason recorded when
            // the file is put aside.
            if (!healthy && !q.lastError().isValid()) {
                do {
                    integrity += q.value(0).toString() + u' ';
                } while (q.next());
            } else if (!healthy && !damaged(q.lastError())) {
                const QSqlError problem = q.lastError();
                q.finish();
                tidy();
                return failed(QCoreApplication::translate("CaseIndex", "Не удается открыть архив «%1»:").arg(shown),
                              problem);
            }
        }
        QSqlQuery q(database());
        // Two programs turning a new file to WAL at once: SQLite refuses one at once rather than let both wait
        // for each other; it tries again within the busy wait.
        const auto toWal = [&q] {
            // Retries every 50 ms, only on busy or locked, until the busy wait is used up: 10000 /
            // 50 gives about 200 tries, roughly 10 s. Any other code fails at once.
            for (int waited = 0;; waited += 50) {
                if (q.exec(QStringLiteral("PRAGMA journal_mode=WAL"))) {
                    return true;
                }
                const int code = q.lastError().nativeErrorCode().toInt() & 0xFF;
                if ((code != kSqliteBusy && code != kSqliteLocked) || waited >= kBusyTimeoutMs) {
                    return false;
                }
                // Resets the statement so it can be run again.
                q.finish();
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        };
        // A file already known to be damaged is not switched. A switch that fails with a damage
        // code marks the file damaged instead of ending the opening.
        if (healthy && !toWal()) {
            const QSqlError problem = q.lastError();
            q.finish();
            if (!damaged(problem)) {
                tidy();
                return failed(QCoreApplication::translate("CaseIndex", "Не удается открыть архив «%1»:").arg(shown),
                              problem);
            }
            healthy = false;
        }
        q.finish();
        // Put aside with the listed problems as the reason; the new file is switched to WAL once,
        // without checking the result.
        if (!healthy) {
            if (!putAsideAndStartAnew(integrity.trimmed())) {
                return tidy();
            }
            QSqlQuery wal(database());
            wal.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        }
        // Its result is not checked; the opening goes on in any case.
        QSqlQuery(database()).exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    }
    // Cleared so that what follows is judged by prepareSchema's own errors only.
    m_corrupt = false;
    if (!prepareSchema()) {
        // A header that reads but a file damaged behind it shows itself here first.
        if (!m_corrupt || m_readOnly || !m_notice.isEmpty() || !putAsideAndStartAnew(m_error) || !prepareSchema()) {
            return tidy();
        }
    }
    return true;
}

bool CaseIndex::openPostgres()
{
    // isValid() is false when Qt's PostgreSQL driver plugin cannot be loaded.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_connection);
    if (!db.isValid()) {
        QSqlDatabase::removeDatabase(m_connection);
        return failed(QCoreApplication::translate("CaseIndex",
                                                  "Драйвер PostgreSQL для Qt не установлен (пакет libqt6sql6-psql)."),
                      QString());
    }
    // Values left empty or zero are not set, so libpq's defaults (and its environment) apply to
    // them.
    if (!m_location.host.isEmpty()) {
        db.setHostName(m_location.host);
    }
    if (m_location.port > 0) {
        db.setPort(m_location.port);
    }
    if (!m_location.user.isEmpty()) {
        db.setUserName(m_location.user);
    }
    db.setDatabaseName(m_location.database);
    // A server that is down is told within seconds, and one that stops answering on the way is noticed by TCP
    // within half a minute; the password, if any, comes from the user's ~/.pgpass. Values are quoted for libpq.
    QStringList options;
    bool timeoutGiven = false;
    bool nameGiven = false;
    // Each value is quoted for libpq, with backslashes and quotes escaped: O'Brien becomes
    // 'O\'Brien'.
    for (const auto& [name, value] : m_location.parameters) {
        options.append(name + QStringLiteral("='") +
                       QString(value).replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'")) +
                       u'\'');
        // A connect_timeout or application_name of the location replaces the defaults below; the
        // keepalive settings are always appended after the location's own parameters.
        timeoutGiven = timeoutGiven || name == u"connect_timeout";
        nameGiven = nameGiven || name == u"application_name";
    }
    if (!timeoutGiven) {
        options.append(QStringLiteral("connect_timeout=5"));
    }
    if (!nameGiven) {
        options.append(QStringLiteral("application_name=quorvex"));
    }
    // An idle connection is probed after 10 s, then every 5 s; three unanswered probes add 15 s,
    // about 25 s in all. tcp_user_timeout is in milliseconds, the server wait itself.
    options.append({QStringLiteral("keepalives=1"), QStringLiteral("keepalives_idle=10"),
                    QStringLiteral("keepalives_interval=5"), QStringLiteral("keepalives_count=3"),
                    QStringLiteral("tcp_user_timeout=%1").arg(serverWaitMs.load())});
    db.setConnectOptions(options.join(u';'));
    // The detail here is plain text, not the QSqlError, so m_corrupt stays as it was and no
    // explanation is put before it.
    if (!db.open()) {
        return failed(
            QCoreApplication::translate("CaseIndex", "Не удается подключиться к архиву %1:").arg(m_location.shown()),
            db.lastError().databaseText().trimmed());
    }
    // The driver's handle is libpq's connection (its type named after the struct or the typedef).
    const QVariant handle = db.driver()->handle();
    if (handle.isValid() &&
        (qstrcmp(handle.typeName(), "PGconn*") == 0 || qstrcmp(handle.typeName(), "pg_conn*") == 0)) {
        // The variant's data is the pointer itself, so it is read through a pointer to the
        // pointer.
        PGconn* connection = *static_cast<PGconn* const*>(handle.constData());
        // Without a connection or the loaded libpq functions there is no watch: statements then
        // end only through statement_timeout and TCP keepalives.
        if (connection && Libpq().loaded()) {
            m_watch = std::make_unique<ServerWatch>(Libpq().socket(connection));
        }
    }
    if (m_watch) {
        // Armed for the whole of the setup: the SET statements, the identity query and
        // prepareSchema.
        m_watch->arm(std::chrono::milliseconds(serverWaitMs.load()));
    }
    QSqlQuery q(db);
    // Neither result is checked; the query after them shows whether the connection works.
    q.exec(QStringLiteral("SET client_min_messages TO warning"));
    q.exec(QStringLiteral("SET statement_timeout = ") + statementTimeout());
    // The first statement whose failure ends the opening, with the server's own state explained.
    if (!q.exec(QStringLiteral("SELECT current_database(), current_user")) || !q.next()) {
        return failed(
            QCoreApplication::translate("CaseIndex", "Не удается подключиться к архиву %1:").arg(m_location.shown()),
            q.lastError());
    }
    // What the server says it is, whatever the address seemed to name.
    m_connectedAs = QCoreApplication::translate("CaseIndex", "база «%1», пользователь «%2»")
                        .arg(q.value(0).toString(), q.value(1).toString());
    q.finish();
    const bool prepared = prepareSchema();
    if (m_watch) {
        m_watch->disarm();
    }
    return prepared;
}

bool CaseIndex::beginWrite()
{
    // Every write on a read-only index ends here with a message, before any mark or transaction is
    // taken.
    if (m_readOnly) {
        return failed(QCoreApplication::translate("CaseIndex", "Архив %1 доступен только для чтения: изменить его "
                                                               "нельзя.")
                          .arg(m_location.shown()),
                      QString());
    }
    if (m_watch) {
        // The watch stays armed from here until commitWrite or rollbackWrite disarms it, across
        // every statement of the transaction.
        m_watch->arm(std::chrono::milliseconds(serverWaitMs.load()));
    }
    // From the first write until the index is closed, this program's mark says it has the index open: a search
    // that only reads leaves none (a program killed while reading damages nothing).
    if (!isPostgres() && !m_marked) {
        // Taken only once per opening; m_marked remembers success, and close() or check() clears
        // it.
        m_marked = m_mark->take(m_location.file);
    }
    if (isPostgres()) {
        QSqlDatabase db = database();
        // A Qt transaction over the connection; the statements that follow run inside it until
        // commitWrite.
        if (!db.transaction()) {
            return failed(QCoreApplication::translate("CaseIndex", "Ошибка архива:"), db.lastError());
        }
        return true;
    }
    // A writer from the start, so that SQLite's busy wait applies: a reader that would write later fails at once
    // when another program wrote in between.
    return exec(QStringLiteral("BEGIN IMMEDIATE"));
}

bool CaseIndex::commitWrite()
{
    // failed() returns false, so a refused commit leaves done false with m_error set.
    bool done = false;
    if (isPostgres()) {
        QSqlDatabase db = database();
        done = db.commit() || failed(QCoreApplication::translate("CaseIndex", "Ошибка архива:"), db.lastError());
    } else {
        // On failure exec has already set m_error and m_corrupt.
        done = exec(QStringLiteral("COMMIT"));
    }
    // Disarmed whether or not the commit succeeded.
    if (m_watch) {
        m_watch->disarm();
    }
    return done;
}

void CaseIndex::rollbackWrite()
{
    // Errors of the rollback are ignored; callers report the error that caused it.
    if (isPostgres()) {
        database().rollback();
    } else {
        QSqlQuery(database()).exec(QStringLiteral("ROLLBACK"));
    }
    if (m_watch) {
        m_watch->disarm();
    }
}

bool CaseIndex::prepareSchema()
{
    // What the index holds: the version of its tables and whether an indexing run filled it.
    const auto readMeta = [this](int* version, QString* state) {
        *version = 0;
        // With no archive_meta table the version stays 0 and the state empty, the same as a file
        // with no tables at all.
        state->clear();
        QSqlQuery q(database());
        q.setForwardOnly(true);
        const QString exists = isPostgres()
                                   ? QStringLiteral("SELECT 1 FROM pg_tables WHERE tablename = 'archive_meta' AND "
                                                    "schemaname = current_schema()")
                                   : QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'archive_meta'");
        if (!q.exec(exists)) {
            return failed(QCoreApplication::translate("CaseIndex", "Ошибка архива:"), q.lastError());
        }
        // No such table: an index made by nothing yet, read as version 0.
        if (!q.next()) {
            return true;
        }
        q.finish();
        if (!q.exec(QStringLiteral("SELECT name, value FROM archive_meta"))) {
            return failed(QCoreApplication::translate("CaseIndex", "Ошибка архива:"), q.lastError());
        }
        // Other names are ignored; a schema value that is not a number reads as 0.
        while (q.next()) {
            if (q.value(0).toString() == u"schema") {
                *version = q.value(1).toInt();
            } else if (q.value(0).toString() == u"state") {
                *state = q.value(1).toString();
            }
        }
        return true;
    };
    int version = 0;
    QString state;
    if (!readMeta(&version, &state)) {
        return false;
    }
    const QString newer =
        QCoreApplication::translate("CaseIndex",
                                    "Архив %1 создан более новой версией программы; эта версия не может его вести.")
            .arg(m_location.shown());
    // Refused whether or not the index can be written: this program does not read a newer layout.
    if (version > kSchemaVersion) {
        return failed(newer, QString());
    }
    if (version < kSchemaVersion) {
        // An older layout would have to be made anew, which a read-only index cannot be.
        if (m_readOnly) {
            return failed(QCoreApplication::translate("CaseIndex",
                                                      "Архив %1 записан прежней версией программы, и его нужно "
                                                      "построить заново, но он доступен только для чтения.")
                              .arg(m_location.shown()),
                          QString());
        }
        // Two programs may come here at once: the one that writes first makes the tables, the other finds them.
        if (!beginWrite()) {
            return false;
        }
        if (isPostgres()) {
            // A transaction-level advisory lock keyed by kIndexApplicationId, released at commit
            // or rollback, so two programs do not make the tables side by side. Its result is not
            // checked.
            QSqlQuery lock(database());
            lock.exec(QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(kIndexApplicationId));
        }
        // Read again inside the transaction: another program may have made the tables between the
        // first read and this point.
        if (!readMeta(&version, &state)) {
            rollbackWrite();
            return false;
        }
        if (version > kSchemaVersion) {
            rollbackWrite();
            return failed(newer, QString());
        }
        if (version < kSchemaVersion) {
            // An index of an older layout holds nothing the case files lack: it is made anew, and says that it
            // waits to be filled until an indexing run has.
            const bool hadIndex = version > 0 || m_notice.size() > 0;
            if (!createSchema(hadIndex)) {
                rollbackWrite();
                return false;
            }
            state = hadIndex ? kStateUnfilled : QString();
        }
        // A commit that fails is rolled back, and m_error holds the commit's message.
        if (!commitWrite()) {
            rollbackWrite();
            return false;
        }
        if (isPostgres()) {
            // The trigram index (pg_trgm, a trusted extension) makes "LIKE '%…%'" an index search; without it the
            // rows are searched one by one, with the same result.
            QSqlQuery trgm(database());
            // Made outside the transaction, and only if the extension can be created. The index
            // statements' results are not checked; without these indexes LIKE reads every row.
            if (trgm.exec(QStringLiteral("CREATE EXTENSION IF NOT EXISTS pg_trgm"))) {
                trgm.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS cases_folded_trgm ON cases USING gin (folded "
                                         "gin_trgm_ops)"));
                trgm.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS cases_ids_trgm ON cases USING gin (ids "
                                         "gin_trgm_ops)"));
            }
        }
    }
    // A damaged index made anew waits for its indexing whatever the state said.
    m_awaiting = state == kStateUnfilled || !m_notice.isEmpty();
    if (!isPostgres()) {
        QSqlQuery q(database());
        // cases_fts exists only where createSchema could make it, so an index made by an SQLite
        // without FTS5 keeps searching row by row.
        m_fullText = q.exec(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'cases_fts'")) && q.next();
    }
    // Stores "unfilled" so that other programs opening the same file also see that it waits; the
    // result is not checked.
    if (!m_notice.isEmpty() && state != kStateUnfilled && !m_readOnly) {
        setState(kStateUnfilled);
    }
    return true;
}

bool CaseIndex::setState(const QString& state)
{
    // Inserts or replaces the single "state" row; m_awaiting changes only when the write succeeds.
    QSqlQuery q(database());
    q.prepare(QStringLiteral("INSERT INTO archive_meta (name, value) VALUES ('state', ?) ON CONFLICT (name) DO UPDATE "
                             "SET value = excluded.value"));
    q.addBindValue(state);
    if (!q.exec()) {
        return failed(QCoreApplication::translate("CaseIndex", "Ошибка архива:"), q.lastError());
    }
    m_awaiting = state == kStateUnfilled;
    return true;
}

bool CaseIndex::createSchema(bool rebuilt)
{
    // Drops cases_fts before cases, since its content is read from cases. archive_meta is kept
    // when it exists, and its rows are overwritten at the end.
    QSqlDatabase db = database();
    const QString id =
        isPostgres() ? QStringLiteral("id BIGSERIAL PRIMARY KEY") : QStringLiteral("id INTEGER PRIMARY KEY");
    const QString real = isPostgres() ? QStringLiteral("DOUBLE PRECISION") : QStringLiteral("REAL");
    QStringList statements{
        QStringLiteral("DROP TABLE IF EXISTS cases_fts"),
        QStringLiteral("DROP TABLE IF EXISTS cases"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS archive_meta (name TEXT PRIMARY KEY, value TEXT NOT NULL)"),
        // The unique path: one row per case file, whatever a damaged run would insert.
        QStringLiteral("CREATE TABLE cases (%1, path TEXT NOT NULL UNIQUE, size BIGINT NOT NULL, "
                       "mtime BIGINT NOT NULL, damaged INTEGER NOT NULL, reason TEXT NOT NULL, number TEXT, "
                       "concluded TEXT, valued TEXT, kind INTEGER NOT NULL, owner TEXT, requester TEXT, vehicle TEXT, "
                       "year INTEGER, vin TEXT, plate TEXT, market_value %2, loss_value %2, experts TEXT, "
                       "question TEXT, folded TEXT NOT NULL, ids TEXT NOT NULL, checksum BIGINT NOT NULL, "
                       "stamp BIGINT NOT NULL, issued TEXT)")
            .arg(id, real),
        QStringLiteral("CREATE INDEX cases_concluded ON cases (concluded)"),
        // The price record: the offers for sale of each case, found by year and the day they were seen.
        QStringLiteral("DROP TABLE IF EXISTS offers"),
        QStringLiteral("CREATE TABLE offers (path TEXT NOT NULL, vehicle TEXT NOT NULL, folded TEXT NOT NULL, "
                       "year INTEGER NOT NULL, seen TEXT NOT NULL, source TEXT NOT NULL, reference TEXT NOT NULL, "
                       "price %1 NOT NULL, currency INTEGER NOT NULL, mileage %1 NOT NULL, modification TEXT NOT NULL, "
                       "gearbox TEXT NOT NULL, region TEXT NOT NULL, note TEXT NOT NULL)")
            .arg(real),
        QStringLiteral("CREATE INDEX offers_year_seen ON offers (year, seen)"),
        QStringLiteral("CREATE INDEX offers_path ON offers (path)"),
    };
    if (!isPostgres()) {
        // Put first so that the header of a new file carries kIndexApplicationId before any table
        // is made.
        statements.prepend(QStringLiteral("PRAGMA application_id = %1").arg(kIndexApplicationId));
    }
    for (const QString& sql : statements) {
        // The first failing statement stops it; prepareSchema then rolls back the whole
        // transaction.
        if (!exec(sql)) {
            return false;
        }
    }
    if (!isPostgres()) {
        // Three characters of the search text find the row; an SQLite without FTS5 searches the rows one by one.
        QSqlQuery fts(db);
        // The result is not checked; where FTS5 is missing, no table is made and m_fullText stays
        // false. As an external-content table it keeps only the index and reads texts from cases
        // by id, so writeRows and deleteRows must hand it the old folded and ids values when they
        // remove an entry.
        fts.exec(QStringLiteral("CREATE VIRTUAL TABLE cases_fts USING fts5(folded, ids, content='cases', "
                                "content_rowid='id', tokenize='trigram')"));
    }
    QSqlQuery meta(db);
    // The version and the state in one statement, replacing any values an older layout left.
    meta.prepare(QStringLiteral("INSERT INTO archive_meta (name, value) VALUES ('schema', ?), ('state', ?) "
                                "ON CONFLICT (name) DO UPDATE SET value = excluded.value"));
    meta.addBindValue(QString::number(kSchemaVersion));
    meta.addBindValue(rebuilt ? kStateUnfilled : kStateFilled);
    if (!meta.exec()) {
        return failed(QCoreApplication::translate("CaseIndex", "Ошибка архива:"), meta.lastError());
    }
    return true;
}

namespace {

// Binds a row's values in the order of kColumns, from the first placeholder.
void bindRow(QSqlQuery& q, const PreparedRow& row)
{
    // Positions 0–23 in the order of kColumns; the caller binds anything after them, such as the
    // id at 24 for an update.
    const ArchiveEntry& e = row.entry;
    q.bindValue(0, e.path);
    q.bindValue(1, e.size);
    q.bindValue(2, e.modified);
    q.bindValue(3, e.damaged ? 1 : 0);
    // "reason" is NOT NULL, so a null text is bound as an empty one; the other text columns take
    // NULL.
    q.bindValue(4, e.reason.isNull() ? QString(u""_qs) : e.reason);
    q.bindValue(5, e.number);
    // ISO dates sort as texts in date order, which the range conditions in runSearch and
    // searchOffers rely on.
    q.bindValue(6, nullableText(isoDate(e.concluded)));
    q.bindValue(7, nullableText(isoDate(e.valued)));
    // Stored as the enum's number; entryFromRow reads 0 as a market value and 1 as a loss of
    // value.
    q.bindValue(8, static_cast<int>(e.kind));
    q.bindValue(9, e.owner);
    q.bindValue(10, e.requester);
    q.bindValue(11, e.vehicle);
    q.bindValue(12, e.year);
    q.bindValue(13, e.vin);
    q.bindValue(14, e.plate);
    q.bindValue(15, e.marketValue);
    q.bindValue(16, e.lossValue);
    q.bindValue(17, e.experts);
    q.bindValue(18, e.question);
    q.bindValue(19, row.folded);
    q.bindValue(20, row.identifiers);
    q.bindValue(21, row.checksum);
    q.bindValue(22, row.stamp);
    q.bindValue(23, e.issued);
}

// One mark for each of the 24 columns of kColumns.
const QString kPlaceholders = QStringLiteral("?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?");

} // namespace

// One transaction for the whole list and its offers: either all rows are written or none.
bool CaseIndex::writeRows(const QList<PreparedRow>& rows, bool fresh)
{
    if (rows.isEmpty()) {
        return true;
    }
    if (!beginWrite()) {
        return false;
    }
    bool done = true;
    QSqlError why;
    // Keeps the failing statement's error and returns false, so each step can be chained with ||.
    const auto failedOn = [&](const QSqlQuery& q) {
        why = q.lastError();
        return false;
    };
    if (isPostgres()) {
        QSqlQuery q(database());
        // The unique path makes each row an insert or an update of that file's row.
        done = q.prepare(
                   QStringLiteral(
                       "INSERT INTO cases (%1) VALUES (%2) ON CONFLICT (path) DO UPDATE SET size = excluded.size, "
                       "mtime = excluded.mtime, damaged = excluded.damaged, reason = excluded.reason, "
                       "number = excluded.number, concluded = excluded.concluded, valued = excluded.valued, "
                       "kind = excluded.kind, owner = excluded.owner, requester = excluded.requester, "
                       "vehicle = excluded.vehicle, year = excluded.year, vin = excluded.vin, plate = excluded.plate, "
                       "market_value = excluded.market_value, loss_value = excluded.loss_value, experts = "
                       "excluded.experts, "
                       "question = excluded.question, folded = excluded.folded, ids = excluded.ids, "
                       "checksum = excluded.checksum, stamp = excluded.stamp, issued = excluded.issued")
                       .arg(QLatin1StringView(kColumns), kPlaceholders)) ||
               failedOn(q);
        // Stops at the first statement that fails.
        for (qsizetype i = 0; done && i < rows.size(); ++i) {
            bindRow(q, rows[i]);
            done = q.exec() || failedOn(q);
        }
    } else {
        // The full-text rows are written by statements of their own: an FTS5 table written from a trigger is
        // flushed to disk at every statement, which made writing five times slower than the rows themselves.
        QSqlQuery insert(database());
        // Five statements, each prepared only when needed: a fresh index uses only the insert and,
        // with FTS5, the full-text insert.
        QSqlQuery find(database());
        QSqlQuery update(database());
        QSqlQuery ftsDelete(database());
        QSqlQuery ftsInsert(database());
        // A new index takes plain inserts; a row another indexer wrote meanwhile is the same file's.
        done = (insert.prepare(QStringLiteral("INSERT INTO cases (%1) VALUES (%2)%3")
                                   .arg(QLatin1StringView(kColumns), kPlaceholders,
                                        fresh ? QStringLiteral(" ON CONFLICT (path) DO NOTHING") : QString())) ||
                failedOn(insert)) &&
               (fresh || find.prepare(QStringLiteral("SELECT id, folded, ids FROM cases WHERE path = ?")) ||
                failedOn(find)) &&
               (fresh ||
                update.prepare(QStringLiteral("UPDATE cases SET (%1) = (%2) WHERE id = ?")
                                   .arg(QLatin1StringView(kColumns), kPlaceholders)) ||
                failedOn(update)) &&
               (!m_fullText || fresh ||
                ftsDelete.prepare(QStringLiteral("INSERT INTO cases_fts (cases_fts, rowid, folded, ids) VALUES "
                                                 "('delete', ?, ?, ?)")) ||
                failedOn(ftsDelete)) &&
               (!m_fullText ||
                ftsInsert.prepare(QStringLiteral("INSERT INTO cases_fts (rowid, folded, ids) VALUES (?, ?, ?)")) ||
                failedOn(ftsInsert));
        for (qsizetype i = 0; done && i < rows.size(); ++i) {
            const PreparedRow& row = rows[i];
            QVariant id;
            // An existing row keeps its id: its old full-text entry is removed using the values
            // stored in the row, then the row is updated in place.
            if (!fresh) {
                find.bindValue(0, row.entry.path);
                done = find.exec() || failedOn(find);
                if (done && find.next()) {
                    id = find.value(0);
                    if (m_fullText) {
                        ftsDelete.bindValue(0, id);
                        ftsDelete.bindValue(1, find.value(1));
                        ftsDelete.bindValue(2, find.value(2));
                        done = ftsDelete.exec() || failedOn(ftsDelete);
                    }
                }
                // Releases the lookup's result before the next row binds it again.
                find.finish();
            }
            if (done && id.isValid()) {
                bindRow(update, row);
                // The WHERE id's mark follows the 24 columns.
                update.bindValue(24, id);
                done = update.exec() || failedOn(update);
            } else if (done) {
                bindRow(insert, row);
                done = insert.exec() || failedOn(insert);
                // 0 when ON CONFLICT skipped the insert; no full-text entry is then added, since
                // that row's entry belongs to the writer that inserted it.
                if (done && insert.numRowsAffected() > 0) {
                    id = insert.lastInsertId();
                }
            }
            // The new entry takes the row's id and the values just written.
            if (done && m_fullText && id.isValid()) {
                ftsInsert.bindValue(0, id);
                ftsInsert.bindValue(1, row.folded);
                ftsInsert.bindValue(2, row.identifiers);
                done = ftsInsert.exec() || failedOn(ftsInsert);
            }
        }
    }
    // The offers are written inside the same transaction, so a failure there rolls back the rows
    // too.
    if (done && !writeOffers(rows)) {
        done = false;
        why = m_offersError;
    }
    // When the commit itself fails, done is still true and m_error holds the commit's message.
    if (done && commitWrite()) {
        return true;
    }
    // Kept across the rollback, so the message left at the end is the commit's.
    const QString message = done ? m_error : QString();
    rollbackWrite();
    if (!done) {
        // A failure inside the batch is reported with the error of the statement that failed.
        return failed(QCoreApplication::translate("CaseIndex", "Ошибка архива:"), why);
    }
    m_error = message;
    return false;
}

OfferQuery OfferQueryFor(const QString& vehicle, int year, int days, const QDate& today)
{
    // simplified() makes runs of blanks into one. "ВАЗ 2107 универсал" gives make "ВАЗ" and model
    // "2107"; a single word serves as both, and an empty name gives two empty texts.
    const QStringList words = vehicle.simplified().split(u' ', Qt::SkipEmptyParts);
    OfferQuery q;
    q.make = words.value(0);
    q.model = words.size() > 1 ? words[1] : q.make;
    q.year = year;
    q.days = days;
    q.today = today;
    return q;
}

// Replaces each case's offers as a whole: every old offer of the path is deleted, so a case now
// without offers keeps none.
bool CaseIndex::writeOffers(const QList<PreparedRow>& rows)
{
    QSqlQuery remove(database());
    QSqlQuery insert(database());
    if (!remove.prepare(QStringLiteral("DELETE FROM offers WHERE path = ?")) ||
        !insert.prepare(QStringLiteral("INSERT INTO offers (path, vehicle, folded, year, seen, source, reference, "
                                       "price, currency, mileage, modification, gearbox, region, note) VALUES "
                                       "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"))) {
        // Whichever preparation failed; writeRows reports it through m_offersError.
        m_offersError = remove.lastError().isValid() ? remove.lastError() : insert.lastError();
        return false;
    }
    for (const PreparedRow& row : rows) {
        const ArchiveEntry& e = row.entry;
        remove.bindValue(0, e.path);
        if (!remove.exec()) {
            m_offersError = remove.lastError();
            return false;
        }
        // A blank before the folded name lets a pattern that starts with "% " find a word at its
        // start, the first word included.
        const QString folded = u' ' + FoldForSearch(e.vehicle);
        for (const SaleOffer& o : e.offers) {
            // In the order of the insert's columns; the offer's day number is stored as an ISO
            // date.
            const QVariantList values = {
                e.path,         e.vehicle,   folded,   o.year,     isoDate(DateFromDays(o.date)),
                o.source,       o.reference, o.price,  o.currency, o.mileage,
                o.modification, o.gearbox,   o.region, o.note};
            for (int i = 0; i < values.size(); ++i) {
                insert.bindValue(i, values[i]);
            }
            if (!insert.exec()) {
                m_offersError = insert.lastError();
                return false;
            }
        }
    }
    return true;
}

std::optional<QList<ArchivedOffer>> CaseIndex::searchOffers(const OfferQuery& query)
{
    if (!isOpen()) {
        failed(QCoreApplication::translate("CaseIndex", "Архив не открыт."), QString());
        return std::nullopt;
    }
    // A word of the make and of the model, each where a word of the vehicle's name starts.
    const auto pattern = [](const QString& text) {
        // "ВАЗ" gives the pattern "% ваз%", a word beginning with "ваз". The same escaping as
        // containsPattern keeps "%" and "_" literal.
        QString folded = FoldForSearch(text);
        folded.replace(u'\\', QStringLiteral("\\\\"))
            .replace(u'%', QStringLiteral("\\%"))
            .replace(u'_', QStringLiteral("\\_"));
        return QStringLiteral("% ") + folded + u'%';
    };
    QSqlQuery q(database());
    q.setForwardOnly(true);
    const QDate today = query.today.isValid() ? query.today : QDate::currentDate();
    // Both patterns must match, and when make and model are the same word both test it. The LEFT
    // JOIN keeps offers whose case row is gone; their number reads as empty.
    if (!q.prepare(QStringLiteral("SELECT o.path, o.vehicle, o.seen, o.source, o.reference, o.price, o.currency, "
                                  "o.mileage, o.modification, o.gearbox, o.region, o.note, c.number FROM offers o "
                                  "LEFT JOIN cases c ON c.path = o.path WHERE o.year = ? AND o.seen >= ? AND "
                                  "o.seen <= ? AND o.folded LIKE ? ESCAPE '\\' AND o.folded LIKE ? ESCAPE '\\' "
                                  "ORDER BY o.seen DESC, o.path, o.reference"))) {
        failed(QCoreApplication::translate("CaseIndex", "Ошибка архива:"), q.lastError());
        return std::nullopt;
    }
    q.addBindValue(query.year);
    // A negative day count is taken as 0. For days = 30 the window runs from today minus 30 days
    // to today, both ends included.
    q.addBindValue(isoDate(today.addDays(-std::max(0, query.days))));
    q.addBindValue(isoDate(today));
    q.addBindValue(pattern(query.make));
    q.addBindValue(pattern(query.model));
    if (!q.exec()) {
        failed(QCoreApplication::translate("CaseIndex", "Ошибка архива:"), q.lastError());
        return std::nullopt;
    }
    QList<ArchivedOffer> found;
    while (q.next()) {
        ArchivedOffer a;
        a.path = q.value(0).toString();
        a.vehicle = q.value(1).toString();
        // The ISO text back to the day number in which offers keep their dates.
        a.offer.date = DaysFromDate(QDate::fromString(q.value(2).toString(), Qt::ISODate));
        a.offer.source = q.value(3).toString();
        a.offer.reference = q.value(4).toString();
        a.offer.price = q.value(5).toDouble();
        a.offer.currency = q.value(6).toInt();
        a.offer.mileage = q.value(7).toDouble();
        a.offer.modification = q.value(8).toString();
        a.offer.gearbox = q.value(9).toString();
        a.offer.region = q.value(10).toString();
        a.offer.note = q.value(11).toString();
        // Not read from the row: the WHERE clause has already fixed it.
        a.offer.year = query.year;
        a.number = q.value(12).toString();
        found.append(a);
    }
    return found;
}

// where holds one placeholder; each key is looked up, and every row it finds is removed, so
// duplicate rows of a path go too. With damaged, the stored texts are not trusted to remove the
// full-text entries one by one, and the full-text table is rebuilt at the end instead.
bool CaseIndex::deleteRows(const QString& where, const QVariantList& keys, bool damaged)
{
    if (keys.isEmpty()) {
        return true;
    }
    if (!beginWrite()) {
        return false;
    }
    QSqlError why;
    bool done = true;
    {
        QSqlQuery find(database());
        QSqlQuery ftsDelete(database());
        QSqlQuery remove(database());
        done = find.prepare(QStringLiteral("SELECT id, folded, ids FROM cases WHERE ") + where) &&
               remove.prepare(QStringLiteral("DELETE FROM cases WHERE id = ?")) &&
               (!m_fullText || ftsDelete.prepare(QStringLiteral("INSERT INTO cases_fts (cases_fts, rowid, folded, "
                                                                "ids) VALUES ('delete', ?, ?, ?)")));
        for (qsizetype i = 0; done && i < keys.size(); ++i) {
            find.bindValue(0, keys[i]);
            done = find.exec();
            // All matches are collected and the lookup finished before any delete runs.
            QList<QVariantList> found;
            while (done && find.next()) {
                found.append({find.value(0), find.value(1), find.value(2)});
            }
            find.finish();
            for (const QVariantList& row : found) {
                if (done && m_fullText && !damaged) {
                    ftsDelete.bindValue(0, row[0]);
                    ftsDelete.bindValue(1, row[1]);
                    ftsDelete.bindValue(2, row[2]);
                    done = ftsDelete.exec();
                    why = ftsDelete.lastError();
                }
                if (done) {
                    remove.bindValue(0, row[0]);
                    done = remove.exec();
                    why = remove.lastError();
                }
            }
            if (!done && !why.isValid()) {
                why = find.lastError();
            }
        }
        if (!done && !why.isValid()) {
            why = find.lastError().isValid() ? find.lastError() : remove.lastError();
        }
        // Values that failed their checksum cannot take their entries out of the full-text index: it is made
        // again from the rows.
        // The offers of the cases gone go with them.
        if (done) {
            QSqlQuery orphans(database());
            // Clears the offers of every path that has no row any more, not only those of these
            // keys.
            done = orphans.exec(QStringLiteral("DELETE FROM offers WHERE path NOT IN (SELECT path FROM cases)"));
            why = orphans.lastError();
        }
        if (done && m_fullText && damaged) {
            QSqlQuery rebuild(database());
            // Makes the whole full-text index again from the rows in cases.
            done = rebuild.exec(QStringLiteral("INSERT INTO cases_fts (cases_fts) VALUES ('rebuild')"));
            why = rebuild.lastError();
        }
    }
    if (!done) {
        rollbackWrite();
        return failed(QCoreApplication::translate("CaseIndex", "Ошибка архива:"), why);
    }
    // commitWrite has already set m_error.
    if (!commitWrite()) {
        rollbackWrite();
        return false;
    }
    return true;
}

bool CaseIndex::deletePaths(const QStringList& paths, bool damaged)
{
    QVariantList keys;
    for (const QString& path : paths) {
        keys.append(path);
    }
    // One lookup per path, each removing every row of that path.
    return deleteRows(QStringLiteral("path = ?"), keys, damaged);
}

bool CaseIndex::deleteIds(const QList<qint64>& ids)
{
    QVariantList keys;
    for (const qint64 id : ids) {
        keys.append(id);
    }
    // Always with damaged set: these ids come from rows that failed their stamp or checksum, or
    // from second rows of one file, whose stored texts cannot be trusted.
    return deleteRows(QStringLiteral("id = ?"), keys, true);
}

// Reads the stamps of all rows, lists the case files under the folders, reads only new or changed
// files on a second thread and writes them in batches. It then removes rows of files that are
// gone, tidies after many changes, and marks a waiting index filled.
bool CaseIndex::indexFolders(const QStringList& folders, const CaseReading& reading, IndexStats* stats,
                             const std::function<bool(int, int)>& progress)
{
    *stats = IndexStats();
    if (!isOpen()) {
        return failed(QCoreApplication::translate("CaseIndex", "Архив не открыт."), QString());
    }
    if (m_readOnly) {
        return failed(QCoreApplication::translate("CaseIndex", "Архив %1 доступен только для чтения: обновить его "
                                                               "нельзя.")
                          .arg(m_location.shown()),
                      QString());
    }
    QStringList roots;
    for (const QString& folder : folders) {
        const QFileInfo info(folder);
        const QString shown = QDir::toNativeSeparators(info.absoluteFilePath());
        if (!info.isDir()) {
            stats->problems.append(QCoreApplication::translate("CaseIndex", "Папка «%1» не найдена.").arg(shown));
        } else {
            // Absolute, cleaned and with "/" separators, so a row's path can be tested with
            // startsWith(root + "/").
            roots.append(QDir::fromNativeSeparators(QDir::cleanPath(info.absoluteFilePath())));
        }
    }

    // The rows as they are: a row whose file's path, size, time or damage fail their stamp, or a second row of one
    // file, is read again (the row's other values are checked whenever it is shown).
    struct Known {
        qint64 size;
        qint64 modified;
        bool damaged;
        // Set on a file's first listing, so that a file listed under two folders is counted and
        // read once.
        bool seen = false; // listed in this run
    };
    QHash<QString, Known> known;
    QList<qint64> dropped;
    QSet<QString> reread;
    {
        if (m_watch) {
            // Armed only while all rows are read.
            m_watch->arm(std::chrono::milliseconds(serverWaitMs.load()));
        }
        QSqlQuery q(database());
        q.setForwardOnly(true);
        bool read = q.exec(QStringLiteral("SELECT path, size, mtime, damaged, stamp, id FROM cases"));
        while (read && q.next()) {
            ArchiveEntry e;
            e.path = q.value(0).toString();
            e.size = q.value(1).toLongLong();
            e.modified = q.value(2).toLongLong();
            const int damaged = q.value(3).toInt();
            e.damaged = damaged != 0;
            const qint64 id = q.value(5).toLongLong();
            // Damage must be exactly 0 or 1, and the stamp must match the stored path, size, time
            // and damage.
            const bool intact = (damaged == 0 || damaged == 1) &&
                                RowStamp(e.path, e.size, e.modified, e.damaged) == q.value(4).toLongLong();
            // A second row of a path is dropped as well, and its path read again.
            if (!intact || known.contains(e.path)) {
                dropped.append(id);
                reread.insert(e.path);
                continue;
            }
            known.insert(e.path, {e.size, e.modified, e.damaged});
        }
        if (m_watch) {
            m_watch->disarm();
        }
        // A failure while stepping through the rows counts as well as a failure to run the query.
        read = read && !q.lastError().isValid();
        if (!read) {
            const QSqlError problem = q.lastError();
            q.finish();
            failed(QCoreApplication::translate("CaseIndex", "Ошибка архива:"), problem);
            // A damaged index file is put aside and made anew from the files; any other failure ends the run.
            if (!m_corrupt || !m_notice.isEmpty() || !putAsideAndStartAnew(m_error) || !prepareSchema()) {
                return false;
            }
            known.clear();
            dropped.clear();
            reread.clear();
        }
    }
    for (const QString& path : reread) {
        // A path with any dropped row loses its known entry too, so its file is read and written
        // again, and it can never be taken for a file that is gone.
        known.remove(path);
    }

    QList<FoundFile> found;
    for (const QString& root : roots) {
        listCaseFiles(root, &found, &stats->problems, &stats->skipped);
    }
    // Files listed twice (under two of the folders) are read once.
    QSet<QString> listedTwice;
    QList<FoundFile> toRead;
    for (const FoundFile& f : found) {
        // A known file counts once, at its first listing; unchanged size and time keep the row as
        // it is, a damaged one included.
        const auto row = known.find(f.path);
        if (row != known.end()) {
            if (row->seen) {
                continue;
            }
            row->seen = true;
            if (row->size == f.size && row->modified == f.modified) {
                ++(row->damaged ? stats->damaged : stats->unchanged);
                continue;
            }
        } else if (roots.size() > 1) {
            if (listedTwice.contains(f.path)) {
                continue;
            }
            listedTwice.insert(f.path);
        }
        toRead.append(f);
    }

    // Rows of files gone from the folders: a file still there but not listed (a subfolder without access) keeps its
    // row.
    const auto under = [&roots](const QString& path) {
        // The trailing "/" keeps "/a/b" from taking in "/a/bc".
        return std::any_of(roots.cbegin(), roots.cend(),
                           [&](const QString& root) { return path.startsWith(root + u'/'); });
    };
    QStringList goneRows;
    for (auto it = known.cbegin(); it != known.cend(); ++it) {
        // Only rows under the folders of this run, not listed, and reported missing by stat: a
        // file present but unreadable keeps its row, and a run without any valid folder removes
        // nothing.
        if (!it->seen && under(it.key()) && gone(it.key())) {
            goneRows.append(it.key());
        }
    }
    // Removed in a transaction of their own before any reading, so the re-read files are inserted
    // as new rows.
    if (!deleteIds(dropped)) {
        return false;
    }

    // The files are read on a thread of their own; this one writes their rows in batches as they come.
    const bool fresh = known.isEmpty() && dropped.isEmpty();
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<std::optional<PreparedRow>> queue; // an empty item: nothing to write for that file
    std::atomic_bool stop = false;
    const qsizetype total = toRead.size();
    // Reads the files in the order of toRead and queues one item for each, an empty one when the
    // file vanished, so the writer's i-th item always belongs to toRead[i].
    std::thread reader([&] {
        // The stop flag is checked before each file, so a stopped run ends after the file being
        // read.
        for (qsizetype i = 0; i < total && !stop; ++i) {
            bool vanished = false;
            ArchiveEntry entry = ReadArchiveEntry(toRead[i].path, reading, &vanished);
            std::optional<PreparedRow> row;
            if (!vanished) {
                row = prepared(std::move(entry));
            }
            std::unique_lock lock(mutex);
            // A bounded queue: the reader stays a few batches ahead at most.
            ready.wait(lock, [&] { return stop || queue.size() < 4 * kBatch; });
            queue.push_back(std::move(row));
            // Wakes the writer waiting for an item.
            ready.notify_all();
        }
    });
    // Sets the flag under the lock so a reader waiting for room sees it, wakes it, and joins. It
    // runs after the loop on every path, including a break.
    const auto stopReader = [&] {
        {
            std::lock_guard lock(mutex);
            stop = true;
        }
        ready.notify_all();
        reader.join();
    };
    QList<PreparedRow> batch;
    bool ok = true;
    // progress is asked before each file; false ends the run early, and what was read until then
    // is still written below.
    for (qsizetype i = 0; i < total; ++i) {
        if (progress && !progress(int(i), int(total))) {
            break;
        }
        std::optional<PreparedRow> row;
        {
            std::unique_lock lock(mutex);
            // Waits for the reader's next item.
            ready.wait(lock, [&] { return !queue.empty(); });
            row = std::move(queue.front());
            queue.pop_front();
            // Wakes the reader if it was waiting for room.
            ready.notify_all();
        }
        const QString& path = toRead[i].path;
        // The file vanished while being read: a row it had is removed with the gone rows.
        if (!row) {
            if (known.contains(path)) {
                goneRows.append(path);
            }
            continue;
        }
        ArchiveEntry& entry = row->entry;
        // A damaged result may only mean the file cannot be read by this user; with EACCES it is
        // skipped and counted, not indexed as damaged.
        if (entry.damaged && ::access(QFile::encodeName(path).constData(), R_OK) != 0 && errno == EACCES) {
            // Not damaged: the file is there, but this user may not read it. Its row, if any, stays.
            ++stats->skipped;
            stats->problems.append(QCoreApplication::translate("CaseIndex", "Нет доступа к файлу «%1».")
                                       .arg(QDir::toNativeSeparators(path)));
            continue;
        }
        ++(entry.damaged ? stats->damaged : stats->indexed);
        if (entry.damaged) {
            stats->damagedNow.append(QDir::toNativeSeparators(entry.path) + QStringLiteral(": ") + entry.reason);
        }
        batch.append(std::move(*row));
        // Every 500 rows are written in their own transaction; the first failure ends the loop.
        if (batch.size() >= kBatch) {
            if (!writeRows(batch, fresh)) {
                ok = false;
                break;
            }
            batch.clear();
        }
    }
    stopReader();
    // The rest of the batch, then the rows of files that are gone.
    if (!ok || !writeRows(batch, fresh) || !deletePaths(goneRows)) {
        return false;
    }
    stats->removed = static_cast<int>(goneRows.size());
    if (stats->indexed + stats->damaged + stats->removed >= kManyChanges) {
        tidyAfterManyChanges();
    }
    // Asked once more with the count equal to the total; without a callback the run is complete. A
    // callback that refuses at this point leaves the index waiting.
    const bool complete = !progress || progress(int(total), int(total));
    // A run over the archive's folders that went to its end fills an index that was made anew.
    if (complete && m_awaiting && !roots.isEmpty() && !setState(kStateFilled)) {
        return false;
    }
    return true;
}

void CaseIndex::tidyAfterManyChanges()
{
    // The planner learns the table anew, and PostgreSQL's trigram index takes in the entries it keeps aside after
    // many inserts (which it would otherwise read one by one on every search). A user of a shared archive who does
    // not own its table is refused this with a warning only; the server's autovacuum does it then.
    QSqlQuery q(database());
    // The results are not checked; a refusal leaves the index as it was.
    if (isPostgres()) {
        if (m_watch) {
            // Armed for VACUUM, which reads the whole table.
            m_watch->arm(std::chrono::milliseconds(serverWaitMs.load()));
        }
        q.exec(QStringLiteral("VACUUM ANALYZE cases"));
        if (m_watch) {
            m_watch->disarm();
        }
    } else {
        q.exec(QStringLiteral("PRAGMA optimize"));
        if (m_fullText) {
            // Merges the full-text index's segments written by many small transactions.
            q.exec(QStringLiteral("INSERT INTO cases_fts(cases_fts) VALUES ('optimize')"));
        }
    }
}

bool CaseIndex::updateFile(const QString& path, const CaseReading& reading)
{
    if (!isOpen()) {
        return failed(QCoreApplication::translate("CaseIndex", "Архив не открыт."), QString());
    }
    bool vanished = false;
    // vanished tells that the file disappeared while being read.
    ArchiveEntry entry = ReadArchiveEntry(path, reading, &vanished);
    if (vanished || !QFileInfo::exists(path)) {
        // A file that is gone loses its row, looked up by the path ReadArchiveEntry put in the
        // entry.
        return deletePaths({entry.path});
    }
    // Written as an insert or an update of that one row, with its offers.
    return writeRows({prepared(std::move(entry))}, false);
}

bool CaseIndex::removeFolder(const QString& folder)
{
    // The trailing "/" keeps "/a/b" from taking in "/a/bc".
    const QString root = QDir::fromNativeSeparators(QDir::cleanPath(QFileInfo(folder).absoluteFilePath())) + u'/';
    QStringList paths;
    {
        QSqlQuery q(database());
        q.setForwardOnly(true);
        // All paths are read and compared here, so no LIKE pattern with escaped signs is needed.
        if (!q.exec(QStringLiteral("SELECT path FROM cases"))) {
            return failed(QCoreApplication::translate("CaseIndex", "Ошибка архива:"), q.lastError());
        }
        while (q.next()) {
            if (const QString path = q.value(0).toString(); path.startsWith(root)) {
                paths.append(path);
            }
        }
    }
    return deletePaths(paths);
}

ArchiveEntry CaseIndex::readAgain(const ArchiveEntry& row) const
{
    ArchiveEntry entry;
    // Read from the file only when a reading is set up and the file is still there.
    if (m_reading && !gone(row.path)) {
        bool vanished = false;
        entry = ReadArchiveEntry(row.path, m_reading(), &vanished);
        if (!vanished) {
            return entry;
        }
    }
    // A placeholder damaged entry with only the path and the reason, for a row that cannot be read
    // again.
    entry = ArchiveEntry();
    entry.path = row.path;
    entry.damaged = true;
    entry.reason = QCoreApplication::translate("CaseIndex", "Строка архива повреждена, а файл заключения не найден; "
                                                            "обновите архив.");
    return entry;
}

std::optional<QList<ArchiveEntry>> CaseIndex::runSearch(const ArchiveQuery& query, QList<ArchiveEntry>* failing)
{
    QStringList where;
    QVariantList values;
    QStringList phrases;
    // Each term becomes one group of alternatives, and every group must hold. Terms the full-text
    // index can take gather into one MATCH; the others become row-by-row conditions.
    for (const SearchTerm& term : SearchTerms(query.text)) {
        // Three characters make a trigram the index finds; a shorter text is looked for in every row.
        const bool indexed =
            std::all_of(term.texts.begin(), term.texts.end(), [](const QString& text) { return text.size() >= 3; });
        QStringList either;
        if (indexed && m_fullText) {
            for (const QString& text : term.texts) {
                either.append(ftsPhrase(QStringLiteral("folded"), text));
            }
            // The identifier is looked for only in the ids column, as another alternative of the
            // same term.
            if (!term.identifier.isEmpty()) {
                either.append(ftsPhrase(QStringLiteral("ids"), term.identifier));
            }
            phrases.append(u'(' + either.join(QStringLiteral(" OR ")) + u')');
            continue;
        }
        for (const QString& text : term.texts) {
            if (isPostgres()) {
                // LIKE uses pg_trgm's index where one was made; without it the same pattern reads
                // every row.
                either.append(QStringLiteral("folded LIKE ?"));
                values.append(containsPattern(text));
            } else {
                // A plain substring test, so the text needs no escaping.
                either.append(QStringLiteral("instr(folded, ?) > 0"));
                values.append(text);
            }
        }
        if (!term.identifier.isEmpty()) {
            if (isPostgres()) {
                either.append(QStringLiteral("ids LIKE ?"));
                values.append(containsPattern(term.identifier));
            } else {
                either.append(QStringLiteral("instr(ids, ?) > 0"));
                values.append(term.identifier);
            }
        }
        where.append(u'(' + either.join(QStringLiteral(" OR ")) + u')');
    }
    if (!phrases.isEmpty()) {
        where.append(QStringLiteral("id IN (SELECT rowid FROM cases_fts WHERE cases_fts MATCH ?)"));
        values.append(phrases.join(QStringLiteral(" AND ")));
    }
    if (query.from.isValid()) {
        where.append(QStringLiteral("concluded >= ?"));
        values.append(isoDate(query.from));
    }
    if (query.to.isValid()) {
        where.append(QStringLiteral("concluded <= ?"));
        values.append(isoDate(query.to));
    }
    if (query.kind) {
        where.append(QStringLiteral("kind = ? AND damaged = 0"));
        values.append(static_cast<int>(*query.kind));
    }
    QString sql = QStringLiteral("SELECT %1 FROM cases").arg(QLatin1StringView(kColumns));
    if (!where.isEmpty()) {
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    }
    if (m_watch) {
        m_watch->arm(std::chrono::milliseconds(serverWaitMs.load()));
    }
    QSqlQuery q(database());
    q.setForwardOnly(true);
    // A statement the database does not take (a table gone) fails here, in the database's words.
    const bool ran = q.prepare(sql) && [&] {
        for (qsizetype i = 0; i < values.size(); ++i) {
            q.bindValue(int(i), values[i]);
        }
        return q.exec();
    }();
    QList<ArchiveEntry> rows;
    while (ran && q.next()) {
        bool intact = false;
        // Rows whose values no longer give their checksum or stamp are kept apart for search() to
        // read again.
        ArchiveEntry e = entryFromRow(q, &intact);
        if (intact) {
            rows.append(std::move(e));
        } else {
            failing->append(std::move(e));
        }
    }
    if (m_watch) {
        m_watch->disarm();
    }
    // Failing to run and failing while stepping are treated alike; the rows read so far are
    // dropped.
    if (!ran || q.lastError().isValid()) {
        failed(QCoreApplication::translate("CaseIndex", "Ошибка архива:"), q.lastError());
        // Damage adds the advice to update the archive, since an update rebuilds a damaged file.
        if (m_corrupt) {
            m_error += u' ' + QCoreApplication::translate("CaseIndex", "Обновите архив: он будет построен заново из "
                                                                       "файлов заключений.");
        }
        return std::nullopt;
    }
    return rows;
}

std::optional<QList<ArchiveEntry>> CaseIndex::search(const ArchiveQuery& query)
{
    if (!isOpen()) {
        failed(QCoreApplication::translate("CaseIndex", "Архив не открыт."), QString());
        return std::nullopt;
    }
    // Counted in characters of the text as typed, before any folding.
    if (query.text.size() > kMaxSearchLength) {
        failed(QCoreApplication::translate("CaseIndex", "Строка поиска длиннее %1 знаков.").arg(kMaxSearchLength),
               QString());
        return std::nullopt;
    }
    QList<ArchiveEntry> failing;
    std::optional<QList<ArchiveEntry>> rows = runSearch(query, &failing);
    if (rows && !failing.isEmpty()) {
        // Rows that no longer prove themselves are read again from their case files. Written back, the search runs
        // again over what the files say; an index that cannot be written shows what was read instead. A row whose
        // file is gone is shown as damaged and dropped.
        QList<PreparedRow> repaired;
        QList<ArchiveEntry> lost;
        QStringList paths;
        // Every failing path is collected, so all its rows are removed before the repaired rows
        // are written.
        for (const ArchiveEntry& row : failing) {
            ArchiveEntry again = readAgain(row);
            paths.append(row.path);
            // Damaged because its file is gone: shown as damaged, never written back, and its row
            // deleted with the others.
            if (again.damaged && gone(row.path)) {
                lost.append(std::move(again));
            } else {
                repaired.append(prepared(std::move(again)));
            }
        }
        // When writable, the failing rows go (with the full-text index rebuilt), what the files
        // now say is written, and the search runs again, so the query's conditions apply to the
        // new values. Rows that fail once more are shown as read again.
        if (!m_readOnly && deletePaths(paths, true) && writeRows(repaired, false)) {
            failing.clear();
            rows = runSearch(query, &failing);
            for (const ArchiveEntry& row : failing) {
                lost.append(readAgain(row));
            }
        } else {
            // Unwritable, or the write failed: the entries are added as they were read from their
            // files.
            for (const PreparedRow& row : repaired) {
                rows->append(row.entry);
            }
        }
        if (rows) {
            // Rows whose files are gone are shown as damaged at the end, before sorting.
            rows->append(lost);
        }
    }
    if (rows) {
        // Newest conclusion first, undated rows last.
        std::sort(rows->begin(), rows->end(), newerFirst);
    }
    return rows;
}

int CaseIndex::count()
{
    QSqlQuery q(database());
    // 0 also when the query fails.
    return q.exec(QStringLiteral("SELECT count(*) FROM cases")) && q.next() ? q.value(0).toInt() : 0;
}

bool CaseIndex::check(IndexCheck* report)
{
    *report = IndexCheck();
    if (!isOpen()) {
        return failed(QCoreApplication::translate("CaseIndex", "Архив не открыт."), QString());
    }
    if (!isPostgres()) {
        QSqlQuery q(database());
        QString problems;
        // A failure of the check itself is also taken as a problem, with its explanation as the
        // text.
        if (!q.exec(QStringLiteral("PRAGMA integrity_check(20)"))) {
            problems = explained(q.lastError());
        } else {
            while (q.next()) {
                if (const QString line = q.value(0).toString(); line != u"ok") {
                    problems += line + u' ';
                }
            }
        }
        q.finish();
        if (!problems.isEmpty()) {
            report->integrity = problems.trimmed();
            if (m_readOnly) {
                return failed(QCoreApplication::translate("CaseIndex", "Архив %1 поврежден, но доступен только для "
                                                                       "чтения:")
                                  .arg(m_location.shown()),
                              report->integrity);
            }
            // The mark belongs to the file being put aside; the next beginWrite takes one on the
            // new file.
            m_mark->release();
            m_marked = false;
            if (!putAsideAndStartAnew(report->integrity) || !prepareSchema()) {
                return false;
            }
            report->rebuilt = true;
            // The notice names the damaged file's new name for the report.
            report->aside = m_notice;
            return true;
        }
        // FTS5 fails the statement when its index and the rows of cases disagree.
        if (m_fullText && !q.exec(QStringLiteral("INSERT INTO cases_fts(cases_fts) VALUES ('integrity-check')"))) {
            q.finish();
            if (m_readOnly) {
                return failed(QCoreApplication::translate("CaseIndex", "Архив %1 поврежден, но доступен только для "
                                                                       "чтения:")
                                  .arg(m_location.shown()),
                              q.lastError().databaseText());
            }
            // Rebuilt from the rows, which the checksum pass below checks next.
            if (!exec(QStringLiteral("INSERT INTO cases_fts(cases_fts) VALUES ('rebuild')"))) {
                return false;
            }
            report->fullTextRebuilt = true;
        }
    }
    // Every row's checksum: a row that fails is read again from its case file.
    QList<ArchiveEntry> failing;
    QList<qint64> ids;
    {
        QSqlQuery q(database());
        q.setForwardOnly(true);
        // The id follows the columns, at place 24.
        if (!q.exec(QStringLiteral("SELECT %1, id FROM cases").arg(QLatin1StringView(kColumns)))) {
            return failed(QCoreApplication::translate("CaseIndex", "Ошибка архива:"), q.lastError());
        }
        while (q.next()) {
            ++report->rows;
            bool intact = false;
            ArchiveEntry e = entryFromRow(q, &intact);
            if (!intact) {
                // The id, not the path, so each duplicate row of a path is removed one by one.
                ids.append(q.value(24).toLongLong());
                failing.append(std::move(e));
            }
        }
    }
    if (failing.isEmpty()) {
        return true;
    }
    if (m_readOnly) {
        return failed(QCoreApplication::translate("CaseIndex", "Строк архива с ошибкой контрольной суммы: %1; архив "
                                                               "доступен только для чтения, исправить их нельзя.")
                          .arg(failing.size()),
                      QString());
    }
    QList<PreparedRow> repaired;
    for (const ArchiveEntry& row : failing) {
        const ArchiveEntry again = readAgain(row);
        // A file that is gone is not written back, but deleteIds still removes its row.
        if (!gone(again.path)) {
            repaired.append(prepared(again));
        }
    }
    if (!deleteIds(ids) || !writeRows(repaired, false)) {
        return false;
    }
    // Counts every failing row, including those of gone files that were only removed.
    report->repaired = int(failing.size());
    return true;
}

} // namespace qvx
