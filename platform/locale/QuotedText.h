#pragma once

#include <QChar>

namespace platform::locale {

// Follows the quoted texts of a format or an expression ('...' or "...", either closing only its
// own kind) as it is read a character at a time, so that a ";" or a bracket inside one counts as
// text.
class QuotedText {
public:
    // True when `c` is inside a quoted text or is one of its quotes.
    bool quoted(QChar c) {
        if (!m_quote.isNull()) {
            if (c == m_quote)
                m_quote = QChar();
            return true;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            m_quote = c;
            return true;
        }
        return false;
    }

private:
    QChar m_quote;
};

} // namespace platform::locale
