// The document sink over a QTextDocument and its style catalogue: what the report builder writes into the editor.
#pragma once

#include "document/document_model.h"
#include "document/document_sink.h"

#include <QTextCursor>

#include <map>

class QTextDocument;

namespace qvx {

// A table inserted without a preferred width takes the whole available width.
class TextDocumentSink : public DocumentSink {
public:
    // Writes into document with the styles of catalogue (both stay the caller's and must outlive the sink).
    TextDocumentSink(QTextDocument* document, StyleCatalogue* catalogue);

    // The language of errorString(): Russian unless set to Ukrainian (the run's language).
    void setUkrainian(bool ukr) { m_ukr = ukr; }
    // Cuts the document from the top-level block at `position` to its end; what is added next follows what stands
    // before it.
    void cutFrom(int position) { m_appender.cutFrom(position); }
    // Why the last LoadHeader, LoadTemplate, SaveStyles or LoadStyles failed, as a sentence for the user.
    QString errorString() const { return m_error; }
    // The caret of FindNext, ReplaceMarker and InsertTableAtCaret.
    QTextCursor caret() const { return m_caret; }
    // A detached table as it stands (nullptr for an unknown id).
    const TableItem* table(TableId id) const;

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

private:
    TableItem* findTable(TableId id);
    CellItem* findCell(TableId id, int row, int col);
    bool loadRtf(const QByteArray& rtf);

    QTextDocument* m_document;
    StyleCatalogue* m_catalogue;
    DocumentAppender m_appender;
    QTextCursor m_caret;
    std::map<TableId, TableItem> m_tables;
    TableId m_nextTable = 1;
    QString m_error;
    bool m_ukr = false;
    bool m_pageBreak = false; // the next paragraph or table starts a page
};

// Splits a text at its line breaks (CR LF, CR, LF, U+2029) into the texts of consecutive paragraphs.
QStringList paragraphTexts(const QString& text);

} // namespace qvx
