/*
 * Tests the dialog layer two ways: through the real provider, where WhenShown timers find and
 * answer the modal window Qt opens, and through ScriptedDialogs, which dlg::provider() returns
 * while one exists and which answers from queues and an onModal callback. askReal drives dlg::ask,
 * copies into a Seen what the message box looked like, then runs the test's own answer. Each
 * WhenShown must be built before the blocking call, so that its timer fires inside that call's
 * modal event loop. ScriptedDialogs objects are scoped, and destroying one brings the real
 * provider back, as the last test checks.
 */
#include "platform/dialogs/Dialogs.h"
#include "platform/dialogs/widgets/WidgetDialogs.h"
#include "tests/support/ScriptedDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

namespace dlg = platform::dialogs;

namespace {

// Runs `action` on the first modal window of type W once it shows; a window still open after
// ten seconds is closed so that a broken test fails instead of hanging.
template <typename W> class WhenShown {
public:
    // Polls every 5 ms, so the 2000-tick limit below comes to the ten seconds in the comment
    // above. The timer runs inside the modal dialog's event loop, which is why it works while dlg
    // calls block.
    explicit WhenShown(std::function<void(W*)> action) : m_action(std::move(action)) {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // The timer stops before the action runs, so only the first matching window is acted
            // on. m_seen is set first, so seen() holds even if the action fails an assertion.
            if (auto* w = qobject_cast<W*>(QApplication::activeModalWidget())) {
                m_timer.stop();
                m_seen = true;
                m_action(w);
            } else if (++m_ticks > 2000) {
                m_timer.stop();
                if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                    d->reject();
            }
        });
        m_timer.start();
    }
    bool seen() const { return m_seen; }

private:
    std::function<void(W*)> m_action;
    QTimer m_timer;
    // Counts only ticks that found no matching window.
    int m_ticks = 0;
    bool m_seen = false;
};

