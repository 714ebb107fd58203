// The window of the user's manual ("Руководство пользователя — Quorvex"): the chapters in the run's language with
// their contents, a search through the whole manual, back, forward and the contents page.
#include "app/forms/help_window.h"

#include "app/forms/about_program.h"
#include "platform/input_file.h"
#include "widgets/theme_colours.h"
#include "widgets/function_keys.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>

namespace qvx {

namespace {

// Item data roles of the contents tree: kFileRole holds the chapter's file name and kAnchorRole
// holds a section heading's anchor. showSection reads both back from a clicked item, and
// chapterShown compares them with the URL being shown.
constexpr int kFileRole = Qt::UserRole;
constexpr int kAnchorRole = Qt::UserRole + 1;
// The most places of a page the find box's text is marked at.
constexpr int kMostMarks = 500;

// The text browser of the manual: chapters are Markdown files (a link to one opens it as Markdown too), read through
// the checked reader; a picture wider than the page is shown scaled to its width.
class ManualBrowser : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;

    // The Markdown of the chapter read last.
    QString markdown;

    // Local files are read with ReadInputFile as InputKind::Document, and a failed read returns an
    // empty QVariant, so nothing is shown for that resource. Markdown text is also kept in
    // `markdown`, so chapterShown can anchor the headings of the page. Any URL that is not a local
    // file is left to QTextBrowser.
    QVariant loadResource(int type, const QUrl& name) override
    {
        if (!name.isLocalFile()) {
            return QTextBrowser::loadResource(type, name);
        }
        QByteArray bytes;
        QString error;
        if (!ReadInputFile(name.toLocalFile(), InputKind::Document, &bytes, &error)) {
            return QVariant();
        }
        if (type == QTextDocument::MarkdownResource) {
            markdown = QString::fromUtf8(bytes);
            return markdown;
        }
        if (type == QTextDocument::ImageResource) {
            QImage image = QImage::fromData(bytes);
            // Before the window is first laid out its page has no width yet: a usual one is taken.
            const int page = isVisible() ? viewport()->width() : 720;
            // The room for a picture is the page width less the document margin on both sides and
            // a vertical scroll bar. For example, 720 − 2·4 − 16 = 696, so a picture 1000 pixels
            // wide is scaled down to 696. When the room is 100 pixels or less, the picture is left
            // at its own size.
            const int room = page - 2 * int(document()->documentMargin()) - verticalScrollBar()->sizeHint().width();
            if (!image.isNull() && room > 100 && image.width() > room) {
                image = image.scaledToWidth(room, Qt::SmoothTransformation);
            }
            return image;
        }
        return bytes;
    }

protected:
    void doSetSource(const QUrl& name, QTextDocument::ResourceType type) override
    {
        // A link from one chapter to another `.md` file comes in with UnknownResource. Marking it
        // as Markdown, whatever the case of the suffix, makes the browser parse the file as
        // Markdown rather than as HTML or plain text.
        if (type == QTextDocument::UnknownResource && name.path().endsWith(QLatin1String(".md"), Qt::CaseInsensitive)) {
            type = QTextDocument::MarkdownResource;
        }
        QTextBrowser::doSetSource(name, type);
    }
};

// Gives the headings of a chapter shown from its Markdown the anchors set before them there: the document's heading
// blocks and the Markdown's headings come in the same order.
void setHeadingAnchors(QTextDocument* document, const QList<ManualHeading>& headings)
{
    // The blocks and the headings are walked in step, and each heading takes the next heading
    // block. When the document runs out of heading blocks, the rest of the headings are dropped.
    QTextBlock block = document->begin();
    for (const ManualHeading& heading : headings) {
        while (block.isValid() && block.blockFormat().headingLevel() == 0) {
            block = block.next();
        }
        if (!block.isValid()) {
            return;
        }
        // A heading with no anchor, or an empty block (length 1 is only the block's separator),
        // gets no anchor. It still uses up its block, so the headings after it stay paired with
        // the right blocks.
        if (!heading.anchor.isEmpty() && block.length() > 1) {
            // The whole text of the heading is selected and an anchor name is merged into it,
            // which is what scrollToAnchor and fragment links look for.
            QTextCursor cursor(block);
            cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            QTextCharFormat anchor;
            anchor.setAnchor(true);
            anchor.setAnchorNames({heading.anchor});
            cursor.mergeCharFormat(anchor);
        }
        block = block.next();
    }
}

QPushButton* toolButton(QWidget* parent, const char* name, const QString& text, const char* icon, const QString& hint)
{
    // QIcon::fromTheme gives a null icon when the theme has no icon of that name, and the button
    // then shows only its text.
    auto* b = new QPushButton(QIcon::fromTheme(QString::fromLatin1(icon)), text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(hint);
    b->setAutoDefault(false);
    return b;
}

} // namespace

// The manual's folder is fixed at construction by the language flag. The widgets, connections and
// shortcuts are built first and the contents tree is filled last; no chapter is shown here.
HelpWindow::HelpWindow(bool ukr, QWidget* parent) : QWidget(parent, Qt::Window), m_ukr(ukr), m_folder(ManualFolder(ukr))
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(tr("Руководство пользователя — Quorvex"));

