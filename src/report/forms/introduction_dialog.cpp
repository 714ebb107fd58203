// The introduction "Формулировка вопросов" (the second step of the work, F6): conclusion number and dates, how
// the request came, the expert, question 1 and the literature.
#include "report/forms/introduction_dialog.h"

#include "calculator/forms/calculator_dialog.h"
#include "language/ui_text_table.h"
#include "platform/program_paths.h"
#include "reference/reference_data.h"
#include "reference/run_state.h"
#include "report/forms/experts_dialog.h"
#include "report/forms/literature_item_dialog.h"
#include "report/forms/question_dialog.h"
#include "report/forms/typed_text.h"
#include "report/introduction.h"
#include "report/literature.h"
#include "text/dates.h"
#include "valuation/vehicle_data.h"
#include "widgets/form_widgets.h"
#include "widgets/function_keys.h"
#include "widgets/message_box.h"
#include "widgets/modal_result.h"
#include "widgets/date_box.h"
#include "widgets/caption_name.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace qvx {

namespace {

using forms::label;

// Lines of the interface text table: the introduction's section (its base 160) in the order of its controls,
// then the words shared by several dialogs (base 195).
enum Line : int {
    kCaption = 160,        // "Формулировка вопросов"
    kValuationDate = 161,  // "Дата оценки"
    kReceived = 162,       // "Дата поступления"
    kRequestKinds = 163,   // seven request kinds, 163 ... 169 ("договір" is fixed)
    kSample = 170,         // "гр. Иванова И.И."
    kExpert1 = 171,        // "производство экспертизы (экспертного"
    kExpert2 = 172,        // "исследования, акта, отчета) поручено:"
    kQuestionPage = 173,   // "Вопрос №1"
    kFormulate = 174,      // "Сформулировать вопрос"
    kLiterature = 175,     // "Используемая литература:"
    kDefault = 176,        // "По умолчанию"
    kAdd = 177,            // "Добавить"
    kChange = 178,         // "Изменить"
    kDelete = 179,         // "Удалить"
    kAddMenu = 180,        // "Добавить .."
    kEditMenu = 181,       // "Отредактировать .."
    kNext = 182,           // "Перейти к расчетам согласно вопроса"
    kBack = 183,           // "Вернуться к метрическим данным ТС"
    kCloseHint = 184,      // "Закрыть окно (Esc)"
    kInsertCaption = 185,  // "Вставка элемента в список литературы"
    kCorrectCaption = 186, // "Корректировка элемента в списке литературы"
    kDeleteQuestion = 187, // "Действительно удалить текущий элемент?"
    kDeleteTitle = 188,    // "Подтвердите удаление"
    kListFull = 192,       // the message of a list that holds 31 entries
    kCalculator = kBaseSharedWords + 6, // "Калькулятор (F12)"
};

// Both lists end with the contract kind. In Ukrainian mode, applyUkrainianTexts takes only the
// first seven from the text table and sets the eighth to a fixed word.
const char* const kRequestKindsRussian[] = {"заявление",     "письмо",     "направление", "определение",
                                            "постановление", "соглашение", "дополнение",  "договор"};
const char* const kRequestKindsUkrainian[] = {"заява",     "лист",  "направлення", "ухвала",
                                              "постанова", "угода", "доповнення",  "договір"};
// This sample requester is shown until a real one is known. openStep treats either spelling as the
// sample and replaces it with the vehicle's owner.
const QString kSampleRussian = QStringLiteral("гр. Иванова И.И.");
const QString kSampleUkrainian = QStringLiteral("гр. Іванова І.І.");

// One function is shared by every IntroductionDialog in the process; it stays empty until setToday
// fills it.
std::function<QDate()>& todaySource()
{
    static std::function<QDate()> source;
    return source;
}

// With no source set, the system date is used.
QDate today()
{
    return todaySource() ? todaySource()() : QDate::currentDate();
}

// No button here is auto-default, so none takes Enter; the dialog's key handler turns Enter into a
// move to the next field. A theme without the named icon leaves the button without one.
QPushButton* button(QWidget* parent, const char* name, const QString& text, const char* icon = nullptr)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    if (icon != nullptr) {
        b->setIcon(QIcon::fromTheme(QString::fromLatin1(icon)));
    }
    return b;
}

// Shows the day and month as two digits and a four-digit year, separated by dots, with a calendar
// popup.
QDateEdit* dateEdit(QWidget* parent, const char* name)
{
    auto* d = new DateBox(parent);
    d->setObjectName(QString::fromLatin1(name));
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    return d;
}

// A button shown as used: bold caption.
void markUsed(QPushButton* b, bool used)
{
    QFont f = b->font();
    f.setBold(used);
    b->setFont(f);
    b->setProperty("used", used);
}

} // namespace

// Replaces the date source for every later today() call, including in dialogs already open; an
// empty function goes back to the system date.
void IntroductionDialog::setToday(std::function<QDate()> source)
{
    todaySource() = std::move(source);
}

// Only the widgets, keys and language are set up here. openStep reads the case into the fields at
// the first show.
IntroductionDialog::IntroductionDialog(CaseState& c, const ReferenceData& reference, const RunSettings& settings,
                                       QWidget* parent)
    : QDialog(parent), m_case(c), m_reference(reference), m_settings(settings), m_ukr(settings.Ukr)
{
    setObjectName(QStringLiteral("frmLit_ra"));
    setWindowTitle(QStringLiteral("Формулировка вопросов"));
    build();
    bindKeys();
    if (m_ukr) {
        applyUkrainianTexts();
    }
    resize(792, 553);
}

IntroductionDialog::~IntroductionDialog()
{
    // The fields go with the window: nothing is stored while they are destroyed.
    m_closing = true;
}

