// The case archive's index: one row per case file in a SQLite file (full-text search by FTS5) or in an
// institution's PostgreSQL database (trigram index), kept current from the case files, which stay the truth.
#include "archive/case_index.h"

#include "archive/archive_text.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

namespace qvx {

namespace {

QAtomicInt connectionCount;

// Rows written per transaction while indexing: the files of a batch are read before it begins, so that another
// program waits for the index only while rows are written.
constexpr int kBatch = 200;
// The rows an indexing run changes before the index is tidied after it.
constexpr int kManyChanges = 100;

// SQLite's result codes of a file that is no database or is damaged.
const QString kSqliteCorrupt = QStringLiteral("11");
const QString kSqliteNotADatabase = QStringLiteral("26");

const char* const kColumns = "path, size, mtime, damaged, reason, number, concluded, valued, kind, owner, vehicle, "
                             "year, vin, plate, market_value, loss_value, experts, question";

QString isoDate(const QDate& date)
{
    return date.isValid() ? date.toString(Qt::ISODate) : QString();
}

QVariant nullableText(const QString& text)
{
    return text.isNull() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text);
}

ArchiveEntry entryFromRow(const QSqlQuery& q)
{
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
    e.vehicle = q.value(10).toString();
    e.year = q.value(11).toInt();
    e.vin = q.value(12).toString();
    e.plate = q.value(13).toString();
    e.marketValue = q.value(14).toDouble();
    e.lossValue = q.value(15).toDouble();
    e.experts = q.value(16).toString();
    e.question = q.value(17).toString();
    return e;
}

// A LIKE pattern that finds the text anywhere (PostgreSQL's escape character is the backslash).
QString containsPattern(QString text)
{
    text.replace(u'\\', QStringLiteral("\\\\"))
        .replace(u'%', QStringLiteral("\\%"))
        .replace(u'_', QStringLiteral("\\_"));
    return u'%' + text + u'%';
}

} // namespace

CaseIndex::CaseIndex() : m_connection(QStringLiteral("qvx_archive_%1").arg(connectionCount.fetchAndAddRelaxed(1))) {}

CaseIndex::~CaseIndex()
{
    close();
}

bool CaseIndex::isOpen() const
{
    return QSqlDatabase::contains(m_connection) && QSqlDatabase::database(m_connection, false).isOpen();
}

void CaseIndex::close()
{
    if (QSqlDatabase::contains(m_connection)) {
        QSqlDatabase::database(m_connection, false).close();
        QSqlDatabase::removeDatabase(m_connection);
    }
}

bool CaseIndex::failed(const QString& what, const QString& detail)
{
    m_error = detail.isEmpty() ? what : what + u' ' + detail;
    return false;
}

bool CaseIndex::exec(const QString& sql)
{
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    if (!q.exec(sql)) {
        return failed(QCoreApplication::translate("CaseIndex", "Ошибка архива:"), q.lastError().text());
    }
    return true;
}

bool CaseIndex::open(const ArchiveLocation& location)
{
    close();
    m_location = location;
    m_error.clear();
    m_notice.clear();
    const bool opened = isPostgres() ? openPostgres() : openSqlite();
    if (!opened) {
        close();
    }
    return opened;
}

