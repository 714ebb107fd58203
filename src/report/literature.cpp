// The literature of the conclusion: the list files, the bit mask of the ticked entries and the default selection.
#include "report/literature.h"

#include "case/case_state.h"

#include "platform/input_file.h"
#include "platform/save_file.h"
#include "text/codepage.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace qvx {

namespace {

// Only the position of this line matters when the file is read back, because ParseLiteratureFile
// skips the first two lines without checking them.
const char* const kHeader1 = "Краткое название                  Полное название";

// The second header line is a row of '=' under each header column, extended by 3 × 81 = 243 more
// '='; like the first line, its content is never checked on reading.
QString header2()
{
    return QStringLiteral("================================  ===============================================") +
           QString(3 * 81, u'=');
}

// The lines of a text with CR LF, LF or CR ends; a final line end adds no line.
QStringList splitLines(const QString& text)
{
    QStringList lines;
    QString current;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch == u'\r' || ch == u'\n') {
            lines << current;
            current.clear();
            // A CR directly followed by LF ends one line, not two: "a\r\nb" gives ["a", "b"],
            // while "a\n\nb" gives ["a", "", "b"].
            if (ch == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
                ++i;
            }
            continue;
        }
        current += ch;
    }
    // Text after the last line end is kept as a line; a final line end leaves `current` empty, so
    // no line is added for it.
    if (!current.isEmpty()) {
        lines << current;
    }
    return lines;
}

} // namespace

QString LiteratureFileName(bool ukr)
{
    return ukr ? QStringLiteral("data\\uliterature.txt") : QStringLiteral("data\\literature.txt");
}

QString DefaultSelectionFileName()
{
    return QStringLiteral("DATA\\Savelitra.txt");
}

LiteratureList ParseLiteratureFile(const QByteArray& bytes)
{
    LiteratureList list;
    const QStringList lines = splitLines(fromCp1251(bytes));
    // Starting at 2 skips the two header lines, so a file with fewer than three lines gives an
    // empty list.
    for (qsizetype i = 2; i < lines.size(); ++i) {
        // For a line shorter than 34 characters, left() returns the whole line and mid() returns
        // an empty citation.
        list.Short << lines[i].left(kLiteratureShortWidth);
        list.Full << lines[i].mid(kLiteratureShortWidth);
    }
    return list;
}

QByteArray LiteratureFileBytes(const LiteratureList& list)
{
    QString text = QString::fromUtf8(kHeader1) + QStringLiteral("\r\n") + header2() + QStringLiteral("\r\n");
    // Lists of unequal length are written to the longer one's length; value(i) fills the missing
    // side with an empty string.
    const qsizetype count = std::max(list.Short.size(), list.Full.size());
    for (qsizetype i = 0; i < count; ++i) {
        // A line break inside an entry would split it into two entries on the next reading.
        QString shortName = list.Short.value(i).left(kLiteratureShortWidth);
        QString full = list.Full.value(i);
        for (QString* s : {&shortName, &full}) {
            s->replace(u'\r', u' ');
            s->replace(u'\n', u' ');
        }
        // The short name is already cut to 34 characters, so padding makes the field exactly 34
        // wide and the citation starts at character 35, where ParseLiteratureFile looks for it.
        text += shortName.leftJustified(kLiteratureShortWidth, u' ') + full + QStringLiteral("\r\n");
    }
    return toCp1251(text);
}

LiteratureRead ReadLiteratureFile(const QString& path, LiteratureList* list)
{
    *list = LiteratureList();
    // Existence is checked before reading so the caller can tell a missing file (which gets
    // LiteratureMissingMessage) from an unreadable one.
    if (!QFileInfo::exists(path)) {
        return LiteratureRead::Missing;
    }
    QByteArray bytes;
    if (!ReadInputFile(path, InputKind::Table, &bytes, nullptr)) {
        return LiteratureRead::Unreadable;
    }
    *list = ParseLiteratureFile(bytes);
    return LiteratureRead::Ok;
}

bool WriteLiteratureFile(const QString& path, const LiteratureList& list, QString* error)
{
    return saveFileAtomically(path, LiteratureFileBytes(list), error);
}

