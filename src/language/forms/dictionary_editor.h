// The dictionary editor "Словарь для перевода на украинский язык": one translation file as editable text.
#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace qvx {

struct RunSettings;

class DictionaryEditor : public QDialog {
    Q_OBJECT

public:
    // Edits the translation file of the program path (for instance "DATA\NewCars.lng").
    DictionaryEditor(const QString& programPath, const RunSettings& settings, QWidget* parent = nullptr);

    // Where OK saves: the user's copy of the file.
    QString savePath() const { return m_savePath; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* lblPlace = nullptr;
    QLabel* lblFormat = nullptr;
    QPlainTextEdit* memVocabulary = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

    void save();

    QString m_programPath;
    QString m_savePath;
    bool m_ukr;
};

} // namespace qvx
