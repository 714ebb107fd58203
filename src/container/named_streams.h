// The named-stream container: a set of named byte streams in one file, compressed with lh5 and enciphered
// with Blowfish as a whole, and sealed, when its writer asks, by an integrity stream.
#pragma once

#include "platform/input_file.h"

#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

class QIODevice;

// The streams are held in memory, sorted by name with a case-insensitive comparison of their
// Windows-1251 text; a name occurs at most once. Reading is all or nothing: a failed read leaves the
// streams held before the call, and the settings, as they were.
//
// A sealed container carries one more stream, "Integrity": the line "SHA-256 <hex>", the digest of every other
// stream in the stored order (each as the directory holds it: the name's length in 16 bits, the name, the data's
// length in 32 bits, the data, lengths little-endian), then a line "<hex> <name>" for each stream alone. Readers
// look streams up by name, so one that does not know it still reads the file; this class takes it out of the
// streams it holds and checks it.
class NamedStreams {
public:
    enum class Error { None, FileError, Corrupt, Damaged };
    // Whether the last read found the integrity stream, and whether the streams matched it.
    enum class Integrity { Absent, Intact, Damaged };

    // The name of the integrity stream.
    static inline const char* const kIntegrityStream = "Integrity";

    // Compress the body when writing.
    bool Compressed = true;
    // Encipher the body when writing (only when Key is not empty).
    bool Encrypted = false;
    // Cipher key; after a successful read, the key that was used.
    QString Key;
    // Write the integrity stream with the container; after a successful read, whether the file carried one.
    bool Sealed = false;
    // A container whose streams do not match its integrity stream fails to read with Error::Damaged, unless this
    // is set: its streams are then taken as they read, integrity() says Damaged and StreamIntact() which of them
    // still match their own digests (to save what can be saved of a damaged file).
    bool AcceptDamaged = false;
    // When set, asked for the key whenever an enciphered file is read; otherwise Key is used.
    std::function<void(NamedStreams& sender, QString& key)> OnAskForKey;
    // When set, called just before a read fails with the corrupt-file error.
    std::function<void(NamedStreams& sender)> OnCorrupt;

    // Files a copy of the whole source (from its first byte) under the name. Does nothing for an empty
    // name or no source; an existing stream of that name stays and the new copy is dropped.
    void AddStream(const QString& name, QIODevice* source);
    void AddStream(const QString& name, const QByteArray& data);

    // Appends a copy of the named stream at the destination's position, then sets the destination's
    // position to 0. A missing name gives nothing and is not an error; an empty name does nothing.
    void GetStream(const QString& name, QIODevice* destination) const;
    // The named stream's bytes; empty when missing.
    QByteArray GetStream(const QString& name) const;

    bool HasStream(const QString& name) const;
    // Names in their stored order, and the matching sizes.
    QStringList Names() const;
    qsizetype Count() const { return static_cast<qsizetype>(m_streams.size()); }
    qint64 StreamSize(const QString& name) const;

    void ClearStreams();

    // Reads the whole container, a regular file within the size limit of its kind (a document's by default);
    // false on failure (see error()), with the streams unchanged.
    bool LoadFromFile(const QString& path, qvx::InputKind kind = qvx::InputKind::Document);
    bool LoadFromBytes(const QByteArray& file);
    // The integrity of the last successful read.
    Integrity integrity() const { return m_integrity; }
    // After a read of a damaged container: whether the stream matches its own digest (a stream that is not
    // there does not).
    bool StreamIntact(const QString& name) const;
    // Writes the container atomically (temporary file, then rename); false on failure.
    bool SaveToFile(const QString& path);
    QByteArray SaveToBytes() const;

    Error error() const { return m_error; }
    QString errorString() const { return m_errorString; }
    // The failure of the last read or write as the program tells it to the user, in the run's language, naming
    // the file (`path` for a read from bytes that came from a file).
    QString userMessage(const QString& path = QString()) const;
    // What exactly was wrong with a corrupt file, for diagnostics; never shown instead of errorString.
    QString corruptDetail() const { return m_corruptDetail; }

    // The message of the corrupt-file error.
    static QString corruptMessage();

    // Whether `key` can be the key of the enciphered container `file`, told from its first and last cipher blocks
    // alone: the last must end in the cipher's padding and the first must begin the body (the directory's
    // signature, or the size of the compressed directory that the rest can hold). True for a file that is not
    // enciphered. A key this refuses does not read the file; one it takes almost always does (a read tells).
    static bool KeyFits(QByteArrayView file, const QString& key);

private:
    using Entry = std::pair<QByteArray, QByteArray>; // Windows-1251 name, data

    bool loadBytes(const QByteArray& file);
    bool fail(Error error, const QString& message, const QString& detail = {});
    bool failFile(const QString& path, QFileDevice::FileError fileError, bool writing);
    static void insertSorted(std::vector<Entry>& list, QByteArray name, QByteArray data);
    std::vector<Entry>::const_iterator find(const QString& name) const;

    std::vector<Entry> m_streams;
    Error m_error = Error::None;
    QString m_errorString;
    QString m_path; // the file of the last failed read or write
    QFileDevice::FileError m_fileError = QFileDevice::NoError;
    bool m_writing = false;
    QString m_corruptDetail;
    QString m_fileMessage; // the reason a file did not read or write, as the user is told
    bool m_outOfMemory = false;
    Integrity m_integrity = Integrity::Absent;
    QByteArray m_seal; // the integrity stream of a damaged read, for StreamIntact
};
