// Packs the readable reference data sources (UTF-8 text) into the program folder: Windows-1251 or CP866
// text files with CR LF line ends, and named-stream containers under their keys.
#include "app/refdata_packer.h"

#include "case/case_file.h"
#include "container/named_streams.h"
#include "platform/input_file.h"
#include "platform/save_file.h"
#include "text/codepage.h"
#include "valuation/market_value.h"

#include <QCoreApplication>
#include <QDir>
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
    // The reserve allows about a quarter more bytes than characters for the escapes.
    QByteArray out;
    out.reserve(text.size() + text.size() / 4);
    for (const QChar c : text) {
        // ASCII passes through unchanged, including "\", "{" and "}". The RTF markup already in
        // the source therefore stays intact.
        if (c.unicode() < 0x80) {
            out.append(static_cast<char>(c.unicode()));
            continue;
        }
        // The character's Windows-1251 byte is written as two lowercase hex digits, e.g. byte 0xE0
        // as "\'e0".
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
    // Normalising to LF first keeps existing CR LF pairs from becoming CR CR LF. For example,
    // "a\r\nb\nc" becomes "a\r\nb\r\nc". A lone CR stays as it is.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\n', QStringLiteral("\r\n"));
    return text;
}

// A source or an earlier output, read whole; *error (when given) says why not, in the user's language.
bool readWhole(const QString& path, QByteArray* bytes, QString* error = nullptr)
{
    // Every source and every earlier output is read through ReadInputFile with the Bulletin kind.
    return ReadInputFile(path, InputKind::Bulletin, bytes, error);
}

// Writes only when the bytes differ from what is there.
bool writeIfChanged(const QString& path, const QByteArray& bytes, QString* error)
{
    QByteArray old;
    // An output with identical bytes is left untouched. A failed read, such as a file that does
    // not exist yet, simply leads to a write.
    if (readWhole(path, &old) && old == bytes) {
        return true;
    }
    return saveFileAtomically(path, bytes, error);
}

