// Files read from outside, checked before they are read: a regular file (never a folder, a pipe or a device, which
// would hang or never end) within the size limit of its kind, read whole without an abort when memory runs out.
#include "platform/input_file.h"

#include "platform/save_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace qvx {

namespace {

constexpr qint64 kMegabyte = 1024 * 1024;
constexpr qint64 kReadChunk = 1024 * 1024;

QString cannotRead(const QString& path, const QString& why)
{
    return QCoreApplication::translate("InputFile", "Не удается прочитать файл \"%1\". %2")
        .arg(QDir::toNativeSeparators(path), why);
}

QString notRegular(mode_t mode)
{
    return S_ISDIR(mode) ? SystemErrorText(EISDIR)
                         : QCoreApplication::translate("InputFile", "Это не обычный файл, а канал или устройство.");
}

QString tooLarge(InputKind kind)
{
    return QCoreApplication::translate("InputFile", "Файл больше %1 МБ: это слишком много для него.")
        .arg(InputSizeLimit(kind) / kMegabyte);
}

// The reader's failure: the sentence naming the file and the reason alone, to whichever the caller asked for.
struct Failure {
    const QString& path;
    QString* error;
    QString* reason;

    bool operator()(const QString& why) const
    {
        if (error) {
            *error = cannotRead(path, why);
        }
        if (reason) {
            *reason = why;
        }
        return false;
    }
};

} // namespace

qint64 InputSizeLimit(InputKind kind)
{
    switch (kind) {
    case InputKind::Document:
        return 64 * kMegabyte;
    case InputKind::CaseFile:
    case InputKind::Bulletin:
        return 256 * kMegabyte;
    case InputKind::Table:
        break;
    }
    return 16 * kMegabyte;
}

QString OutOfMemoryText(const QString& path)
{
    return cannotRead(path, SystemErrorText(ENOMEM));
}

bool ReadInputText(const QString& path, InputKind kind, QByteArray* bytes, QString* error, QString* reason)
{
    const Failure fail{path, error, reason};
    QByteArray text;
    if (!ReadInputFile(path, kind, &text, error, reason)) {
        return false;
    }
    if (text.trimmed().isEmpty()) {
        return fail(QCoreApplication::translate("InputFile", "Файл пуст."));
    }
    const bool binary = std::any_of(text.cbegin(), text.cend(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 && u != '\t' && u != '\n' && u != '\r' && u != 0x1A;
    });
    if (binary) {
        return fail(QCoreApplication::translate("InputFile", "Это не текстовый файл: в нем есть двоичные данные."));
    }
    if (bytes) {
        *bytes = std::move(text);
    }
    return true;
}

bool CheckInputFile(const QString& path, InputKind kind, QString* error, QString* reason)
{
    const Failure fail{path, error, reason};
    struct stat st = {};
    if (path.isEmpty()) {
        return fail(SystemErrorText(ENOENT));
    }
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        return fail(SystemErrorText(errno, QFileDevice::OpenError));
    }
    if (!S_ISREG(st.st_mode)) {
        return fail(notRegular(st.st_mode));
    }
    if (st.st_size > InputSizeLimit(kind)) {
        return fail(tooLarge(kind));
    }
    return true;
}

bool ReadInputFile(const QString& path, InputKind kind, QByteArray* bytes, QString* error, QString* reason)
{
    const Failure fail{path, error, reason};
    if (path.isEmpty()) {
        return fail(SystemErrorText(ENOENT));
    }
    // Not blocking: a pipe without a writer opens at once and is then refused as what it is.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return fail(SystemErrorText(errno, QFileDevice::OpenError));
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st = {};
    if (::fstat(fd, &st) != 0) {
        return fail(SystemErrorText(errno, QFileDevice::ReadError));
    }
    if (!S_ISREG(st.st_mode)) {
        return fail(notRegular(st.st_mode));
    }
    const qint64 limit = InputSizeLimit(kind);
    if (st.st_size > limit) {
        return fail(tooLarge(kind));
    }
    try {
        QByteArray out;
        out.reserve(static_cast<qsizetype>(st.st_size));
        // Read to the end, whatever the size said: a file may grow while it is read, and some report none.
        for (;;) {
            const qsizetype had = out.size();
            const qint64 chunk = std::min<qint64>(kReadChunk, limit + 1 - had);
            out.resize(had + static_cast<qsizetype>(chunk));
            const ssize_t n = ::read(fd, out.data() + had, static_cast<size_t>(chunk));
            if (n < 0) {
                if (errno == EINTR) {
                    out.resize(had);
                    continue;
                }
                return fail(SystemErrorText(errno, QFileDevice::ReadError));
            }
            out.resize(had + n);
            if (n == 0) {
                break;
            }
            if (out.size() > limit) {
                return fail(tooLarge(kind));
            }
        }
        if (bytes) {
            *bytes = std::move(out);
        }
    } catch (const std::bad_alloc&) {
        return fail(SystemErrorText(ENOMEM));
    }
    return true;
}

} // namespace qvx
