/*
 * Pulls one named stream out of a compound file, the container an .xls workbook is stored in.
 * Reader first checks the header and gathers the FAT, from the header's slots and then the DIFAT
 * chain, since every later chain walk needs fat_ and sectorSize_. It then reads the whole
 * directory into dir_, searches the root storage's children for the earliest of the given names,
 * and returns that stream's bytes. A stream smaller than the header's cutoff comes from the mini
 * stream that the root entry holds; any larger one comes straight from the file's sectors. Every
 * failure along the way yields nullopt.
 */
#include "platform/xls/compoundfile.h"

#include <algorithm>
#include <vector>

namespace {

// EndOfChain ends a sector chain in the FAT or mini FAT; NoEntry is an absent sibling link in a
// directory entry.
constexpr quint32 EndOfChain = 0xFFFFFFFE;
constexpr quint32 NoEntry = 0xFFFFFFFF;
// Fields read from an entry sit at fixed offsets: 64 name length, 66 type, 68 and 72 siblings, 76
// child, 116 start sector, 120 size.
constexpr int EntrySize = 128;

// The file's bytes with bounds-checked little-endian reads; every read past
// the end sets the failure flag and yields 0, so a damaged file is noticed
// once at the end of a step instead of at each read.
class Bytes {
public:
    explicit Bytes(const QByteArray& b) : b_(b) {}
    quint32 u8(qint64 at) const { return has(at, 1) ? byte(at) : fail(); }
    quint32 u16(qint64 at) const { return has(at, 2) ? quint32(byte(at) | (byte(at + 1) << 8)) : fail(); }
    // The range is checked before the two halves are read, so a word that is cut short by the end
    // of the file fails as a whole.
    quint32 u32(qint64 at) const { return has(at, 4) ? u16(at) | (u16(at + 2) << 16) : fail(); }
    bool has(qint64 at, qint64 n) const { return at >= 0 && n >= 0 && at + n <= b_.size(); }
    bool failed() const { return failed_; }
    const QByteArray& all() const { return b_; }

private:
    quint32 byte(qint64 at) const { return quint8(b_[at]); }
    quint32 fail() const
    {
        failed_ = true;
        return 0;
    }
    const QByteArray& b_;
    // It is mutable so that the const reads can still record a failure.
    mutable bool failed_ = false;
};

class Reader {
public:
    explicit Reader(const QByteArray& file) : f_(file) {}

    std::optional<QByteArray> stream(const QStringList& names)
    {
        if (!readHeader() || !readFat())
            return std::nullopt;
        // Size -1 takes the directory's whole chain, so dir_ holds every entry.
        const auto dir = fileChain(f_.u32(0x30), -1);
        if (!dir || dir->size() < EntrySize)
            return std::nullopt;
        dir_ = *dir;
        const Bytes d(dir_);
        if (d.u8(66) != 5)  // the first entry is the root storage
            return std::nullopt;
        const auto entry = findChild(d.u32(76), names);
        if (!entry)
            return std::nullopt;
        const qint64 at = qint64(*entry) * EntrySize;
        if (d.u8(at + 66) != 2)  // a stream, not a storage
            return std::nullopt;
        const quint32 start = d.u32(at + 116);
        // Version 3 files keep only the low half of the size.
        const qint64 size = version_ == 3 ? d.u32(at + 120) : qint64(d.u32(at + 120)) | (qint64(d.u32(at + 124)) << 32);
        if (d.failed() || size > f_.all().size())
            return std::nullopt;
        if (size < miniCutoff_)
            return miniStream(start, size);
        return fileChain(start, size);
    }

private:
    bool readHeader()
    {
        if (!f_.has(0, 512) || f_.all().left(8) != QByteArray::fromHex("d0cf11e0a1b11ae1"))
            return false;
        version_ = int(f_.u16(0x1A));
        const quint32 shift = f_.u16(0x1E);
        if (f_.u16(0x1C) != 0xFFFE || !((version_ == 3 && shift == 9) || (version_ == 4 && shift == 12)) || f_.u16(0x20) != 6)
            return false;
        // A shift of 9 gives 512-byte sectors and a shift of 12 gives 4096-byte ones.
        sectorSize_ = qint64(1) << shift;
        miniCutoff_ = f_.u32(0x38);
        return true;
    }

    // The header takes the first sector's place, so with 512-byte sectors, sector 3 starts at
    // (3+1)*512 = 2048.
    qint64 sectorOffset(quint32 sector) const { return (qint64(sector) + 1) * sectorSize_; }

