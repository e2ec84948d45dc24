#pragma once
// The UBL writer's data module: turns one saved invoice into a UBL-TR 2.1 invoice file in the
// session's temporary folder, named by the invoice's ETTN. The gathering reads the header
// (FATURABASLIK), the lines (CARIHAREKET rows of movement type 3 with their stored CALC_ columns),
// the linked waybills (IRSALIYEBASLIK) and the supplier (the active company card) into the invoice
// model; the writing (einvoice/UblWriter.h) turns the model into the file's bytes, which reach the
// disk complete or not at all.
//
// The VAT groups, the withholding groups and the totals are taken over the same rows as the lines,
// each statement in one fixed order; VAT and withholding amounts are the gross VAT of the lines, the
// withholding's base included. One instance (frmEFaturaUBLCreate), created at start-up.

#include "data/zvk_fonkDB.h"
#include "einvoice/UblKontrol.h"
#include "einvoice/zvk_types_efatura_ubl.h"

#include <QObject>
#include <QString>

namespace platform::db {
class Query;
}

class TfrmEFaturaUBLCreate : public QObject {
    Q_OBJECT
public:
    explicit TfrmEFaturaUBLCreate(QObject* parent = nullptr);
    ~TfrmEFaturaUBLCreate() override;

    // Gathers the invoice vFaturaID, writes its file and returns the file's full path. A preview
    // build names the company's preview stylesheet in a processing instruction (not in a raw
    // preview), a send build embeds the company's send stylesheet; either only when that file
    // exists. Refused data throws platform::Error with the text the user sees, and then no file is
    // written (an older one stays as it was): what the receiver's rules refuse (ubl::aliciKurallari,
    // against the receiver's code lists and the withholding and exemption codes of the constants
    // file, the issue date against the program's clock) and what the writer refuses (ubl::ublYaz).
    QString fnk_EFatura(const ttEftrGonderInfo& vEFtrGonderInfo);
    // The gathering step: resets the model and fills it from the database. Refuses a missing
    // invoice, a line without a unit code ("Stok Birim Kodu uygun değil") and a line with quantity
    // 0 ("Miktar 0 belirtilemez"); a failed statement (its error dialog shown) ends it too.
    void fnk_UBLBilgiTopla(const ttEftrGonderInfo& vEFtrGonderInfo);

    // The model of the last build; it stays filled until the next one.
    const ttEFaturaUBLInfo& EFaturaUBLInfo() const { return m_ubl; }

    // The stylesheets in the company's e-document skin folder.
    static QString onizlemeTasarimi(); // dizin::kEFaturaOnizlemeTasarimi
    static QString gonderimTasarimi(); // dizin::kEFaturaGonderimTasarimi

    platform::db::Query* adoFaturaList = nullptr;     // the header
    platform::db::Query* AdoIrsliyeNoListe = nullptr; // linked waybills
    platform::db::Query* AdoKDVListe = nullptr;       // VAT groups
    platform::db::Query* adoTevkifatListe = nullptr;  // withholding groups
    platform::db::Query* adoStokHareket = nullptr;    // lines
    platform::db::Query* CALCFaturaTutar = nullptr;   // totals

private:
    void ac(platform::db::Query* query, const QString& sql, int faturaId);
    void baslikOku(int faturaId);
    void gonderenOku();
    void irsaliyeleriOku(int faturaId);
    void kdvGruplariniOku(int faturaId);
    void tevkifatGruplariniOku(int faturaId);
    void kalemleriOku(int faturaId);
    void toplamlariOku(int faturaId);
    ubl::KodListeleri kodListeleri() const;

    ttEFaturaUBLInfo m_ubl;
    QList<ubl::KalemTevkifati> m_tevkifatlar; // the lines' withholding fractions, as stored
    QString m_haneAdi;                        // the header's currency unit words, for the amount in words
    QString m_haneOndalikAdi;
};

inline TfrmEFaturaUBLCreate* frmEFaturaUBLCreate = nullptr;
