#pragma once
// The shared helper module of the screens. For now it carries the text cleaner of the imports; the
// grid and form helpers join it later.

#include <QObject>
#include <QString>

class TFonk : public QObject {
    Q_OBJECT
public:
    explicit TFonk(QObject* parent = nullptr);

    // Quotes and line breaks become blanks and "*" becomes "x", so an imported cell text can sit in
    // a single-line field and never breaks a hand-built literal.
    static QString SQLMetinDuzelt(const QString& Metin);
};

inline TFonk* Fonk = nullptr;
