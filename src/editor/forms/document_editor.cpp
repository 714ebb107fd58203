// The report editor: the document in catalogue styles, its protected text, the clipboard and the text commands.
#include "editor/forms/document_editor.h"

#include "document/document_model.h"
#include "document/page_painter.h"
#include "document/rtf_reader.h"
#include "document/rtf_writer.h"
#include "document/style_formats.h"
#include "document/style_ini.h"
#include "editor/forms/editor_search.h"
#include "editor/forms/insert_table_dialog.h"
#include "editor/forms/editor_spelling.h"
#include "editor/forms/spell_highlighter.h"
#include "editor/forms/symbol_dialog.h"
#include "platform/input_file.h"
#include "platform/program_paths.h"
#include "platform/save_file.h"
#include "platform/user_settings.h"
#include "text/text_file.h"
#include "widgets/file_dialog.h"
#include "widgets/message_box.h"
#include "widgets/function_keys.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextTable>
#include <QUrl>

namespace qvx {

namespace {

// The editor's margins on every side.
constexpr double kMarginPoints = 5;
// What a protected style forbids of inserting and of removing.
constexpr unsigned kNoInsert = kProtectInsert | kProtectModify;
constexpr unsigned kNoRemove = kProtectDelete | kProtectModify;
// The sizes the size box accepts; anything else counts as no number.
constexpr int kMinFontSize = 1;
constexpr int kMaxFontSize = 999;

// Clipboard formats of RTF, ours first.
const char* const kRtfMimeTypes[] = {"text/rtf", "application/rtf", "text/richtext"};

// The table of "Вставить таблицу": raised outer border, lowered cell borders, both 2 wide, drawn from a grey so
// that their light side comes out white and their dark side black.
constexpr int kTableBorder = 2;
constexpr int kTableCellPadding = 3;
const QColor kTableBorderColor(128, 128, 128);

// Every line end is turned into \n, then every character below 0x20 other than \n and \t is
// dropped. CR LF is replaced before a lone CR, so "a\r\nb" becomes "a\nb" rather than two breaks.
QString withoutControls(const QString& text)
{
    QString s = text;
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    s.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    s.replace(QChar::LineSeparator, QLatin1Char('\n'));
    QString out;
    out.reserve(s.size());
    for (QChar ch : s) {
        if (ch.unicode() >= 0x20 || ch == QLatin1Char('\n') || ch == QLatin1Char('\t')) {
            out.append(ch);
        }
    }
    return out;
}

// The picture resources the document's image runs name, copied from another document.
void copyPictures(const QTextDocument& from, QTextDocument* to)
{
    // QTextDocument block iteration also visits blocks inside tables, so pictures in cells are
    // found too. A name the source has no resource for is skipped.
    for (QTextBlock b = from.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (!f.isImageFormat()) {
                continue;
            }
            const QUrl name(f.toImageFormat().name());
            const QVariant picture = from.resource(QTextDocument::ImageResource, name);
            if (picture.isValid()) {
                to->addResource(QTextDocument::ImageResource, name, picture);
            }
        }
    }
}

// The encoding of a text filter of "Вставить из файла".
TextFileEncoding encodingOf(InsertFileKind kind)
{
    // The RTF and automatic filters both leave the encoding to detection.
    switch (kind) {
    case InsertFileKind::TextAnsi:
        return TextFileEncoding::Ansi;
    case InsertFileKind::TextUnicode:
        return TextFileEncoding::Unicode;
    case InsertFileKind::TextOem:
        return TextFileEncoding::Oem;
    case InsertFileKind::Rtf:
    case InsertFileKind::TextAuto:
        break;
    }
    return TextFileEncoding::Auto;
}

} // namespace

// The catalogue stays the caller's and must be non-null.
DocumentEditor::DocumentEditor(StyleCatalogue* catalogue, QWidget* parent) : QTextEdit(parent), m_catalogue(catalogue)
{
    Q_ASSERT(catalogue);
    setObjectName(QStringLiteral("reEditor"));
    // Tab indents and moves between a table's cells; Ctrl+Tab leaves the text.
    setTabChangesFocus(false);
    leaveWithCtrlTab(this);
    setAcceptRichText(true);
    setUndoRedoEnabled(true);
    // The font name and size the boxes remember start from the Normal text style.
    m_lastFontName = m_catalogue->textStyle(ts::Normal).fontName;
    m_lastFontSize = m_catalogue->textStyle(ts::Normal).size;
    m_search = new EditorSearch(this);
    m_spelling = new EditorSpelling(this);
    // adoptDocument runs before the connections below are made, so its own cursor changes do not
    // reach them.
    adoptDocument();
    connect(this, &QTextEdit::cursorPositionChanged, this, [this] { emitCaretStyle(); });
    connect(this, &QTextEdit::currentCharFormatChanged, this, [this] { emitCaretStyle(); });
    // Paste availability is re-emitted when the clipboard changes and when the selection changes.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &DocumentEditor::refreshPaste);
    connect(this, &QTextEdit::selectionChanged, this, &DocumentEditor::refreshPaste);
}

DocumentEditor::~DocumentEditor() = default;

void DocumentEditor::adoptDocument()
{
    QTextDocument* d = document();
    // m_adopted records which document was set up, so event() can tell when another one has taken
    // its place.
    m_adopted = d;
    // The margin is given in points and converted to layout pixels.
    d->setDocumentMargin(kMarginPoints * kPixelsPerPoint);
    d->setUndoRedoEnabled(true);
    d->setDefaultFont(charFormat(*m_catalogue, ts::Normal).font());
    // An empty document gets a first paragraph in the Left style with Normal text. The undo stacks
    // are then cleared, so this setup cannot be undone.
    if (d->isEmpty()) {
        QTextCursor c(d);
        c.setBlockFormat(blockFormat(*m_catalogue, ps::Left));
        setBlockTextFormat(c, charFormat(*m_catalogue, ts::Normal));
        d->clearUndoRedoStacks();
        setCurrentCharFormat(charFormat(*m_catalogue, ts::Normal));
    }
    emit documentShown();
    emitCaretStyle();
}

