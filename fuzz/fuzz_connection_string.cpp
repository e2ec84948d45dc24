// The connection-string grammar on any text: a string either parses or is refused with DbError.
// What parses must parse again to the same items when written back with every value quoted, and
// the masking of the logs must hide every password value the grammar reads.

#include "data/frmData.h"
#include "fuzz/FuzzSupport.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/DbError.h"

using platform::db::ConnectionString;
using platform::db::DbError;

namespace {

bool isPasswordKey(const QString& key) {
    return key.endsWith(QLatin1String("password"), Qt::CaseInsensitive) ||
           key.compare(QLatin1String("pwd"), Qt::CaseInsensitive) == 0;
}

// The texts a value may stand as: itself (unquoted, or quoted without a quote of its own inside),
// or between quotes of a kind it holds, that quote doubled.
QStringList writtenForms(const QString& value) {
    QStringList forms{value};
    for (const QChar quote : {u'"', u'\''}) {
        if (!value.contains(quote))
            continue;
        QString doubled = value;
        doubled.replace(quote, QString(2, quote));
        forms.append(quote + doubled + quote);
    }
    return forms;
}

qsizetype occurrences(const QStringList& pieces, const QString& form) {
    qsizetype n = 0;
    for (const QString& piece : pieces)
        n += piece.count(form);
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = fuzz::text(data, size);
    platform::db::localPathFromWindows(text);
    ConnectionString parsed;
    try {
        parsed = ConnectionString::parse(text);
    } catch (const DbError&) {
        TfrmData::maskConnectionString(text);
        return 0;
    }
    parsed.engineKind();

    QString written;
    for (const auto& [key, value] : parsed.items()) {
        QString quoted = value;
        quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
        written += key + QLatin1String("=\"") + quoted + QLatin1String("\";");
    }
    try {
        fuzz::require(ConnectionString::parse(written).items() == parsed.items(),
                      "written back, the string parses to other items");
    } catch (const DbError&) {
        fuzz::require(false, "written back, the string no longer parses");
    }

    // The log mask has its own scan; whatever it does with the rest, each password value the
    // grammar reads must be gone from the masked text (at least its own occurrence). The same
    // text may stand in other values too, so the occurrences are counted: the masked text must
    // hold fewer. It is counted between the masks, as the text on either side of a mask is
    // the string's own and must not join into a new occurrence.
    const QString masked = TfrmData::maskConnectionString(text);
    const QStringList unmasked = masked.split(QStringLiteral("*****"));
    for (const auto& [key, value] : parsed.items()) {
        if (!isPasswordKey(key) || value.isEmpty() || value.count(u'*') == value.size())
            continue;
        // How the value stands in the string: as it reads, or quoted with its quote doubled.
        bool hidden = false;
        bool written = false;
        for (const QString& form : writtenForms(value)) {
            const qsizetype inText = text.count(form);
            if (inText == 0)
                continue;
            written = true;
            hidden = hidden || occurrences(unmasked, form) < inText;
        }
        if (written && !hidden) {
            std::fprintf(stderr, "fuzz: masked: %s\n", masked.toUtf8().constData());
            fuzz::require(false, "a password shows in the masked string");
        }
    }
    return 0;
}
