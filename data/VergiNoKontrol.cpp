/*
 * Checks the check digits of Turkish TCKN and VKN numbers with digit arithmetic alone. uyari trims
 * the input, chooses the rule by length, and builds a warning only for a well-formed number whose
 * check fails.
 */
#include "data/VergiNoKontrol.h"

namespace verginokontrol {

namespace {

bool rakamlar(const QString& no, int uzunluk) {
    if (no.size() != uzunluk)
        return false;
    for (const QChar c : no)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

int rakam(const QString& no, int i) {
    // Only called after rakamlar has confirmed ASCII digits, so the result is 0 to 9.
    return no.at(i).unicode() - '0';
}

} // namespace

bool tcknGecerli(const QString& no) {
    if (!rakamlar(no, 11) || no.at(0) == QLatin1Char('0'))
        return false;
    int tek = 0;  // 1st, 3rd, 5th, 7th and 9th digits
    int cift = 0; // 2nd, 4th, 6th and 8th
    for (int i = 0; i < 9; ++i)
        (i % 2 == 0 ? tek : cift) += rakam(no, i);
    // The +10 and the second %10 keep the result in 0 to 9 when the weighted odd sum is below the
    // even sum. For example, tek 5 and cift 40 give 35-40 = -5, then -5 % 10 = -5, then +10 gives
    // 5.
    const int onuncu = ((tek * 7 - cift) % 10 + 10) % 10;
    if (onuncu != rakam(no, 9))
        return false;
    int toplam = 0;
    // The eleventh digit is the last digit of the sum of the first ten, including the tenth just
    // checked.
    for (int i = 0; i < 10; ++i)
        toplam += rakam(no, i);
    return toplam % 10 == rakam(no, 10);
}

bool vknGecerli(const QString& no) {
    if (!rakamlar(no, 10))
        return false;
    int toplam = 0;
    for (int i = 0; i < 9; ++i) {
        // Each digit is shifted by its distance from the end, wrapping at 10. For example, a first
        // digit 3 gives (3+9)%10 = 2.
        const int p = (rakam(no, i) + 9 - i) % 10;
        // 2^k is prime to 9, so p * 2^k is a multiple of 9 only for p 0 or 9; 9 counts as 9.
        toplam += p == 9 ? 9 : (p * (1 << (9 - i))) % 9;
    }
    // The check digit brings the total up to a multiple of 10. A total of 47 needs 3, and a total
    // ending in 0 needs 0.
    return (10 - toplam % 10) % 10 == rakam(no, 9);
}

QString uyari(const QString& no) {
    const QString t = no.trimmed();
    if (rakamlar(t, 11) && !tcknGecerli(t))
        return QStringLiteral("T.C. Kimlik No ") + t +
               QStringLiteral(" geçerli görünmüyor (kontrol hanesi tutmuyor).\rNumarayı kontrol edin; kayıt "
                              "yine de yapılacak.");
    if (rakamlar(t, 10) && !vknGecerli(t))
        return QStringLiteral("Vergi No ") + t +
               QStringLiteral(" geçerli görünmüyor (kontrol hanesi tutmuyor).\rNumarayı kontrol edin; kayıt "
                              "yine de yapılacak.");
    return {};
}

} // namespace verginokontrol
