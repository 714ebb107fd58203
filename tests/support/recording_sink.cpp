// A document sink that writes one text line per operation, for the golden tests of the report builder.
#include "support/recording_sink.h"

#include "platform/program_paths.h"

#include <QCryptographicHash>
#include <QDir>

namespace qvx {

namespace {

// `Continue` is written as "C" so it cannot be mistaken for a real style index; any other index is
// written in decimal, e.g. 3 gives "3".
QString style(int index)
{
    return index == DocumentSink::Continue ? QStringLiteral("C") : QString::number(index);
}

// A picture by its size and the start of its SHA-1.
QString picture(const QByteArray& bytes)
{
    // Only the first 12 hex digits of the SHA-1 are kept, so the line stays short but still
    // changes when any byte of the picture changes; 1024 bytes gives "1024 bytes sha1 " followed
    // by those twelve digits.
    const QByteArray hash = QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex().left(12);
    return QStringLiteral("%1 bytes sha1 %2").arg(bytes.size()).arg(QString::fromLatin1(hash));
}

// A size in document pixels, to two decimals.
QString size(double pixels)
{
    // A fixed two decimals keeps golden lines stable whatever the value: 12.345 gives "12.35" and
    // 10 gives "10.00".
    return QString::number(pixels, 'f', 2);
}

QString table(DocumentSink::TableId id)
{
    // Table id 3 is written as "#3", the same form CreateTable logs, so later operations can be
    // matched to their table.
    return QStringLiteral("#%1").arg(id);
}

// A path with the program's roots replaced by "<program>" and "<user>", separators as "/".
QString path(const QString& path)
{
    // Separators are normalised on both the path and the roots before comparing, so a path with
    // backslashes still matches its root.
    QString p = QDir::fromNativeSeparators(path);
    // The first root that matches wins, so a path lying under both roots is written with "<user>".
    const std::pair<QString, QString> roots[] = {
        {QDir::fromNativeSeparators(ProgramPaths::userDataDir()), QStringLiteral("<user>")},
        {QDir::fromNativeSeparators(ProgramPaths::programDir()), QStringLiteral("<program>")},
    };
    for (const auto& [root, name] : roots) {
        // The root must be followed by '/', so root "/opt/q" does not match "/opt/q2/a"; an empty
        // root is skipped, and the root itself with nothing after it is left as it is.
        if (!root.isEmpty() && p.startsWith(root + u'/')) {
            // `mid` keeps the leading slash: root "/opt/q" and path "/opt/q/tpl/a.dot" give
            // "<program>/tpl/a.dot".
            return name + p.mid(root.size());
        }
    }
    // A path outside both roots keeps its full text, with only its separators changed.
    return p;
}

} // namespace

QString RecordingSink::quoted(const QString& text)
{
    QString q = QStringLiteral("\"");
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'\\':
            q += QStringLiteral("\\\\");
            break;
        case u'"':
            q += QStringLiteral("\\\"");
            break;
        case u'\r':
            q += QStringLiteral("\\r");
            break;
        case u'\n':
            q += QStringLiteral("\\n");
            break;
        case u'\t':
            q += QStringLiteral("\\t");
            break;
        default:
            // Other characters below 0x20, and DEL, become "\x" plus two lowercase hex digits
            // (U+0001 gives "\x01"); characters from 0x80 up are copied unchanged.
            if (c.unicode() < 0x20 || c.unicode() == 0x7f) {
                q += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
            } else {
                q += c;
            }
        }
    }
    return q + u'"';
}

QString RecordingSink::log() const
{
    // An empty log gives an empty string rather than a lone "\n"; the lines "A" and "B" give
    // "A\nB\n".
    return m_lines.isEmpty() ? QString() : m_lines.join(u'\n') + u'\n';
}

void RecordingSink::Clear()
{
    add(QStringLiteral("Clear"));
}

bool RecordingSink::LoadHeader(const QByteArray& stream)
{
    const QByteArray hash = QCryptographicHash::hash(stream, QCryptographicHash::Sha1).toHex().left(12);
    add(QStringLiteral("LoadHeader %1 bytes sha1 %2").arg(stream.size()).arg(QString::fromLatin1(hash)));
    // Any non-empty stream counts as a loaded header, since the sink keeps no document to parse.
    return !stream.isEmpty();
}

void RecordingSink::AddItem(const QString& text, int textStyle, int paraStyle)
{
    add(QStringLiteral("AddItem %1 %2 %3").arg(quoted(text), style(textStyle), style(paraStyle)));
}

void RecordingSink::AddPageBreak()
{
    add(QStringLiteral("AddPageBreak"));
}

