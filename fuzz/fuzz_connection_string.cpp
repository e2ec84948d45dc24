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
    // grammar reads must be gone from the masked text (at least its own occurrence).
    const QString masked = TfrmData::maskConnectionString(text);
    QString withoutMasks = masked;
    withoutMasks.remove(QStringLiteral("*****"));
    for (const auto& [key, value] : parsed.items()) {
        // A value with doubled quotes does not stand in the text as it reads; its pieces are
        // too short to tell apart from the rest.
        const qsizetype inText = text.count(value);
        if (!isPasswordKey(key) || value.isEmpty() || value.count(u'*') == value.size() || inText == 0)
            continue;
        if (withoutMasks.count(value) >= inText) {
            std::fprintf(stderr, "fuzz: masked: %s\n", masked.toUtf8().constData());
            fuzz::require(false, "a password shows in the masked string");
        }
    }
    return 0;
}
