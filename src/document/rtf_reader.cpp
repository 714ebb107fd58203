// Reading RTF into a QTextDocument with catalogue styles: the main loop over tokens, groups, the dispatch of
// control words through the keyword table to the destinations' handlers, and the public entry points.
#include "document/rtf_reader.h"

#include "document/document_model.h"
#include "document/rtf_keywords.h"
#include "document/rtf_reader_state.h"
#include "document/rtf_tokenizer.h"

#include <QCoreApplication>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <new>

namespace qvx {

namespace rtf {

void Reader::run()
{
    while (!m_done) {
        const Token token = m_tokens.next();
        if (token.kind == Token::Kind::End) {
            break;
        }
        switch (token.kind) {
        case Token::Kind::End: // ends the loop above
            break;
        case Token::Kind::GroupStart:
            openGroup();
            break;
        case Token::Kind::GroupEnd:
            closeGroup();
            break;
        case Token::Kind::ControlWord:
        case Token::Kind::Unicode:
            controlWord(token.text, token.hasParam, token.param);
            break;
        case Token::Kind::ControlSymbol:
            controlSymbol(token.symbol);
            break;
        case Token::Kind::HexChar:
            m_ignorable = false;
            hexCharacter(token.param);
            break;
        case Token::Kind::Text:
            m_ignorable = false;
            if (!m_groups.isEmpty()) {
                textBytes(token.text);
            }
            break;
        }
    }
    if (m_groups.isEmpty()) {
        return;
    }
    // What a truncated document leaves open.
    while (m_groups.size() > 1) {
        closeGroup();
    }
    flushText();
    if (!m_paragraph.runs.isEmpty() || m_paragraph.horizontalRule) {
        endParagraph(g().para.inTable);
    }
    flushTable();
}

void Reader::openGroup()
{
    m_skip = 0;
    if (m_groups.size() >= kMaxDepth) {
        skipGroup();
        return;
    }
    m_groups.append(m_groups.isEmpty() ? Group() : Group(g()));
    m_ignorable = false;
}

void Reader::closeGroup()
{
    m_skip = 0;
    m_ignorable = false;
    if (m_groups.size() <= 1) {
        // The document's own group ends the document; what follows it is not read.
        m_done = true;
        return;
    }
    const Group closed = m_groups.takeLast();
    endGroupDestination(closed);
}

// Skips the rest of the group the reader is in (its opening brace already read), nested groups and all.
void Reader::skipGroup()
{
    m_tokens.skipGroup();
}

void Reader::controlWord(std::string_view word, bool hasParam, int param)
{
    const bool ignorable = m_ignorable;
    m_ignorable = false;
    if (m_groups.isEmpty()) {
        return;
    }
    const Keyword* keyword = findKeyword(word);
    if (!keyword) {
        // A word we do not know behind \* starts a destination we do not know: it is skipped whole.
        if (ignorable) {
            skipGroup();
            closeGroup();
        }
        m_skip = 0;
        return;
    }
    const Kw kw = keyword->kw;
    if (keyword->kind == KwKind::Binary) {
        (this->*keyword->handler)(kw, hasParam, param);
        return;
    }
    // A \u's alternative characters follow it; any other word ends them.
    if (kw != Kw::U) {
        m_skip = 0;
    }
    const Dest dest = g().dest;
    // Inside destinations that are not text, only their own words count.
    if (dest == Dest::Skip) {
        return;
    }
    if (ignorable && keyword->kind != KwKind::OptionalDestination) {
        skipGroup();
        closeGroup();
        return;
    }
    if (keyword->kind != KwKind::Text) {
        if (keyword->handler) {
            (this->*keyword->handler)(kw, hasParam, param);
        }
        return;
    }
    switch (dest) {
    case Dest::FontTable:
        fontTableWord(kw, param);
        return;
    case Dest::ColorTable:
        colourTableWord(kw, param);
        return;
    case Dest::Pict:
        pictureWord(kw, param);
        return;
    case Dest::QvxStyles:
        ourStylesWord(kw);
        return;
    case Dest::Upr:
    case Dest::QvxTableName:
    case Dest::Skip:
        return;
    case Dest::Text:
        if (keyword->handler) {
            (this->*keyword->handler)(kw, hasParam, param);
        }
        return;
    }
}

void Reader::controlSymbol(char c)
{
    const bool ignorable = m_ignorable;
    m_ignorable = false;
    switch (c) {
    case '*':
        m_ignorable = true;
        return;
    case '\\':
    case '{':
    case '}':
        m_ignorable = ignorable;
        textBytes(std::string_view(&c, 1));
        return;
    case '~':
        addChar(0x00A0);
        return;
    case '_':
        addChar(0x2011);
        return;
    case '-':
        addChar(0x00AD); // an optional hyphen
        return;
    case '\r':
    case '\n':
        controlWord("par", false, 0);
        return;
    case '\t':
        addChar(u'\t');
        return;
    default:
        return; // \| \: and the rest: formulas and index entries
    }
}

} // namespace rtf

bool looksLikeRtf(QByteArrayView bytes)
{
    qsizetype i = 0;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        i = 3;
    }
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n')) {
        ++i;
    }
    return bytes.sliced(i).startsWith("{\\rtf");
}

