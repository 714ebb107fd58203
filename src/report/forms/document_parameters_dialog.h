// The dialog "Параметры документа" before every build: the kind of document and the options of the conclusion.
#pragma once

#include "case/report_options.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace qvx {

struct CaseState;
struct RunSettings;

class DocumentParametersDialog : public QDialog {
    Q_OBJECT

public:
    // Shows the case's options of the previous build and the radio button of its document kind; a click on a
    // radio button sets the case's document kind at once.
    DocumentParametersDialog(CaseState& c, const RunSettings& settings, QWidget* parent = nullptr);

    // The choices as they stand, the template's included once "Ок" accepted them.
    DocumentParameters parameters() const;
    void accept() override;
    // "Отмена", Esc: the case's document kind goes back to what it was when the dialog opened.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

    void showEvent(QShowEvent* event) override;

private:
    QGroupBox* gbNazva = nullptr;
    QRadioButton* rbZaklIssled = nullptr; // kind 0
    QRadioButton* rbZaklExpert = nullptr; // kind 3
    QRadioButton* rbOtchet = nullptr;     // kind 1
    QRadioButton* rbAkt = nullptr;        // kind 4
    QRadioButton* rbPrilogenie = nullptr; // kind 2
    QCheckBox* chbNDS = nullptr;
    QCheckBox* chbPrintWithoutComment = nullptr;
    QCheckBox* chbVvodnaya = nullptr;
    QCheckBox* chbMomentSmerti = nullptr;
    QCheckBox* chbUtvergden = nullptr;
    QLabel* lblPhotosPerPage = nullptr;
    QComboBox* cmbPhotosPerPage = nullptr; // photographs on a page of the photo table: 1, 2 or 4
    QCheckBox* chbUseSelectedTemplate = nullptr;
    QListWidget* lbxTemplates = nullptr;
    QCheckBox* chbUseTemplate = nullptr;
    QLineEdit* edtTemplateName = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

    QRadioButton* radioOfKind(int kind) const;
    int selectedKind() const;
    void useSelectedTemplate(bool on);
    void useOtherTemplate(bool on);
    void updateOk();

    bool m_ukr = false;
    bool m_askFileOnShow = false; // the dialog opened on "another template": its file dialog comes at once
    int m_templateChoice = -1;    // what "Ок" accepted
    int m_openedKind = kNoTitle;  // the case's document kind when the dialog opened
    QString m_templatePath;

    CaseState& m_case;
};

} // namespace qvx
