#pragma once
// What the entry forms (movement, payment, transfer, cash/bank card) share in their layout: the
// borderless form's title bar, the result page, the special-code fields and the columns of the
// movement's account.

#include "accounts/KasaBakiye.h"
#include "data/zvk_fonkDB.h"
#include "platform/db/Params.h"

#include <QStringList>

#include <initializer_list>

class QAbstractButton;
class QBoxLayout;
class QDialog;
class QFormLayout;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QString;
class QToolButton;
class QWidget;

namespace girisparts {

// A borderless entry form: its name, its caption and its first size.
void cercevesizForm(QDialog* form, const char* name, const QString& caption, int width, int height);

// The title bar "pnlBaslik" of a borderless form: its caption "lblBaslik" and, when asked for,
// the close button "imgKapat" at its right. Pressing on the bar or its caption moves the window.
struct BaslikCubugu {
    QFrame* panel = nullptr;
    QLabel* baslik = nullptr;
    QToolButton* kapat = nullptr;
};
BaslikCubugu baslikCubugu(QWidget* form, QBoxLayout* into, const QString& caption, bool kapatDugmesi);

// The form's pages below its title bar, the code switching them (no tabs).
QStackedWidget* sayfalar(QWidget* form, QBoxLayout* into, const char* name);

// The tabs `name` of a page, below what its layout `into` holds already and taking the height left.
QTabWidget* sekmeler(QWidget* page, QBoxLayout* into, const char* name);

// The foot of a page of the stack: its buttons, made here, in a row of their own at its right edge;
// then the page takes its place in the stack.
struct Dugme {
    QPushButton** dugme;
    const char* ad;
    const char* baslik;
};
void sayfaSonu(QStackedWidget* pages, QWidget* page, QBoxLayout* layout,
               std::initializer_list<Dugme> dugmeler);

// The result page `page` of `pages`: "İşlem Başarıyla Kaydedildi" ("lblSonuc") in the middle,
// the page's close button below it.
QLabel* sonucSayfasi(QStackedWidget* pages, QWidget* page, QAbstractButton* kapat);

// The three special codes of a movement, "Özel Kod 1:" to "Özel Kod 3:", each editor named by
// `onEk` and its number.
void ozelKodlar(QFormLayout* form, QWidget* page, const char* onEk,
                std::initializer_list<QLineEdit**> editors);

// The columns of the account card that the entry forms read for the movement's account, CARIID its
// identity; the card form reads them with the rest of the card.
const QStringList& cariBilgiSutunlari();
const FieldList& cariBilgiAlanlari();

// The CARIHAREKET columns a movement's entry forms show and write, CARIHAREKETID first.
const QStringList& hareketSutunlari();
// Those with the rest of a stored row a form holds (its stock, deletion stamps, kind text, reference
// and invoice links), then the form's own `ek`; CARIHAREKETID its identity.
FieldList hareketAlanlari(const QStringList& ek);

// The rows of the period table `tablo` that `kosul` picks (its values in `params`), read with the
// columns `alanlar`: the first of them only with `tekSatir`. With `anahtar`, writes go back to that
// table keyed on it.
struct Satirlar {
    const FieldList& alanlar;
    const char* tablo;
    QString kosul;
    platform::db::Params params = {};
    bool tekSatir = true;
    const char* anahtar = nullptr;
};
// Opens them in `q` on the main connection; false without a database or when they could not be
// read (the failure has been shown).
bool satirlariAc(platform::db::Query* q, const Satirlar& satirlar);

// Opens the cash/bank list of the selection (kasabakiye::kasaBankaListeSQL) on the main connection;
// false without a database or when the list could not be read (the failure has been shown).
bool kasaBankaListesiAc(platform::db::Query* liste, const kasabakiye::KasaBankaListeSecim& secim);

} // namespace girisparts
