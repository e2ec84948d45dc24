#pragma once
// Shared pieces of the fuzz harnesses. Each harness is one LLVMFuzzerTestOneInput; libFuzzer
// drives it under clang, and the replay test (ReplayMain.cpp) feeds it the saved inputs under any
// compiler. A broken property aborts, so both see it as a crash.

#include "platform/locale/Locale.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fuzz {

inline QByteArray bytes(const std::uint8_t* data, std::size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

inline QString text(const std::uint8_t* data, std::size_t size) {
    return QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// The process's formats as on a Turkish machine, where the forms and reports run.
inline void turkishFormats() {
    platform::locale::applyTurkishFormats(platform::locale::formatSettings());
}

// A property every input must keep; a break ends the run with the reason.
inline void require(bool holds, const char* what) {
    if (holds)
        return;
    std::fprintf(stderr, "fuzz: property broken: %s\n", what);
    std::abort();
}

// The same with the two texts that should have been equal, shown for the one who mends it.
inline void requireSame(const QString& expected, const QString& got, const char* what) {
    if (expected == got)
        return;
    std::fprintf(stderr, "fuzz: expected: %s\nfuzz: got:      %s\n", expected.toUtf8().constData(),
                 got.toUtf8().constData());
    require(false, what);
}

// Takes typed pieces from the front of the input; past the end every read gives zero / empty.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    bool atEnd() const { return m_pos >= m_size; }
    std::uint8_t byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    template <typename T> T raw() {
        T value{};
        unsigned char buffer[sizeof(T)] = {};
        for (unsigned char& b : buffer)
            b = byte();
        std::memcpy(&value, buffer, sizeof(T));
        return value;
    }
    // Up to `max` bytes, the length taken from the input first.
    QByteArray chunk(std::size_t max) {
        std::size_t n = byte() % (max + 1);
        n = n < m_size - std::min(m_pos, m_size) ? n : m_size - std::min(m_pos, m_size);
        QByteArray out(reinterpret_cast<const char*>(m_data + m_pos), static_cast<qsizetype>(n));
        m_pos += n;
        return out;
    }
    // Everything not read yet.
    QByteArray rest() {
        const std::size_t from = std::min(m_pos, m_size);
        m_pos = m_size;
        return QByteArray(reinterpret_cast<const char*>(m_data + from),
                          static_cast<qsizetype>(m_size - from));
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

} // namespace fuzz
