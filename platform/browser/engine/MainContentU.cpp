#include "platform/browser/engine/MainContentU.h"

#include "platform/browser/BridgeScope.h"
#include "platform/browser/engine/RequestGuard.h"
#include "platform/browser/widgets/AutomationWidgets.h"
#include "platform/dialogs/Dialogs.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace platform::browser {

namespace maincontent {

bool TApplicationWrapper::readMember(const QString& name, QVariant& value) {
    if (is(name, "Application"))
        value = QVariant::fromValue<QObject*>(QCoreApplication::instance());
    else if (is(name, "commandText"))
        value = QString();
    else if (is(name, "myFonk")) {
        platform::dialogs::showMessage(QStringLiteral("GetMyFonk"));
        value = FCommand;
    } else
        return TObjectWrapper::readMember(name, value);
    return true;
}

bool TApplicationWrapper::writeMember(const QString& name, const QVariant& value) {
    if (is(name, "commandText"))
        return true; // a write has no effect
    if (is(name, "myFonk")) {
        platform::dialogs::showMessage(FCommand + QStringLiteral(" SetMyFonk"));
        return true;
    }
    return TObjectWrapper::writeMember(name, value);
}

} // namespace maincontent

namespace {

const char* const kBootstrap = R"JS(
(function () {
    if (typeof qt === 'undefined' || !qt.webChannelTransport)
        return;
    // A frame of the page's origin (srcdoc, about:, one of its files) reaches whatever the page's
    // globals hold, and the engine asks the program about none of the first two. So the transport
    // sends only for this script (the engine delivers the answers through qt.webChannelTransport,
    // which therefore stays, fixed), and the bridge closes for good once the page held a frame.
    var call = Function.prototype.call;
    var OwnPromise = Promise;
    var OwnReferenceError = ReferenceError;
    var transport = qt.webChannelTransport;
    var send = call.bind(transport.send);
    var own = { send: function (data) { send(transport, data); } };
    Object.defineProperty(transport, 'onmessage', {
        value: function (message) { if (typeof own.onmessage === 'function') own.onmessage(message); }
    });
    Object.defineProperty(transport, 'send', {
        value: function () { throw new OwnReferenceError('The bridge is closed'); }
    });
    Object.freeze(transport);
    Object.defineProperty(window, 'qt', { value: window.qt, writable: false, configurable: false });
    Object.freeze(window.qt);
    var frameCount = call.bind(Object.getOwnPropertyDescriptor(window, 'length').get);
    var matches = call.bind(Element.prototype.matches);
    var find = call.bind(Element.prototype.querySelector);
    var kFrames = 'iframe,frame,object,embed';
    var closed = false;
    new MutationObserver(function (records) {
        records.forEach(function (r) {
            r.addedNodes.forEach(function (n) {
                if (n.nodeType === 1 && (matches(n, kFrames) || find(n, kFrames) !== null))
                    closed = true;
            });
        });
    }).observe(document, { childList: true, subtree: true });
    function isOpen() {
        if (frameCount(window) > 0)
            closed = true;
        return !closed;
    }
    function unwrap(v) {
        if (v && typeof v === 'object' && 'bridgeError' in v)
            throw new OwnReferenceError(v.bridgeError);
        if (v && typeof v === 'object' && typeof v.get === 'function' && typeof v.call === 'function')
            return wrap(v);
        return v;
    }
    function promised(send) {
        return new OwnPromise(function (resolve, reject) {
            if (!isOpen()) {
                reject(new OwnReferenceError('The bridge is closed'));
                return;
            }
            send(function (v) { try { resolve(unwrap(v)); } catch (e) { reject(e); } });
        });
    }
    function wrap(d) {
        return {
            get: function (name) { return promised(function (cb) { d.get(name, cb); }); },
            set: function (name, value) { return promised(function (cb) { d.set(name, value, cb); }); },
            call: function (name) {
                var args = Array.prototype.slice.call(arguments, 1);
                return promised(function (cb) { d.call(name, args, cb); });
            }
        };
    }
    new QWebChannel(own, function (channel) {
        window.external = wrap(channel.objects.external);
        window.dispatchEvent(new Event('externalready'));
    });
})();
)JS";

} // namespace

