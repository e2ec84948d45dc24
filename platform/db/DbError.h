#pragma once

#include <QString>

#include <stdexcept>

namespace platform::db {

// Every failure of the database layer: open, prepare, execute, post. The text is what a user sees.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

} // namespace platform::db
