// The letterhead editor "Шапка для отчета": the block that heads every conclusion, edited inside the program and
// saved into the user's copy of "data\data.dat".
#include "editor/forms/letterhead_editor.h"

#include "document/rtf_reader.h"
#include "document/rtf_writer.h"
#include "editor/forms/document_editor.h"
#include "editor/forms/format_toolbar.h"
#include "platform/input_file.h"
#include "platform/program_paths.h"
#include "platform/run_settings.h"
#include "platform/save_file.h"
#include "report/letterhead.h"
#include "widgets/file_dialog.h"
#include "widgets/message_box.h"
#include "widgets/function_keys.h"

#include <QCoreApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

namespace qvx {

namespace {

// The same relative name is resolved in three ways below: for reading when opening and saving, for
// writing as the save target, and by plain resolve for "Исходная".
const QString kDataFile = QStringLiteral("data\\data.dat");

} // namespace

// m_settings is a reference kept for the dialog's whole life, so the settings must outlive the
// dialog. OpenLetterheadEditor meets this because its dialog lives only inside that call.
LetterheadEditor::LetterheadEditor(const QByteArray& letterhead, const RunSettings& settings, QWidget* parent)
    : QDialog(parent), m_settings(settings), m_ukr(settings.Ukr)
{
    setObjectName(QStringLiteral("frmLetterhead"));
    setWindowTitle(tr("Шапка для отчета"));

    m_format = new FormatToolbar(FormatToolbar::Layout::Letterhead, m_ukr, this);
    m_format->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The editor gets the address of m_catalogue. showLetterhead assigns a new catalogue into that
    // same member, so the address handed over stays the same while the styles behind it change.
    editor = new DocumentEditor(&m_catalogue, this);
    editor->setObjectName(QStringLiteral("editor"));
    editor->setAccessibleName(tr("Шапка для отчета"));
    editor->setUkrainian(m_ukr);
    // The toolbar is bound before any letterhead document is shown, and bind runs only once per
    // toolbar.
    m_format->bind(editor);

    const auto button = [this](const char* name, const QString& text, const char* icon) {
        auto* b = new QPushButton(QIcon::fromTheme(QString::fromLatin1(icon)), text, this);
        b->setObjectName(QString::fromLatin1(name));
        // No button is auto-default, so Enter reaches the editor as a typed line break instead of
        // pressing a button.
        b->setAutoDefault(false);
        return b;
    };
    btnSave = button("btnSave", tr("Сохранить"), "document-save");
    btnFromFile = button("btnFromFile", tr("Из файла…"), "document-open");
    btnToFile = button("btnToFile", tr("В файл…"), "document-save-as");
    btnOriginal = button("btnOriginal", tr("Исходная"), "edit-undo");
    btnExit = button("btnExit", tr("Выйти"), "window-close");
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnSave, btnFromFile, btnToFile, btnOriginal}) {
        buttons->addWidget(b);
    }
    buttons->addStretch();
    buttons->addWidget(btnExit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_format);
    layout->addWidget(editor, 1);
    layout->addLayout(buttons);
    resize(900, 620);

    connect(btnSave, &QPushButton::clicked, this, &LetterheadEditor::save);
    // Enter is typed into the letterhead: Ctrl+Enter saves it.
    bindAcceptKey(this, btnSave);
    connect(btnFromFile, &QPushButton::clicked, this, &LetterheadEditor::loadFromFile);
    connect(btnToFile, &QPushButton::clicked, this, &LetterheadEditor::saveToFile);
    connect(btnOriginal, &QPushButton::clicked, this, &LetterheadEditor::original);
    connect(btnExit, &QPushButton::clicked, this, &LetterheadEditor::reject);

    // An empty letterhead skips parsing and shows an empty document with the default styles. If
    // the RTF cannot be read, the error is shown and the editor keeps the document it made itself.
    showLetterhead(letterhead);
}

bool LetterheadEditor::showLetterhead(const QByteArray& rtf)
{
    auto* document = new QTextDocument(editor);
    // The RTF is parsed into a fresh default catalogue, and m_catalogue is replaced only after
    // parsing succeeds. A failed load therefore leaves the shown letterhead and its styles
    // untouched.
    StyleCatalogue catalogue = StyleCatalogue::defaults();
    QString error;
    if (!rtf.isEmpty() && !documentFromRtf(rtf, document, &catalogue, RtfStyles::Merge, &error)) {
        delete document;
        MessageBoxes::error(this, windowTitle(), error);
        return false;
    }
    m_catalogue = catalogue;
    // The editor drops only the document it made itself; the one shown before, if ours, goes here.
    QPointer<QTextDocument> previous = m_document;
    editor->setDocument(document);
    m_document = document;
    if (previous) {
        previous->deleteLater();
    }
    // Freshly shown text counts as unchanged. loadFromFile and original set the flag again
    // afterwards, because their text is not yet in "data\data.dat".
    editor->document()->setModified(false);
    return true;
}

