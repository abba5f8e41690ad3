#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "card/mifare.h"
#include "core/clock.h"
#include "core/outcome.h"

// One simulated contactless card: its whole memory exactly as a raw dump holds it (blocks in
// order, both keys inside the trailers), with the rules the card itself enforces. Selection,
// loaded keys and the authenticated sector belong to the encoder (SimEncoder).
class SimCard {
public:
    enum class Type { Classic1K, Classic4K, Ultralight };

    // A card as it leaves the factory: transport keys FFFFFFFFFFFF and access bytes FF078069 in
    // every trailer, empty data. `uid` has 4 bytes for Classic, 7 for Ultralight.
    static SimCard factoryNew(Type type, const QByteArray &uid);
    // A serial number as a card of that type might carry: 4 bytes for Classic (never starting with
    // 0x00 or the cascade tag 0x88), 7 for Ultralight (NXP's maker byte 0x04 first).
    static QByteArray randomUid(Type type, RandomSource &random);
    // A raw dump: 1024 or 4096 bytes (Classic 1K / 4K), 64 bytes (Ultralight). A dump of another
    // size, or one whose UID check bytes do not match, is refused.
    static Result<SimCard> fromDump(const QByteArray &dump);
    static Result<SimCard> load(const QString &path);
    // Written through a temporary file, so a failed save leaves the old dump whole.
    Outcome save(const QString &path) const;

    QByteArray dump() const { return m_mem; }
    Type type() const { return m_type; }
    bool isClassic() const { return m_type != Type::Ultralight; }
    static QString typeName(Type type);
    QByteArray uid() const;
    // What the card answers to a request: 0x0004 Classic 1K, 0x0002 Classic 4K, 0x0044 Ultralight.
    quint16 tagType() const;
    int sectorCount() const;
    // Blocks of 16 bytes (Classic) or pages of 4 bytes (Ultralight).
    int unitCount() const;
    int unitSize() const { return isClassic() ? 16 : 4; }
    // Raw access that ignores every rule, for tools and tests.
    QByteArray unit(int n) const { return m_mem.mid(n * unitSize(), unitSize()); }
    void setUnit(int n, const QByteArray &data);

    // --- MIFARE Classic ---------------------------------------------------------------------
    // Whether `key` (6 bytes) opens `sector` as key A or B. A sector whose trailer carries
    // malformed access bits opens for nobody.
    bool authenticate(int sector, Mifare::Key which, const QByteArray &key) const;
    // A block of the authenticated sector, as the card returns it: key A always reads as zeros,
    // key B only where the access conditions let it be read. nullopt when access is refused.
    std::optional<QByteArray> readBlock(int block, Mifare::Key authKey) const;
    // Writes 16 bytes. A trailer takes only the parts the access conditions let this key write;
    // new access bits that fail the inverted-copy check are refused, as is block 0.
    bool writeBlock(int block, Mifare::Key authKey, const QByteArray &data);

    // --- MIFARE Ultralight ------------------------------------------------------------------
    // Four pages from `page` on, wrapping after page 15 as the chip does.
    std::optional<QByteArray> readPages(int page) const;
    // Pages 0-1 are fixed; the lock bytes of page 2 and the one-time page 3 only gain bits; a
    // locked page refuses the write.
    bool writePage(int page, const QByteArray &data);

private:
    SimCard(Type type, QByteArray mem) : m_type(type), m_mem(std::move(mem)) {}
    bool pageLocked(int page) const;

    Type m_type;
    QByteArray m_mem;
};