void DocumentEditor::setDocument(QTextDocument* document)
{
    // Marks over the text hold cursors into the document that goes, which may be deleted after it.
    setExtraSelections({});
    QTextEdit::setDocument(document);
    adoptDocument();
}

void DocumentEditor::clear()
{
    // QTextEdit::clear replaces the content, so the margins and initial styles are applied again.
    QTextEdit::clear();
    adoptDocument();
}

void DocumentEditor::applyCatalogue(const StyleCatalogue* previous)
{
    // Formats are mapped from the previous catalogue to the current one, and the undo history is
    // cleared. The caret style is emitted even when it compares equal, because the catalogue
    // behind it changed.
    restyleDocument(document(), m_catalogue, previous);
    document()->setDefaultFont(charFormat(*m_catalogue, ts::Normal).font());
    document()->clearUndoRedoStacks();
    emitCaretStyle(true);
}

// ---- Protection ----

unsigned DocumentEditor::protectionOf(const QTextCharFormat& format) const
{
    // A format whose style the catalogue lacks counts as unprotected.
    const int style = textStyleOf(format);
    return m_catalogue->hasTextStyle(style) ? m_catalogue->textStyle(style).protection : 0u;
}

bool DocumentEditor::paragraphReadOnly(const QTextBlock& block) const
{
    const int style = paraStyleOf(block.blockFormat());
    // A paragraph whose style the catalogue lacks is not read-only.
    return m_catalogue->hasParaStyle(style) && m_catalogue->paraStyle(style).readOnly;
}

QTextCharFormat DocumentEditor::formatOfCharAt(int position) const
{
    const QTextBlock b = document()->findBlock(position);
    // A block's last position is its paragraph mark and holds no character, so it gives an empty
    // format. For a block at 10 of length 5, positions 10 to 13 are text and 14 is the mark.
    if (!b.isValid() || position >= b.position() + b.length() - 1) {
        return QTextCharFormat();
    }
    for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        if (f.contains(position)) {
            return f.charFormat();
        }
    }
    return QTextCharFormat();
}

bool DocumentEditor::canRemove(int from, int to) const
{
    // The range may come in either order. An empty range is always removable.
    if (from > to) {
        std::swap(from, to);
    }
    if (from == to) {
        return true;
    }
    // Every block that overlaps [from, to) is checked: a read-only paragraph refuses at once,
    // otherwise each of its fragments is tested.
    for (QTextBlock b = document()->findBlock(from); b.isValid() && b.position() < to; b = b.next()) {
        if (paragraphReadOnly(b)) {
            return false;
        }
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            // A fragment counts only when it overlaps the range, and then only when its protection
            // forbids deletion or modification.
            if (f.position() < to && f.position() + f.length() > from && (protectionOf(f.charFormat()) & kNoRemove)) {
                return false;
            }
        }
        // Removing the paragraph mark joins the next paragraph to this one.
        const int mark = b.position() + b.length() - 1;
        const QTextBlock next = b.next();
        // The mark is removed only when the range runs past it. The document's last block has no
        // next block, so its mark never counts.
        if (from <= mark && to > mark && next.isValid()) {
            if (paragraphReadOnly(next)) {
                return false;
            }
            // The last character before the mark carries Concat protection, so joining the next
            // paragraph onto it is refused.
            if (mark > b.position() && (protectionOf(formatOfCharAt(mark - 1)) & kProtectConcat)) {
                return false;
            }
            // The next paragraph's first character survives only when the range ends before it.
            // The fragment loop never visits that block, so its Concat protection is checked here.
            if (next.length() > 1 && next.position() >= to &&
                (protectionOf(formatOfCharAt(next.position())) & kProtectConcat)) {
                return false;
            }
        }
    }
    return true;
}

bool DocumentEditor::canInsertAt(const QTextCursor& cursor) const
{
    // A null cursor or a read-only editor refuses all insertion.
    if (cursor.isNull() || isReadOnly()) {
        return false;
    }
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    // Inserting over a selection first removes it, so the removal rules apply to the selection.
    if (!canRemove(start, end)) {
        return false;
    }
    const QTextBlock b = document()->findBlock(start);
    if (!b.isValid() || paragraphReadOnly(b)) {
        return false;
    }
    // Nothing goes between two characters of protected text (nor splits it into paragraphs).
    const int mark = b.position() + b.length() - 1;
    // This holds only strictly inside one paragraph, away from its start and its mark, and both
    // neighbours must be protected. A caret between protected "A" and "B" is refused, while a
    // caret after "B" at the paragraph's end is allowed.
    if (start > b.position() && end < mark && document()->findBlock(end) == b) {
        if ((protectionOf(formatOfCharAt(start - 1)) & kNoInsert) && (protectionOf(formatOfCharAt(end)) & kNoInsert)) {
            return false;
        }
    }
    return true;
}

bool DocumentEditor::typingFormat(const QTextCursor& cursor, QTextCharFormat* format) const
{
    // A cursor's charFormat is that of the character before the caret. A format with no catalogue
    // style, a picture, or protected text there calls for a substitute; otherwise the function
    // returns false and the caller types in the current format.
    const QTextCharFormat current = cursor.charFormat();
    const int style = textStyleOf(current);
    if (style >= 0 && !current.isImageFormat() && !(protectionOf(current) & kNoInsert)) {
        return false;
    }
    // Protected text or a picture before the caret: go on in the style of the text after it, else in Normal.
    const QTextCharFormat after = formatOfCharAt(cursor.selectionEnd());
    if (textStyleOf(after) >= 0 && !after.isImageFormat() && !(protectionOf(after) & kNoInsert)) {
        *format = after;
    } else {
        *format = charFormat(*m_catalogue, ts::Normal);
    }
    return true;
}

