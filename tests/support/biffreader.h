/*
 * Walks the file as a flat run of records, each a type word, a length word and that many body
 * bytes, all little-endian. Every record is kept in order, and a few are also decoded: FORMAT
 * records (0x001E) into formats, the code page (0x0042), and label, integer and number cells into
 * cells. Callers then query cells with has, at and maxRow.
 */
#pragma once
#include "platform/text/gbk.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

// Reads back the Excel 2.x worksheets the program writes (FreeXL reads only
// the later, compound-file workbooks): every record in order, the formats
// and the cells by (row, column), labels decoded from GBK.
struct BiffSheet {
    enum CellType { Label = 0x0004, Integer = 0x0002, Number = 0x0003 };
    struct Cell {
        int type = 0;
        QString text;      // Label
        double value = 0;  // Integer and Number
        quint8 attr[3] = {0, 0, 0};
    };
    struct Record {
        quint16 type;
        QByteArray body;
    };

    QByteArray bytes;
    std::vector<Record> records;
    QStringList formats;
    std::map<std::pair<int, int>, Cell> cells;
    bool ok = false;  // every record whole, the last one EOF
    int codePage = 0;

    bool has(int row, int col) const { return cells.count({row, col}) > 0; }
    const Cell& at(int row, int col) const
    {
        // A missing cell comes back as this shared default (type 0, empty text, value 0), so
        // callers can read it without calling has first.
        static const Cell none;
        auto it = cells.find({row, col});
        return it == cells.end() ? none : it->second;
    }
    int maxRow() const
    {
        // Stays -1 when the sheet holds no cells.
        int m = -1;
        for (const auto& [k, c] : cells)
            m = std::max(m, k.first);
        return m;
    }

    static BiffSheet read(const QString& path)
    {
        BiffSheet s;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return s;
        s.bytes = f.readAll();
        const QByteArray& b = s.bytes;
        auto word = [&](int at) { return quint16(quint8(b[at]) | (quint8(b[at + 1]) << 8)); };
        int p = 0;
        while (p + 4 <= b.size()) {
            const quint16 type = word(p), len = word(p + 2);
            // A record running past the end of the file stops reading here, keeping the records
            // before it and leaving ok false.
            if (p + 4 + len > b.size())
                return s;
            const QByteArray body = b.mid(p + 4, len);
            s.records.push_back({type, body});
            auto bw = [&](int at) { return quint16(quint8(body[at]) | (quint8(body[at + 1]) << 8)); };
            // The format text is a length byte followed by that many Latin-1 bytes.
            if (type == 0x001E && len >= 1) {
                s.formats << QString::fromLatin1(body.mid(1, quint8(body[0])));
            } else if (type == 0x0042 && len == 2) {
                s.codePage = bw(0);
            } else if ((type == Label || type == Integer || type == Number) && len >= 7) {
                Cell c;
                c.type = type;
                std::memcpy(c.attr, body.constData() + 4, 3);
                if (type == Label)
                    c.text = Gbk::toUnicode(body.mid(8, quint8(body[7])));
                else if (type == Integer)
                    c.value = bw(7);
                else
                    std::memcpy(&c.value, body.constData() + 7, 8);
                // A later cell at the same row and column replaces the earlier one.
                s.cells[{bw(0), bw(2)}] = c;
            }
            p += 4 + len;
        }
        s.ok = p == b.size() && !s.records.empty() && s.records.back().type == 0x000A;
        return s;
    }
};
