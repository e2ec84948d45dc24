/*
 * Orders text the Jet Turkish way by mapping every code point to a 32-bit weight: ASCII and the
 * Latin-1 and Latin Extended-A range come from two tables built at compile time, and any other
 * character weighs by its lower-case code point above all letters. turkishCompare walks two UTF-8
 * texts weight by weight, letting a letter difference decide before an accent difference, and also
 * serves as the SQLite collation. LIKE patterns are compiled into elements holding weights and
 * matched against the text's weights, with the compiled form cached on the SQLite call between
 * rows. registerTurkishText installs the collation and the two- and three-argument like functions
 * on a handle.
 */
#include "platform/db/JetCollation.h"

#include <QChar>

#include <sqlite3.h>

#include <array>
#include <memory>
#include <vector>

namespace platform::db::jet {

namespace {

// Weight bands: control and punctuation < digits < letters of the table < every other character.
constexpr std::uint32_t kSymbolBase = 0x100;
constexpr std::uint32_t kDigitBase = 0x200;
constexpr std::uint32_t kLetterBase = 0x1000;
constexpr std::uint32_t kLetterStep = 16; // room for the accented forms of one letter
// Characters outside both tables weigh kOtherBase plus their lower-case code point, so they sort
// after every letter, by code point.
constexpr std::uint32_t kOtherBase = 0x100000;

// The Turkish alphabet with q, w and x where Windows puts them.
constexpr std::u32string_view kAlphabet = U"abcçdefgğhıijklmnoöpqrsştuüvwxyz";

// The letter's place in kAlphabet gives its slot: 'ç' is at index 3, so letterWeight(U'ç') is
// 0x1000 + 3*16 = 0x1030, and an accent adds to that within the slot. A code point not in the
// alphabet yields 0, which the tables read as no entry.
constexpr std::uint32_t letterWeight(char32_t lower, std::uint32_t accent = 0) {
    for (std::size_t i = 0; i < kAlphabet.size(); ++i) {
        if (kAlphabet[i] == lower)
            return kLetterBase + static_cast<std::uint32_t>(i) * kLetterStep + accent;
    }
    return 0;
}

constexpr std::array<std::uint16_t, 128> makeAsciiWeights() {
    std::array<std::uint16_t, 128> w{};
    for (char32_t c = 0; c < 128; ++c) {
        // Punctuation and control bytes weigh kSymbolBase plus the byte (space is 0x120), digits
        // 0x200 to 0x209, and both cases of a letter share one weight, 'I' going with ı (0x10A0)
        // and 'i' with i (0x10B0).
        if (c >= '0' && c <= '9')
            w[c] = static_cast<std::uint16_t>(kDigitBase + (c - '0'));
        else if (c >= 'a' && c <= 'z')
            w[c] = static_cast<std::uint16_t>(letterWeight(c));
        else if (c >= 'A' && c <= 'Z')
            // Turkish casing: the capital of dotless ı is I.
            w[c] = static_cast<std::uint16_t>(letterWeight(c == 'I' ? U'ı' : c - 'A' + 'a'));
        else
            w[c] = static_cast<std::uint16_t>(kSymbolBase + c);
    }
    return w;
}

constexpr std::array<std::uint16_t, 128> kAsciiWeights = makeAsciiWeights();

// The weight without its accent: the base letter of an accented one.
constexpr std::uint32_t letterOf(std::uint32_t weight) {
    // Clearing the low four bits drops the accent, as kLetterBase is a multiple of kLetterStep:
    // 'â' weighs 0x1003 and its letter 0x1000. Digits, symbols and other characters come back
    // unchanged.
    return weight >= kLetterBase && weight < kOtherBase ? weight & ~(kLetterStep - 1) : weight;
}

// Latin-1 and Latin Extended-A: the Turkish letters and the accented forms of the others.
constexpr std::array<std::uint16_t, 0x180> makeLatinWeights() {
    std::array<std::uint16_t, 0x180> w{};
    struct Entry {
        char32_t lower, upper, base;
        std::uint32_t accent;
    };
    // Both cases get the base letter's weight plus the accent; the Turkish letters have alphabet
    // slots of their own with accent 0, so ç and c stay different letters while é is an accented
    // e.
    constexpr Entry entries[] = {
        {U'ç', U'Ç', U'ç', 0}, {U'ğ', U'Ğ', U'ğ', 0}, {U'ı', U'I', U'ı', 0}, {U'i', U'İ', U'i', 0},
        {U'ö', U'Ö', U'ö', 0}, {U'ş', U'Ş', U'ş', 0}, {U'ü', U'Ü', U'ü', 0}, {U'à', U'À', U'a', 1},
        {U'á', U'Á', U'a', 2}, {U'â', U'Â', U'a', 3}, {U'ã', U'Ã', U'a', 4}, {U'ä', U'Ä', U'a', 5},
        {U'å', U'Å', U'a', 6}, {U'è', U'È', U'e', 1}, {U'é', U'É', U'e', 2}, {U'ê', U'Ê', U'e', 3},
        {U'ë', U'Ë', U'e', 4}, {U'ì', U'Ì', U'i', 1}, {U'í', U'Í', U'i', 2}, {U'î', U'Î', U'i', 3},
        {U'ï', U'Ï', U'i', 4}, {U'ò', U'Ò', U'o', 1}, {U'ó', U'Ó', U'o', 2}, {U'ô', U'Ô', U'o', 3},
        {U'õ', U'Õ', U'o', 4}, {U'ù', U'Ù', U'u', 1}, {U'ú', U'Ú', U'u', 2}, {U'û', U'Û', U'u', 3},
        {U'ñ', U'Ñ', U'n', 1}, {U'ý', U'Ý', U'y', 1}, {U'ÿ', U'Ÿ', U'y', 2},
    };
    for (const Entry& e : entries) {
        const auto weight = static_cast<std::uint16_t>(letterWeight(e.base, e.accent));
        if (e.lower < w.size())
            w[e.lower] = weight;
        if (e.upper < w.size())
            w[e.upper] = weight;
    }
    return w;
}

constexpr std::array<std::uint16_t, 0x180> kLatinWeights = makeLatinWeights();

// One code point from UTF-8; a stray byte stands for itself so that no input is rejected.
inline char32_t decodeUtf8(std::string_view s, std::size_t& i) {
    // A lead byte that is not 110xxxxx, 1110xxxx or 11110xxx, a sequence cut off by the end, or a
    // bad continuation byte each return the lead byte and advance by one, so a lone 0xE9 reads as
    // U+00E9 and weighs as é.
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int extra = 0;
    char32_t cp = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
    } else {
        ++i;
        return b0;
    }
    if (i + extra >= s.size()) {
        ++i;
        return b0;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return b0;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += extra + 1;
    return cp;
}

// ---- LIKE ----

struct Range {
    std::uint32_t from, to;
};

struct Element {
    enum Kind { Any, One, Char, Set } kind;
    std::uint32_t weight = 0;  // Char
    bool negate = false;       // Set
    std::vector<Range> ranges; // Set
};

using Pattern = std::vector<Element>;

// Decodes the whole pattern first so that escapes, lists and ranges are read by code point; each
// literal is stored as its weight, which is what makes the match case-insensitive.
Pattern compilePattern(std::string_view pattern, char32_t escape) {
    std::vector<char32_t> cps;
    for (std::size_t i = 0; i < pattern.size();)
        cps.push_back(decodeUtf8(pattern, i));

    Pattern out;
    for (std::size_t i = 0; i < cps.size(); ++i) {
        const char32_t c = cps[i];
        // The escape makes the next code point a literal even when it is %, _ or [; an escape as
        // the last code point is handled like any other character.
        if (escape != 0 && c == escape && i + 1 < cps.size()) {
            out.push_back({Element::Char, turkishWeight(cps[++i]), false, {}});
        } else if (c == U'%') {
            // A run of % collapses into one Any element, so matchPattern has one star per run to
            // return to.
            if (out.empty() || out.back().kind != Element::Any)
                out.push_back({Element::Any, 0, false, {}});
        } else if (c == U'_') {
            out.push_back({Element::One, 0, false, {}});
        } else if (c == U'[') {
            // The list ends at the first ']' after '[', so ']' can never be a member.
            std::size_t close = i + 1;
            while (close < cps.size() && cps[close] != U']')
                ++close;
            if (close >= cps.size()) { // an open list is taken literally
                out.push_back({Element::Char, turkishWeight(c), false, {}});
                continue;
            }
            Element set{Element::Set, 0, false, {}};
            std::size_t k = i + 1;
            if (k < close && cps[k] == U'!') {
                set.negate = true;
                ++k;
            }
            if (k == close) { // "[]" matches the empty string in Jet
                i = close;
                continue;
            }
            for (; k < close; ++k) {
                const std::uint32_t from = turkishWeight(cps[k]);
                // A '-' between two members makes a range of weights; a '-' first or last in the
                // list is a literal. Ranges follow the alphabet: [c-d] takes in ç (0x1030 between
                // 0x1020 and 0x1040), while [a-a] leaves out â (0x1003).
                if (k + 2 < close && cps[k + 1] == U'-') {
                    std::uint32_t to = turkishWeight(cps[k + 2]);
                    // Reversed bounds are swapped, so [z-a] is the same list as [a-z].
                    set.ranges.push_back(from <= to ? Range{from, to} : Range{to, from});
                    k += 2;
                } else {
                    set.ranges.push_back({from, from});
                }
            }
            out.push_back(std::move(set));
            i = close;
        } else {
            out.push_back({Element::Char, turkishWeight(c), false, {}});
        }
    }
    return out;
}

// Any is handled by matchPattern before this is asked; a negated list passes a weight that lies in
// none of its ranges.
inline bool elementMatches(const Element& e, std::uint32_t w) {
    switch (e.kind) {
    case Element::One:
        return true;
    case Element::Char:
        return e.weight == w;
    case Element::Set: {
        bool in = false;
        for (const Range& r : e.ranges) {
            if (w >= r.from && w <= r.to) {
                in = true;
                break;
            }
        }
        return in != e.negate;
    }
    case Element::Any:
        break;
    }
    return false;
}

// Turns the text into weights, then walks pattern and text together; on a mismatch it goes back to
// the last % seen, lets it swallow one more character and retries the rest. Revisiting only the
// latest % suffices because every other element takes exactly one character.
bool matchPattern(const Pattern& p, std::string_view text) {
    // Weights of the text; short texts stay on the stack.
    constexpr std::size_t kStack = 256;
    std::uint32_t stackBuf[kStack];
    std::unique_ptr<std::uint32_t[]> heapBuf;
    std::uint32_t* w = stackBuf;
    // A UTF-8 text has at least as many bytes as code points, so text.size() weights always fit.
    if (text.size() > kStack) {
        heapBuf.reset(new std::uint32_t[text.size()]);
        w = heapBuf.get();
    }
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            w[n++] = kAsciiWeights[b];
            ++i;
        } else {
            w[n++] = turkishWeight(decodeUtf8(text, i));
        }
    }

