#pragma once
// Several statements as one transaction: all of them or none. The posting rules of the accounts,
// the stored rule of the invoice lines and the invoice writes share this one way of beginning,
// committing and undoing, so a failure in the middle never leaves half of a write behind.

#include <QString>

#include <functional>

namespace platform::db {
class Connection;
}

namespace transaction {

// What a write of several statements in one transaction came to. A statement that failed has been
// reported by the query services; a transaction that could not begin or commit, or a step that
// threw, gives its message in `mesaj` ("HATA : ...") for the caller to show, and the failure's own
// text in `hata` for a caller that words the message itself.
struct YazmaSonucu {
    bool ok = false;
    QString mesaj;
    QString hata = {};
    explicit operator bool() const { return ok; }
};

// Runs `work` as one transaction on the connection: committed when it returns true, undone when it
// returns false or throws. Inside a transaction of the caller it is a savepoint of its own.
YazmaSonucu birIslemde(platform::db::Connection& conn, const std::function<bool()>& work);
// The same on the main connection (FonkDB's); not ok, with no message, when there is none.
YazmaSonucu birIslemde(const std::function<bool()>& work);

// Ends every transaction opened since the depth was taken; a connection that has ended one
// itself is left as it is.
void geriAl(platform::db::Connection& conn, int depth);

} // namespace transaction
