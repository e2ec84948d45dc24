#pragma once
// The one JSON writer of both programs. Receivers of our JSON (the update service, the user
// rights text, the dashboard's data files) expect members in a fixed order, which QJsonObject
// (sorted keys) cannot keep, and some of them expect pure ASCII.

#include <QString>
#include <QStringList>

namespace jsonwriter {

enum class Kacis {
    Kontrol, // quotes, backslashes and characters below 32 escaped; the rest as is
    Ascii,   // also every character above 127 as \uXXXX (UTF-16 units), so the text is ASCII
};

// A JSON string literal of the value, between double quotes.
QString metin(const QString& value, Kacis kacis = Kacis::Kontrol);

// "[a,b,...]" of values that are already JSON texts.
QString dizi(const QStringList& jsonValues);

// One object with its members in the order they are added.
class Nesne {
public:
    explicit Nesne(Kacis kacis = Kacis::Kontrol) : m_kacis(kacis) {}
    // A text member. `after` is written after the separating comma that follows this member
    // (the update request has a blank after one of its commas).
    Nesne& member(const QString& name, const QString& value, const QString& after = {});
    // A member whose value is already a JSON text (a number, an object, an array).
    Nesne& raw(const QString& name, const QString& jsonValue, const QString& after = {});
    // "{}" when no member was added.
    QString text() const;

private:
    void name(const QString& name);

    Kacis m_kacis;
    QString m_text;
    QString m_pendingBlank;
};

} // namespace jsonwriter
