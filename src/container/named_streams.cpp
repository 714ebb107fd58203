// The named-stream container: a set of named byte streams in one file, compressed with lh5 and enciphered
// with Blowfish as a whole, and sealed, when its writer asks, by an integrity stream.
#include "container/named_streams.h"

#include "container/blowfish.h"
#include "container/lh5.h"
#include "platform/save_file.h"
#include "text/codepage.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <limits>
#include <new>

namespace {

// The eight bytes that begin every directory; SaveToBytes writes them first, and parseDirectory
// and KeyFits compare a directory's first eight bytes with them.
constexpr char kSignature[8] = {1, 2, 3, 4, 5, 6, 7, 8};
// On read, a first byte equal to this means the body is lh5-compressed; any other first byte means
// it is not.
constexpr char kCompressedMark = '&';
// On read, a second byte equal to this means the body is enciphered; any other second byte means
// it is plain.
constexpr char kEncipheredMark = '*';
// Written in either mark position when that property is off.
constexpr char kPlainMark = ' ';

// The one ordering used throughout: m_streams stays sorted by it, every lower_bound searches with
// it, and two names that compareTextCp1251 finds equal count as one name.
bool lessName(const QByteArray& a, const QByteArray& b)
{
    return qvx::compareTextCp1251(a, b) < 0;
}

// Writes v as four little-endian bytes; for example, 12 becomes 0C 00 00 00.
void appendLe32(QByteArray& out, qint32 v)
{
    char buf[4];
    qToLittleEndian<qint32>(v, buf);
    out.append(buf, 4);
}

// An entry as the directory holds it, into a digest: name length, name, data length, data.
void addEntry(QCryptographicHash& hash, const QByteArray& name, const QByteArray& data)
{
    // One four-byte buffer serves both lengths: its first two bytes hold the name length, then all
    // four hold the data length. AddStream refuses names over 0xFFFF bytes, so the 16-bit cast
    // keeps the whole length.
    char len[4];
    qToLittleEndian<quint16>(static_cast<quint16>(name.size()), len);
    hash.addData(QByteArrayView(len, 2));
    hash.addData(name);
    qToLittleEndian<qint32>(static_cast<qint32>(data.size()), len);
    hash.addData(QByteArrayView(len, 4));
    hash.addData(data);
}

bool isIntegrityName(const QByteArray& name)
{
    return qvx::compareTextCp1251(name, QByteArray(NamedStreams::kIntegrityStream)) == 0;
}

// The first line of the integrity stream: the digest of every stream but the integrity stream, in stored order.
template <typename Entries> QByteArray wholeDigestLine(const Entries& streams)
{
    // The integrity stream is skipped so the digest matches in both directions: on save m_streams
    // may hold a caller's stream of that name, and on read the seal has already been taken out.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const auto& [name, data] : streams) {
        if (!isIntegrityName(name)) {
            addEntry(hash, name, data);
        }
    }
    // Gives "SHA-256 " followed by 64 lowercase hex digits; loadBytes compares the seal's first
    // line with this byte for byte.
    return "SHA-256 " + hash.result().toHex();
}

// The hex digest of one entry alone; it begins each "<hex> <name>" line that SaveToBytes writes
// and StreamIntact looks for.
QByteArray entryDigest(const QByteArray& name, const QByteArray& data)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    addEntry(hash, name, data);
    return hash.result().toHex();
}