QString LiteratureMissingMessage(bool ukr)
{
    // mid(5) drops the five characters "data\", giving "literature.txt" or "uliterature.txt"; the
    // message text adds "data\" back.
    const QString name = LiteratureFileName(ukr).mid(5);
    return QCoreApplication::translate(
               "Literature", "Файл \"data\\%1\" не найден.\rБудете создавать список литературы самостоятельно.")
        .arg(name);
}

QString LiteratureMessageTitle()
{
    return QStringLiteral("Quorvex");
}

QList<bool> TicksOfMask(int mask, int count)
{
    QList<bool> ticks;
    for (int i = 0; i < count; ++i) {
        // Example with count 7: mask 0 ticks entries 0 to 4 only; mask 32 (bit 5) also ticks entry
        // 5; entry 6 needs bit 6.
        ticks << (i < kLiteratureAlwaysTicked || (i < kLiteratureMaskEntries && (mask & (1 << i)) != 0));
    }
    return ticks;
}

int MaskOfTicks(const QList<bool>& ticks)
{
    int mask = 0;
    // Ticks past entry 30 are dropped because the highest bit used, 1 << 30, still fits in an int.
    for (int i = 0; i < ticks.size() && i < kLiteratureMaskEntries; ++i) {
        if (ticks[i]) {
            mask |= 1 << i;
        }
    }
    return mask;
}

int ReadDefaultSelection(const QString& path)
{
    QByteArray bytes;
    if (!ReadInputFile(path, InputKind::Table, &bytes, nullptr)) {
        // A missing or unreadable file gives 0, which SelectionOfSaved turns into mask 1 with the
        // box unticked.
        return 0;
    }
    const QStringList lines = splitLines(fromCp1251(bytes));
    if (lines.isEmpty()) {
        return 0;
    }
    bool ok = false;
    // Blanks around the number are allowed, but a line such as "12abc" fails toInt and gives 0.
    const int value = lines.first().trimmed().toInt(&ok);
    return ok ? value : 0;
}

bool WriteDefaultSelection(const QString& path, int value, QString* error)
{
    return saveFileAtomically(path, QByteArray::number(value) + "\r\n", error);
}

DefaultSelection SelectionOfSaved(int saved)
{
    // Any saved value of zero or below falls back to mask 1, where only bit 0 (entry 0) is set.
    if (saved <= 0) {
        return {1, false};
    }
    return {saved, true};
}

QList<int> ListedLiterature(const CaseState& c)
{
    QList<int> listed;
    for (qsizetype i = 0; i < c.LiteratureFull.size() && i < kLiteratureMaskEntries; ++i) {
        // Mask bits past the end of LiteratureFull are ignored. Entries 2 to 6 are dropped when
        // WithoutExplanations is set, even if they are ticked.
        if ((c.ai_Litra & (1 << i)) != 0 && !(c.Options.WithoutExplanations && i >= 2 && i <= 6)) {
            listed << static_cast<int>(i);
        }
    }
    return listed;
}

CitedSources CitedSourcesOf(const CaseState& c)
{
    CitedSources cited;
    const QList<int> listed = ListedLiterature(c);
    // n is the entry's position among the listed entries, so its number in the conclusion is n +
    // 1. Example: if listed is [0, 1, 7] and entry 7's title contains "Методик", then methodology
    // is 3.
    for (qsizetype n = 0; n < listed.size(); ++n) {
        const QString& title = c.LiteratureFull[listed[n]];
        // The first title matching each source wins; because of the else-if chain, a title taken
        // for one source is not tested for the sources after it.
        if (cited.methodology == 0 && title.contains(QStringLiteral("Методик"))) {
            cited.methodology = static_cast<int>(n + 1);
        } else if (cited.bulletin == 0 && title.contains(QStringLiteral("Tarvelin"))) {
            cited.bulletin = static_cast<int>(n + 1);
        } else if (cited.handbook == 0 &&
                   (title.contains(QStringLiteral("Пособи")) || title.contains(QStringLiteral("Посібник")))) {
            cited.handbook = static_cast<int>(n + 1);
        }
    }
    return cited;
}

} // namespace qvx
