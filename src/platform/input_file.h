// Files read from outside, checked before they are read: a regular file (never a folder, a pipe or a device, which
// would hang or never end) within the size limit of its kind, read whole without an abort when memory runs out.
#pragma once

#include <QByteArray>
#include <QString>

namespace qvx {

// What a file is, for its size limit.
enum class InputKind {
    Document, // an RTF document, a picture: up to 64 MB
    CaseFile, // a case file, which carries its photographs: up to 256 MB
    Bulletin, // a bulletin file, or any container or file the tool packs: up to 256 MB
    Table,    // a text table, a coefficient, rates, literature or settings file, a translation file: up to 16 MB
};

// The largest file of the kind, in bytes.
qint64 InputSizeLimit(InputKind kind);

// The most rows a table of offers for sale (CSV, a paste) may bring into a case, and the longest cell of such a
// table, in characters.
inline constexpr int kOfferTableRowLimit = 1000;
inline constexpr int kOfferTableCellLimit = 2000;

// Reads the whole file once it has shown to be a regular file within the limit of its kind. False with *error (one
// sentence naming the file and the reason, in the run's language) when it is missing, unreadable, not a regular
// file, too large, or memory runs out.
// *reason, when given, receives the reason alone, for a caller that words the sentence itself.
bool ReadInputFile(const QString& path, InputKind kind, QByteArray* bytes, QString* error, QString* reason = nullptr);

// ReadInputFile for a text file the program reads by lines (a coefficient file): an empty file, or one with bytes
// no text holds (NUL and the other control characters but tab, line ends and the DOS end-of-file mark), is refused
// with a sentence that says so.
bool ReadInputText(const QString& path, InputKind kind, QByteArray* bytes, QString* error, QString* reason = nullptr);

// The same checks without reading, for a file handed to a library or another program that reads it by its path.
bool CheckInputFile(const QString& path, InputKind kind, QString* error, QString* reason = nullptr);

// "Не удается прочитать файл \"path\". Недостаточно памяти." for an allocation that failed while a file was read.
QString OutOfMemoryText(const QString& path);

} // namespace qvx