// Reads the directory: the signature, N and N entries. Checks every count and length against the bytes
// present before taking anything. The data of an entry that ends the directory keeps the directory's own
// buffer (cut at the front, which copies nothing): a container of one large stream is not held twice.
bool parseDirectory(QByteArray& dir, std::vector<std::pair<QByteArray, QByteArray>>& out, QString& detail)
{
    // The signature is checked first, so input that is not a directory at all fails with its own
    // detail.
    if (dir.size() < 8 || std::memcmp(dir.constData(), kSignature, 8) != 0) {
        detail = QStringLiteral("bad signature");
        return false;
    }
    // Twelve bytes are the eight of the signature plus the four of the count.
    if (dir.size() < 12) {
        detail = QStringLiteral("directory ends before the stream count");
        return false;
    }
    const char* p = dir.constData();
    qsizetype pos = 8;
    const qint32 count = qFromLittleEndian<qint32>(p + pos);
    pos += 4;
    // Each entry takes at least 6 bytes (name length and data length).
    if (count < 0 || qint64(count) * 6 > dir.size() - pos) {
        detail = QStringLiteral("stream count %1 does not fit the directory").arg(count);
        return false;
    }
    for (qint32 i = 0; i < count; ++i) {
        // Each step checks the bytes that remain before it reads, so pos never passes dir.size().
        if (dir.size() - pos < 2) {
            detail = QStringLiteral("directory ends in entry %1").arg(i + 1);
            return false;
        }
        const quint16 nameLength = qFromLittleEndian<quint16>(p + pos);
        pos += 2;
        // The name and the four-byte size that follows it must both fit before either is read.
        if (dir.size() - pos < qsizetype(nameLength) + 4) {
            detail = QStringLiteral("directory ends in the name of entry %1").arg(i + 1);
            return false;
        }
        QByteArray name(p + pos, nameLength);
        pos += nameLength;
        const qint32 size = qFromLittleEndian<qint32>(p + pos);
        pos += 4;
        // A negative size, or one larger than the bytes left, fails here; every accepted size
        // therefore ends inside dir.
        if (size < 0 || size > dir.size() - pos) {
            detail = QStringLiteral("entry %1 declares %2 bytes, the directory has %3 left")
                         .arg(i + 1)
                         .arg(size)
                         .arg(dir.size() - pos);
            return false;
        }
        QByteArray data;
        // This branch takes only the last entry, whose data runs exactly to the end of the
        // directory. It skips empty names because those entries are dropped anyway. Because this
        // is the last entry, p, which pointed into the moved buffer, is not read again.
        if (i + 1 == count && size > 0 && pos + size == dir.size() && !name.isEmpty()) {
            data = std::move(dir);
            data.remove(0, pos);
            // The caller's directory is left empty once its buffer has passed to the entry.
            dir = QByteArray();
        } else {
            data = QByteArray(p + pos, size);
        }
        pos += size;
        // Entries with an empty name are read past and dropped; AddStream never makes one.
        if (name.isEmpty()) {
            continue;
        }
        // This keeps out sorted while it is built. When two names compare equal, the first one
        // read stays and any later one is dropped.
        auto it = std::lower_bound(out.begin(), out.end(), name,
                                   [](const auto& e, const QByteArray& n) { return lessName(e.first, n); });
        if (it == out.end() || qvx::compareTextCp1251(it->first, name) != 0) {
            out.insert(it, {std::move(name), std::move(data)});
        }
    }
    return true;
}

} // namespace

QString NamedStreams::corruptMessage()
{
    return QStringLiteral("File is corrupt.");
}