    // The FAT's sectors are listed by the header and the DIFAT chain.
    bool readFat()
    {
        const quint32 count = f_.u32(0x2C);
        // This is the most sectors the file can hold, with one more for a last sector that is cut
        // short; it bounds the FAT count and the DIFAT walk.
        const qint64 sectors = f_.all().size() / sectorSize_ + 1;
        if (count == 0 || count > sectors)
            return false;
        std::vector<quint32> fatSectors;
        for (int i = 0; i < 109 && fatSectors.size() < count; ++i)
            fatSectors.push_back(f_.u32(0x4C + 4 * i));
        quint32 difat = f_.u32(0x44);
        // The last word of each DIFAT sector links to the next one, so a 512-byte sector lists 127
        // FAT sectors.
        const qint64 perDifat = sectorSize_ / 4 - 1;
        // Because guard never exceeds the sector count, a DIFAT chain that loops ends as a
        // failure.
        for (qint64 guard = 0; fatSectors.size() < count; ++guard) {
            if (difat >= sectors || guard > sectors)
                return false;
            const qint64 at = sectorOffset(difat);
            for (qint64 i = 0; i < perDifat && fatSectors.size() < count; ++i)
                fatSectors.push_back(f_.u32(at + 4 * i));
            difat = f_.u32(at + 4 * perDifat);
        }
        fat_.reserve(size_t(count * (sectorSize_ / 4)));
        for (const quint32 s : fatSectors) {
            const qint64 at = sectorOffset(s);
            if (!f_.has(at, sectorSize_))
                return false;
            for (qint64 i = 0; i < sectorSize_ / 4; ++i)
                fat_.push_back(f_.u32(at + 4 * i));
        }
        // This catches any read of the counts or the DIFAT that ran past the end of the file.
        return !f_.failed();
    }

    std::optional<QByteArray> fileChain(quint32 start, qint64 size) const
    {
        return chainBytes(start, fat_, f_.all(), sectorSize_, sectorSize_, size);
    }

    // The bytes of a chain of sectors (of the file, or of the mini stream);
    // size -1 takes the whole chain. A chain that loops, leaves the table
    // or ends early fails.
    std::optional<QByteArray> chainBytes(quint32 start, const std::vector<quint32>& table, const QByteArray& from, qint64 base,
                                         qint64 unit, qint64 size) const
    {
        QByteArray out;
        std::vector<bool> seen(table.size(), false);
        quint32 s = start;
        while (s != EndOfChain && (size < 0 || out.size() < size)) {
            if (s >= table.size() || seen[s])
                return std::nullopt;
            seen[s] = true;
            // For the file, base skips the header just as sectorOffset does; the mini stream uses
            // base 0 and 64-byte units.
            const qint64 at = base + qint64(s) * unit;
            if (at < 0 || at >= from.size())
                return std::nullopt;
            out.append(from.constData() + at, qMin(unit, from.size() - at));  // a last sector may be cut short
            s = table[s];
        }
        if (size < 0)
            return out;
        if (out.size() < size)
            return std::nullopt;
        // The chain is a whole number of units, so the padding after the declared size is dropped.
        out.truncate(size);
        return out;
    }

    std::optional<QByteArray> miniStream(quint32 start, qint64 size)
    {
        if (size == 0)
            return QByteArray();
        const Bytes d(dir_);
        // The root entry's start and size give the container of the mini stream; only the low half
        // of its size is read.
        const auto container = fileChain(d.u32(116), d.u32(120));
        // With no mini FAT sectors counted at 0x40, a small stream whose size is not zero cannot
        // be read.
        const auto miniFatBytes = f_.u32(0x40) ? fileChain(f_.u32(0x3C), -1) : std::nullopt;
        if (!container || !miniFatBytes)
            return std::nullopt;
        std::vector<quint32> miniFat;
        const Bytes m(*miniFatBytes);
        for (qint64 i = 0; i + 4 <= miniFatBytes->size(); i += 4)
            miniFat.push_back(m.u32(i));
        return chainBytes(start, miniFat, *container, 0, 64, size);
    }

    // The root storage's children form a tree through their left and right
    // siblings; a link out of the directory or back to a visited entry fails.
    std::optional<quint32> findChild(quint32 first, const QStringList& names) const
    {
        const Bytes d(dir_);
        const quint32 entries = quint32(dir_.size() / EntrySize);
        std::vector<bool> seen(entries, false);
        std::vector<quint32> todo{first};
        // The name's index is kept so that names earlier in the list win.
        std::vector<std::pair<int, quint32>> hits;  // (which name, entry)
        while (!todo.empty()) {
            const quint32 e = todo.back();
            todo.pop_back();
            if (e == NoEntry)
                continue;
            if (e >= entries || seen[e])
                return std::nullopt;
            seen[e] = true;
            const qint64 at = qint64(e) * EntrySize;
            // The length is counted in bytes of UTF-16, including the closing null; "Workbook"
            // takes 18 bytes, so 18/2 - 1 = 8 characters.
            const int nameBytes = int(d.u16(at + 64));
            if (nameBytes >= 2 && nameBytes <= 64) {
                const QString name = QString::fromUtf16(reinterpret_cast<const char16_t*>(dir_.constData() + at), nameBytes / 2 - 1);
                for (int i = 0; i < names.size(); ++i)
                    if (name.compare(names[i], Qt::CaseInsensitive) == 0)
                        hits.push_back({i, e});
            }
            // Only the sibling links are followed, not the child link at 76, so the search covers
            // the root's direct children alone.
            todo.push_back(d.u32(at + 68));
            todo.push_back(d.u32(at + 72));
        }
        if (hits.empty())
            return std::nullopt;
        // Pairs compare by name index first, so the first listed name found wins, and a tie goes
        // to the lower entry number.
        return std::min_element(hits.begin(), hits.end())->second;
    }

    const Bytes f_;
    int version_ = 3;
    qint64 sectorSize_ = 512;
    quint32 miniCutoff_ = 4096;
    std::vector<quint32> fat_;
    QByteArray dir_;
};

} // namespace

std::optional<QByteArray> CompoundFile::rootStream(const QByteArray& file, const QStringList& names)
{
    return Reader(file).stream(names);
}
