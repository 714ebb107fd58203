// Where the archive's index lives: a SQLite file of the user's (the default) or an institution's PostgreSQL
// database named by a libpq connection URI.
#include "archive/archive_location.h"

#include "platform/program_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QUrl>
#include <QUrlQuery>

namespace qvx {

QString ArchiveLocation::shown() const
{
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
    url.setQuery(query);
    return url.toString();
}

QString DefaultArchiveFile()
{
    return QDir(ProgramPaths::userDataDir()).filePath(QStringLiteral("archive.sqlite"));
}

std::optional<ArchiveLocation> ParseArchiveLocation(const QString& uri, QString* error)
{
    ArchiveLocation location;
    if (!uri.startsWith(QStringLiteral("postgresql://")) && !uri.startsWith(QStringLiteral("postgres://"))) {
        if (uri.trimmed().isEmpty()) {
            *error = QCoreApplication::translate("ArchiveLocation", "Не указан файл архива.");
            return std::nullopt;
        }
        location.file = QDir::fromNativeSeparators(QDir::cleanPath(QDir::current().absoluteFilePath(uri)));
        return location;
    }
    const QUrl url(uri, QUrl::StrictMode);
    if (!url.isValid()) {
        *error = QCoreApplication::translate("ArchiveLocation", "Адрес базы PostgreSQL не читается: %1")
                     .arg(url.errorString());
        return std::nullopt;
    }
    if (!url.password().isEmpty()) {
        *error = QCoreApplication::translate(
            "ArchiveLocation",
            "Адрес базы PostgreSQL содержит пароль. Пароль не хранят в настройках и не передают в командной "
            "строке: запишите его в файл ~/.pgpass.");
        return std::nullopt;
    }
    location.kind = ArchiveLocation::Kind::Postgres;
    location.user = url.userName();
    location.host = url.host();
    location.port = url.port(-1);
    location.database = url.path().mid(1);
    QStringList options;
    for (const auto& [name, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded)) {
        if (name == u"host") {
            location.host = value;
        } else if (name == u"port") {
            bool ok = false;
            location.port = value.toInt(&ok);
            if (!ok) {
                *error = QCoreApplication::translate("ArchiveLocation",
                                                     "Адрес базы PostgreSQL не читается: порт «%1» не число.")
                             .arg(value);
                return std::nullopt;
            }
        } else if (name == u"password") {
            *error = QCoreApplication::translate(
                "ArchiveLocation",
                "Адрес базы PostgreSQL содержит пароль. Пароль не хранят в настройках и не передают в "
                "командной строке: запишите его в файл ~/.pgpass.");
            return std::nullopt;
        } else if (name == u"user") {
            location.user = value;
        } else if (name == u"dbname") {
            location.database = value;
        } else {
            // libpq's keyword=value options; a value with a blank or a quote does not fit Qt's option list.
            if (value.contains(u' ') || value.contains(u';') || value.contains(u'\'')) {
                *error =
                    QCoreApplication::translate("ArchiveLocation", "Адрес базы PostgreSQL не читается: параметр «%1».")
                        .arg(name);
                return std::nullopt;
            }
            options.append(name + u'=' + value);
        }
    }
    if (location.database.isEmpty()) {
        *error = QCoreApplication::translate("ArchiveLocation", "В адресе базы PostgreSQL не указана база данных.");
        return std::nullopt;
    }
    location.options = options.join(u';');
    return location;
}

} // namespace qvx