// A file too short to carry both marks, or one without the enciphered mark, fits any key.
bool NamedStreams::KeyFits(QByteArrayView file, const QString& key)
{
    if (file.size() < 2 || file[1] != kEncipheredMark) {
        return true;
    }
    const bool compressed = file[0] == kCompressedMark;
    const QByteArrayView body = file.sliced(2);
    const qvx::Blowfish cipher(qvx::toCp1251(key));
    std::array<char, 8> first{};
    std::array<char, 8> last{};
    qsizetype plainSize = body.size();
    // With a refused key nothing is deciphered, so plainSize stays the whole body and only the
    // first eight bytes are checked.
    if (cipher.isWeak()) {
        // A refused key leaves the body as it is: no padding.
        if (body.size() < 8) {
            return false;
        }
        std::memcpy(first.data(), body.data(), 8);
    } else {
        // An enciphered body is made of whole eight-byte blocks, at least one of them.
        if (body.isEmpty() || body.size() % 8 != 0) {
            return false;
        }
        std::memcpy(first.data(), body.data(), 8);
        std::memcpy(last.data(), body.data() + body.size() - 8, 8);
        // ECB deciphers each block on its own, so the first and last blocks can be checked without
        // the blocks between them.
        cipher.decryptEcb(first.data(), 8);
        cipher.decryptEcb(last.data(), 8);
        // p bytes of 0x01 and the count p (1 ... 8) end the body; the last block holds up to seven of the 0x01.
        const int p = static_cast<unsigned char>(last[7]);
        // For example, with p = 3, last[4], last[5] and last[6] must be 0x01 and last[7] must be
        // 3. With p = 8, the eighth 0x01 lies in the block before the last one, which is not
        // checked.
        if (p < 1 || p > 8) {
            return false;
        }
        for (int i = 1; i <= std::min(p, 7); ++i) {
            if (last[7 - i] != '\x01') {
                return false;
            }
        }
        // For example, a 24-byte body with p = 3 leaves 20 plain bytes.
        plainSize = body.size() - p - 1;
    }
    if (!compressed) {
        // An uncompressed body must hold at least the signature and the count (12 bytes), and it
        // must begin with the signature.
        return plainSize >= 12 && std::memcmp(first.data(), kSignature, 8) == 0;
    }
    // A compressed body begins with the four-byte size of the directory before compression.
    if (plainSize < 4) {
        return false;
    }
    // The directory holds at least the signature and the count.
    const qint32 declared = qFromLittleEndian<qint32>(first.data());
    // The declared size must cover at least the signature and the count, and must be no more than
    // lh5 can produce from the plainSize − 4 compressed bytes.
    return declared >= 12 && declared <= qvx::lh5::maxDecodedSize(plainSize - 4);
}

// The first entry wins: if a name that compares equal is already there, it keeps its data and the
// new data is dropped.
void NamedStreams::insertSorted(std::vector<Entry>& list, QByteArray name, QByteArray data)
{
    auto it = std::lower_bound(list.begin(), list.end(), name,
                               [](const Entry& e, const QByteArray& n) { return lessName(e.first, n); });
    if (it != list.end() && qvx::compareTextCp1251(it->first, name) == 0) {
        return;
    }
    list.insert(it, {std::move(name), std::move(data)});
}

// The name is converted to Windows-1251 and binary-searched; a miss returns end(). An empty name
// never matches, because no stream has an empty name.
std::vector<NamedStreams::Entry>::const_iterator NamedStreams::find(const QString& name) const
{
    const QByteArray key = qvx::toCp1251(name);
    auto it = std::lower_bound(m_streams.begin(), m_streams.end(), key,
                               [](const Entry& e, const QByteArray& n) { return lessName(e.first, n); });
    if (it != m_streams.end() && qvx::compareTextCp1251(it->first, key) == 0) {
        return it;
    }
    return m_streams.end();
}

// Reads from the first byte and puts the source's position back afterwards. If seek(0) fails, the
// data stays empty and an empty stream is filed under the name.
void NamedStreams::AddStream(const QString& name, QIODevice* source)
{
    if (name.isEmpty() || source == nullptr) {
        return;
    }
    const qint64 keep = source->pos();
    QByteArray data;
    if (source->seek(0)) {
        data = source->readAll();
    }
    source->seek(keep);
    AddStream(name, data);
}

void NamedStreams::AddStream(const QString& name, const QByteArray& data)
{
    QByteArray key = qvx::toCp1251(name);
    // The directory holds a name in 16 bits and a size in 31.
    if (key.isEmpty() || key.size() > 0xFFFF || data.size() > std::numeric_limits<qint32>::max()) {
        return;
    }
    insertSorted(m_streams, std::move(key), data);
}

void NamedStreams::GetStream(const QString& name, QIODevice* destination) const
{
    if (name.isEmpty() || destination == nullptr) {
        return;
    }
    auto it = find(name);
    if (it != m_streams.end()) {
        // The data is written at the destination's current position; the seek to 0 below happens
        // even when nothing was found.
        destination->write(it->second);
    }
    destination->seek(0);
}

QByteArray NamedStreams::GetStream(const QString& name) const
{
    auto it = find(name);
    return it != m_streams.end() ? it->second : QByteArray();
}

bool NamedStreams::HasStream(const QString& name) const
{
    // The empty-name check comes before the lookup and gives false at once.
    return !name.isEmpty() && find(name) != m_streams.end();
}