    const std::size_t m = p.size();
    std::size_t pi = 0, ti = 0;
    // starP stays SIZE_MAX until a % is met; starT is where the text part that % covers currently
    // ends.
    std::size_t starP = SIZE_MAX, starT = 0;
    while (ti < n) {
        if (pi < m && p[pi].kind != Element::Any && elementMatches(p[pi], w[ti])) {
            ++pi;
            ++ti;
        } else if (pi < m && p[pi].kind == Element::Any) {
            starP = pi++;
            starT = ti;
        } else if (starP != SIZE_MAX) {
            pi = starP + 1;
            ti = ++starT;
        } else {
            return false;
        }
    }
    // Trailing % elements match an empty rest, so 'ab%' matches 'ab'; any other leftover element
    // means the text ran out too soon.
    while (pi < m && p[pi].kind == Element::Any)
        ++pi;
    return pi == m;
}

std::string_view valueText(sqlite3_value* v) {
    // sqlite3_value_text comes before sqlite3_value_bytes so the count is that of the UTF-8 form;
    // a null pointer gives an empty view.
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return text ? std::string_view(text, static_cast<std::size_t>(sqlite3_value_bytes(v)))
                : std::string_view();
}

// SQLite passes the keys with byte lengths and no terminating zero, hence the sized views.
int collate(void*, int lenA, const void* a, int lenB, const void* b) {
    return turkishCompare(std::string_view(static_cast<const char*>(a), static_cast<std::size_t>(lenA)),
                          std::string_view(static_cast<const char*>(b), static_cast<std::size_t>(lenB)));
}