// A refused insertion beeps and returns false, leaving the cursor untouched.
bool DocumentEditor::insertTextGuarded(QTextCursor& cursor, const QString& text)
{
    if (!canInsertAt(cursor)) {
        QApplication::beep();
        return false;
    }
    QTextCharFormat f;
    if (typingFormat(cursor, &f)) {
        cursor.insertText(text, f);
    } else {
        cursor.insertText(text);
    }
    return true;
}

bool DocumentEditor::handleDeleteKey(QKeyEvent* event)
{
    enum class Kind { None, Back, Forward, WordBack, WordForward, LineEnd, Line };
    Kind kind = Kind::None;
    // Backspace is also matched by key alone when no modifier other than Shift is held.
    if (event->matches(QKeySequence::Backspace) ||
        (event->key() == Qt::Key_Backspace && !(event->modifiers() & ~Qt::ShiftModifier))) {
        kind = Kind::Back;
    } else if (event->matches(QKeySequence::Delete)) {
        kind = Kind::Forward;
    } else if (event->matches(QKeySequence::DeleteStartOfWord)) {
        kind = Kind::WordBack;
    } else if (event->matches(QKeySequence::DeleteEndOfWord)) {
        kind = Kind::WordForward;
    } else if (event->matches(QKeySequence::DeleteEndOfLine)) {
        kind = Kind::LineEnd;
    } else if (event->matches(QKeySequence::DeleteCompleteLine)) {
        kind = Kind::Line;
    }
    if (kind == Kind::None) {
        return false;
    }
    QTextCursor m = textCursor();
    // With a selection, every one of these keys removes the selection itself, so the range is the
    // selection.
    if (!m.hasSelection()) {
        switch (kind) {
        case Kind::Back:
            m.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor);
            break;
        case Kind::Forward:
            m.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
            break;
        case Kind::WordBack:
            m.movePosition(QTextCursor::PreviousWord, QTextCursor::KeepAnchor);
            break;
        case Kind::WordForward:
            m.movePosition(QTextCursor::NextWord, QTextCursor::KeepAnchor);
            break;
        case Kind::LineEnd:
            m.movePosition(QTextCursor::EndOfLine, QTextCursor::KeepAnchor);
            // At the end of a line, EndOfLine moves nothing, so the next character, the line's
            // break, becomes the range.
            if (!m.hasSelection()) {
                m.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
            }
            break;
        case Kind::Line:
            m.movePosition(QTextCursor::StartOfLine);
            m.movePosition(QTextCursor::EndOfLine, QTextCursor::KeepAnchor);
            break;
        case Kind::None:
            break;
        }
    }
    // This only predicts the range the key would delete. When that range is allowed, false hands
    // the key to QTextEdit, which deletes it; a refusal beeps and consumes the key.
    if (canRemove(m.selectionStart(), m.selectionEnd())) {
        return false;
    }
    QApplication::beep();
    event->accept();
    return true;
}

bool DocumentEditor::enterInReadOnlyParagraph(QTextCursor& cursor)
{
    const QTextBlock b = cursor.block();
    const ParaStyle& style = m_catalogue->paraStyle(paraStyleOf(b.blockFormat()));
    // A follow-on style that is missing or itself read-only is replaced by Left.
    int next = style.nextStyle;
    if (!m_catalogue->hasParaStyle(next) || m_catalogue->paraStyle(next).readOnly) {
        next = ps::Left;
    }
    const QTextBlockFormat freeFormat = blockFormat(*m_catalogue, next);
    const QTextCharFormat normal = charFormat(*m_catalogue, ts::Normal);
    if (cursor.position() == b.position() + b.length() - 1) {
        // At its end: a free paragraph after it.
        cursor.insertBlock(freeFormat, normal);
        setTextCursor(cursor);
        return true;
    }
    if (cursor.position() == b.position()) {
        // At its start: an empty free paragraph before it, which takes over its page break.
        const QTextBlockFormat own = b.blockFormat();
        cursor.beginEditBlock();
        // The split leaves an empty block above and moves the paragraph's text into the lower
        // block, where the caret stays. That block keeps its own format minus the break. The empty
        // block is built from the free style over the old format, and the edit block makes it one
        // undo step.
        cursor.insertBlock();
        QTextBlockFormat moved = own;
        moved.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
        cursor.setBlockFormat(moved);
        QTextCursor before(cursor.block().previous());
        before.setBlockFormat(blockFormat(*m_catalogue, next, own));
        setBlockTextFormat(before, normal);
        cursor.endEditBlock();
        setTextCursor(cursor);
        return true;
    }
    // In the middle of the paragraph nothing is inserted, and the caller beeps.
    return false;
}

bool DocumentEditor::event(QEvent* event)
{
    // A document installed without going through setDocument is still set up before the next event
    // is handled.
    if (document() != m_adopted) {
        adoptDocument();
    }
    return QTextEdit::event(event);
}