// Matches a button by its shown text and returns nullptr when none matches, so callers that click
// the result rely on that caption being present.
QAbstractButton* buttonWithText(QMessageBox* box, const QString& text) {
    for (QAbstractButton* b : box->buttons()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

// A snapshot taken inside the WhenShown action, before the answer, so the values outlive the box.
struct Seen {
    QStringList buttons;
    QString title;
    QString text;
    bool onTop = false;
    bool modal = false;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Asks through the real provider; `act` answers the box.
int askReal(const QStringList& captions, Seen& seen, std::function<void(QMessageBox*)> act,
            const QString& message = "Kapatmak istiyor musunuz?", const QString& caption = "Sorvanta",
            dlg::DialogType type = dlg::DialogType::Confirmation) {
    // Built before dlg::ask so it polls while ask blocks; the by-reference capture is sound
    // because `when` lives until ask has returned.
    WhenShown<QMessageBox> when([&](QMessageBox* box) {
        for (QAbstractButton* b : box->buttons())
            seen.buttons.append(b->text());
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        seen.modal = box->isModal();
        seen.icon = box->icon();
        act(box);
    });
    const int result = dlg::ask(message, type, captions, caption);
    // Fails when the box never appeared, for example when the ten-second limit rejected some other
    // dialog.
    EXPECT_TRUE(when.seen());
    return result;
}

TEST(RealDialogs, ButtonsFollowTheCaptionsAndAnswerSixOrSeven) {
    Seen seen;
    EXPECT_EQ(askReal({"Evet", "Hayır"}, seen, [](QMessageBox* b) { buttonWithText(b, "Evet")->click(); }),
              dlg::mrYes);
    // Sorted because the platform may lay buttons out in an order other than the captions' order.
    seen.buttons.sort();
    EXPECT_EQ(seen.buttons, (QStringList{"Evet", "Hayır"}));
    EXPECT_EQ(seen.title, "Sorvanta");
    EXPECT_TRUE(seen.onTop);
    EXPECT_TRUE(seen.modal);
    EXPECT_EQ(seen.icon, QMessageBox::Question);

    Seen no;
    EXPECT_EQ(askReal({"Evet", "Hayır"}, no, [](QMessageBox* b) { buttonWithText(b, "Hayır")->click(); }),
              dlg::mrNo);
}

TEST(RealDialogs, CaptionsGoToTheirRoleNotToAPosition) {
    Seen seen;
    // Given in the "wrong" order, the Yes button still reads "Evet" and answers 6.
    const int result = askReal({"Hayır", "Evet"}, seen, [](QMessageBox* b) {
        QAbstractButton* yes = b->button(QMessageBox::Yes);
        ASSERT_NE(yes, nullptr);
        EXPECT_EQ(yes->text(), "Evet");
        EXPECT_EQ(b->button(QMessageBox::No)->text(), "Hayır");
        yes->click();
    });
    EXPECT_EQ(result, dlg::mrYes);
}

TEST(RealDialogs, ClosingWithoutAnAnswerIsNeverYes) {
    // Escape, close() and reject() are three different ways to dismiss the box without a button,
    // and each must give mrCancel.
    const std::function<void(QMessageBox*)> ways[] = {
        [](QMessageBox* b) { QTest::keyClick(b, Qt::Key_Escape); },
        [](QMessageBox* b) { b->close(); },
        [](QMessageBox* b) { b->reject(); },
    };
    for (const auto& way : ways) {
        Seen seen;
        EXPECT_EQ(askReal({"Evet", "Hayır"}, seen, way), dlg::mrCancel);
    }
    Seen cancel;
    // With a third caption the box has three buttons, and clicking that third one also gives
    // mrCancel.
    EXPECT_EQ(askReal({"Evet", "Hayır", "İptal"}, cancel,
                      [](QMessageBox* b) { buttonWithText(b, "İptal")->click(); }),
              dlg::mrCancel);
    EXPECT_EQ(cancel.buttons.size(), 3);
}

TEST(RealDialogs, CaptionTypeAndLineBreaks) {
    Seen seen;
    // The message carries a bare "\r", which must reach the box as "\n"; the Warning type must
    // show the Warning icon.
    askReal(
        {"Evet", "Hayır"}, seen, [](QMessageBox* b) { b->reject(); }, "Güncelleme programı açılacak.\rDevam?",
        "Güncelle", dlg::DialogType::Warning);
    EXPECT_EQ(seen.title, "Güncelle");
    EXPECT_EQ(seen.text, "Güncelleme programı açılacak.\nDevam?");
    EXPECT_EQ(seen.icon, QMessageBox::Warning);

    Seen fallback;
    // A single caption gives a one-button box whose click answers mrOk.
    EXPECT_EQ(askReal({"Tamam"}, fallback, [](QMessageBox* b) { b->buttons().front()->click(); }), dlg::mrOk);
    EXPECT_EQ(fallback.buttons, QStringList{"Tamam"});
}

TEST(RealDialogs, MessageInputAndModalForms) {
    QStringList buttons;
    WhenShown<QMessageBox> ok([&](QMessageBox* b) {
        for (QAbstractButton* btn : b->buttons())
            buttons.append(btn->text());
        b->buttons().front()->click();
    });
    // showMessage has no captions of its own, yet the box must offer exactly one button reading
    // "Tamam".
    dlg::showMessage("Kayıt tamam", dlg::DialogType::Information);
    EXPECT_TRUE(ok.seen());
    EXPECT_EQ(buttons, QStringList{"Tamam"});

    QString value = "eski";
    WhenShown<QInputDialog> typed([](QInputDialog* d) {
        EXPECT_EQ(d->textValue(), "eski");
        d->setTextValue("yeni");
        d->accept();
    });
    // The box opens pre-filled with the current value, and the value is written back only on
    // accept.
    EXPECT_TRUE(dlg::inputBox("Kod", "Yönetici kodu :", value));
    EXPECT_EQ(value, "yeni");

    WhenShown<QInputDialog> cancelled([](QInputDialog* d) {
        d->setTextValue("yazılan");
        d->reject();
    });
    // On reject, value keeps "yeni" even though "yazılan" was typed.
    EXPECT_FALSE(dlg::inputBox("Kod", "Yönetici kodu :", value));
    EXPECT_EQ(value, "yeni");

    // A password box shows dots; a plain one shows the text.
    QLineEdit::EchoMode plainMode = QLineEdit::Password, passwordMode = QLineEdit::Normal;
    // Both modes start at the value the test expects not to see, so a box that never shows leaves
    // a failing value.
    WhenShown<QInputDialog> plain([&](QInputDialog* d) {
        plainMode = d->textEchoMode();
        d->reject();
    });
    dlg::inputBox("Kod", "Kod :", value);
    WhenShown<QInputDialog> secret([&](QInputDialog* d) {
        passwordMode = d->textEchoMode();
        d->setTextValue("gizli");
        d->accept();
    });
    EXPECT_TRUE(dlg::passwordBox("Şifre", "Şifre :", value));
    EXPECT_EQ(plainMode, QLineEdit::Normal);
    EXPECT_EQ(passwordMode, QLineEdit::Password);
    EXPECT_EQ(value, "gizli");

    QDialog form;
    WhenShown<QDialog> accept([](QDialog* d) { d->accept(); });
    // With the real provider, execModal hands back the dialog's own exec result.
    EXPECT_EQ(dlg::execModal(&form), QDialog::Accepted);
}

TEST(RealDialogs, ABoxStaysInFrontWhenTheWindowItOpenedOverCloses) {
    // The start's warning opens over the splash, which ends on its own timer while the box
    // waits: the box then belongs to the main window, still shown, and can be answered.
    QWidget mainWindow;
    mainWindow.show();
    QDialog splash;
    splash.show();
    // Makes the splash the active window, which is why the box's first transient parent is the
    // splash's window.
    QApplication::setActiveWindow(&splash);
    QWindow* first = nullptr;
    QWindow* after = nullptr;
    bool shownAfter = false;
    QWidget* parent = &mainWindow;
    // Reads the transient parent once while the splash is shown and again after hiding it, in the
    // same handler, so the handover happens while the box is still open.
    WhenShown<QMessageBox> when([&](QMessageBox* box) {
        parent = box->parentWidget();
        first = box->windowHandle()->transientParent();
        splash.hide();
        after = box->windowHandle()->transientParent();
        shownAfter = box->isVisible();
        box->buttons().front()->click();
    });
    dlg::showMessage("E-Fatura servis adresi şifreli bağlantı (https) kullanmıyor", dlg::DialogType::Warning);
    ASSERT_TRUE(when.seen());
    EXPECT_EQ(parent, nullptr) << "a window, not a child the closing owner would take with it";
    EXPECT_EQ(first, splash.windowHandle());
    EXPECT_EQ(after, mainWindow.windowHandle());
    EXPECT_TRUE(shownAfter);
}

TEST(ScriptedDialogsTest, AFormWithoutAParentIsOwnedByTheWindowThatOpensIt) {
    dlg::ScriptedDialogs scripted;
    QWidget mainWindow;
    mainWindow.show();
    // With no parent given, the owner must come from the window that is showing.
    QDialog made; // as the forms made at start-up: no parent
    QDialog child(&made);
    QWindow* owner = nullptr;
    // onModal runs in place of exec. For a parentless form, execModal has already set the
    // transient parent to the shown main window by the time onModal is called.
    scripted.onModal = [&](QDialog* d) {
        if (d == &made) {
            // windowHandle() can be null if no native window was created; owner then stays null
            // and the check below fails.
            owner = d->windowHandle() ? d->windowHandle()->transientParent() : nullptr;
            // The nested execModal goes through the same onModal, which returns 1 for the child
            // without acting on it.
            dlg::execModal(&child); // a form the opened one opens: owned by its parent, untouched
        }
        return 1;
    };
    EXPECT_EQ(dlg::execModal(&made), 1);
    EXPECT_EQ(owner, mainWindow.windowHandle());
    EXPECT_EQ(child.parentWidget(), &made);
}

TEST(ScriptedDialogsTest, AModalFormIsFittedToTheScreenBeforeItShows) {
    dlg::ScriptedDialogs scripted;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* label;
        QSize size; // its own size; empty: the size its layout asks for
        QPoint at;  // its own place; null: none
        QSize layoutWish;
        bool kept = false; // size and place stay as they are
    };
    // Content that can do with half the screen but would like more than all of it.
    struct Content : QWidget {
        QSize wish;
        QSize sizeHint() const override { return wish.isValid() ? wish : QWidget::sizeHint(); }
    };
    const Case cases[] = {
        {"taller and wider than the screen", area.size() + QSize(200, 150), {}, {}},
        {"placed over the bottom right edge", QSize(300, 200), area.bottomRight() - QPoint(100, 50), {}},
        {"a layout whose wish is more than the screen", {}, {}, area.size() + QSize(50, 50)},
        {"small enough already", QSize(300, 200), area.topLeft() + QPoint(20, 30), {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QDialog form;
        auto* layout = new QVBoxLayout(&form);
        auto* content = new Content;
        content->wish = c.layoutWish;
        // A minimum of half the screen leaves room to shrink a form whose wish is larger; the
        // other cases only need 50×50.
        content->setMinimumSize(c.layoutWish.isValid() ? area.size() / 2 : QSize(50, 50));
        layout->addWidget(content);
        if (c.size.isValid())
            form.resize(c.size);
        if (!c.at.isNull())
            form.move(c.at);
        QRect seen;
        scripted.onModal = [&](QDialog* d) {
            // WA_Resized tells whether the form was given an explicit size; without one, it would
            // show at its sizeHint, so that is what gets recorded.
            seen = QRect(d->pos(), d->testAttribute(Qt::WA_Resized) ? d->size() : d->sizeHint());
            return 1;
        };
        dlg::execModal(&form);
        EXPECT_LE(seen.width(), area.width());
        EXPECT_LE(seen.height(), area.height());
        // Only placed cases are checked for containment, because an unplaced form has no position
        // of its own.
        if (!c.at.isNull()) {
            EXPECT_TRUE(area.contains(seen)) << seen.x() << "," << seen.y();
        }
        // The small case must come through exactly as given, neither moved nor resized.
        if (c.kept) {
            EXPECT_EQ(seen, QRect(c.at, c.size));
        }
    }

    // A maximised form is the window system's to size: it stays maximised.
    QDialog maximised;
    maximised.resize(area.size() + QSize(100, 100));
    maximised.setWindowState(Qt::WindowMaximized);
    bool stillMaximised = false;
    scripted.onModal = [&](QDialog* d) {
        // Checks that the state is still maximised when the form would show, even though its own
        // size is larger than the screen.
        stillMaximised = d->windowState() & Qt::WindowMaximized;
        return 1;
    };
    dlg::execModal(&maximised);
    EXPECT_TRUE(stillMaximised);
}

TEST(ScriptedDialogsTest, RecordsAndAnswersFromItsQueues) {
    {
        dlg::ScriptedDialogs scripted;
        // While this object exists, every dlg call goes to it.
        EXPECT_EQ(&dlg::provider(), &scripted);
        scripted.answers << dlg::mrYes << dlg::mrNo;
        EXPECT_EQ(dlg::ask("Bir?", dlg::DialogType::Warning, {"Evet", "Hayır"}), dlg::mrYes);
        EXPECT_EQ(dlg::ask("İki?", dlg::DialogType::Confirmation, {"Evet", "Hayır"}, "Başlık"), dlg::mrNo);
        // The answers queue is used in order; once it is empty, ask falls back to mrCancel.
        EXPECT_EQ(dlg::ask("Üç?", dlg::DialogType::Confirmation, {"Evet", "Hayır"}),
                  dlg::mrCancel); // queue empty
        dlg::showMessage("Bilgi");

        QString v = "x";
        scripted.inputs << "girilen";
        EXPECT_TRUE(dlg::inputBox("Başlık", "Soru", v));
        EXPECT_EQ(v, "girilen");
        // The inputs queue is now empty, so inputBox returns false and leaves v as it was.
        EXPECT_FALSE(dlg::inputBox("Başlık", "Soru", v));
        EXPECT_EQ(v, "girilen");

        QDialog form;
        form.setObjectName("frmDeneme");
        // With no onModal set, a form answers mrCancel.
        EXPECT_EQ(dlg::execModal(&form), dlg::mrCancel);
        scripted.onModal = [](QDialog* d) {
            return d->objectName() == "frmDeneme" ? dlg::mrOk : dlg::mrNone;
        };
        EXPECT_EQ(dlg::execModal(&form), dlg::mrOk);

        // messages() lists only the ask and showMessage texts, not the inputs or the forms.
        EXPECT_EQ(scripted.messages(), (QStringList{"Bir?", "İki?", "Üç?", "Bilgi"}));
        // Eight records in call order: three asks (0–2), one message (3), two inputs (4–5) and two
        // forms (6–7). A form is recorded under its objectName, and an ask given no caption gets
        // "Sorvanta".
        ASSERT_EQ(scripted.records.size(), 8);
        EXPECT_EQ(scripted.records[0].type, dlg::DialogType::Warning);
        EXPECT_EQ(scripted.records[0].captions, (QStringList{"Evet", "Hayır"}));
        EXPECT_EQ(scripted.records[0].windowCaption, "Sorvanta");
        EXPECT_EQ(scripted.records[1].windowCaption, "Başlık");
        EXPECT_EQ(scripted.records[4].kind, dlg::ScriptedDialogs::Record::Input);
        EXPECT_EQ(scripted.records[6].text, "frmDeneme");
    }
    // Gone again: the real provider is back.
    EXPECT_EQ(dynamic_cast<dlg::ScriptedDialogs*>(&dlg::provider()), nullptr);
}

} // namespace
