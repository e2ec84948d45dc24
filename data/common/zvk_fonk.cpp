/*
 * Implements the shared helpers mostly by forwarding to the platform layer: processes, the shell,
 * dialogs, locale formats and the registry. The two private conversions carry typed values through
 * the text form used for scrambled INI entries. fnk_IniValue writes textOfKind's output through
 * the scrambler and reads it back with valueOfKind, while unscrambled values use the INI file's
 * own typed readers and writers. The locale and registry routines compare before writing or skip
 * keys that fail, rather than stopping.
 */
#include "data/common/zvk_fonk.h"

#include "data/common/zvk_guvenlik.h"
#include "platform/Error.h"
#include "platform/ini/IniFile.h"
#include "platform/locale/FormatFloat.h"
#include "platform/locale/Locale.h"
#include "platform/process/Process.h"
#include "platform/registry/Registry.h"

#include <QFileInfo>
#include <QtDebug>

namespace {

namespace loc = platform::locale;

// Scrambled INI values carry the text of their kind.
QString textOfKind(const QVariant& value, int kind) {
    // Booleans become "1" or "0" and floats use the process number format, which matches the
    // parsers in valueOfKind.
    switch (kind) {
    case ikInteger:
        return QString::number(value.toInt());
    case ikBoolean:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case ikFloat:
        return loc::floatToStr(value.toDouble());
    default:
        return value.toString();
    }
}

QVariant valueOfKind(const QString& text, int kind, const QVariant& defaultValue) {
    switch (kind) {
    case ikInteger:
    // A boolean is read as an integer: "1" or "2" gives true and "0" gives false, while "yes" or a
    // blank falls back to the default.
    case ikBoolean: {
        bool ok = false;
        const int v = text.trimmed().toInt(&ok);
        if (!ok)
            return defaultValue;
        return kind == ikInteger ? QVariant(v) : QVariant(v != 0);
    }
    case ikFloat: {
        double v = 0.0;
        // The text is parsed with the process format, the counterpart of floatToStr; a text that
        // cannot be parsed gives the default.
        return loc::tryStrToFloat(text, v) ? QVariant(v) : defaultValue;
    }
    default:
        return text;
    }
}

} // namespace

QString fnk_FormatMoney(double amount) {
    return loc::formatFloat(QStringLiteral("###,###,##0.00"), amount);
}

QString fnk_MonthName(int month) {
    static const char* const names[] = {"OCAK",   "ŞUBAT",   "MART",  "NİSAN", "MAYIS", "HAZİRAN",
                                        "TEMMUZ", "AĞUSTOS", "EYLÜL", "EKİM",  "KASIM", "ARALIK"};
    // Month 0 or 13 gives "-".
    if (month < 1 || month > 12)
        return QStringLiteral("-");
    // The names contain Turkish letters, so their bytes are read as UTF-8, not Latin-1.
    return QString::fromUtf8(names[month - 1]);
}

bool fnk_IsProcessRunning(const QString& name) {
    return platform::process::isRunning(name);
}

int fnk_KillProcess(const QString& name) {
    const auto result = platform::process::terminateProcesses(name);
    // The result is 0 when nothing matched, and also 0 when the last selected process could not be
    // ended, even if earlier ones were.
    return result.matched > 0 && result.lastSucceeded ? 1 : 0;
}

int fnk_ShellOpen(const QString& fileName, const QString& parameters, const QString& folder) {
    return platform::process::shellOpen(fileName, parameters, folder);
}

bool fnk_SetTurkishLocale() {
    // The process formats are applied every time, apart from the registry comparison, so the
    // return value reflects only the regional values.
    loc::applyTurkishFormats(loc::formatSettings());

    constexpr int tr = loc::kTurkishLocaleId;
    bool changed = false;
    auto put = [&changed](const char* name, const char* value) {
        const QString text = QString::fromLatin1(value);
        // A value that is already equal is not rewritten and does not count as a change.
        if (loc::userRegionalValue(tr, QString::fromLatin1(name)) == text)
            return;
        loc::setUserRegionalValue(tr, QString::fromLatin1(name), text);
        changed = true;
    };
    put(loc::kShortDate, "dd.MM.yyyy");
    put(loc::kDecimal, ",");
    put(loc::kThousand, ".");
    put(loc::kMonDecimalSep, ",");
    put(loc::kMonThousandSep, ".");
    put(loc::kCurrency, "3");
    put(loc::kNegCurr, "8");
    // The platform then tells every top-level window that the settings changed; the regional
    // values here are ours alone, so there is no one to tell.
    return changed;
}

