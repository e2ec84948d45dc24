#pragma once
// The main window's start-up steps that need no widget: the program's own preparation, the
// connection settings, the database check and the main connection. Each returns what happened;
// the window shows it. The log tells which step ran, was skipped or is missing in this build.

#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

class TfrmData;

namespace shell {

struct EntryPoints;

// A later step this build may not have: its name and what its absence leaves undone.
struct MissingStep {
    const char* what;
    const char* consequence;
};

class StartupLog {
public:
    void line(const QString& text);
    // "EKSİK ADIM: <what> bu derlemede yok; <consequence>".
    void missing(const MissingStep& step);
    const QStringList& lines() const { return m_lines; }

    // Calls the entry point with the arguments, or logs the step as missing. True when called.
    template <typename Fn, typename... Args>
    bool call(const Fn& entry, const MissingStep& step, Args&&... args) {
        if (!entry) {
            missing(step);
            return false;
        }
        entry(std::forward<Args>(args)...);
        return true;
    }

private:
    QStringList m_lines;
};

// The program's own preparation while the main window is created: Turkish formats and regional
// settings, the browser mode, identity, folder record, start folders and the folder record the
// updater reads. True when the regional settings were changed (the notice is due). Throws
// StartupError when a start folder cannot be made.
bool prepareProgram(const QString& programFolder, StartupLog& log);

// Loads the connection settings into DBConnInfo. While the small databases are not created at
// start-up (`ayarCreatorMissing`), a missing settings file leaves the defaults. Throws.
void loadConnectionSettings(TfrmData& data, bool ayarCreatorMissing, StartupLog& log);

struct DatabaseCheck {
    enum Result {
        Ready,       // nothing to do, or the creation / check ran
        Interrupted, // the program was asked to end while the creation dialog was up
        NoFile,      // no main file and no creation in this build: stay up unconnected
    } result = Ready;
    QString dataFile;
};
// The check before the connection. `ended` tells whether the program was asked to end meanwhile.
// Throws StartupError when the creation left no Access file behind.
DatabaseCheck checkDatabase(const EntryPoints& ep, const std::function<bool()>& ended, StartupLog& log);

// The one main connection (recorded in DBConnInfo by the data module). Throws DbError.
void connectMainDatabase(TfrmData& data, StartupLog& log);

} // namespace shell
