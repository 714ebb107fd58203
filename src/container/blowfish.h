// Blowfish (16 rounds, electronic code book) with the container's padding and little-endian word order.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <array>
#include <cstdint>

namespace qvx {

class Blowfish {
public:
    // Standard key schedule; the key bytes are used cyclically, the first byte being the most
    // significant byte of the first P-array word. An empty key leaves the initial tables.
    explicit Blowfish(QByteArrayView key);

    // True when one of the four S-boxes holds two equal entries after the schedule (a refused key).
    bool isWeak() const;

    void encryptBlock(std::uint32_t& left, std::uint32_t& right) const;
    void decryptBlock(std::uint32_t& left, std::uint32_t& right) const;

    // Every complete 8-byte block in place; bytes 0-3 and 4-7 are little-endian words (left, right).
    void encryptEcb(char* data, qsizetype size) const;
    void decryptEcb(char* data, qsizetype size) const;

    // The initial P-array (18 words) and S-boxes (4 x 256 words): the fractional hex digits of pi.
    static const std::array<std::uint32_t, 18>& initialP();
    static const std::array<std::uint32_t, 1024>& initialS();

private:
    std::uint32_t f(std::uint32_t x) const
    {
        return ((m_s[x >> 24] + m_s[256 + ((x >> 16) & 0xFF)]) ^ m_s[512 + ((x >> 8) & 0xFF)]) + m_s[768 + (x & 0xFF)];
    }

    std::array<std::uint32_t, 18> m_p;
    std::array<std::uint32_t, 1024> m_s;
};

// The container's enciphering: pads (p = 8 - (size + 1) mod 8 bytes of 0x01, then the byte p) and
// enciphers. A weak key leaves the body as it is and sets *refused. An empty body stays empty.
QByteArray encipherBody(QByteArrayView body, QByteArrayView key, bool* refused = nullptr);

// Reverses encipherBody in place. A weak key leaves the body as it is. Returns false for a body that is
// not a whole number of blocks or whose padding count is larger than the data.
bool decipherBody(QByteArray& body, QByteArrayView key);

} // namespace qvx