// "NNN<blank>text" lines in any order to the table they number: line NNN is the text, lines nobody
// numbered read "#NNN" so that a wrong index shows. "#" lines are comments.
bool numberedLines(const QString& source, QString* out, QString* error)
{
    // The QMap keeps the lines sorted by number, and last tracks the highest number seen.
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

// output is the file name under the output folder. keyName names the key in the keys file, and
// "none" means the container is written unencrypted.
struct Container {
    QString output;
    QString keyName;
    bool caseFile = false; // written by the program's case writer
    NamedStreams streams;
};

// A sample case as the program writes it: the streams read as a case file, then written by the case writer, and
// that file must read back to the same bytes.
bool caseFileBytes(const NamedStreams& source, const QString& key, QByteArray* bytes, QString* error)
{
    // Only the streams a case file holds may appear, so an unexpected name stops packing instead
    // of being carried into a sample case.
    static const QStringList known = {
        QString::fromLatin1(kStreamCaseText),        QString::fromLatin1(kStreamDocument),
        QString::fromLatin1(kStreamLiteratureShort), QString::fromLatin1(kStreamLiteratureFull),
        QString::fromLatin1(kStreamQuestion),        QString::fromLatin1(kStreamExtra)};
    for (const QString& name : source.Names()) {
        if (!known.contains(name)) {
            *error = QStringLiteral("stream %1 is not part of a case file").arg(name);
            return false;
        }
    }
    // The streams are copied by name into a fresh container and read back with an empty key.
    NamedStreams plain;
    for (const QString& name : source.Names()) {
        plain.AddStream(name, source.GetStream(name));
    }
    CaseState c;
    ReadCaseResult read;
    QString why;
    if (!ReadCaseBytes(plain.SaveToBytes(), QString(), false, c, &read, &why)) {
        *error = QStringLiteral("the case does not read: %1").arg(why.replace(u'\n', u' '));
        return false;
    }
    *bytes = CaseFileBytes(c, StoredResultsOf(c), read.hasDocument ? &read.document : nullptr, key);
    CaseState again;
    ReadCaseResult reread;
    // The written bytes must read back under the key and be written again to exactly the same
    // bytes. Only then is the sample case stored as the program itself would write it.
    if (!ReadCaseBytes(*bytes, key, false, again, &reread, &why) ||
        CaseFileBytes(again, StoredResultsOf(again), reread.hasDocument ? &reread.document : nullptr, key) != *bytes) {
        *error = QStringLiteral("the case file written does not read back the same");
        return false;
    }
    return true;
}

bool encode1251(const QString& text, QByteArray* out)
{
    // Encodability is checked first, so *out is left unchanged when the text has characters
    // outside Windows-1251.
    if (!isCp1251Encodable(text)) {
        return false;
    }
    *out = toCp1251(text);
    return true;
}

// One run over a manifest: the folders, the keys file and the open container that its lines share, the line
// being read (for the messages), and the packer's error and outputs, which it fills.
class ManifestRun {
public:
    // Sources resolve against the manifest's folder, and outputs against outputDir. The path, the
    // check, the error and the outputs are held by reference and must outlive the run.
    ManifestRun(const QString& manifestPath, const QString& outputDir,
                const std::function<bool(const QByteArray&, QString*)>& rtfCheck, QString& error, QStringList& outputs)
        : m_manifestPath(manifestPath), m_sourceDir(QFileInfo(manifestPath).absoluteDir()), m_outDir(outputDir),
          m_rtfCheck(rtfCheck), m_error(error), m_outputs(outputs)
    {}

    // The manifest's lines with each "include FILE" line replaced by that file's lines (paths in it stay
    // relative to this manifest).
    bool expand(const QString& text, int depth);
    // Every line in order, then the last container.
    bool packLines();

private:
    bool fail(const QString& message);
    // A source file; m_readError says why it did not read.
    bool readSource(const QString& rel, QByteArray* bytes);
    bool finishContainer();
    // A "stream" line: its bytes added to the open container, once for each number of a range in its name.
    bool addStream(const QStringList& w, bool hasValue, const QString& value);
    // The bytes of a stream of the line's kind, from its value or its sources.
    bool streamData(const QStringList& w, bool hasValue, const QString& value, bool severalSources, QByteArray* data);
    // Any line but a stream, after the container before it is finished.
    bool directive(const QStringList& w);

    const QString& m_manifestPath;
    const QDir m_sourceDir;
    const QDir m_outDir;
    const std::function<bool(const QByteArray&, QString*)>& m_rtfCheck;
    QString& m_error;
    QStringList& m_outputs;
    // expand fills m_lines, and packLines walks it. m_lineNo counts the expanded lines, so a
    // message names the manifest path with a position in the expanded list, including the lines of
    // included files.
    QStringList m_lines;
    QString m_keysFile;
    QString m_readError;
    // At most one container is open. Each "stream" line adds to it, and any other line finishes it
    // first.
    std::unique_ptr<Container> m_container;
    int m_lineNo = 0;
};

bool ManifestRun::fail(const QString& message)
{
    // Messages read "manifest:line: message".
    m_error = QStringLiteral("%1:%2: %3").arg(m_manifestPath).arg(m_lineNo).arg(message);
    return false;
}

bool ManifestRun::readSource(const QString& rel, QByteArray* bytes)
{
    return readWhole(m_sourceDir.filePath(rel), bytes, &m_readError);
}

bool ManifestRun::finishContainer()
{
    // With no open container there is nothing to write. This also makes a second call after a
    // reset do nothing.
    if (!m_container) {
        return true;
    }
    NamedStreams& s = m_container->streams;
    s.Compressed = true;
    s.Sealed = true;
    // Every container is compressed and sealed, and encrypted unless its key name is "none".
    s.Encrypted = m_container->keyName != u"none";
    if (s.Encrypted) {
        if (m_keysFile.isEmpty()) {
            return fail(QStringLiteral("container %1 needs a \"keys\" line before it").arg(m_container->output));
        }
        // The keys file is an INI file read again for each container. For example, "container
        // data.bin main" takes the value of Keys/main, and an empty or missing value stops
        // packing.
        QSettings keys(m_keysFile, QSettings::IniFormat);
        s.Key = keys.value(QStringLiteral("Keys/") + m_container->keyName).toString();
        if (s.Key.isEmpty()) {
            return fail(QStringLiteral("no key \"%1\" in %2").arg(m_container->keyName, m_keysFile));
        }
    }
    QString error;
    QByteArray bytes;
    // A "case" container goes through the case writer under its key; any other container is saved
    // as its streams.
    if (m_container->caseFile) {
        if (!caseFileBytes(s, s.Key, &bytes, &error)) {
            return fail(QStringLiteral("%1: %2").arg(m_container->output, error));
        }
    } else {
        bytes = s.SaveToBytes();
    }
    if (!writeIfChanged(m_outDir.filePath(m_container->output), bytes, &error)) {
        return fail(error);
    }
    // The output is listed only once written, and the reset means the next line starts with no
    // open container.
    m_outputs << m_container->output;
    m_container.reset();
    return true;
}

bool ManifestRun::expand(const QString& text, int depth)
{
    // Include paths resolve against the top manifest's folder, not the including file's.
    for (const QString& line : text.split(u'\n')) {
        const QString t = line.trimmed();
        if (!t.startsWith(QStringLiteral("include "))) {
            m_lines << line;
            continue;
        }
        QByteArray included;
        const QString name = t.mid(8).trimmed();
        // The top manifest expands at depth 0, and an include found at depth 9 is refused. That
        // allows nine nested levels and stops a file that includes itself.
        if (depth > 8 || !readSource(name, &included)) {
            // The message carries no line number, since m_lineNo only counts during packLines.
            m_error = QStringLiteral("%1: %2").arg(
                m_manifestPath, depth > 8 ? QStringLiteral("includes nested too deep") : m_readError);
            return false;
        }
        if (!expand(QString::fromUtf8(included), depth + 1)) {
            return false;
        }
    }
    return true;
}

bool ManifestRun::packLines()
{
    for (const QString& rawLine : m_lines) {
        ++m_lineNo;
        const QString line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) {
            continue;
        }
        // A value after " =" runs to the end of the line, blanks included.
        QString value;
        bool hasValue = false;
        QString head = line;
        // The first " =" in the raw line splits it. For example, "stream title short =  Hi " gets
        // the value "  Hi ", keeping its blanks, with only a trailing CR removed. The words come
        // from the part before.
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
            if (!addStream(w, hasValue, value)) {
                return false;
            }
            continue;
        }
        // Closing the container on every non-stream line means a container's streams must follow
        // its line directly.
        if (!finishContainer() || !directive(w)) {
            return false;
        }
    }
    // Counting one past the last line makes errors from the final container point just after the
    // manifest's end.
    ++m_lineNo;
    return finishContainer();
}

