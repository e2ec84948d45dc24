#pragma once
// The line-rules module of the invoices: the screen rule over the current row of a lines dataset and
// the stored rule that recomputes a saved line's CALC_ columns, its additional taxes
// (STKHAR_EKVERGI), its stock in/out columns and its BORC, ALACAK and TUTAR. One instance
// (fonkKontrol) is created at start-up; its statements run on the main connection through FonkDB,
// whose error dialog reports a failing statement.
//
// On the Access engine the stored rule is the sequence of statements in fonkKontrol.cpp, one for
// each level of what it reads, each reading what the one before wrote. On SQL Server the database's own
// procedures stand for it when the database has them (this program never creates one); otherwise the same
// statements run, which are written for both engines. Every run of the rule is one transaction. The two rules
// are not the same arithmetic: see invoices/FaturaKalem.h. Nothing is rounded.
//
// Also here: adding a line to an open invoice by barcode (fnk_KalemEkle).

#include "platform/db/RecordSet.h"

#include <QMetaType>
#include <QObject>
#include <QString>

#include <optional>
#include <span>

namespace platform::db {
class Query;
}

class TfonkKontrol : public QObject {
    Q_OBJECT
public:
    explicit TfonkKontrol(QObject* parent = nullptr);
    ~TfonkKontrol() override;

    // The screen rule on the current row of a dataset carrying the line's input fields and the
    // thirteen HSB_ fields, all found by name (a missing one throws DbError naming it). Meant for the
    // lines dataset's calculated-fields hook, where the row being calculated is the current one.
    void fnkStokHar_Calc(platform::db::Query& fDataSet) const;

    // The columns of a line the stored rule writes, money and quantities alike.
    static std::span<const char* const> yazilanSutunlar();

    // The stored rule for one line after it was posted: the statements of fnk_StokKalemUpd, or on SQL
    // Server "EXEC <prefix>UPD_STOKHAR_ID @vCARIHAREKETID=<id>" when that procedure exists (checked
    // with OBJECT_ID first) and the same statements when it does not; any other database kind does
    // nothing. 1 when the rule ran to its end, 0 otherwise (a failure has been shown).
    int fnk_StokHarGuncelle(int vCARIHAREKETID);
    // The same for every live row of one invoice (fnk_StokHarUpd, "UPD_FTRSTOKHAR_ID @vFATURAID=<id>").
    int fnk_StokHarGuncelle_FTR(int vFaturaID);

    // The statements for the live line with that CARIHAREKETID.
    int fnk_StokKalemUpd(int vCariHarId);
    // The statements for every live row of the invoice (FATURAID not 0), whatever its type; the
    // additional taxes are those of that invoice. An id of 0 or below does nothing (0).
    int fnk_StokHarUpd(int vFaturaID);

    // The money of a line, stored in the transaction that writes the line (the lines dataset's
    // post, fnk_KalemEkle), so that a kill leaves either no line or a line with all its money. The
    // invoice must still be live: one another user deleted since it was read takes no line. Then
    // the stored rule runs for the line (on a database kind without one, nothing more). This is the
    // one place where a line gets its money when it is written. With `para`, once written, it holds
    // the line's row with every column the rule writes, as stored (the rule's own last read where
    // it ran its statements, otherwise one read).
    enum class KalemParasi { Yazildi, FaturaSilinmis, Hata };
    KalemParasi kalemParasiniYaz(int faturaId, int cariHareketId,
                                 std::optional<platform::db::RecordSet>* para = nullptr);

    // Runs the stored rule on each live row of the invoice whose stored money is missing (a column
    // the rule writes is NULL: a row written before its money by an older build, or by another
    // writer). Opening an invoice and the list's totals call it. False after a failure (shown).
    bool kalemParalariniOnar(int faturaId);

    // Adds a line to the open invoice whose header row is current in vAdoFatura (not a sent
    // e-invoice: refused with faturabaslik::gonderilmisFaturayaKalemEklenmez()) for the stock card
    // found by vArananKelime in the card's column vFieldName (QMetaType::QString: equal, or a scale
    // card whose first BarkodUzunluk characters agree; QMetaType::Int: equal), or with vEklemeTuru
    // "UPDATE" and the merging setting on raises the quantity of the invoice's first own line of
    // that card. A scale barcode carries its quantity, any other scan adds 1; a merged line keeps
    // its second unit's quantity in step with its factor. The line, its quantity and its stored
    // columns are written in one transaction. Returns the line's CARIHAREKETID, or 0 after a message
    // ("Fatura Bulunamadı. Henüz kaydedilmemiş olabilir", "Stok Bulunamadı") or a failure (shown).
    int fnk_KalemEkle(const platform::db::Query& vAdoFatura, QMetaType::Type vFieldType,
                      const QString& vFieldName, const QString& vArananKelime, const QString& xFaturaTuru,
                      const QString& vEklemeTuru);

private:
    // fnk_StokKalemUpd, and with `para` the line's row as the rule's last read found it.
    int kalemKurali(int vCariHarId, platform::db::RecordSet* para);
};

inline TfonkKontrol* fonkKontrol = nullptr;