struct CompiledPattern {
    std::string source;
    char32_t escape;
    Pattern pattern;
};

void likeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // like(pattern, text[, escape]) for "text LIKE pattern".
    for (int i = 0; i < argc; ++i) {
        // Returning before any result is set makes SQLite report NULL.
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return; // NULL result
    }
    char32_t escape = 0;
    if (argc == 3) {
        const std::string_view esc = valueText(argv[2]);
        std::size_t i = 0;
        if (!esc.empty())
            escape = decodeUtf8(esc, i);
        // The ESCAPE text must be exactly one code point; an empty text or one with more code
        // points fails the statement with this message.
        if (esc.empty() || i != esc.size()) {
            sqlite3_result_error(ctx, "ESCAPE ifadesi tek bir karakter olmalı", -1);
            return;
        }
    }
    const std::string_view pattern = valueText(argv[0]);
    // The compiled pattern is kept as SQLite auxiliary data on the pattern argument, so a constant
    // pattern is compiled once and reused for the following rows; it is rebuilt when the pattern
    // text or escape differs from the cached one.
    auto* compiled = static_cast<CompiledPattern*>(sqlite3_get_auxdata(ctx, 0));
    if (!compiled || compiled->source != pattern || compiled->escape != escape) {
        compiled = new CompiledPattern{std::string(pattern), escape, compilePattern(pattern, escape)};
        sqlite3_set_auxdata(ctx, 0, compiled, [](void* p) { delete static_cast<CompiledPattern*>(p); });
        // set_auxdata may have freed it already when the argument is not constant
        compiled = static_cast<CompiledPattern*>(sqlite3_get_auxdata(ctx, 0));
        if (!compiled) {
            const Pattern once = compilePattern(pattern, escape);
            sqlite3_result_int(ctx, matchPattern(once, valueText(argv[1])) ? 1 : 0);
            return;
        }
    }
    sqlite3_result_int(ctx, matchPattern(compiled->pattern, valueText(argv[1])) ? 1 : 0);
}

} // namespace

