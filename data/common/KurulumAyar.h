#pragma once
// Installation settings: the secrets and site values that have no built-in value (database
// passwords, administrator code, service logins, integrator keys, the maker's host). They live in
// "kurulum-ayar.ini" in the program folder, section [kurulum]; they are never logged or traced.

#include <QString>

namespace kurulum {

// Keys of the [kurulum] section.
inline constexpr const char* AnaVeriSifresi = "AnaVeriSifresi";       // main Access file password
inline constexpr const char* KucukDosyaSifresi = "KucukDosyaSifresi"; // settings, event-log, code-list files
inline constexpr const char* YoneticiKodu = "YoneticiKodu";           // reveals SQL in the error dialog
inline constexpr const char* IlkYoneticiSifresi =
    "IlkYoneticiSifresi";                                           // first administrator of a new database
inline constexpr const char* WebSunucu = "WebSunucu";               // host of the maker's pages and API
inline constexpr const char* GuncellemeSunucu = "GuncellemeSunucu"; // host of the update service
inline constexpr const char* GuncellemeKullanici = "GuncellemeKullanici";
inline constexpr const char* GuncellemeSifre = "GuncellemeSifre";
// A PEM file of extra trusted roots for the update service (absolute, or relative to the program
// folder); added to the system roots. Empty: the system roots only.
inline constexpr const char* GuncellemeCA = "GuncellemeCA";
// The text scrambler's 16-bit start key and constants (0..65535); built-in values when missing.
inline constexpr const char* KaristirmaAnahtari = "KaristirmaAnahtari";
inline constexpr const char* KaristirmaSabit1 = "KaristirmaSabit1";
inline constexpr const char* KaristirmaSabit2 = "KaristirmaSabit2";
// The key (any text) that protects the stored outgoing-mail password and the company card's two
// passwords; made at random on first use.
inline constexpr const char* PostaSifreAnahtari = "PostaSifreAnahtari";
// The login of the retail cashier account that the first records of a period add; the password is
// stored as a verifier only. Empty: the cashier's columns are written empty.
inline constexpr const char* KasiyerKullaniciAdi = "KasiyerKullaniciAdi";
inline constexpr const char* KasiyerSifresi = "KasiyerSifresi";
// The e-invoice integrator: the login's secret key (a GUID text), the three caller texts of every
// request header (APPLICATION_NAME, CHANNEL_NAME, HOSTNAME) and the host part of the service's
// XML namespace (its default is the one the integrator's service description gives).
inline constexpr const char* EFaturaGizliAnahtar = "EFaturaGizliAnahtar";
inline constexpr const char* EFaturaUygulamaAdi = "EFaturaUygulamaAdi";
inline constexpr const char* EFaturaKanalAdi = "EFaturaKanalAdi";
inline constexpr const char* EFaturaIstemciAdi = "EFaturaIstemciAdi";
inline constexpr const char* EFaturaAdAlaniSunucu = "EFaturaAdAlaniSunucu";
// The root address (https, no trailing "/") of the integrator's test service: the company screen
// puts its service paths after it into a company's empty endpoint addresses.
inline constexpr const char* EFaturaTestAdresi = "EFaturaTestAdresi";

QString fileName(); // the folder set by setFolder, else the running program's folder
// Points the settings at another program folder (tests, and the updater's installation folder).
void setFolder(const QString& folder);

// The value, or `defaultValue` when the file or key is missing.
QString value(const char* key, const QString& defaultValue = {});

} // namespace kurulum
