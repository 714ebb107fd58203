// The dialog "Параметры документа" before every build: the kind of document and the options of the conclusion.
#include "report/forms/lastQuestion.h"

#include "app/program_paths.h"
#include "case/run_state.h"
#include "case/datadata.h"
#include "language/forms/translate_form.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qvx {

namespace {

// Sets the object name from a Latin-1 literal and returns the same pointer, so each widget below
// is created, named and stored in its member in one expression.
template <typename W> W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

// Builds the controls and fills them from the case. The kind buttons write into m_case as soon as
// they are clicked, not on accept, while the check boxes are only read back through parameters().
TfrmLastQuestion::TfrmLastQuestion(CaseState& c, const RunSettings& settings, QWidget* parent)
    : QDialog(parent), m_case(c)
{
    setObjectName(QStringLiteral("frmLastQuestion"));
    setWindowTitle(QStringLiteral("Параметры документа"));

    // All five radio buttons share gbNazva as parent, so Qt keeps at most one of them checked.
    // None is checked until the case's kind matches one of them.
    gbNazva = named(new QGroupBox(QStringLiteral("Название получаемого документа"), this), "gbNazva");
    rbZaklIssled =
        named(new QRadioButton(QStringLiteral("Заключение экспертного автотовароведческого исследования"), gbNazva),
              "rbZaklIssled");
    rbZaklExpert = named(new QRadioButton(QStringLiteral("Заключение эксперта"), gbNazva), "rbZaklExpert");
    rbOtchet = named(new QRadioButton(QStringLiteral("Отчет об оценке"), gbNazva), "rbOtchet");
    rbAkt = named(new QRadioButton(QStringLiteral("Акт об оценке"), gbNazva), "rbAkt");
    rbPrilogenie = named(new QRadioButton(QStringLiteral("Приложение"), gbNazva), "rbPrilogenie");
    auto* kinds = new QVBoxLayout(gbNazva);
    for (QRadioButton* rb : {rbZaklIssled, rbZaklExpert, rbOtchet, rbAkt, rbPrilogenie}) {
        kinds->addWidget(rb);
    }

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

    // The template report is not offered: its controls stay, disabled.
    chbUseSelectedTemplate =
        named(new QCheckBox(QStringLiteral("Использовать шаблон"), this), "chbUseSelectedTemplate");
    lbxTemplates = named(new QListWidget(this), "lbxTemplates");
    // Lists the plain *.rtf files of the resolved Templates folder, sorted by name; a folder that
    // does not exist yields an empty list.
    const QDir templates(ProgramPaths::resolve(QStringLiteral("Templates")));
    lbxTemplates->addItems(templates.entryList({QStringLiteral("*.rtf")}, QDir::Files, QDir::Name));
    chbUseTemplate = named(new QCheckBox(QStringLiteral("Использовать другой шаблон"), this), "chbUseTemplate");
    edtTemplateName = named(new QLineEdit(this), "edtTemplateName");
    for (QWidget* w :
         std::initializer_list<QWidget*>{chbUseSelectedTemplate, lbxTemplates, chbUseTemplate, edtTemplateName}) {
        w->setEnabled(false);
    }

    btnOk = named(new QPushButton(QStringLiteral("Ок"), this), "btnOk");
    // As the default button, Ok also answers Enter. keyPressEvent below widens this to Enter from
    // any focused control.
    btnOk->setDefault(true);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);

    // The order of addWidget calls is the on-screen order: the kind group first, then the options,
    // then the disabled template controls, with Ok pushed to the right by the stretch.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(gbNazva);
    for (QWidget* w :
         std::initializer_list<QWidget*>{chbNDS, chbPrintWithoutComment, chbVvodnaya, chbMomentSmerti, chbUtvergden,
                                         chbUseSelectedTemplate, lbxTemplates, chbUseTemplate, edtTemplateName}) {
        layout->addWidget(w);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    layout->addLayout(buttons);

    // The previous build's options, and the case's document kind.
    const ReportOptions& o = m_case.Options;
    // The five boxes start from the options stored with the case by the previous build.
    chbNDS->setChecked(o.VatNote);
    chbPrintWithoutComment->setChecked(o.WithoutExplanations);
    chbVvodnaya->setChecked(o.IntroHeading);
    chbMomentSmerti->setChecked(o.AtOwnersDeath);
    chbUtvergden->setChecked(o.SecondExpertApproves);
    // A kind with no button (radioOfKind gives nullptr) leaves all five unchecked, and
    // selectedKind then reports kNoTitle unless the user picks one.
    if (QRadioButton* rb = radioOfKind(m_case.Vopros.aiNazvaOtcheta)) {
        rb->setChecked(true);
    }
    // Each click stores its kind into m_case immediately. Nothing here restores the old kind when
    // the dialog is closed without Ok.
    for (int kind = kKindResearchConclusion; kind <= kKindValuationAct; ++kind) {
        connect(radioOfKind(kind), &QRadioButton::clicked, this, [this, kind] { m_case.Vopros.aiNazvaOtcheta = kind; });
    }

    // The translation runs after every caption exists and before the size is fixed, so
    // minimumSizeHint on the next line already measures the translated captions.
    TranslateFormIfUkrainian(this, QStringLiteral("DATA\\lastQuestion.lng"), TLanguageLoader::lofTrimSpaces,
                             settings.Ukr);
    // A fixed size as designed, wider where the captions of this language and font need more.
    setFixedSize(QSize(567, 553).expandedTo(minimumSizeHint()));
}

// Maps a kind constant to its radio button. Any other value gives nullptr, which the constructor
// checks before checking a button.
QRadioButton* TfrmLastQuestion::radioOfKind(int kind) const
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

// Returns the first checked kind in the numeric order of the constants. Because the buttons are
// exclusive, at most one can match; with none checked the result is kNoTitle.
int TfrmLastQuestion::selectedKind() const
{
    for (int kind = kKindResearchConclusion; kind <= kKindValuationAct; ++kind) {
        if (radioOfKind(kind)->isChecked()) {
            return kind;
        }
    }
    return kNoTitle;
}

// Takes a snapshot of the controls as they are now, whatever the dialog's result; it does not
// write to the case.
DocumentParameters TfrmLastQuestion::parameters() const
{
    DocumentParameters p;
    p.titleKind = selectedKind();
    p.VatNote = chbNDS->isChecked();
    p.WithoutExplanations = chbPrintWithoutComment->isChecked();
    p.IntroHeading = chbVvodnaya->isChecked();
    p.AtOwnersDeath = chbMomentSmerti->isChecked();
    p.SecondExpertApproves = chbUtvergden->isChecked();
    return p;
}

// KeypadModifier is masked out so the keypad Enter counts as unmodified. Ctrl+Enter, for example,
// still has ControlModifier after masking and goes to the default handling.
void TfrmLastQuestion::keyPressEvent(QKeyEvent* event)
{
    // Enter without modifiers accepts wherever the focus is.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        accept();
        return;
    }
    // Every other key, Esc included, goes to QDialog, which turns Esc into reject.
    QDialog::keyPressEvent(event);
}

} // namespace qvx