void DocumentEditor::keyPressEvent(QKeyEvent* event)
{
    // Cut and Paste go through the overrides: cut checks protection, and paste reaches
    // insertFromMimeData through QTextEdit.
    if (event->matches(QKeySequence::Cut)) {
        cut();
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        paste();
        event->accept();
        return;
    }
    if (handleDeleteKey(event)) {
        return;
    }
    QTextCursor c = textCursor();
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter in a read-only paragraph without a selection adds a free paragraph beside it. With
        // a selection, canInsertAt refuses, because the paragraph is read-only.
        if (!c.hasSelection() && paragraphReadOnly(c.block())) {
            if (!enterInReadOnlyParagraph(c)) {
                QApplication::beep();
            }
            event->accept();
            return;
        }
        if (!canInsertAt(c)) {
            QApplication::beep();
            event->accept();
            return;
        }
        QTextEdit::keyPressEvent(event);
        return;
    }
    const QString text = event->text();
    // Only printable characters and Tab are typed here; other keys go to QTextEdit.
    if (!text.isEmpty() && (text.at(0).isPrint() || text.at(0) == QLatin1Char('\t')) && !isReadOnly()) {
        if (!canInsertAt(c)) {
            QApplication::beep();
            event->accept();
            return;
        }
        m_spelling->highlighter()->noteTyping();
        QTextCharFormat f;
        // When typingFormat returns false, the key falls through to QTextEdit and is typed in the
        // current format.
        if (typingFormat(c, &f)) {
            c.insertText(text, f);
            setTextCursor(c);
            ensureCursorVisible();
            event->accept();
            return;
        }
    }
    QTextEdit::keyPressEvent(event);
}

void DocumentEditor::inputMethodEvent(QInputMethodEvent* event)
{
    // Only a commit or a replacement changes the text, so pre-edit input alone is not checked.
    if ((!event->commitString().isEmpty() || event->replacementLength() > 0) && !canInsertAt(textCursor())) {
        QApplication::beep();
        event->accept();
        return;
    }
    if (!event->commitString().isEmpty()) {
        m_spelling->highlighter()->noteTyping();
    }
    QTextEdit::inputMethodEvent(event);
}

void DocumentEditor::dropEvent(QDropEvent* event)
{
    const QTextCursor target = cursorForPosition(event->position().toPoint());
    // A move within the editor also removes the dragged selection, so that range must be removable
    // as well.
    const bool move = (event->source() == this || event->source() == viewport()) &&
                      event->dropAction() == Qt::MoveAction && textCursor().hasSelection();
    if (!canInsertAt(target) || (move && !canRemove(textCursor().selectionStart(), textCursor().selectionEnd()))) {
        event->ignore();
        return;
    }
    QTextEdit::dropEvent(event);
}

void DocumentEditor::contextMenuEvent(QContextMenuEvent* event)
{
    // A right click on an underlined word offers its corrections first.
    const int position = event->reason() == QContextMenuEvent::Mouse ? cursorForPosition(event->pos()).position()
                                                                     : textCursor().position();
    // createMenu returns null when there is nothing to correct. The unique_ptr deletes the menu
    // after exec returns.
    if (std::unique_ptr<QMenu> spelling{m_spelling->createMenu(position, this)}) {
        spelling->exec(event->globalPos());
        return;
    }
    if (m_contextMenu) {
        m_contextMenu->popup(event->globalPos());
        return;
    }
    QMenu menu(this);
    addStandardMenuItems(&menu);
    menu.exec(event->globalPos());
}

void DocumentEditor::addStandardMenuItems(QMenu* menu)
{
    if (m_contextMenu) {
        // With a custom menu set, its actions are reused, and none of the standard items are
        // added.
        menu->addActions(m_contextMenu->actions());
        return;
    }
    const bool selection = textCursor().hasSelection();
    // Enabled states are worked out once, when the menu is built.
    menu->addAction(tr("Отменить"), this, &QTextEdit::undo)->setEnabled(document()->isUndoAvailable());
    menu->addAction(tr("Повторить"), this, &QTextEdit::redo)->setEnabled(document()->isRedoAvailable());
    menu->addSeparator();
    menu->addAction(tr("Вырезать"), this, &DocumentEditor::cut)->setEnabled(selection);
    menu->addAction(tr("Копировать"), this, &QTextEdit::copy)->setEnabled(selection);
    menu->addAction(tr("Вставить"), this, &DocumentEditor::paste)->setEnabled(canPaste());
    menu->addSeparator();
    menu->addAction(tr("Выделить все"), this, &QTextEdit::selectAll);
}

void DocumentEditor::paintEvent(QPaintEvent* event)
{
    // The text is painted first, so the lines are drawn over it.
    QTextEdit::paintEvent(event);
    // Page breaks show as a dashed line above the paragraph or table that starts the new page.
    QAbstractTextDocumentLayout* layout = document()->documentLayout();
    // Layout rectangles are in document coordinates and are moved by the scroll offsets into the
    // viewport.
    const QPointF offset(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    QPainter p(viewport());
    p.setPen(QPen(QColor(96, 96, 96), 1, Qt::DashLine));
    const qreal width = viewport()->width();
    auto line = [&](qreal top) {
        const qreal y = top + offset.y();
        // Lines outside the viewport, with a pixel of slack, are skipped.
        if (y >= -1 && y <= viewport()->height() + 1) {
            p.drawLine(QPointF(0, y), QPointF(width, y));
        }
    };
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
        if (b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) {
            line(layout->blockBoundingRect(b).top());
        }
    }
    // Only the root frame's direct children, the top-level tables, are checked.
    for (QTextFrame* frame : document()->rootFrame()->childFrames()) {
        if (frame->frameFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) {
            line(layout->frameBoundingRect(frame).top());
        }
    }
    // The borders of bordered paragraph styles, as the printed pages show them.
    const QList<ParagraphBorder> borders = paragraphBorders(*document(), *m_catalogue);
    if (!borders.isEmpty()) {
        p.setRenderHint(QPainter::Antialiasing, true);
        // The border rectangles are in document coordinates, so the painter is shifted by the
        // scroll offset.
        p.translate(offset);
        paintParagraphBorders(&p, borders);
    }
}