void addBridgeScript(QWebEnginePage* page) {
    QFile channelScript(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    channelScript.open(QIODevice::ReadOnly);
    QWebEngineScript script;
    script.setName(QStringLiteral("pendra-bridge"));
    script.setSourceCode(QString::fromUtf8(channelScript.readAll()) + QString::fromLatin1(kBootstrap));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    page->scripts().insert(script);
}

// Two pages: one always with the channel, for the dashboard's own files, and one that never has
// it, for everything else. The engine does not take a change of a page's channel while pages come
// and go, so the browser moves between the two pages instead.
class BridgePage : public QWebEnginePage {
public:
    BridgePage(TWebBrowser* host, bool bridged) : QWebEnginePage(host), m_host(host), m_bridged(bridged) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override {
        if (!isMainFrame) {
            if (!m_bridged)
                return true;
            // A frame of the dashboard's page: only its own files (srcdoc, about: and everything
            // else stay empty). A frame of the same origin could use the page's bridge, so the
            // page gives it up before the frame's first script: every call then fails.
            if (!insideFolder(url, m_host->m_dashboardFolder))
                return false;
            if (m_host->m_root)
                m_host->m_root->revoke();
            return true;
        }
        // The document about to come decides, before any of its scripts runs.
        const bool offered = bridgeOffered(url, true, m_host->m_dashboardFolder);
        if (offered == m_bridged) {
            if (offered)
                m_host->freshRoot();
            return true;
        }
        QPointer<TWebBrowser> host = m_host;
        QTimer::singleShot(0, m_host, [host, url, offered] {
            if (host)
                host->showOnPage(offered, url);
        });
        return false;
    }

private:
    TWebBrowser* m_host;
    bool m_bridged;
};

TWebBrowser::TWebBrowser(const QString& dashboardFolder, QWidget* parent)
    : QWebEngineView(parent), m_dashboardFolder(dashboardFolder) {
    m_channel = new QWebChannel(this);
    m_plainPage = new BridgePage(this, false);
    m_bridgePage = new BridgePage(this, true);
    addBridgeScript(m_bridgePage);
    m_bridgePage->setWebChannel(m_channel);
    // The page with the bridge fetches nothing but the dashboard's own files.
    m_bridgePage->setUrlRequestInterceptor(
        new RequestGuard([this](const QUrl& url) { return insideFolder(url, m_dashboardFolder); }, this));
    setPage(m_plainPage);
}

TWebBrowser::~TWebBrowser() {
    // The pages go before the view.
    setPage(nullptr);
    delete m_bridgePage;
    delete m_plainPage;
}

void TWebBrowser::dropRoot() {
    if (!m_root)
        return;
    // Refused at once; the objects go when the events run (a call may be on its way out).
    m_root->revoke();
    m_channel->deregisterObject(m_root);
    m_root->deleteLater();
    m_root = nullptr;
}

void TWebBrowser::freshRoot() {
    dropRoot();
    // Every page gets a fresh bridge root; the objects it hands out go with it.
    auto wrapper = std::make_unique<maincontent::TApplicationWrapper>();
    wrapper->Connect(QCoreApplication::instance());
    m_root = new TAutoObjectDispatch(std::move(wrapper), automationClassMap(), this);
    m_channel->registerObject(QStringLiteral("external"), m_root);
}

void TWebBrowser::showOnPage(bool bridged, const QUrl& url) {
    QWebEnginePage* target = bridged ? m_bridgePage : m_plainPage;
    if (!bridged)
        dropRoot();
    QWebEnginePage* old = page();
    if (old != target) {
        old->triggerAction(QWebEnginePage::Stop);
        setPage(target);
        emit pageChanged(target);
    }
    target->load(url);
}

} // namespace platform::browser
