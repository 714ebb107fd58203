// The options dialog "Опции": the fonts of the report's five text sections, the files of the style table, and the
// signature's settings (the time-stamp service, the token's module).
#include "editor/forms/report_styles_dialog.h"

#include "platform/run_settings.h"

#include "document/style_ini.h"
#include "editor/forms/document_editor.h"
#include "language/forms/translate_form.h"
#include "platform/program_paths.h"
#include "platform/user_settings.h"
#include "widgets/file_dialog.h"
#include "widgets/message_box.h"
#include "widgets/caption_name.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QFontComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace qvx {

namespace {

// The rows of the section list, in the order they are added. kSectionStyles holds each row's text
// style at the same index, so both arrays must keep the same order and the length kSectionCount.
const char* const kSectionNames[ReportStylesDialog::kSectionCount] = {
    "Заголовки", "Названия терминов", "Основной текст", "Дополнительный текст", "Текст таблицы"};
constexpr int kSectionStyles[ReportStylesDialog::kSectionCount] = {ts::Heading, ts::NormalBold2, ts::Normal,
                                                                   ts::Normalplus, ts::CustomTableStyle};
// saveDefault writes this table, and Cancel reads it back. kSection names the INI section that
// every load and save here uses.
const QString kDefaultIni = QStringLiteral("data\\Default.ini");
const QString kSection = QStringLiteral("Main");

// Gives a new widget its object name and returns the same pointer, so it can be stored in one
// expression.
template <typename W> W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The title of the success messages: the application name, or a fixed fallback when the
// application sets no name.
QString messageTitle()
{
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("Quorvex") : name;
}

// The title of a failure, as the main window's.
QString problemTitle()
{
    return QCoreApplication::translate("qvx::ReportStylesDialog", "Возникла проблема...");
}

// These helpers translate under the context "qvx::ReportStylesDialog", the same context tr() uses
// inside the class, so free functions and members share one set of translations.
QString iniFilter()
{
    return QCoreApplication::translate("qvx::ReportStylesDialog", "INI-файлы (*.ini)");
}

QString savedText()
{
    return QCoreApplication::translate("qvx::ReportStylesDialog", "Сохранение выполнено удовлетворительно.");
}

} // namespace

// Maps a row of the section list to its text style. A row out of range falls back to ts::Normal,
// for example -1 when the list has no current row, so callers can pass currentRow() unchecked.
int ReportStylesDialog::sectionStyle(int section)
{
    return section >= 0 && section < kSectionCount ? kSectionStyles[section] : ts::Normal;
}

