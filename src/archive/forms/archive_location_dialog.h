// The dialog "Где хранится архив": the user's own archive on this computer, or an institution's shared one.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qvx {

class ArchiveLocationDialog : public QDialog {
    Q_OBJECT

public:
    // uri: the setting as it is (empty: the user's own archive).
    explicit ArchiveLocationDialog(const QString& uri, QWidget* parent = nullptr);

    // The setting chosen: empty for the user's own archive, else the address typed.
    QString uri() const;

    // "Проверить соединение": opens the archive at the address on a connection of its own and shows the outcome
    // under the box; true when it opened.
    bool checkConnection();

public slots:
    // OK: a shared archive's address must read; one whose server does not answer is kept only on the user's word.
    void accept() override;

private:
    QRadioButton* rbLocal = nullptr;
    QRadioButton* rbShared = nullptr;
    QLineEdit* edtUri = nullptr;
    QPushButton* btnCheck = nullptr;
    QLabel* lblOutcome = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

    void updateEnabled();
};

} // namespace qvx
