// The dictionary editor "Словарь для перевода на украинский язык": one translation file as editable text.
#include "language/forms/dictionary_editor.h"

#include "platform/run_settings.h"

#include "language/forms/translate_form.h"
#include "platform/input_file.h"
#include "platform/program_paths.h"
#include "platform/save_file.h"
#include "text/codepage.h"
#include "widgets/message_box.h"
#include "widgets/function_keys.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qvx {

// m_ukr is copied once, so later changes to the settings do not affect how this dialog is
// translated.
DictionaryEditor::DictionaryEditor(const QString& programPath, const RunSettings& settings, QWidget* parent)
    : QDialog(parent), m_programPath(programPath), m_ukr(settings.Ukr)
{
    setObjectName(QStringLiteral("frmVocabulary"));
    setWindowTitle(QStringLiteral("Словарь для перевода на украинский язык"));
    resize(640, 480);

    // Reading and saving resolve the same program path separately. The text shown may come from
    // another file than the one OK writes, and the caption shows only the save path.
    m_savePath = ProgramPaths::resolveForWrite(programPath);
    const QString readPath = ProgramPaths::resolveForRead(programPath);

    // The caption carries the path, which no translation file can hold: it is worded here.
    lblPlace = new QLabel(tr("Расположение словаря:") + u' ' + QDir::toNativeSeparators(m_savePath), this);
    lblPlace->setObjectName(QStringLiteral("lblPlace"));
    // Selectable so that the user can copy the path.
    lblPlace->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblFormat = new QLabel(QStringLiteral("Словарь составлен в формате \"русская фраза-украинская фраза\" через знак "
                                          "\"равно\". При переводе украинская фраза заменяет соответствующую русскую"),
                           this);
    lblFormat->setObjectName(QStringLiteral("lblFormat"));
    lblFormat->setWordWrap(true);
    memVocabulary = new QPlainTextEdit(this);
    memVocabulary->setObjectName(QStringLiteral("memVocabulary"));
    memVocabulary->setAccessibleName(tr("Словарь"));
    memVocabulary->setLineWrapMode(QPlainTextEdit::NoWrap);
    leaveWithCtrlTab(memVocabulary);
    // A file that cannot be read leaves the editor empty and shows no message; OK would then write
    // whatever has been typed.
    if (QByteArray bytes; ReadInputFile(readPath, InputKind::Table, &bytes, nullptr)) {
        QString text = fromCp1251(bytes);
        // The editor works with LF line ends; save() turns them back into CRLF.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        memVocabulary->setPlainText(text);
    }

    auto* buttons = new QDialogButtonBox(this);
    btnOk = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel = buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // OK runs save() instead of accepting directly, so the dialog stays open when the text cannot
    // be encoded or written; only a successful write closes it.
    connect(btnOk, &QPushButton::clicked, this, &DictionaryEditor::save);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Enter starts a new line of the dictionary: Ctrl+Enter saves it.
    bindAcceptKey(this, btnOk);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblPlace);
    layout->addWidget(lblFormat);
    layout->addWidget(memVocabulary, 1);
    layout->addWidget(buttons);
}

void DictionaryEditor::showEvent(QShowEvent* event)
{
    // The texts are translated on each showing, and only in Ukrainian mode. The dictionary being
    // edited is left alone, because plainText is among the properties the translation skips.
    TranslateFormIfUkrainian(this, QStringLiteral("DATA\\Vocabulary.lng"), LanguageLoader::lofTrimSpaces, m_ukr);
    QDialog::showEvent(event);
}

void DictionaryEditor::save()
{
    QString text = memVocabulary->toPlainText();
    // Back to CRLF, the form that the constructor and LoadDictionary turn into LF.
    text.replace(u'\n', QStringLiteral("\r\n"));
    // Checked before anything is written, so no character is replaced on its way into the file;
    // the user stays in the editor to correct the text.
    if (!isCp1251Encodable(text)) {
        MessageBoxes::error(this, QStringLiteral("Словарь"),
                            QStringLiteral("Словарь содержит символы, которых нет в кодировке Windows-1251. "
                                           "Исправьте их и сохраните снова."));
        return;
    }
    QString error;
    // On failure the message the save produced is shown, and the dialog stays open with the text
    // as typed.
    if (!saveFileAtomically(m_savePath, toCp1251(text), &error)) {
        MessageBoxes::error(this, tr("Словарь"), error);
        return;
    }
    accept();
}

} // namespace qvx