QStringList NamedStreams::Names() const
{
    QStringList names;
    names.reserve(static_cast<qsizetype>(m_streams.size()));
    for (const auto& e : m_streams) {
        names << qvx::fromCp1251(e.first);
    }
    return names;
}

qint64 NamedStreams::StreamSize(const QString& name) const
{
    auto it = find(name);
    // −1 tells a missing stream apart from a present stream of size 0.
    return it != m_streams.end() ? it->second.size() : -1;
}

void NamedStreams::ClearStreams()
{
    m_streams.clear();
}

// OnCorrupt runs before the members are set, so the callback still sees the previous error state.
// The return value of false lets callers write `return fail(...)`.
bool NamedStreams::fail(Error error, const QString& message, const QString& detail)
{
    if (error == Error::Corrupt && OnCorrupt) {
        OnCorrupt(*this);
    }
    m_error = error;
    m_errorString = message;
    m_corruptDetail = detail;
    return false;
}

// Records the file, the Qt error and the direction that userMessage reports; returns false for the
// same `return` pattern as fail.
bool NamedStreams::failFile(const QString& path, QFileDevice::FileError fileError, bool writing)
{
    m_path = path;
    m_fileError = fileError;
    m_writing = writing;
    return false;
}

QString NamedStreams::userMessage(const QString& path) const
{
    // A path given by the caller overrides the one recorded by the last failed file operation.
    const QString filePath = path.isEmpty() ? m_path : path;
    const QString file = QDir::toNativeSeparators(filePath);
    switch (m_error) {
    case Error::None:
        return {};
    case Error::Corrupt:
        return filePath.isEmpty()
                   ? QCoreApplication::translate("NamedStreams", "Данные повреждены или записаны с другим ключом.")
                   : QCoreApplication::translate("NamedStreams", "Файл \"%1\" поврежден или записан с другим ключом.")
                         .arg(file);
    case Error::Damaged:
        return filePath.isEmpty()
                   ? QCoreApplication::translate("NamedStreams",
                                                 "Данные повреждены: они не совпадают со своей контрольной суммой.")
                   : QCoreApplication::translate(
                         "NamedStreams", "Файл \"%1\" поврежден: его содержимое не совпадает с контрольной суммой, "
                                         "записанной вместе с ним.")
                         .arg(file);
    case Error::FileError:
        // A shortage of memory is reported ahead of any other file message.
        if (m_outOfMemory) {
            return filePath.isEmpty() ? qvx::SystemErrorText(ENOMEM) : qvx::OutOfMemoryText(filePath);
        }
        // A reason given by the file layer is shown as it is, in place of the generic read or
        // write text.
        if (!m_fileMessage.isEmpty()) {
            return m_fileMessage;
        }
        if (m_writing) {
            return QCoreApplication::translate("NamedStreams", "Не удается записать файл \"%1\". %2")
                .arg(file, qvx::FileErrorText(m_fileError));
        }
        return qvx::CannotReadFileText(filePath, m_fileError);
    }
    return {};
}

bool NamedStreams::LoadFromFile(const QString& path, qvx::InputKind kind)
{
    QByteArray bytes;
    QString why;
    if (!qvx::ReadInputFile(path, kind, &bytes, &why)) {
        m_corruptDetail.clear();
        m_outOfMemory = false;
        // fail does not set m_fileMessage, so it is set afterwards; failFile then records the
        // path. The streams are not touched.
        fail(Error::FileError, why);
        m_fileMessage = why;
        return failFile(path, QFileDevice::ReadError, false);
    }
    // A corrupt or damaged file records its path with NoError, so userMessage can name it in the
    // Corrupt or Damaged text.
    if (!LoadFromBytes(bytes)) {
        return failFile(path, QFileDevice::NoError, false);
    }
    return true;
}

