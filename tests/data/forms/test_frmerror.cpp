// The database-error dialog: its controls, its buttons and the administrator-code reveal.

#include "data/common/KurulumAyar.h"
#include "data/forms/frmError.h"
#include "platform/dialogs/Dialogs.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestEnv.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

using platform::dialogs::ScriptedDialogs;

#if defined(__SANITIZE_ADDRESS__)
// The death test's child ends inside a live QApplication, so the font library's caches are never
// released; that is not ours to report.
extern "C" const char* __lsan_default_suppressions() {
    // The suppression list takes one entry per line in "leak:" form; only leaks reported from that
    // shared library are silenced.
    return "leak:libfontconfig.so\n";
}
#endif

namespace {

// Records what the input box was opened with, including the default text.
class InputRecorder : public platform::dialogs::DialogProvider {
public:
    // Installs itself as the global dialog provider for its whole lifetime, so every input box the
    // form opens during the test reaches this object; the destructor sets the provider back to
    // null rather than to an earlier one.
    InputRecorder() { platform::dialogs::setProvider(this); }
    ~InputRecorder() override { platform::dialogs::setProvider(nullptr); }

    // Questions are not under test here, so every one is answered with cancel.
    int ask(const QString&, platform::dialogs::DialogType, const QStringList&, const QString&) override {
        return platform::dialogs::mrCancel;
    }
    void message(const QString&, platform::dialogs::DialogType) override {}
    // Keeps each argument as it arrived, including the incoming text of value, which is the
    // default the form offers; returning false reports the box as cancelled, so the form never
    // takes the reveal path.
    bool input(const QString& caption, const QString& prompt, QString& value, bool masked) override {
        ++calls;
        seenCaption = caption;
        seenPrompt = prompt;
        seenDefault = value;
        seenMasked = masked;
        return false;
    }
    int execModal(QDialog*, const QString&) override { return platform::dialogs::mrCancel; }

    // Counts input calls so a test can check that the box opened exactly once.
    int calls = 0;
    QString seenCaption, seenPrompt, seenDefault;
    bool seenMasked = false;
};

class FrmErrorTest : public ::testing::Test {
protected:
    // Settings are read from a per-test program folder, and the exit hook records the code instead
    // of ending the process; TearDown undoes both so that later tests see neither the hook nor the
    // folder.
    void SetUp() override {
        kurulum::setFolder(m_folder.path());
        TfrmError::setExitHook([this](int code) { exitCode = code; });
    }
    void TearDown() override {
        TfrmError::setExitHook(nullptr);
        kurulum::setFolder(QString());
    }

    // Overwrites kurulum::fileName() inside the folder set in SetUp; a failed ASSERT returns only
    // from this helper, so the calling test goes on.
    void writeSettings(const QByteArray& body) {
        QFile file(kurulum::fileName());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(body);
    }

    // Shows an error the way the services do, with the modal call intercepted.
    void showSample(TfrmError& form, ScriptedDialogs& dialogs) {
        // Replaces any earlier onModal, so showError returns at once with cancel instead of
        // blocking in a modal loop.
        dialogs.onModal = [](QDialog*) { return platform::dialogs::mrCancel; };
        // Three message lines and a separate SQL note, in the same shape the services pass.
        form.showError({QStringLiteral("HATA : "), QStringLiteral("no such table"), QStringLiteral("Ado: q")},
                       QStringLiteral("Query Str : SELECT * FROM X"));
    }

