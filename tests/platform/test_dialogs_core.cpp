// The dialog seam without widgets: with no provider installed every box answers as a closed
// window and says so on the log; a scripted provider records forms by the name it is given.

#include "platform/dialogs/Dialogs.h"
#include "tests/support/ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace dlg = platform::dialogs;

namespace {

QStringList g_logged;

// Collects the log's lines for the length of a test.
class LogCatcher {
public:
    LogCatcher() {
        g_logged.clear();
        m_previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& msg) { g_logged << msg; });
    }
    ~LogCatcher() { qInstallMessageHandler(m_previous); }

private:
    QtMessageHandler m_previous = nullptr;
};

TEST(DialogsWithoutWidgets, EveryBoxAnswersAsClosedAndTheLogSaysSo) {
    LogCatcher log;
    EXPECT_EQ(dlg::ask("Kapatmak istiyor musunuz?", dlg::DialogType::Confirmation, {"Evet", "Hayır"}),
              dlg::mrCancel);
    dlg::showMessage("Kayıt tamam");
    QString value = "eski";
    EXPECT_FALSE(dlg::inputBox("Kod", "Yönetici kodu :", value));
    EXPECT_FALSE(dlg::passwordBox("Şifre", "Şifre :", value));
    EXPECT_EQ(value, "eski");
    QString file = "a.txt";
    EXPECT_FALSE(dlg::openFileDialog("Metin|*.txt", file));
    EXPECT_EQ(file, "a.txt");
    EXPECT_EQ(dlg::provider().execModal(nullptr, "frmDeneme"), dlg::mrCancel);

    ASSERT_EQ(g_logged.size(), 6);
    for (const QString& line : g_logged)
        EXPECT_TRUE(line.contains("dialog not shown")) << line.toStdString();
}

TEST(DialogsWithoutWidgets, ScriptedFormsAreRecordedByTheirNameAndTheDefaultComesBack) {
    dlg::DialogProvider* before = &dlg::provider();
    {
        dlg::ScriptedDialogs scripted;
        EXPECT_EQ(&dlg::provider(), &scripted);
        int calls = 0;
        scripted.onModal = [&](QDialog* d) {
            calls += d == nullptr ? 1 : 100;
            return dlg::mrOk;
        };
        EXPECT_EQ(dlg::provider().execModal(nullptr, "frmDeneme"), dlg::mrOk);
        EXPECT_EQ(calls, 1);
        ASSERT_EQ(scripted.records.size(), 1);
        EXPECT_EQ(scripted.records[0].kind, dlg::ScriptedDialogs::Record::Modal);
        EXPECT_EQ(scripted.records[0].text, "frmDeneme");
    }
    EXPECT_EQ(&dlg::provider(), before);
}

} // namespace
