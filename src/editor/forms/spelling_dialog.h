// "Проверить орфографию": the dialog that walks through the unknown words of the conclusion, and the words of the
// other language, one by one.
#pragma once

#include "document/spell_document.h"

#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTextEdit;

namespace qvx {

class DocumentEditor;

// Modal over the editor; each unknown word is selected in the document while the dialog shows it.
class SpellingDialog : public QDialog {
    Q_OBJECT

public:
    // The checker must outlive the dialog.
    SpellingDialog(DocumentEditor* editor, SpellChecker* checker);

    // Looks for the first unknown word from the start of the document; without one it says that nothing was
    // found (hasWord() is then false).
    void start();
    bool hasWord() const { return m_current.has_value(); }
    const std::optional<UnknownWord>& current() const { return m_current; }

private:
    // Shows the first unknown word at or after the position, or ends the walk.
    void findNext(int from);
    void showCurrent();
    void finish();
    void replaceCurrent();
    void replaceAll();
    void skip();
    void skipAll();
    void addToDictionary();

    DocumentEditor* m_editor;
    SpellChecker* m_checker;
    std::optional<UnknownWord> m_current;
    int m_found = 0;

    QLabel* lblNotFound = nullptr;
    QTextEdit* edtContext = nullptr;
    QLabel* lblReplacement = nullptr;
    QLineEdit* edtReplacement = nullptr;
    QLabel* lblSuggestions = nullptr;
    QListWidget* lbxSuggestions = nullptr;
    QPushButton* btnReplace = nullptr;
    QPushButton* btnReplaceAll = nullptr;
    QPushButton* btnSkip = nullptr;
    QPushButton* btnSkipAll = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnClose = nullptr;
};

} // namespace qvx
