/*
 * Block arithmetic and access rules of a MIFARE Classic 4K card: sectors 0-31 hold 4 blocks each,
 * and sectors 32-39 hold 16 each from block 128 on. decodeAccess and encodeAccess turn a trailer's
 * three access bytes into one three-bit condition per access group, C1 as bit 2, and back again.
 * The may functions answer, for a condition and a key, what the sector allows.
 */
#include "card/mifare.h"

namespace Mifare {

// Example: block 54 lies in sector 13, and block 143 (128 + 15) is the trailer of sector 32.
int sectorOfBlock(int block) { return block < 128 ? block / 4 : 32 + (block - 128) / 16; }
int firstBlockOf(int sector) { return sector < 32 ? sector * 4 : 128 + (sector - 32) * 16; }
int blocksIn(int sector) { return sector < 32 ? 4 : 16; }
int trailerOf(int sector) { return firstBlockOf(sector) + blocksIn(sector) - 1; }
bool isTrailer(int block) { return block == trailerOf(sectorOfBlock(block)); }

int accessGroupOf(int block)
{
    const int sector = sectorOfBlock(block);
    const int offset = block - firstBlockOf(sector);
    if (isTrailer(block))
        return 3;
    // Large sectors share one condition per five data blocks: offsets 0-4 are group 0, 5-9 group 1
    // and 10-14 group 2.
    return sector < 32 ? offset : offset / 5;
}

std::optional<AccessConditions> decodeAccess(const QByteArray &trailer)
{
    // Bytes 6-8 carry each bit twice, plain and inverted; any mismatch gives no result.
    if (trailer.size() < 9)
        return std::nullopt;
    const auto b6 = static_cast<quint8>(trailer.at(6));
    const auto b7 = static_cast<quint8>(trailer.at(7));
    const auto b8 = static_cast<quint8>(trailer.at(8));
    const int c1 = b7 >> 4, c2 = b8 & 0x0F, c3 = b8 >> 4;
    const int nc1 = b6 & 0x0F, nc2 = b6 >> 4, nc3 = b7 & 0x0F;
    if ((c1 ^ nc1) != 0x0F || (c2 ^ nc2) != 0x0F || (c3 ^ nc3) != 0x0F)
        return std::nullopt;
    AccessConditions out{};
    for (int g = 0; g < 4; ++g)
        out[g] = (((c1 >> g) & 1) << 2) | (((c2 >> g) & 1) << 1) | ((c3 >> g) & 1);
    return out;
}

QByteArray encodeAccess(const AccessConditions &c)
{
    int c1 = 0, c2 = 0, c3 = 0;
    for (int g = 0; g < 4; ++g) {
        c1 |= ((c[g] >> 2) & 1) << g;
        c2 |= ((c[g] >> 1) & 1) << g;
        c3 |= (c[g] & 1) << g;
    }
    QByteArray out(3, '\0');
    // Byte 6 holds inverted C2 and C1, byte 7 C1 and inverted C3, and byte 8 C3 and C2. A trailer
    // group of 001 with the rest 000 gives FF 07 80 again.
    out[0] = static_cast<char>(((~c2 & 0x0F) << 4) | (~c1 & 0x0F));
    out[1] = static_cast<char>((c1 << 4) | (~c3 & 0x0F));
    out[2] = static_cast<char>((c3 << 4) | c2);
    return out;
}

// The trailer conditions under which key B can be read, and then only with key A (mayReadKeyB).
bool keyBReadable(int t) { return t == 0b000 || t == 0b010 || t == 0b001; }

bool mayReadData(int c, Key k)
{
    switch (c) {
    case 0b000: case 0b010: case 0b100: case 0b110: case 0b001:
        return true;
    // Conditions 011 and 101 allow reads with key B only; 111 allows them with neither key.
    case 0b011: case 0b101:
        return k == Key::B;
    default:
        return false;
    }
}

bool mayWriteData(int c, Key k)
{
    switch (c) {
    case 0b000:
        return true;
    case 0b100: case 0b110: case 0b011:
        return k == Key::B;
    default:
        return false;
    }
}

bool mayWriteKeyA(int t, Key k)
{
    switch (t) {
    case 0b000: case 0b001:
        return k == Key::A;
    case 0b100: case 0b011:
        return k == Key::B;
    default:
        return false;
    }
}

bool mayWriteAccessBits(int t, Key k)
{
    switch (t) {
    case 0b001:
        return k == Key::A;
    case 0b011: case 0b101:
        return k == Key::B;
    default:
        return false;
    }
}

bool mayReadKeyB(int t, Key k) { return keyBReadable(t) && k == Key::A; }

// Key B can be written under the same conditions, and with the same key, as key A.
bool mayWriteKeyB(int t, Key k) { return mayWriteKeyA(t, k); }

}  // namespace Mifare
