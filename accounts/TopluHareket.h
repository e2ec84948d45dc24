#pragma once
// The search of the bulk movement lists (the account movements of every account, and the cash/bank
// movements of one payment kind): one statement shape for both, typed filter values in, text and
// parameters out. Only the program's own numbers (the result count, ids, codes) and date literals
// go into the text; the typed search text and the currency travel as parameters.

#include "accounts/CariHareketListe.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace topluhareket {

// Which list: the account movements (every payment kind, the account's side) or the cash/bank
// movements of one payment code.
enum class Liste { Cari, KasaBanka };

// "İŞLEM TÜRÜ": every row, the debit side (ISLEMKODU 0) or the credit side (1). The cash/bank
// list calls the debit side its cash out and the credit side its cash in.
enum class Yon { Tumu, Borc, Alacak };

struct Filtre {
    int sonucSayisi = 100; // TOP n; below 1 counts as 1
    QString aramaMetni{};  // the search text; each ticked field must contain it
    bool unvanAra = true;  // "Cari Ünvan Ara"
    bool evrakNoAra = false;
    bool aciklamaAra = false;
    QString paraBirimi{}; // empty or "-": every currency
    Yon yon = Yon::Tumu;
    int odemeKodu = -1;      // -1: every payment code (the account list's "TÜMÜ")
    bool kayitTarih = false; // "Kayıt Tarih Aralığı", whole days of TARIH
    QDate kayitBasla{}, kayitBitis{};
    // The second range: the due date on the account list, the payment date on the cash/bank list.
    bool ikinciTarih = false;
    QDate ikinciBasla{}, ikinciBitis{};
    QList<int> cariIDs{}; // "LİSTELENECEK CARİLER": rows of any of them; empty: every account
    // The account list's types: off leaves out invoice and retail lines (3, 7); on with codes lists
    // those; on without any code lists every type. The cash/bank list has no type choice.
    bool modulBelirle = false;
    QList<int> hareketTurleri{};
};

// The movement columns of each list's search, in select order (alias tblMAIN).
const QStringList& cariAlanlari();
const QStringList& kasaBankaAlanlari();

// The list's order: the newest first, and the later row first within a day, so that equal dates
// always come in one order and the running balance follows it.
QString siralama();

// The statement (neutral dialect, prefixes in place) with its parameters.
carihareket::Statement aramaSQL(Liste liste, const Filtre& f);

} // namespace topluhareket
