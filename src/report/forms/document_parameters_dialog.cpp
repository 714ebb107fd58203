// The dialog "Параметры документа" before every build: the kind of document and the options of the conclusion.
#include "report/forms/document_parameters_dialog.h"

#include "case/case_state.h"
#include "language/forms/translate_form.h"
#include "platform/program_paths.h"
#include "platform/user_settings.h"
#include "reference/run_state.h"
#include "report/template_list.h"
#include "widgets/file_dialog.h"
#include "widgets/message_box.h"
#include "widgets/caption_name.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QListWidgetItem>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

namespace qvx {

namespace {

// Sets the object name and returns the same pointer, so each widget can be created, named and
// stored in its member in one expression; the name must be Latin-1 text.
template <typename W> W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

// The order of steps matters: the widgets come first, then the layout, then the case's options.
// The document kind is saved in m_openedKind before any radio button can write the case, so
// reject() has the value to restore.
DocumentParametersDialog::DocumentParametersDialog(CaseState& c, const RunSettings& settings, QWidget* parent)
    : QDialog(parent), m_case(c)
{
    setObjectName(QStringLiteral("frmLastQuestion"));
    setWindowTitle(QStringLiteral("Параметры документа"));

    // The five radio buttons share this group box as their parent, so Qt keeps them mutually
    // exclusive without a button group.
    gbNazva = named(new QGroupBox(QStringLiteral("Название получаемого документа"), this), "gbNazva");
    rbZaklIssled =
        named(new QRadioButton(QStringLiteral("Заключение экспертного автотовароведческого исследования"), gbNazva),
              "rbZaklIssled");
    rbZaklExpert = named(new QRadioButton(QStringLiteral("Заключение эксперта"), gbNazva), "rbZaklExpert");
    rbOtchet = named(new QRadioButton(QStringLiteral("Отчет об оценке"), gbNazva), "rbOtchet");
    rbAkt = named(new QRadioButton(QStringLiteral("Акт об оценке"), gbNazva), "rbAkt");
    rbPrilogenie = named(new QRadioButton(QStringLiteral("Приложение"), gbNazva), "rbPrilogenie");
    auto* kinds = new QVBoxLayout(gbNazva);
    // This sets only the order on screen. The kind number of each button comes from radioOfKind,
    // which the header notes as kinds 0, 3, 1, 4 and 2 in this order.
    for (QRadioButton* rb : {rbZaklIssled, rbZaklExpert, rbOtchet, rbAkt, rbPrilogenie}) {
        kinds->addWidget(rb);
    }

    // Each of these five boxes is loaded from a field of the case's ReportOptions, and
    // parameters() reads it back into the field of the same name in DocumentParameters.
    chbNDS = named(new QCheckBox(QStringLiteral("Вставить в конце выводов строку вида \"(В том числе НДС)\""), this),
                   "chbNDS");
    chbPrintWithoutComment =
        named(new QCheckBox(QStringLiteral("Строить отчет без расшифровок терминов"), this), "chbPrintWithoutComment");
    chbVvodnaya =
        named(new QCheckBox(QStringLiteral("Добавить \"Вводная часть\" в начале отчета"), this), "chbVvodnaya");
    chbMomentSmerti = named(new QCheckBox(QStringLiteral("Писать в выводах \"на момент смерти владельца\" вместо "
                                                         "\"на момент проведения исследования\""),
                                          this),
                            "chbMomentSmerti");
    chbUtvergden =
        named(new QCheckBox(QStringLiteral("Писать в выводах о утверждении вторым экспертом работы первого"), this),
              "chbUtvergden");

    lblPhotosPerPage = named(new QLabel(tr("Фотографий на странице фототаблицы:"), this), "lblPhotosPerPage");
    cmbPhotosPerPage = named(new QComboBox(this), "cmbPhotosPerPage");
    // Each entry carries its count as item data. The stored count is then found with findData and
    // read back with currentData, whatever its row.
    for (const int n : kPhotosPerPageChoices) {
        cmbPhotosPerPage->addItem(QString::number(n), n);
    }
    lblPhotosPerPage->setBuddy(cmbPhotosPerPage);

    // The template report: a template of the list, or another file.
    chbUseSelectedTemplate =
        named(new QCheckBox(QStringLiteral("Использовать шаблон"), this), "chbUseSelectedTemplate");
    lbxTemplates = named(new QListWidget(this), "lbxTemplates");
    // The entry shows the template's name and keeps its path under Qt::UserRole; accept() hands
    // that path on as the chosen template.
    for (const TemplateEntry& e : TemplateList()) {
        auto* item = new QListWidgetItem(e.name, lbxTemplates);
        item->setData(Qt::UserRole, e.path);
    }
    chbUseTemplate = named(new QCheckBox(QStringLiteral("Использовать другой шаблон"), this), "chbUseTemplate");
    edtTemplateName = named(new QLineEdit(this), "edtTemplateName");
    CaptionName::follow(lbxTemplates, {chbUseSelectedTemplate});
    CaptionName::follow(edtTemplateName, {chbUseTemplate});

    // QDialog::accept is virtual, so this click reaches the override below, which checks the
    // template file before the dialog closes.
    btnOk = named(new QPushButton(QStringLiteral("Ок"), this), "btnOk");
    btnOk->setDefault(true);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    // With auto-default off, a focused Cancel button does not take Enter for itself, so Enter
    // still reaches the dialog's key handler and accepts.
    btnCancel = named(new QPushButton(tr("Отмена"), this), "btnCancel");
    btnCancel->setAutoDefault(false);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(gbNazva);
    for (QWidget* w :
         std::initializer_list<QWidget*>{chbNDS, chbPrintWithoutComment, chbVvodnaya, chbMomentSmerti, chbUtvergden}) {
        layout->addWidget(w);
    }
    auto* photos = new QHBoxLayout;
    photos->addWidget(lblPhotosPerPage);
    photos->addWidget(cmbPhotosPerPage);
    photos->addStretch(1);
    layout->addLayout(photos);
    for (QWidget* w :
         std::initializer_list<QWidget*>{chbUseSelectedTemplate, lbxTemplates, chbUseTemplate, edtTemplateName}) {
        layout->addWidget(w);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);

    // The previous build's options, and the case's document kind.
    m_openedKind = m_case.Question.aiNazvaOtcheta;
    // These are the options the case kept from its previous build.
    const ReportOptions& o = m_case.Options;
    chbNDS->setChecked(o.VatNote);
    chbPrintWithoutComment->setChecked(o.WithoutExplanations);
    chbVvodnaya->setChecked(o.IntroHeading);
    chbMomentSmerti->setChecked(o.AtOwnersDeath);
    chbUtvergden->setChecked(o.SecondExpertApproves);
    // The stored count goes through ValidPhotosPerPage and is then looked up by item data, not
    // used as a row index.
    cmbPhotosPerPage->setCurrentIndex(cmbPhotosPerPage->findData(ValidPhotosPerPage(o.PhotosPerPage)));
    // radioOfKind gives null for a number outside the five kinds, kNoTitle among them. Then no
    // button is checked, and selectedKind reports kNoTitle until one is clicked.
    if (QRadioButton* rb = radioOfKind(m_case.Question.aiNazvaOtcheta)) {
        rb->setChecked(true);
    }
    // clicked, unlike toggled, fires only on a user's click, so the setChecked above writes
    // nothing to the case. Each click writes its kind into the case at once, which is why reject()
    // restores it. Every number in this range must map to a button, since radioOfKind's result is
    // used unchecked here.
    for (int kind = kKindResearchConclusion; kind <= kKindValuationAct; ++kind) {
        connect(radioOfKind(kind), &QRadioButton::clicked, this,
                [this, kind] { m_case.Question.aiNazvaOtcheta = kind; });
    }

    // These are connected before the previous template choice is restored below, so ticking
    // chbUseSelectedTemplate there already runs useSelectedTemplate.
    connect(chbUseSelectedTemplate, &QCheckBox::toggled, this, &DocumentParametersDialog::useSelectedTemplate);
    connect(chbUseTemplate, &QCheckBox::toggled, this, &DocumentParametersDialog::useOtherTemplate);
    // A single click on an entry ticks the list's box, which disables the other-template controls.
    connect(lbxTemplates, &QListWidget::itemClicked, this, [this] { chbUseSelectedTemplate->setChecked(true); });
    // A double click chooses the entry and accepts in one go; accept() still returns early unless
    // "Ок" is enabled.
    connect(lbxTemplates, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        chbUseSelectedTemplate->setChecked(true);
        lbxTemplates->setCurrentItem(item);
        accept();
    });
    // Both the list's current row and the typed path can turn "Ок" on or off.
    connect(lbxTemplates, &QListWidget::currentRowChanged, this, &DocumentParametersDialog::updateOk);
    connect(edtTemplateName, &QLineEdit::textChanged, this, &DocumentParametersDialog::updateOk);
    m_ukr = settings.Ukr;
    // The previous choice: another file, or the list's entry of the remembered file name (the list may have
    // changed since, so not its position).
    if (o.TemplateChoice == 0) {
        // "Another template" is ticked as the dialog shows, and its file dialog comes at once.
        edtTemplateName->setText(o.TemplatePath);
        // showEvent uses up the flag and waits until the window is on screen before it opens the
        // file dialog.
        m_askFileOnShow = true;
    } else if (o.TemplateChoice > 0) {
        // Ticking the box runs useSelectedTemplate, which refills the list and gives it a current
        // entry when it has any. The loop then moves the current row to the entry whose name
        // matches the stored file name, ignoring case. It has no break, so when several entries
        // match, the last one wins.
        chbUseSelectedTemplate->setChecked(true);
        const QString remembered = QFileInfo(o.TemplatePath).fileName();
        for (int i = 0; i < lbxTemplates->count(); ++i) {
            if (lbxTemplates->item(i)->text().compare(remembered, Qt::CaseInsensitive) == 0) {
                lbxTemplates->setCurrentRow(i);
            }
        }
    }
    // toggled fires only on a change. This call covers a start with the box unticked and sets the
    // enabled states and "Ок" for that case too.
    useSelectedTemplate(chbUseSelectedTemplate->isChecked());

