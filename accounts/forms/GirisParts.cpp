/*
 * Builds the layout pieces that the entry forms share and opens their rows. The layout helpers
 * make named widgets and add them to the layouts the caller passes in. Stack pages are appended in
 * the order sayfaSonu and sonucSayfasi are called, so the page indices follow that order. The
 * column lists are built once, on their first call, and satirlariAc composes a SELECT over a
 * period table and opens it through listeparts::listeyiAc.
 */
#include "accounts/forms/GirisParts.h"

#include "accounts/forms/FormHelpers.h"
#include "accounts/forms/ListeParts.h"
#include "data/FonkDB.h"
#include "platform/db/Query.h"
#include "platform/formkit/FormKit.h"
#include "types/TabloAdi.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QDialog>
#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>

namespace girisparts {

void cercevesizForm(QDialog* form, const char* name, const QString& caption, int width, int height) {
    form->setObjectName(QLatin1String(name));
    form->setWindowTitle(caption);
    // Without the system frame the window has no title bar of its own, which is why baslikCubugu
    // gives the bar and its dragging.
    form->setWindowFlag(Qt::FramelessWindowHint, true);
    form->resize(width, height);
}

BaslikCubugu baslikCubugu(QWidget* form, QBoxLayout* into, const QString& caption, bool kapatDugmesi) {
    BaslikCubugu b;
    b.panel = formkit::panel("pnlBaslik", form);
    auto* row = new QHBoxLayout(b.panel);
    b.baslik = formkit::label("lblBaslik", caption, b.panel);
    row->addWidget(b.baslik, 1);
    if (kapatDugmesi) {
        b.kapat = formkit::iconButton("imgKapat", QStyle::SP_TitleBarCloseButton, b.panel);
        row->addWidget(b.kapat);
    }
    // The caption fills most of the bar, so it is made to drag the window as well as the panel.
    formkit::dragsWindow(b.panel);
    formkit::dragsWindow(b.baslik);
    into->addWidget(b.panel);
    return b;
}

QStackedWidget* sayfalar(QWidget* form, QBoxLayout* into, const char* name) {
    auto* pages = formkit::named(new QStackedWidget(form), name);
    into->addWidget(pages, 1);
    return pages;
}

QTabWidget* sekmeler(QWidget* page, QBoxLayout* into, const char* name) {
    auto* tabs = formkit::named(new QTabWidget(page), name);
    into->addWidget(tabs, 1);
    return tabs;
}

void sayfaSonu(QStackedWidget* pages, QWidget* page, QBoxLayout* layout,
               std::initializer_list<Dugme> dugmeler) {
    // The buttons sit at the right edge, in the order the list gives them from left to right.
    QHBoxLayout* row = formkit::buttonRow({}, formkit::Side::Right);
    for (const Dugme& d : dugmeler) {
        *d.dugme = formkit::button(d.ad, QString::fromUtf8(d.baslik), page);
        row->addWidget(*d.dugme);
    }
    layout->addLayout(row);
    // The page joins the stack only after its layout is complete; its index is the number of pages
    // added before it.
    pages->addWidget(page);
}

QLabel* sonucSayfasi(QStackedWidget* pages, QWidget* page, QAbstractButton* kapat) {
    auto* layout = new QVBoxLayout(page);
    QLabel* sonuc = formkit::label("lblSonuc", QStringLiteral("İşlem Başarıyla Kaydedildi"), page);
    sonuc->setAlignment(Qt::AlignCenter);
    layout->addStretch(1);
    layout->addWidget(sonuc);
    // The close button is placed in this page's layout below the centred text.
    layout->addWidget(kapat, 0, Qt::AlignCenter);
    layout->addStretch(1);
    pages->addWidget(page);
    return sonuc;
}

void ozelKodlar(QFormLayout* form, QWidget* page, const char* onEk,
                std::initializer_list<QLineEdit**> editors) {
    // The numbering starts at 1: with onEk "oz" the third editor is named "oz3" and labelled "Özel
    // Kod 3:".
    int n = 0;
    for (QLineEdit** editor : editors) {
        ++n;
        *editor = formkit::lineEdit(QString::fromLatin1(onEk) + QString::number(n), page);
        formkit::labelledRow(form, {}, QStringLiteral("Özel Kod %1:").arg(n), *editor);
    }
}

const QStringList& cariBilgiSutunlari() {
    // Function-local static: built on the first call, and the same list is returned on every later
    // call.
    static const QStringList columns = {
        "CARIID",   "UNVAN",         "ADRES1", "SEHIR1",       "ILCE1",       "CHKODUTXT", "TEL1",
        "TEL2",     "TEL3",          "TEL4",   "VERGIDAIRESI", "VERGINO",     "TCKIMLIK",  "CARIHESAPTURID",
        "ESKICARI", "SIKKULLANILAN", "EPOSTA", "EKACIKLAMA",   "PARABIRIMID", "URLRESIM1"};
    return columns;
}

const FieldList& cariBilgiAlanlari() {
    // Built once from the card columns, with CARIID as the key field.
    static const FieldList fields = fieldList(cariBilgiSutunlari(), QStringLiteral("CARIID"));
    return fields;
}

const QStringList& hareketSutunlari() {
    static const QStringList columns = {
        "CARIHAREKETID", "CARIID",      "TARIH",          "ACIKLAMA",    "BORC",
        "ALACAK",        "ISLEMKODU",   "ODEMEKODU",      "VADETARIHI",  "KASABANKAID",
        "KASABANKAADI",  "EVRAKNO",     "HAREKETTURKODU", "TUTAR",       "ODEMETARIHI",
        "VADEUYARIVER",  "GUNONCEUYAR", "UNVAN",          "OZELKOD1",    "OZELKOD2",
        "OZELKOD3",      "PARABIRIMID", "EKACIKLAMA1",    "EKACIKLAMA2", "SAAT"};
    return columns;
}

FieldList hareketAlanlari(const QStringList& ek) {
    // The order is the movement columns, then the fixed extras, then `ek`: with ek {"X"} the list
    // ends "... BAGLI_ODENENFATURAID, X".
    return fieldList(hareketSutunlari() +
                         QStringList{"STOKID", "DEPOID", "SILINDI", "SILINDI_TARIHSAAT", "SILINDI_USERID",
                                     "HAREKETTURKODUTXT", "REF_NO", "BAGLI_FATURAID",
                                     "BAGLI_ODENENFATURAID"} +
                         ek,
                     QStringLiteral("CARIHAREKETID"));
}

bool satirlariAc(platform::db::Query* q, const Satirlar& satirlar) {
    q->close();
    // The update table is set before opening only when `anahtar` is given.
    if (satirlar.anahtar != nullptr)
        q->setUpdateTable(sirketDonemTablosu(satirlar.tablo), QLatin1String(satirlar.anahtar));
    // With tekSatir, tablo "CARIHAREKET" and kosul "CARIHAREKETID = :ID", this gives "SELECT TOP 1
    // <fields> FROM <period table> WHERE CARIHAREKETID = :ID".
    const QString sql = QLatin1String(satirlar.tekSatir ? "SELECT TOP 1 " : "SELECT ") +
                        fnk_SQLFieldList(satirlar.alanlar) + QStringLiteral(" FROM ") +
                        sirketDonemTablosu(satirlar.tablo) + QStringLiteral(" WHERE ") + satirlar.kosul;
    return listeparts::listeyiAc(q, sql, satirlar.params);
}

bool kasaBankaListesiAc(platform::db::Query* liste, const kasabakiye::KasaBankaListeSecim& secim) {
    liste->close();
    // Both the SQL and its parameters come from the selection, so they are opened as they are.
    const kasabakiye::KasaBankaSorgu sorgu = kasabakiye::kasaBankaListeSQL(secim);
    return listeparts::listeyiAc(liste, sorgu.sql, sorgu.params);
}

} // namespace girisparts
