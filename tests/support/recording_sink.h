// A document sink that writes one text line per operation: the log the report builder's golden files compare.
#pragma once

#include "document/document_sink.h"

#include <QStringList>

namespace qvx {

// Each call adds one line: the operation's name and its arguments separated by blanks; texts in double quotes
// with \\, \", \r, \n, \t and other control characters escaped (\xHH), style indices as numbers ("C" for
// `Continue`), table ids as "#n". Paths under the program folder or the user's data folder are written relative to
// "<program>" or "<user>", so the log does not depend on the machine. The sink holds no document: LoadHeader and
// LoadTemplate succeed when given something, FindNext finds what setFindResults says.
class RecordingSink : public DocumentSink {
public:
    const QStringList& lines() const { return m_lines; }
    // The lines joined with "\n", ending with "\n".
    QString log() const;
    void clearLog() { m_lines.clear(); }
    // The answers of the next FindNext calls (false once they are used up).
    void setFindResults(const QList<bool>& results) { m_findResults = results; }

    void Clear() override;
    bool LoadHeader(const QByteArray& stream) override;
    void AddItem(const QString& text, int textStyle, int paraStyle) override;
    void AddPageBreak() override;
    void AddPicture(const QByteArray& bytes, double width, double height, int paraStyle) override;
    TableId CreateTable(int rows, int cols) override;
    void CellClear(TableId table, int row, int col) override;
    void CellAdd(TableId table, int row, int col, const QString& text, int textStyle, int paraStyle) override;
    void CellAddPicture(TableId table, int row, int col, const QByteArray& bytes, double width, double height,
                        int paraStyle) override;
    void MergeCells(TableId table, int topRow, int leftCol, int colSpan, int rowSpan) override;
    void SetTableWidthPercent(TableId table, int percent) override;
    void SetCellWidthPercent(TableId table, int row, int col, int percent) override;
    void SetCellWidth(TableId table, int row, int col, int pixels) override;
    void SetRowCount(TableId table, int rows) override;
    void HideTableBorders(TableId table) override;
    void InsertTable(const QString& name, TableId table) override;
    void ReplaceMarker(const QString& name, const QString& text) override;
    bool SaveStyles(const QString& path, const QString& section) override;
    bool LoadStyles(const QString& path, const QString& section) override;
    bool LoadTemplate(const QString& path) override;
    bool FindNext(const QString& text) override;
    void CaretToStart() override;
    void InsertTableAtCaret(const QString& name, TableId table) override;

    // The quoted, escaped form of a text as the log writes it.
    static QString quoted(const QString& text);

private:
    void add(const QString& line) { m_lines << line; }

    QStringList m_lines;
    QList<bool> m_findResults;
    int m_nextTable = 1;
};

} // namespace qvx
