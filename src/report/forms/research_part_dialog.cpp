// The form "Формулировка исследовательской части и выводов": the default research text or the default
// conclusions written into a scratch editor, from which the user copies.
#include "report/forms/research_part_dialog.h"

#include "calculator/forms/calculator_dialog.h"
#include "document/text_document_sink.h"
#include "language/ui_text_table.h"
#include "reference/run_state.h"
#include "report/report_builder.h"
#include "widgets/function_keys.h"
#include "widgets/caption_name.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace qvx {

namespace {

// Lines of the form's section of the Ukrainian interface text table.
enum : int {
    kLineTitle = kBaseResearch,
    kLineResearch,
    kLineConclusions,
    kLineVat,
    kLineNotebook,
    kLineSpecialist,
};

} // namespace

// Builds a style set for the scratch editor. It copies the report's text styles up to NormalUnd,
// setting Subheading and NormalBold2 to 11 points, making FormBIt bold italic and making
// Normalplus upright. It copies the paragraph styles up to but not including TableCenter. Adding
// them in order keeps each style at the same index as in the report.
StyleCatalogue ResearchPartDialog::scratchCatalogue()
{
    const StyleCatalogue report = StyleCatalogue::defaults();
    StyleCatalogue c;
    for (int i = 0; i <= ts::NormalUnd; ++i) {
        TextStyle s = report.textStyle(i);
        if (i == ts::Subheading || i == ts::NormalBold2) {
            s.size = 11;
        } else if (i == ts::FormBIt) {
            s.bold = true;
            s.italic = true;
        } else if (i == ts::Normalplus) {
            s.italic = false;
        }
        c.addTextStyle(s);
    }
    for (int i = 0; i < ps::TableCenter; ++i) {
        c.addParaStyle(report.paraStyle(i));
    }
    return c;
}

ResearchPartDialog::ResearchPartDialog(Start start, const CaseState& c, const ReferenceData& reference,
                                       const RunSettings& settings, QWidget* parent)
    : QDialog(parent), m_case(c), m_reference(reference), m_settings(settings), m_catalogue(scratchCatalogue())
{
    const bool ukr = settings.Ukr;
    const UiTextTable& texts = reference.Texts;
    setObjectName(QStringLiteral("frmVyvod"));
    setWindowTitle(texts.line(kLineTitle, QStringLiteral("Формулировка исследовательской части и выводов")));
    resize(755, 336);

    lblCaption = new QLabel(this);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    reScratch = new QTextEdit(this);
    reScratch->setObjectName(QStringLiteral("reScratch"));
    CaptionName::follow(reScratch, {lblCaption});
    leaveWithCtrlTab(reScratch);
    // The sink writes into the editor's document and is given the address of m_catalogue, the
    // member built in the initialiser list.
    m_sink = std::make_unique<TextDocumentSink>(reScratch->document(), &m_catalogue);
    m_sink->setUkrainian(ukr);

    // Auto-default is switched off so that focusing a button does not make it the dialog's
    // default.
    auto button = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    btnResearch = button("btnResearch", texts.line(kLineResearch, QStringLiteral("Исследование по умолчанию")));
    btnConclusions = button("btnConclusions", texts.line(kLineConclusions, QStringLiteral("Выводы по умолчанию")));
    btnNDS = button("btnNDS", texts.line(kLineVat, QStringLiteral("НДС")));
    btnNotebook = button("btnNotebook", texts.line(kLineNotebook, QStringLiteral("Наборы заготовок (F10) ..")));
    btnExit = button("btnExit", tr("Выход"));
    chbSpecialist = new QCheckBox(texts.line(kLineSpecialist, QStringLiteral("Специалист")), this);
    chbSpecialist->setObjectName(QStringLiteral("chbSpecialist"));
    // The box is created hidden and is never added to the layout.
    chbSpecialist->setVisible(false);

    connect(btnResearch, &QPushButton::clicked, this, &ResearchPartDialog::researchDefault);
    connect(btnConclusions, &QPushButton::clicked, this, &ResearchPartDialog::conclusionsDefault);
    connect(btnNDS, &QPushButton::clicked, this, &ResearchPartDialog::conclusionsWithVat);
    connect(btnNotebook, &QPushButton::clicked, this, &ResearchPartDialog::notebookRequested);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    bindKeys();

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnResearch, btnConclusions, btnNDS, btnNotebook}) {
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    buttons->addWidget(btnExit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblCaption);
    layout->addWidget(reScratch, 1);
    layout->addLayout(buttons);

    // The constructor fills the scratch editor once, with the research text or with the
    // conclusions, as chosen by start.
    if (start == Start::Research) {
        researchDefault();
    } else {
        conclusionsDefault();
    }
}

ResearchPartDialog::~ResearchPartDialog() = default;

ReportInputs ResearchPartDialog::inputs() const
{
    // The scratch texts are built with kNoTitle, not with one of the document kinds.
    return ProgramReportInputs(m_reference, m_settings, kNoTitle);
}

void ResearchPartDialog::bindKeys()
{
    // F9 the inspection, F10 the notebook, F12 the calculator, each alone.
    bindKey(this, Qt::Key_F9, [this] { emit inspectionRequested(); });
    bindKey(this, Qt::Key_F10, [this] { emit notebookRequested(); });
    bindKey(this, Qt::Key_F12, [this] { OpenCalculator(this, m_settings); });
}

void ResearchPartDialog::researchDefault()
{
    // Clearing first makes each button replace the scratch text instead of appending to it.
    m_sink->Clear();
    WriteInspectionBlock(*m_sink, m_case, inputs());
    lblCaption->setText(tr("Исследовательская часть"));
}

void ResearchPartDialog::conclusionsDefault()
{
    m_sink->Clear();
    WriteConclusions(*m_sink, m_case, inputs());
    lblCaption->setText(tr("Вывод"));
}

void ResearchPartDialog::conclusionsWithVat()
{
    // The note for this text only: the case's own option stays as the user set it.
    CaseState withVat = m_case;
    withVat.Options.VatNote = true;
    m_sink->Clear();
    WriteConclusions(*m_sink, withVat, inputs());
    lblCaption->setText(tr("Вывод"));
}

void ResearchPartDialog::inspectionConfirmed()
{
    // The research text is rebuilt only when the case's osmotr_ins is set; otherwise the scratch
    // editor keeps what it has.
    if (m_case.osmotr_ins) {
        researchDefault();
    }
}

} // namespace qvx