// In Ukrainian mode, the text comes from the reference text table by its line number, with the
// given text passed along; in Russian mode, the given text is returned as is. Most callers pass
// the Ukrainian wording in this argument, despite its name.
QString IntroductionDialog::ua(int line, const QString& russian) const
{
    return m_ukr ? m_reference.Texts.line(line, russian) : russian;
}

// The Russian sample is the fixed literal; the Ukrainian one can be replaced through the text
// table's sample line.
QString IntroductionDialog::sample() const
{
    return m_ukr ? m_reference.Texts.line(kSample, kSampleUkrainian) : kSampleRussian;
}

// connectControls comes last because it wires widgets that all the builders create.
void IntroductionDialog::build()
{
    QGridLayout* head = buildRequestFields();
    buildQuestionPages();
    buildLiteratureBox();
    QHBoxLayout* navigation = buildNavigation();

    // Left: the request and the question; right: the literature.
    auto* left = new QVBoxLayout;
    left->addLayout(head);
    left->addWidget(pcVoprosy, 1);
    auto* body = new QHBoxLayout;
    body->addLayout(left, 3);
    body->addWidget(gbLitra, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(navigation);

    connectControls();
}

QGridLayout* IntroductionDialog::buildRequestFields()
{
    lblAktN = label(this, "lblAktN", QStringLiteral("Заключение (акт, отчет) №"));
    edtAktN = new QLineEdit(this);
    edtAktN->setObjectName(QStringLiteral("edtAktN"));
    edtAktN->setMaxLength(60);
    lblAktN->setBuddy(edtAktN);
    lblAktNTaken = new QLabel(this);
    lblAktNTaken->setObjectName(QStringLiteral("lblAktNTaken"));
    lblAktNTaken->setWordWrap(true);
    // Its place is kept, so nothing moves when it speaks.
    lblAktNTaken->setMinimumHeight(lblAktNTaken->fontMetrics().lineSpacing());
    lblSostav = label(this, "lblSostav", QStringLiteral("Дата составления заключения\n(акта, отчета)"));
    dtSostav = dateEdit(this, "dtSostav");
    lblOcenka = label(this, "lblOcenka", QStringLiteral("Дата оценки"));
    DateTimePicker1 = dateEdit(this, "DateTimePicker1");
    lblPostup = label(this, "lblPostup", QStringLiteral("Дата поступления"));
    dtPostup = dateEdit(this, "dtPostup");
    lblSostav->setBuddy(dtSostav);
    lblOcenka->setBuddy(DateTimePicker1);
    lblPostup->setBuddy(dtPostup);
    cbZayava = new QComboBox(this);
    cbZayava->setObjectName(QStringLiteral("cbZayava"));
    cbZayava->setEditable(true);
    CaptionName::nameTypingLine(cbZayava);
    cbZayava->setInsertPolicy(QComboBox::NoInsert);
    // The request kind can be typed, up to 40 characters, and is never added to the list;
    // storeRequestKind passes the text through keptOfTyped.
    cbZayava->lineEdit()->setMaxLength(40);
    for (const char* kind : kRequestKindsRussian) {
        cbZayava->addItem(QString::fromUtf8(kind));
    }
    lblFirma = label(this, "lblFirma", QString());
    lblFirma->setWordWrap(true);
    // The field starts with the Russian sample; applyUkrainianTexts and openStep replace it.
    edtGrazh = new QLineEdit(kSampleRussian, this);
    edtGrazh->setObjectName(QStringLiteral("edtGrazh"));
    edtGrazh->setMaxLength(249);
    edtGrazh->setAccessibleName(tr("От кого поступило"));
    lblExpert = label(this, "lblExpert",
                      QStringLiteral("производство экспертизы (экспертного\nисследования, акта, отчета) поручено:"));
    cbExpert = new QComboBox(this);
    cbExpert->setObjectName(QStringLiteral("cbExpert"));
    btnSign = button(this, "btnSign", QStringLiteral("  Две подписи под заключением"), "document-edit");

    auto* head = new QGridLayout;
    head->addWidget(lblAktN, 0, 0);
    head->addWidget(edtAktN, 0, 1);
    head->addWidget(lblSostav, 1, 0);
    head->addWidget(dtSostav, 1, 1);
    head->addWidget(lblOcenka, 2, 0);
    head->addWidget(DateTimePicker1, 2, 1);
    head->addWidget(lblPostup, 3, 0);
    head->addWidget(dtPostup, 3, 1);
    head->addWidget(cbZayava, 4, 0);
    head->addWidget(lblFirma, 4, 1);
    head->addWidget(edtGrazh, 5, 0, 1, 2);
    head->addWidget(lblExpert, 6, 0, 1, 2);
    head->addWidget(cbExpert, 7, 0);
    head->addWidget(btnSign, 7, 1);
    // The bottom row, across both columns, is kept for the note about a number already in the
    // archive.
    head->addWidget(lblAktNTaken, 8, 0, 1, 2);
    head->setColumnStretch(0, 1);
    head->setColumnStretch(1, 1);
    return head;
}

void IntroductionDialog::buildQuestionPages()
{
    pcVoprosy = new QTabWidget(this);
    pcVoprosy->setObjectName(QStringLiteral("pcVoprosy"));
    pcVoprosy->setAccessibleName(tr("Вопросы"));
    auto* page = new QWidget(pcVoprosy);
    page->setObjectName(QStringLiteral("tsVopros1"));
    btnQuest1 = button(page, "btnQuest1", QStringLiteral("Сформулировать вопрос"));
    LMDMemo1 = new QPlainTextEdit(page);
    LMDMemo1->setObjectName(QStringLiteral("LMDMemo1"));
    // The event filter stores the question when the memo loses focus.
    LMDMemo1->installEventFilter(this);
    LMDMemo1->setAccessibleName(tr("Вопрос"));
    // A question has no use for a tab character: Tab goes on to the next control.
    LMDMemo1->setTabChangesFocus(true);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(btnQuest1, 0, Qt::AlignLeft);
    pageLayout->addWidget(LMDMemo1, 1);
    pcVoprosy->addTab(page, QStringLiteral("Вопрос №1"));
}

void IntroductionDialog::buildLiteratureBox()
{
    gbLitra = new QGroupBox(QStringLiteral("Используемая литература:"), this);
    gbLitra->setObjectName(QStringLiteral("gbLitra"));
    LitraListBox = new QListWidget(gbLitra);
    LitraListBox->setObjectName(QStringLiteral("LitraListBox"));
    // A right click opens pmLitra through customContextMenuRequested, placed from viewport
    // coordinates.
    LitraListBox->setContextMenuPolicy(Qt::CustomContextMenu);
    LitraListBox->installEventFilter(this);
    CaptionName::follow(LitraListBox, {gbLitra});
    // Shows the full text of the current entry, set by currentEntryChanged.
    FullLabel = label(gbLitra, "FullLabel", QString());
    FullLabel->setWordWrap(true);
    FullLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FullLabel->setMinimumHeight(48);
    // Ticking or unticking the box rewrites the saved default selection file through
    // storeDefaultSelection.
    cbSaveLitRa = new QCheckBox(QStringLiteral("По умолчанию"), gbLitra);
    cbSaveLitRa->setObjectName(QStringLiteral("cbSaveLitRa"));
    btnAdd = button(gbLitra, "btnAdd", QStringLiteral("Добавить"), "list-add");
    btnEdit = button(gbLitra, "btnEdit", QStringLiteral("Изменить"), "document-edit");
    btnDelete = button(gbLitra, "btnDelete", QStringLiteral("Удалить"), "list-remove");
    pmLitra = new QMenu(this);
    pmLitra->setObjectName(QStringLiteral("pmLitra"));
    miAdd = pmLitra->addAction(QStringLiteral("Добавить .."));
    miAdd->setObjectName(QStringLiteral("miAdd"));
    miAdd->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    miEdit = pmLitra->addAction(QStringLiteral("Отредактировать .."));
    miEdit->setObjectName(QStringLiteral("miEdit"));
    miEdit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    miDelete = pmLitra->addAction(QStringLiteral("Удалить"));
    miDelete->setObjectName(QStringLiteral("miDelete"));
    miDelete->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    // The keys act while the list has the focus (elsewhere Ctrl+A selects a text).
    for (QAction* a : {miAdd, miEdit, miDelete}) {
        a->setShortcutContext(Qt::WidgetShortcut);
        LitraListBox->addAction(a);
    }
    auto* litButtons = new QHBoxLayout;
    litButtons->addWidget(btnAdd);
    litButtons->addWidget(btnEdit);
    litButtons->addWidget(btnDelete);
    auto* litLayout = new QVBoxLayout(gbLitra);
    litLayout->addWidget(LitraListBox, 1);
    litLayout->addWidget(FullLabel);
    litLayout->addWidget(cbSaveLitRa);
    litLayout->addLayout(litButtons);
}

QHBoxLayout* IntroductionDialog::buildNavigation()
{
    btnNext = button(this, "btnNext", QStringLiteral(">>"), "go-next");
    lblNext = label(this, "lblNext", QStringLiteral("Перейти к расчетам согласно вопроса"));
    btnPrev = button(this, "btnPrev", QStringLiteral("<<"), "go-previous");
    lblPrev = label(this, "lblPrev", QStringLiteral("Вернуться к метрическим данным ТС"));
    btnExit = button(this, "btnExit", QStringLiteral("Закрыть"), "window-close");
    btnExit->setToolTip(QStringLiteral("Закрыть окно (Esc)"));
    // The arrows are announced by the words beside them.
    CaptionName::follow(btnNext, {lblNext});
    CaptionName::follow(btnPrev, {lblPrev});
    btnCalk = button(this, "btnCalk", QStringLiteral("Калькулятор"), "accessories-calculator");
    btnCalk->setToolTip(QStringLiteral("Калькулятор (F12)"));
    // Clicking one of these labels presses its button, through the event filter.
    for (QLabel* l : {lblNext, lblPrev}) {
        l->setWordWrap(true); // two lines rather than a window wider than its 792 points
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
    }

    auto* navigation = new QHBoxLayout;
    navigation->addWidget(btnPrev);
    navigation->addWidget(lblPrev);
    navigation->addStretch();
    navigation->addWidget(btnCalk);
    navigation->addWidget(btnExit);
    navigation->addStretch();
    navigation->addWidget(lblNext);
    navigation->addWidget(btnNext);
    forms::tabOrder({btnDelete, btnPrev, btnCalk, btnExit, btnNext});
    return navigation;
}

// Each store method checks m_filling and m_closing itself, so openStep's own setters and the
// teardown write nothing back.
void IntroductionDialog::connectControls()
{
    // Each field is stored as it is left.
    connect(edtAktN, &QLineEdit::editingFinished, this, &IntroductionDialog::storeAktN);
    connect(dtSostav, &QDateEdit::editingFinished, this, &IntroductionDialog::storeSostav);
    // dateChanged fires on every change, typed or picked; storeValuationDate ignores a date equal
    // to the stored one.
    connect(DateTimePicker1, &QDateEdit::dateChanged, this, &IntroductionDialog::storeValuationDate);
    connect(dtPostup, &QDateEdit::editingFinished, this, [this] {
        if (!m_filling) {
            m_case.ai_Postup = DaysFromDate(dtPostup->date());
        }
    });
    // currentTextChanged fires both for typing and for setEditText; the m_filling check in
    // storeRequestKind keeps openStep's load from writing.
    connect(cbZayava, &QComboBox::currentTextChanged, this, &IntroductionDialog::storeRequestKind);
    cbZayava->installEventFilter(this);
    // The filter is installed on the box, to open its list on keyboard focus, and on its view, to
    // take Tab as a choice.
    cbZayava->view()->installEventFilter(this);
    connect(edtGrazh, &QLineEdit::editingFinished, this, [this] {
        if (!m_filling) {
            m_case.ai_Terpila = keptOfTyped(edtGrazh->text());
        }
    });
    // textEdited comes only from typing, so the setText inside does not fire it again. It does
    // fire textChanged, which refreshes the archive note with the kept text.
    connect(edtAktN, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString kept = keptOfTyped(text);
        if (kept != text) {
            edtAktN->setText(kept);
        }
    });
    connect(edtAktN, &QLineEdit::textChanged, this, &IntroductionDialog::pointOutTakenNumber);
    // activated comes only from a user's choice, so fillExperts' own changes are not stored as
    // one.
    connect(cbExpert, &QComboBox::activated, this, &IntroductionDialog::storeExpert);
    connect(btnSign, &QPushButton::clicked, this, &IntroductionDialog::chooseExperts);
    connect(btnQuest1, &QPushButton::clicked, this, &IntroductionDialog::formulateQuestion);
    // filterTyped blocks the memo's signals while it rewrites the text, so this does not recurse.
    connect(LMDMemo1, &QPlainTextEdit::textChanged, this, [this] { filterTyped(LMDMemo1); });
    // itemChanged also fires for the setCheckState calls in fillLiterature, which ticksChanged
    // ignores while m_filling is set.
    connect(LitraListBox, &QListWidget::itemChanged, this, [this] { ticksChanged(); });
    connect(LitraListBox, &QListWidget::currentRowChanged, this, [this] { currentEntryChanged(); });
    connect(LitraListBox, &QListWidget::itemDoubleClicked, this, [this] { editEntry(); });
    connect(LitraListBox, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pmLitra->exec(LitraListBox->viewport()->mapToGlobal(at)); });
    // This also fires when openStep sets the box from the saved file; the m_filling check keeps
    // that from writing the file.
    connect(cbSaveLitRa, &QCheckBox::toggled, this, [this] {
        if (!m_filling) {
            storeDefaultSelection();
        }
    });
    connect(btnAdd, &QPushButton::clicked, this, &IntroductionDialog::addEntry);
    connect(btnEdit, &QPushButton::clicked, this, &IntroductionDialog::editEntry);
    connect(btnDelete, &QPushButton::clicked, this, &IntroductionDialog::deleteEntry);
    connect(miAdd, &QAction::triggered, this, &IntroductionDialog::addEntry);
    connect(miEdit, &QAction::triggered, this, &IntroductionDialog::editEntry);
    connect(miDelete, &QAction::triggered, this, &IntroductionDialog::deleteEntry);
    connect(btnNext, &QPushButton::clicked, this, &IntroductionDialog::next);
    connect(btnPrev, &QPushButton::clicked, this, &IntroductionDialog::back);
    connect(btnExit, &QPushButton::clicked, this, &IntroductionDialog::reject);
    connect(btnCalk, &QPushButton::clicked, this, [this] { OpenCalculator(this, m_settings); });
}

