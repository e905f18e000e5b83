/*
 * Keeps an INI file as a list of Line records, one for each line of text. reload parses those
 * records, and readString and writeString search them by section and key. writeString changes only
 * memory, so save must follow to write each record's text back, joined with CRLF and encoded as
 * GBK.
 */
#include "platform/text/inifile.h"
#include "platform/text/gbk.h"
#include "platform/filewrite.h"

#include <QFile>

IniFile::IniFile(const QString& path) : path_(path) { reload(); }

void IniFile::reload()
{
    lines_.clear();
    QFile f(path_);
    // If the file cannot be opened, the list stays empty, so every read returns its default and a
    // later save creates the file.
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QString all = Gbk::toUnicode(f.readAll());
    for (QString t : all.split(QLatin1Char('\n'))) {
        // Splitting on '\n' and dropping a trailing '\r' reads both LF and CRLF files.
        if (t.endsWith(QLatin1Char('\r')))
            t.chop(1);
        Line l;
        l.text = t;
        const QString s = t.trimmed();
        if (s.startsWith(QLatin1Char('[')) && s.contains(QLatin1Char(']'))) {
            l.isSection = true;
            // The name runs to the first ']' and is trimmed, so "[ Main ] ; note" names the
            // section "Main".
            l.section = s.mid(1, s.indexOf(QLatin1Char(']')) - 1).trimmed();
        } else if (!s.startsWith(QLatin1Char(';')) && s.contains(QLatin1Char('='))) {
            // The key ends at the first '=', so "a=b=c" gives key "a" and value "b=c". The value
            // keeps its spaces until readString trims it.
            const int eq = t.indexOf(QLatin1Char('='));
            l.isKey = true;
            l.key = t.left(eq).trimmed();
            l.value = t.mid(eq + 1);
        }
        lines_.push_back(l);
    }
    // Trailing blank lines are dropped so that repeated saves don't collect them.
    while (!lines_.empty() && lines_.back().text.trimmed().isEmpty())
        lines_.pop_back();
}

int IniFile::findSection(const QString& section) const
{
    // If a section name appears twice, only the first one is read or written.
    for (int i = 0; i < int(lines_.size()); ++i)
        if (lines_[i].isSection && lines_[i].section.compare(section, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const
{
    int i = findSection(section);
    if (i < 0)
        return def;
    for (++i; i < int(lines_.size()) && !lines_[i].isSection; ++i)
        if (lines_[i].isKey && lines_[i].key.compare(key, Qt::CaseInsensitive) == 0) {
            QString v = lines_[i].value.trimmed();
            // A quoted value loses its quotes, so that a value written by hand in
            // quotes reads as the same text.
            if (v.size() >= 2 && ((v.startsWith('"') && v.endsWith('"')) || (v.startsWith('\'') && v.endsWith('\''))))
                v = v.mid(1, v.size() - 2);
            return v;
        }
    return def;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    int i = findSection(section);
    if (i < 0) {
        if (!lines_.empty() && !lines_.back().text.trimmed().isEmpty()) {
            Line blank;
            lines_.push_back(blank);
        }
        Line h;
        h.isSection = true;
        h.section = section;
        h.text = QStringLiteral("[%1]").arg(section);
        lines_.push_back(h);
        i = int(lines_.size()) - 1;
    }
    int lastKey = i;
    for (int j = i + 1; j < int(lines_.size()) && !lines_[j].isSection; ++j) {
        if (lines_[j].isKey && lines_[j].key.compare(key, Qt::CaseInsensitive) == 0) {
            lines_[j].value = value;
            // A changed line is rewritten as key=value, so any spaces around the '=' on that line
            // are lost.
            lines_[j].text = lines_[j].key + QLatin1Char('=') + value;
            return;
        }
        if (!lines_[j].text.trimmed().isEmpty())
            lastKey = j;
    }
    Line l;
    l.isKey = true;
    l.key = key;
    l.value = value;
    l.text = key + QLatin1Char('=') + value;
    lines_.insert(lines_.begin() + lastKey + 1, l);
}

void IniFile::save() const
{
    QString all;
    for (const Line& l : lines_) {
        all += l.text;
        all += QLatin1String("\r\n");
    }
    FileWrite::replace(path_, Gbk::fromUnicode(all));
}
