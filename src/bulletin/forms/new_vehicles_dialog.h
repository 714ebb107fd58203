// The new-vehicle list "Tarvelin. Выпуск №60. Новые автомобили": one new vehicle and its price.
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;

namespace qvx {

struct CaseState;
struct BulletinReference;
struct RunSettings;

class NewVehiclesDialog : public QDialog {
    Q_OBJECT

public:
    // Writes the case's new-vehicle hand-over values and its under-one-year flag; reads the new-vehicle groups of
    // the reference data (which "Переклад" translates again in Ukrainian mode).
    NewVehiclesDialog(CaseState& c, BulletinReference& reference, const RunSettings& settings,
                      QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QListWidget* lbxMarka = nullptr;
    QListWidget* lbxModel = nullptr;
    QLabel* lblMarka = nullptr;
    QLabel* lblModel = nullptr;
    QLabel* lblPriceCapt = nullptr;
    QLabel* lblPrice = nullptr;
    QLabel* lblSupplier = nullptr;
    QCheckBox* chbUnderOneYear = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnExit = nullptr;
    QPushButton* btnTranslate = nullptr; // "Переклад", Ukrainian mode only
    QToolButton* btnKalk = nullptr;

    void bindKeys();
    void fillMakes();
    void fillModels();
    void showModel();
    void confirm();
    void retranslate();
    QString text(int n, const QString& russian) const;

    CaseState& m_case;
    BulletinReference& m_reference;
    const RunSettings& m_settings;
    bool m_ukr;
    bool m_activated = false;
};

} // namespace qvx
