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
// The program's own temporary folder for working files (camera snapshots,
// pictures being prepared), made on first use, with a trailing '/'. The
// program folder may not be writable once installed; this one always is.
// It is removed with everything in it when the application object ends.
QString tempDir();
// Removes the temporary folder now; the next tempDir() makes a new one.
void removeTempDir();
}
