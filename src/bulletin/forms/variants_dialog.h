// The execution variants dialog "Варианты исполнения КТС": the variants a record's remark lists, one to choose.
#pragma once

#include "bulletin/variants.h"

#include <QDialog>

#include <optional>

class QPushButton;
class QTableWidget;

namespace qvx {

struct BulletinReference;

class VariantsDialog : public QDialog {
    Q_OBJECT

public:
    // `remembered` is the name chosen last; "Установить" writes the chosen row's name into it.
    VariantsDialog(const QList<VariantRow>& rows, QString& remembered, const BulletinReference& reference, bool ukr,
                   QWidget* parent = nullptr);

    // The percentage of the row confirmed with "Установить".
    double percent() const { return m_percent; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QTableWidget* grdVariants = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnExit = nullptr;

    void confirm();

    QList<VariantRow> m_rows;
    QString& m_remembered;
    double m_percent = 0;
};

// The browser's "Исполнен.": the variants of the remark to choose from; the chosen percentage, or nothing when
// the user left or the remark lists no variants (then "У данного КТС не существует альтернативных вариантов
// исполнения!" is shown).
std::optional<double> ChooseVariant(const QString& remark, QString& remembered, const BulletinReference& reference,
                                    bool ukr, QWidget* parent);

} // namespace qvx
