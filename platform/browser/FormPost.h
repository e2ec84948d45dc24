#pragma once
// A form post for the browser window: the fields go UTF-8 percent-encoded into an
// application/x-www-form-urlencoded body, and the content type is a header of the request, not
// text pasted after the body (the engine's side makes the request).

#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

namespace platform::browser {

using FormFields = QList<QPair<QString, QString>>;

// "name=value&name=value", names and values percent-encoded from UTF-8 (a blank is "+").
QByteArray formBody(const FormFields& fields);

// Opens an address of a page's new-window request with the system's own handler: only http and
// https, anything else (file:, javascript:, custom schemes) is refused. False when refused.
bool openInSystemBrowser(const QUrl& url);
// Tests see the addresses that would go to the system browser instead; nullptr puts it back.
void setSystemBrowserForTests(void (*open)(const QUrl& url));

} // namespace platform::browser
