#pragma once
// The line-rules module of the invoices: the screen rule over the current row of a lines dataset and
// the stored rule that recomputes a saved line's CALC_ columns, its additional taxes
// (STKHAR_EKVERGI), its stock in/out columns and its BORC, ALACAK and TUTAR. One instance
// (fonkKontrol) is created at start-up; its statements run on the main connection through FonkDB,
// whose error dialog reports a failing statement.
//
// On the Access engine the stored rule is the sequence of statements in fonkKontrol.cpp, each step
// reading what the one before wrote; on SQL Server the database's own procedures stand for it. The
// two rules are not the same arithmetic: see invoices/FaturaKalem.h. Nothing is rounded.

#include <QObject>
#include <QString>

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

    // The stored rule for one line after it was posted: the Access statements (fnk_StokKalemUpd),
    // or on SQL Server "EXEC <prefix>UPD_STOKHAR_ID @vCARIHAREKETID=<id>"; any other database kind
    // does nothing. 1 when the rule ran to its end, 0 otherwise (a failure has been shown).
    int fnk_StokHarGuncelle(int vCARIHAREKETID);
    // The same for every line of one invoice ("UPD_FTRSTOKHAR_ID @vFATURAID=<id>" on SQL Server).
    int fnk_StokHarGuncelle_FTR(int vFaturaID);

    // The Access statements for the live line with that CARIHAREKETID.
    int fnk_StokKalemUpd(int vCariHarId);
    // The Access statements for every live line the filter selects; the filter is appended after
    // "WHERE SILINDI=False" and is the program's own text (ids and fixed words only). The additional
    // taxes are those of the invoice of the first selected line.
    int fnk_StokHarUpd(const QString& sqlWhereQuery);
};

inline TfonkKontrol* fonkKontrol = nullptr;