// Only captions change here; the case's stored texts are untouched. A few captions are fixed
// Ukrainian literals rather than table lines, and the two date labels pass their current Russian
// caption along.
void IntroductionDialog::applyUkrainianTexts()
{
    setWindowTitle(ua(kCaption, QStringLiteral("Формулювання питань")));
    lblAktN->setText(QStringLiteral("Висновок (акт, звіт) №"));
    lblSostav->setText(QStringLiteral("Дата складання висновку\n(акту, звіту)"));
    lblOcenka->setText(ua(kValuationDate, lblOcenka->text()));
    lblPostup->setText(ua(kReceived, lblPostup->text()));
    // Items 0 to 6 take table lines kRequestKinds to kRequestKinds + 6; the contract kind is
    // fixed.
    for (int i = 0; i < 7; ++i) {
        cbZayava->setItemText(i, ua(kRequestKinds + i, QString::fromUtf8(kRequestKindsUkrainian[i])));
    }
    cbZayava->setItemText(7, QStringLiteral("договір"));
    edtGrazh->setText(sample());
    lblExpert->setText(ua(kExpert1, QStringLiteral("проведення експертизи (експертного")) + u'\n' +
                       ua(kExpert2, QStringLiteral("дослідження, акту, звіту) доручено:")));
    btnSign->setText(QStringLiteral("  Два підписи під висновком"));
    pcVoprosy->setTabText(0, ua(kQuestionPage, QStringLiteral("Питання №1")));
    btnQuest1->setText(ua(kFormulate, QStringLiteral("Сформулювати питання")));
    gbLitra->setTitle(ua(kLiterature, QStringLiteral("Використана література:")));
    cbSaveLitRa->setText(ua(kDefault, QStringLiteral("За замовчуванням")));
    btnAdd->setText(ua(kAdd, QStringLiteral("Додати")));
    btnEdit->setText(ua(kChange, QStringLiteral("Змінити")));
    btnDelete->setText(ua(kDelete, QStringLiteral("Видалити")));
    miAdd->setText(ua(kAddMenu, QStringLiteral("Додати ..")));
    miEdit->setText(ua(kEditMenu, QStringLiteral("Редагувати ..")));
    // The menu's delete command reuses the delete button's text line.
    miDelete->setText(ua(kDelete, QStringLiteral("Видалити")));
    lblNext->setText(ua(kNext, QStringLiteral("Перейти до розрахунків згідно з питанням")));
    lblPrev->setText(ua(kBack, QStringLiteral("Повернутися до метричних даних ТЗ")));
    btnExit->setText(QStringLiteral("Закрити"));
    btnExit->setToolTip(ua(kCloseHint, QStringLiteral("Закрити вікно (Esc)")));
    btnCalk->setToolTip(ua(kCalculator, QStringLiteral("Калькулятор (F12)")));
}

