#pragma once
#include <QString>
#include <QStringList>
#include <vector>

// An INI file in GBK. Section and key names compare without regard to case;
// a write keeps the other lines of the file as they were and replaces the
// file whole (a failed write, a full disk included, leaves the previous file
// untouched).
class IniFile {
public:
    explicit IniFile(const QString& path);

    QString readString(const QString& section, const QString& key, const QString& def) const;
    // Changes the value in memory; save() writes the file.
    void writeString(const QString& section, const QString& key, const QString& value);
    // Raises FileWrite::Error, naming the file and the reason, when it cannot.
    void save() const;
    void reload();
    const QString& path() const { return path_; }

private:
    struct Line {
        QString text;     // as read, for lines we keep unchanged
        QString section;  // section header name, when this line is one
        QString key, value;
        bool isKey = false, isSection = false;
    };
    int findSection(const QString& section) const;
    QString path_;
    std::vector<Line> lines_;
};
