#pragma once
// Test workbooks (.xls) written at test time by two independent writers: python3-xlwt (through
// /usr/bin/python3, which has it) and gnumeric's ssconvert (from a .gnumeric file, so cells keep
// their types and formulas their computed values). A test skips only when its writer is missing.

#include <QList>
#include <QString>

namespace testenv {

struct SheetCell {
    enum Kind { None, Text, Number, Formula } kind = None;
    QString text; // Text, or the formula without "="
    double number = 0.0;

    SheetCell() = default;
    SheetCell(const char* t) : kind(Text), text(QString::fromUtf8(t)) {}
    SheetCell(const QString& t) : kind(Text), text(t) {}
    SheetCell(double n) : kind(Number), number(n) {}
    SheetCell(int n) : kind(Number), number(n) {}
    static SheetCell formula(const QString& f) {
        SheetCell c;
        c.kind = Formula;
        c.text = f;
        return c;
    }
};

struct TestSheet {
    QString name;
    QList<QList<SheetCell>> rows;
};

// "" when the writer can run here, else why not (the text of the skip).
QString xlwtMissing();
QString ssconvertMissing();

// Write the workbook; throw std::runtime_error with the writer's output when it fails.
void writeWithXlwt(const QString& path, const QList<TestSheet>& sheets);
void writeWithSsconvert(const QString& path, const QList<TestSheet>& sheets);

} // namespace testenv