// If m_numbering.taken is unset, nothing is pointed out. At most two file names are shown and the
// rest counted: five matching files show two names and "и ещё 3". The tooltip lists every full
// path, one per line.
void IntroductionDialog::pointOutTakenNumber()
{
    // Pointed out, not refused: an appendix or a repeated examination may carry the number again.
    const QStringList files = m_numbering.taken ? m_numbering.taken(edtAktN->text()) : QStringList();
    QStringList names;
    for (const QString& file : files.mid(0, 2)) {
        names << QFileInfo(file).fileName();
    }
    QString text;
    if (!files.isEmpty()) {
        text = tr("Этот номер уже есть в архиве: %1").arg(names.join(QStringLiteral(", ")));
        if (files.size() > names.size()) {
            text += u' ' + tr("и ещё %1").arg(files.size() - names.size());
        }
    }
    lblAktNTaken->setText(text);
    lblAktNTaken->setToolTip(files.join(u'\n'));
}

// openStep runs once, at the first show rather than in the constructor, so it reads the case and
// m_numbering as they stand when the dialog appears. Showing the dialog again does not reload the
// fields.
void IntroductionDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_opened) {
        m_opened = true;
        openStep();
    }
}

// m_filling stays set for the whole load, so the stores triggered by the setters below write
// nothing back to the case.
void IntroductionDialog::openStep()
{
    CaseState& c = m_case;
    m_filling = true;
    // 1. The valuation date is the vehicle window's.
    DateTimePicker1->setDate(DateFromDays(c.Sources.ValuationDate));
    bool focusNumber = false;
    // 3. A new case (and the run's first): the proposals, once.
    if (c.Pending.Introduction) {
        // The flag is cleared before anything else, so reopening the step keeps what the user has
        // changed since.
        c.Pending.Introduction = false;
        // The numbering's proposal is used when it gives one; an unset function or an empty answer
        // falls back to ProposedConclusionNumber.
        const QString next = m_numbering.next ? m_numbering.next(today()) : QString();
        c.ai_AktN = next.isEmpty() ? ProposedConclusionNumber(today()) : next;
        // Item 0 is already in the dialog's language, because applyUkrainianTexts ran in the
        // constructor.
        c.ai_Zayava = cbZayava->itemText(0);
        c.Sources.IsContract = false;
        // The composition and receipt dates both start at today, as day counts.
        c.ai_Sostav = DaysFromDate(today());
        c.ai_Postup = c.ai_Sostav;
        c.ai_Terpila.clear();
        // The list of the file, not a list a loaded case brought (its bits would name other entries).
        LiteratureList list;
        ReadLiteratureFile(ProgramPaths::resolveForRead(LiteratureFileName(m_ukr)), &list);
        c.LiteratureShort = list.Short;
        c.LiteratureFull = list.Full;
        const DefaultSelection selection =
            SelectionOfSaved(ReadDefaultSelection(ProgramPaths::resolveForRead(DefaultSelectionFileName())));
        // The saved default selection of literature entries becomes the case's tick mask.
        c.ai_Litra = selection.mask;
        focusNumber = true;
    }
    edtAktN->setText(c.ai_AktN);
    dtSostav->setDate(DateFromDays(c.ai_Sostav));
    dtPostup->setDate(DateFromDays(c.ai_Postup));
    cbZayava->setEditText(c.ai_Zayava);
    // 4. The question: composed again while it is the one composed last (or none); the user's own stays.
    if (c.Question.aiVopros.isEmpty() || c.Question.aiVopros == c.Intro.LastComposedQuestion) {
        QuestionItems items;
        std::copy(c.Question.aipm.begin(), c.Question.aipm.end(), items.begin());
        const ComposedQuestion q =
            ComposeQuestion(c, c.Question.aiN_Vopr, items, QuestionLanguageOf(m_reference, m_ukr));
        // The identification kind's rule is kept in the case, so that the conclusions name the same number.
        std::copy(q.items.begin(), q.items.end(), c.Question.aipm.begin());
        c.Question.aiVopros = q.text;
        c.Intro.LastComposedQuestion = q.text;
    }
    LMDMemo1->setPlainText(c.Question.aiVopros);
    // 5.
    showFirma();
    // 7. The owner replaces the sample person, never a person the user typed.
    const QString person = c.ai_Terpila.isEmpty() ? sample() : c.ai_Terpila.str();
    // This applies only when the owner is known. A stored sample in either language counts, so a
    // case saved in a Russian run still gets its owner in a Ukrainian one.
    if (!c.Vehicle.aiVladel.isEmpty() && (person == kSampleRussian || person == kSampleUkrainian)) {
        c.ai_Terpila = c.Vehicle.aiVladel.str();
    }
    // An empty requester shows the sample of the current language.
    edtGrazh->setText(c.ai_Terpila.isEmpty() ? sample() : c.ai_Terpila.str());
    // 8.
    fillExperts();
    showMarks();
    // The first entry becomes current.
    fillLiterature(0);
    {
        // The box follows the saved file each time the step opens, not the case.
        const bool boxTicked =
            SelectionOfSaved(ReadDefaultSelection(ProgramPaths::resolveForRead(DefaultSelectionFileName()))).boxTicked;
        cbSaveLitRa->setChecked(boxTicked);
    }
    // 9. The hidden case kind stands at its second entry and the civil case is chosen.
    c.Options.CriminalWarning = false;
    c.ai_Uk178 = false;
    m_filling = false;
    // Only a new case puts the focus on its proposed number.
    if (focusNumber) {
        edtAktN->setFocus();
    }
}

