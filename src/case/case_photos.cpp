// The photographs of a case: each an upright JPEG with its caption, in the order of the photo table, and the
// "Photos" stream of the case file that keeps them.
#include "case/case_photos.h"

#include "text/codepage.h"

#include <QFileInfo>
#include <QStringDecoder>
#include <QStringList>

#include <algorithm>

namespace qvx {

namespace {

const QByteArray kHeader = QByteArrayLiteral("QVXPHOTOS 1");
// The key line that says the captions are UTF-8; a stream without it has them in Windows-1251.
const QByteArray kUtf8Captions = QByteArrayLiteral("charset UTF-8");

// Escapes the UTF-8 bytes, so the decoding on reading works on whole byte sequences. A caption
// `a\b` followed by a line break becomes `a\\b\n`, so it never breaks its index line.
QByteArray escapeCaption(const QString& caption)
{
    QByteArray out;
    for (const char ch : caption.toUtf8()) {
        if (ch == '\\') {
            out += "\\\\";
        } else if (ch == '\n') {
            out += "\\n";
        } else if (ch == '\r') {
            out += "\\r";
        } else {
            out += ch;
        }
    }
    return out;
}

// Reverses escapeCaption. A backslash at the end, or one before any character other than `\`, `n`
// or `r`, fails. Decoding runs only after all escapes are undone. With utf8 set, invalid UTF-8
// also fails.
bool unescapeCaption(const QByteArray& text, bool utf8, QString* caption)
{
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (++i >= text.size()) {
            return false;
        }
        switch (text[i]) {
        case '\\':
            out += '\\';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        default:
            return false;
        }
    }
    if (!utf8) {
        *caption = fromCp1251(out);
        return true;
    }
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    *caption = decode(out);
    return !decode.hasError();
}

// A whole non-negative decimal number without sign or blanks.
bool readCount(const QByteArray& text, qint64* value)
{
    // Twelve digits keep v below 10^12, far inside qint64, so the sum cannot overflow. An empty
    // field fails.
    if (text.isEmpty() || text.size() > 12) {
        return false;
    }
    qint64 v = 0;
    for (const char ch : text) {
        if (ch < '0' || ch > '9') {
            return false;
        }
        v = v * 10 + (ch - '0');
    }
    *value = v;
    return true;
}

} // namespace

// Any value not in the choices, such as 3 or 0, gives kDefaultPhotosPerPage.
int ValidPhotosPerPage(int perPage)
{
    const auto* end = std::end(kPhotosPerPageChoices);
    return std::find(std::begin(kPhotosPerPageChoices), end, perPage) != end ? perPage : kDefaultPhotosPerPage;
}

QByteArray PhotoStreamBytes(const CasePhotoList& photos)
{
    // The charset line is always written, so a stream written here is always read back as UTF-8.
    QByteArray out = kHeader + '\n' + kUtf8Captions + '\n';
    for (const CasePhoto& p : photos) {
        out += QByteArray::number(p.jpeg.size()) + ' ' + QByteArray::number(p.width) + ' ' +
               QByteArray::number(p.height) + ' ' + escapeCaption(p.caption) + '\n';
    }
    // No index line is empty, because each starts with its size digits. So this empty line is the
    // only end of the index.
    out += '\n';
    for (const CasePhoto& p : photos) {
        out += p.jpeg;
    }
    return out;
}

// Parses into locals and assigns *photos only at the end. On any failure the caller's list is left
// as it was.
bool ReadPhotoStream(const QByteArray& stream, CasePhotoList* photos)
{
    qsizetype pos = 0;
    // Takes the bytes up to the next '\n', without it, and moves pos past it. Without a further
    // '\n' it fails.
    const auto nextLine = [&](QByteArray* line) {
        const qsizetype end = stream.indexOf('\n', pos);
        if (end < 0) {
            return false;
        }
        *line = stream.mid(pos, end - pos);
        pos = end + 1;
        return true;
    };
    QByteArray line;
    if (!nextLine(&line) || line != kHeader) {
        return false;
    }
    struct Entry {
        qint64 size;
        CasePhoto photo;
    };
    QList<Entry> entries;
    qint64 total = 0;
    bool utf8 = false;
    for (bool first = true;; first = false) {
        if (!nextLine(&line)) {
            return false;
        }
        if (line.isEmpty()) {
            break;
        }
        // The charset line counts only right after the header. Anywhere else it is parsed as an
        // entry and fails as a count.
        if (first && line == kUtf8Captions) {
            utf8 = true;
            continue;
        }
        // Captions may hold blanks, so the fields only give the three numbers. The caption is cut
        // from the line by offset. An empty caption still leaves a fourth, empty field.
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 4) {
            return false;
        }
        Entry e;
        qint64 width = 0;
        qint64 height = 0;
        if (!readCount(fields[0], &e.size) || !readCount(fields[1], &width) || !readCount(fields[2], &height) ||
            width <= 0 || height <= 0 || width > 100000 || height > 100000) {
            return false;
        }
        e.photo.width = static_cast<int>(width);
        e.photo.height = static_cast<int>(height);
        // For "1200 640 480 Front view" the offset is 4+3+3+3 = 13, which leaves "Front view".
        const qsizetype captionStart = fields[0].size() + fields[1].size() + fields[2].size() + 3;
        if (!unescapeCaption(line.mid(captionStart), utf8, &e.photo.caption)) {
            return false;
        }
        total += e.size;
        // Checking the running sum against the stream length at each entry keeps total bounded.
        if (total > stream.size()) {
            return false;
        }
        entries.append(e);
    }
    // The bytes after the empty line must be exactly the sum of the sizes. A single extra or
    // missing byte fails.
    if (stream.size() - pos != total) {
        return false;
    }
    CasePhotoList read;
    for (Entry& e : entries) {
        // The JPEG bytes are sliced in index order, the same order the writer appends them.
        e.photo.jpeg = stream.mid(pos, e.size);
        pos += e.size;
        read.append(std::move(e.photo));
    }
    *photos = std::move(read);
    return true;
}

QList<QByteArray> PhotoFiles(const CasePhotoList& photos)
{
    QList<QByteArray> files;
    files.reserve(photos.size());
    for (const CasePhoto& p : photos) {
        files.append(p.jpeg);
    }
    return files;
}

QString PlainCaption(const QString& text)
{
    QString out = text;
    for (QChar& ch : out) {
        if (ch == u'\n' || ch == u'\r' || ch == u'\t' || ch == QChar(0x2029) || ch == QChar(0x2028)) {
            ch = u' ';
        }
    }
    out = out.trimmed();
    // Characters, not UTF-16 units: a pair of surrogates is one.
    qsizetype units = 0;
    // Counts code points up to kPhotoCaptionMaxLength. 499 letters and then an emoji take 501
    // units, and the surrogate pair stays whole.
    for (int characters = 0; units < out.size() && characters < kPhotoCaptionMaxLength; ++characters) {
        units +=
            out.at(units).isHighSurrogate() && units + 1 < out.size() && out.at(units + 1).isLowSurrogate() ? 2 : 1;
    }
    // Trims again, since the cut may end on a blank.
    return units < out.size() ? out.left(units).trimmed() : out;
}

QString ProposedPhotoCaption(const QString& path)
{
    // completeBaseName drops only the last extension, so "IMG_0012.jpg" gives "IMG 0012".
    QString name = QFileInfo(path).completeBaseName();
    name.replace(u'_', u' ');
    return PlainCaption(name);
}

} // namespace qvx
