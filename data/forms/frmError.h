#pragma once
// The database-error dialog of the query and execution services: the error lines in `mmHata`, the
// failing SQL text in `mmHataOzelNot`, which stays hidden until the administrator code is entered.

#include <QDialog>
#include <QFrame>
#include <QStringList>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TfrmError : public QDialog {
    Q_OBJECT
public:
    // How the program ends on "PROGRAMI KAPAT"; tests install their own to check the code.
    using ExitHook = std::function<void(int exitCode)>;

    explicit TfrmError(QWidget* parent = nullptr);

    // Fills the dialog (SQL memo hidden again), shows it modally through platform::dialogs and
    // returns its modal result.
    int showError(const QStringList& lines, const QString& sqlNote);

    // Double-click of the bottom panel: asks for the administrator code and reveals the SQL memo
    // when it matches a configured, non-empty code.
    void pnlAltDblClick();
    void btnKapatClick();
    void btnProgramiKapatClick();

    // nullptr puts the default back (ends the process).
    static void setExitHook(ExitHook hook);

    // Makes this dialog the report of the query and execution services' failures: the program's
    // frmError when it exists, else a dialog made for the report.
    static void useForDatabaseErrors();

    QLabel* lblBaslik = nullptr;
    QPlainTextEdit* mmHataOzelNot = nullptr;
    QPlainTextEdit* mmHata = nullptr;
    QFrame* pnlAlt = nullptr;
    QPushButton* btnKapat = nullptr;
    QPushButton* btnProgramiKapat = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

inline TfrmError* frmError = nullptr;