// An institution name that ends with a blank is used as it stands, with no preposition; otherwise
// one is put in front. With the name "Бюро", the Russian label reads "в Бюро поступило" and the
// Ukrainian "до Бюро надійшла".
void IntroductionDialog::showFirma()
{
    const QString name = m_reference.InstitutionName.str();
    const bool blank = name.endsWith(u' ');
    if (m_ukr) {
        lblFirma->setText((blank ? name : QStringLiteral("до ") + name) + QStringLiteral(" надійшла"));
    } else {
        lblFirma->setText((blank ? name : QStringLiteral("в ") + name) + QStringLiteral(" поступило"));
    }
}

// The sign button turns bold once signers were chosen or a second expert is set; the question
// button turns bold once a question was formulated.
void IntroductionDialog::showMarks()
{
    markUsed(btnSign, m_case.Intro.SignersChosen || m_case.Signers.SecondExpert != 0);
    markUsed(btnQuest1, m_case.Intro.QuestionFormulated);
}

// m_filling is saved and restored because this runs both during openStep's load and after the
// experts dialog. A first expert beyond the list selects its last name; with no names, the current
// index is -1.
void IntroductionDialog::fillExperts()
{
    const bool wasFilling = m_filling;
    m_filling = true;
    cbExpert->clear();
    cbExpert->addItems(ExpertNames(m_reference.ExpertTable));
    cbExpert->setCurrentIndex(std::min(m_case.Signers.FirstExpert, cbExpert->count() - 1));
    m_filling = wasFilling;
}

