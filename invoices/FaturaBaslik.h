#pragma once
// The header side of an invoice as the entry form applies it, without a window: the four invoice
// types with their texts, the counter a number is drawn from, the ETTN, the header check and the
// questions of the party lookup by tax number. The form shows what these return.

#include "data/zvk_fonkDB.h"
#include "types/zvk_types.h"

#include <QList>
#include <QString>

#include <optional>

namespace faturabaslik {

// The header's columns in the dataset's order, FATURAID the identity: the entry form and the UBL
// writer (with its send dialog) read the header with this one list.
const FieldList& baslikAlanlari();

// One invoice type: ISLEMKODU (0 goods go out, 1 goods come in) with IADEFATURASI, its type text,
// the word of the title and the Tag of its menu items.
struct FaturaTuru {
    int islemKodu = 0;
    bool iade = false;
    QString tur;    // "SATIŞ", "ALIŞ", "ALIŞ İADE", "SATIŞ İADE"
    QString baslik; // "Satış Faturası", ...
    int tag = 0;
};
const QList<FaturaTuru>& faturaTurleri();
// The type of that code and flag; nullptr for a code that is neither 0 nor 1.
const FaturaTuru* faturaTuru(int islemKodu, bool iade);
// The type a menu item's Tag stands for; nullptr for another Tag.
const FaturaTuru* faturaTuruOfTag(int tag);

// The type text; "" for a code the table does not name.
QString islemTuruMetni(int islemKodu, bool iade);
// "Fatura » " + title word + " » " + "Ekle" or "Düzelt".
QString formBasligi(int islemKodu, bool iade, bool duzelt);

// The counter of the invoice number: "SatisFaturaNo" for ISLEMKODU 0, "AlisFaturaNo" otherwise
// (so a purchase return is numbered with the sales counter, a sales return with the purchase one).
QString sayacAdi(int islemKodu);
// With the setting "CBKodBolumuBossaKodVer" a number is drawn only for an empty one; without it a
// number is always drawn and replaces the current one.
bool numaraAlinir(bool kodBolumuBossaKodVer, const QString& evrakNo);

// An ETTN shorter than 5 characters becomes a new GUID text; braces are removed in every case.
QString ettn(const QString& mevcut);

// The header check, in its order; the first failure stops. The tax-number warning passes.
enum class Alan { Yok, Cari, EvrakNo, Unvan, VergiNo };
struct KontrolSonucu {
    bool gecti = true;
    Alan alan = Alan::Yok; // the control the balloon is shown on; Yok when there is none
    QString mesaj;
};
KontrolSonucu baslikKontrol(int cariId, const QString& evrakNoMetni, const QString& unvanMetni,
                            const QString& vergiNoMetni);

// A sent e-invoice: any status word but "", "RESEND", "TASLAK" and "BILINMIYOR".
bool gonderilmisEFatura(const QString& eftrDurumYap);
// The refusal of a line added to a sent e-invoice.
QString gonderilmisFaturayaKalemEklenmez();

// Whether the saved header is still there and not deleted (another user may have deleted it since
// it was read): read on the main connection; nothing after a failed read, which has been shown.
std::optional<bool> faturaCanli(int faturaId);

// The tax number a header takes from a party's card: its VKN (VERGINO), or for a person without
// one the TCKN (TCKIMLIK), so that an e-invoice to a person carries a number.
QString kartVergiNo(const QString& vergiNo, const QString& tcKimlik);

// The save looks for a card by tax number only for a header without an account whose title is
// longer than 1 character and whose tax number is longer than 6.
bool cariAramasiGerekir(int cariId, const QString& unvan, const QString& vergiNo);
QString cariBulunduSorusu(const QString& bulunanVergiNo, const QString& bulunanUnvan);
QString cariBulunamadiSorusu(const QString& vergiNo, const QString& unvan);

// A new header of the type, dated today at midnight, without an account: what every "new invoice"
// opens the entry with.
tfFaturaBaslik yeniFatura(int islemKodu = 0, bool iade = false);

// The questions of "YENİ FATURA" and "DÖNÜŞTÜR" for a type.
QString yeniFaturaSorusu(const FaturaTuru& tur);
QString turDegistirSorusu(const FaturaTuru& tur);

} // namespace faturabaslik