bool CaseIndex::openSqlite()
{
    const QString file = m_location.file;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!QDir().mkpath(QFileInfo(file).absolutePath())) {
            return failed(QCoreApplication::translate("CaseIndex", "Не удается создать папку архива «%1».")
                              .arg(QDir::toNativeSeparators(QFileInfo(file).absolutePath())),
                          QString());
        }
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
        if (!db.isValid()) {
            QSqlDatabase::removeDatabase(m_connection);
            return failed(QCoreApplication::translate("CaseIndex",
                                                      "Драйвер SQLite для Qt не установлен (пакет libqt6sql6-sqlite)."),
                          QString());
        }
        db.setDatabaseName(file);
        // Another running program may be writing: wait for it rather than fail.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
        if (!db.open()) {
            return failed(QCoreApplication::translate("CaseIndex", "Не удается открыть архив «%1»:")
                              .arg(QDir::toNativeSeparators(file)),
                          db.lastError().text());
        }
        bool healthy = false;
        QSqlError problem;
        {
            QSqlQuery q(db);
            healthy = q.exec(QStringLiteral("PRAGMA journal_mode=WAL")) &&
                      q.exec(QStringLiteral("PRAGMA quick_check")) && q.next() && q.value(0).toString() == u"ok";
            problem = q.lastError();
            if (healthy) {
                q.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
            }
        }
        const QString code = problem.nativeErrorCode();
        if (!healthy && problem.isValid() && code != kSqliteCorrupt && code != kSqliteNotADatabase) {
            // Busy, locked, unreadable: nothing says the file is damaged, so it stays.
            return failed(QCoreApplication::translate("CaseIndex", "Не удается открыть архив «%1»:")
                              .arg(QDir::toNativeSeparators(file)),
                          problem.text());
        }
        if (healthy) {
            return prepareSchema();
        }
        db = QSqlDatabase();
        close();
        if (attempt > 0) {
            break;
        }
        // The index is a cache of the case files: the damaged file is kept aside for a look and a new one made.
        const QString aside = file + QStringLiteral(".damaged-") +
                              QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        if (!QFile::rename(file, aside)) {
            return failed(QCoreApplication::translate("CaseIndex", "Архив «%1» поврежден, и его не удается убрать.")
                              .arg(QDir::toNativeSeparators(file)),
                          QString());
        }
        for (const char* suffix : {"-wal", "-shm"}) {
            QFile::rename(file + QLatin1StringView(suffix), aside + QLatin1StringView(suffix));
        }
        m_notice =
            QCoreApplication::translate("CaseIndex", "Файл архива «%1» поврежден. Он сохранен как «%2», архив строится "
                                                     "заново из файлов заключений.")
                .arg(QDir::toNativeSeparators(file), QDir::toNativeSeparators(aside));
    }
    return failed(
        QCoreApplication::translate("CaseIndex", "Не удается открыть архив «%1».").arg(QDir::toNativeSeparators(file)),
        QString());
}

bool CaseIndex::openPostgres()
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_connection);
    if (!db.isValid()) {
        QSqlDatabase::removeDatabase(m_connection);
        return failed(QCoreApplication::translate("CaseIndex",
                                                  "Драйвер PostgreSQL для Qt не установлен (пакет libqt6sql6-psql)."),
                      QString());
    }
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
    // A server that is down is told within seconds; the password, if any, comes from the user's ~/.pgpass.
    QString options = QStringLiteral("connect_timeout=5");
    if (!m_location.options.isEmpty()) {
        options += u';' + m_location.options;
    }
    db.setConnectOptions(options);
    if (!db.open()) {
        return failed(
            QCoreApplication::translate("CaseIndex", "Не удается подключиться к архиву %1:").arg(m_location.shown()),
            db.lastError().databaseText().trimmed());
    }
    exec(QStringLiteral("SET client_min_messages TO warning"));
    return prepareSchema();
}

