// The literature entry editor of the introduction: the short name and the full citation of one entry.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace qvx {

struct ReferenceData;
struct RunSettings;

// The literature entry editor "Корректировка элемента списка литературы": the short name (at most 33
// characters) and the full citation without line breaks; Enter is OK, Esc cancel.
class LiteratureItemDialog : public QDialog {
    Q_OBJECT

public:
    LiteratureItemDialog(const QString& caption, const ReferenceData& reference, const RunSettings& settings,
                         QWidget* parent = nullptr);

    void setTexts(const QString& shortName, const QString& full);
    QString shortName() const;
    QString fullText() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* lblShort = nullptr;
    QLineEdit* edtShort = nullptr;
    QLabel* lblFull = nullptr;
    QPlainTextEdit* memFull = nullptr;
    QPushButton* btnSet = nullptr;
    QPushButton* btnExit = nullptr;
};

} // namespace qvx