bool ManifestRun::addStream(const QStringList& w, bool hasValue, const QString& value)
{
    // A name such as "page{1..3}" stands for page1, page2 and page3.
    static const QRegularExpression range(QStringLiteral("\\{(\\d+)\\.\\.(\\d+)\\}"));
    if (!m_container) {
        return fail(QStringLiteral("a stream outside a container"));
    }
    const QString& kind = w.size() > 2 ? w[2] : QString();
    // A numbered table may be put together from several sources, one per part of the program.
    const bool severalSources = (kind == u"numbered" || kind == u"text") && !hasValue && w.size() > 4;
    if (w.size() != (hasValue ? 3 : 4) && !severalSources) {
        return fail(QStringLiteral("expected: stream NAME KIND SOURCE|=VALUE"));
    }
    QByteArray data;
    if (!streamData(w, hasValue, value, severalSources, &data)) {
        return false;
    }
    // Only the first range in the name is replaced. Every number gets the same bytes, and a range
    // whose start is above its end adds nothing.
    const auto m = range.match(w[1]);
    if (m.hasMatch()) {
        for (int i = m.captured(1).toInt(); i <= m.captured(2).toInt(); ++i) {
            QString name = w[1];
            name.replace(m.capturedStart(), m.capturedLength(), QString::number(i));
            m_container->streams.AddStream(name, data);
        }
    } else {
        m_container->streams.AddStream(w[1], data);
    }
    return true;
}

bool ManifestRun::streamData(const QStringList& w, bool hasValue, const QString& value, bool severalSources,
                             QByteArray* data)
{
    const QString& kind = w[2];
    // A bytes stream is the source file copied unchanged.
    if (kind == u"bytes") {
        if (hasValue) {
            return fail(QStringLiteral("a bytes stream takes a source file, not a value"));
        }
        if (!readSource(w[3], data)) {
            return fail(m_readError);
        }
        return true;
    }
    QString text = value;
    if (!hasValue) {
        // Sources are read as UTF-8, each followed by "\n". With one source, that final "\n" is
        // chopped, so the text equals the file. With several, it is kept, and a.txt "x" plus b.txt
        // "y" give "x\ny\n".
        for (qsizetype i = 3; i < w.size(); ++i) {
            QByteArray utf8;
            if (!readSource(w[i], &utf8)) {
                return fail(m_readError);
            }
            text += QString::fromUtf8(utf8) + u'\n';
        }
        if (!severalSources) {
            text.chop(1);
        }
    }
    if (kind == u"byte") {
        bool ok = false;
        // A byte stream is one byte from a decimal value; for example, "= 7" gives 0x07.
        const int b = text.trimmed().toInt(&ok);
        if (!ok || b < 0 || b > 255) {
            return fail(QStringLiteral("a byte must be a number 0 ... 255"));
        }
        data->append(static_cast<char>(b));
    } else if (kind == u"short") {
        if (!hasValue) {
            // Only text read from a file loses its trailing line ends; a value is kept as written.
            while (text.endsWith(u'\n') || text.endsWith(u'\r')) {
                text.chop(1);
            }
        }
        QByteArray bytes;
        if (!encode1251(text, &bytes) || bytes.size() > 255) {
            return fail(QStringLiteral("a short text must be Windows-1251 and at most 255 bytes"));
        }
        // There is one length byte and then the text, so "Hello" becomes 0x05 followed by the five
        // bytes. The one-byte prefix is why 255 is the limit.
        data->append(static_cast<char>(bytes.size()));
        data->append(bytes);
    } else if (kind == u"text") {
        // A text stream gets CR LF line ends before it is encoded.
        if (!encode1251(crlf(text), data)) {
            return fail(QStringLiteral("text has characters outside Windows-1251"));
        }
    } else if (kind == u"numbered") {
        QString numbered;
        // numberedLines already ends each line with CR LF, and fail adds the path and line to its
        // message.
        if (!numberedLines(text, &numbered, &m_error)) {
            return fail(m_error);
        }
        if (!encode1251(numbered, data)) {
            return fail(QStringLiteral("text has characters outside Windows-1251"));
        }
    } else {
        // For a kind that is not known, this is reached only after its sources have been read.
        return fail(QStringLiteral("unknown stream kind %1").arg(kind));
    }
    return true;
}

