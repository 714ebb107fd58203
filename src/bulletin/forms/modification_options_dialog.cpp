// The modification view "Опции модификации": the options a bulletin record lists for its modification.
#include "bulletin/forms/modification_options_dialog.h"

#include "bulletin/bulletin_reference.h"
#include "language/forms/translate_form.h"
#include "language/language_loader.h"
#include "platform/program_info.h"
#include "widgets/message_box.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qvx {

namespace {

// This table is used for the option descriptions and, at the first showing, for the form's own
// texts.
const QString kComplectationTable = QStringLiteral("DATA\\Complectation.lng");

} // namespace

// One read-only row per modification option: the code in the first column and the description in
// the second.
ModificationOptionsDialog::ModificationOptionsDialog(const QList<ModificationRow>& rows,
                                                     const BulletinReference& reference, bool ukr, QWidget* parent)
    : QDialog(parent), m_ukr(ukr)
{
    setObjectName(QStringLiteral("FmComplectation"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(ukr ? reference.Texts.line(kBaseBulletin, QStringLiteral("Tarvelin. Випуск №")) +
                             QString::number(kBulletinIssue) + QStringLiteral(". Опції модифікації")
                       : QStringLiteral("Tarvelin. Выпуск №%1. Опции модификации ").arg(kBulletinIssue));
    grdOptions = new QTableWidget(static_cast<int>(rows.size()), 2, this);
    grdOptions->setObjectName(QStringLiteral("grdOptions"));
    // The arrow keys move between the cells; Tab goes on to the buttons.
    grdOptions->setTabKeyNavigation(false);
    grdOptions->setAccessibleName(tr("Опции модификации"));
    grdOptions->verticalHeader()->hide();
    grdOptions->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdOptions->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdOptions->horizontalHeader()->setStretchLastSection(true);
    // The loader is made in both modes but loads only in Ukrainian. isLoaded then chooses, for
    // each row, between TranslateText and the description as given, so a table that does not load
    // leaves the Russian text.
    LanguageLoader translator(LanguageLoader::lofTrimSpaces | LanguageLoader::lofPartialReplace);
    if (ukr) {
        translator.load(TranslationFilePath(kComplectationTable));
    }
    for (int r = 0; r < rows.size(); ++r) {
        grdOptions->setItem(r, 0, new QTableWidgetItem(rows[r].Code));
        grdOptions->setItem(r, 1,
                            new QTableWidgetItem(translator.isLoaded() ? translator.TranslateText(rows[r].Description)
                                                                       : rows[r].Description));
    }
    // The code column fits its contents, and the description column takes the rest through
    // stretchLastSection.
    grdOptions->resizeColumnToContents(0);
    btnExit = new QPushButton(tr("Выйти"), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnExit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grdOptions, 1);
    layout->addLayout(buttons);
    resize(560, 420);
}

// The form is translated only at its first showing; m_translated keeps later showings from
// translating again.
void ModificationOptionsDialog::showEvent(QShowEvent* event)
{
    if (!m_translated) {
        m_translated = true;
        TranslateFormIfUkrainian(this, kComplectationTable, LanguageLoader::lofTrimSpaces, m_ukr);
        // After the translation, which trims: the column captions keep their leading blank.
        grdOptions->setHorizontalHeaderLabels({QStringLiteral("Код"), tr(" Наименование оборудования")});
    }
    QDialog::showEvent(event);
}

// Parses the modification rows out of the record. When there are none, an information message is
// shown in place of the view.
void ShowModifications(const QString& record, const BulletinReference& reference, bool ukr, QWidget* parent)
{
    const QList<ModificationRow> rows = ModificationRows(record);
    if (rows.isEmpty()) {
        MessageBoxes::information(
            parent, QCoreApplication::translate("qvx::ModificationOptionsDialog", "Информация"),
            QCoreApplication::translate("qvx::ModificationOptionsDialog", "Перечень опций модификации не приводится"));
        return;
    }
    ModificationOptionsDialog view(rows, reference, ukr, parent);
    view.exec();
}

} // namespace qvx
