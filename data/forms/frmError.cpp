/*
 * Builds the database-error dialog and sends failures into it. useForDatabaseErrors installs an
 * errorreport handler that fills either the program-wide frmError or a dialog made for that one
 * report, through showError, which runs modally. The bottom panel's event filter turns a
 * double-click into the administrator-code prompt that can reveal the SQL memo. PROGRAMI KAPAT
 * ends the process through an exit hook that can be replaced, with std::exit(0) when none is set.
 */
#include "data/forms/frmError.h"

#include "data/ErrorReport.h"
#include "data/common/KurulumAyar.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/dialogs/widgets/WidgetDialogs.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdlib>

namespace {

// A function-local static, so setExitHook and btnProgramiKapatClick share one object; an empty
// hook means the default exit.
TfrmError::ExitHook& exitHook() {
    static TfrmError::ExitHook hook;
    return hook;
}

} // namespace

TfrmError::TfrmError(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmError"));
    setWindowTitle(QStringLiteral("Hata Mesajı"));
    resize(560, 360);

    lblBaslik = new QLabel(QStringLiteral("BAĞLANTI HATASI"), this);
    lblBaslik->setObjectName(QStringLiteral("lblBaslik"));
    lblBaslik->setAlignment(Qt::AlignCenter);
    QFont headerFont = lblBaslik->font();
    headerFont.setBold(true);
    headerFont.setPointSizeF(headerFont.pointSizeF() * 1.4);
    lblBaslik->setFont(headerFont);

    mmHataOzelNot = new QPlainTextEdit(this);
    mmHataOzelNot->setObjectName(QStringLiteral("mmHataOzelNot"));
    mmHataOzelNot->setReadOnly(true);
    // Stays hidden until pnlAltDblClick gets a matching code; showError hides it again for every
    // report.
    mmHataOzelNot->setVisible(false);

    mmHata = new QPlainTextEdit(this);
    mmHata->setObjectName(QStringLiteral("mmHata"));
    mmHata->setReadOnly(true);

    pnlAlt = new QFrame(this);
    pnlAlt->setObjectName(QStringLiteral("pnlAlt"));
    pnlAlt->setFrameShape(QFrame::StyledPanel);
    // Routes the panel's double-clicks to eventFilter. Without this filter nothing calls
    // pnlAltDblClick and the SQL memo can never be shown.
    pnlAlt->installEventFilter(this);

    btnKapat = new QPushButton(QStringLiteral("KAPAT"), pnlAlt);
    btnKapat->setObjectName(QStringLiteral("btnKapat"));
    btnProgramiKapat = new QPushButton(QStringLiteral("PROGRAMI KAPAT"), pnlAlt);
    btnProgramiKapat->setObjectName(QStringLiteral("btnProgramiKapat"));

    auto* bottom = new QHBoxLayout(pnlAlt);
    bottom->addWidget(btnProgramiKapat);
    bottom->addStretch(1);
    bottom->addWidget(btnKapat);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblBaslik);
    layout->addWidget(mmHataOzelNot, 1);
    layout->addWidget(mmHata, 1);
    layout->addWidget(pnlAlt);

    connect(btnKapat, &QPushButton::clicked, this, &TfrmError::btnKapatClick);
    connect(btnProgramiKapat, &QPushButton::clicked, this, &TfrmError::btnProgramiKapatClick);
}

int TfrmError::showError(const QStringList& lines, const QString& sqlNote) {
    mmHata->setPlainText(lines.join(QLatin1Char('\n')));
    mmHataOzelNot->setPlainText(sqlNote);
    // A code entered for an earlier error does not carry over to this one.
    mmHataOzelNot->setVisible(false);
    return platform::dialogs::execModal(this);
}

void TfrmError::pnlAltDblClick() {
    QString entered = QStringLiteral("Admin");
    // `entered` is passed by reference and receives the answer. A false return leaves the memo as
    // it is.
    if (!platform::dialogs::passwordBox(QStringLiteral("Admin"), QStringLiteral("Admin"), entered))
        return;
    // Without a configured code nothing reveals the SQL text.
    const QString code = kurulum::value(kurulum::YoneticiKodu);
    if (code.isEmpty() || entered != code)
        return;
    mmHataOzelNot->setVisible(true);
}

void TfrmError::btnKapatClick() {
    reject();
}

void TfrmError::btnProgramiKapatClick() {
    // An empty std::function tests false, so setExitHook(nullptr) brings back the std::exit path.
    if (exitHook())
        exitHook()(0);
    else
        std::exit(0);
}

void TfrmError::setExitHook(ExitHook hook) {
    exitHook() = std::move(hook);
}

void TfrmError::useForDatabaseErrors() {
    errorreport::setHandler([](const QStringList& lines, const QString& sqlNote) {
        if (frmError) {
            frmError->showError(lines, sqlNote);
            return;
        }
        // With no program-wide dialog, a stack dialog lives only for this report and is destroyed
        // once its modal loop returns.
        TfrmError own;
        own.showError(lines, sqlNote);
    });
}

bool TfrmError::eventFilter(QObject* watched, QEvent* event) {
    if (watched == pnlAlt && event->type() == QEvent::MouseButtonDblClick) {
        pnlAltDblClick();
        // Returning true consumes the double-click, so no other handler receives it.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
