// The dialog "Курсы валют": hryvnias per US dollar, euro and Russian rouble, written back to the rates file.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qvx {

struct CaseState;
struct BulletinReference;
struct RunSettings;

class CurrencyRatesDialog : public QDialog {
    Q_OBJECT

public:
    // Close codes: "Установить" 1, "Выйти" and Esc 2.
    enum { kSet = 1, kExit = 2 };

    // Edits the case's rates and the user's; the Ukrainian texts come from the interface text table.
    CurrencyRatesDialog(CaseState& c, BulletinReference& reference, const RunSettings& settings,
                        QWidget* parent = nullptr);

    // "Установить": all three fields must read (a field that does not is said and takes the focus); then the
    // rates are the case's and the user's, the user's are written to the rates file in the user's data folder,
    // and the dialog closes with 1. A file that cannot be written is said; the rates stay set.
    void setRates();

signals:
    // The rates were set (the exit writes the file again).
    void ratesSet();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* lblCaption = nullptr;
    QLabel* lblUSD = nullptr;
    QLineEdit* edtUSD = nullptr;
    QLabel* lblEURO = nullptr;
    QLineEdit* edtEURO = nullptr;
    QLabel* lblRR = nullptr;
    QLineEdit* edtRR = nullptr;
    QLabel* lblNote = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnExit = nullptr;

    void bindKeys();
    bool checkField(QLineEdit* box);

    CaseState& m_case;
    BulletinReference& m_reference;
    const RunSettings& m_settings;
    bool m_ukr;
    bool m_checking = false;
};

} // namespace qvx