bool NamedStreams::StreamIntact(const QString& name) const
{
    auto it = find(name);
    if (it == m_streams.end()) {
        return false;
    }
    // Unless the last read was Damaged, every present stream counts as intact: either the whole
    // digest matched or there was no seal.
    if (m_integrity != Integrity::Damaged) {
        return true;
    }
    // A match is a line that starts with "<hex> " and whose rest is a name equal to this stream's.
    // A trailing CR is dropped first, so lines ending in "\r\n" match too.
    const QByteArray expected = entryDigest(it->first, it->second) + ' ';
    for (const QByteArray& line : m_seal.split('\n')) {
        const QByteArray l = line.endsWith('\r') ? line.chopped(1) : line;
        if (l.startsWith(expected) && qvx::compareTextCp1251(l.mid(expected.size()), it->first) == 0) {
            return true;
        }
    }
    return false;
}

bool NamedStreams::LoadFromBytes(const QByteArray& file)
{
    // loadBytes assigns m_streams and the settings only at its very end, so a bad_alloc thrown
    // before then leaves them as they were.
    try {
        return loadBytes(file);
    } catch (const std::bad_alloc&) {
        // A file too large for the memory left: the streams stay as they were.
        fail(Error::FileError, QStringLiteral("Out of memory."));
        m_outOfMemory = true;
        return false;
    }
}

bool NamedStreams::loadBytes(const QByteArray& file)
{
    // Clears every error field, so a successful read leaves nothing behind from an earlier
    // failure.
    m_fileMessage.clear();
    m_outOfMemory = false;
    m_error = Error::None;
    m_errorString.clear();
    m_corruptDetail.clear();
    m_path.clear();
    m_fileError = QFileDevice::NoError;
    m_writing = false;
    if (file.size() < 2) {
        return fail(Error::Corrupt, corruptMessage(), QStringLiteral("no mark bytes"));
    }
    const bool compressed = file[0] == kCompressedMark;
    const bool enciphered = file[1] == kEncipheredMark;
    QByteArray body = file.mid(2);

    // A copy of Key that OnAskForKey may change; Key itself changes only when the read succeeds.
    QString key = Key;
    if (enciphered) {
        if (OnAskForKey) {
            OnAskForKey(*this, key);
        }
        // With an empty key the body is not deciphered and is parsed as it stands. Padding that
        // does not check out fails as corrupt.
        if (!key.isEmpty() && !qvx::decipherBody(body, qvx::toCp1251(key))) {
            return fail(Error::Corrupt, corruptMessage(), QStringLiteral("cipher padding is wrong"));
        }
    }

    QByteArray directory;
    if (compressed) {
        if (body.size() < 4) {
            return fail(Error::Corrupt, corruptMessage(), QStringLiteral("no size before the compressed data"));
        }
        // The declared size is the output length lh5::decode must produce; a negative value fails
        // before decoding starts.
        const qint32 declared = qFromLittleEndian<qint32>(body.constData());
        QString detail;
        if (declared < 0 || !qvx::lh5::decode(QByteArrayView(body).sliced(4), declared, directory, &detail)) {
            return fail(Error::Corrupt, corruptMessage(),
                        detail.isEmpty() ? QStringLiteral("bad declared size %1").arg(declared) : detail);
        }
    } else {
        directory = std::move(body);
    }

    std::vector<Entry> streams;
    QString detail;
    if (!parseDirectory(directory, streams, detail)) {
        return fail(Error::Corrupt, corruptMessage(), detail);
    }
    Integrity integrity = Integrity::Absent;
    QByteArray seal;
    // The seal is taken out of the streams before the digest is computed, which matches
    // wholeDigestLine skipping it on save.
    const auto sealEntry =
        std::find_if(streams.begin(), streams.end(), [](const Entry& e) { return isIntegrityName(e.first); });
    if (sealEntry != streams.end()) {
        seal = std::move(sealEntry->second);
        streams.erase(sealEntry);
        const qsizetype lineEnd = seal.indexOf('\n');
        // Only the first line is compared, with a trailing CR removed, because SaveToBytes ends
        // lines with "\r\n".
        QByteArray first = lineEnd < 0 ? seal : seal.left(lineEnd);
        if (first.endsWith('\r')) {
            first.chop(1);
        }
        // Any byte changed in any stream, or a stream added, removed or renamed, changes the
        // digest and makes the result Damaged.
        integrity = first == wholeDigestLine(streams) ? Integrity::Intact : Integrity::Damaged;
        if (integrity == Integrity::Damaged && !AcceptDamaged) {
            return fail(Error::Damaged, QStringLiteral("File is damaged."),
                        QStringLiteral("the streams do not match the integrity stream"));
        }
    }
    // The held state is assigned only here, after every check has passed; any earlier return
    // leaves the streams and settings as they were.
    m_streams = std::move(streams);
    m_integrity = integrity;
    // The seal is kept only for a damaged read, because StreamIntact reads it only then.
    m_seal = integrity == Integrity::Damaged ? seal : QByteArray();
    Key = key;
    Compressed = compressed;
    Encrypted = enciphered;
    Sealed = integrity != Integrity::Absent;
    return true;
}

