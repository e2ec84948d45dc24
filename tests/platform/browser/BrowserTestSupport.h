#pragma once
// What the embedded-browser tests share: a plain HTTP server on 127.0.0.1 that serves pages and
// records the requests it gets, and a way to run a script in a page and wait for its result
// (a promise is awaited). Waiting always processes events until a condition holds. A screen's
// view holds the engine's view (engineView) when the test links the engine.

#include "platform/browser/widgets/BrowserView.h"

#include <httplib.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <thread>

namespace browsertest {

struct SeenRequest {
    std::string method;
    std::string path;
    std::string contentType;
    std::string body;
};

class LoopbackServer {
public:
    LoopbackServer() {
        m_server.Get(R"(/page/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
            record(req);
            std::lock_guard lock(m_mutex);
            res.set_content(m_pages[req.matches[1]], "text/html; charset=utf-8");
        });
        m_server.Post(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
            record(req);
            res.set_content("<html><head><title>posted</title></head><body>ok</body></html>",
                            "text/html; charset=utf-8");
        });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        // The socket listens once bound: a request made now waits for the accept loop.
    }
    ~LoopbackServer() {
        m_server.stop();
        m_thread.join();
    }
    void setPage(const std::string& name, const std::string& html) {
        std::lock_guard lock(m_mutex);
        m_pages[name] = html;
    }
    QString url(const QString& path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path);
    }
    QList<SeenRequest> requests() const {
        std::lock_guard lock(m_mutex);
        return m_seen;
    }

private:
    void record(const httplib::Request& req) {
        std::lock_guard lock(m_mutex);
        m_seen.append({req.method, req.path, req.get_header_value("Content-Type"), req.body});
    }
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::map<std::string, std::string> m_pages;
    QList<SeenRequest> m_seen;
};

// The engine's view inside a screen's browser view.
inline QWebEngineView* engineView(const platform::browser::BrowserView* view) {
    QWebEngineView* inner = view->findChild<QWebEngineView*>();
    EXPECT_NE(inner, nullptr) << "no engine behind " << view->objectName().toStdString();
    return inner;
}

// Loads the address in the view and waits until the view shows it, loaded.
inline bool load(QWebEngineView* view, const QUrl& url, int timeoutMs = 30000) {
    bool done = false;
    auto c = QObject::connect(view, &QWebEngineView::loadFinished, [&](bool ok) {
        if (ok && view->url() == url)
            done = true;
    });
    view->load(url);
    const bool ok = QTest::qWaitFor([&] { return done; }, timeoutMs);
    QObject::disconnect(c);
    return ok;
}

// The script's value as text (awaited when it is a promise); "ERR:" and the message when it throws
// or rejects; "TIMEOUT" when no answer comes.
inline QString evaluate(QWebEnginePage* page, const QString& script, int timeoutMs = 30000) {
    static int counter = 0;
    const QString slot = QStringLiteral("__r%1").arg(++counter);
    page->runJavaScript(QStringLiteral("(async () => { try { return String(await (%1)); } catch (e) { "
                                       "return 'ERR:' + e.message; } })().then(v => { window.%2 = v; });")
                            .arg(script, slot));
    QString result;
    bool answered = false;
    const bool ok = QTest::qWaitFor(
        [&] {
            bool replied = false;
            page->runJavaScript(QStringLiteral("window.%1").arg(slot), [&](const QVariant& v) {
                replied = true;
                if (v.isValid() && !v.isNull()) {
                    result = v.toString();
                    answered = true;
                }
            });
            (void)QTest::qWaitFor([&] { return replied; }, 5000);
            return answered;
        },
        timeoutMs);
    return ok ? result : QStringLiteral("TIMEOUT");
}

inline void writeFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(content);
}

} // namespace browsertest
