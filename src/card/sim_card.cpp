/*
 * Simulates a contactless card by holding its raw memory bytes and enforcing the card's own rules
 * on them. A card comes from factory defaults or from a dump, whose size alone picks the type and
 * whose UID check bytes must match. On Classic cards, every read and write decodes the trailer of
 * the block's sector through the Mifare helpers and obeys its access conditions. On Ultralight
 * cards, the lock bytes at offsets 10-11 decide which pages may still change. unit and setUnit
 * bypass every rule, and load and save move the bytes to and from a file.
 */
#include "card/sim_card.h"

#include <QFile>
#include <QSaveFile>

using Mifare::Key;

namespace {

// fromDump picks the card type from the dump size alone, so these three sizes are the only dumps
// accepted.
constexpr int kClassic1KSize = 1024;
constexpr int kClassic4KSize = 4096;
constexpr int kUltralightSize = 64;

QByteArray factoryTrailer() { return QByteArray::fromHex("FFFFFFFFFFFFFF078069FFFFFFFFFFFF"); }

// XOR of every byte, used as the BCC check byte of a UID; an empty array gives 0.
char xorOf(const QByteArray &bytes)
{
    char x = 0;
    for (char c : bytes)
        x = static_cast<char>(x ^ c);
    return x;
}

}  // namespace

QString SimCard::typeName(Type type)
{
    switch (type) {
    case Type::Classic1K:
        return QStringLiteral("MIFARE Classic 1K");
    case Type::Classic4K:
        return QStringLiteral("MIFARE Classic 4K");
    case Type::Ultralight:
        return QStringLiteral("MIFARE Ultralight");
    }
    return {};
}

QByteArray SimCard::randomUid(Type type, RandomSource &random)
{
    QByteArray uid;
    if (type == Type::Ultralight) {
        uid.append(char(0x04));
        for (int i = 0; i < 6; ++i)
            uid.append(char(random.below(256)));
        return uid;
    }
    uid.append(char(1 + random.below(0x87)));
    for (int i = 0; i < 3; ++i)
        uid.append(char(random.below(256)));
    return uid;
}

SimCard SimCard::factoryNew(Type type, const QByteArray &uid)
{
    if (type == Type::Ultralight) {
        QByteArray mem(kUltralightSize, '\0');
        // A UID shorter than 7 bytes is padded with zeros and a longer one is cut to 7, so the
        // fixed indexes below are always in range.
        const QByteArray u = uid.leftJustified(7, '\0', true);
        mem[0] = u[0];
        mem[1] = u[1];
        mem[2] = u[2];
        mem[3] = static_cast<char>(0x88 ^ xorOf(u.left(3)));  // the cascade tag takes part in BCC0
        mem.replace(4, 4, u.mid(3, 4));
        // BCC1 covers UID bytes 3-6, which sit at offsets 4-7 on page 1.
        mem[8] = xorOf(u.mid(3, 4));
        mem[9] = 0x48;
        return SimCard(type, mem);
    }
    const bool big = type == Type::Classic4K;
    QByteArray mem(big ? kClassic4KSize : kClassic1KSize, '\0');
    // Classic block 0 holds the 4 UID bytes at offsets 0-3 and their BCC at offset 4.
    const QByteArray u = uid.leftJustified(4, '\0', true);
    mem.replace(0, 4, u);
    mem[4] = xorOf(u);
    mem[5] = big ? 0x18 : 0x08;  // SAK
    mem[6] = big ? 0x02 : 0x04;  // ATQA, low byte first
    mem[7] = 0x00;
    SimCard card(type, mem);
    // trailerOf finds the last block of each sector, including the 16-block sectors of a 4K card,
    // so every sector gets the factory trailer.
    for (int s = 0; s < card.sectorCount(); ++s)
        card.setUnit(Mifare::trailerOf(s), factoryTrailer());
    return card;
}

Result<SimCard> SimCard::fromDump(const QByteArray &dump)
{
    Type type;
    // Apart from the BCC check below, the content is taken as it is; a dump with broken trailers
    // still loads, and those sectors then refuse authentication.
    switch (dump.size()) {
    case kClassic1KSize:
        type = Type::Classic1K;
        break;
    case kClassic4KSize:
        type = Type::Classic4K;
        break;
    case kUltralightSize:
        type = Type::Ultralight;
        break;
    default:
        return Outcome::failure(QStringLiteral("A card dump has 1024 or 4096 bytes (MIFARE Classic) or 64 bytes "
                                               "(MIFARE Ultralight); this one has %1.")
                                    .arg(dump.size()));
    }
    bool bccOk;
    // The same BCC rules that factoryNew writes, so a card built there passes this check when it
    // is saved and reloaded.
    if (type == Type::Ultralight)
        bccOk = static_cast<char>(0x88 ^ xorOf(dump.left(3))) == dump.at(3) && xorOf(dump.mid(4, 4)) == dump.at(8);
    else
        bccOk = xorOf(dump.left(4)) == dump.at(4);
    if (!bccOk)
        return Outcome::failure(QStringLiteral("The card dump is damaged: the check byte (BCC) of its serial number "
                                               "does not match."));
    return SimCard(type, dump);
}

