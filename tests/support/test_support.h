// Shared helpers of the test suites: the test-data folder, temporary program roots, deterministic data, the
// command-line tool run as a process.
#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace qvx::test {

// Whether this run must have its peer programs (lhasa, jlha, LibreOffice): scripts/test installs them and sets
// QVX_REQUIRE_PEERS, so there a missing peer is a failure; a developer's bare ctest run skips such a check.
bool peersRequired();

// Puts the C library's numbers back into the environment's locale after the program's start-up has set "C", so
// that a suite run under the users' locale sees any number written or read through the C library. False when
// the environment asks for uk_UA or ru_RU and the decimal point did not become ",".
bool restoreEnvironmentNumbers();

// tests/data of the source tree (QVX_TEST_DATA, set by ctest).
QString testDataDir();
// The built program folder with its packed data (QVX_PROGRAM_DIR, set by ctest).
QString programDir();
// The demo program folder of a language: the built one (Russian), or its Ukrainian copy packed beside the test data.
QString demoProgramDir(bool ukrainian);
// The dictionary of the packed Ukrainian program folder ($QVX_BUILT_TEST_DATA/ukr); empty when it cannot be read.
QStringList ukrainianDictionary();
// Points the program's folders at the demo program of that language, with `userDir` as the user's folder, as a run
// in that language starts.
void useDemoProgram(bool ukrainian, const QString& userDir);
// The built quorvex-cli (QVX_CLI, set by ctest).
QString cliPath();
// The sample cases of the program folder's ARC (*.exp), by name; and how many the reference data's manifest packs
// there (its "case ARC/" lines), for a loop over them to check that it found them all.
QStringList sampleCases();
int packedSampleCaseCount();

// One run of quorvex-cli: its exit code (-1 when it crashed or did not end), what it wrote to stdout and stderr.
struct CliRun {
    int code = -1;
    QString out;
    QString err;
    // The lines of out and err that are not empty.
    QStringList outLines() const;
    QStringList errLines() const;
};

// Runs quorvex-cli (or the copy at `program`) with `args` in `environment` and waits for it to end (five minutes
// at most: a run that takes longer is ended and counts as not ended).
CliRun runCli(const QStringList& args,
              const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
              const QString& program = QString());
// The test's environment with the user's data folder (XDG_DATA_HOME) at `dataHome`: the tool finds no user's
// copies of its settings, rates or keys but those a test puts there.
QProcessEnvironment cliEnvironment(const QString& dataHome);

// The language of the program's own messages while it lives, as start-up sets it for a run (SetLanguage):
// Ukrainian when ukr, Russian again when it ends. A test of Ukrainian messages holds one.
class MessageLanguage {
public:
    explicit MessageLanguage(bool ukr);
    ~MessageLanguage();
    MessageLanguage(const MessageLanguage&) = delete;
    MessageLanguage& operator=(const MessageLanguage&) = delete;
};

// Deterministic pseudo-random bytes.
QByteArray randomBytes(qsizetype size, quint32 seed);
// Deterministic Russian-like prose in Windows-1251 with CR LF line ends, about `size` bytes.
QByteArray cp1251Text(qsizetype size, quint32 seed);

// A one-file LHA archive (level-0 header, method "-lh5-") around an lh5 stream, with the CRC-16 of `original`,
// for Debian's lhasa to decode.
QByteArray lhaArchive(const QByteArray& name, const QByteArray& packed, const QByteArray& original);
// The same with the original size and CRC given (when the original is not known yet).
QByteArray lhaArchive(const QByteArray& name, const QByteArray& packed, quint32 originalSize, quint16 crc);
// LHA's CRC-16 (CRC-16/ARC).
quint16 lhaCrc16(const QByteArray& data);

// Whole-file helpers for fixtures.
QByteArray readFile(const QString& path);
void writeFile(const QString& path, const QByteArray& bytes);

} // namespace qvx::test

// Ends the current test when a peer program is missing: a failure when the run requires its peers, else a skip.
#define QVX_PEER_MISSING(message)                                                                                      \
    do {                                                                                                               \
        if (qvx::test::peersRequired()) {                                                                              \
            QFAIL(message " (scripts/test installs it)");                                                              \
        }                                                                                                              \
        QSKIP(message);                                                                                                \
    } while (false)
