// Shared helpers of the test suites: the test-data folder, temporary program roots, deterministic data.
#pragma once

#include <QByteArray>
#include <QString>

namespace qvx::test {

// tests/data of the source tree (QVX_TEST_DATA, set by ctest).
QString testDataDir();
// The built program folder with its packed data (QVX_PROGRAM_DIR, set by ctest).
QString programDir();
// The built quorvex-cli (QVX_CLI, set by ctest).
QString cliPath();

// Deterministic pseudo-random bytes.
QByteArray randomBytes(qsizetype size, quint32 seed);
// Deterministic Russian-like prose in Windows-1251 with CR LF line ends, about `size` bytes.
QByteArray cp1251Text(qsizetype size, quint32 seed);

// Whole-file helpers for fixtures.
QByteArray readFile(const QString& path);
void writeFile(const QString& path, const QByteArray& bytes);

} // namespace qvx::test