std::uint32_t turkishWeight(char32_t c) {
    if (c < 0x80)
        return kAsciiWeights[c];
    if (c < kLatinWeights.size() && kLatinWeights[c] != 0)
        return kLatinWeights[c];
    // Greek Σ and σ, for instance, both weigh kOtherBase + 0x3C3.
    return kOtherBase + QChar::toLower(static_cast<char32_t>(c));
}

int turkishCompare(std::string_view a, std::string_view b) {
    // Letters first, accents after: "Hala" < "Hâlâ" < "Halat", as Jet sorts. The first accent
    // that differs decides only between texts whose letters are all the same.
    int accents = 0;
    std::size_t i = 0, j = 0;
    // The first letter difference returns at once, while the first accent difference is only
    // remembered in accents.
    while (i < a.size() && j < b.size()) {
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[j]);
        std::uint32_t wa, wb;
        // Two ASCII bytes skip decoding, and equal bytes need no weights at all; 'H' against 'h'
        // goes on to the equal-weight check below.
        if ((ca | cb) < 0x80) {
            ++i;
            ++j;
            if (ca == cb)
                continue;
            wa = kAsciiWeights[ca];
            wb = kAsciiWeights[cb];
        } else {
            wa = turkishWeight(decodeUtf8(a, i));
            wb = turkishWeight(decodeUtf8(b, j));
        }
        if (wa == wb)
            continue;
        // Tracing 'Hala' against 'Hâlâ': at the second character a weighs 0x1000 and â 0x1003, the
        // same letter, so accents becomes -1; no letter differs and both end together, giving -1.
        const std::uint32_t pa = letterOf(wa), pb = letterOf(wb);
        if (pa != pb)
            return pa < pb ? -1 : 1;
        if (accents == 0)
            accents = wa < wb ? -1 : 1;
    }
    // A longer text with the same start sorts last whatever the accents said: 'Hâlâ' against
    // 'Halat' sets accents to 1, yet 'Halat' still has 't' left, so the result is -1.
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    return accents;
}

bool turkishLike(std::string_view pattern, std::string_view text, char32_t escape) {
    return matchPattern(compilePattern(pattern, escape), text);
}

namespace {

// The Turkish dotted and dotless i go to their own other case (i and İ, ı and I); every other
// letter as Qt cases it.
QString turkishCase(const QString& s, bool upper) {
    const QChar dotted = upper ? QChar(u'i') : QChar(0x0130);
    const QChar dotless = upper ? QChar(0x0131) : QChar(u'I');
    QString out;
    out.reserve(s.size());
    for (const QChar c : s) {
        if (c == dotted)
            out.append(upper ? QChar(0x0130) : QChar(u'i'));
        else if (c == dotless)
            out.append(upper ? QChar(u'I') : QChar(0x0131));
        else
            out.append(upper ? c.toUpper() : c.toLower());
    }
    return out;
}

} // namespace

QString turkishUpper(const QString& s) {
    return turkishCase(s, true);
}

QString turkishLower(const QString& s) {
    return turkishCase(s, false);
}

// Both like arities share likeFunction, which tells them apart by argc; registered under the
// built-in name, they make every LIKE on the handle use the Turkish weights.
void registerTurkishText(sqlite3* db) {
    sqlite3_create_collation_v2(db, kTurkishCollation, SQLITE_UTF8, nullptr, collate, nullptr);
    // SQLITE_DETERMINISTIC promises equal results for equal arguments, which also permits the
    // function in index expressions, and SQLITE_INNOCUOUS allows it in schema objects such as
    // views and triggers.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    sqlite3_create_function_v2(db, "like", 2, flags, nullptr, likeFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "like", 3, flags, nullptr, likeFunction, nullptr, nullptr, nullptr);
}

} // namespace platform::db::jet