    TranslateFormIfUkrainian(this, QStringLiteral("DATA\\lastQuestion.lng"), LanguageLoader::lofTrimSpaces,
                             settings.Ukr);
    // A fixed size as designed, wider where the captions of this language and font need more.
    setFixedSize(QSize(567, 553).expandedTo(minimumSizeHint()));
}

// Any other number, kNoTitle among them, gives null.
QRadioButton* DocumentParametersDialog::radioOfKind(int kind) const
{
    switch (kind) {
    case kKindResearchConclusion:
        return rbZaklIssled;
    case kKindValuationReport:
        return rbOtchet;
    case kKindAppendix:
        return rbPrilogenie;
    case kKindExpertConclusion:
        return rbZaklExpert;
    case kKindValuationAct:
        return rbAkt;
    default:
        return nullptr;
    }
}

// Checks the kinds in number order and returns the first whose button is checked; with none
// checked, kNoTitle.
int DocumentParametersDialog::selectedKind() const
{
    for (int kind = kKindResearchConclusion; kind <= kKindValuationAct; ++kind) {
        if (radioOfKind(kind)->isChecked()) {
            return kind;
        }
    }
    return kNoTitle;
}

// When ticked, the list is reloaded and an entry picked. Either way, the three option boxes and
// the other-template controls are enabled only while this box is unticked, and "Ок" is checked
// again at the end.
void DocumentParametersDialog::useSelectedTemplate(bool on)
{
    if (on) {
        // The folder is read again: a file added since the dialog opened is offered too.
        const QString current = lbxTemplates->currentItem() ? lbxTemplates->currentItem()->text() : QString();
        // With the list's signals blocked, clearing and refilling emit no currentRowChanged, so
        // updateOk runs once at the end on the final state.
        const QSignalBlocker quiet(lbxTemplates);
        lbxTemplates->clear();
        for (const TemplateEntry& e : TemplateList()) {
            auto* item = new QListWidgetItem(e.name, lbxTemplates);
            item->setData(Qt::UserRole, e.path);
            // The entry that was current is found again by its exact name.
            if (e.name == current) {
                lbxTemplates->setCurrentItem(item);
            }
        }
        // If that entry is gone, or none was current, the first entry is taken. An empty folder
        // leaves no entry, and "Ок" stays off.
        if (!lbxTemplates->currentItem() && lbxTemplates->count() > 0) {
            lbxTemplates->setCurrentRow(0);
        }
    }
    for (QWidget* w :
         std::initializer_list<QWidget*>{chbVvodnaya, chbMomentSmerti, chbUtvergden, edtTemplateName, chbUseTemplate}) {
        w->setEnabled(!on);
    }
    // When unticked, the path field is editable only while "another template" is ticked.
    if (!on) {
        edtTemplateName->setEnabled(chbUseTemplate->isChecked());
    }
    updateOk();
}

// When ticked, the user is asked for an RTF file at once. A cancelled file dialog unticks the box,
// which runs this method again with false and restores the enabled states, so the first call just
// returns.
void DocumentParametersDialog::useOtherTemplate(bool on)
{
    if (on) {
        // Where a template was last taken from, else the program's templates.
        QString folder = LastFolder(FolderKind::Templates);
        // With no remembered folder, the program's own "Templates" folder is used.
        if (folder.isEmpty()) {
            folder = ProgramPaths::resolve(QStringLiteral("Templates"));
        }
        const QString chosen =
            FileDialogs::openFile(this, windowTitle(), folder, QStringLiteral("файлы rtf (*.rtf *.RTF)"));
        if (chosen.isEmpty()) {
            chbUseTemplate->setChecked(false);
            return;
        }
        // The chosen file's folder is remembered for next time.
        RememberFolder(FolderKind::Templates, chosen);
        edtTemplateName->setText(chosen);
    }
    // While on, the list and its box are disabled along with the three option boxes. When off, all
    // five are enabled again, whatever the list's box shows.
    for (QWidget* w : std::initializer_list<QWidget*>{chbVvodnaya, chbMomentSmerti, chbUtvergden,
                                                      chbUseSelectedTemplate, lbxTemplates}) {
        w->setEnabled(!on);
    }
    edtTemplateName->setEnabled(on);
    updateOk();
}

// "Ок" waits for a file while a template box is ticked.
void DocumentParametersDialog::updateOk()
{
    bool ready = true;
    // The other file is checked first and so wins when both boxes are ticked. A path of blanks
    // only counts as none.
    if (chbUseTemplate->isChecked()) {
        ready = !edtTemplateName->text().trimmed().isEmpty();
    } else if (chbUseSelectedTemplate->isChecked()) {
        ready = lbxTemplates->currentItem() != nullptr;
    }
    btnOk->setEnabled(ready);
}

// The zero timer opens the file dialog only after this window is on screen. The flag is cleared
// first, so a later show does not ask again. Ticking the box runs useOtherTemplate; if the file
// dialog is cancelled, the path already in the field stays.
void DocumentParametersDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_askFileOnShow) {
        m_askFileOnShow = false;
        QTimer::singleShot(0, this, [this] { chbUseTemplate->setChecked(true); });
    }
}

