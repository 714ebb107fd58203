// Blowfish (16 rounds, electronic code book) with the container's padding and little-endian word order.
#include "container/blowfish.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace qvx {

namespace {

#include "blowfish_pi_tables.inc"

// Byte 0 is the least significant: bytes 01 02 03 04 give 0x04030201.
std::uint32_t loadLe(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return std::uint32_t(u[0]) | (std::uint32_t(u[1]) << 8) | (std::uint32_t(u[2]) << 16) | (std::uint32_t(u[3]) << 24);
}

// The inverse of loadLe, so a block round-trips in the same byte order.
void storeLe(char* p, std::uint32_t v)
{
    p[0] = static_cast<char>(v & 0xFF);
    p[1] = static_cast<char>((v >> 8) & 0xFF);
    p[2] = static_cast<char>((v >> 16) & 0xFF);
    p[3] = static_cast<char>((v >> 24) & 0xFF);
}

} // namespace

// Initialised once, on the first call, from the first 18 words of kPiWords; every Blowfish copies
// it into m_p.
const std::array<std::uint32_t, 18>& Blowfish::initialP()
{
    static const std::array<std::uint32_t, 18> p = [] {
        std::array<std::uint32_t, 18> a{};
        std::copy_n(kPiWords, 18, a.begin());
        return a;
    }();
    return p;
}

// The S-boxes are the 1024 words that follow the 18 P words in kPiWords.
const std::array<std::uint32_t, 1024>& Blowfish::initialS()
{
    static const std::array<std::uint32_t, 1024> s = [] {
        std::array<std::uint32_t, 1024> a{};
        std::copy_n(kPiWords + 18, 1024, a.begin());
        return a;
    }();
    return s;
}

Blowfish::Blowfish(QByteArrayView key) : m_p(initialP()), m_s(initialS())
{
    // Returning here also keeps the cyclic index below from taking a modulo of zero.
    if (key.isEmpty()) {
        return;
    }
    // Key bytes are packed big-endian and reused cyclically. A three-byte key b0 b1 b2 XORs
    // b0b1b2b0 into the first word and b1b2b0b1 into the second.
    qsizetype k = 0;
    for (auto& word : m_p) {
        std::uint32_t data = 0;
        for (int i = 0; i < 4; ++i) {
            data = (data << 8) | static_cast<unsigned char>(key[k]);
            k = (k + 1) % key.size();
        }
        word ^= data;
    }
    std::uint32_t l = 0;
    std::uint32_t r = 0;
    // The zero block is enciphered again and again, and each result replaces the next P pair and
    // then the next S pair. Each step already uses the entries replaced before it: 9 + 512 = 521
    // encipherings in all.
    for (int i = 0; i < 18; i += 2) {
        encryptBlock(l, r);
        m_p[i] = l;
        m_p[i + 1] = r;
    }
    for (int i = 0; i < 1024; i += 2) {
        encryptBlock(l, r);
        m_s[i] = l;
        m_s[i + 1] = r;
    }
}

bool Blowfish::isWeak() const
{
    // Each 256-entry box is sorted as a copy; after sorting, equal entries sit next to each other,
    // so adjacent_find spots any duplicate.
    for (int box = 0; box < 4; ++box) {
        std::array<std::uint32_t, 256> sorted;
        std::copy_n(m_s.begin() + box * 256, 256, sorted.begin());
        std::sort(sorted.begin(), sorted.end());
        if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) {
            return true;
        }
    }
    return false;
}

void Blowfish::encryptBlock(std::uint32_t& left, std::uint32_t& right) const
{
    std::uint32_t l = left;
    std::uint32_t r = right;
    // Two rounds per pass, so the halves never need swapping inside the loop; the final swap
    // happens through the assignments to left and right.
    for (int i = 0; i < 16; i += 2) {
        l ^= m_p[i];
        r ^= f(l);
        r ^= m_p[i + 1];
        l ^= f(r);
    }
    l ^= m_p[16];
    r ^= m_p[17];
    left = r;
    right = l;
}

