// Texts of bounded width: a value longer than the field is cut when it is stored.
#pragma once

#include <QString>

namespace qvx {

// A text of at most N characters (the case's "text N" fields).
template <int N> class Text {
public:
    static constexpr int kWidth = N;

    Text() = default;
    Text(const QString& value) : m_value(value.left(N)) {}
    Text(const char* value) : m_value(QString::fromUtf8(value).left(N)) {}
    Text& operator=(const QString& value)
    {
        m_value = value.left(N);
        return *this;
    }
    Text& operator=(const char* value) { return *this = QString::fromUtf8(value); }

    operator const QString&() const { return m_value; }
    const QString& str() const { return m_value; }
    bool isEmpty() const { return m_value.isEmpty(); }
    void clear() { m_value.clear(); }
    bool operator==(const QString& other) const { return m_value == other; }
    bool operator==(const Text&) const = default;

private:
    QString m_value;
};

} // namespace qvx
