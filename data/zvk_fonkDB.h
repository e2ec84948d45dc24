#pragma once
// SQL text helpers the screens use to build column lists and literals. Only the program's own words,
// ids and the literals built here are pasted into statement texts; typed values go as parameters.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// What a screen declares about one column of its query, in select order: the stand-in for the
// persistent fields of a dataset. The tag 1 keeps a field out of the generated SELECT list.
enum class FieldKind { Data, Calculated, Lookup };

struct FieldDesc {
    QString name;
    int tag = 0;
    FieldKind kind = FieldKind::Data;
    bool autoIncrement = false; // identity column: never copied into another row
    bool readOnly = false;
};

using FieldList = QList<FieldDesc>;

// The data fields of the named columns, in order; the one named `key` is the identity column.
FieldList fieldList(const QStringList& names, const QString& key = {});
FieldList fieldList(std::initializer_list<const char*> names, const char* key = nullptr);

namespace platform::db {
class Params;
}

// Removes every '"', '*' and '\'' and the words "SELECT", "UPDATE", "DELETE" (case-sensitive).
QString fnk_SQLSanitize(const QString& text);

// The SELECT column list of the data fields: "[NAME]" or alias + ".[NAME]", separated by ",", with a
// CR LF after every seventh entry. Fields tagged 1 and calculated or lookup fields are left out.
QString fnk_SQLFieldList(const FieldList& fields, const QString& alias = {});

// The fixed list of joined columns for one of the nine table aliases (exact match), upper-cased and
// starting with a CR; "" for any other alias.
QString fnk_SQLJoinFieldList(const QString& alias);

// "#True" / "#False": the neutral dialect's Booleans, translated per engine.
QString fnk_SQLBoolText(bool value);

// A numeric literal: the number in the process's format with every "," turned into ".".
QString fnk_SQLFloatText(double value);

// "INSERT INTO <table> (A,B) VALUES (:A,:B)" for the named values, in their order: every value
// travels as a parameter.
QString insertSQL(const QString& table, const platform::db::Params& values);

// The value converted, or the default when it is null (or cannot be converted).
double fnk_VarToFloatDef(const QVariant& value, double defaultValue);
int fnk_VarToIntDef(const QVariant& value, int defaultValue);
QString fnk_VarToStrDef(const QVariant& value, const QString& defaultValue);
