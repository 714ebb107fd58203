// Packs the readable reference data sources (UTF-8 text) into the program folder: Windows-1251 or CP866
// text files with CR LF line ends, and named-stream containers under their keys.
#include "app/refdata_packer.h"

#include "container/named_streams.h"
#include "platform/save_file.h"
#include "text/codepage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QMap>
#include <QSettings>

#include <algorithm>
#include <functional>
#include <memory>

namespace qvx {

namespace {

// RTF text with every character beyond ASCII escaped: Windows-1251 ones as \'xx, others as \uN with "?" for
// readers that do not know \u.
QByteArray escapeRtf(const QString& text)
{
    QByteArray out;
    out.reserve(text.size() + text.size() / 4);
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            out.append(static_cast<char>(c.unicode()));
            continue;
        }
        if (isCp1251Encodable(QStringView(&c, 1))) {
            out.append(QStringLiteral("\\'%1")
                           .arg(static_cast<uint>(static_cast<uchar>(toCp1251(QStringView(&c, 1)).at(0))), 2, 16,
                                QLatin1Char('0'))
                           .toLatin1());
        } else {
            out.append("\\u" + QByteArray::number(static_cast<qint16>(c.unicode())) + '?');
        }
    }
    return out;
}

QString crlf(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\n', QStringLiteral("\r\n"));
    return text;
}

bool readWhole(const QString& path, QByteArray* bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        return false;
    }
    *bytes = f.readAll();
    return true;
}

// Writes only when the bytes differ from what is there.
bool writeIfChanged(const QString& path, const QByteArray& bytes, QString* error)
{
    QByteArray old;
    if (readWhole(path, &old) && old == bytes) {
        return true;
    }
    return saveFileAtomically(path, bytes, false, error);
}

// "NNN<blank>text" lines in any order to the table they number: line NNN is the text, lines nobody
// numbered read "#NNN" so that a wrong index shows. "#" lines are comments.
bool numberedLines(const QString& source, QString* out, QString* error)
{
    QMap<int, QString> lines;
    int last = -1;
    for (QString line : source.split(u'\n')) {
        if (line.endsWith(u'\r')) {
            line.chop(1);
        }
        if (line.trimmed().isEmpty() || line.startsWith(u'#')) {
            continue;
        }
        qsizetype digits = 0;
        while (digits < line.size() && line[digits].isDigit()) {
            ++digits;
        }
        bool ok = false;
        const int n = line.left(digits).toInt(&ok);
        if (!ok || digits >= line.size() || (line[digits] != u' ' && line[digits] != u'\t') || n > 100000) {
            *error = QStringLiteral("expected \"NUMBER text\": %1").arg(line);
            return false;
        }
        if (lines.contains(n)) {
            *error = QStringLiteral("line %1 is numbered twice").arg(n);
            return false;
        }
        lines.insert(n, line.mid(digits + 1));
        last = std::max(last, n);
    }
    out->clear();
    for (int n = 0; n <= last; ++n) {
        *out += lines.value(n, QStringLiteral("#%1").arg(n)) + QStringLiteral("\r\n");
    }
    return true;
}

struct Container {
    QString output;
    QString keyName;
    TNamedStreams streams;
};

} // namespace

