// The introduction "Формулировка вопросов" (the second step of the work, F6): conclusion number and dates, how
// the request came, the expert, question 1 and the literature.
#pragma once

#include <QDate>
#include <QDialog>
#include <QList>
#include <QStringList>

#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QAction;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace qvx {

struct CaseState;
struct ReferenceData;
struct RunSettings;
class ExpertsDialog;

class IntroductionDialog : public QDialog {
    Q_OBJECT

public:
    // Edits the introduction values of the case; what it remembers between openings lives in the case too
    // (CaseState::Intro), so the dialog is made for one opening. It closes with 30 (on to the calculation), 20
    // (back to the vehicle window) or 0 (closed: the walk ends with the conclusion).
    IntroductionDialog(CaseState& c, const ReferenceData& reference, const RunSettings& settings,
                       QWidget* parent = nullptr);
    ~IntroductionDialog() override;

    // The day the dialog takes for "today" (the system's date unless a test sets another; empty restores it).
    static void setToday(std::function<QDate()> today);

    // What the archive knows of conclusion numbers: the number to propose for a new case on a day (empty: the
    // archive knows none of that year) and the case files that already carry a number. Without it a new case is
    // proposed the first number of the month and no number is pointed out.
    struct Numbering {
        std::function<QString(const QDate&)> next;
        std::function<QStringList(const QString&)> taken;
    };
    void setNumbering(Numbering numbering) { m_numbering = std::move(numbering); }

    // "Перейти к расчетам согласно вопроса", "Вернуться к метрическим данным ТС": store and close with 30 / 20.
    void next();
    void back();
    // "Сформулировать вопрос": the question dialog set from the case; on OK its question replaces the memo's.
    void formulateQuestion();
    // "  Две подписи под заключением": the experts dialog.
    void chooseExperts();
    // The literature commands: the entry editor, the confirmation; the list file is written after each.
    void addEntry();
    void editEntry();
    void deleteEntry();
    // Stores every field into the case (as leaving the dialog does).
    void storeAll();

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* lblAktN = nullptr;
    // Under the number: the case files of the archive that already carry it.
    QLabel* lblAktNTaken = nullptr;
    void pointOutTakenNumber();
    QLineEdit* edtAktN = nullptr;
    QLabel* lblSostav = nullptr;
    QDateEdit* dtSostav = nullptr;
    QLabel* lblOcenka = nullptr;
    QDateEdit* DateTimePicker1 = nullptr;
    QDateEdit* dtPostup = nullptr;
    QLabel* lblFirma = nullptr;
    QComboBox* cbZayava = nullptr;
    QLineEdit* edtGrazh = nullptr;
    QLabel* lblExpert = nullptr;
    QComboBox* cbExpert = nullptr;
    QPushButton* btnSign = nullptr;
    QTabWidget* pcVoprosy = nullptr;
    QPushButton* btnQuest1 = nullptr;
    QPlainTextEdit* LMDMemo1 = nullptr;
    QGroupBox* gbLitra = nullptr;
    QListWidget* LitraListBox = nullptr;
    QLabel* FullLabel = nullptr;
    QCheckBox* cbSaveLitRa = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnEdit = nullptr;
    QPushButton* btnDelete = nullptr;
    QMenu* pmLitra = nullptr;
    QAction* miAdd = nullptr;
    QAction* miEdit = nullptr;
    QAction* miDelete = nullptr;
    QLabel* lblPostup = nullptr;
    QPushButton* btnNext = nullptr;
    QLabel* lblNext = nullptr;
    QPushButton* btnPrev = nullptr;
    QLabel* lblPrev = nullptr;
    QPushButton* btnExit = nullptr;
    QPushButton* btnCalk = nullptr;

    void build();
    // The parts of build(), one per group box or panel, each creating its controls in their tab order; then the
    // handlers.
    QGridLayout* buildRequestFields();
    void buildQuestionPages();
    void buildLiteratureBox();
    QHBoxLayout* buildNavigation();
    void connectControls();
    void bindKeys();
    void applyUkrainianTexts();
    // The opening: the case's values, the proposals of a new case, the question, the owner, the experts.
    void openStep();
    QString ua(int line, const QString& russian) const;
    QString sample() const;
    void showFirma();
    void showMarks();
    void fillExperts();
    // The list from the case's lists and its mask; the current entry kept where possible.
    void fillLiterature(int current);
    QList<bool> ticks() const;
    void ticksChanged();
    void currentEntryChanged();
    void storeDefaultSelection();
    // The case's lists from the list, then the file of the language rewritten; false (told) when it cannot be.
    bool literatureEdited();
    void storeAktN();
    void storeSostav();
    void storeValuationDate();
    void storeRequestKind();
    void storeExpert();
    void storeQuestion();
    void leaving(int result);
    // Keeps only what Windows-1251 can hold in a typed text (a beep for what is refused).
    void filterTyped(QPlainTextEdit* memo);

    CaseState& m_case;
    const ReferenceData& m_reference;
    const RunSettings& m_settings;
    bool m_ukr;
    Numbering m_numbering;
    bool m_opened = false;
    bool m_filling = false;
    bool m_closing = false;
};

} // namespace qvx
