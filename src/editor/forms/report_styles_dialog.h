// The options dialog "Опции": the fonts of the report's five text sections, the files of the style table, and the
// signature's settings (the time-stamp service, the token's module).
#pragma once

#include "document/style_catalogue.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QFontComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace qvx {

class DocumentEditor;
struct RunSettings;

class ReportStylesDialog : public QDialog {
    Q_OBJECT

public:
    // Works on the program's catalogue; the editor (may be null) shows every change at once.
    ReportStylesDialog(StyleCatalogue& catalogue, DocumentEditor* editor, const RunSettings& settings,
                       QWidget* parent = nullptr);

    // The text style each section of "Разделы текста" sets: "Заголовки" 1, "Названия терминов" 20,
    // "Основной текст" 0, "Дополнительный текст" 21, "Текст таблицы" 23.
    static int sectionStyle(int section);
    static constexpr int kSectionCount = 5;

    // The commands of the dialog; false when nothing was written or read.
    bool saveDefault();
    bool saveToFile();
    bool openFromFile();

public slots:
    // OK: the signature's settings kept (a time-stamp service's address that is not one is said, and the dialog
    // stays open).
    void accept() override;
    // Cancel: the style table of "data\Default.ini" again, then close.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showSection();
    void changeStyle(const std::function<void(TextStyle&)>& change);
    void applySizeText(const QString& text);
    void restyle(const StyleCatalogue* previous);
    QString dataFolder() const;

    StyleCatalogue& m_catalogue;
    DocumentEditor* m_editor;
    bool m_ukr;
    bool m_showing = false;

    QGroupBox* gbRazdel = nullptr;
    QListWidget* lbxRazdel = nullptr;
    QFontComboBox* cbFontName = nullptr;
    QComboBox* cbFontSize = nullptr;
    QPushButton* btnBold = nullptr;
    QPushButton* btnItalic = nullptr;
    QPushButton* btnUnderline = nullptr;
    QPushButton* btnSaveDefault = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnOpen = nullptr;
    QGroupBox* gbSignature = nullptr;
    QLineEdit* edtTsaUrl = nullptr;
    QLineEdit* edtTokenModule = nullptr;
    QPushButton* btnTokenModule = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
};

// Shows the options dialog; true when it was closed with OK.
bool ShowOptions(QWidget* parent, StyleCatalogue& catalogue, DocumentEditor* editor, const RunSettings& settings);

} // namespace qvx
