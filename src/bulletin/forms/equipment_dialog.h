// The equipment dialog "Корректировка стоимости по комплектности или модификации": the options of the model and
// their values, added to the options the vehicle has.
#pragma once

#include "bulletin/equipment.h"

#include <QDialog>
#include <QStringList>

#include <memory>

class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;

namespace qvx {

struct CaseState;
struct BulletinReference;
struct RunSettings;
class LanguageLoader;

// What the browser hands to the equipment dialog.
struct EquipmentRequest {
    QString Make;  // the browser's make text
    QString Model; // the browser's model text
    int Price = 0; // the vehicle price of the chosen column, whole currency units
    int Year = 0;  // the model year of the year row
    int ComplectationId = 0;
};

class EquipmentDialog : public QDialog {
    Q_OBJECT

public:
    // Works on a copy of the case's present options; "Установить" puts the copy into the case.
    EquipmentDialog(CaseState& c, BulletinReference& reference, const RunSettings& settings,
                    const EquipmentRequest& request, QWidget* parent = nullptr);
    ~EquipmentDialog() override;

    // False when the make has no equipment data (or none with a model): the dialog is not to be shown.
    bool hasData() const { return !m_models.isEmpty(); }
    // The new-vehicle list (F10) closed with a chosen vehicle: the browser is to close with its new price.
    bool newVehicleChosen() const { return m_newVehicle; }
    // The present options as the dialog holds them now.
    const QStringList& options() const { return m_options; }

private:
    QLabel* lblModels = nullptr;
    QListWidget* lbxModels = nullptr;
    QLabel* lblExplanations = nullptr;
    QListWidget* lbxExplanations = nullptr;
    QLabel* lblOptions = nullptr;
    QListWidget* lbxOptions = nullptr;
    QLabel* lblPrices = nullptr;
    QListWidget* lbxPrices = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnClear = nullptr;
    QPushButton* btnView = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnExit = nullptr;
    QToolButton* btnKalk = nullptr;

    void bindKeys();
    void modelChanged();
    void fillPrices();
    void addOption();
    void clearOptions();
    void viewOptions();
    void newVehicles();
    QString currentLine() const;

    CaseState& m_case;
    BulletinReference& m_reference;
    const RunSettings& m_settings;
    bool m_ukr;
    EquipmentRequest m_request;
    EquipmentGroup m_group;
    QList<EquipmentModel> m_models;
    QList<OptionRow> m_optionRows;
    ModelNameIndex m_names;
    std::unique_ptr<LanguageLoader> m_translator;
    QStringList m_options;
    bool m_newVehicle = false;
    int m_extraWidth = 0;
};

// The browser's "Компл.": the dialog's close code (1 "Установить", 2 "Выйти", Esc or F10), or 0 after the
// message "Корректировка стоимости по фактору комплектности отсутствует" when the make has no equipment data.
// *newVehicle tells that a new vehicle was chosen through F10.
int OpenEquipmentDialog(CaseState& c, BulletinReference& reference, const RunSettings& settings,
                        const EquipmentRequest& request, QWidget* parent, bool* newVehicle);

} // namespace qvx
