// "Проверить орфографию": the dialog that walks through the unknown words of the conclusion, and the words of the
// other language, one by one.
#include "editor/forms/spelling_dialog.h"

#include "editor/forms/document_editor.h"
#include "widgets/message_box.h"
#include "widgets/caption_name.h"
#include "widgets/theme_colours.h"
#include "widgets/form_widgets.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

namespace qvx {

namespace {

// How much of the paragraph the dialog shows on either side of the word.
constexpr int kContextChars = 90;

} // namespace

// The editor is passed as the QDialog parent, so the dialog and every widget created below with
// `this` as parent belong to Qt's object tree; the checker pointer is only stored, and every later
// search, suggestion and dictionary change goes through it.
SpellingDialog::SpellingDialog(DocumentEditor* editor, SpellChecker* checker)
    : QDialog(editor), m_editor(editor), m_checker(checker)
{
    setObjectName(QStringLiteral("frmSpelling"));
    setWindowTitle(tr("Проверить орфографию"));

    lblNotFound = new QLabel(tr("Нет в словаре:"), this);
    lblNotFound->setObjectName(QStringLiteral("lblNotFound"));
    edtContext = new QTextEdit(this);
    edtContext->setObjectName(QStringLiteral("edtContext"));
    lblNotFound->setBuddy(edtContext);
    edtContext->setReadOnly(true);
    edtContext->setTabChangesFocus(true);
    // The height fits four lines of the context font plus a fixed 12-pixel margin, so the
    // paragraph excerpt keeps the same size when the window is resized.
    edtContext->setFixedHeight(edtContext->fontMetrics().lineSpacing() * 4 + 12);
    lblReplacement = new QLabel(tr("Заменить на:"), this);
    lblReplacement->setObjectName(QStringLiteral("lblReplacement"));
    edtReplacement = new QLineEdit(this);
    edtReplacement->setObjectName(QStringLiteral("edtReplacement"));
    lblReplacement->setBuddy(edtReplacement);
    lblSuggestions = new QLabel(tr("Варианты:"), this);
    lblSuggestions->setObjectName(QStringLiteral("lblSuggestions"));
    lbxSuggestions = new QListWidget(this);
    lbxSuggestions->setObjectName(QStringLiteral("lbxSuggestions"));
    CaptionName::follow(lbxSuggestions, {lblSuggestions});

    // Every action button has autoDefault turned off, so Enter in the replacement field presses
    // the one default button set below and not whichever button last had focus.
    auto button = [this](const QString& name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        return b;
    };
    btnReplace = button(QStringLiteral("btnReplace"), tr("Заменить"));
    btnReplaceAll = button(QStringLiteral("btnReplaceAll"), tr("Заменить все"));
    btnSkip = button(QStringLiteral("btnSkip"), tr("Пропустить"));
    btnSkipAll = button(QStringLiteral("btnSkipAll"), tr("Пропустить все"));
    btnAdd = button(QStringLiteral("btnAdd"), tr("Добавить в словарь"));
    btnClose = button(QStringLiteral("btnClose"), tr("Закрыть"));
    // Enter therefore replaces the current word with the text in the replacement field.
    btnReplace->setDefault(true);

    connect(btnReplace, &QPushButton::clicked, this, &SpellingDialog::replaceCurrent);
    connect(btnReplaceAll, &QPushButton::clicked, this, &SpellingDialog::replaceAll);
    connect(btnSkip, &QPushButton::clicked, this, &SpellingDialog::skip);
    connect(btnSkipAll, &QPushButton::clicked, this, &SpellingDialog::skipAll);
    connect(btnAdd, &QPushButton::clicked, this, &SpellingDialog::addToDictionary);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    // Choosing a suggestion copies it into the replacement field; an empty text, which the signal
    // can carry when the list is cleared, leaves the field as it is.
    connect(lbxSuggestions, &QListWidget::currentTextChanged, edtReplacement, [this](const QString& text) {
        if (!text.isEmpty()) {
            edtReplacement->setText(text);
        }
    });
    // The first click of a double click has already made the item current, so the connection above
    // has put its text in the field before replaceCurrent reads it.
    connect(lbxSuggestions, &QListWidget::itemDoubleClicked, this, &SpellingDialog::replaceCurrent);

    auto* grid = new QGridLayout(this);
    grid->addWidget(lblNotFound, 0, 0, 1, 2);
    grid->addWidget(edtContext, 1, 0);
    auto* wordButtons = new QVBoxLayout;
    wordButtons->addWidget(btnSkip);
    wordButtons->addWidget(btnSkipAll);
    wordButtons->addWidget(btnAdd);
    wordButtons->addStretch(1);
    grid->addLayout(wordButtons, 1, 1);
    grid->addWidget(lblReplacement, 2, 0, 1, 2);
    grid->addWidget(edtReplacement, 3, 0);
    grid->addWidget(lblSuggestions, 4, 0);
    grid->addWidget(lbxSuggestions, 5, 0);
    auto* replaceButtons = new QVBoxLayout;
    replaceButtons->addWidget(btnReplace);
    replaceButtons->addWidget(btnReplaceAll);
    replaceButtons->addStretch(1);
    replaceButtons->addWidget(btnClose);
    // The replace column spans rows 3 to 5, beside the field, the suggestions label and the list,
    // and the stretch pushes Close to its bottom.
    grid->addLayout(replaceButtons, 3, 1, 3, 1);
    grid->setColumnStretch(0, 1);
    // As the window reads: the word found and its buttons beside it, then the replacement and its buttons.
    forms::tabOrder(
        {edtContext, btnSkip, btnSkipAll, btnAdd, edtReplacement, lbxSuggestions, btnReplace, btnReplaceAll, btnClose});
    resize(560, 380);
}

// The counter is reset here because finish() uses it to choose between the two closing messages.
void SpellingDialog::start()
{
    m_found = 0;
    findNext(0);
}

void SpellingDialog::findNext(int from)
{
    // The first word of the other language may have to wait for that language's dictionary.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // m_current is overwritten on every search, so an empty result both ends the walk and makes
    // hasWord() false for the caller.
    m_current = nextUnknownWord(*m_editor->document(), *m_checker, from);
    QApplication::restoreOverrideCursor();
    if (!m_current) {
        finish();
        return;
    }
    // The count includes words that are later skipped, so finish() reports that nothing was found
    // only when the very first search failed.
    ++m_found;
    showCurrent();
}

void SpellingDialog::showCurrent()
{
    const UnknownWord& w = *m_current;
    // position and length are absolute document offsets, and selecting that span shows the word in
    // place in the editor.
    QTextCursor selection(m_editor->document());
    selection.setPosition(w.position);
    selection.setPosition(w.position + w.length, QTextCursor::KeepAnchor);
    m_editor->setTextCursor(selection);
    m_editor->ensureCursorVisible();

    // The label gives the paragraph number in both cases; for a word of the other language it adds
    // the checker's note in place of the plain dictionary message.
    lblNotFound->setText(
        w.verdict == SpellVerdict::OtherLanguage
            ? tr("Слово другого языка (абзац %1): %2").arg(w.paragraph).arg(m_checker->otherLanguageNote())
            : tr("Нет в словаре (абзац %1):").arg(w.paragraph));
    const QTextBlock block = m_editor->document()->findBlock(w.position);
    const QString text = block.text();
    // at is the word's offset inside its block. With at = 200, a word length of 6 and a
    // 250-character block, from = 110 and to = min(250, 296) = 250, so the excerpt starts with an
    // ellipsis and ends without one.
    const int at = w.position - block.position();
    const int from = qMax(0, at - kContextChars);
    const int to = qMin(int(text.size()), at + w.length + kContextChars);
    QString html = from > 0 ? QStringLiteral("…") : QString();
    // Each part is HTML-escaped on its own before only the word is wrapped in bold and the warning
    // colour, so a "<" or "&" in the paragraph appears as text and is not read as markup.
    html += text.mid(from, at - from).toHtmlEscaped();
    html += QStringLiteral("<b><font color=\"%1\">%2</font></b>")
                .arg(WarningColour(palette()).name(), text.mid(at, w.length).toHtmlEscaped());
    html += text.mid(at + w.length, to - at - w.length).toHtmlEscaped();
    if (to < text.size()) {
        html += QStringLiteral("…");
    }
    edtContext->setHtml(html);

    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QStringList corrections = m_checker->suggestions(w.word);
    QApplication::restoreOverrideCursor();
    lbxSuggestions->clear();
    lbxSuggestions->addItems(corrections);
    // When there are no suggestions, the field starts with the word exactly as it appears in the
    // document, so Replace with an untouched field writes back the same characters.
    edtReplacement->setText(corrections.isEmpty() ? text.mid(at, w.length) : corrections.first());
    if (!corrections.isEmpty()) {
        lbxSuggestions->setCurrentRow(0);
    }
    btnReplace->setEnabled(true);
    btnReplaceAll->setEnabled(true);
    // Focus and select-all let the user type a correction straight over the proposed one.
    edtReplacement->setFocus();
    edtReplacement->selectAll();
}

void SpellingDialog::finish()
{
    const QString message = m_found == 0 ? tr("Слов с ошибками не найдено.") : tr("Проверка орфографии завершена.");
    MessageBoxes::information(this, tr("Орфография"), message);
    // finish() can run inside start() before the dialog is shown; accept() is called only when the
    // dialog is on screen.
    if (isVisible()) {
        accept();
    }
}

void SpellingDialog::replaceCurrent()
{
    if (!m_current) {
        return;
    }
    const QString replacement = edtReplacement->text();
    // The word is copied because findNext overwrites m_current.
    const UnknownWord w = *m_current;
    const bool replaced = m_editor->replaceWord(w.position, w.length, replacement);
    // The search resumes right after the word as it now stands. For a 4-character word at 40
    // replaced by 6 characters it resumes at 46; if the replacement is refused it resumes at 44.
    findNext(w.position + (replaced ? int(replacement.size()) : w.length));
}

void SpellingDialog::replaceAll()
{
    if (!m_current) {
        return;
    }
    const QString replacement = edtReplacement->text();
    const UnknownWord current = *m_current;
    // Every occurrence of the word in the document, from the last one up, so that the places found stay right.
    QList<QPair<int, int>> places;
    for (QTextBlock b = m_editor->document()->begin(); b.isValid(); b = b.next()) {
        // The comparison is exact, case-sensitive QString equality on the words checkedWords
        // yields, so other spellings of the word are not collected.
        for (const SpellWord& w : checkedWords(b.text())) {
            if (w.text == current.word) {
                // Adding the block's position to the word's offset inside the block gives an
                // absolute document position.
                places.append({b.position() + w.position, w.length});
            }
        }
    }
    int shift = 0; // how far the current word moved by the replacements before it
    bool currentReplaced = false;
    QTextCursor edit(m_editor->document());
    // All the replacements are made inside one edit block on the document, so a single undo takes
    // them all back together.
    edit.beginEditBlock();
    for (auto it = places.crbegin(); it != places.crend(); ++it) {
        if (!m_editor->replaceWord(it->first, it->second, replacement)) {
            continue;
        }
        // Only replacements before the current word move it. Two earlier 4-character matches
        // replaced by 6 characters each give shift = 4.
        if (it->first < current.position) {
            shift += int(replacement.size()) - it->second;
        } else if (it->first == current.position) {
            currentReplaced = true;
        }
    }
    edit.endEditBlock();
    // For a current word at 100 with length 4 and the shift of 4 above, replacing the word itself
    // resumes the search at 100 + 4 + 6 = 110.
    findNext(current.position + shift + (currentReplaced ? int(replacement.size()) : current.length));
}

void SpellingDialog::skip()
{
    if (m_current) {
        // Nothing is recorded here, so the same word is stopped at again where it next appears.
        findNext(m_current->position + m_current->length);
    }
}

void SpellingDialog::skipAll()
{
    if (m_current) {
        // The word is handed to the checker before the next search, so that search already goes
        // through the checker with the word included.
        m_checker->ignoreAll(m_current->word);
        findNext(m_current->position + m_current->length);
    }
}

void SpellingDialog::addToDictionary()
{
    if (!m_current) {
        return;
    }
    QString error;
    // A failure is reported, but the walk still moves past the word.
    if (!m_checker->addToDictionary(m_current->word, &error)) {
        MessageBoxes::error(this, tr("Орфография"), error);
    }
    findNext(m_current->position + m_current->length);
}

} // namespace qvx