bool RefdataPacker::run(const QString& manifestPath, const QString& outputDir)
{
    m_error.clear();
    m_outputs.clear();
    QByteArray manifestBytes;
    if (!readWhole(manifestPath, &manifestBytes)) {
        m_error = QStringLiteral("cannot read the manifest %1").arg(manifestPath);
        return false;
    }
    const QDir sourceDir = QFileInfo(manifestPath).absoluteDir();
    const QDir outDir(outputDir);
    QString keysFile;
    std::unique_ptr<Container> container;
    int lineNo = 0;

    auto fail = [&](const QString& message) {
        m_error = QStringLiteral("%1:%2: %3").arg(manifestPath).arg(lineNo).arg(message);
        return false;
    };
    auto readSource = [&](const QString& rel, QByteArray* bytes) { return readWhole(sourceDir.filePath(rel), bytes); };
    auto encode1251 = [&](const QString& text, QByteArray* out) {
        if (!isCp1251Encodable(text)) {
            return false;
        }
        *out = toCp1251(text);
        return true;
    };
    auto finishContainer = [&]() {
        if (!container) {
            return true;
        }
        TNamedStreams& s = container->streams;
        s.Compressed = true;
        s.Encrypted = container->keyName != u"none";
        if (s.Encrypted) {
            if (keysFile.isEmpty()) {
                return fail(QStringLiteral("container %1 needs a \"keys\" line before it").arg(container->output));
            }
            QSettings keys(keysFile, QSettings::IniFormat);
            s.Key = keys.value(QStringLiteral("Keys/") + container->keyName).toString();
            if (s.Key.isEmpty()) {
                return fail(QStringLiteral("no key \"%1\" in %2").arg(container->keyName, keysFile));
            }
        }
        QString error;
        if (!writeIfChanged(outDir.filePath(container->output), s.SaveToBytes(), &error)) {
            return fail(error);
        }
        m_outputs << container->output;
        container.reset();
        return true;
    };

    static const QRegularExpression range(QStringLiteral("\\{(\\d+)\\.\\.(\\d+)\\}"));
    // "include FILE" lines are replaced by that file's lines (paths in it stay relative to this manifest).
    QStringList lines;
    std::function<bool(const QString&, int)> expand = [&](const QString& text, int depth) {
        for (const QString& line : text.split(u'\n')) {
            const QString t = line.trimmed();
            if (!t.startsWith(QStringLiteral("include "))) {
                lines << line;
                continue;
            }
            QByteArray included;
            const QString name = t.mid(8).trimmed();
            if (depth > 8 || !readSource(name, &included)) {
                m_error = QStringLiteral("%1: cannot include %2").arg(manifestPath, name);
                return false;
            }
            if (!expand(QString::fromUtf8(included), depth + 1)) {
                return false;
            }
        }
        return true;
    };
    if (!expand(QString::fromUtf8(manifestBytes), 0)) {
        return false;
    }
    for (const QString& rawLine : lines) {
        ++lineNo;
        const QString line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) {
            continue;
        }
        // A value after " =" runs to the end of the line, blanks included.
        QString value;
        bool hasValue = false;
        QString head = line;
        const qsizetype eq = rawLine.indexOf(QStringLiteral(" ="));
        if (eq >= 0) {
            hasValue = true;
            value = rawLine.mid(eq + 2);
            if (value.endsWith(u'\r')) {
                value.chop(1);
            }
            head = rawLine.left(eq).trimmed();
        }
        const QStringList w = head.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        const QString& verb = w[0];

        if (verb == u"stream") {
            if (!container) {
                return fail(QStringLiteral("a stream outside a container"));
            }
            const QString& kind = w.size() > 2 ? w[2] : QString();
            // A numbered table may be put together from several sources, one per part of the program.
            const bool severalSources = (kind == u"numbered" || kind == u"text") && !hasValue && w.size() > 4;
            if (w.size() != (hasValue ? 3 : 4) && !severalSources) {
                return fail(QStringLiteral("expected: stream NAME KIND SOURCE|=VALUE"));
            }
            QByteArray data;
            if (kind == u"bytes") {
                if (hasValue || !readSource(w[3], &data)) {
                    return fail(QStringLiteral("cannot read %1").arg(hasValue ? value : w[3]));
                }
            } else {
                QString text = value;
                if (!hasValue) {
                    for (qsizetype i = 3; i < w.size(); ++i) {
                        QByteArray utf8;
                        if (!readSource(w[i], &utf8)) {
                            return fail(QStringLiteral("cannot read %1").arg(w[i]));
                        }
                        text += QString::fromUtf8(utf8) + u'\n';
                    }
                    if (!severalSources) {
                        text.chop(1);
                    }
                }
                if (kind == u"byte") {
                    bool ok = false;
                    const int b = text.trimmed().toInt(&ok);
                    if (!ok || b < 0 || b > 255) {
                        return fail(QStringLiteral("a byte must be a number 0 ... 255"));
                    }
                    data.append(static_cast<char>(b));
                } else if (kind == u"short") {
                    if (!hasValue) {
                        while (text.endsWith(u'\n') || text.endsWith(u'\r')) {
                            text.chop(1);
                        }
                    }
                    QByteArray bytes;
                    if (!encode1251(text, &bytes) || bytes.size() > 255) {
                        return fail(QStringLiteral("a short text must be Windows-1251 and at most 255 bytes"));
                    }
                    data.append(static_cast<char>(bytes.size()));
                    data.append(bytes);
                } else if (kind == u"text") {
                    if (!encode1251(crlf(text), &data)) {
                        return fail(QStringLiteral("text has characters outside Windows-1251"));
                    }
                } else if (kind == u"numbered") {
                    QString numbered;
                    if (!numberedLines(text, &numbered, &m_error)) {
                        return fail(m_error);
                    }
                    if (!encode1251(numbered, &data)) {
                        return fail(QStringLiteral("text has characters outside Windows-1251"));
                    }
                } else {
                    return fail(QStringLiteral("unknown stream kind %1").arg(kind));
                }
            }
            const auto m = range.match(w[1]);
            if (m.hasMatch()) {
                for (int i = m.captured(1).toInt(); i <= m.captured(2).toInt(); ++i) {
                    QString name = w[1];
                    name.replace(m.capturedStart(), m.capturedLength(), QString::number(i));
                    container->streams.AddStream(name, data);
                }
            } else {
                container->streams.AddStream(w[1], data);
            }
            continue;
        }

        if (!finishContainer()) {
            return false;
        }
        if (verb == u"keys" && w.size() == 2) {
            keysFile = sourceDir.filePath(w[1]);
            if (!QFileInfo::exists(keysFile)) {
                return fail(QStringLiteral("no keys file %1").arg(keysFile));
            }
        } else if (verb == u"folder" && w.size() == 2) {
            if (!outDir.mkpath(w[1])) {
                return fail(QStringLiteral("cannot create folder %1").arg(w[1]));
            }
            m_outputs << w[1];
        } else if (verb == u"copy" && w.size() == 3) {
            QByteArray data;
            QString error;
            if (!readSource(w[2], &data)) {
                return fail(QStringLiteral("cannot read %1").arg(w[2]));
            }
            if (!writeIfChanged(outDir.filePath(w[1]), data, &error)) {
                return fail(error);
            }
            m_outputs << w[1];
        } else if (verb == u"text" && w.size() == 4) {
            QByteArray utf8;
            if (!readSource(w[3], &utf8)) {
                return fail(QStringLiteral("cannot read %1").arg(w[3]));
            }
            const QString text = crlf(QString::fromUtf8(utf8));
            QByteArray data;
            if (w[2] == u"cp1251") {
                if (!encode1251(text, &data)) {
                    return fail(QStringLiteral("%1 has characters outside Windows-1251").arg(w[3]));
                }
            } else if (w[2] == u"cp866") {
                data = toCp866(text);
            } else {
                return fail(QStringLiteral("unknown encoding %1").arg(w[2]));
            }
            QString error;
            if (!writeIfChanged(outDir.filePath(w[1]), data, &error)) {
                return fail(error);
            }
            m_outputs << w[1];
        } else if (verb == u"rtf" && w.size() == 3) {
            QByteArray utf8;
            if (!readSource(w[2], &utf8)) {
                return fail(QStringLiteral("cannot read %1").arg(w[2]));
            }
            const QByteArray data = escapeRtf(QString::fromUtf8(utf8));
            QString why;
            if (!data.trimmed().startsWith("{\\rtf") || (rtfCheck && !rtfCheck(data, &why))) {
                return fail(QStringLiteral("%1 is not an RTF document the program reads%2")
                                .arg(w[2], why.isEmpty() ? QString() : QStringLiteral(": ") + why));
            }
            QString error;
            if (!writeIfChanged(outDir.filePath(w[1]), data, &error)) {
                return fail(error);
            }
            m_outputs << w[1];
        } else if (verb == u"container" && w.size() == 3) {
            container = std::make_unique<Container>();
            container->output = w[1];
            container->keyName = w[2];
        } else {
            return fail(QStringLiteral("cannot read this line"));
        }
    }
    ++lineNo;
    return finishContainer();
}

} // namespace qvx
