// Where the archive's index lives: a SQLite file of the user's (the default) or an institution's PostgreSQL
// database named by a libpq connection URI.
#include "archive/archive_location.h"

#include "platform/program_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QUrl>
#include <QUrlQuery>

#include "archive/libpq_functions.h"

#include <memory>

namespace qvx {

namespace {

QString passwordMessage()
{
    return QCoreApplication::translate("ArchiveLocation",
                                       "Адрес базы PostgreSQL содержит пароль. Пароль не хранят в настройках и не "
                                       "передают в командной строке: запишите его в файл ~/.pgpass.");
}

bool hasControlCharacter(const QString& text)
{
    for (const QChar ch : text) {
        // Below 0x20 covers tab, CR and LF, 0x7F is DEL, and Other_Control adds the controls above
        // 0x7F.
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7F || ch.category() == QChar::Other_Control) {
            return true;
        }
    }
    return false;
}

} // namespace

QStringList AllowedArchiveParameters()
{
    // host, port, user and dbname fill ArchiveLocation's own fields; every other name here is kept
    // in its parameters list.
    return {QStringLiteral("host"),
            QStringLiteral("hostaddr"),
            QStringLiteral("port"),
            QStringLiteral("dbname"),
            QStringLiteral("user"),
            QStringLiteral("sslmode"),
            QStringLiteral("sslrootcert"),
            QStringLiteral("connect_timeout"),
            QStringLiteral("application_name")};
}

QString ArchiveLocation::shown() const
{
    // A SQLite location shows only its file, with the platform's separators.
    if (kind == Kind::Sqlite) {
        return QDir::toNativeSeparators(file);
    }
    QUrl url;
    url.setScheme(QStringLiteral("postgresql"));
    url.setUserName(user);
    if (!host.startsWith(u'/')) {
        url.setHost(host);
        url.setPort(port);
    }
    url.setPath(u'/' + database);
    QUrlQuery query;
    if (host.startsWith(u'/')) {
        query.addQueryItem(QStringLiteral("host"), host);
        if (port > 0) {
            query.addQueryItem(QStringLiteral("port"), QString::number(port));
        }
    }
    for (const auto& [name, value] : parameters) {
        // "%" becomes "%25" and "&" becomes "%26" before the value is added, so a value "a&b"
        // shows as "a%26b" rather than reading as two items.
        query.addQueryItem(name,
                           QString(value).replace(u'%', QStringLiteral("%25")).replace(u'&', QStringLiteral("%26")));
    }
    url.setQuery(query);
    return url.toString();
}

QString DefaultArchiveFile(QString* problem)
{
    const QString dir = ProgramPaths::userDataDir();
    // Without HOME the user's data folder would be one under "/", shared by every user without one.
    if (qEnvironmentVariableIsEmpty("HOME") && QDir::cleanPath(dir).startsWith(QStringLiteral("/.local/"))) {
        if (problem) {
            *problem = QCoreApplication::translate("ArchiveLocation",
                                                   "Не задана папка пользователя (переменная окружения HOME), в "
                                                   "которой хранится архив. Задайте HOME или укажите файл архива.");
        }
        return QString();
    }
    return QDir(dir).filePath(QStringLiteral("archive.sqlite"));
}