// Rebuilds the list from the case's short names and tick mask and makes the given row current,
// clamped to the list. m_filling is restored rather than cleared, as openStep calls this mid-load.
// The full text is then refreshed for whatever row ended up current, or cleared when the list is
// empty.
void IntroductionDialog::fillLiterature(int current)
{
    const bool wasFilling = m_filling;
    m_filling = true;
    LitraListBox->clear();
    const QList<bool> ticks = TicksOfMask(m_case.ai_Litra, static_cast<int>(m_case.LiteratureShort.size()));
    for (qsizetype i = 0; i < m_case.LiteratureShort.size(); ++i) {
        auto* item = new QListWidgetItem(m_case.LiteratureShort[i], LitraListBox);
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        // Entries 0 ... 4 are always used; entries beyond the mask's 31 cannot be.
        if (i >= kLiteratureAlwaysTicked && i < kLiteratureMaskEntries) {
            flags |= Qt::ItemIsUserCheckable;
        }
        item->setFlags(flags);
        // Entries that cannot be ticked by the user still show the tick the mask gives them.
        item->setCheckState(ticks[i] ? Qt::Checked : Qt::Unchecked);
    }
    if (LitraListBox->count() > 0) {
        LitraListBox->setCurrentRow(std::clamp(current, 0, LitraListBox->count() - 1));
    }
    m_filling = wasFilling;
    currentEntryChanged();
}

// Reads the tick of every row in list order, whether the user can tick it or not.
QList<bool> IntroductionDialog::ticks() const
{
    QList<bool> t;
    for (int i = 0; i < LitraListBox->count(); ++i) {
        t << (LitraListBox->item(i)->checkState() == Qt::Checked);
    }
    return t;
}

void IntroductionDialog::ticksChanged()
{
    if (m_filling) {
        return;
    }
    // Every tick reaches the case at once: the report sees it however the dialog is left.
    m_case.ai_Litra = MaskOfTicks(ticks());
}

// value() gives an empty text when the full list is shorter than the short one.
void IntroductionDialog::currentEntryChanged()
{
    const int row = LitraListBox->currentRow();
    FullLabel->setText(row >= 0 ? m_case.LiteratureFull.value(row) : QString());
}

// When the box is ticked, the current ticks are saved as the default, and 0 when it is not.
// Nothing is written when the file exists and already holds that value: unticking with a saved 0
// writes nothing. The read and write paths are resolved separately, and a failed write is reported
// in a message box.
void IntroductionDialog::storeDefaultSelection()
{
    const int value = cbSaveLitRa->isChecked() ? MaskOfTicks(ticks()) : 0;
    const QString path = ProgramPaths::resolveForRead(DefaultSelectionFileName());
    if (ReadDefaultSelection(path) == value && QFileInfo::exists(path)) {
        return;
    }
    QString error;
    if (!WriteDefaultSelection(ProgramPaths::resolveForWrite(DefaultSelectionFileName()), value, &error)) {
        MessageBoxes::error(this, windowTitle(), error);
    }
}

// Copies the list's texts and ticks back into the case and writes both name lists to the
// literature file of the dialog's language, so a new case starts from them. Returns false after
// reporting a failed write.
bool IntroductionDialog::literatureEdited()
{
    m_case.LiteratureShort.clear();
    for (int i = 0; i < LitraListBox->count(); ++i) {
        m_case.LiteratureShort << LitraListBox->item(i)->text();
    }
    m_case.ai_Litra = MaskOfTicks(ticks());
    LiteratureList list{m_case.LiteratureShort, m_case.LiteratureFull};
    QString error;
    if (!WriteLiteratureFile(ProgramPaths::resolveForWrite(LiteratureFileName(m_ukr)), list, &error)) {
        MessageBoxes::error(this, windowTitle(), error);
        return false;
    }
    return true;
}

