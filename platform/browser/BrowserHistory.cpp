/*
 * Holds the address list and position that back and forward read; each navigation updates them.
 */
#include "platform/browser/BrowserHistory.h"

namespace platform::browser {

QString BrowserHistory::beforeNavigate(const QString& address) {
    const int known = m_list.indexOf(address);
    if (known >= 0) {
        m_index = known;
    } else {
        // Nothing is cut when the position is at the end or unset; [a,b,c] at 1, then d, gives
        // [a,d] at 1.
        if (m_index >= 0 && m_index < m_list.size() - 1) {
            while (m_list.size() > m_index)
                m_list.removeAt(m_index);
        }
        m_list.append(address);
        m_index = m_list.size() - 1;
    }
    return address;
}

QString statusLineText(const QString& statusText) {
    return QStringLiteral("..") + statusText.right(50);
}

} // namespace platform::browser