QByteArray NamedStreams::SaveToBytes() const
{
    // Writes the same layout that addEntry feeds to the digest, so a saved file digests the way it
    // was written.
    const auto appendEntry = [](QByteArray& dir, const QByteArray& name, const QByteArray& data) {
        char len[2];
        qToLittleEndian<quint16>(static_cast<quint16>(name.size()), len);
        dir.append(len, 2);
        dir.append(name);
        appendLe32(dir, static_cast<qint32>(data.size()));
        dir.append(data);
    };
    // The integrity stream of a sealed container takes its place in the sorted order (one of that name the caller
    // added is replaced).
    const QByteArray sealName(kIntegrityStream);
    QByteArray seal;
    // When sealed, every caller-added integrity stream is subtracted and one is added for the
    // generated seal. For example, streams A, Integrity and Z give 3 − 1 + 1 = 3.
    qsizetype count = static_cast<qsizetype>(m_streams.size());
    if (Sealed) {
        seal = wholeDigestLine(m_streams) + "\r\n";
        for (const auto& [name, data] : m_streams) {
            if (isIntegrityName(name)) {
                --count;
            } else {
                seal += entryDigest(name, data) + ' ' + name + "\r\n";
            }
        }
        ++count;
    }
    QByteArray dir;
    dir.append(kSignature, 8);
    appendLe32(dir, static_cast<qint32>(count));
    // Starts out true when not sealed, so no seal is written at all.
    bool sealWritten = !Sealed;
    for (const auto& [name, data] : m_streams) {
        if (Sealed && isIntegrityName(name)) {
            continue;
        }
        // The seal goes before the first name that sorts after it, which keeps the stored order
        // sorted; with names A and Z, it goes between them.
        if (!sealWritten && lessName(sealName, name)) {
            appendEntry(dir, sealName, seal);
            sealWritten = true;
        }
        appendEntry(dir, name, data);
    }
    // Reached when every name sorts before the seal's name or there are no other streams; the seal
    // then goes last.
    if (!sealWritten) {
        appendEntry(dir, sealName, seal);
    }

    // With Encrypted set but an empty Key, both the mark and the body are written plain.
    const bool encipher = Encrypted && !Key.isEmpty();
    QByteArray out;
    out.append(Compressed ? kCompressedMark : kPlainMark);
    out.append(encipher ? kEncipheredMark : kPlainMark);

    QByteArray body;
    if (Compressed) {
        // The size of the uncompressed directory, which loadBytes and KeyFits read as the declared
        // size.
        appendLe32(body, static_cast<qint32>(dir.size()));
        body.append(qvx::lh5::encode(dir));
    } else {
        body = std::move(dir);
    }
    if (encipher) {
        // The body is compressed first and then enciphered; loadBytes undoes the two steps in
        // reverse order.
        body = qvx::encipherBody(body, qvx::toCp1251(Key));
    }
    out.append(body);
    return out;
}

bool NamedStreams::SaveToFile(const QString& path)
{
    // Clears the error state so that a successful write reports no earlier failure.
    m_error = Error::None;
    m_errorString.clear();
    m_path.clear();
    m_fileMessage.clear();
    m_outOfMemory = false;
    QString message;
    if (!qvx::saveFileAtomically(path, SaveToBytes(), &message)) {
        // Same order as in LoadFromFile: fail, then failFile, then the file layer's message, which
        // fail does not set.
        fail(Error::FileError, message);
        failFile(path, QFileDevice::WriteError, true);
        m_fileMessage = message;
        return false;
    }
    return true;
}