// Enter and a double click also call this, hence the check on "Ок". The results are reset first so
// they always describe this acceptance: -1 for no template, 0 for another file, n for the n-th
// list entry counting from 1. A path that names no existing file keeps the dialog open and shows a
// message.
void DocumentParametersDialog::accept()
{
    if (!btnOk->isEnabled()) {
        return;
    }
    m_templateChoice = -1;
    m_templatePath.clear();
    if (chbUseTemplate->isChecked()) {
        const QString path = edtTemplateName->text().trimmed();
        if (!QFileInfo(path).isFile()) {
            MessageBoxes::error(this, windowTitle(), tr("Файл шаблона не найден: ") + path);
            return;
        }
        m_templateChoice = 0;
        m_templatePath = path;
    } else if (chbUseSelectedTemplate->isChecked()) {
        // Counting from 1 leaves 0 for another file; the third entry, for example, gives 3.
        m_templateChoice = lbxTemplates->currentRow() + 1;
        m_templatePath = lbxTemplates->currentItem()->data(Qt::UserRole).toString();
    }
    QDialog::accept();
}

// The template results are cleared, so parameters() reports no template after a cancel.
void DocumentParametersDialog::reject()
{
    m_case.Question.aiNazvaOtcheta = m_openedKind;
    m_templateChoice = -1;
    m_templatePath.clear();
    QDialog::reject();
}

// Everything but the template is read from the controls as they stand, so this works after accept
// or reject alike. The template fields hold only what the last accept stored.
DocumentParameters DocumentParametersDialog::parameters() const
{
    DocumentParameters p;
    p.titleKind = selectedKind();
    p.VatNote = chbNDS->isChecked();
    p.WithoutExplanations = chbPrintWithoutComment->isChecked();
    p.IntroHeading = chbVvodnaya->isChecked();
    p.AtOwnersDeath = chbMomentSmerti->isChecked();
    p.SecondExpertApproves = chbUtvergden->isChecked();
    // With no current entry, this gives 0.
    p.photosPerPage = cmbPhotosPerPage->currentData().toInt();
    p.templateChoice = m_templateChoice;
    p.templatePath = m_templatePath;
    return p;
}

// The keypad's Enter carries KeypadModifier, which is masked out, so both Enter keys count. With
// Ctrl, Shift or Alt held, the key goes to QDialog's own handling.
void DocumentParametersDialog::keyPressEvent(QKeyEvent* event)
{
    // Enter without modifiers accepts wherever the focus is.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace qvx