std::optional<ArchiveLocation> ParseArchiveLocation(const QString& uri, QString* error)
{
    ArchiveLocation location;
    // The scheme test is case-sensitive and on the untrimmed text. Anything else is a SQLite path,
    // made absolute against the current folder and cleaned; only blank text is refused.
    if (!uri.startsWith(QStringLiteral("postgresql://")) && !uri.startsWith(QStringLiteral("postgres://"))) {
        if (uri.trimmed().isEmpty()) {
            *error = QCoreApplication::translate("ArchiveLocation", "Не указан файл архива.");
            return std::nullopt;
        }
        location.file = QDir::fromNativeSeparators(QDir::cleanPath(QDir::current().absoluteFilePath(uri)));
        return location;
    }
    const QString unreadable = QCoreApplication::translate("ArchiveLocation", "Адрес базы PostgreSQL не читается:");
    // libpq reads the address itself, as it would when connecting: what it decodes is what gets checked.
    const LibpqFunctions& pq = Libpq();
    if (!pq.loaded()) {
        *error = QCoreApplication::translate("ArchiveLocation",
                                             "Библиотека PostgreSQL libpq не установлена (пакет libpq5).");
        return std::nullopt;
    }
    // libpq allocates the message, and it is freed with freemem. The unique_ptr hands the option
    // array to conninfoFree on every return below.
    char* message = nullptr;
    const std::unique_ptr<PQconninfoOption, void (*)(PQconninfoOption*)> options(
        pq.conninfoParse(uri.toUtf8().constData(), &message), pq.conninfoFree);
    if (!options) {
        const QString why = message ? QString::fromUtf8(message).trimmed() : QString();
        if (message) {
            pq.freemem(message);
        }
        *error = why.isEmpty() ? unreadable : unreadable + u' ' + why;
        return std::nullopt;
    }
    const QStringList allowed = AllowedArchiveParameters();
    location.kind = ArchiveLocation::Kind::Postgres;
    // libpq's array ends at an entry with a null keyword. It lists every keyword libpq knows, with
    // a null val for those the URI did not give, hence the skip.
    for (const PQconninfoOption* o = options.get(); o->keyword; ++o) {
        if (!o->val) {
            continue;
        }
        const QString name = QString::fromUtf8(o->keyword);
        const QString value = QString::fromUtf8(o->val);
        // Checked before the allowed list, so a password gets its own message telling where to
        // keep it, not the general refusal.
        if (name == u"password" || name == u"passfile") {
            *error = passwordMessage();
            return std::nullopt;
        }
        if (!allowed.contains(name)) {
            *error = unreadable + u' ' +
                     QCoreApplication::translate("ArchiveLocation", "параметр «%1» в адресе архива не допускается.")
                         .arg(name);
            return std::nullopt;
        }
        if (hasControlCharacter(value)) {
            *error =
                unreadable + u' ' +
                QCoreApplication::translate("ArchiveLocation", "в значении параметра «%1» есть управляющий символ.")
                    .arg(name);
            return std::nullopt;
        }
        if (name == u"host") {
            location.host = value;
        } else if (name == u"port") {
            bool ok = false;
            location.port = value.toInt(&ok);
            // Both "0" and "70000" are refused, as is "abc" (toInt fails). The value is not
            // trimmed here, so " 5432" also fails.
            if (!ok || location.port <= 0 || location.port > 65535) {
                *error = unreadable + u' ' +
                         QCoreApplication::translate("ArchiveLocation", "порт «%1» не число от 1 до 65535.").arg(value);
                return std::nullopt;
            }
        } else if (name == u"user") {
            location.user = value;
        } else if (name == u"dbname") {
            location.database = value;
        } else {
            // The match is exact and case-sensitive: "Require" is refused.
            if (name == u"sslmode" &&
                !QStringList{QStringLiteral("disable"), QStringLiteral("allow"), QStringLiteral("prefer"),
                             QStringLiteral("require"), QStringLiteral("verify-ca"), QStringLiteral("verify-full")}
                     .contains(value)) {
                *error = unreadable + u' ' +
                         QCoreApplication::translate("ArchiveLocation", "sslmode «%1» не из списка libpq.").arg(value);
                return std::nullopt;
            }
            if (name == u"connect_timeout") {
                bool ok = false;
                const int seconds = value.trimmed().toInt(&ok);
                // Unlike the port, this value is trimmed first; "1" is refused and "2" is
                // accepted.
                if (!ok || seconds < kMinimumConnectTimeout) {
                    *error = unreadable + u' ' +
                             QCoreApplication::translate(
                                 "ArchiveLocation", "connect_timeout должен быть целым числом секунд не меньше %1.")
                                 .arg(kMinimumConnectTimeout);
                    return std::nullopt;
                }
            }
            // The driver takes these as "name=value" separated by ";", without quoting for ";".
            if (value.contains(u';')) {
                *error =
                    unreadable + u' ' +
                    QCoreApplication::translate("ArchiveLocation", "в значении параметра «%1» есть «;».").arg(name);
                return std::nullopt;
            }
            // Kept in the order libpq lists them, which is the order shown() writes them back.
            location.parameters.append({name, value});
        }
    }
    // The host, port and user may stay unset (libpq's defaults apply), but a database is required.
    if (location.database.isEmpty()) {
        *error = QCoreApplication::translate("ArchiveLocation", "В адресе базы PostgreSQL не указана база данных.");
        return std::nullopt;
    }
    return location;
}

} // namespace qvx
