// The form "Формулировка исследовательской части и выводов": the default research text or the default
// conclusions written into a scratch editor, from which the user copies.
#pragma once

#include "document/style_catalogue.h"

#include <QDialog>

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class QTextEdit;

namespace qvx {

class TextDocumentSink;

// Dialogs of other steps the form opens when the main window provides them.
struct ResearchFormHooks {
    std::function<bool(QWidget*)> inspection; // the inspection dialog; true when confirmed
    std::function<void(QWidget*)> notebook;   // the snippet notebook
    std::function<void(QWidget*)> calculator;
};
ResearchFormHooks& ResearchFormCommands();

class TfrmVyvod : public QDialog {
    Q_OBJECT

public:
    enum class Start { Research, Conclusions };
    TfrmVyvod(Start start, QWidget* parent = nullptr);
    ~TfrmVyvod() override;

    // "Исследование по умолчанию", "Выводы по умолчанию", "НДС".
    void researchDefault();
    void conclusionsDefault();
    void conclusionsWithVat();

    // The scratch editor's own catalogue: the report's styles 0 ... 22 with a few differences.
    static StyleCatalogue scratchCatalogue();

    QLabel* lblCaption = nullptr;
    QTextEdit* reScratch = nullptr;
    QPushButton* btnResearch = nullptr;
    QPushButton* btnConclusions = nullptr;
    QPushButton* btnNDS = nullptr;
    QPushButton* btnNotebook = nullptr;
    QPushButton* btnExit = nullptr;
    QCheckBox* chbSpecialist = nullptr;

private:
    void inspection();
    void notebook();

    StyleCatalogue m_catalogue;
    std::unique_ptr<TextDocumentSink> m_sink;
};

} // namespace qvx
