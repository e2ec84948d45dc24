#pragma once
// How the program left its main data file, in a small record beside it ("<file>.durum"): while a
// program has the file open the record says so, and a clean exit replaces it with the file's size
// and modification time. A start reads the whole file for damage only when that can find
// something: after an unclean exit (the record still says open), when the file is not the one the
// program closed (size or time differ), or when there is no record. Every write of the record
// replaces it in one step, so a kill at any moment leaves the old record or the new one.

#include <QString>

namespace veridurum {

// The record's file beside the data file.
QString kayitDosyasi(const QString& veriDosyasi);

// True unless the record says the program closed the file cleanly and the file still has the
// size and the modification time it had then.
bool tamKontrolGerekli(const QString& veriDosyasi);

// Records that a program has the file open; before anything is written to it. False with the
// reason when the record cannot be written.
bool acikKaydet(const QString& veriDosyasi, QString* hata = nullptr);

// Records a clean close: the file's size and modification time as they are now, after the last
// connection to it has closed. False with the reason when the record cannot be written.
bool kapanisKaydet(const QString& veriDosyasi, QString* hata = nullptr);

} // namespace veridurum