void fnk_SetBrowserEmulation(const QString& exePath) {
    const QString exeName = QFileInfo(exePath).fileName();
    // A path ending in a separator has no file name, and then nothing is written.
    if (exeName.isEmpty())
        return;
    using platform::registry::Registry;
    using platform::registry::RootKey;
    const struct {
        RootKey root;
        const char* path;
    } targets[] = {
        {RootKey::LocalMachine, "SOFTWARE\\Wow6432Node\\Microsoft\\Internet "
                                "Explorer\\MAIN\\FeatureControl\\FEATURE_BROWSER_EMULATION"},
        {RootKey::CurrentUser,
         "SOFTWARE\\Microsoft\\Internet Explorer\\MAIN\\FeatureControl\\FEATURE_BROWSER_EMULATION"},
    };
    for (const auto& t : targets) {
        // Each target is tried on its own, so a failure on the local-machine key does not stop the
        // current-user write.
        try {
            Registry reg(t.root);
            if (!reg.openKey(QString::fromLatin1(t.path), true))
                continue;
            reg.writeInteger(exeName, 11000); // Internet Explorer 11 mode
        } catch (const std::exception&) {
            // Skipped, as a key that cannot be opened.
        }
    }
}

int fnk_AskDialog(const QString& message, platform::dialogs::DialogType dialogType,
                  const QStringList& captions) {
    return platform::dialogs::ask(message, dialogType, captions, QStringLiteral("Sorvanta"));
}

bool evetMi(const QString& soru, platform::dialogs::DialogType dialogType, const QString& baslik) {
    const QStringList& captions = platform::dialogs::kEvetHayir;
    // With no title, the call goes through fnk_AskDialog to get the default caption; in both cases
    // only mrYes counts as consent.
    const int cevap = baslik.isEmpty() ? fnk_AskDialog(soru, dialogType, captions)
                                       : platform::dialogs::ask(soru, dialogType, captions, baslik);
    return cevap == platform::dialogs::mrYes;
}

QVariant fnk_IniValue(const QString& fileName, const QString& section, const QString& key,
                      const QVariant& value, int kind, bool read, bool scramble) {
    platform::ini::IniFile ini(fileName);
    // The key is taken from the installation settings on every call.
    const quint16 scramblerKey = scrambleKey().key;
    // An unknown kind neither reads nor writes; it only warns and returns the passed value.
    if (kind < ikString || kind > ikFloat) {
        qWarning("fnk_IniValue: unknown kind %d", kind);
        return value;
    }

    if (read) {
        if (scramble) {
            // A missing key returns the default at once. An empty text would unscramble
            // successfully to an empty string, and a string read would then return "" instead of
            // the default.
            if (!ini.valueExists(section, key))
                return value;
            QString text;
            // A stored text that is not scrambler output, such as one edited by hand, also gives
            // the default.
            if (!scrambleTryDecode(ini.readString(section, key), scramblerKey, text))
                return value;
            return valueOfKind(text, kind, value);
        }
        switch (kind) {
        case ikInteger:
            // Plain reads pass the default to the INI file's typed readers, which return it when
            // the key is missing.
            return ini.readInteger(section, key, value.toInt());
        case ikBoolean:
            return ini.readBool(section, key, value.toBool());
        case ikFloat:
            return ini.readFloat(section, key, value.toDouble());
        default:
            return ini.readString(section, key, value.toString());
        }
    }

    if (scramble) {
        // The scrambled text is always written as a string; the kind only shapes the text inside
        // it.
        ini.writeString(section, key, fnk_ScrambleEncode(textOfKind(value, kind), scramblerKey));
        return value;
    }
    switch (kind) {
    case ikInteger:
        ini.writeInteger(section, key, value.toInt());
        break;
    case ikBoolean:
        ini.writeBool(section, key, value.toBool());
        break;
    case ikFloat:
        ini.writeFloat(section, key, value.toDouble());
        break;
    default:
        ini.writeString(section, key, value.toString());
        break;
    }
    // A write returns the value it was given, unchanged.
    return value;
}
