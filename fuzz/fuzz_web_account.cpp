// The company card's reading of the web API's account reply on any body. Every body gives either
// a refusal with its text and no columns, or the columns of the card with the mail it was given.

#include "fuzz/FuzzSupport.h"
#include "shell/EDonusumHesap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (const bool firma : {false, true}) {
        const edonusumhesap::HesapSonucu r =
            edonusumhesap::yanitiOku(fuzz::bytes(data, size), QStringLiteral("hesap@firma.example"), firma);
        if (r.ok) {
            fuzz::require(r.mesaj.isEmpty(), "an accepted reply came with a refusal");
            fuzz::require(r.alanlar.size() >= 7 &&
                              r.alanlar.first().second == QLatin1String("hesap@firma.example"),
                          "an accepted reply without the account's columns");
        } else {
            fuzz::require(!r.mesaj.isEmpty() && r.alanlar.isEmpty(),
                          "a refusal without its text or with columns");
        }
    }
    return 0;
}
