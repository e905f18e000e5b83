#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <cstring>
#include <vector>

// Builds small Excel 97 workbooks (BIFF8 records in a compound file) cell by
// cell, for the cases the fixtures saved by spreadsheet programs do not
// hold: boolean cells, damaged streams, streams in the regular sectors.
class BiffBook {
public:
    // A sheet's cells are added to the sheet added last.
    BiffBook& sheet(const QString& name)
    {
        sheets_.push_back({name, {}, 0, 0});
        return *this;
    }
    BiffBook& text(int row, int col, const QString& s)
    {
        int index = int(strings_.indexOf(s));
        if (index < 0) {
            index = int(strings_.size());
            strings_ << s;
        }
        QByteArray b = cellHead(row, col);
        appendU32(b, quint32(index));
        return cell(row, col, 0x00FD, b);
    }
    BiffBook& number(int row, int col, double v)
    {
        QByteArray b = cellHead(row, col);
        b.append(reinterpret_cast<const char*>(&v), 8);
        return cell(row, col, 0x0203, b);
    }
    // A boolean cell, or with isError an error code (0x07 is #DIV/0!).
    BiffBook& boolean(int row, int col, bool v, bool isError = false, quint8 errorCode = 0x07)
    {
        QByteArray b = cellHead(row, col);
        b.append(char(isError ? errorCode : (v ? 1 : 0)));
        b.append(char(isError ? 1 : 0));
        return cell(row, col, 0x0205, b);
    }
    // Any record, as it stands, among the current sheet's cells.
    BiffBook& record(quint16 type, const QByteArray& body)
    {
        sheets_.back().records += recordBytes(type, body);
        return *this;
    }

    // The workbook stream: globals, then each sheet's substream.
    QByteArray workbookStream() const
    {
        QByteArray globals = recordBytes(0x0809, bof(0x0005));
        globals += recordBytes(0x0042, u16(1200));  // code page: UTF-16
        globals += recordBytes(0x003D, QByteArray(18, '\0'));  // WINDOW1
        for (int i = 0; i < 5; ++i)
            globals += recordBytes(0x0031, font());
        for (int i = 0; i < 16; ++i)
            globals += recordBytes(0x00E0, xf(i < 15));
        std::vector<int> offsetAt;
        for (const Sheet& s : sheets_) {
            offsetAt.push_back(int(globals.size()) + 4);
            QByteArray b(4, '\0');  // the offset, set below
            b.append(char(0));      // visible
            b.append(char(0));      // worksheet
            b.append(char(s.name.size()));
            b.append(char(1));  // UTF-16
            b.append(utf16(s.name));
            globals += recordBytes(0x0085, b);
        }
        QByteArray sst;
        appendU32(sst, quint32(strings_.size()));
        appendU32(sst, quint32(strings_.size()));
        for (const QString& s : strings_) {
            sst += u16(quint16(s.size()));
            sst.append(char(1));
            sst += utf16(s);
        }
        globals += recordBytes(0x00FC, sst);
        globals += recordBytes(0x000A, {});

        QByteArray stream = globals;
        for (size_t i = 0; i < sheets_.size(); ++i) {
            const quint32 at = quint32(stream.size());
            std::memcpy(stream.data() + offsetAt[i], &at, 4);
            const Sheet& s = sheets_[i];
            stream += recordBytes(0x0809, bof(0x0010));
            QByteArray dim;
            appendU32(dim, 0);
            appendU32(dim, quint32(s.rows));
            dim += u16(0) + u16(quint16(s.cols)) + u16(0);
            stream += recordBytes(0x0200, dim);
            stream += s.records;
            stream += recordBytes(0x000A, {});
        }
        return stream;
    }

    // The compound file holding the workbook stream (named "Workbook"):
    // 512-byte sectors, the stream in the mini stream when it is shorter
    // than 4096 bytes, as the format requires. A table of more than 109
    // sectors, as a file of megabytes has, is listed through DIFAT sectors.
    QByteArray file(quint32 minFatSectors = 1) const { return compoundFile(workbookStream(), minFatSectors); }

