#pragma once
// A start-up step that cannot go on: the text is shown to the user and the program ends.

#include <QString>

#include <stdexcept>

namespace shell {

class StartupError : public std::runtime_error {
public:
    explicit StartupError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

} // namespace shell
