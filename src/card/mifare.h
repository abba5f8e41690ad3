#pragma once

#include <QByteArray>
#include <array>
#include <optional>

// MIFARE Classic memory layout and sector-trailer access conditions, as the NXP datasheets
// (MF1S50 / MF1S70) define them.
namespace Mifare {

// Sectors 0-31 hold 4 blocks each, sectors 32-39 (4K cards only) hold 16.
int sectorOfBlock(int block);
int firstBlockOf(int sector);
int blocksIn(int sector);
int trailerOf(int sector);
bool isTrailer(int block);
// Which access group (0-2 data, 3 trailer) governs a block; big sectors share one group
// between five blocks.
int accessGroupOf(int block);

// The access condition of each group as the number C1C2C3 (C1 the high bit, 0-7); group 3 is the
// sector trailer. Bytes 6-8 of a trailer carry every bit twice, once inverted; nullopt when the
// copies disagree (a card refuses such a trailer, and a sector holding one is blocked for good).
using AccessConditions = std::array<int, 4>;
std::optional<AccessConditions> decodeAccess(const QByteArray &trailer);
// The three access bytes for the given conditions.
QByteArray encodeAccess(const AccessConditions &c);

enum class Key { A, B };

// With these trailer conditions key B is readable, so the card refuses every access after an
// authentication with key B.
bool keyBReadable(int trailerCondition);
bool mayReadData(int condition, Key key);
bool mayWriteData(int condition, Key key);
bool mayWriteKeyA(int trailerCondition, Key key);
bool mayWriteAccessBits(int trailerCondition, Key key);
bool mayReadKeyB(int trailerCondition, Key key);
bool mayWriteKeyB(int trailerCondition, Key key);

}  // namespace Mifare
