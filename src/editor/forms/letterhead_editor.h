// The letterhead editor "Шапка для отчета": the block that heads every conclusion, edited inside the program and
// saved into the user's copy of "data\data.dat".
#pragma once

#include "document/style_catalogue.h"

#include <QByteArray>
#include <QDialog>
#include <QPointer>
#include <QTextDocument>

class QPushButton;

namespace qvx {

class DocumentEditor;
class FormatToolbar;
struct RunSettings;

class LetterheadEditor : public QDialog {
    Q_OBJECT

public:
    // Shows the letterhead given (the "Hut" stream's RTF; empty for none).
    LetterheadEditor(const QByteArray& letterhead, const RunSettings& settings, QWidget* parent = nullptr);

    // "Сохранить": the letterhead into "data\data.dat" of the user's data folder; false (told) when it fails.
    bool save();
    // "Из файла…" and "В файл…": an RTF file through the file dialog.
    void loadFromFile();
    void saveToFile();
    // "Исходная": the letterhead the program came with.
    void original();
    // Whether the letterhead changed since it was opened, loaded or saved.
    bool isChanged() const;
    // The letterhead as it would be saved.
    QByteArray rtf() const;

public slots:
    // "Выйти" and Esc: asks about a changed letterhead.
    void reject() override;

private:
    bool showLetterhead(const QByteArray& rtf);

    StyleCatalogue m_catalogue = StyleCatalogue::defaults();
    QPointer<QTextDocument> m_document;
    const RunSettings& m_settings;
    FormatToolbar* m_format = nullptr;
    bool m_ukr;

    DocumentEditor* editor = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnFromFile = nullptr;
    QPushButton* btnToFile = nullptr;
    QPushButton* btnOriginal = nullptr;
    QPushButton* btnExit = nullptr;
};

// "Шапка": reads the letterhead of "data\data.dat" (the user's copy first) and opens the editor; an unreadable
// file gives a message and no editor (saving would lose the institution and the experts).
void OpenLetterheadEditor(QWidget* parent, const RunSettings& settings);

} // namespace qvx