bool CaseIndex::prepareSchema()
{
    if (!exec(QStringLiteral("CREATE TABLE IF NOT EXISTS archive_meta (name TEXT PRIMARY KEY, value TEXT NOT NULL)"))) {
        return false;
    }
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    if (!q.exec(QStringLiteral("SELECT value FROM archive_meta WHERE name = 'schema'"))) {
        return failed(QCoreApplication::translate("CaseIndex", "Ошибка архива:"), q.lastError().text());
    }
    const int version = q.next() ? q.value(0).toInt() : 0;
    q.finish();
    if (version > kSchemaVersion) {
        return failed(QCoreApplication::translate(
                          "CaseIndex", "Архив %1 создан более новой версией программы; эта версия не может его вести.")
                          .arg(m_location.shown()),
                      QString());
    }
    if (version < kSchemaVersion) {
        // An index of an older layout holds nothing the case files lack: it is made anew.
        if (!dropSchema() || !createSchema()) {
            return false;
        }
    }
    if (!isPostgres()) {
        m_fullText = q.exec(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'cases_fts'")) && q.next();
    }
    return true;
}

bool CaseIndex::dropSchema()
{
    return exec(QStringLiteral("DROP TABLE IF EXISTS cases_fts")) && exec(QStringLiteral("DROP TABLE IF EXISTS cases"));
}

bool CaseIndex::createSchema()
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    const QString id =
        isPostgres() ? QStringLiteral("id BIGSERIAL PRIMARY KEY") : QStringLiteral("id INTEGER PRIMARY KEY");
    const QStringList statements{
        QStringLiteral("CREATE TABLE cases (%1, path TEXT NOT NULL UNIQUE, size BIGINT NOT NULL, "
                       "mtime BIGINT NOT NULL, damaged INTEGER NOT NULL, reason TEXT NOT NULL, number TEXT, "
                       "concluded TEXT, valued TEXT, kind INTEGER, owner TEXT, vehicle TEXT, year INTEGER, vin TEXT, "
                       "plate TEXT, market_value DOUBLE PRECISION, loss_value DOUBLE PRECISION, experts TEXT, "
                       "question TEXT, folded TEXT NOT NULL)")
            .arg(id),
        QStringLiteral("CREATE INDEX cases_concluded ON cases (concluded)"),
    };
    if (!db.transaction()) {
        return failed(QCoreApplication::translate("CaseIndex", "Ошибка архива:"), db.lastError().text());
    }
    for (const QString& sql : statements) {
        if (!exec(sql)) {
            db.rollback();
            return false;
        }
    }
    if (!isPostgres()) {
        // Any three letters of the folded text find the row; an SQLite without FTS5 searches the rows one by one.
        QSqlQuery fts(db);
        if (fts.exec(QStringLiteral("CREATE VIRTUAL TABLE cases_fts USING fts5(folded, content='cases', "
                                    "content_rowid='id', tokenize='trigram')"))) {
            for (const QString& sql :
                 {QStringLiteral("CREATE TRIGGER cases_ai AFTER INSERT ON cases BEGIN INSERT INTO cases_fts(rowid, "
                                 "folded) VALUES (new.id, new.folded); END"),
                  QStringLiteral("CREATE TRIGGER cases_ad AFTER DELETE ON cases BEGIN INSERT INTO cases_fts(cases_fts, "
                                 "rowid, folded) VALUES ('delete', old.id, old.folded); END"),
                  QStringLiteral("CREATE TRIGGER cases_au AFTER UPDATE ON cases BEGIN INSERT INTO cases_fts(cases_fts, "
                                 "rowid, folded) VALUES ('delete', old.id, old.folded); INSERT INTO cases_fts(rowid, "
                                 "folded) VALUES (new.id, new.folded); END")}) {
                if (!exec(sql)) {
                    db.rollback();
                    return false;
                }
            }
        }
    }
    QSqlQuery meta(db);
    meta.prepare(QStringLiteral("INSERT INTO archive_meta (name, value) VALUES ('schema', ?) "
                                "ON CONFLICT (name) DO UPDATE SET value = excluded.value"));
    meta.addBindValue(QString::number(kSchemaVersion));
    if (!meta.exec()) {
        db.rollback();
        return failed(QCoreApplication::translate("CaseIndex", "Ошибка архива:"), meta.lastError().text());
    }
    if (!db.commit()) {
        return failed(QCoreApplication::translate("CaseIndex", "Ошибка архива:"), db.lastError().text());
    }
    if (isPostgres()) {
        // The trigram index (pg_trgm, a trusted extension) makes "LIKE '%…%'" an index search; without it the rows
        // are searched one by one, with the same result.
        QSqlQuery trgm(db);
        if (trgm.exec(QStringLiteral("CREATE EXTENSION IF NOT EXISTS pg_trgm"))) {
            trgm.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS cases_folded_trgm ON cases USING gin (folded "
                                     "gin_trgm_ops)"));
        }
    }
    return true;
}

bool CaseIndex::execEach(const QString& sql, qsizetype count, const std::function<void(QSqlQuery&, qsizetype)>& bind)
{
    if (count == 0) {
        return true;
    }
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (!db.transaction()) {
        return failed(QCoreApplication::translate("CaseIndex", "Ошибка архива:"), db.lastError().text());
    }
    bool done = true;
    QString why;
    {
        QSqlQuery q(db);
        done = q.prepare(sql);
        for (qsizetype i = 0; done && i < count; ++i) {
            bind(q, i);
            done = q.exec();
        }
        if (!done) {
            why = q.lastError().text();
        }
    }
    if (done && db.commit()) {
        return true;
    }
    if (done) {
        why = db.lastError().text();
    }
    db.rollback();
    return failed(QCoreApplication::translate("CaseIndex", "Ошибка архива:"), why);
}

