#pragma once
// The files a program killed at each step of its work leaves behind. While
// a FileCuts lives, every change the database engine makes to a file
// (a write, a file cut shorter, a file removed) is followed by a picture of
// the watched files as they then stand on the disk: what a program killed
// right after that change, by a signal or a cut at its next write, leaves.
// The engine writes straight to the file (no buffer of its own in the
// process), so the disk holds every change it has made at that moment.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <cstring>
#include <sqlite3.h>

class FileCuts {
public:
    using Files = QMap<QString, QByteArray>;  // file name: its bytes

    // Watches the files of `folder` whose names are listed; a picture holds
    // those that exist.
    FileCuts(const QString& folder, const QStringList& names) : folder_(folder), names_(names)
    {
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "filecuts";
        vfs_.szOsFile = int(sizeof(CutFile)) + real_->szOsFile;
        vfs_.pAppData = this;
        vfs_.xOpen = &FileCuts::open;
        vfs_.xDelete = &FileCuts::remove;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FileCuts()
    {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(real_, 1);
    }
    FileCuts(const FileCuts&) = delete;
    FileCuts& operator=(const FileCuts&) = delete;

    // The pictures, one per change, in order.
    const QList<Files>& moments() const { return moments_; }

private:
    struct CutFile {
        sqlite3_file base;
        FileCuts* cuts;
        sqlite3_file* real;  // lies right after this struct
    };

    static FileCuts* of(sqlite3_vfs* vfs) { return static_cast<FileCuts*>(vfs->pAppData); }
    static CutFile* of(sqlite3_file* f) { return reinterpret_cast<CutFile*>(f); }

    void picture()
    {
        Files files;
        for (const QString& name : names_) {
            QFile f(QDir(folder_).filePath(name));
            if (f.open(QIODevice::ReadOnly))
                files.insert(name, f.readAll());
        }
        moments_ << files;
    }

    static int open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags)
    {
        FileCuts* cuts = of(vfs);
        CutFile* f = of(file);
        f->cuts = cuts;
        f->real = reinterpret_cast<sqlite3_file*>(f + 1);
        f->base.pMethods = nullptr;
        const int rc = cuts->real_->xOpen(cuts->real_, name, f->real, flags, outFlags);
        if (f->real->pMethods) {
            cuts->methods_ = *f->real->pMethods;
            cuts->methods_.xClose = &FileCuts::close;
            cuts->methods_.xWrite = &FileCuts::write;
            cuts->methods_.xTruncate = &FileCuts::truncate;
            // The rest are the engine's own, on the file within.
            cuts->methods_.xRead = [](sqlite3_file* x, void* p, int n, sqlite3_int64 o) {
                return of(x)->real->pMethods->xRead(of(x)->real, p, n, o);
            };
            cuts->methods_.xSync = [](sqlite3_file* x, int flags) { return of(x)->real->pMethods->xSync(of(x)->real, flags); };
            cuts->methods_.xFileSize = [](sqlite3_file* x, sqlite3_int64* size) {
                return of(x)->real->pMethods->xFileSize(of(x)->real, size);
            };
            cuts->methods_.xLock = [](sqlite3_file* x, int l) { return of(x)->real->pMethods->xLock(of(x)->real, l); };
            cuts->methods_.xUnlock = [](sqlite3_file* x, int l) { return of(x)->real->pMethods->xUnlock(of(x)->real, l); };
            cuts->methods_.xCheckReservedLock = [](sqlite3_file* x, int* out) {
                return of(x)->real->pMethods->xCheckReservedLock(of(x)->real, out);
            };
            cuts->methods_.xFileControl = [](sqlite3_file* x, int op, void* arg) {
                return of(x)->real->pMethods->xFileControl(of(x)->real, op, arg);
            };
            cuts->methods_.xSectorSize = [](sqlite3_file* x) { return of(x)->real->pMethods->xSectorSize(of(x)->real); };
            cuts->methods_.xDeviceCharacteristics = [](sqlite3_file* x) {
                return of(x)->real->pMethods->xDeviceCharacteristics(of(x)->real);
            };
            if (cuts->methods_.iVersion >= 2) {
                cuts->methods_.xShmMap = [](sqlite3_file* x, int pg, int sz, int ext, void volatile** p) {
                    return of(x)->real->pMethods->xShmMap(of(x)->real, pg, sz, ext, p);
                };
                cuts->methods_.xShmLock = [](sqlite3_file* x, int o, int n, int fl) {
                    return of(x)->real->pMethods->xShmLock(of(x)->real, o, n, fl);
                };
                cuts->methods_.xShmBarrier = [](sqlite3_file* x) { of(x)->real->pMethods->xShmBarrier(of(x)->real); };
                cuts->methods_.xShmUnmap = [](sqlite3_file* x, int del) {
                    return of(x)->real->pMethods->xShmUnmap(of(x)->real, del);
                };
            }
            if (cuts->methods_.iVersion >= 3) {
                cuts->methods_.xFetch = [](sqlite3_file* x, sqlite3_int64 o, int n, void** p) {
                    return of(x)->real->pMethods->xFetch(of(x)->real, o, n, p);
                };
                cuts->methods_.xUnfetch = [](sqlite3_file* x, sqlite3_int64 o, void* p) {
                    return of(x)->real->pMethods->xUnfetch(of(x)->real, o, p);
                };
            }
            f->base.pMethods = &cuts->methods_;
        }
        return rc;
    }
    static int close(sqlite3_file* x)
    {
        const int rc = of(x)->real->pMethods->xClose(of(x)->real);
        x->pMethods = nullptr;
        return rc;
    }
    static int write(sqlite3_file* x, const void* p, int n, sqlite3_int64 o)
    {
        const int rc = of(x)->real->pMethods->xWrite(of(x)->real, p, n, o);
        of(x)->cuts->picture();
        return rc;
    }
    static int truncate(sqlite3_file* x, sqlite3_int64 size)
    {
        const int rc = of(x)->real->pMethods->xTruncate(of(x)->real, size);
        of(x)->cuts->picture();
        return rc;
    }
    static int remove(sqlite3_vfs* vfs, const char* name, int syncDir)
    {
        FileCuts* cuts = of(vfs);
        const int rc = cuts->real_->xDelete(cuts->real_, name, syncDir);
        cuts->picture();
        return rc;
    }

    QString folder_;
    QStringList names_;
    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
    sqlite3_io_methods methods_{};
    QList<Files> moments_;
};
