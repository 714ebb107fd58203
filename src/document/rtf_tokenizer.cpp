// The RTF tokenizer: control words and their numbers, control symbols, \'hh escapes, skipping groups whole.
#include "document/rtf_tokenizer.h"

namespace qvx::rtf {

namespace {

// Parameters are cut to ±kMaxNumber (2^30), so the cast to int and any later negation stay in
// range.
int clampNumber(qint64 v)
{
    return static_cast<int>(std::clamp<qint64>(v, -kMaxNumber, kMaxNumber));
}

// The value of one hex digit in either case, or -1 for any other character.
int hexDigit(char h)
{
    if (h >= '0' && h <= '9') {
        return h - '0';
    }
    if (h >= 'a' && h <= 'f') {
        return h - 'a' + 10;
    }
    if (h >= 'A' && h <= 'F') {
        return h - 'A' + 10;
    }
    return -1;
}

} // namespace

Token Tokenizer::controlSequence()
{
    // The backslash is read.
    if (atEnd()) {
        // A backslash at the very end of the data gives an End token.
        return Token{};
    }
    const char c = peek();
    // A letter starts a control word. An apostrophe starts a hex escape. Any other byte, a brace
    // or a backslash among them, is taken whole as a control symbol.
    if (isLetter(c)) {
        return controlWord();
    }
    ++m_pos;
    if (c == '\'') {
        return hexChar();
    }
    Token symbol = ofKind(Token::Kind::ControlSymbol);
    symbol.symbol = c;
    return symbol;
}

Token Tokenizer::controlWord()
{
    Token token = ofKind(Token::Kind::ControlWord);
    const qsizetype start = m_pos;
    while (!atEnd() && isLetter(peek())) {
        ++m_pos;
    }
    // All letters are consumed, but the word's text keeps only the first kMaxWordLength of them.
    token.text = std::string_view(m_data.data() + start,
                                  static_cast<size_t>(std::min<qsizetype>(m_pos - start, kMaxWordLength)));
    bool negative = false;
    qint64 value = 0;
    // A '-' is a sign only when a digit follows it; otherwise it stays for the next token.
    if (!atEnd() && peek() == '-' && m_pos + 1 < m_data.size() && isDigit(m_data[m_pos + 1])) {
        negative = true;
        ++m_pos;
    }
    int digits = 0;
    while (!atEnd() && isDigit(peek())) {
        token.hasParam = true;
        // Only the first 12 digits are accumulated, so the value stays far inside qint64; further
        // digits are consumed but ignored. The result is then clamped. Example: \fs99999999999999
        // gives param 2^30.
        if (digits++ < 12) {
            value = value * 10 + (peek() - '0');
        }
        ++m_pos;
    }
    // One space ends the word and belongs to it.
    if (!atEnd() && peek() == ' ') {
        ++m_pos;
    }
    token.param = clampNumber(negative ? -value : value);
    if (token.text == "u") {
        token.kind = Token::Kind::Unicode;
        if (token.hasParam) {
            // A 16-bit signed number: the characters above U+7FFF are written negative.
            int v = token.param;
            if (v < 0 && v >= -32768) {
                v += 65536;
            }
            if (v < 0 || v > 0x10FFFF) {
                v = 0xFFFD;
            }
            token.param = v;
        }
    }
    return token;
}

Token Tokenizer::hexChar()
{
    Token token = ofKind(Token::Kind::HexChar);
    int value = 0;
    int count = 0;
    // At most two hex digits are read. "\'4x" gives 4 and leaves the 'x' as text; "\'zz" reads no
    // digit and gives -1.
    while (count < 2 && !atEnd() && hexDigit(peek()) >= 0) {
        value = value * 16 + hexDigit(peek());
        ++m_pos;
        ++count;
    }
    token.param = count == 0 ? -1 : value;
    return token;
}

void Tokenizer::skipGroup()
{
    // The depth starts at 1 for the opening brace already read. The loop ends after the matching
    // close brace or at the end of the data.
    int depth = 1;
    while (!atEnd() && depth > 0) {
        const char c = m_data[m_pos++];
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            --depth;
        } else if (c == '\\' && !atEnd()) {
            if (!isLetter(peek())) {
                ++m_pos; // a control symbol, an escaped brace among them
                continue;
            }
            const qsizetype start = m_pos;
            while (!atEnd() && isLetter(peek())) {
                ++m_pos;
            }
            const std::string_view word(m_data.data() + start, static_cast<size_t>(m_pos - start));
            qint64 value = 0;
            bool negative = false;
            if (!atEnd() && peek() == '-') {
                negative = true;
                ++m_pos;
            }
            int digits = 0;
            while (!atEnd() && isDigit(peek())) {
                if (digits++ < 12) {
                    value = value * 10 + (peek() - '0');
                }
                ++m_pos;
            }
            if (!atEnd() && peek() == ' ') {
                ++m_pos;
            }
            // Binary data may hold braces: it is stepped over whole.
            if (word == "bin" && !negative && value > 0) {
                // The \bin length is bounded by the bytes left, so the position never passes the
                // end.
                m_pos += std::min<qint64>(value, m_data.size() - m_pos);
            }
        }
    }
}

qsizetype firstGroupDeeperThan(QByteArrayView data, int maxDepth)
{
    // A fresh tokenizer reads from offset 0, so the depth counts every group in the data.
    Tokenizer tokens(data);
    int depth = 0;
    for (;;) {
        const qsizetype at = tokens.position();
        const Token token = tokens.next();
        switch (token.kind) {
        case Token::Kind::End:
            return -1;
        case Token::Kind::GroupStart:
            if (++depth > maxDepth) {
                // The brace is the first byte the token took after any line ends before it.
                return data.sliced(at).indexOf('{') + at;
            }
            break;
        case Token::Kind::GroupEnd:
            // Unmatched close braces never take the depth below 0.
            depth = std::max(0, depth - 1);
            break;
        case Token::Kind::ControlWord:
            if (token.text == "bin" && token.hasParam && token.param > 0) {
                // \binN data is stepped over, so braces inside it are not counted as groups.
                tokens.binary(token.param);
            }
            break;
        default:
            break;
        }
    }
}

} // namespace qvx::rtf
