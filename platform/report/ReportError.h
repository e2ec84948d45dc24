#pragma once

#include <QString>

#include <stdexcept>

namespace platform::report {

// A template, dataset, field or expression fault; the text is what the user sees.
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

} // namespace platform::report
