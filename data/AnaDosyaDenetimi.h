#pragma once
// The check of the main data file over the start-up. A damaged file is refused before anything is
// written to it; reading it whole costs seconds on a large file, so the connection does that only
// when it can find something (the file's record, VeriDosyaDurumu.h, asks for it) and otherwise
// glances at it, and the whole read follows after the login on a worker thread. A damage found
// then stops every further write on the main connection with the text the start would have
// refused the file with, and says so once. The program's clean end records the file as closed.

class TfrmData;

namespace anadosya {

// Right after the main connection opened (btnConnect): the whole read or the glance, then the
// record of an open file. Throws DbError (the connection closed) for a damaged file.
void baglandi(TfrmData& data);
// After any reconnect of the main connection: a damage found before still stops its writes.
void yenidenBaglandi(TfrmData& data);

// After the login: the whole read on a worker thread, when the connection only glanced.
void arkaPlanKontrolBaslat(TfrmData& data);
bool arkaPlanKontrolBekliyor(const TfrmData& data);
bool arkaPlanKontrolSuruyor(const TfrmData& data);
// Whether a damage was found while the file was in use.
bool hasarBulundu(const TfrmData& data);

// The program is done with the main file: the worker cut short, the main connection closed and a
// clean close recorded (not after a damage was found: the next start then reads the file whole).
// The data module's destructor does it.
void kapat(TfrmData& data);

} // namespace anadosya
