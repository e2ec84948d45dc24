#pragma once
// What a page may fetch, decided before the engine fetches it (every request: the page itself,
// its frames, pictures, scripts, style sheets, requests of its scripts). A page with the script
// bridge fetches only files of the dashboard folder; a page made from an e-invoice file only
// that file (onlyThisFile). The engine's own navigation checks do not see every frame (srcdoc and
// about: frames are never asked about); this sees every request that leaves the page.

#include "platform/browser/FormPost.h"

#include <QString>
#include <QUrl>
#include <QWebEngineHttpRequest>
#include <QWebEngineUrlRequestInterceptor>

#include <functional>

class QWebEngineProfile;

namespace platform::browser {

class RequestGuard : public QWebEngineUrlRequestInterceptor {
public:
    using Rule = std::function<bool(const QUrl&)>;
    explicit RequestGuard(Rule allowed, QObject* parent = nullptr)
        : QWebEngineUrlRequestInterceptor(parent), m_allowed(std::move(allowed)) {}
    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

private:
    Rule m_allowed;
};

// A profile for pages made from e-invoice files and for what the integrator sends: off the record
// (nothing kept), and a local page reaches neither other local files nor remote ones through its
// scripts. Each page adds a RequestGuard with onlyThisFile.
QWebEngineProfile* newLocalPageProfile(QObject* parent);

// The form post as the engine sends it: formBody with the content type as a header.
QWebEngineHttpRequest formPostRequest(const QUrl& url, const FormFields& fields);

} // namespace platform::browser
