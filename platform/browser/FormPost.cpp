/*
 * Builds urlencoded form bodies and hands new-window addresses to the system's handler.
 * openInSystemBrowser filters the scheme first, then uses the test hook if set, otherwise the
 * shell.
 */
#include "platform/browser/FormPost.h"

#include "platform/process/Process.h"

namespace platform::browser {

namespace {

// When set, it receives addresses in place of the shell.
void (*g_openForTests)(const QUrl&) = nullptr;

QByteArray encoded(const QString& text) {
    // The form encoding: a blank is "+", every byte outside the unreserved set is %XX.
    QByteArray out = QUrl::toPercentEncoding(text, QByteArrayLiteral(" "));
    // The exclude list left blanks raw, so each becomes '+'; a literal '+' is already %2B, so "a
    // b+c" gives "a+b%2Bc".
    out.replace(' ', '+');
    return out;
}

} // namespace

QByteArray formBody(const FormFields& fields) {
    QByteArray body;
    for (const auto& [name, value] : fields) {
        // An empty field list yields an empty body.
        if (!body.isEmpty())
            body += '&';
        body += encoded(name) + '=' + encoded(value);
    }
    return body;
}

bool openInSystemBrowser(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return false;
    if (g_openForTests != nullptr) {
        g_openForTests(url);
        return true;
    }
    // The result counts as success only above 32.
    return platform::process::shellOpen(url.toString(QUrl::FullyEncoded)) > 32;
}

void setSystemBrowserForTests(void (*open)(const QUrl& url)) {
    g_openForTests = open;
}

} // namespace platform::browser