Result<SimCard> SimCard::load(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return Outcome::failure(QStringLiteral("Cannot read the card dump %1: %2").arg(path, f.errorString()));
    Result<SimCard> card = fromDump(f.readAll());
    // The path is put in front of the fromDump message so the user knows which file is damaged.
    if (!card)
        return Outcome::failure(path + QStringLiteral(": ") + card.failure().literal);
    return card;
}

Outcome SimCard::save(const QString &path) const
{
    QSaveFile f(path);
    // Short-circuits: commit runs only after the open succeeded and every byte was written.
    if (!f.open(QIODevice::WriteOnly) || f.write(m_mem) != m_mem.size() || !f.commit())
        return Outcome::failure(QStringLiteral("Cannot write the card dump %1: %2").arg(path, f.errorString()));
    return Outcome::success();
}

QByteArray SimCard::uid() const
{
    // Skips BCC0 at offset 3, so the 7 UID bytes are joined from offsets 0-2 and 4-7.
    if (m_type == Type::Ultralight)
        return m_mem.left(3) + m_mem.mid(4, 4);
    return m_mem.left(4);
}

quint16 SimCard::tagType() const
{
    switch (m_type) {
    case Type::Classic1K:
        return 0x0004;
    case Type::Classic4K:
        return 0x0002;
    case Type::Ultralight:
        return 0x0044;
    }
    return 0;
}

int SimCard::sectorCount() const
{
    switch (m_type) {
    case Type::Classic1K:
        return 16;
    case Type::Classic4K:
        return 40;
    case Type::Ultralight:
        return 0;
    }
    return 0;
}

// 1024/16 = 64 blocks, 4096/16 = 256 blocks, 64/4 = 16 pages.
int SimCard::unitCount() const { return static_cast<int>(m_mem.size()) / unitSize(); }

void SimCard::setUnit(int n, const QByteArray &data)
{
    // An index out of range is ignored without notice; data of another length is padded with zeros
    // or cut to one unit.
    if (n < 0 || n >= unitCount())
        return;
    m_mem.replace(n * unitSize(), unitSize(), data.leftJustified(unitSize(), '\0', true));
}

bool SimCard::authenticate(int sector, Key which, const QByteArray &key) const
{
    // A key of any length but 6 bytes never matches.
    if (!isClassic() || sector < 0 || sector >= sectorCount() || key.size() != 6)
        return false;
    const QByteArray trailer = unit(Mifare::trailerOf(sector));
    if (!Mifare::decodeAccess(trailer))
        return false;
    // Key A occupies trailer bytes 0-5 and key B bytes 10-15.
    return (which == Key::A ? trailer.left(6) : trailer.mid(10, 6)) == key;
}

std::optional<QByteArray> SimCard::readBlock(int block, Key authKey) const
{
    if (!isClassic() || block < 0 || block >= unitCount())
        return std::nullopt;
    // Every block, trailer included, is governed by the trailer of its own sector.
    const QByteArray trailer = unit(Mifare::trailerOf(Mifare::sectorOfBlock(block)));
    const auto access = Mifare::decodeAccess(trailer);
    if (!access)
        return std::nullopt;
    const int t = (*access)[3];
    // Under these conditions, authentication with key B still succeeds, but every later read or
    // write is refused.
    if (authKey == Key::B && Mifare::keyBReadable(t))
        return std::nullopt;
    if (Mifare::isTrailer(block)) {
        // The card never reveals key A; bytes 6-9 (the access bytes and the byte after them) are
        // returned as stored.
        QByteArray out(6, '\0');
        out += trailer.mid(6, 4);
        out += Mifare::mayReadKeyB(t, authKey) ? trailer.mid(10, 6) : QByteArray(6, '\0');
        return out;
    }
    // accessGroupOf maps the block to its condition; in a big sector, five blocks share one group.
    if (!Mifare::mayReadData((*access)[Mifare::accessGroupOf(block)], authKey))
        return std::nullopt;
    return unit(block);
}