// ---- Clipboard ----

bool DocumentEditor::canInsertFromMimeData(const QMimeData* source) const
{
    if (!source) {
        return false;
    }
    // Any RTF type is accepted even when no text comes with it.
    for (const char* type : kRtfMimeTypes) {
        if (source->hasFormat(QLatin1String(type))) {
            return true;
        }
    }
    return source->hasText() || source->hasImage() || source->hasHtml();
}

void DocumentEditor::insertFromMimeData(const QMimeData* source)
{
    if (!source) {
        return;
    }
    QTextCursor c = textCursor();
    if (!canInsertAt(c)) {
        QApplication::beep();
        return;
    }
    bool done = false;
    // The first RTF type that parses wins, and a failing one falls through to the next. Plain
    // text, then an image, then HTML are tried in that order.
    for (const char* type : kRtfMimeTypes) {
        if (!done && source->hasFormat(QLatin1String(type))) {
            done = insertRtfAt(source->data(QLatin1String(type)), c);
        }
    }
    if (!done && source->hasText() && !source->text().isEmpty()) {
        done = insertTextGuarded(c, withoutControls(source->text()));
    }
    if (!done && source->hasImage()) {
        const QImage image = qvariant_cast<QImage>(source->imageData());
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // A clipboard image is encoded as PNG, and insertImageAt keeps those bytes as they are.
        done = !image.isNull() && image.save(&buffer, "PNG") && insertImageAt(png, c);
    }
    if (!done && source->hasHtml()) {
        // HTML is reduced to plain text, so its formatting is lost.
        done = insertTextGuarded(c, withoutControls(QTextDocumentFragment::fromHtml(source->html()).toPlainText()));
    }
    // c now stands after the inserted content and becomes the caret.
    setTextCursor(c);
    ensureCursorVisible();
}

QMimeData* DocumentEditor::createMimeDataFromSelection() const
{
    const QTextCursor c = textCursor();
    if (!c.hasSelection()) {
        return QTextEdit::createMimeDataFromSelection();
    }
    const QTextDocumentFragment fragment = c.selection();
    // The selection is copied into a document of its own, so the RTF holds only that selection.
    // Every picture resource of the editor's document is added to the copy, so the pictures the
    // selection names can be written.
    QTextDocument copy;
    QTextCursor(&copy).insertFragment(fragment);
    copyPictures(*document(), &copy);
    const QByteArray rtf = documentToRtf(copy, *m_catalogue);
    auto* mime = new QMimeData;
    // Both RTF types carry the same bytes, alongside HTML and plain text.
    mime->setData(QStringLiteral("text/rtf"), rtf);
    mime->setData(QStringLiteral("application/rtf"), rtf);
    mime->setHtml(fragment.toHtml());
    mime->setText(fragment.toPlainText());
    return mime;
}

bool DocumentEditor::canPaste() const
{
    const QMimeData* m = QGuiApplication::clipboard()->mimeData();
    return !isReadOnly() && canInsertFromMimeData(m);
}

void DocumentEditor::refreshPaste()
{
    emit pasteAvailable(canPaste());
}

void DocumentEditor::cut()
{
    const QTextCursor c = textCursor();
    if (!c.hasSelection()) {
        return;
    }
    // A selection that cannot be removed is not cut. Otherwise QTextEdit::cut copies it through
    // createMimeDataFromSelection and then removes it.
    if (!canRemove(c.selectionStart(), c.selectionEnd())) {
        QApplication::beep();
        return;
    }
    QTextEdit::cut();
}

void DocumentEditor::paste()
{
    QTextEdit::paste();
}

bool DocumentEditor::insertRtfAt(const QByteArray& rtf, QTextCursor& cursor, QString* error)
{
    // The whole RTF insertion is one undo step.
    cursor.beginEditBlock();
    const bool ok = insertRtf(rtf, &cursor, m_catalogue, error);
    cursor.endEditBlock();
    return ok;
}

bool DocumentEditor::insertImageAt(const QByteArray& bytes, QTextCursor& cursor)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The format is read before the image itself. An ICO or DIB file decodes to an image but is
    // stored as PNG.
    const QByteArray format = reader.format().toLower();
    const QImage image = reader.read();
    if (image.isNull()) {
        return false;
    }
    RunItem run;
    run.isPicture = true;
    // These formats keep the original bytes unchanged.
    if (format == "png" || format == "jpeg" || format == "jpg" || format == "bmp") {
        run.picture.bytes = bytes;
    } else {
        // Icons and the like are kept as PNG, which the document stores.
        QBuffer png(&run.picture.bytes);
        png.open(QIODevice::WriteOnly);
        image.save(&png, "PNG");
    }
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    DocumentAppender::insertRun(cursor, run, *m_catalogue);
    cursor.endEditBlock();
    return true;
}

// ---- Styles ----

CaretStyle DocumentEditor::caretStyle() const
{
    const QTextCursor c = textCursor();
    CaretStyle s;
    // An unknown text style shows as Normal, and an unknown paragraph style as Left.
    s.textStyle = m_catalogue->hasTextStyle(textStyleOf(c.charFormat())) ? textStyleOf(c.charFormat()) : ts::Normal;
    const int para = paraStyleOf(c.blockFormat());
    s.paraStyle = m_catalogue->hasParaStyle(para) ? para : ps::Left;
    const TextStyle& t = m_catalogue->textStyle(s.textStyle);
    s.fontName = t.fontName;
    s.fontSize = t.size;
    s.bold = t.bold;
    s.italic = t.italic;
    s.underline = t.underline;
    return s;
}

