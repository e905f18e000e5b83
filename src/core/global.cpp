#include "core/global.h"
#include "platform/apppaths.h"
#include "platform/text/inifile.h"
#include "platform/errorreport.h"

#include <QCoreApplication>

TGlobal* Global = nullptr;

const char* TGlobal::defaultDbPassword() { return "q8w3e6r1t5y2"; }

TGlobal::TGlobal() : TGlobal(AppPaths::iniFile()) {}

TGlobal::TGlobal(const QString& iniPath) : path_(iniPath) { LoadSettings(); }

TGlobal::~TGlobal()
{
    if (!saveOnExit_)
        return;
    try {
        SaveSettings();
    } catch (const std::exception& e) {
        if (QCoreApplication::instance())
            ErrorReport::show(e);
    }
}

void TGlobal::LoadSettings()
{
    IniFile ini(path_);
    const QString s = QStringLiteral("judge");
#define TGLOBAL_LOAD(key, def) key = ini.readString(s, QStringLiteral(#key), QStringLiteral(def));
    TGLOBAL_SETTINGS(TGLOBAL_LOAD)
#undef TGLOBAL_LOAD
    dbPassword = ini.readString(QStringLiteral("Database"), QStringLiteral("Password"),
                                QString::fromLatin1(defaultDbPassword()));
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
    TGLOBAL_SETTINGS(TGLOBAL_SAVE)
#undef TGLOBAL_SAVE
    ini.save();
}