void IntroductionDialog::addEntry()
{
    // The tick mask holds 31 entries, so the list stops there.
    if (LitraListBox->count() >= kLiteratureMaskEntries) {
        MessageBoxes::warning(this, windowTitle(),
                              ua(kListFull, tr("Список литературы вмещает не более 31 элемента.")));
        return;
    }
    LiteratureItemDialog editor(ua(kInsertCaption, tr("Вставка элемента в список литературы")), m_reference, m_settings,
                                this);
    if (editor.exec() != QDialog::Accepted) {
        return;
    }
    // Before the selected entry; at the end when none is selected (so that an empty list can be filled).
    const int current = LitraListBox->currentRow();
    // For example, with the third entry current, the new entry takes its place and the old third
    // entry moves to the fourth row.
    const int at = current >= 0 ? current : LitraListBox->count();
    QList<bool> t = ticks();
    m_case.LiteratureShort.insert(at, editor.shortName());
    m_case.LiteratureFull.insert(at, editor.fullText());
    // An unticked slot is inserted at the same place, so each existing tick moves with its entry
    // before the mask is rebuilt.
    t.insert(at, false);
    m_case.ai_Litra = MaskOfTicks(t);
    // The list is rebuilt from the case first, because literatureEdited reads the texts and ticks
    // back from the list.
    fillLiterature(at);
    literatureEdited();
}

void IntroductionDialog::editEntry()
{
    const int current = LitraListBox->currentRow();
    if (current < 0) {
        return;
    }
    LiteratureItemDialog editor(ua(kCorrectCaption, tr("Корректировка элемента в списке литературы")), m_reference,
                                m_settings, this);
    editor.setTexts(m_case.LiteratureShort.value(current), m_case.LiteratureFull.value(current));
    if (editor.exec() != QDialog::Accepted) {
        return;
    }
    // Only the texts change; the ticks stay with their rows.
    m_case.LiteratureShort[current] = editor.shortName();
    m_case.LiteratureFull[current] = editor.fullText();
    m_case.ai_Litra = MaskOfTicks(ticks());
    fillLiterature(current);
    literatureEdited();
}

void IntroductionDialog::deleteEntry()
{
    const int current = LitraListBox->currentRow();
    if (current < 0) {
        return;
    }
    if (!MessageBoxes::yesNo(this, ua(kDeleteTitle, tr("Подтвердите удаление")),
                             ua(kDeleteQuestion, tr("Действительно удалить текущий элемент?")))) {
        return;
    }
    QList<bool> t = ticks();
    // Removing the tick at the same index shifts the later ticks down with their entries. The
    // current row stays, clamped to the new last row when the last entry was deleted.
    t.removeAt(current);
    m_case.LiteratureShort.removeAt(current);
    m_case.LiteratureFull.removeAt(current);
    m_case.ai_Litra = MaskOfTicks(t);
    fillLiterature(current);
    literatureEdited();
}

// The first 20 characters of the number become aiK_zakl only while it is empty; next() sets it
// again on leaving.
void IntroductionDialog::storeAktN()
{
    if (m_filling || m_closing) {
        return;
    }
    m_case.ai_AktN = edtAktN->text();
    if (m_case.Question.aiK_zakl.isEmpty()) {
        m_case.Question.aiK_zakl = edtAktN->text().left(20);
    }
}

void IntroductionDialog::storeSostav()
{
    if (m_filling || m_closing) {
        return;
    }
    m_case.ai_Sostav = DaysFromDate(dtSostav->date());
    // The appendix refers to the conclusion as first composed.
    if (m_case.Pending.AppendixDate) {
        // Clearing the flag means only the first store after it was set reaches aiP_Ot.
        m_case.Pending.AppendixDate = false;
        m_case.Question.aiP_Ot = m_case.ai_Sostav;
    }
}

void IntroductionDialog::storeValuationDate()
{
    if (m_filling || m_closing) {
        return;
    }
    // The picked date as a day count; if it equals the stored one, nothing has changed.
    const double valued = DaysFromDate(DateTimePicker1->date());
    if (valued == m_case.Sources.ValuationDate) {
        return; // a service life typed in the vehicle window stays while the date does
    }
    m_case.Sources.ValuationDate = valued;
    // The service life runs to the valuation date: the report prints both.
    const ServiceLife life = ServiceLifeBetween(DateFromDays(m_case.Question.aiDateMade), DateTimePicker1->date());
    StoreServiceLife(m_case, life.years, life.months);
}

void IntroductionDialog::storeRequestKind()
{
    if (m_filling || m_closing) {
        return;
    }
    // The typed kind is filtered, and whether it names a contract is decided again each time.
    m_case.ai_Zayava = keptOfTyped(cbZayava->currentText());
    m_case.Sources.IsContract = IsContractRequest(m_case.ai_Zayava);
}

void IntroductionDialog::storeExpert()
{
    // An index of -1 means no current expert and is not stored. ai_Expert and Signers.FirstExpert
    // are kept equal here and in chooseExperts.
    if (m_filling || m_closing || cbExpert->currentIndex() < 0) {
        return;
    }
    m_case.ai_Expert = cbExpert->currentIndex();
    m_case.Signers.FirstExpert = m_case.ai_Expert;
}

void IntroductionDialog::storeQuestion()
{
    if (m_filling || m_closing) {
        return;
    }
    m_case.Question.aiVopros = LMDMemo1->toPlainText();
}

// Each store checks m_filling and m_closing itself, so once leaving has set m_closing, a second
// call writes nothing. The inline block follows the same rule for the fields that have no store
// method.
void IntroductionDialog::storeAll()
{
    storeAktN();
    storeSostav();
    storeValuationDate();
    if (!m_filling && !m_closing) {
        m_case.ai_Postup = DaysFromDate(dtPostup->date());
        m_case.ai_Terpila = keptOfTyped(edtGrazh->text());
        m_case.ai_Uk178 = false;
        m_case.ai_Litra = MaskOfTicks(ticks());
    }
    storeRequestKind();
    storeExpert();
    storeQuestion();
}

void IntroductionDialog::leaving(int result)
{
    // The fields are stored before m_closing is set; in the other order, every store would return
    // early and the last edits would be lost.
    storeAll();
    m_closing = true;
    // done() closes with this result; focus-out events during the close no longer store anything.
    done(result);
}

