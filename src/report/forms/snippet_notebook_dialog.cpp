// The snippet notebook window: the memo on ruled paper, loaded on activation and written back on deactivation.
#include "report/forms/snippet_notebook_dialog.h"

#include "calculator/forms/calculator_dialog.h"
#include "platform/run_settings.h"
#include "widgets/function_keys.h"
#include "widgets/message_box.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextLayout>
#include <QVBoxLayout>

namespace qvx {

namespace {

// The memo: Times New Roman 15 pixels high on lines ruled in silver.
class RuledMemo : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    // The base class paints the text first, so the rules are drawn over it.
    void paintEvent(QPaintEvent* event) override
    {
        QPlainTextEdit::paintEvent(event);
        QPainter painter(viewport());
        painter.setPen(QColor(0xC0, 0xC0, 0xC0));
        const qreal width = viewport()->width();
        // Under every laid-out line of the visible blocks, then on down the empty paper at the same pitch.
        qreal y = 0;
        // Font line spacing is the pitch only for the empty paper before any laid-out line is
        // found; afterwards each line's own height replaces it.
        qreal step = fontMetrics().lineSpacing();
        for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
            // Block geometry is in document coordinates; adding contentOffset() converts it to
            // viewport coordinates, which lets the loop stop at the first block below the visible
            // area.
            const qreal top = blockBoundingGeometry(block).translated(contentOffset()).top();
            if (top > viewport()->height()) {
                break;
            }
            const QTextLayout* layout = block.layout();
            for (int i = 0; layout && i < layout->lineCount(); ++i) {
                const QTextLine line = layout->lineAt(i);
                y = top + line.y() + line.height();
                step = line.height();
                painter.drawLine(QPointF(0, y - 0.5), QPointF(width, y - 0.5));
            }
        }
        // The rules go on from the last ruled line at the last pitch, e.g. a last line ending at y
        // = 100 with height 18 gives rules at 118, 136, … down to the viewport height; the step >
        // 0 test stops an endless loop when a line has zero height.
        for (y += step; step > 0 && y < viewport()->height(); y += step) {
            painter.drawLine(QPointF(0, y - 0.5), QPointF(width, y - 0.5));
        }
    }
};

} // namespace

void OpenNotebook(QWidget* parent, const RunSettings& settings)
{
    SnippetNotebookDialog dialog(settings, parent);
    // Runs modally and destroys the dialog on return; done() has already written or given up the
    // memo by then.
    dialog.exec();
}

SnippetNotebookDialog::SnippetNotebookDialog(const RunSettings& settings, QWidget* parent)
    : QDialog(parent), m_settings(settings), m_ukr(settings.Ukr)
{
    setObjectName(QStringLiteral("frmNotebook"));
    setWindowTitle(tr("«Записная книжка» для заготовок"));
    setFixedSize(688, 446);

    mZag = new RuledMemo(this);
    mZag->setObjectName(QStringLiteral("mZag"));
    mZag->setAccessibleName(tr("Заготовки"));
    leaveWithCtrlTab(mZag);
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(15);
    mZag->setFont(font);
    mZag->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    lblHint = new QLabel(tr("Выделите требуемый фрагмент и скопируйте его через буфер обмена "
                            "(Clipboard). Выход из окна - Esc."),
                         this);
    lblHint->setObjectName(QStringLiteral("lblHint"));
    lblHint->setWordWrap(true);
    btnCancel = new QPushButton(tr("Выйти"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lblHint, 1);
    bottom->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mZag, 1);
    layout->addLayout(bottom);

    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    bindKeys();

    // Centres the fixed-size window on the parent's screen, or on the primary screen when there is
    // no parent.
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
}

void SnippetNotebookDialog::load()
{
    const NotebookFile probe = ProbeNotebook(m_ukr);
    // An unchanged file is not re-read, so the caret and scroll position survive re-activation;
    // the probe is compared with what was last read or written.
    if (m_loaded && probe.sameFileAs(m_file)) {
        return;
    }
    m_loaded = true;
    m_file = ReadNotebook(m_ukr);
    mZag->setPlainText(m_file.text);
    // An unreadable file makes the memo read-only, so nothing can be typed that save() would then
    // silently drop.
    mZag->setReadOnly(m_file.state == NotebookFile::State::Unreadable);
    if (m_file.state == NotebookFile::State::Unreadable) {
        // The message box takes activation away; m_busy makes changeEvent() ignore that so it does
        // not save or reload around its own message.
        m_busy = true;
        MessageBoxes::error(this, windowTitle(), m_file.error);
        m_busy = false;
    }
}

bool SnippetNotebookDialog::save()
{
    const QString text = mZag->toPlainText();
    // Nothing to write counts as success: not loaded yet, unreadable file, or memo equal to the
    // last read or written text.
    if (!m_loaded || m_file.state == NotebookFile::State::Unreadable || text == m_file.text) {
        return true;
    }
    QString error;
    if (!WriteNotebook(text, m_ukr, &error)) {
        // Remembering the failed text stops changeEvent() from retrying the same write on every
        // deactivation; a new edit makes it try again.
        m_failedText = text;
        m_busy = true;
        MessageBoxes::error(this, windowTitle(), error);
        m_busy = false;
        return false;
    }
    m_failedText.clear();
    // Probing after the write records the file as written by us, so the next load() sees no change
    // and keeps the memo as it is.
    m_file = ProbeNotebook(m_ukr);
    m_file.text = text;
    return true;
}

void SnippetNotebookDialog::done(int result)
{
    if (!save()) {
        m_busy = true;
        // Only a failed write asks; answering no keeps the dialog open with the memo intact.
        const bool leave = MessageBoxes::yesNo(this, windowTitle(), tr("Закрыть без сохранения?"));
        m_busy = false;
        if (!leave) {
            return;
        }
        // The memo is given up: nothing is written on the way out.
        m_file.text = mZag->toPlainText();
    }
    QDialog::done(result);
}

void SnippetNotebookDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Only activation changes matter, and not those caused by one of this dialog's own messages.
    if (event->type() != QEvent::ActivationChange || m_busy) {
        return;
    }
    if (isActiveWindow()) {
        load();
    } else if (isVisible() && mZag->toPlainText() != m_failedText) {
        save();
    }
}

void SnippetNotebookDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Shown is as good as active for the first read: the memo is never shown empty over a file.
    if (!m_loaded) {
        load();
    }
}

void SnippetNotebookDialog::bindKeys()
{
    // F12 alone opens the calculator.
    bindKey(this, Qt::Key_F12, [this] { openCalculator(); });
}

void SnippetNotebookDialog::openCalculator()
{
    // Writes before the calculator takes the focus, silences activation handling while it is open,
    // then reloads; load() is a no-op if the file did not change meanwhile.
    save();
    m_busy = true;
    OpenCalculator(this, m_settings);
    m_busy = false;
    load();
}

} // namespace qvx