// The catalogue is held by reference and changed in place, so each font edit reaches the program's
// styles, and through restyle the editor, at once. Cancel undoes edits by reloading the default
// table, not by restoring a copy.
ReportStylesDialog::ReportStylesDialog(StyleCatalogue& catalogue, DocumentEditor* editor, const RunSettings& settings,
                                       QWidget* parent)
    : QDialog(parent), m_catalogue(catalogue), m_editor(editor), m_ukr(settings.Ukr)
{
    setObjectName(QStringLiteral("FmOption"));
    setWindowTitle(QStringLiteral("Опции"));

    gbRazdel = named(new QGroupBox(QStringLiteral("Разделы текста"), this), "gbRazdel");
    lbxRazdel = named(new QListWidget(gbRazdel), "lbxRazdel");
    CaptionName::follow(lbxRazdel, {gbRazdel});
    for (const char* name : kSectionNames) {
        lbxRazdel->addItem(QString::fromUtf8(name));
    }
    auto* sections = new QVBoxLayout(gbRazdel);
    sections->addWidget(lbxRazdel);

    cbFontName = named(new QFontComboBox(this), "cbFontName");
    cbFontName->setToolTip(QStringLiteral("Название шрифта"));
    // Typed names are not added to the list. A typed name takes effect through textActivated or
    // through Enter, which the event filter catches.
    cbFontName->setInsertPolicy(QComboBox::NoInsert);
    cbFontSize = named(new QComboBox(this), "cbFontSize");
    cbFontSize->setToolTip(QStringLiteral("Размер шрифта (Ctrl+Shift+P)"));
    cbFontSize->setEditable(true);
    CaptionName::nameTypingLine(cbFontName);
    CaptionName::nameTypingLine(cbFontSize);
    cbFontSize->setInsertPolicy(QComboBox::NoInsert);
    // The preset sizes. Any whole number from 1 to 999 can also be typed; see applySizeText.
    for (int size : {5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 20, 22, 24, 26, 28, 32, 48, 64, 96}) {
        cbFontSize->addItem(QString::number(size));
    }
    btnBold = named(new QPushButton(QStringLiteral("Ж"), this), "btnBold");
    btnBold->setToolTip(QStringLiteral("Жирный"));
    btnBold->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    btnItalic = named(new QPushButton(QStringLiteral("К"), this), "btnItalic");
    btnItalic->setToolTip(QStringLiteral("Курсив"));
    btnItalic->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    btnUnderline = named(new QPushButton(QStringLiteral("Ч"), this), "btnUnderline");
    btnUnderline->setToolTip(QStringLiteral("Подчеркивание"));
    btnUnderline->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
    // One font copy is switched from bold to italic to underline. Each button's caption then shows
    // its own effect, with the other two attributes turned back off.
    QFont f = btnBold->font();
    f.setBold(true);
    btnBold->setFont(f);
    f.setBold(false);
    f.setItalic(true);
    btnItalic->setFont(f);
    f.setItalic(false);
    f.setUnderline(true);
    btnUnderline->setFont(f);
    // Checkable buttons pass their new state through clicked(bool). Without autoDefault, Enter
    // cannot press them in place of OK.
    for (QPushButton* b : {btnBold, btnItalic, btnUnderline}) {
        b->setCheckable(true);
        b->setAutoDefault(false);
        b->setFixedWidth(32);
    }

    // Builds a save or open command whose tooltip repeats its full caption.
    auto command = [this](const char* name, const char* text) {
        auto* b = named(new QPushButton(QString::fromUtf8(text), this), name);
        b->setToolTip(QString::fromUtf8(text));
        b->setAutoDefault(false);
        return b;
    };
    btnSaveDefault = command("btnSaveDefault", "Сохранить по умолчанию шрифты программы");
    btnSave = command("btnSave", "Сохранить шрифты программы");
    btnOpen = command("btnOpen", "Открыть шрифты программы");
    gbSignature = named(new QGroupBox(tr("Подпись эксперта"), this), "gbSignature");
    // Both lines start from the stored settings. Nothing is written back until accept.
    edtTsaUrl = named(new QLineEdit(TimeStampService(), gbSignature), "edtTsaUrl");
    edtTsaUrl->setPlaceholderText(tr("не задана: подпись без штампа времени"));
    edtTsaUrl->setToolTip(tr("Адрес службы штампов времени (RFC 3161), http:// или https://: ее штамп получает "
                             "каждая подпись эксперта."));
    edtTokenModule = named(new QLineEdit(TokenModule(), gbSignature), "edtTokenModule");
    edtTokenModule->setToolTip(tr("Библиотека PKCS#11 токена или смарт-карты эксперта (файл .so)."));
    btnTokenModule = named(new QPushButton(tr("Обзор…"), gbSignature), "btnTokenModule");
    btnTokenModule->setAutoDefault(false);
    auto* moduleRow = new QHBoxLayout;
    moduleRow->addWidget(edtTokenModule, 1);
    moduleRow->addWidget(btnTokenModule);
    auto* signature = new QFormLayout(gbSignature);
    signature->addRow(named(new QLabel(tr("Служба штампов времени:"), gbSignature), "lblTsaUrl"), edtTsaUrl);
    signature->addRow(named(new QLabel(tr("Модуль токена PKCS#11:"), gbSignature), "lblTokenModule"), moduleRow);
    // Browsing starts in the folder of the module already entered, or in /usr/lib when the line is
    // empty. Cancelling the file dialog leaves the line as it was.
    connect(btnTokenModule, &QPushButton::clicked, this, [this] {
        const QString start = edtTokenModule->text().trimmed();
        const QString path =
            FileDialogs::openFile(this, tr("Модуль токена PKCS#11"),
                                  start.isEmpty() ? QStringLiteral("/usr/lib") : QFileInfo(start).absolutePath(),
                                  tr("Модули PKCS#11 (*.so *.so.*)"));
        if (!path.isEmpty()) {
            edtTokenModule->setText(path);
        }
    });

    // OK is the only default button, because every other push button has autoDefault off. Enter in
    // the dialog therefore means OK, except in the two font boxes, where the event filter takes
    // Enter first.
    btnOk = named(new QPushButton(QStringLiteral("OK"), this), "btnOk");
    btnOk->setDefault(true);
    btnCancel = named(new QPushButton(QStringLiteral("Отмена"), this), "btnCancel");
    btnCancel->setAutoDefault(false);

    auto* font = new QGridLayout;
    font->addWidget(named(new QLabel(QStringLiteral("Шрифт:"), this), "lblFontName"), 0, 0);
    font->addWidget(cbFontName, 0, 1, 1, 4);
    font->addWidget(named(new QLabel(tr("Размер:"), this), "lblFontSize"), 1, 0);
    font->addWidget(cbFontSize, 1, 1);
    font->addWidget(btnBold, 1, 2);
    font->addWidget(btnItalic, 1, 3);
    font->addWidget(btnUnderline, 1, 4);
    auto* right = new QVBoxLayout;
    right->addLayout(font);
    right->addStretch(1);
    right->addWidget(btnSaveDefault);
    right->addWidget(btnSave);
    right->addWidget(btnOpen);
    auto* top = new QHBoxLayout;
    top->addWidget(gbRazdel);
    top->addLayout(right, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(gbSignature);
    layout->addLayout(buttons);

    // Choosing a row loads that section's style into the controls. The setCurrentRow(0) at the end
    // of the constructor makes the first load, after every connection exists.
    connect(lbxRazdel, &QListWidget::currentRowChanged, this, &ReportStylesDialog::showSection);
    // textActivated comes when a name is picked or confirmed. Blank names are ignored, and
    // m_showing stops the echo while showSection fills the box.
    connect(cbFontName, &QComboBox::textActivated, this, [this](const QString& name) {
        if (!m_showing && !name.trimmed().isEmpty()) {
            changeStyle([name](TextStyle& s) { s.fontName = name.trimmed(); });
        }
    });
    // A size applies both when picked from the list and when typing in the box finishes, for
    // example when focus leaves it.
    connect(cbFontSize, &QComboBox::activated, this, [this](int index) { applySizeText(cbFontSize->itemText(index)); });
    connect(cbFontSize->lineEdit(), &QLineEdit::editingFinished, this,
            [this] { applySizeText(cbFontSize->lineEdit()->text()); });
    // The filters see Enter in both editable lines before the dialog can turn it into OK.
    cbFontName->lineEdit()->installEventFilter(this);
    cbFontSize->lineEdit()->installEventFilter(this);
    connect(btnBold, &QPushButton::clicked, this,
            [this](bool on) { changeStyle([on](TextStyle& s) { s.bold = on; }); });
    connect(btnItalic, &QPushButton::clicked, this,
            [this](bool on) { changeStyle([on](TextStyle& s) { s.italic = on; }); });
    connect(btnUnderline, &QPushButton::clicked, this,
            [this](bool on) { changeStyle([on](TextStyle& s) { s.underline = on; }); });
    connect(btnSaveDefault, &QPushButton::clicked, this, &ReportStylesDialog::saveDefault);
    connect(btnSave, &QPushButton::clicked, this, &ReportStylesDialog::saveToFile);
    connect(btnOpen, &QPushButton::clicked, this, &ReportStylesDialog::openFromFile);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &ReportStylesDialog::reject);

    TranslateFormIfUkrainian(this, QStringLiteral("DATA\\Option.lng"), LanguageLoader::Options(), m_ukr);
    lbxRazdel->setCurrentRow(0);
}