bool CaseIndex::writeEntries(const QList<ArchiveEntry>& entries)
{
    const QString sql =
        QStringLiteral(
            "INSERT INTO cases (%1, folded) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
            "ON CONFLICT (path) DO UPDATE SET size = excluded.size, mtime = excluded.mtime, "
            "damaged = excluded.damaged, reason = excluded.reason, number = excluded.number, "
            "concluded = excluded.concluded, valued = excluded.valued, kind = excluded.kind, "
            "owner = excluded.owner, vehicle = excluded.vehicle, year = excluded.year, "
            "vin = excluded.vin, plate = excluded.plate, market_value = excluded.market_value, "
            "loss_value = excluded.loss_value, experts = excluded.experts, "
            "question = excluded.question, folded = excluded.folded")
            .arg(QLatin1StringView(kColumns));
    return execEach(sql, entries.size(), [&entries](QSqlQuery& q, qsizetype i) {
        const ArchiveEntry& e = entries[i];
        q.addBindValue(e.path);
        q.addBindValue(e.size);
        q.addBindValue(e.modified);
        q.addBindValue(e.damaged ? 1 : 0);
        q.addBindValue(e.reason.isNull() ? QString(u""_qs) : e.reason);
        const QVariant none{QMetaType(QMetaType::QString)};
        q.addBindValue(e.damaged ? none : QVariant(e.number));
        q.addBindValue(e.damaged ? none : nullableText(isoDate(e.concluded)));
        q.addBindValue(e.damaged ? none : nullableText(isoDate(e.valued)));
        q.addBindValue(e.damaged ? QVariant(QMetaType(QMetaType::Int)) : QVariant(static_cast<int>(e.kind)));
        q.addBindValue(e.owner);
        q.addBindValue(e.vehicle);
        q.addBindValue(e.year);
        q.addBindValue(e.vin);
        q.addBindValue(e.plate);
        q.addBindValue(e.marketValue);
        q.addBindValue(e.lossValue);
        q.addBindValue(e.experts);
        q.addBindValue(e.question);
        q.addBindValue(e.searchText());
    });
}

bool CaseIndex::deletePaths(const QStringList& paths)
{
    return execEach(QStringLiteral("DELETE FROM cases WHERE path = ?"), paths.size(),
                    [&paths](QSqlQuery& q, qsizetype i) { q.addBindValue(paths[i]); });
}

bool CaseIndex::indexFolders(const QStringList& folders, const CaseReading& reading, IndexStats* stats,
                             const std::function<bool(int, int)>& progress)
{
    *stats = IndexStats();
    if (!isOpen()) {
        return failed(QCoreApplication::translate("CaseIndex", "Архив не открыт."), QString());
    }
    QStringList roots;
    for (const QString& folder : folders) {
        const QFileInfo info(folder);
        const QString shown = QDir::toNativeSeparators(info.absoluteFilePath());
        if (!info.isDir()) {
            stats->problems.append(QCoreApplication::translate("CaseIndex", "Папка «%1» не найдена.").arg(shown));
        } else if (!info.isReadable() || !info.isExecutable() || !QDir(folder).isReadable()) {
            stats->problems.append(QCoreApplication::translate("CaseIndex", "Нет доступа к папке «%1».").arg(shown));
        } else {
            roots.append(QDir::fromNativeSeparators(QDir::cleanPath(info.absoluteFilePath())));
        }
    }

    struct Known {
        qint64 size;
        qint64 modified;
        bool damaged;
    };
    QHash<QString, Known> known;
    {
        QSqlQuery q(QSqlDatabase::database(m_connection, false));
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("SELECT path, size, mtime, damaged FROM cases"))) {
            return failed(QCoreApplication::translate("CaseIndex", "Ошибка архива:"), q.lastError().text());
        }
        while (q.next()) {
            known.insert(q.value(0).toString(),
                         {q.value(1).toLongLong(), q.value(2).toLongLong(), q.value(3).toInt() != 0});
        }
    }

    QSet<QString> seen;
    QStringList toRead;
    for (const QString& root : roots) {
        QDirIterator it(root, {QStringLiteral("*.exp")}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            const QFileInfo info = it.fileInfo();
            const QString path = QDir::fromNativeSeparators(info.absoluteFilePath());
            if (seen.contains(path)) {
                continue;
            }
            seen.insert(path);
            const auto row = known.constFind(path);
            if (row != known.cend() && row->size == info.size() &&
                row->modified == info.lastModified().toMSecsSinceEpoch()) {
                ++(row->damaged ? stats->damaged : stats->unchanged);
            } else {
                toRead.append(path);
            }
        }
    }

    // Rows of files gone from the folders: a file still there but not listed (a subfolder without access) keeps its
    // row.
    QStringList gone;
    for (auto it = known.cbegin(); it != known.cend(); ++it) {
        if (seen.contains(it.key())) {
            continue;
        }
        const bool under = std::any_of(roots.cbegin(), roots.cend(),
                                       [&](const QString& root) { return it.key().startsWith(root + u'/'); });
        if (under && !QFileInfo::exists(it.key())) {
            gone.append(it.key());
        }
    }

    QList<ArchiveEntry> batch;
    const int total = static_cast<int>(toRead.size());
    for (int i = 0; i < total; ++i) {
        if (progress && !progress(i, total)) {
            break;
        }
        bool vanished = false;
        ArchiveEntry entry = ReadArchiveEntry(toRead[i], reading, &vanished);
        if (vanished) {
            if (known.contains(toRead[i])) {
                gone.append(toRead[i]);
            }
            continue;
        }
        ++(entry.damaged ? stats->damaged : stats->indexed);
        if (entry.damaged) {
            stats->damagedNow.append(QDir::toNativeSeparators(entry.path) + QStringLiteral(": ") + entry.reason);
        }
        batch.append(std::move(entry));
        if (batch.size() >= kBatch) {
            if (!writeEntries(batch)) {
                return false;
            }
            batch.clear();
        }
    }
    if (!writeEntries(batch) || !deletePaths(gone)) {
        return false;
    }
    stats->removed = static_cast<int>(gone.size());
    if (stats->indexed + stats->damaged + stats->removed >= kManyChanges) {
        tidyAfterManyChanges();
    }
    if (progress) {
        progress(total, total);
    }
    return true;
}