bool documentFromRtf(QByteArrayView rtf, QTextDocument* document, StyleCatalogue* catalogue, RtfStyles styles)
{
    return documentFromRtf(rtf, document, catalogue, styles, nullptr);
}

bool documentFromRtf(QByteArrayView rtf, QTextDocument* document, StyleCatalogue* catalogue, RtfStyles styles,
                     QString* error, const QList<QByteArray>& pictures)
{
    if (rtf.size() > kMaxRtfSize) {
        if (error) {
            // In whole megabytes, rounded up: the exact count of bytes tells the user nothing more.
            constexpr qsizetype mb = qsizetype(1) << 20;
            *error = QCoreApplication::translate(
                         "RtfReader", "Документ RTF слишком велик (%1 МБ): программа читает документы до %2 МБ.")
                         .arg((rtf.size() + mb - 1) / mb)
                         .arg(kMaxRtfSize / mb);
        }
        return false;
    }
    if (!looksLikeRtf(rtf)) {
        if (error) {
            *error = QCoreApplication::translate("RtfReader", "Документ не в формате RTF.");
        }
        return false;
    }
    qsizetype start = rtf.indexOf('{');
    // Groups nested past what the reader follows would lose their text: such a document is refused whole, with
    // the line where it goes too deep.
    if (const qsizetype deep = rtf::firstGroupDeeperThan(rtf.sliced(start), rtf::kMaxDepth); deep >= 0) {
        if (error) {
            const QByteArrayView before = rtf.first(start + deep);
            const qsizetype line = before.count('\n') + 1;
            *error = QCoreApplication::translate(
                         "RtfReader", "Документ RTF не читается: в строке %1 группы вложены глубже %2 уровней.")
                         .arg(line)
                         .arg(rtf::kMaxDepth);
        }
        return false;
    }
    StyleCatalogue work = *catalogue;
    const bool undo = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);
    DocumentAppender appender(document, &work);
    appender.clear();
    // One edit for the whole reading: the document settles its frames (tables) once at the end instead of
    // rescanning them after every paragraph and table written.
    QTextCursor edit(document);
    edit.beginEditBlock();
    try {
        rtf::Reader reader(rtf.sliced(start), &work, styles, &appender, &pictures);
        reader.run();
    } catch (const std::bad_alloc&) {
        // A document too large for the memory left: nothing of it stays, and the caller says so.
        edit.endEditBlock();
        document->clear();
        document->setUndoRedoEnabled(undo);
        if (error) {
            *error = QCoreApplication::translate("RtfReader", "Документ RTF не помещается в памяти.");
        }
        return false;
    }
    edit.endEditBlock();
    document->setUndoRedoEnabled(undo);
    *catalogue = work;
    return true;
}

bool insertRtf(QByteArrayView rtf, QTextCursor* cursor, StyleCatalogue* catalogue)
{
    return insertRtf(rtf, cursor, catalogue, nullptr);
}

bool insertRtf(QByteArrayView rtf, QTextCursor* cursor, StyleCatalogue* catalogue, QString* error)
{
    QTextDocument part;
    if (!documentFromRtf(rtf, &part, catalogue, RtfStyles::Merge, error)) {
        return false;
    }
    CopyPictureResources(part, cursor->document());
    cursor->insertFragment(QTextDocumentFragment(&part));
    return true;
}

} // namespace qvx
