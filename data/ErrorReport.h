#pragma once
// How the query and execution services report a database failure: the lines every user reads and
// the SQL note only the administrator may open. The forms install the error dialog here (see
// TfrmError::useForDatabaseErrors); without it the lines go to a message box through
// platform::dialogs and the note stays unshown.

#include <QString>
#include <QStringList>

#include <functional>

namespace errorreport {

using Handler = std::function<void(const QStringList& lines, const QString& sqlNote)>;

// An empty handler puts the message box back.
void setHandler(Handler handler);

void show(const QStringList& lines, const QString& sqlNote);

} // namespace errorreport