QByteArray LetterheadEditor::rtf() const
{
    // Serialises the current document together with the styles of the last letterhead that was
    // shown.
    return documentToRtf(*editor->document(), m_catalogue);
}

bool LetterheadEditor::isChanged() const
{
    return editor->document()->isModified();
}

bool LetterheadEditor::save()
{
    QString error;
    const QString readPath = ProgramPaths::resolveForRead(kDataFile);
    const QString writePath = ProgramPaths::resolveForWrite(kDataFile);
    // The read and write paths are passed separately along with the data key. On failure the error
    // is shown and the modified flag stays set, so reject() will still ask about unsaved changes.
    if (!ReplaceLetterhead(readPath, writePath, m_settings.Keys.data, rtf(), &error)) {
        MessageBoxes::error(this, windowTitle(), error);
        return false;
    }
    editor->document()->setModified(false);
    return true;
}

void LetterheadEditor::loadFromFile()
{
    const QString path =
        FileDialogs::openFile(this, tr("Шапка из файла"), ProgramPaths::programDir(), tr("Файлы RTF (*.rtf)"));
    // A cancelled file dialog returns an empty path, and nothing changes.
    if (path.isEmpty()) {
        return;
    }
    QByteArray bytes;
    QString error;
    if (!ReadInputFile(path, InputKind::Document, &bytes, &error)) {
        MessageBoxes::error(this, windowTitle(), error);
        return;
    }
    // The flag is set only when the file was read and shown, so "Выйти" then asks whether to save
    // the imported letterhead.
    if (showLetterhead(bytes)) {
        editor->document()->setModified(true);
    }
}

void LetterheadEditor::saveToFile()
{
    const QString path =
        FileDialogs::saveFile(this, tr("Шапка в файл"), ProgramPaths::programDir(), tr("Файлы RTF (*.rtf)"),
                              QStringLiteral("hut.rtf"), QStringLiteral("rtf"));
    if (path.isEmpty()) {
        return;
    }
    QString error;
    // Exporting does not clear the modified flag; only a save into "data\data.dat" counts as
    // saved.
    if (!saveFileAtomically(path, rtf(), &error)) {
        MessageBoxes::error(this, windowTitle(), error);
    }
}

void LetterheadEditor::original()
{
    QByteArray letterhead;
    QString error;
    // This uses ProgramPaths::resolve rather than resolveForRead, so the letterhead comes from the
    // path plain resolution gives, the one the header calls the letterhead the program came with.
    if (!ReadLetterheadFile(ProgramPaths::resolve(kDataFile), m_settings.Keys.data, &letterhead, &error)) {
        MessageBoxes::error(this, windowTitle(), error);
        return;
    }
    if (showLetterhead(letterhead)) {
        editor->document()->setModified(true);
    }
}

void LetterheadEditor::reject()
{
    // An unchanged letterhead closes at once. "Yes" saves and stays open if saving fails, "No"
    // closes and drops the edits, and "Cancel" keeps the dialog open.
    if (isChanged()) {
        const QMessageBox::StandardButton answer =
            MessageBoxes::show(this, QMessageBox::Question, windowTitle(), tr("Шапка изменена. Сохранить изменения?"),
                               QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
        if (answer == QMessageBox::Cancel) {
            return;
        }
        if (answer == QMessageBox::Yes && !save()) {
            return;
        }
    }
    QDialog::reject();
}

void OpenLetterheadEditor(QWidget* parent, const RunSettings& settings)
{
    QByteArray letterhead;
    QString error;
    const QString path = ProgramPaths::resolveForRead(kDataFile);
    // An unreadable file opens no editor at all. The message says why: saving would lose the
    // institution's name and the list of experts.
    if (!ReadLetterheadFile(path, settings.Keys.data, &letterhead, &error)) {
        MessageBoxes::error(parent, QCoreApplication::translate("qvx::LetterheadEditor", "Шапка для отчета"),
                            error + u'\n' +
                                QCoreApplication::translate("qvx::LetterheadEditor",
                                                            "Шапку нельзя изменить: сохранение потеряло бы название "
                                                            "учреждения и список экспертов."));
        return;
    }
    // The dialog lives on the stack for the modal exec(), so the settings reference stays valid
    // throughout.
    LetterheadEditor dialog(letterhead, settings, parent);
    dialog.exec();
}

} // namespace qvx