void Blowfish::decryptBlock(std::uint32_t& left, std::uint32_t& right) const
{
    std::uint32_t l = left;
    std::uint32_t r = right;
    // The same rounds with the P words used from 17 down to 0.
    for (int i = 17; i > 1; i -= 2) {
        l ^= m_p[i];
        r ^= f(l);
        r ^= m_p[i - 1];
        l ^= f(r);
    }
    l ^= m_p[1];
    r ^= m_p[0];
    left = r;
    right = l;
}

void Blowfish::encryptEcb(char* data, qsizetype size) const
{
    // A trailing part shorter than 8 bytes is left as it is.
    for (qsizetype off = 0; off + 8 <= size; off += 8) {
        std::uint32_t l = loadLe(data + off);
        std::uint32_t r = loadLe(data + off + 4);
        encryptBlock(l, r);
        storeLe(data + off, l);
        storeLe(data + off + 4, r);
    }
}

void Blowfish::decryptEcb(char* data, qsizetype size) const
{
    for (qsizetype off = 0; off + 8 <= size; off += 8) {
        std::uint32_t l = loadLe(data + off);
        std::uint32_t r = loadLe(data + off + 4);
        decryptBlock(l, r);
        storeLe(data + off, l);
        storeLe(data + off + 4, r);
    }
}

namespace {

// The schedule of the key this thread used last, with its weak-key verdict: the files of one archive or one folder
// share their key, and setting a key up (521 block encipherings and the check of the S-boxes) costs more than
// deciphering a case file.
struct ScheduledKey {
    QByteArray key;
    std::optional<Blowfish> cipher;
    bool weak = false;
};

const ScheduledKey& scheduled(QByteArrayView key)
{
    // One entry per thread. A different key replaces it, so the returned reference holds until
    // this thread asks for another key.
    thread_local ScheduledKey last;
    if (!last.cipher || last.key != key) {
        last.cipher.emplace(key);
        last.weak = last.cipher->isWeak();
        last.key = key.toByteArray();
    }
    return last;
}

} // namespace

QByteArray encipherBody(QByteArrayView body, QByteArrayView key, bool* refused)
{
    if (refused) {
        *refused = false;
    }
    if (body.isEmpty()) {
        return {};
    }
    const ScheduledKey& schedule = scheduled(key);
    const Blowfish& cipher = *schedule.cipher;
    if (schedule.weak) {
        if (refused) {
            *refused = true;
        }
        return body.toByteArray();
    }
    // The body, the p pad bytes and one count byte together make a whole number of blocks. A body
    // of 13 bytes gives r = 6 and p = 2, 16 bytes in all. A body of 7 gives r = 0 and p = 8, so
    // there are always 1 to 8 pad bytes.
    const qsizetype r = (body.size() + 1) % 8;
    const qsizetype p = 8 - r;
    QByteArray out;
    out.reserve(body.size() + p + 1);
    out.append(body);
    out.append(p, '\x01');
    out.append(static_cast<char>(p));
    cipher.encryptEcb(out.data(), out.size());
    return out;
}

bool decipherBody(QByteArray& body, QByteArrayView key)
{
    const ScheduledKey& schedule = scheduled(key);
    const Blowfish& cipher = *schedule.cipher;
    // The weak-key test comes before the empty and size tests, so with a weak key any body is
    // returned unchanged with true.
    if (schedule.weak) {
        return true;
    }
    if (body.isEmpty()) {
        return true;
    }
    if (body.size() % 8 != 0) {
        return false;
    }
    cipher.decryptEcb(body.data(), body.size());
    // Only the final byte is read. A 16-byte body ending in 2 is cut to 16 - 2 - 1 = 13 bytes.
    const qsizetype p = static_cast<unsigned char>(body.back());
    if (p + 1 > body.size()) {
        return false;
    }
    body.truncate(body.size() - p - 1);
    return true;
}

} // namespace qvx