// Besides storing, stepping on to the calculation saves the default literature selection and sets
// aiK_zakl from the number, whether or not it was set before.
void IntroductionDialog::next()
{
    storeAll();
    storeDefaultSelection();
    m_case.Sources.IsContract = IsContractRequest(m_case.ai_Zayava);
    m_case.Question.aiK_zakl = m_case.ai_AktN.str().left(20);
    leaving(kResultNext);
}

// Going back stores the fields but not the default literature selection.
void IntroductionDialog::back()
{
    leaving(kResultBack);
}

// Esc and "Закрыть" store the fields too. A reject that arrives after leaving has already run just
// closes.
void IntroductionDialog::reject()
{
    if (m_closing) {
        QDialog::reject();
        return;
    }
    leaving(QDialog::Rejected);
}

void IntroductionDialog::formulateQuestion()
{
    QuestionDialog dialog(m_case, m_reference, m_settings, this);
    QuestionItems items;
    std::copy(m_case.Question.aipm.begin(), m_case.Question.aipm.end(), items.begin());
    // The question dialog starts from the case's question kind and items.
    dialog.setState(m_case.Question.aiN_Vopr, items);
    if (dialog.exec() == QDialog::Accepted) {
        const QString text = dialog.question();
        LMDMemo1->setPlainText(text);
        m_case.Question.aiVopros = text;
        // The text is also remembered as the last composed one, so openStep composes it again
        // later until the user edits it. aiN_TS goes back to 0 with every new question.
        m_case.Intro.LastComposedQuestion = text;
        m_case.Intro.QuestionFormulated = true;
        m_case.Question.aiN_Vopr = dialog.kind();
        const QuestionItems chosen = dialog.items();
        std::copy(chosen.begin(), chosen.end(), m_case.Question.aipm.begin());
        m_case.Question.aiN_TS = 0;
        showMarks();
    }
    // The focus goes to the memo whether or not a question was accepted.
    LMDMemo1->setFocus();
}

// ExpertsDialog writes m_case.Signers directly and takes the experts at once, so the first expert
// is copied into ai_Expert and the combo whatever the result. Only an accepted dialog marks the
// signers as chosen.
void IntroductionDialog::chooseExperts()
{
    ExpertsDialog dialog(m_case.Signers, m_reference, m_settings, this);
    if (dialog.exec() == QDialog::Accepted) {
        m_case.Intro.SignersChosen = true;
    }
    m_case.ai_Expert = m_case.Signers.FirstExpert;
    fillExperts();
    showMarks();
}

// TypedForCp1251 returns the text with what it cannot keep removed and sets refused when it drops
// something, which beeps. The cursor moves back by the number of characters removed: at position
// 10 in a 12-character text with one character dropped, it goes to 9. The memo's signals are
// blocked while the text is replaced, so textChanged does not call back in.
void IntroductionDialog::filterTyped(QPlainTextEdit* memo)
{
    const QString text = memo->toPlainText();
    bool refused = false;
    const QString kept = TypedForCp1251(text, &refused);
    if (kept == text) {
        return;
    }
    if (refused) {
        QApplication::beep();
    }
    QTextCursor cursor = memo->textCursor();
    const int position = cursor.position() - static_cast<int>(text.size() - kept.size());
    const QSignalBlocker block(memo);
    memo->setPlainText(kept);
    cursor = memo->textCursor();
    cursor.setPosition(std::clamp(position, 0, static_cast<int>(kept.size())));
    memo->setTextCursor(cursor);
}

void IntroductionDialog::bindKeys()
{
    // F12 alone opens the calculator. Enter moves to the next field: Ctrl+Enter goes on to the calculation, and the
    // arrows' buttons go with Alt and the arrow keys, as a browser goes back and forth.
    bindKey(this, Qt::Key_F12, [this] { OpenCalculator(this, m_settings); });
    bindAcceptKey(this, btnNext);
    btnNext->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Right));
    btnPrev->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Left));
}

void IntroductionDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter is no default button here: it moves on to the next field (Ctrl+Enter goes on to the calculation).
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Focus events are only watched, not consumed: they still reach the widgets.
bool IntroductionDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == LMDMemo1 && event->type() == QEvent::FocusOut) {
        storeQuestion();
    } else if (watched == LitraListBox && event->type() == QEvent::FocusOut) {
        if (!m_filling && !m_closing) {
            // Leaving the list stores its ticks, as ticksChanged does for each single tick.
            m_case.ai_Litra = MaskOfTicks(ticks());
        }
    } else if (watched == cbZayava && event->type() == QEvent::FocusIn) {
        // The request kind opens its list when entered from the keyboard.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) {
            // The zero timer opens the popup after the focus change completes, and only if the box
            // still has the focus by then.
            QTimer::singleShot(0, cbZayava, [box = cbZayava] {
                if (box->hasFocus()) {
                    box->showPopup();
                }
            });
        }
    } else if (watched == cbZayava->view() && event->type() == QEvent::KeyPress) {
        // Tab in the open list takes the kind it points at, as Enter does, and goes on.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            const QModelIndex pointed = cbZayava->view()->currentIndex();
            cbZayava->hidePopup();
            // The entry the view points at becomes current only if there is one; otherwise the
            // text stays.
            if (pointed.isValid()) {
                cbZayava->setCurrentIndex(pointed.row());
            }
            if (key == Qt::Key_Tab) {
                focusNextChild();
            } else {
                focusPreviousChild();
            }
            // Returning true keeps the view from handling the key itself.
            return true;
        }
    } else if ((watched == lblNext || watched == lblPrev) && event->type() == QEvent::MouseButtonRelease) {
        // The labels act as their buttons.
        (watched == lblNext ? btnNext : btnPrev)->click();
        // Returning true consumes the release, so the label does nothing more with it.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace qvx
