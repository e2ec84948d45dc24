#pragma once
// The first records of a company period (the main window's btnIlkKayitlar, after every login):
// each kind of record the session's period still lacks is added, so the account, cash and stock
// screens never start from nothing. Each kind has its own test query; a kind that has a row is
// left alone, so a later start adds nothing.
//
// Each rule's test and its rows run in one transaction on the main connection: the Jet engine's
// BEGIN IMMEDIATE takes the write lock first (on SQL Server the seeds' application lock), so two
// workstations starting at once never both seed a kind, and a failure rolls the rule back whole.
// The first failure stops the rules after it.

#include <QList>
#include <QString>

#include <functional>

class TFonkDB;

namespace ilkkayitlar {

// Rules 1 to 12 are the seed tables; rule 13 is the stock units of the settings form.
inline constexpr int kKuralSayisi = 13;
inline constexpr int kStokBirimKurali = 13;

struct Sonuc {
    QList<int> eklenenKurallar; // rules (1 to 12) whose test found no row and whose rows were added
    int duranKural = 0;         // the rule whose failure stopped the run; 0 when every rule ran
    // The failure's text for the caller to show; empty when the database-error dialog showed it
    // (a failing test query).
    QString hata;
    bool tamam() const { return duranKural == 0; }
};

// Runs the rules in order on the service's main connection, in the session's period
// (SirketDonemTablePrefix) and currency (ProgramInfo.paraBirimInfo). The cashier of rule 5 gets
// the installation settings KasiyerKullaniciAdi and KasiyerSifresi, the password as a verifier.
// `stokBirimleriYukle` is rule 13 (the settings form's fnk_StokListYukle); without it the run
// stops at rule 13 and says so.
Sonuc ilkKayitlariEkle(TFonkDB& fonk, const std::function<void()>& stokBirimleriYukle);

} // namespace ilkkayitlar
