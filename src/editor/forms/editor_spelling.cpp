// The editor's spelling: the dictionary of its language read in the background, the underline of unknown words,
// the menu of an underlined word and "Проверить орфографию".
#include "editor/forms/editor_spelling.h"

#include "document/spell_checker.h"
#include "document/spell_dictionaries.h"
#include "document/spell_document.h"
#include "editor/forms/document_editor.h"
#include "editor/forms/spell_highlighter.h"
#include "editor/forms/spelling_dialog.h"
#include "widgets/message_box.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTextCursor>

namespace qvx {

EditorSpelling::EditorSpelling(DocumentEditor* editor)
    : QObject(editor), m_editor(editor), m_highlighter(new SpellHighlighter(editor))
{
    // The underline follows the editor to every document it shows.
    connect(editor, &DocumentEditor::documentShown, this, [this] {
        if (m_highlighter->document() != m_editor->document()) {
            m_highlighter->setDocument(m_editor->document());
        }
    });
}

EditorSpelling::~EditorSpelling() = default;

void EditorSpelling::languageChanged()
{
    // The checker judges by its own language's dictionary: a new one in the new language.
    if (m_checker) {
        m_highlighter->setChecker(nullptr);
        m_checker.reset();
        if (SpellDictionaries::shared().isLoaded(m_editor->ukrainian())) {
            takeDictionary();
        } else {
            startLoad();
        }
    }
}

void EditorSpelling::setUnderline(bool on)
{
    m_underline = on;
    if (!on) {
        m_highlighter->setChecker(nullptr);
        return;
    }
    if (m_checker) {
        m_highlighter->setChecker(m_checker.get());
    } else {
        startLoad();
    }
}

void EditorSpelling::startLoad()
{
    if (m_load) {
        return;
    }
    // The dictionary is read on a thread of its own, which the program does not wait for when it ends; the
    // watcher (gone with the editor) tells this thread when it is there.
    m_load = new QFutureWatcher<void>(this);
    connect(m_load, &QFutureWatcherBase::finished, this, &EditorSpelling::loaded);
    m_load->setFuture(SpellDictionaries::shared().loadInBackground(m_editor->ukrainian()));
}

void EditorSpelling::loaded()
{
    if (!m_load) {
        return;
    }
    m_load->deleteLater();
    m_load = nullptr;
    if (m_checker) {
        return;
    }
    // The editor's language may have changed while a dictionary was read: the main thread never waits for one.
    const bool ukr = m_editor->ukrainian();
    if (!SpellDictionaries::shared().isLoaded(ukr) && !SpellDictionaries::shared().loadInBackground(ukr).isFinished()) {
        startLoad();
        return;
    }
    takeDictionary();
}

void EditorSpelling::takeDictionary()
{
    SpellDictionaries& dictionaries = SpellDictionaries::shared();
    const bool ukr = m_editor->ukrainian();
    QString error;
    if (!dictionaries.load(ukr, &error)) {
        m_error = error;
        emit unavailable(error);
        return;
    }
    m_error.clear();
    m_checker = std::make_unique<SpellChecker>(dictionaries, ukr);
    if (m_underline) {
        m_highlighter->setChecker(m_checker.get());
    }
    emit ready();
    // A word list that cannot be read counts as empty: the user hears why their words are underlined.
    if (!m_checker->listError().isEmpty()) {
        MessageBoxes::warning(m_editor, tr("Орфография"), m_checker->listError());
    }
}

SpellChecker* EditorSpelling::checker(bool wait)
{
    if (m_checker || !wait) {
        return m_checker.get();
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (m_load) {
        m_load->deleteLater();
        m_load = nullptr;
    }
    takeDictionary();
    QApplication::restoreOverrideCursor();
    return m_checker.get();
}

QMenu* EditorSpelling::createMenu(int position, QWidget* parent)
{
    if (!m_underline || !m_checker) {
        return nullptr;
    }
    const std::optional<UnknownWord> word = m_highlighter->unknownWordAt(position);
    if (!word) {
        return nullptr;
    }
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("pmSpelling"));
    if (word->verdict == SpellVerdict::OtherLanguage) {
        QAction* note = menu->addAction(m_checker->otherLanguageNote());
        note->setObjectName(QStringLiteral("miOtherLanguage"));
        note->setEnabled(false);
        menu->addSeparator();
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QStringList corrections = m_checker->suggestions(word->word);
    QApplication::restoreOverrideCursor();
    DocumentEditor* editor = m_editor;
    for (const QString& correction : corrections) {
        QAction* a = menu->addAction(correction);
        a->setObjectName(QStringLiteral("miCorrection"));
        QFont bold = a->font();
        bold.setBold(true);
        a->setFont(bold);
        connect(a, &QAction::triggered, editor, [editor, w = *word, correction] {
            if (editor->replaceWord(w.position, w.length, correction)) {
                QTextCursor c = editor->textCursor();
                c.setPosition(w.position + int(correction.size()));
                editor->setTextCursor(c);
            }
        });
    }
    if (corrections.isEmpty()) {
        menu->addAction(tr("Нет вариантов"))->setEnabled(false);
    }
    menu->addSeparator();
    QAction* add = menu->addAction(tr("Добавить в словарь"));
    add->setObjectName(QStringLiteral("miAddToDictionary"));
    connect(add, &QAction::triggered, this, [this, text = word->word] {
        QString error;
        if (!m_checker->addToDictionary(text, &error)) {
            MessageBoxes::error(m_editor, m_editor->problemTitle(), error);
        }
        m_highlighter->recheck();
    });
    QAction* ignore = menu->addAction(tr("Пропустить все"));
    ignore->setObjectName(QStringLiteral("miIgnoreAll"));
    connect(ignore, &QAction::triggered, this, [this, text = word->word] {
        m_checker->ignoreAll(text);
        m_highlighter->recheck();
    });
    menu->addSeparator();
    m_editor->addStandardMenuItems(menu);
    return menu;
}

void EditorSpelling::check()
{
    SpellChecker* spellChecker = checker(true);
    if (!spellChecker) {
        MessageBoxes::warning(m_editor, tr("Орфография"), tr("Проверка орфографии недоступна. %1").arg(m_error));
        return;
    }
    SpellingDialog dialog(m_editor, spellChecker);
    dialog.start();
    if (dialog.hasWord()) {
        dialog.exec();
    }
    m_highlighter->recheck();
}

} // namespace qvx
