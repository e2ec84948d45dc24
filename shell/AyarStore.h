#pragma once
// The program's settings, held without widgets: one process-wide store that the settings form
// edits and every other unit reads. Each setting has a key (the settings form's control name, as
// quilba-ayar.ini names it) and its design-time default. The persisted ones have a section and are
// loaded from and saved to quilba-ayar.ini one value at a time; the session-only ones have none and
// are at their default at every start.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace shell {

namespace ayarkey {
// GenelAyarlar
inline constexpr const char* cbProgramLanguage = "cbProgramLanguage";
inline constexpr const char* EdtSayiFormatMiktar = "EdtSayiFormatMiktar";
inline constexpr const char* EdtSayiFormatTutar = "EdtSayiFormatTutar";
inline constexpr const char* EdtYuzdeFormat = "EdtYuzdeFormat";
inline constexpr const char* edtTarihFormat = "edtTarihFormat";
inline constexpr const char* edtSaatFormat = "edtSaatFormat";
inline constexpr const char* edtgnl_anasayfarefreshtime = "edtgnl_anasayfarefreshtime";
inline constexpr const char* cb_efatura_modul_iptal = "cb_efatura_modul_iptal";
// carihesap
inline constexpr const char* cariayar_AyniUnvanGirilebilir = "cariayar_AyniUnvanGirilebilir";
inline constexpr const char* cariayar_AyniChKoduGirilebilir = "cariayar_AyniChKoduGirilebilir";
inline constexpr const char* cariayar_edt_aramaSonucSayisi = "cariayar_edt_aramaSonucSayisi";
// session only
inline constexpr const char* cbKasaBanka_KayitTarihAralik = "cbKasaBanka_KayitTarihAralik";
inline constexpr const char* cbKasaBanka_TarihFarkGun = "cbKasaBanka_TarihFarkGun";
inline constexpr const char* CBKodBolumuBossaKodVer = "CBKodBolumuBossaKodVer";
inline constexpr const char* edtfatura_ftrkalem_stokbirlestir = "edtfatura_ftrkalem_stokbirlestir";
inline constexpr const char* cb_efatura_FaturaTarihiBugunZorunlu = "cb_efatura_FaturaTarihiBugunZorunlu";
inline constexpr const char* EdtTLBirim = "EdtTLBirim";
inline constexpr const char* EdtKurusBirim = "EdtKurusBirim";
} // namespace ayarkey

class AyarStore {
public:
    // Text: a line of text. Number: an integer kept in [minimum, maximum] (a value outside is
    // brought to the nearer end). Flag: true or false. Choice: the index of an item in a list, -1
    // for none; an index outside the list is refused and the value stays.
    enum class Kind { Text, Number, Flag, Choice };
    struct Setting {
        QString section; // empty: session only, never in the file
        QString key;
        Kind kind;
        QVariant defaultValue;
        int minimum = 0;
        int maximum = 0; // Choice: the number of items; 0 when the list's owner tells it
    };

    AyarStore();

    // Every setting, persisted ones first in the order they are loaded and saved.
    static const QList<Setting>& settings();
    static const Setting& setting(const QString& key);
    // The items of cbKasaBanka_TarihFarkGun: the day spans of the cash/bank movement lists.
    static const QStringList& tarihFarkGunleri();

    // Every setting back to its default (the tests between cases; the next start has it anyway).
    void reset();

    // Reads the persisted settings from the file (a missing file reads as empty). A missing key,
    // or a value that is no integer where one is wanted, keeps the value the store has.
    void load(const QString& fileName);
    // Writes the persisted settings, each straight to the file (other sections and keys stay).
    // Throws platform::Error naming the file when it cannot be written.
    void save(const QString& fileName) const;

    QString text(const QString& key) const;
    int number(const QString& key) const; // Number and Choice
    bool flag(const QString& key) const;
    void setText(const QString& key, const QString& value);
    void setNumber(const QString& key, int value);
    void setFlag(const QString& key, bool value);
    // A list filled elsewhere (the languages of the language files) gives its item count here.
    void setChoiceCount(const QString& key, int count);

    // ---- what the program reads ----------------------------------------------------------------
    int programDili() const;       // the item of the language list
    QString miktarFormati() const; // quantities
    // Amounts; the default when the setting is blank.
    QString tutarFormati() const;
    QString yuzdeFormati() const;
    QString tarihFormati() const; // "dd.mm.yyyy"-style mask
    QString saatFormati() const;  // "hh:mm"-style mask
    // The same two masks in Qt's letters for the date and time editors ("dd.MM.yyyy", "HH:mm"
    // when blank).
    QString tarihFormatiQt() const;
    QString saatFormatiQt() const;
    int anaSayfaYenilemeSaniye() const;
    bool efaturaModulIptal() const;
    bool ayniUnvanGirilebilir() const;
    bool ayniCariKoduGirilebilir() const;
    int aramaSonucSayisi() const;
    bool kasaBankaKayitTarihAralik() const;
    int kasaBankaTarihFarkGun() const; // days; 0 when no span is chosen
    bool kodBolumuBossaKodVer() const; // a blank code takes the automatic one
    bool faturaKalemStokBirlestir() const;
    bool efaturaTarihiBugunZorunlu() const;
    QString tlBirim() const; // the currency unit words of the amount in words
    QString kurusBirim() const;

private:
    // A value as the setting allows it; `current` when it is refused.
    QVariant allowed(const Setting& s, const QVariant& value, const QVariant& current) const;
    void set(const QString& key, const QVariant& value);

    QHash<QString, QVariant> m_values;
    QHash<QString, int> m_choiceCounts;
};

// The one store of the running program.
AyarStore& ayarStore();
// Puts it back to its defaults (tests).
void resetAyarStore();

} // namespace shell