bool ManifestRun::directive(const QStringList& w)
{
    const QString& verb = w[0];
    // "keys FILE": the path is checked here and remembered. Containers finished after this line
    // read their keys from it.
    if (verb == u"keys" && w.size() == 2) {
        m_keysFile = m_sourceDir.filePath(w[1]);
        if (QString why; !CheckInputFile(m_keysFile, InputKind::Table, &why)) {
            return fail(why);
        }
    } else if (verb == u"folder" && w.size() == 2) {
        // "folder NAME": the folder is made under the output folder and listed among the outputs.
        if (!m_outDir.mkpath(w[1])) {
            return fail(QCoreApplication::translate("RefdataPacker", "Не удается создать папку \"%1\".")
                            .arg(QDir::toNativeSeparators(m_outDir.filePath(w[1]))));
        }
        m_outputs << w[1];
    } else if (verb == u"copy" && w.size() == 3) {
        QByteArray data;
        QString error;
        if (!readSource(w[2], &data)) {
            return fail(m_readError);
        }
        if (!writeIfChanged(m_outDir.filePath(w[1]), data, &error)) {
            return fail(error);
        }
        m_outputs << w[1];
    } else if (verb == u"text" && w.size() == 4) {
        QByteArray utf8;
        if (!readSource(w[3], &utf8)) {
            return fail(m_readError);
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
        if (!writeIfChanged(m_outDir.filePath(w[1]), data, &error)) {
            return fail(error);
        }
        m_outputs << w[1];
    } else if (verb == u"rtf" && w.size() == 3) {
        QByteArray utf8;
        if (!readSource(w[2], &utf8)) {
            return fail(m_readError);
        }
        const QByteArray data = escapeRtf(QString::fromUtf8(utf8));
        QString why;
        if (!data.trimmed().startsWith("{\\rtf") || (m_rtfCheck && !m_rtfCheck(data, &why))) {
            return fail(QStringLiteral("%1 is not an RTF document the program reads%2")
                            .arg(w[2], why.isEmpty() ? QString() : QStringLiteral(": ") + why));
        }
        QString error;
        if (!writeIfChanged(m_outDir.filePath(w[1]), data, &error)) {
            return fail(error);
        }
        m_outputs << w[1];
    } else if (verb == u"container" && w.size() == 3) {
        m_container = std::make_unique<Container>();
        m_container->output = w[1];
        m_container->keyName = w[2];
    } else if (verb == u"case" && w.size() == 2) {
        m_container = std::make_unique<Container>();
        m_container->output = w[1];
        m_container->keyName = QStringLiteral("case");
        m_container->caseFile = true;
    } else {
        return fail(QStringLiteral("cannot read this line"));
    }
    return true;
}

} // namespace

bool RefdataPacker::run(const QString& manifestPath, const QString& outputDir)
{
    // Each run starts with no error and no outputs. Outputs then lists, in order, every folder and
    // file the manifest names, including files whose bytes did not change.
    m_error.clear();
    m_outputs.clear();
    QByteArray manifestBytes;
    if (!readWhole(manifestPath, &manifestBytes, &m_error)) {
        return false;
    }
    // Expansion must finish before packing, because packLines walks the lines that expand
    // collected.
    ManifestRun manifest(manifestPath, outputDir, rtfCheck, m_error, m_outputs);
    return manifest.expand(QString::fromUtf8(manifestBytes), 0) && manifest.packLines();
}

} // namespace qvx