    testenv::ProgramFolder m_folder;
    // Stays empty until the exit hook runs; a value means the form asked to end the program with
    // that code.
    std::optional<int> exitCode;
};

TEST_F(FrmErrorTest, BuiltWithTheNamedControlsAndTexts) {
    TfrmError form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Hata Mesajı"));
    EXPECT_EQ(form.lblBaslik->text(), QStringLiteral("BAĞLANTI HATASI"));
    EXPECT_EQ(form.btnKapat->text(), QStringLiteral("KAPAT"));
    EXPECT_EQ(form.btnProgramiKapat->text(), QStringLiteral("PROGRAMI KAPAT"));
    EXPECT_EQ(form.findChild<QPlainTextEdit*>(QStringLiteral("mmHata")), form.mmHata);
    EXPECT_EQ(form.findChild<QPlainTextEdit*>(QStringLiteral("mmHataOzelNot")), form.mmHataOzelNot);
    // The SQL note exists from the start but stays hidden until the administrator code is given.
    EXPECT_TRUE(form.mmHataOzelNot->isHidden());
}

TEST_F(FrmErrorTest, ShowErrorFillsBothMemosAndGoesThroughTheModalSeam) {
    ScriptedDialogs dialogs;
    TfrmError form;
    QDialog* shown = nullptr;
    dialogs.onModal = [&](QDialog* d) {
        shown = d;
        return platform::dialogs::mrCancel;
    };
    form.showError(
        {QStringLiteral("HATA ExecSQLx : "), QStringLiteral("boom"), QStringLiteral("------ o ------")},
        QStringLiteral("sqlQuery : DELETE FROM X"));
    // The form hands itself to the modal seam instead of running its own exec, which is what lets
    // tests intercept it.
    EXPECT_EQ(shown, &form);
    // Each entry of the list becomes one line of the message memo.
    EXPECT_EQ(form.mmHata->toPlainText().split(QLatin1Char('\n')),
              QStringList({"HATA ExecSQLx : ", "boom", "------ o ------"}));
    EXPECT_EQ(form.mmHataOzelNot->toPlainText(), QStringLiteral("sqlQuery : DELETE FROM X"));
    EXPECT_TRUE(form.mmHataOzelNot->isHidden());
}

TEST_F(FrmErrorTest, InputBoxAsksForAdminWithAdminAsDefault) {
    writeSettings("[kurulum]\nYoneticiKodu=gizli-42\n");
    InputRecorder recorder;
    TfrmError form;
    // Called directly rather than through a mouse event; the recorder cancels, so nothing is
    // revealed.
    form.pnlAltDblClick();
    EXPECT_EQ(recorder.calls, 1);
    EXPECT_EQ(recorder.seenCaption, QStringLiteral("Admin"));
    EXPECT_EQ(recorder.seenPrompt, QStringLiteral("Admin"));
    // The offered default equals the prompt, so leaving the text untouched counts as a wrong
    // answer (see the DefaultText case below).
    EXPECT_EQ(recorder.seenDefault, QStringLiteral("Admin"));
    EXPECT_TRUE(recorder.seenMasked) << "the code is a secret: typed as dots";
    EXPECT_TRUE(form.mmHataOzelNot->isHidden());
}

TEST_F(FrmErrorTest, DoubleClickOnTheBottomPanelWithTheRightCodeRevealsTheSql) {
    writeSettings("[kurulum]\nYoneticiKodu=gizli-42\n");
    ScriptedDialogs dialogs;
    TfrmError form;
    showSample(form, dialogs);
    form.show();
    dialogs.inputs.enqueue(QStringLiteral("gizli-42"));
    // A real double click at (5, 5) inside pnlAlt checks that the event reaches the handler, not
    // only that the handler works.
    QTest::mouseDClick(form.pnlAlt, Qt::LeftButton, {}, QPoint(5, 5));
    // Exactly two records: the modal show from showSample, then the input box.
    ASSERT_EQ(dialogs.records.size(), 2); // the modal show, then the input box
    EXPECT_EQ(dialogs.records.last().kind, ScriptedDialogs::Record::Input);
    EXPECT_FALSE(form.mmHataOzelNot->isHidden());
    EXPECT_EQ(form.mmHataOzelNot->toPlainText(), QStringLiteral("Query Str : SELECT * FROM X"));
}

TEST_F(FrmErrorTest, NoOtherAnswerRevealsTheSql) {
    struct Case {
        const char* name;
        QByteArray settings;          // empty: no settings file at all
        std::optional<QString> typed; // nullopt: input box cancelled
    };
    // Every case must leave the note hidden: a wrong code, the untouched default, a code differing
    // only in case (so the comparison is case-sensitive), a cancel, and an empty or missing
    // setting, where even an empty answer must not match.
    const QList<Case> cases = {
        {"WrongCode", "[kurulum]\nYoneticiKodu=gizli-42\n", QStringLiteral("gizli-41")},
        {"DefaultText", "[kurulum]\nYoneticiKodu=gizli-42\n", QStringLiteral("Admin")},
        {"CaseDiffers", "[kurulum]\nYoneticiKodu=gizli-42\n", QStringLiteral("GIZLI-42")},
        {"Cancelled", "[kurulum]\nYoneticiKodu=gizli-42\n", std::nullopt},
        {"EmptySettingEmptyText", "[kurulum]\nYoneticiKodu=\n", QString()},
        {"EmptySettingDefaultText", "[kurulum]\nYoneticiKodu=\n", QStringLiteral("Admin")},
        {"MissingKey", "[kurulum]\nAnaVeriSifresi=x\n", QString()},
        {"MissingFile", QByteArray(), QString()},
    };
    for (const Case& c : cases) {
        // Each case starts from no settings file, so a file written by an earlier case cannot
        // carry over.
        QFile::remove(kurulum::fileName());
        if (!c.settings.isEmpty())
            writeSettings(c.settings);
        ScriptedDialogs dialogs;
        TfrmError form;
        showSample(form, dialogs);
        if (c.typed)
            dialogs.inputs.enqueue(*c.typed);
        form.pnlAltDblClick();
        EXPECT_TRUE(form.mmHataOzelNot->isHidden()) << c.name;
    }
}

TEST_F(FrmErrorTest, ARevealDoesNotCarryOverToTheNextError) {
    writeSettings("[kurulum]\nYoneticiKodu=gizli-42\n");
    ScriptedDialogs dialogs;
    TfrmError form;
    showSample(form, dialogs);
    dialogs.inputs.enqueue(QStringLiteral("gizli-42"));
    form.pnlAltDblClick();
    ASSERT_FALSE(form.mmHataOzelNot->isHidden());
    // A second showError hides the note again, so a reveal lasts only for the error it was given
    // on.
    showSample(form, dialogs);
    EXPECT_TRUE(form.mmHataOzelNot->isHidden());
}

TEST_F(FrmErrorTest, TheCodeIsNeverLogged) {
    writeSettings("[kurulum]\nYoneticiKodu=gizli-42\n");
    // Static because the handler is a captureless lambda converted to a plain function pointer,
    // which cannot reach a local variable.
    static QStringList logged;
    logged.clear();
    // The previous handler is kept so it can be put back after the block.
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& msg) { logged << msg; });
    {
        ScriptedDialogs dialogs;
        TfrmError form;
        showSample(form, dialogs);
        dialogs.inputs.enqueue(QStringLiteral("gizli-42"));
        form.pnlAltDblClick();
        // A wrong answer after the right one covers the failing path as well.
        dialogs.inputs.enqueue(QStringLiteral("yanlis"));
        form.pnlAltDblClick();
    }
    // Restored only after the form and dialogs are destroyed, so messages from their destruction
    // are collected too.
    qInstallMessageHandler(previous);
    for (const QString& line : logged)
        EXPECT_FALSE(line.contains(QStringLiteral("gizli-42"))) << line.toStdString();
}

TEST_F(FrmErrorTest, KapatClosesTheDialog) {
    TfrmError form;
    form.show();
    ASSERT_TRUE(form.isVisible());
    QTest::mouseClick(form.btnKapat, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    // Kapat rejects the dialog and leaves the exit hook uncalled.
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_FALSE(exitCode.has_value());
}

TEST_F(FrmErrorTest, ProgramiKapatEndsTheProgramWithCodeZero) {
    TfrmError form;
    form.show();
    QTest::mouseClick(form.btnProgramiKapat, Qt::LeftButton);
    ASSERT_TRUE(exitCode.has_value());
    EXPECT_EQ(*exitCode, 0);
}

TEST_F(FrmErrorTest, WithoutAHookProgramiKapatEndsTheProcessWithCodeZero) {
    // The threadsafe style runs the death test's child by re-executing the test binary instead of
    // plain forking, which suits a process that already holds a QApplication and its threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // With the hook cleared, btnProgramiKapatClick has to end the process itself; the empty
    // pattern accepts any stderr output.
    TfrmError::setExitHook(nullptr);
    TfrmError form;
    EXPECT_EXIT(form.btnProgramiKapatClick(), ::testing::ExitedWithCode(0), "");
}

} // namespace
