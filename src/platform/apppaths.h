#pragma once
#include <QString>

// The program folder: the folder of the executable, or the one a test set.
namespace AppPaths {
QString programDir();                 // with a trailing '/'
void setProgramDir(const QString& dir);
QString programFile();                // full path of the executable
void setProgramFile(const QString& file);
QString iniFile();                    // the executable's path with ".ini"
QString databaseFile();               // programDir() + "dat/djdb.mdb"
QString reportDir();                  // programDir() + "report/"
}