    btnBack = toolButton(this, "btnBack", tr("Назад"), "go-previous", tr("Назад (Alt+Стрелка влево)"));
    btnForward = toolButton(this, "btnForward", tr("Вперёд"), "go-next", tr("Вперёд (Alt+Стрелка вправо)"));
    btnHome = toolButton(this, "btnHome", tr("Содержание"), "go-home", tr("Содержание руководства (Alt+Home)"));
    edtFind = new QLineEdit(this);
    edtFind->setObjectName(QStringLiteral("edtFind"));
    edtFind->setPlaceholderText(tr("Найти в руководстве (Ctrl+F)"));
    edtFind->setAccessibleName(tr("Найти в руководстве"));
    edtFind->setClearButtonEnabled(true);
    // This window filters the find box's keys, so Enter and Shift+Enter are handled in eventFilter
    // below.
    edtFind->installEventFilter(this);
    btnFindPrevious = toolButton(this, "btnFindPrevious", tr("Предыдущее"), "go-up", tr("Предыдущее место (Shift+F3)"));
    btnFindNext = toolButton(this, "btnFindNext", tr("Следующее"), "go-down", tr("Следующее место (F3, Enter)"));
    lblFindResult = new QLabel(this);
    lblFindResult->setObjectName(QStringLiteral("lblFindResult"));
    // The result label only ever shows "Не найдено", so its text takes the palette's warning
    // colour.
    QPalette warning = lblFindResult->palette();
    warning.setColor(QPalette::WindowText, WarningColour(palette()));
    lblFindResult->setPalette(warning);

    tvContents = new QTreeWidget(this);
    tvContents->setObjectName(QStringLiteral("tvContents"));
    tvContents->setAccessibleName(tr("Содержание"));
    tvContents->setHeaderLabel(tr("Содержание"));
    tvContents->header()->hide();
    tvContents->setRootIsDecorated(true);
    txtManual = new ManualBrowser(this);
    txtManual->setObjectName(QStringLiteral("txtManual"));
    txtManual->setAccessibleName(tr("Текст руководства"));
    txtManual->setOpenExternalLinks(true);
    txtManual->setUndoRedoEnabled(false);
    // Tab goes from link to link in the text; Ctrl+Tab leaves it.
    leaveWithCtrlTab(txtManual);
    splMain = new QSplitter(Qt::Horizontal, this);
    splMain->setObjectName(QStringLiteral("splMain"));
    splMain->addWidget(tvContents);
    splMain->addWidget(txtManual);
    // When the window is resized the text takes all of the change and the contents keep their
    // width; the sizes 280 and 720 split the initial width of 1020.
    splMain->setStretchFactor(0, 0);
    splMain->setStretchFactor(1, 1);
    splMain->setSizes({280, 720});