    static QByteArray compoundFile(const QByteArray& stream, quint32 minFatSectors = 1)
    {
        const quint32 End = 0xFFFFFFFE, Free = 0xFFFFFFFF, FatSector = 0xFFFFFFFD, DifatSector = 0xFFFFFFFC;
        const bool mini = stream.size() < 4096;
        auto sectorsFor = [](qsizetype bytes, int size) { return quint32((bytes + size - 1) / size); };
        const quint32 miniSectors = mini ? sectorsFor(stream.size(), 64) : 0;
        const quint32 containerSectors = mini ? sectorsFor(qsizetype(miniSectors) * 64, 512) : 0;
        const quint32 streamSectors = mini ? 0 : sectorsFor(stream.size(), 512);
        // Layout: FAT, DIFAT, directory, mini FAT, mini stream container, stream.
        const quint32 body = 1 + 1 + containerSectors + streamSectors;
        quint32 fatSectors = minFatSectors, difatSectors = 0;
        for (;; ++fatSectors) {
            difatSectors = fatSectors > 109 ? (fatSectors - 109 + 126) / 127 : 0;
            if (fatSectors * 128 >= fatSectors + difatSectors + body)
                break;
        }
        const quint32 dirSector = fatSectors + difatSectors, miniFatSector = dirSector + 1;
        const quint32 containerStart = miniFatSector + 1, streamStart = containerStart + containerSectors;
        const quint32 total = fatSectors + difatSectors + body;

        std::vector<quint32> fat(fatSectors * 128, Free);
        for (quint32 i = 0; i < fatSectors; ++i)
            fat[i] = FatSector;
        for (quint32 i = 0; i < difatSectors; ++i)
            fat[fatSectors + i] = DifatSector;
        fat[dirSector] = End;
        fat[miniFatSector] = End;
        auto chain = [&](quint32 start, quint32 count) {
            for (quint32 i = 0; i < count; ++i)
                fat[start + i] = i + 1 < count ? start + i + 1 : End;
        };
        chain(containerStart, containerSectors);
        chain(streamStart, streamSectors);
        std::vector<quint32> miniFat(128, Free);
        for (quint32 i = 0; i < miniSectors; ++i)
            miniFat[i] = i + 1 < miniSectors ? i + 1 : End;

        QByteArray header(512, '\0');
        auto put16 = [&](QByteArray& b, int at, quint16 v) { std::memcpy(b.data() + at, &v, 2); };
        auto put32 = [&](QByteArray& b, int at, quint32 v) { std::memcpy(b.data() + at, &v, 4); };
        header.replace(0, 8, QByteArray::fromHex("d0cf11e0a1b11ae1"));
        put16(header, 0x18, 0x003E);
        put16(header, 0x1A, 3);
        put16(header, 0x1C, 0xFFFE);
        put16(header, 0x1E, 9);
        put16(header, 0x20, 6);
        put32(header, 0x2C, fatSectors);
        put32(header, 0x30, dirSector);
        put32(header, 0x38, 4096);
        put32(header, 0x3C, miniFatSector);
        put32(header, 0x40, 1);
        put32(header, 0x44, difatSectors ? fatSectors : End);
        put32(header, 0x48, difatSectors);
        for (int i = 0; i < 109; ++i)
            put32(header, 0x4C + 4 * i, quint32(i) < fatSectors ? quint32(i) : Free);

        QByteArray dir(512, '\0');
        auto entry = [&](int i, const QString& name, quint8 type, quint32 child, quint32 start, quint32 size) {
            const int at = i * 128;
            const QByteArray n = utf16(name);
            dir.replace(at, int(n.size()), n);
            put16(dir, at + 64, quint16(n.size() + 2));
            dir[at + 66] = char(type);
            dir[at + 67] = char(1);  // black
            put32(dir, at + 68, Free);
            put32(dir, at + 72, Free);
            put32(dir, at + 76, child);
            put32(dir, at + 116, start);
            put32(dir, at + 120, size);
        };
        for (int i = 0; i < 4; ++i) {
            put32(dir, i * 128 + 68, Free);
            put32(dir, i * 128 + 72, Free);
            put32(dir, i * 128 + 76, Free);
        }
        entry(0, QStringLiteral("Root Entry"), 5, 1, mini ? containerStart : End, miniSectors * 64);
        entry(1, QStringLiteral("Workbook"), 2, Free, mini ? 0 : streamStart, quint32(stream.size()));

        QByteArray out = header;
        for (quint32 v : fat)
            appendU32(out, v);
        for (quint32 i = 0; i < difatSectors; ++i) {
            for (quint32 j = 0; j < 127; ++j) {
                const quint32 listed = 109 + i * 127 + j;
                appendU32(out, listed < fatSectors ? listed : Free);
            }
            appendU32(out, i + 1 < difatSectors ? fatSectors + i + 1 : End);
        }
        out += dir;
        for (quint32 v : miniFat)
            appendU32(out, v);
        QByteArray padded = stream;
        padded.append(QByteArray(qsizetype(mini ? containerSectors : streamSectors) * 512 - stream.size(), '\0'));
        out += padded;
        Q_ASSERT(out.size() == qsizetype(total + 1) * 512);
        return out;
    }

    bool save(const QString& path) const { return write(path, file()); }
    static bool write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }

private:
    struct Sheet {
        QString name;
        QByteArray records;
        int rows, cols;
    };

    BiffBook& cell(int row, int col, quint16 type, const QByteArray& body)
    {
        Sheet& s = sheets_.back();
        s.rows = qMax(s.rows, row + 1);
        s.cols = qMax(s.cols, col + 1);
        s.records += recordBytes(type, body);
        return *this;
    }
    static QByteArray cellHead(int row, int col) { return u16(quint16(row)) + u16(quint16(col)) + u16(15); }
    static QByteArray u16(quint16 v) { return QByteArray(reinterpret_cast<const char*>(&v), 2); }
    static void appendU32(QByteArray& b, quint32 v) { b.append(reinterpret_cast<const char*>(&v), 4); }
    static QByteArray utf16(const QString& s) { return QByteArray(reinterpret_cast<const char*>(s.utf16()), s.size() * 2); }
    static QByteArray recordBytes(quint16 type, const QByteArray& body) { return u16(type) + u16(quint16(body.size())) + body; }
    static QByteArray bof(quint16 kind)
    {
        QByteArray b = u16(0x0600) + u16(kind) + u16(0x0DBB) + u16(0x07CC);
        appendU32(b, 0);
        appendU32(b, 6);
        return b;
    }
    static QByteArray font()
    {
        QByteArray b = u16(200) + u16(0) + u16(0x7FFF) + u16(400) + u16(0);
        b.append(char(0)).append(char(0)).append(char(0)).append(char(0));
        b.append(char(5)).append(char(1));  // "Arial", UTF-16
        return b + utf16(QStringLiteral("Arial"));
    }
    static QByteArray xf(bool style)
    {
        QByteArray b = u16(0) + u16(0) + u16(style ? 0xFFF5 : 0x0001);
        b.append(QByteArray(14, '\0'));
        return b;
    }

    std::vector<Sheet> sheets_;
    QStringList strings_;
};