void DocumentEditor::emitCaretStyle(bool always)
{
    const CaretStyle s = caretStyle();
    // The signal fires only on a change, unless always is set. The first call always fires,
    // because m_caretKnown starts false.
    if (m_caretKnown && s == m_lastCaret && !always) {
        return;
    }
    m_caretKnown = true;
    m_lastCaret = s;
    emit caretStyleChanged(s);
}

void DocumentEditor::convertSelection(const std::function<int(StyleCatalogue&, int)>& mapping)
{
    // A style protected against restyling is left alone.
    auto restylable = [this](int style) { return !(m_catalogue->textStyle(style).protection & kProtectStyle); };
    QTextCursor cursor = textCursor();
    if (!cursor.hasSelection()) {
        // Without a selection, only the format of new typing changes. A format with no style
        // counts as style 0.
        const int style = qMax(0, textStyleOf(cursor.charFormat()));
        if (restylable(style) && !paragraphReadOnly(cursor.block())) {
            setCurrentCharFormat(charFormat(*m_catalogue, mapping(*m_catalogue, style)));
        } else {
            QApplication::beep();
        }
    } else {
        const int start = cursor.selectionStart();
        const int end = cursor.selectionEnd();
        struct Run {
            int from;
            int to;
            int style;
        };
        QList<Run> runs;
        bool refused = false;
        // All runs are gathered before any format changes, since changing formats splits and
        // merges the fragments being walked.
        for (QTextBlock b = document()->findBlock(start); b.isValid() && b.position() < end; b = b.next()) {
            if (paragraphReadOnly(b)) {
                refused = true;
                continue;
            }
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment f = it.fragment();
                // Each run is clipped to the selection. With a selection of 5–12 and a fragment of
                // 3–8, the run is 5–8.
                const int from = qMax(start, f.position());
                const int to = qMin(end, f.position() + f.length());
                if (from >= to || f.charFormat().isImageFormat()) {
                    continue;
                }
                const int style = qMax(0, textStyleOf(f.charFormat()));
                if (restylable(style)) {
                    // mapping gets the catalogue and the run's current style and returns the style
                    // the run takes.
                    runs.append({from, to, mapping(*m_catalogue, style)});
                } else {
                    refused = true;
                }
            }
        }
        QTextCursor c(document());
        c.beginEditBlock();
        for (const Run& run : runs) {
            c.setPosition(run.from);
            c.setPosition(run.to, QTextCursor::KeepAnchor);
            c.setCharFormat(charFormat(*m_catalogue, run.style));
        }
        c.endEditBlock();
        // The beep comes after the allowed runs have been converted, so a partial conversion still
        // happens.
        if (refused) {
            QApplication::beep();
        }
    }
    emitCaretStyle(true);
}

void DocumentEditor::setBold(bool on)
{
    convertSelection([on](StyleCatalogue& c, int s) { return applyBold(c, s, on); });
}

void DocumentEditor::setItalic(bool on)
{
    convertSelection([on](StyleCatalogue& c, int s) { return applyItalic(c, s, on); });
}

void DocumentEditor::setUnderline(bool on)
{
    convertSelection([on](StyleCatalogue& c, int s) { return applyUnderline(c, s, on); });
}

void DocumentEditor::setFontName(const QString& fontName)
{
    if (fontName.trimmed().isEmpty()) {
        return;
    }
    // A blank name is ignored, and the name is remembered trimmed.
    m_lastFontName = fontName.trimmed();
    const QString name = m_lastFontName;
    convertSelection([name](StyleCatalogue& c, int s) { return applyFontName(c, s, name); });
}

void DocumentEditor::setFontSize(int size)
{
    m_lastFontSize = size;
    convertSelection([size](StyleCatalogue& c, int s) { return applyFontSize(c, s, size); });
}

void DocumentEditor::setFontSizeText(const QString& text)
{
    bool ok = false;
    int size = text.trimmed().toInt(&ok);
    // Text that is not a number, or lies outside 1–999, gives size 10. "abc" and "1000" both
    // become 10.
    if (!ok || size < kMinFontSize || size > kMaxFontSize) {
        size = 10;
    }
    setFontSize(size);
}

void DocumentEditor::applyTextStyle(int textStyle)
{
    if (!m_catalogue->hasTextStyle(textStyle)) {
        return;
    }
    // Every restylable run takes this style, whatever its own style was.
    convertSelection([textStyle](StyleCatalogue&, int) { return textStyle; });
}

void DocumentEditor::applyParagraphStyle(int paraStyle)
{
    if (!m_catalogue->hasParaStyle(paraStyle)) {
        return;
    }
    // A protected paragraph keeps its style.
    QTextCursor cursor = textCursor();
    const QTextBlock last = document()->findBlock(cursor.selectionEnd());
    // The scan runs from the selection's first block to the block holding its end and beeps at the
    // first protected one. It only warns; the change itself is left to applyParaStyle.
    for (QTextBlock b = document()->findBlock(cursor.selectionStart()); b.isValid(); b = b.next()) {
        const int current = paraStyleOf(b.blockFormat());
        if (m_catalogue->hasParaStyle(current) && m_catalogue->paraStyle(current).styleProtected) {
            QApplication::beep();
            break;
        }
        if (b == last) {
            break;
        }
    }
    applyParaStyle(&cursor, *m_catalogue, paraStyle);
    emitCaretStyle(true);
}

// ---- Items ----