    // What the old "Справка" told: the version, the bulletin's issue and where the user's files are.
    lblFacts = new QLabel(ProgramFactsText().replace(QLatin1Char('\n'), QStringLiteral("    ")), this);
    lblFacts->setObjectName(QStringLiteral("lblFacts"));
    lblFacts->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblFacts->setWordWrap(true);

    auto* top = new QHBoxLayout;
    top->addWidget(btnBack);
    top->addWidget(btnForward);
    top->addWidget(btnHome);
    top->addSpacing(12);
    top->addWidget(edtFind, 1);
    top->addWidget(btnFindPrevious);
    top->addWidget(btnFindNext);
    top->addWidget(lblFindResult);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(splMain, 1);
    layout->addWidget(lblFacts);
    resize(1020, 640);
    // The contents first: a section is chosen there.
    tvContents->setFocus();

    // Both buttons start disabled, and the browser's backwardAvailable and forwardAvailable
    // signals turn them on and off as its history changes.
    btnBack->setEnabled(false);
    btnForward->setEnabled(false);
    connect(txtManual, &QTextBrowser::backwardAvailable, btnBack, &QWidget::setEnabled);
    connect(txtManual, &QTextBrowser::forwardAvailable, btnForward, &QWidget::setEnabled);
    connect(btnBack, &QPushButton::clicked, txtManual, &QTextBrowser::backward);
    connect(btnForward, &QPushButton::clicked, txtManual, &QTextBrowser::forward);
    connect(btnHome, &QPushButton::clicked, this, [this] {
        showSection({QString::fromLatin1(kManualContents), QString()});
    });
    // Every change of page, whether from the contents, a link, back/forward or Home, goes through
    // chapterShown. That is where the anchors, the position in the contents tree and the find
    // marks are brought up to date.
    connect(txtManual, &QTextBrowser::sourceChanged, this, &HelpWindow::chapterShown);
    // The handler is connected to both click and activation, so Enter or a double click in the
    // tree opens a section as well.
    const auto open = [this](QTreeWidgetItem* item) {
        if (item) {
            showSection({item->data(0, kFileRole).toString(), item->data(0, kAnchorRole).toString()});
        }
    };
    connect(tvContents, &QTreeWidget::itemClicked, this, open);
    connect(tvContents, &QTreeWidget::itemActivated, this, open);
    connect(btnFindNext, &QPushButton::clicked, this, [this] { findNext(false); });
    connect(btnFindPrevious, &QPushButton::clicked, this, [this] { findNext(true); });
    // New find text clears the last result and re-marks the current page straight away, without
    // moving the cursor.
    connect(edtFind, &QLineEdit::textChanged, this, [this] {
        lblFindResult->clear();
        markMatches();
    });

    const struct {
        QKeySequence key;
        std::function<void()> action;
    } keys[] = {
        {QKeySequence::Back, [this] { txtManual->backward(); }},
        {QKeySequence::Forward, [this] { txtManual->forward(); }},
        {QKeySequence(Qt::ALT | Qt::Key_Home), [this] { btnHome->click(); }},
        {QKeySequence::Find,
         [this] {
             edtFind->setFocus();
             edtFind->selectAll();
         }},
        {QKeySequence(Qt::Key_F3), [this] { findNext(false); }},
        {QKeySequence(Qt::SHIFT | Qt::Key_F3), [this] { findNext(true); }},
        {QKeySequence(Qt::Key_Escape), [this] { close(); }},
    };
    // Each shortcut belongs to this window, so with QShortcut's default window context it works
    // from any of its child widgets.
    for (const auto& k : keys) {
        auto* shortcut = new QShortcut(k.key, this);
        connect(shortcut, &QShortcut::activated, this, k.action);
    }

    fillContents();
}

