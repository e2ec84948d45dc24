#pragma once
// What the main program leaves for the updater: "app-ayar.ini" in the program folder (its
// identity and database kind, rewritten at every start) and the registry value that records its
// program folder (the Windows installer's record). The keys are spelled here only.

#include "types/zvk_types.h"

#include <QString>

namespace appayar {

inline constexpr const char* kFileName = "app-ayar.ini";

// Writes the eight values (program id, name, version number and text, build date; database kind,
// client flag, table prefix), each straight to the file; other sections and keys are kept. The
// version number uses the process's number format. Throws platform::Error naming the file.
void write(const QString& fileName, const tfProgramInfo& program, const tfDBConnInfo& conn);

// Reads the same values; a missing key leaves its field as it stands. The version number comes
// back as written in `surumidText`, since the reader decides which decimal sign it takes.
void read(const QString& fileName, tfProgramInfo& program, tfDBConnInfo& conn, QString& surumidText);

// The registry key of an installed product ("\SOFTWARE\Sorvanta\" + its registry name); its
// default value holds the installation folder.
QString productKey(const QString& regName);
// The folder as it is recorded: native separators, no trailing one.
QString recordedFolderText(const QString& folder);
// Records `folder` as the product's installation folder, unless it is recorded already. False
// when the registry stand-in cannot be written.
bool recordProgramFolder(const QString& regName, const QString& folder);

} // namespace appayar
