// The form "Формулировка исследовательской части и выводов": the default research text or the default
// conclusions written into a scratch editor, from which the user copies.
#include "report/forms/vyvod.h"

#include "case/datadata.h"
#include "document/text_document_sink.h"
#include "language/ui_text_table.h"
#include "report/report_builder.h"
#include "text/language_flag.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTextEdit>
#include <QVBoxLayout>

namespace qvx {

namespace {

// Lines of the form's section of the Ukrainian interface text table.
enum : int {
    // The lines follow one another from kBaseResearch in the table, so their order must match the
    // table's order.
    kLineTitle = kBaseResearch,
    kLineResearch,
    kLineConclusions,
    kLineVat,
    kLineNotebook,
    kLineSpecialist,
};

} // namespace

ResearchFormHooks& ResearchFormCommands()
{
    // A single program-wide set of hooks that the main window fills; an empty member means that
    // step is not available and its key or button does nothing.
    static ResearchFormHooks hooks;
    return hooks;
}

// Copies text styles 0 through ts::NormalUnd and the paragraph styles below ps::TableCenter in
// index order, so each style keeps the same index as in the report's catalogue; only the few
// listed text styles are changed.
StyleCatalogue TfrmVyvod::scratchCatalogue()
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

TfrmVyvod::TfrmVyvod(Start start, QWidget* parent) : QDialog(parent), m_catalogue(scratchCatalogue())
{
    setObjectName(QStringLiteral("frmVyvod"));
    setWindowTitle(UiText(kLineTitle, QStringLiteral("Формулировка исследовательской части и выводов")));
    resize(755, 336);

    lblCaption = new QLabel(this);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    reScratch = new QTextEdit(this);
    reScratch->setObjectName(QStringLiteral("reScratch"));
    // The sink writes into the editor's document with m_catalogue, which is built in the
    // initialiser list first and, being declared before m_sink, is destroyed after it.
    m_sink = std::make_unique<TextDocumentSink>(reScratch->document(), &m_catalogue);

    auto button = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    btnResearch = button("btnResearch", UiText(kLineResearch, QStringLiteral("Исследование по умолчанию")));
    btnConclusions = button("btnConclusions", UiText(kLineConclusions, QStringLiteral("Выводы по умолчанию")));
    btnNDS = button("btnNDS", UiText(kLineVat, QStringLiteral("НДС")));
    btnNotebook = button("btnNotebook", UiText(kLineNotebook, QStringLiteral("Наборы заготовок (F10) ..")));
    // The exit caption comes from the Ukr flag and not from the text table, unlike the other
    // buttons.
    btnExit = button("btnExit", Ukr ? QStringLiteral("Вихід") : QStringLiteral("Выход"));
    chbSpecialist = new QCheckBox(UiText(kLineSpecialist, QStringLiteral("Специалист")), this);
    chbSpecialist->setObjectName(QStringLiteral("chbSpecialist"));
    chbSpecialist->setVisible(false);

    connect(btnResearch, &QPushButton::clicked, this, &TfrmVyvod::researchDefault);
    connect(btnConclusions, &QPushButton::clicked, this, &TfrmVyvod::conclusionsDefault);
    connect(btnNDS, &QPushButton::clicked, this, &TfrmVyvod::conclusionsWithVat);
    connect(btnNotebook, &QPushButton::clicked, this, &TfrmVyvod::notebook);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(new QShortcut(QKeySequence(Qt::Key_F9), this), &QShortcut::activated, this, &TfrmVyvod::inspection);
    connect(new QShortcut(QKeySequence(Qt::Key_F10), this), &QShortcut::activated, this, &TfrmVyvod::notebook);
    connect(new QShortcut(QKeySequence(Qt::Key_F12), this), &QShortcut::activated, this, [this] {
        if (ResearchFormCommands().calculator) {
            ResearchFormCommands().calculator(this);
        }
    });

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

    // The first fill runs last, because researchDefault() and conclusionsDefault() need lblCaption
    // and m_sink to exist.
    if (start == Start::Research) {
        researchDefault();
    } else {
        conclusionsDefault();
    }
}

TfrmVyvod::~TfrmVyvod() = default;

void TfrmVyvod::researchDefault()
{
    // Clearing first makes every button replace the scratch text rather than append to it.
    m_sink->Clear();
    WriteInspectionBlock(*m_sink, TheCase(), ReportInputsOfRun(kNoTitle));
    lblCaption->setText(Ukr ? QStringLiteral("Дослідницька частина") : QStringLiteral("Исследовательская часть"));
}

void TfrmVyvod::conclusionsDefault()
{
    m_sink->Clear();
    WriteConclusions(*m_sink, TheCase(), ReportInputsOfRun(kNoTitle));
    lblCaption->setText(Ukr ? QStringLiteral("Висновок") : QStringLiteral("Вывод"));
}

void TfrmVyvod::conclusionsWithVat()
{
    // The VAT note is on only for this one write, so later conclusions and the report itself are
    // written without it.
    ReportSettings().VatNote = true;
    conclusionsDefault();
    ReportSettings().VatNote = false;
}

void TfrmVyvod::inspection()
{
    // Short-circuits: the research text is rewritten only when the hook exists, the user
    // confirmed, and the case says the inspection sentence is to be inserted.
    if (ResearchFormCommands().inspection && ResearchFormCommands().inspection(this) && TheCase().osmotr_ins) {
        researchDefault();
    }
}

void TfrmVyvod::notebook()
{
    if (ResearchFormCommands().notebook) {
        ResearchFormCommands().notebook(this);
    }
}

} // namespace qvx