// Fills the controls from the current section's style. m_showing stays set for the whole fill, so
// the signals the controls emit while being set do not come back through changeStyle or
// applySizeText. A size that is not a preset, such as 19, finds no index: the old index stays and
// only the edit text shows 19.
void ReportStylesDialog::showSection()
{
    const TextStyle& s = m_catalogue.textStyle(sectionStyle(lbxRazdel->currentRow()));
    m_showing = true;
    cbFontName->setCurrentFont(QFont(s.fontName));
    cbFontName->setEditText(s.fontName);
    const QString size = QString::number(s.size);
    const int i = cbFontSize->findText(size);
    if (i >= 0) {
        cbFontSize->setCurrentIndex(i);
    }
    cbFontSize->setEditText(size);
    btnBold->setChecked(s.bold);
    btnItalic->setChecked(s.italic);
    btnUnderline->setChecked(s.underline);
    m_showing = false;
}

// Applies the edit to a copy of the current section's style and writes it back only when the
// result differs. A repeated value, such as clicking a size already set, therefore restyles
// nothing. A section whose style the catalogue lacks is left alone. After a write,
// restyle(nullptr) updates the editor and showSection reloads the controls from the stored style.
void ReportStylesDialog::changeStyle(const std::function<void(TextStyle&)>& change)
{
    const int index = sectionStyle(lbxRazdel->currentRow());
    if (m_showing || !m_catalogue.hasTextStyle(index)) {
        return;
    }
    TextStyle s = m_catalogue.textStyle(index);
    change(s);
    if (s == m_catalogue.textStyle(index)) {
        return;
    }
    m_catalogue.setTextStyle(index, s);
    restyle(nullptr);
    showSection();
}

