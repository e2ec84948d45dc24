#pragma once
// The splash window shown after login while the build is young: a borderless picture window with
// a progress bar that fills in about a second, then closes itself.

#include <QDialog>

class QLabel;
class QProgressBar;
class QTimer;

class TfrmAcilisForm : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAcilisForm(QWidget* parent = nullptr);

    // Timer ticks (public so that tests drive them).
    void Timer1Timer();
    void tmrCreateFormTimer();

    // The place on the screen: top = (screen height * 7) div 16 - (height div 2) - 50,
    // left = screen width div 2 - width div 2.
    static QPoint splashPosition(const QSize& screen, const QSize& form);

    QProgressBar* ProgressBar1 = nullptr;
    QLabel* lblBasliyor = nullptr;
    QLabel* lblInfo1 = nullptr;
    QLabel* lblInfo2 = nullptr;
    QTimer* Timer1 = nullptr;        // 10 ms
    QTimer* tmrCreateForm = nullptr; // 500 ms

protected:
    void showEvent(QShowEvent* event) override;
};

inline TfrmAcilisForm* frmAcilisForm = nullptr;