void DocumentEditor::insertHorizontalLine()
{
    QTextCursor c = textCursor();
    if (!canInsertAt(c)) {
        QApplication::beep();
        return;
    }
    c.beginEditBlock();
    c.removeSelectedText();
    QTextBlockFormat plain = c.blockFormat();
    // New blocks get a format without a page break or a rule, so neither is duplicated.
    plain.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
    plain.clearProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
    // A caret inside a paragraph first splits it, so the line goes between the two halves.
    if (c.positionInBlock() > 0) {
        c.insertBlock(plain);
    }
    // The caret's paragraph moves down; the empty paragraph left above it becomes the line.
    const QTextBlockFormat own = c.blockFormat();
    c.insertBlock(plain);
    QTextBlockFormat rule = own;
    // The empty block above keeps the paragraph's own format, page break included, plus a rule
    // across its full width.
    rule.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth, QTextLength(QTextLength::PercentageLength, 100));
    QTextCursor above(c.block().previous());
    above.setBlockFormat(rule);
    c.endEditBlock();
    setTextCursor(c);
}

void DocumentEditor::togglePageBreak()
{
    QTextCursor c = textCursor();
    // Inside a table, the break is set before the table. A second call leaves it set.
    if (QTextTable* table = c.currentTable()) {
        QTextTableFormat f = table->format();
        f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        table->setFormat(f);
        viewport()->update();
        return;
    }
    // The caret's item is the run before the caret (the first one at the start of the paragraph).
    const QTextBlock b = c.block();
    int itemStart = b.position();
    if (c.position() > b.position()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            if (it.fragment().contains(c.position() - 1)) {
                itemStart = it.fragment().position();
                break;
            }
        }
    }
    QTextBlockFormat f = b.blockFormat();
    // When the item is the paragraph's first, the paragraph's page break is toggled.
    if (itemStart == b.position()) {
        const bool hasBreak = f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
        f.setPageBreakPolicy(hasBreak ? QTextFormat::PageBreak_Auto : QTextFormat::PageBreak_AlwaysBefore);
        QTextCursor(b).setBlockFormat(f);
    } else {
        // A later run starts a new paragraph on the new page.
        QTextCursor split(document());
        split.setPosition(itemStart);
        if (!canInsertAt(split)) {
            QApplication::beep();
            return;
        }
        f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        // The text from itemStart moves into a new block, which starts on a new page. The text
        // before it stays in the old block, whose format is unchanged.
        split.insertBlock(f);
    }
    viewport()->update();
}

bool DocumentEditor::insertTable(int rows, int cols)
{
    if (rows < 1 || cols < 1) {
        return false;
    }
    QTextCursor c = textCursor();
    if (!canInsertAt(c)) {
        QApplication::beep();
        return false;
    }
    TableItem item = TableItem::grid(rows, cols);
    item.borderWidth = kTableBorder;
    item.borderStyle = QTextFrameFormat::BorderStyle_Outset;
    item.borderColor = kTableBorderColor.rgb();
    item.cellPadding = kTableCellPadding;
    item.width = Width{Width::Percent, 100};
    c.beginEditBlock();
    c.removeSelectedText();
    // insertTable returns null when no table could be made; the edit block is still closed below.
    QTextTable* table = DocumentAppender::insertTable(c, item, *m_catalogue);
    if (table) {
        QTextTableFormat tf = table->format();
        tf.setBackground(Qt::white);
        table->setFormat(tf);
        for (int r = 0; r < rows; ++r) {
            for (int col = 0; col < cols; ++col) {
                // Every cell gets the lowered 2-wide border in the grey.
                QTextTableCell cell = table->cellAt(r, col);
                QTextTableCellFormat cf = cell.format().toTableCellFormat();
                cf.setBorder(kTableBorder);
                cf.setBorderStyle(QTextFrameFormat::BorderStyle_Inset);
                cf.setBorderBrush(kTableBorderColor);
                cell.setFormat(cf);
            }
        }
    }
    c.endEditBlock();
    if (!table) {
        return false;
    }
    // The caret goes into the first cell.
    setTextCursor(table->cellAt(0, 0).firstCursorPosition());
    return true;
}

void DocumentEditor::insertTableCommand()
{
    InsertTableDialog dialog(this);
    if (dialog.exec() == QDialog::Accepted) {
        insertTable(dialog.rows(), dialog.columns());
    }
}

QString DocumentEditor::problemTitle() const
{
    return tr("Возникла проблема...");
}

bool DocumentEditor::insertPictureFile(const QString& path)
{
    const QString ext = QFileInfo(path).suffix();
    static const QStringList readable = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("bmp"),
                                         QStringLiteral("dib"), QStringLiteral("ico"),  QStringLiteral("png")};
    // The extension is compared in lower case, so "a.PNG" is accepted. A file with no extension is
    // reported with an empty format name.
    if (!readable.contains(ext.toLower())) {
        // Metafiles (WMF, EMF) have no reader here either.
        const QString shown = ext.isEmpty() ? QString() : QStringLiteral(".") + ext;
        MessageBoxes::error(this, problemTitle(), tr("Формат \"%1\" не поддерживается").arg(shown));
        return false;
    }
    QTextCursor c = textCursor();
    if (!canInsertAt(c)) {
        QApplication::beep();
        return false;
    }
    QByteArray picture;
    QString error;
    if (!ReadInputFile(path, InputKind::Document, &picture, &error)) {
        MessageBoxes::error(this, problemTitle(), error);
        return false;
    }
    if (!insertImageAt(picture, c)) {
        MessageBoxes::error(this, problemTitle(),
                            tr("Не удается прочитать рисунок из файла \"%1\".").arg(QDir::toNativeSeparators(path)));
        return false;
    }
    setTextCursor(c);
    return true;
}

void DocumentEditor::insertPicture()
{
    const QString path =
        FileDialogs::openFile(this, tr("Вставка рисунка"), LastFolder(FolderKind::Pictures),
                              tr("Графика (*.bmp *.wmf *.emf *.ico *.jpg *.jpeg *.dib *.png);;Все файлы (*.*)"));
    if (!path.isEmpty()) {
        RememberFolder(FolderKind::Pictures, path);
        insertPictureFile(path);
    }
}