void ReportStylesDialog::applySizeText(const QString& text)
{
    if (m_showing) {
        return;
    }
    // A typed value that is not a whole number counts as 10.
    bool ok = false;
    // The text is trimmed first, so "14 " gives 14. "abc", "0" and "1200" all become 10.
    int size = text.trimmed().toInt(&ok);
    if (!ok || size < 1 || size > 999) {
        size = 10;
    }
    changeStyle([size](TextStyle& s) { s.size = size; });
    // The box then shows the stored size, so a refused entry such as 1200 is replaced on screen by
    // 10.
    cbFontSize->setEditText(QString::number(m_catalogue.textStyle(sectionStyle(lbxRazdel->currentRow())).size));
}

// previous is the catalogue as it was before a whole table was loaded, or null for a single edit.
// It is passed to the editor unchanged. Without an editor, nothing is redrawn.
void ReportStylesDialog::restyle(const StyleCatalogue* previous)
{
    if (m_editor) {
        m_editor->applyCatalogue(previous);
    }
}

bool ReportStylesDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in a box applies it and leaves the dialog open.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (watched == cbFontSize->lineEdit()) {
                applySizeText(cbFontSize->lineEdit()->text());
                // Returning true consumes the key, so the default OK button is not pressed and the
                // dialog stays open.
                return true;
            }
            if (watched == cbFontName->lineEdit()) {
                const QString name = cbFontName->lineEdit()->text().trimmed();
                if (!name.isEmpty()) {
                    changeStyle([name](TextStyle& s) { s.fontName = name; });
                }
                // Enter with an empty name is consumed as well, and changes nothing.
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Resolved for writing and created when missing, so the save and open dialogs always start in a
// folder that exists.
QString ReportStylesDialog::dataFolder() const
{
    const QString folder = ProgramPaths::resolveForWrite(QStringLiteral("data"));
    QDir().mkpath(folder);
    return folder;
}

bool ReportStylesDialog::saveDefault()
{
    QString error;
    // Writes the whole catalogue, not only the current section. On failure, the text
    // saveStyleTable put in error is shown.
    if (!saveStyleTable(m_catalogue, ProgramPaths::resolveForWrite(kDefaultIni), kSection, &error)) {
        MessageBoxes::error(this, problemTitle(), error);
        return false;
    }
    MessageBoxes::information(this, messageTitle(), savedText());
    return true;
}

bool ReportStylesDialog::saveToFile()
{
    QString path = FileDialogs::saveFile(this, tr("Сохранить шрифты программы"), dataFolder(), iniFilter(), QString(),
                                         QStringLiteral("ini"));
    // An empty path means the file dialog was cancelled, so nothing is written and no message
    // appears.
    if (path.isEmpty()) {
        return false;
    }
    QString error;
    if (!saveStyleTable(m_catalogue, path, kSection, &error)) {
        MessageBoxes::error(this, problemTitle(), error);
        return false;
    }
    MessageBoxes::information(this, messageTitle(), savedText());
    return true;
}

bool ReportStylesDialog::openFromFile()
{
    const QString path = FileDialogs::openFile(this, tr("Открыть шрифты программы"), dataFolder(), iniFilter());
    if (path.isEmpty()) {
        return false;
    }
    // A copy of the catalogue before the load, handed to the editor through restyle. When the load
    // fails, no restyle happens and only the error is shown.
    const StyleCatalogue previous = m_catalogue;
    QString error;
    if (!loadStyleTable(&m_catalogue, path, kSection, &error)) {
        MessageBoxes::error(this, problemTitle(), error);
        return false;
    }
    restyle(&previous);
    showSection();
    MessageBoxes::information(this, messageTitle(), tr("Загрузка выполнена удовлетворительно."));
    return true;
}

void ReportStylesDialog::accept()
{
    // An empty address is allowed. Any other address must pass IsTimeStampServiceAddress, or the
    // dialog stays open with focus on the line. Each setting is written only when it differs from
    // the stored one. Font edits need nothing here, because they went into the catalogue as they
    // were made.
    const QString address = edtTsaUrl->text().trimmed();
    if (!address.isEmpty() && !IsTimeStampServiceAddress(address)) {
        MessageBoxes::error(
            this, problemTitle(),
            tr("\"%1\" не является адресом службы штампов времени: нужен адрес http:// или https://.").arg(address));
        edtTsaUrl->setFocus();
        return;
    }
    if (address != TimeStampService()) {
        SetTimeStampService(address);
    }
    const QString module = edtTokenModule->text().trimmed();
    if (module != TokenModule()) {
        SetTokenModule(module);
    }
    QDialog::accept();
}

void ReportStylesDialog::reject()
{
    // Reached by Cancel and by Escape. Reloading the default file drops every edit made since that
    // file was last written, including edits from earlier openings of the dialog. If the load
    // fails, the error is shown and the dialog still closes.
    const StyleCatalogue previous = m_catalogue;
    QString error;
    if (loadStyleTable(&m_catalogue, ProgramPaths::resolveForRead(kDefaultIni), kSection, &error)) {
        restyle(&previous);
    } else {
        MessageBoxes::error(this, problemTitle(), error);
    }
    QDialog::reject();
}

bool ShowOptions(QWidget* parent, StyleCatalogue& catalogue, DocumentEditor* editor, const RunSettings& settings)
{
    // Runs modally on the stack. The catalogue and the editor must stay valid until exec returns.
    ReportStylesDialog dialog(catalogue, editor, settings, parent);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace qvx
