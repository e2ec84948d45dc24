#pragma once
// The constant code lists of the file sabit-tanimlar-db.fdb in the application-data folder (VAT
// exemption and withholding codes among them): one connection of the data module to that file,
// which the settings form and the invoice screens share, and the opening of a list on it.

#include <QString>

namespace platform::db {
class Connection;
class Query;
} // namespace platform::db

namespace sabitliste {

inline constexpr const char* kDosyaAdi = "sabit-tanimlar-db.fdb";

// The connection to the file: a child of the data module (frmData) named "AdoConnSabit", made on
// first use and pointed at the file of the current folder record; not opened here. nullptr
// without the data module.
platform::db::Connection* baglanti();

// Opens the connection when it is closed, then the query on it with the text through the query
// services (whose error dialog reports a failing statement). A file that cannot be opened shows
// "Sabit tanımlar dosyası açılamadı." with the reason. False on any failure.
bool listeAc(platform::db::Query& query, const QString& sql);

} // namespace sabitliste