void HelpWindow::fillContents()
{
    QByteArray bytes;
    QString error;
    // The chapter list starts with the contents file, followed by the chapters that ManualChapters
    // lists from it. When the contents file does not read, the list holds only the contents file.
    m_chapters = {QString::fromLatin1(kManualContents)};
    if (ReadInputFile(ManualFile(m_ukr, m_chapters.first()), InputKind::Document, &bytes, &error)) {
        m_chapters << ManualChapters(QString::fromUtf8(bytes));
    }
    tvContents->clear();
    for (const QString& chapter : std::as_const(m_chapters)) {
        // A chapter that does not read gets no entry in the tree but stays in m_chapters, which
        // findNext walks.
        if (!ReadInputFile(ManualFile(m_ukr, chapter), InputKind::Document, &bytes, &error)) {
            continue;
        }
        const QList<ManualHeading> headings = ManualHeadings(QString::fromUtf8(bytes));
        auto* top = new QTreeWidgetItem(tvContents);
        // A chapter is titled by its first heading, or by its file name when it has no headings.
        // Only second-level headings that have an anchor become sections under it.
        top->setText(0, headings.isEmpty() ? chapter : headings.first().title);
        top->setData(0, kFileRole, chapter);
        for (const ManualHeading& heading : headings) {
            if (heading.level == 2 && !heading.anchor.isEmpty()) {
                auto* item = new QTreeWidgetItem(top);
                item->setText(0, heading.title);
                item->setData(0, kFileRole, chapter);
                item->setData(0, kAnchorRole, heading.anchor);
            }
        }
    }
}

void HelpWindow::showSection(const ManualSection& section)
{
    const QString path = ManualFile(m_ukr, section.file);
    // When the file is missing, an escaped message is set as HTML and the source stays as it was,
    // so sourceChanged is not emitted and chapterShown does not run.
    if (!QFileInfo(path).isFile()) {
        txtManual->setHtml(QStringLiteral("<p>%1</p>")
                               .arg(tr("Руководство пользователя не найдено: нет файла «%1».")
                                        .arg(QDir::toNativeSeparators(path))
                                        .toHtmlEscaped()));
        return;
    }
    QUrl url = QUrl::fromLocalFile(path);
    if (!section.anchor.isEmpty()) {
        url.setFragment(section.anchor);
    }
    txtManual->setSource(url, QTextDocument::MarkdownResource);
}

QUrl HelpWindow::source() const
{
    return txtManual->source();
}

QString HelpWindow::chapterOf(const QUrl& url) const
{
    // Only the file name is kept, the same form as the m_chapters entries and the tree's kFileRole
    // data, so chapters compare equal whatever folder they sit in.
    return QFileInfo(url.toLocalFile()).fileName();
}

void HelpWindow::chapterShown(const QUrl& url)
{
    // The browser has read the chapter's Markdown (or kept the page, for another section of it): its headings get
    // their anchors, which the Markdown reader does not make, and the section is scrolled to.
    const auto* browser = static_cast<ManualBrowser*>(txtManual);
    // The headings come from the Markdown read last. On a link to another section of the same page
    // the chapter is not read again, and the kept Markdown still matches the page.
    setHeadingAnchors(txtManual->document(), ManualHeadings(browser->markdown));
    if (url.hasFragment()) {
        txtManual->scrollToAnchor(url.fragment());
    }
    // The contents show where the page is.
    const QString chapter = chapterOf(url);
    for (int i = 0; i < tvContents->topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = tvContents->topLevelItem(i);
        if (top->data(0, kFileRole).toString() != chapter) {
            continue;
        }
        // The top item is chosen unless one of its sections has the URL's fragment as its anchor.
        // For example, `chapter.md#x` selects the child whose kAnchorRole is "x".
        QTreeWidgetItem* current = top;
        for (int c = 0; c < top->childCount(); ++c) {
            if (top->child(c)->data(0, kAnchorRole).toString() == url.fragment()) {
                current = top->child(c);
            }
        }
        // The tree's signals are blocked while the code moves its current item.
        const QSignalBlocker quiet(tvContents);
        top->setExpanded(true);
        tvContents->setCurrentItem(current);
        tvContents->scrollToItem(current);
    }
    // The new page's text has replaced the old one, so the marks are laid again for it.
    markMatches();
}

