#pragma once
// The browser window's own history of addresses (the engine's is not used): every navigation the
// engine starts, frames included, passes through beforeNavigate. An address already listed only
// moves the current position; a new one, when the position is not at the end, drops the current
// entry and every entry after it before it is appended.

#include <QString>
#include <QStringList>

namespace platform::browser {

class BrowserHistory {
public:
    // Records the address and returns the current address (the address box's text).
    QString beforeNavigate(const QString& address);

    bool canGoBack() const { return !m_list.isEmpty() && m_index > 0; }
    bool canGoForward() const { return !m_list.isEmpty() && m_index < m_list.size() - 1; }
    // The address to go to, or empty when the move is not possible. The position moves when the
    // engine starts that navigation (beforeNavigate).
    QString backAddress() const { return canGoBack() ? m_list.at(m_index - 1) : QString(); }
    QString forwardAddress() const { return canGoForward() ? m_list.at(m_index + 1) : QString(); }

    const QStringList& list() const { return m_list; }
    int index() const { return m_index; }

private:
    QStringList m_list;
    int m_index = -1;
};

// The status line's text: ".." and the last 50 characters of the engine's status text.
QString statusLineText(const QString& statusText);

} // namespace platform::browser
