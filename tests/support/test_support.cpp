// Shared helpers of the test suites: the test-data folder, temporary program roots, deterministic data, the
// command-line tool run as a process.
#include "support/test_support.h"

#include "language/dictionary.h"
#include "platform/container_keys.h"
#include "platform/language_switch.h"
#include "platform/program_paths.h"
#include "text/codepage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QtTest>

#include <clocale>
#include <cstring>
#include <random>

namespace qvx::test {

// Any non-zero integer counts as required; an unset or non-numeric QVX_REQUIRE_PEERS reads as 0,
// so a bare run skips instead of failing.
bool peersRequired()
{
    return qEnvironmentVariableIntValue("QVX_REQUIRE_PEERS") != 0;
}

bool restoreEnvironmentNumbers()
{
    // The empty locale name makes the C library take LC_NUMERIC from the environment (LC_ALL
    // first). The decimal point is checked only when LC_ALL names uk_UA or ru_RU. Any other value,
    // or none, returns true unchecked. If the asked locale is not installed, setlocale fails, the
    // point stays "." and the result is false.
    std::setlocale(LC_NUMERIC, "");
    const QString asked = qEnvironmentVariable("LC_ALL");
    if (asked.startsWith(QStringLiteral("uk_UA")) || asked.startsWith(QStringLiteral("ru_RU"))) {
        return std::strcmp(std::localeconv()->decimal_point, ",") == 0;
    }
    return true;
}

QString testDataDir()
{
    return qEnvironmentVariable("QVX_TEST_DATA");
}

QString programDir()
{
    return qEnvironmentVariable("QVX_PROGRAM_DIR");
}

QString demoProgramDir(bool ukrainian)
{
    return ukrainian ? qEnvironmentVariable("QVX_BUILT_TEST_DATA") + QStringLiteral("/ukr") : programDir();
}

QStringList ukrainianDictionary()
{
    const QString folder = test::demoProgramDir(true) + QStringLiteral("/data/");
    // The dictionary's key lives in the Ukrainian folder's keys.ini, so the settings file is
    // pointed there only to read the key. It is then put back before anything else runs, so the
    // test keeps the settings file it had.
    const QString previous = ContainerKeys::settingsFile();
    ContainerKeys::setSettingsFile(folder + QStringLiteral("keys.ini"));
    const QString key = ContainerKeys::key(ContainerKey::Dictionary);
    ContainerKeys::setSettingsFile(previous);
    QStringList lines;
    if (!LoadDictionary(folder + QStringLiteral("RusUkr.dat"), key, &lines)) {
        return {};
    }
    return lines;
}

void useDemoProgram(bool ukrainian, const QString& userDir)
{
    ProgramPaths::setRoots(demoProgramDir(ukrainian), userDir);
}

QString cliPath()
{
    return qEnvironmentVariable("QVX_CLI");
}

QStringList sampleCases()
{
    // Only plain files matching *.exp are listed, and by bare name rather than full path.
    return QDir(programDir() + QStringLiteral("/ARC")).entryList({QStringLiteral("*.exp")}, QDir::Files);
}

int packedSampleCaseCount()
{
    // QVX_REFDATA_DIR is pasted onto the literal at compile time. A missing manifest ends the
    // whole run through readFile. A line that ends in "\r" still counts, since only its start is
    // tested.
    const QByteArray manifest = readFile(QStringLiteral(QVX_REFDATA_DIR "/manifest.txt"));
    int count = 0;
    for (const QByteArray& line : manifest.split('\n')) {
        count += line.startsWith("case ARC/") ? 1 : 0;
    }
    return count;
}

QStringList CliRun::outLines() const
{
    // Empty pieces are dropped, including the one after a final newline; lines holding only blanks
    // or "\r" are kept.
    return out.split(u'\n', Qt::SkipEmptyParts);
}

QStringList CliRun::errLines() const
{
    return err.split(u'\n', Qt::SkipEmptyParts);
}

CliRun runCli(const QStringList& args, const QProcessEnvironment& environment, const QString& program)
{
    // The timeout is in milliseconds (300000 is five minutes). waitForFinished also returns false
    // at once when the program cannot start, so a missing tool gives the default run (code -1, no
    // output). After kill(), the second wait lets the process end before the QProcess object is
    // destroyed.
    QProcess p;
    p.setProcessEnvironment(environment);
    p.start(program.isEmpty() ? cliPath() : program, args);
    if (!p.waitForFinished(300000)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

QProcessEnvironment cliEnvironment(const QString& dataHome)
{
    // The whole system environment is copied so PATH and the rest still reach the tool; insert
    // replaces any XDG_DATA_HOME already there.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    return environment;
}

MessageLanguage::MessageLanguage(bool ukr)
{
    // SetLanguage needs an application object. Both checks end the process with qFatal rather than
    // failing one test.
    if (!QCoreApplication::instance()) {
        qFatal("The language of the messages needs an application (QTEST_GUILESS_MAIN, not QTEST_APPLESS_MAIN)");
    }
    if (!SetLanguage(ukr)) {
        qFatal("The Ukrainian translation of the program's messages (:/i18n/quorvex_uk.qm) does not load");
    }
}

MessageLanguage::~MessageLanguage()
{
    // The language always goes back to Russian, whatever was set before this object.
    SetLanguage(false);
}

QByteArray randomBytes(qsizetype size, quint32 seed)
{
    // std::mt19937's sequence is fixed by the C++ standard, so a seed gives the same bytes
    // everywhere; each byte is the low 8 bits of one draw.
    std::mt19937 gen(seed);
    QByteArray out(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i) {
        out[i] = static_cast<char>(gen() & 0xFF);
    }
    return out;
}

QByteArray cp1251Text(qsizetype size, quint32 seed)
{
    // Every word, including "№", is one byte in Windows-1251, so characters and bytes match one to
    // one and left(size) cuts at exactly `size`. Each word adds its length plus one to the line
    // count; past 70 a line ends with CR LF, one time in seven after a period. Otherwise one
    // separator in eleven is ", ". The loop overshoots by the last word and its separator, which
    // the extra 64 reserved characters cover.
    static const QStringList words =
        QString::fromUtf8("автомобиль стоимость рыночная эксперт заключение пробег год выпуска кузов двигатель "
                          "коэффициент бюллетень цена продажи предложения износ комплектация коррозия окраска "
                          "транспортного средства методика товароведческой экспертизы оценки колесных утрата "
                          "товарной стоимости гривен копеек Киев Харьков Днепр Полтава Одесса Львов исследование "
                          "осмотр идентификационный номер VIN 2011 года № 1315/5/1159 от 24.07.2009г. ВАЗ-21099")
            .split(u' ');
    std::mt19937 gen(seed);
    QString text;
    text.reserve(size + 64);
    int inLine = 0;
    while (text.size() < size) {
        const QString& w = words[gen() % words.size()];
        text += w;
        inLine += w.size() + 1;
        if (inLine > 70) {
            text += gen() % 7 == 0 ? QStringLiteral(".\r\n") : QStringLiteral("\r\n");
            inLine = 0;
        } else {
            text += gen() % 11 == 0 ? QStringLiteral(", ") : QStringLiteral(" ");
        }
    }
    return toCp1251(text).left(size);
}

quint16 lhaCrc16(const QByteArray& data)
{
    // This is the reflected form of polynomial 0x8005 (0xA001), starting from 0 with no final xor.
    // Empty data gives 0, and "123456789" gives the catalogue check value 0xBB3D.
    quint16 crc = 0;
    for (char ch : data) {
        crc ^= static_cast<unsigned char>(ch);
        for (int i = 0; i < 8; ++i) {
            crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
        }
    }
    return crc;
}

QByteArray lhaArchive(const QByteArray& name, const QByteArray& packed, const QByteArray& original)
{
    // The cast keeps only the low 32 bits of the original size.
    return lhaArchive(name, packed, static_cast<quint32>(original.size()), lhaCrc16(original));
}

QByteArray lhaArchive(const QByteArray& name, const QByteArray& packed, quint32 originalSize, quint16 crc)
{
    // Numbers are written least significant byte first, as the LHA header stores them.
    auto le32 = [](QByteArray& out, quint32 v) {
        for (int i = 0; i < 4; ++i) {
            out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
        }
    };
    // The header runs: method, packed size, original size, time stamp, attribute, level, name
    // length and name, then the CRC low byte first. For the name "A.TXT" it is 5+4+4+4+1+1+1+5+2 =
    // 27 bytes.
    QByteArray header("-lh5-");
    le32(header, static_cast<quint32>(packed.size()));
    le32(header, originalSize);
    le32(header, 0x3C210000); // 1 January 2010, midnight
    header.append('\x20');    // attribute
    header.append('\0');      // level 0
    header.append(static_cast<char>(name.size()));
    header.append(name);
    header.append(static_cast<char>(crc & 0xFF));
    header.append(static_cast<char>(crc >> 8));
    // The checksum is the byte sum of the header modulo 256; quint8 wraps on its own.
    quint8 sum = 0;
    for (char ch : header) {
        sum = static_cast<quint8>(sum + static_cast<unsigned char>(ch));
    }
    QByteArray archive;
    // The leading size and checksum bytes are not counted in either. The single zero byte after
    // the packed data is a header size of 0, which ends the archive.
    archive.append(static_cast<char>(header.size()));
    archive.append(static_cast<char>(sum));
    archive.append(header);
    archive.append(packed);
    archive.append('\0');
    return archive;
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    // A fixture that cannot be read ends the whole test process rather than one test.
    if (!f.open(QIODevice::ReadOnly)) {
        qFatal("cannot read %s", qPrintable(path));
    }
    return f.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // A short write counts as a failure, just like a failed open.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
        qFatal("cannot write %s", qPrintable(path));
    }
}

} // namespace qvx::test