void HelpWindow::markMatches()
{
    QList<QTextEdit::ExtraSelection> marks;
    const QString word = edtFind->text().trimmed();
    // An empty or blank word leaves the list empty, which clears all marks. Otherwise each search
    // continues after the previous match, with QTextDocument::find's default case-insensitive
    // matching, and stops at the end or after kMostMarks matches. The band is the palette's
    // highlight at alpha 90 out of 255.
    if (!word.isEmpty()) {
        QColor band = palette().color(QPalette::Highlight);
        band.setAlpha(90);
        QTextCursor at(txtManual->document());
        while (marks.size() < kMostMarks) {
            at = txtManual->document()->find(word, at);
            if (at.isNull()) {
                break;
            }
            QTextEdit::ExtraSelection mark;
            mark.cursor = at;
            mark.format.setBackground(band);
            marks << mark;
        }
    }
    txtManual->setExtraSelections(marks);
}

bool HelpWindow::chapterHas(const QString& chapter, const QString& word)
{
    // The plain text of each chapter is cached on the first search through it. Going through
    // QTextDocument means Markdown markup cannot produce a match the shown page lacks. A chapter
    // that does not read is cached as empty text and never has the word.
    auto text = m_chapterTexts.find(chapter);
    if (text == m_chapterTexts.end()) {
        QByteArray bytes;
        QString error;
        QTextDocument document;
        if (ReadInputFile(ManualFile(m_ukr, chapter), InputKind::Document, &bytes, &error)) {
            document.setMarkdown(QString::fromUtf8(bytes));
        }
        text = m_chapterTexts.insert(chapter, document.toPlainText());
    }
    return text->contains(word, Qt::CaseInsensitive);
}

bool HelpWindow::findNext(bool backward)
{
    const QString word = edtFind->text().trimmed();
    if (word.isEmpty()) {
        return false;
    }
    const QTextDocument::FindFlags flags = backward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    // The search starts from the browser's cursor, so repeated calls step from match to match.
    QTextCursor found = txtManual->document()->find(word, txtManual->textCursor(), flags);
    // Past the end of the page (its beginning, backwards): the next chapter that has the word, round to this one.
    const QString current = chapterOf(source());
    const qsizetype at = m_chapters.indexOf(current);
    const qsizetype count = m_chapters.size();
    for (qsizetype step = 1; found.isNull() && at >= 0 && step <= count; ++step) {
        // The double modulo wraps negative indexes as well. For example, with 5 chapters, at 0 and
        // going backward, step 1 gives ((0 − 1) % 5 + 5) % 5 = 4, the last chapter. At step ==
        // count the walk comes back to the current chapter and searches it from its start, or from
        // its end going backward. When the current page is not in the list (at < 0), no other
        // chapter is searched.
        const QString chapter = m_chapters[((at + (backward ? -step : step)) % count + count) % count];
        if (chapter != current) {
            if (!chapterHas(chapter, word)) {
                continue;
            }
            // The page is replaced here, so the search just below works on the newly shown
            // chapter's document.
            showSection({chapter, QString()});
        }
        QTextCursor start(txtManual->document());
        // A backward search begins at the end of the page.
        if (backward) {
            start.movePosition(QTextCursor::End);
        }
        found = txtManual->document()->find(word, start, flags);
    }
    if (found.isNull()) {
        lblFindResult->setText(tr("Не найдено"));
        return false;
    }
    lblFindResult->clear();
    // Setting the cursor selects the match, and the next search starts from it.
    txtManual->setTextCursor(found);
    txtManual->ensureCursorVisible();
    return true;
}

bool HelpWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in the find box looks for the next place, Shift+Enter for the one before.
    if (watched == edtFind && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Enter in the find box is consumed here, and Shift picks the backward direction.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            findNext(key->modifiers().testFlag(Qt::ShiftModifier));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace qvx