void CaseIndex::tidyAfterManyChanges()
{
    // The planner learns the table anew, and PostgreSQL's trigram index takes in the entries it keeps aside after
    // many inserts (which it would otherwise read one by one on every search). A user of a shared archive who does
    // not own its table is refused this with a warning only; the server's autovacuum does it then.
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    if (isPostgres()) {
        q.exec(QStringLiteral("VACUUM ANALYZE cases"));
    } else {
        q.exec(QStringLiteral("PRAGMA optimize"));
        if (m_fullText) {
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
    ArchiveEntry entry = ReadArchiveEntry(path, reading, &vanished);
    if (vanished || !QFileInfo::exists(path)) {
        return deletePaths({entry.path});
    }
    return writeEntries({entry});
}

bool CaseIndex::removeFolder(const QString& folder)
{
    const QString root = QDir::fromNativeSeparators(QDir::cleanPath(QFileInfo(folder).absoluteFilePath())) + u'/';
    QStringList paths;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT path FROM cases"))) {
        return failed(QCoreApplication::translate("CaseIndex", "Ошибка архива:"), q.lastError().text());
    }
    while (q.next()) {
        if (const QString path = q.value(0).toString(); path.startsWith(root)) {
            paths.append(path);
        }
    }
    q.finish();
    return deletePaths(paths);
}

std::optional<QList<ArchiveEntry>> CaseIndex::search(const ArchiveQuery& query)
{
    if (!isOpen()) {
        failed(QCoreApplication::translate("CaseIndex", "Архив не открыт."), QString());
        return std::nullopt;
    }
    QStringList where;
    QVariantList values;
    QStringList phrases;
    for (const QStringList& any : SearchTerms(query.text)) {
        // Three letters make a trigram the index finds; a shorter text is looked for in every row.
        const bool indexed = std::all_of(any.begin(), any.end(), [](const QString& text) { return text.size() >= 3; });
        QStringList either;
        for (const QString& text : any) {
            if (indexed && m_fullText) {
                either.append(u'"' + QString(text).replace(u'"', QStringLiteral("\"\"")) + u'"');
            } else if (indexed && isPostgres()) {
                either.append(QStringLiteral("folded LIKE ?"));
                values.append(containsPattern(text));
            } else {
                either.append(isPostgres() ? QStringLiteral("strpos(folded, ?) > 0")
                                           : QStringLiteral("instr(folded, ?) > 0"));
                values.append(text);
            }
        }
        if (indexed && m_fullText) {
            phrases.append(u'(' + either.join(QStringLiteral(" OR ")) + u')');
        } else {
            where.append(u'(' + either.join(QStringLiteral(" OR ")) + u')');
        }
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
        where.append(QStringLiteral("kind = ?"));
        values.append(static_cast<int>(*query.kind));
    }
    QString sql = QStringLiteral("SELECT %1 FROM cases").arg(QLatin1StringView(kColumns));
    if (!where.isEmpty()) {
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    }
    sql += QStringLiteral(" ORDER BY concluded DESC NULLS LAST, number DESC, path");
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.setForwardOnly(true);
    q.prepare(sql);
    for (const QVariant& v : values) {
        q.addBindValue(v);
    }
    if (!q.exec()) {
        failed(QCoreApplication::translate("CaseIndex", "Ошибка архива:"), q.lastError().text());
        return std::nullopt;
    }
    QList<ArchiveEntry> rows;
    while (q.next()) {
        rows.append(entryFromRow(q));
    }
    return rows;
}

int CaseIndex::count()
{
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    return q.exec(QStringLiteral("SELECT count(*) FROM cases")) && q.next() ? q.value(0).toInt() : 0;
}

} // namespace qvx
