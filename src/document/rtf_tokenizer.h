// The RTF tokenizer: groups, control words with their parameters, control symbols, text, \'hh, \uN and binary data.
#pragma once

#include <QByteArrayView>
#include <QtGlobal>

#include <algorithm>
#include <string_view>

namespace qvx::rtf {

inline constexpr int kMaxNumber = 1 << 30; // parameters are cut to this
inline constexpr int kMaxWordLength = 32;  // longer control words are cut to this many letters

// One token of RTF.
struct Token {
    enum class Kind : quint8 {
        End,           // the data is over
        GroupStart,    // {
        GroupEnd,      // }
        ControlWord,   // \word or \wordN: text the word, hasParam, param
        Unicode,       // \uN: text "u", param the character it stands for (U+FFFD out of range)
        ControlSymbol, // a backslash and one other character: symbol
        HexChar,       // \'hh: param the byte, -1 when no hex digit follows
        Text,          // a run of other bytes, up to a brace, a backslash or a line end (which RTF ignores): text
    };

    std::string_view text;
    int param = 0;
    Kind kind = Kind::End;
    bool hasParam = false;
    char symbol = 0;
};

// Reads RTF token by token. Nothing is ever refused: broken escapes read as far as they go, numbers are cut to
// kMaxNumber, and the end of the data ends every token.
class Tokenizer {
public:
    explicit Tokenizer(QByteArrayView data) : m_data(data) {}

    bool atEnd() const { return m_pos >= m_data.size(); }
    // The offset of the next byte to read.
    qsizetype position() const { return m_pos; }

    Token next()
    {
        while (!atEnd()) {
            const char c = m_data[m_pos++];
            switch (c) {
            case '{':
                return ofKind(Token::Kind::GroupStart);
            case '}':
                return ofKind(Token::Kind::GroupEnd);
            case '\\':
                return controlSequence();
            case '\r':
            case '\n':
                break;
            default: {
                const qsizetype start = m_pos - 1;
                while (!atEnd() && !isSpecial(peek())) {
                    ++m_pos;
                }
                Token text = ofKind(Token::Kind::Text);
                text.text = std::string_view(m_data.data() + start, static_cast<size_t>(m_pos - start));
                return text;
            }
            }
        }
        return Token{};
    }

    // Skips the rest of the group the tokenizer is in (its opening brace already read), nested groups and all.
    void skipGroup();

    // The next `count` bytes as they are (the data of \binN), or as many as are left.
    QByteArrayView binary(qint64 count)
    {
        const qint64 n = std::min<qint64>(count, m_data.size() - m_pos);
        const QByteArrayView bytes = m_data.sliced(m_pos, n);
        m_pos += n;
        return bytes;
    }

private:
    static bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }
    static bool isSpecial(char c) { return c == '{' || c == '}' || c == '\\' || c == '\r' || c == '\n'; }
    static Token ofKind(Token::Kind kind)
    {
        Token t;
        t.kind = kind;
        return t;
    }
    char peek() const { return m_data[m_pos]; }

    // What follows a backslash.
    Token controlSequence();
    Token controlWord();
    Token hexChar();

    QByteArrayView m_data;
    qsizetype m_pos = 0;
};

// Where the first group deeper than `maxDepth` opens (the offset of its "{" in data), or -1 when none is: braces
// counted as the tokenizer reads them (escaped braces and \binN data are not groups).
qsizetype firstGroupDeeperThan(QByteArrayView data, int maxDepth);

} // namespace qvx::rtf
