// The form "Формулировка исследовательской части и выводов": the default research text or the default
// conclusions written into a scratch editor, from which the user copies.
#pragma once

#include "document/style_catalogue.h"
#include "report/report_builder.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class QTextEdit;

namespace qvx {

class TextDocumentSink;
struct CaseState;
struct ReferenceData;
struct RunSettings;

class ResearchPartDialog : public QDialog {
    Q_OBJECT

public:
    enum class Start { Research, Conclusions };
    // Reads the case (the inspection dialog it asks for edits it); the references outlive the form.
    ResearchPartDialog(Start start, const CaseState& c, const ReferenceData& reference, const RunSettings& settings,
                       QWidget* parent = nullptr);
    ~ResearchPartDialog() override;

    // After the inspection dialog was confirmed: the research text again when the inspection sentence is to be
    // inserted.
    void inspectionConfirmed();

    // "Исследование по умолчанию", "Выводы по умолчанию", "НДС".
    void researchDefault();
    void conclusionsDefault();
    void conclusionsWithVat();

    // The scratch editor's own catalogue: the report's styles 0 ... 22 with a few differences.
    static StyleCatalogue scratchCatalogue();

signals:
    // The dialogs of other steps the form opens (F9, "Наборы заготовок" / F10); the main window connects
    // the ones the program has. The inspection's receiver calls inspectionConfirmed() when the user confirms.
    void inspectionRequested();
    void notebookRequested();

private:
    QLabel* lblCaption = nullptr;
    QTextEdit* reScratch = nullptr;
    QPushButton* btnResearch = nullptr;
    QPushButton* btnConclusions = nullptr;
    QPushButton* btnNDS = nullptr;
    QPushButton* btnNotebook = nullptr;
    QPushButton* btnExit = nullptr;
    QCheckBox* chbSpecialist = nullptr;

    void bindKeys();
    ReportInputs inputs() const;

    const CaseState& m_case;
    const ReferenceData& m_reference;
    const RunSettings& m_settings;
    StyleCatalogue m_catalogue;
    std::unique_ptr<TextDocumentSink> m_sink;
};

} // namespace qvx
