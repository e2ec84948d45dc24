#pragma once
// Shared helper routines of both programs: money format, month names, processes and the shell,
// regional settings, the embedded browser's mode, the Turkish question dialog and INI values.
// The identifier routines (fnk_UniqueId, ...) live with the counters of the data module.

#include "platform/dialogs/Dialogs.h"

#include <QString>
#include <QStringList>
#include <QVariant>

// The amount with "###,###,##0.00" in the process's number format ("1.234,50" once Turkish).
QString fnk_FormatMoney(double amount);
// "OCAK" ... "ARALIK" for 1 to 12, "-" for any other number.
QString fnk_MonthName(int month);

// A process of our installation runs the executable (file name or full path, any letter case).
bool fnk_IsProcessRunning(const QString& name);
// Ends every process of our installation running the executable; an empty name is our own
// executable (every copy, the caller last: the call then does not return). 1 when the last one
// selected was ended, 0 when it was not or when nothing matched.
int fnk_KillProcess(const QString& name);
// Opens the file with the parameters, in `folder` or else the file's own folder; the shell's
// result code (above 32 on success, 2 when the file is missing).
int fnk_ShellOpen(const QString& fileName, const QString& parameters = {}, const QString& folder = {});

// Turkish number and date formats for the process, and the Turkish user regional values in the
// registry stand-in. The desktop's own settings are left alone. Failures are ignored. True when
// a regional value was not yet the Turkish one (the first start, or someone changed it).
bool fnk_SetTurkishLocale();
// The embedded browser's emulation value (11000) for the executable's file name, in the local
// machine's and the current user's feature-control keys of the registry stand-in. A key that
// cannot be opened is skipped.
void fnk_SetBrowserEmulation(const QString& exePath);

// The Turkish question dialog: buttons from the captions ("Evet", "Hayır", "İptal"), caption
// "Sorvanta"; 6 Yes, 7 No, 2 Cancel or closed without an answer.
int fnk_AskDialog(const QString& message, platform::dialogs::DialogType dialogType,
                  const QStringList& captions);
// The question with "Evet" and "Hayır" that only "Evet" answers; a question closed without an
// answer is no consent. The box's caption is "Sorvanta" unless one is given.
bool evetMi(const QString& soru,
            platform::dialogs::DialogType dialogType = platform::dialogs::DialogType::Confirmation,
            const QString& baslik = QString());

// Kinds of fnk_IniValue.
enum tfIniKind { ikString = 0, ikInteger = 1, ikBoolean = 2, ikFloat = 3 };
// Reads (`read` set) or writes one INI value of the kind. Reading returns the value, `value`
// being the default (also for a scrambled value that does not unscramble); writing writes
// `value` and returns it. With `scramble` the stored text is scrambled with the program's key.
// A failed write throws platform::Error naming the file.
QVariant fnk_IniValue(const QString& fileName, const QString& section, const QString& key,
                      const QVariant& value, int kind, bool read, bool scramble);
