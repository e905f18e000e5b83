#pragma once
#include <QByteArray>
#include <QString>
#include <stdexcept>

// Files the program writes whole or not at all: the settings file, the copy
// of the database at exit, the copy a restore stages. The new contents go
// into a file beside the target first (its name with ".part"), every write,
// the flush and the close checked and the data on the disk, and only then
// does that file take the target's place, in one rename. Whatever fails on
// the way, the file beside it is removed and the target stays as it was.
namespace FileWrite {

// A write that did not happen, said in Chinese: what could not be written
// and why ("磁盘已满（或文件已到磁盘能存的最大大小），文件写不下。").
class Error : public std::runtime_error {
public:
    Error(const QString& reason, const QString& file)
        : std::runtime_error(reason.toStdString()), reason_(reason), file_(file) {}
    const QString& reason() const { return reason_; }
    const QString& file() const { return file_; }

private:
    QString reason_;
    QString file_;
};

// The name the new contents are written under before they take path's place.
QString partName(const QString& path);

// Replaces path by bytes.
void replace(const QString& path, const QByteArray& bytes);
// Replaces to by a copy of the file from.
void copy(const QString& from, const QString& to);

// The reason, in Chinese, for a failed call on a file that set errnum.
QString reasonOf(int errnum);

} // namespace FileWrite
