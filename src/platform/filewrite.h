#pragma once
#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <stdexcept>

// Every file the program writes is written here, whole or not at all: the
// exports and downloads, the report designs, the PDFs and pictures of a
// report, the working pictures of the goods, the settings file, the
// backups and the copy at exit, the copy a restore stages. The new contents
// are written, every write checked, their size checked against what was
// written and the data synced to the disk, before they take the target's
// place, in one rename (a file that replaces another) or one link (a new
// file). Whatever fails on the way, what was written goes and the target
// stays as it was, byte for byte.
//
// Where the file system has them, the new contents go into an unnamed file
// in the target's folder, which takes a name only once it is whole: a
// write cut off (the program killed) leaves nothing in the folder.
// Elsewhere, and for SQLite's copy of a database (make), which needs a
// name, they go into a hidden file beside the target (partsLeft), made
// under a name no file had, so that a write touches no file but its
// target whatever the names in the folder; its name is no longer than the
// folder takes, whatever the target's length. Such a file is noted, before
// it is made, in the program's own notes (a folder beside the database),
// and the note goes once the file took the target's place or was removed.
// A note whose write is no longer running is of a write cut off: the next
// write into that folder, and the start (clearLeftovers), removes the file
// it names, when that is still the file the writer made. A clerk's file is
// never in the notes, whatever its name.
//
// A target that is a symbolic link (or a chain of them) is the file the
// link stands for: that file is written, and the link stays a link; a
// link to no file makes the file it names.
//
// No file is replaced unasked: a write says what becomes of a file already
// at its target (Existing). A file the clerk named is written with Replace
// only after the clerk said 是 to the question about it; otherwise with
// Keep, and then a file found there (made meanwhile) stays and the write
// fails.
namespace FileWrite {

enum class Existing {
    Replace,  // the program's own files, and a file the clerk agreed to replace
    Keep,     // a new file: one found at the target stays, and the write fails
};

// A write or read that did not happen, said in Chinese: why
// ("磁盘已满（或文件已到磁盘能存的最大大小），文件写不下。", also what())
// and the file.
class Error : public std::runtime_error {
public:
    Error(const QString& reason, const QString& file);
    const QString& reason() const { return reason_; }
    const QString& file() const { return file_; }
    // The reason and, on a line beneath, "文件：" and the file.
    QString message() const;

private:
    QString reason_;
    QString file_;
};

// The hidden files named after path's name (cut to fit), ".part-" and six
// letters or digits, and the journals SQLite keeps beside such names: the
// names of the files the writer makes beside path, and of those an earlier
// version of it left when it was cut off. By name alone, so for the
// program's own files in its own folder only (a restore's copies beside the
// database), never for a folder of the clerk's.
QStringList partsLeft(const QString& path);

// Removes what writes into folder that were cut off left there: the files
// the notes name whose writes no longer run, each only while it is still
// the file the writer made (the same file, or an empty one where the write
// was cut off before it noted which), and their notes. Every write into a
// folder does it first; nothing else in the folder is touched.
void clearLeftovers(const QString& folder);
// The same for every folder the notes name (the start): a note of a folder
// that is not there now (a USB stick taken out) stays for a later start.
void clearLeftovers();

// 0 when folder takes a new file, else why not (an errnum for reasonOf),
// asked of the folder itself by a file made there that leaves nothing (an
// unnamed one, or a noted one removed at once).
int folderRefusalOf(const QString& folder);

// A file being written, in pieces. Nothing is at the target until commit();
// a writer left without it removes what it wrote.
class Writer {
public:
    // Throws Error when the file beside the target cannot be made, or when
    // existing is Keep and a file is already there.
    Writer(const QString& path, Existing existing);
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    void write(const char* data, qint64 size);
    void write(const QByteArray& bytes) { write(bytes.constData(), bytes.size()); }
    // Writes what is held, checks the size and syncs: all that commit()
    // does before the file takes its place. Files that change together are
    // each finished first, then each committed. Throws Error.
    void finish();
    // Finishes and puts the file in place; throws Error.
    void commit();
    const QString& path() const;

private:
    struct State;
    std::unique_ptr<State> s_;
};

// A Writer as a device, for Qt's own writers (the PDF writer, the picture
// writers), which take a device and do not all say when a write fails: the
// device keeps the first failure, and commit() throws it.
class Device : public QIODevice {
public:
    Device(const QString& path, Existing existing);  // opened for writing; throws Error
    ~Device() override;
    // Throw the first failure of a write, else finish (Writer::finish) and
    // put the file in place.
    void finish();
    void commit();

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override;

private:
    Writer writer_;
    std::unique_ptr<Error> failed_;
};

// Writes path whole with bytes.
void write(const QString& path, const QByteArray& bytes, Existing existing);
// Replaces path by bytes (the program's own files).
void replace(const QString& path, const QByteArray& bytes);
// Replaces to by a copy of the file from (the program's own files).
void copy(const QString& from, const QString& to);
// For a writer that makes a file by its own means (SQLite's copy of a
// database, which checks each of its writes): fill writes the file it is
// given, beside path (made empty, with no journal beside it), and throws on
// failure; then it is synced and put in place as above. What fill throws
// goes on to the caller, the file beside removed.
void make(const QString& path, Existing existing, const std::function<void(const QString& part)>& fill);

// A file read whole; throws Error with the reason when it cannot be.
QByteArray readWhole(const QString& path);

// The reason, in Chinese, for a failed call on a file that set errnum. The
// one place that says why a file could not be read or written.
QString reasonOf(int errnum);

} // namespace FileWrite