void RecordingSink::AddPicture(const QByteArray& bytes, double width, double height, int paraStyle)
{
    add(QStringLiteral("AddPicture %1 %2 %3 %4").arg(picture(bytes), size(width), size(height), style(paraStyle)));
}

void RecordingSink::CellAddPicture(TableId t, int row, int col, const QByteArray& bytes, double width, double height,
                                   int paraStyle)
{
    add(QStringLiteral("CellAddPicture %1 %2 %3 %4 %5 %6 %7")
            .arg(table(t))
            .arg(row)
            .arg(col)
            .arg(picture(bytes), size(width), size(height), style(paraStyle)));
}

DocumentSink::TableId RecordingSink::CreateTable(int rows, int cols)
{
    // Ids start at 1 and grow for the sink's whole life; clearLog does not reset them, so the
    // first table is "#1".
    const TableId id = m_nextTable++;
    add(QStringLiteral("CreateTable %1 %2 -> %3").arg(rows).arg(cols).arg(table(id)));
    return id;
}

void RecordingSink::CellClear(TableId t, int row, int col)
{
    add(QStringLiteral("CellClear %1 %2 %3").arg(table(t)).arg(row).arg(col));
}

void RecordingSink::CellAdd(TableId t, int row, int col, const QString& text, int textStyle, int paraStyle)
{
    add(QStringLiteral("CellAdd %1 %2 %3 %4 %5 %6")
            .arg(table(t))
            .arg(row)
            .arg(col)
            .arg(quoted(text), style(textStyle), style(paraStyle)));
}

void RecordingSink::MergeCells(TableId t, int topRow, int leftCol, int colSpan, int rowSpan)
{
    add(QStringLiteral("MergeCells %1 %2 %3 %4 %5").arg(table(t)).arg(topRow).arg(leftCol).arg(colSpan).arg(rowSpan));
}

void RecordingSink::SetTableWidthPercent(TableId t, int percent)
{
    add(QStringLiteral("SetTableWidthPercent %1 %2").arg(table(t)).arg(percent));
}

void RecordingSink::SetCellWidthPercent(TableId t, int row, int col, int percent)
{
    add(QStringLiteral("SetCellWidthPercent %1 %2 %3 %4").arg(table(t)).arg(row).arg(col).arg(percent));
}

void RecordingSink::SetCellWidth(TableId t, int row, int col, int pixels)
{
    add(QStringLiteral("SetCellWidth %1 %2 %3 %4").arg(table(t)).arg(row).arg(col).arg(pixels));
}

void RecordingSink::SetRowCount(TableId t, int rows)
{
    add(QStringLiteral("SetRowCount %1 %2").arg(table(t)).arg(rows));
}

void RecordingSink::HideTableBorders(TableId t)
{
    add(QStringLiteral("HideTableBorders %1").arg(table(t)));
}

void RecordingSink::InsertTable(const QString& name, TableId t)
{
    add(QStringLiteral("InsertTable %1 %2").arg(quoted(name), table(t)));
}

void RecordingSink::ReplaceMarker(const QString& name, const QString& text)
{
    add(QStringLiteral("ReplaceMarker %1 %2").arg(quoted(name), quoted(text)));
}

bool RecordingSink::SaveStyles(const QString& p, const QString& section)
{
    add(QStringLiteral("SaveStyles %1 %2").arg(quoted(path(p)), quoted(section)));
    // Saving styles always reports success, since nothing is written.
    return true;
}

bool RecordingSink::LoadStyles(const QString& p, const QString& section)
{
    add(QStringLiteral("LoadStyles %1 %2").arg(quoted(path(p)), quoted(section)));
    // Loading styles always reports success, since nothing is read.
    return true;
}

bool RecordingSink::LoadTemplate(const QString& p)
{
    add(QStringLiteral("LoadTemplate %1").arg(quoted(path(p))));
    // Only an empty path fails; the file itself is never opened.
    return !p.isEmpty();
}

bool RecordingSink::FindNext(const QString& text)
{
    // Each call uses up one queued answer: after setFindResults({true, false}) the calls give
    // true, then false, then false from then on.
    const bool found = !m_findResults.isEmpty() && m_findResults.takeFirst();
    add(QStringLiteral("FindNext %1 -> %2")
            .arg(quoted(text), found ? QStringLiteral("true") : QStringLiteral("false")));
    return found;
}

void RecordingSink::CaretToStart()
{
    add(QStringLiteral("CaretToStart"));
}

void RecordingSink::InsertTableAtCaret(const QString& name, TableId t)
{
    add(QStringLiteral("InsertTableAtCaret %1 %2").arg(quoted(name), table(t)));
}

} // namespace qvx
