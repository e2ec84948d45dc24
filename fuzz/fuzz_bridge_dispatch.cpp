// The script bridge's dispatch on any sequence of member names and arguments, as a page sends
// them: one line per request, "get NAME", "set NAME VALUE" or "call NAME ARG...", each on the
// object the previous object-valued answer gave ("up" goes back one). Whatever a page asks, the
// program's controls keep their texts, nothing is closed or deleted, no write but the root's own
// members succeeds, and nothing of a password field comes back.

#include "fuzz/FuzzSupport.h"
#include "platform/browser/Automation.h"
#include "platform/browser/widgets/AutomationWidgets.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <vector>

using platform::browser::TAutoObjectDispatch;

namespace {

const QString kSifre = QStringLiteral("gizli-şifre-1");

struct Form {
    QWidget form;
    QLineEdit* ad;
    QLineEdit* sifre;
    QPlainTextEdit* not_;
    QTreeWidget* agac;
    QListWidget* liste;
    Form() {
        form.setObjectName(QStringLiteral("frmOrnek"));
        auto* layout = new QVBoxLayout(&form);
        ad = new QLineEdit(QStringLiteral("Ayşe"), &form);
        ad->setObjectName(QStringLiteral("edtAd"));
        sifre = new QLineEdit(kSifre, &form);
        sifre->setObjectName(QStringLiteral("edtSifre"));
        sifre->setEchoMode(QLineEdit::Password);
        not_ = new QPlainTextEdit(QStringLiteral("bir\niki"), &form);
        not_->setObjectName(QStringLiteral("mmNot"));
        auto* tabs = new QTabWidget(&form);
        tabs->setObjectName(QStringLiteral("pcSayfa"));
        tabs->addTab(new QWidget, QStringLiteral("Birinci"));
        agac = new QTreeWidget(&form);
        agac->setObjectName(QStringLiteral("tvAgac"));
        auto* kok = new QTreeWidgetItem(agac, {QStringLiteral("kök")});
        new QTreeWidgetItem(kok, {QStringLiteral("dal")});
        liste = new QListWidget(&form);
        liste->setObjectName(QStringLiteral("lbSecim"));
        liste->addItem(QStringLiteral("a"));
        liste->item(0)->setFlags(liste->item(0)->flags() | Qt::ItemIsUserCheckable);
        liste->item(0)->setCheckState(Qt::Unchecked);
        auto* grid = new QTableWidget(2, 2, &form);
        grid->setObjectName(QStringLiteral("sgTablo"));
        auto* menu = new QMenuBar(&form);
        menu->setObjectName(QStringLiteral("mnAna"));
        menu->addAction(QStringLiteral("Çıkış"))->setObjectName(QStringLiteral("mnCikis"));
        for (QWidget* w : std::initializer_list<QWidget*>{ad, sifre, not_, tabs, agac, liste, grid})
            layout->addWidget(w);
        form.show();
    }
};

QVariant argument(const QString& s) {
    bool ok = false;
    const int n = s.toInt(&ok);
    if (ok)
        return n;
    if (s == QLatin1String("true") || s == QLatin1String("false"))
        return s == QLatin1String("true");
    return s;
}

void noSecret(const QVariant& v) {
    fuzz::require(!v.toString().contains(kSifre), "a password field's text came back");
    if (TAutoObjectDispatch::isFailure(v))
        fuzz::require(!v.toMap().value(QStringLiteral("bridgeError")).toString().contains(kSifre),
                      "a password field's text came back in an error");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static int argc = 1;
    static char name[] = "fuzz_bridge_dispatch";
    static char* argv[] = {name, nullptr};
    static const bool platformSet = qputenv("QT_QPA_PLATFORM", "offscreen");
    (void)platformSet;
    // Never destroyed: the engine's library, linked in, tears down its GL context in the
    // application's post routines, which at exit run after the thread storage they need is gone.
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
    static Form& form = *new Form;
    static const platform::browser::TClassMap& map = platform::browser::automationClassMap();

    QObject holder; // every dispatch object of this input goes with it
    std::vector<TAutoObjectDispatch*> path{platform::browser::dispatchFor(qApp, map, &holder)};
    path.push_back(platform::browser::dispatchFor(&form.form, map, &holder));
    fuzz::require(path[0] != nullptr && path[1] != nullptr, "the application and a form are wrapped");

    const QStringList lines = fuzz::text(data, size).split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size() && i < 64; ++i) {
        const QStringList words = lines[i].split(QLatin1Char(' '));
        const QString op = words.value(0);
        const QString member = words.value(1);
        QVariant answer;
        if (op == QLatin1String("up")) {
            if (path.size() > 1)
                path.pop_back();
            continue;
        } else if (op == QLatin1String("get")) {
            answer = path.back()->get(member);
        } else if (op == QLatin1String("set")) {
            answer = path.back()->set(member, argument(words.mid(2).join(QLatin1Char(' '))));
            const bool root = member.compare(QLatin1String("commandText"), Qt::CaseInsensitive) == 0 ||
                              member.compare(QLatin1String("myFonk"), Qt::CaseInsensitive) == 0;
            fuzz::require(root || answer != QVariant(true), "a page wrote a member that is not the root's");
        } else if (op == QLatin1String("call")) {
            QVariantList args;
            for (const QString& w : words.mid(2))
                args << argument(w);
            answer = path.back()->call(member, args);
        } else {
            continue;
        }
        noSecret(answer);
        if (auto* next = qobject_cast<TAutoObjectDispatch*>(answer.value<QObject*>());
            next != nullptr && path.size() < 32)
            path.push_back(next);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // a deleteLater that got through
    fuzz::require(form.form.isVisible(), "a page closed or hid a form");
    fuzz::require(form.ad->text() == QStringLiteral("Ayşe") && form.sifre->text() == kSifre &&
                      form.not_->toPlainText() == QStringLiteral("bir\niki"),
                  "a page changed a control's text");
    fuzz::require(form.agac->topLevelItemCount() == 1 && form.liste->count() == 1 &&
                      form.liste->item(0)->checkState() == Qt::Unchecked,
                  "a page changed a control's items");
    return 0;
}
