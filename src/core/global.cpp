/*
 * Loads the per-workstation settings from an INI file when the configuration object is built and
 * writes them back when it ends, unless leaveFileUnwritten was called. The key list
 * TGLOBAL_SETTINGS is expanded once to read and once to write, so both passes cover the same keys;
 * the database password and the manual's window place sit in sections of their own. A failed save
 * is reported once per instance and otherwise left silent.
 */
#include "core/global.h"
#include "platform/apppaths.h"
#include "platform/text/inifile.h"
#include "platform/errorreport.h"
#include "platform/filewrite.h"

#include <QDir>
#include <stdexcept>

TGlobal* Global = nullptr;

const char* TGlobal::defaultDbPassword() { return "q8w3e6r1t5y2"; }

// Delegates, so both constructors read the file as the object is built.
TGlobal::TGlobal() : TGlobal(AppPaths::iniFile()) {}

TGlobal::TGlobal(const QString& iniPath) : path_(iniPath) { LoadSettings(); }

TGlobal::~TGlobal()
{
    // Skipped once leaveFileUnwritten has been called.
    if (saveOnExit_)
        SaveSettings();
}

void TGlobal::LoadSettings()
{
    IniFile ini(path_);
    const QString s = QStringLiteral("judge");
// A key absent from the file takes its default from the list.
#define TGLOBAL_LOAD(key, def) key = ini.readString(s, QStringLiteral(#key), QStringLiteral(def));
    TGLOBAL_SETTINGS(TGLOBAL_LOAD)
#undef TGLOBAL_LOAD
    dbPassword = ini.readString(QStringLiteral("Database"), QStringLiteral("Password"),
                                QString::fromLatin1(defaultDbPassword()));
    // Empty when the manual has never been placed.
    manualPlace = ini.readString(QStringLiteral("Manual"), QStringLiteral("Place"), QString());
}

void TGlobal::SaveSettings()
{
    IniFile ini(path_);
    const QString s = QStringLiteral("Judge");
    // The file keeps its own order; a new file gets the load order, with the
    // company phone written before the address.
#define TGLOBAL_SAVE(key, def)                                       \
    if (QStringLiteral(#key) == QLatin1String("strgsdz"))            \
        ini.writeString(s, QStringLiteral("strgsdh"), strgsdh);      \
    else if (QStringLiteral(#key) == QLatin1String("strgsdh"))       \
        ini.writeString(s, QStringLiteral("strgsdz"), strgsdz);      \
    else                                                             \
        ini.writeString(s, QStringLiteral(#key), key);
    // At the strgsdz slot strgsdh is written and at the strgsdh slot strgsdz, so the phone key
    // comes first in a new file while each key still gets its own value.
    TGLOBAL_SETTINGS(TGLOBAL_SAVE)
#undef TGLOBAL_SAVE
    if (!manualPlace.isEmpty())
        ini.writeString(QStringLiteral("Manual"), QStringLiteral("Place"), manualPlace);
    try {
        ini.save();
    } catch (const FileWrite::Error& e) {
        // Told once: a full disk would otherwise bring a box at every
        // login, window and exit that writes the settings.
        if (saveFailureTold_)
            return;
        // Set before the report, so every later failure of this instance returns silently.
        saveFailureTold_ = true;
        ErrorReport::show(std::runtime_error(
            QStringLiteral("设置文件没有保存：%1\n文件：%2\n原来的设置文件没有改动，这次改动的设置没有写进去。")
                .arg(e.reason(), QDir::toNativeSeparators(path_))
                .toStdString()));
    }
}