bool SimCard::writeBlock(int block, Key authKey, const QByteArray &data)
{
    // Block 0 (the manufacturer block) is never writable, and data must be exactly 16 bytes.
    if (!isClassic() || block <= 0 || block >= unitCount() || data.size() != 16)
        return false;
    const int trailerBlock = Mifare::trailerOf(Mifare::sectorOfBlock(block));
    const QByteArray trailer = unit(trailerBlock);
    const auto access = Mifare::decodeAccess(trailer);
    if (!access)
        return false;
    const int t = (*access)[3];
    if (authKey == Key::B && Mifare::keyBReadable(t))
        return false;
    if (block != trailerBlock) {
        if (!Mifare::mayWriteData((*access)[Mifare::accessGroupOf(block)], authKey))
            return false;
        setUnit(block, data);
        return true;
    }
    // A trailer write changes only the parts this key may write; the rest stays as it was.
    const bool keyA = Mifare::mayWriteKeyA(t, authKey);
    const bool bits = Mifare::mayWriteAccessBits(t, authKey);
    const bool keyB = Mifare::mayWriteKeyB(t, authKey);
    // No writable part means the whole write is refused rather than silently ignored.
    if (!keyA && !bits && !keyB)
        return false;
    if (bits && !Mifare::decodeAccess(data))
        return false;  // would block the sector for good
    // Starts from the current trailer, so parts this key may not write keep their old bytes.
    QByteArray next = trailer;
    if (keyA)
        next.replace(0, 6, data.left(6));
    if (bits)
        next.replace(6, 4, data.mid(6, 4));
    if (keyB)
        next.replace(10, 6, data.mid(10, 6));
    setUnit(block, next);
    return true;
}

// The page must be 0-15; e.g. page 14 returns pages 14, 15, 0, 1.
std::optional<QByteArray> SimCard::readPages(int page) const
{
    if (isClassic() || page < 0 || page >= unitCount())
        return std::nullopt;
    QByteArray out;
    for (int i = 0; i < 4; ++i)
        out += unit((page + i) % unitCount());
    return out;
}

// The lock bits live at offsets 10-11 (bytes 2-3 of page 2). Bit 3 of lock0 covers page 3, bits
// 4-7 cover pages 4-7, and lock1 bits 0-7 cover pages 8-15. Pages 0-2 always report unlocked here;
// writePage treats them separately.
bool SimCard::pageLocked(int page) const
{
    const auto lock0 = static_cast<quint8>(m_mem.at(10));
    const auto lock1 = static_cast<quint8>(m_mem.at(11));
    if (page == 3)
        return lock0 & 0x08;
    if (page >= 4 && page <= 7)
        return lock0 & (1 << page);
    if (page >= 8 && page <= 15)
        return lock1 & (1 << (page - 8));
    return false;
}

bool SimCard::writePage(int page, const QByteArray &data)
{
    // Pages 0 and 1 are refused, and data must be exactly 4 bytes.
    if (isClassic() || page < 2 || page >= unitCount() || data.size() != 4)
        return false;
    if (page == 2) {
        const auto lock0 = static_cast<quint8>(m_mem.at(10));
        const auto lock1 = static_cast<quint8>(m_mem.at(11));
        // Block-locking bits freeze the lock bits they cover.
        quint8 frozen0 = 0, frozen1 = 0;
        if (lock0 & 0x01)
            frozen0 |= 0x08;
        if (lock0 & 0x02) {
            frozen0 |= 0xF0;
            frozen1 |= 0x03;
        }
        if (lock0 & 0x04)
            frozen1 |= 0xFC;
        // OR means lock bits can only be set; frozen bits drop out of the new value. E.g. lock0 =
        // 0x02 freezes 0xF0, so writing 0xFF gives 0x02 | 0x0F = 0x0F. Bytes 0-1 of the data are
        // ignored.
        m_mem[10] = static_cast<char>(lock0 | (static_cast<quint8>(data.at(2)) & ~frozen0));
        m_mem[11] = static_cast<char>(lock1 | (static_cast<quint8>(data.at(3)) & ~frozen1));
        return true;
    }
    if (pageLocked(page))
        return false;
    if (page == 3) {
        // The one-time page is ORed with the data, so a bit once set stays set.
        QByteArray otp = unit(3);
        for (int i = 0; i < 4; ++i)
            otp[i] = static_cast<char>(otp.at(i) | data.at(i));
        setUnit(3, otp);
        return true;
    }
    setUnit(page, data);
    return true;
}
