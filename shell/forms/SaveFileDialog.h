#pragma once
// The save-file question of the exports, behind one seam so tests answer it without a window.

#include <QString>

#include <cstddef>
#include <functional>

namespace shell {

// Returns the chosen file name, empty when cancelled. `defaultSuffix` is added to a name typed
// without one ("csv", "html"); empty adds none. `proposedName` is the name the dialog offers.
QString askSaveFileName(const QString& caption, const QString& defaultSuffix, const QString& filter,
                        const QString& proposedName = {});

// Tests: answers every question (arguments: caption, default suffix); nullptr puts the dialog back.
void setSaveFileNameProvider(std::function<QString(const QString&, const QString&)> provider);
// The same with the proposed name as the third argument.
void setSaveFileNameProvider(std::function<QString(const QString&, const QString&, const QString&)> provider);
void setSaveFileNameProvider(std::nullptr_t);

} // namespace shell