bool DocumentEditor::insertFile(const QString& path, InsertFileKind kind)
{
    QTextCursor c = textCursor();
    if (!canInsertAt(c)) {
        QApplication::beep();
        return false;
    }
    QByteArray bytes;
    QString why;
    if (!ReadInputFile(path, InputKind::Document, &bytes, &why)) {
        MessageBoxes::error(this, problemTitle(), why);
        return false;
    }
    // RTF is inserted with its parse error kept in why. Text is decoded in the chosen encoding and
    // stripped of control characters.
    const bool ok = kind == InsertFileKind::Rtf
                        ? insertRtfAt(bytes, c, &why)
                        : insertTextGuarded(c, withoutControls(decodeTextFile(bytes, encodingOf(kind))));
    if (!ok) {
        MessageBoxes::error(
            this, problemTitle(),
            tr("Файл \"%1\" не удается вставить. %2").arg(QDir::toNativeSeparators(path), why).trimmed());
        return false;
    }
    setTextCursor(c);
    ensureCursorVisible();
    return true;
}

void DocumentEditor::insertFromFile()
{
    const QString path = FileDialogs::openFile(
        this, tr("Вставка из файла"), LastFolder(FolderKind::Documents),
        tr("Файлы RTF (*.rtf);;Текстовые файлы — автоопределение (*.txt);;Текстовые файлы ANSI (*.txt);;"
           "Текстовые файлы Unicode (*.txt);;Текстовые файлы OEM (*.txt)"));
    if (path.isEmpty()) {
        return;
    }
    RememberFolder(FolderKind::Documents, path);
    // The file dialog does not tell which filter was chosen: RTF by its content, any other file as text whose
    // encoding is recognised.
    QByteArray bytes;
    // Only the first 64 bytes are checked for RTF. If reading fails, the file goes in as text, and
    // insertFile reads it again and reports the error.
    const bool rtf = ReadInputFile(path, InputKind::Document, &bytes, nullptr) && looksLikeRtf(bytes.left(64));
    insertFile(path, rtf ? InsertFileKind::Rtf : InsertFileKind::TextAuto);
}

bool DocumentEditor::insertSymbolText(const QString& text)
{
    QTextCursor c = textCursor();
    // An empty symbol returns false without a beep.
    if (text.isEmpty() || !insertTextGuarded(c, text)) {
        return false;
    }
    setTextCursor(c);
    return true;
}

void DocumentEditor::insertSymbol()
{
    SymbolDialog dialog(this);
    if (dialog.exec() == QDialog::Accepted) {
        insertSymbolText(dialog.symbol());
    }
}

// ---- Language and corrections ----

void DocumentEditor::setUkrainian(bool ukr)
{
    // Setting the same language again does not refresh spelling.
    if (ukr == m_ukr) {
        return;
    }
    m_ukr = ukr;
    m_spelling->languageChanged();
}

void DocumentEditor::replaceSelection(QTextCursor& cursor, const QString& replacement)
{
    // The word keeps the format of its first character. Text with no style, or a picture, goes
    // through the guarded insert instead.
    QTextCharFormat f = formatOfCharAt(cursor.selectionStart());
    if (replacement.isEmpty()) {
        cursor.removeSelectedText();
    } else if (textStyleOf(f) >= 0 && !f.isImageFormat()) {
        cursor.insertText(replacement, f);
    } else {
        insertTextGuarded(cursor, replacement);
    }
}

bool DocumentEditor::replaceWord(int position, int length, const QString& replacement)
{
    QTextCursor c(document());
    c.setPosition(position);
    c.setPosition(position + length, QTextCursor::KeepAnchor);
    // The same guard applies to the word as to a typed replacement over it.
    if (!canInsertAt(c)) {
        QApplication::beep();
        return false;
    }
    c.beginEditBlock();
    replaceSelection(c, replacement);
    c.endEditBlock();
    return true;
}

// ---- The welcome document ----

bool LoadWelcomeDocument(DocumentEditor* editor, StyleCatalogue& catalogue, QString* error)
{
    const bool ukr = editor->ukrainian();
    QStringList errors;
    QString why;
    // A style failure is recorded, and loading goes on with the document.
    bool ok = loadStyleTable(&catalogue, ProgramPaths::resolveForRead(QStringLiteral("Data\\default.ini")),
                             QStringLiteral("Main"), &why);
    if (!ok) {
        errors << why;
    }
    // The editor is cleared even when the page later fails to load.
    editor->clear();
    // The Ukrainian twin of the page, "uinvitation.rtf", when the data carries it.
    QString path = ProgramPaths::resolveForRead(QStringLiteral("DATA\\invitation.rtf"));
    if (ukr) {
        const QString twin = ProgramPaths::resolveForRead(QStringLiteral("DATA\\uinvitation.rtf"));
        if (QFileInfo(twin).isFile()) {
            path = twin;
        }
    }
    QByteArray welcome;
    if (!ReadInputFile(path, InputKind::Document, &welcome, &why)) {
        ok = false;
        errors << why;
    } else if (!documentFromRtf(welcome, editor->document(), &catalogue, RtfStyles::Merge, &why)) {
        ok = false;
        errors << why;
    }
    // All failures are returned, one per line.
    if (error) {
        *error = errors.join(u'\n');
    }
    // Loading cannot be undone, and the default font follows the catalogue's Normal style.
    editor->document()->clearUndoRedoStacks();
    editor->document()->setDefaultFont(charFormat(catalogue, ts::Normal).font());
    editor->moveCursor(QTextCursor::Start);
    return ok;
}

} // namespace qvx
