// The number reader behind the one reader of a typed amount (platform::locale::parseTurkishNumber,
// under readTypedAmount of the payment, account-card and movement forms) on any text. What it reads is a
// finite number; the text a form then shows for it ("###,###,##0.00#", the default amount format) reads
// again, and showing that once more gives the same text, so leaving the box twice changes
// nothing. Where the text has no thousands point it reads as the process's own StrToFloat reads
// it on a Turkish machine.

#include "fuzz/FuzzSupport.h"
#include "platform/locale/FormatFloat.h"
#include "platform/locale/Locale.h"
#include "platform/locale/TurkishNumber.h"

#include <cmath>

using platform::locale::formatFloat;
using platform::locale::parseTurkishNumber;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool setUp = (fuzz::turkishFormats(), true);
    (void)setUp;
    const QString text = fuzz::text(data, size);
    double value = 0.0;
    const bool read = parseTurkishNumber(text, value);

    if (!text.contains(QLatin1Char('.'))) {
        double other = 0.0;
        const bool otherRead = platform::locale::tryStrToFloat(text, other);
        fuzz::require(read == otherRead, "the amount reader and StrToFloat disagree on a text");
        if (read)
            fuzz::require(value == other, "the amount reader and StrToFloat read other numbers");
    }
    if (!read)
        return 0;
    fuzz::require(std::isfinite(value), "an amount read as infinite or not a number");

    const QString mask = QStringLiteral("###,###,##0.00#");
    const QString shown = formatFloat(mask, value);
    double back = 0.0;
    if (!parseTurkishNumber(shown, back)) {
        std::fprintf(stderr, "fuzz: shown: %s\n", shown.toUtf8().constData());
        fuzz::require(false, "the shown amount does not read again");
    }
    // The mask keeps three decimals at most, and the platform shows a double to 15 significant digits.
    if (std::fabs(back - value) > 0.0005 + std::fabs(value) * 1e-14) {
        std::fprintf(stderr, "fuzz: read %.17g, shown: %s\n", value, shown.toUtf8().constData());
        fuzz::require(false, "the shown amount is another amount");
    }
    fuzz::requireSame(shown, formatFloat(mask, back), "showing the amount again changes its text");
    return 0;
}
