#pragma once
// The one error type at the bottom of the program: it carries the Turkish text a user sees, so a
// caller that only reports a failure catches this once, whatever layer threw it.

#include <QString>

#include <stdexcept>

namespace platform {

class Error : public std::runtime_error {
public:
    explicit Error(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// The text of any failure for the user: ours carry it in message(); anything else (std::bad_alloc)
// gives its what(). Callers that must not let a failure leave the event loop catch std::exception
// once and show this.
inline QString errorText(const std::exception& e) {
    if (const auto* ours = dynamic_cast<const Error*>(&e))
        return ours->message();
    return QString::fromUtf8(e.what());
}

} // namespace platform
