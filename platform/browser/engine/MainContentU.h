#pragma once
// The dashboard's browser control: a web view that hands a page script the bridge
// (window.external) only while its main frame shows a local file inside the dashboard folder.
// The bridge is a web channel: the page's bridge script sets window.external once the channel is
// up and then fires the window event "externalready"; every member is reached asynchronously
// (external.get(name), external.set(name, value), external.call(name, ...args) give promises).

#include "platform/browser/Automation.h"

#include <QPointer>
#include <QWebEngineView>

class QWebChannel;
class QWebEngineProfile;

namespace platform::browser {

namespace maincontent {
// The bridge root: Application, commandText and myFonk.
class TApplicationWrapper : public TObjectWrapper {
public:
    bool readMember(const QString& name, QVariant& value) override;
    bool writeMember(const QString& name, const QVariant& value) override;

private:
    QString FCommand; // nothing writes it
};
} // namespace maincontent

class TWebBrowser : public QWebEngineView {
    Q_OBJECT
public:
    explicit TWebBrowser(const QString& dashboardFolder, QWidget* parent = nullptr);
    ~TWebBrowser() override;

    // The bridge root of the page shown now, or nullptr when the page gets none.
    TAutoObjectDispatch* bridgeRoot() const { return m_root.data(); }

signals:
    // The browser moved to its other page (with or without the bridge).
    void pageChanged(QWebEnginePage* page);

private:
    friend class BridgePage;
    void freshRoot();
    void dropRoot();
    void showOnPage(bool bridged, const QUrl& url);

    QString m_dashboardFolder;
    QWebChannel* m_channel = nullptr;
    QWebEnginePage* m_plainPage = nullptr;
    QWebEnginePage* m_bridgePage = nullptr;
    QPointer<TAutoObjectDispatch> m_root;
};

// The page script that sets window.external on a page with the bridge (added to a page's scripts).
void addBridgeScript(QWebEnginePage* page);

} // namespace platform::browser
