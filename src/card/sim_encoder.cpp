/*
 * Simulates the encoder driver: every dc_ call first goes through begin, which logs the call,
 * counts it and applies scheduled faults, and guard, which checks the handle. Every call then
 * finishes through done, which records its status in the log. Protocol progress is kept in the
 * m_selected, m_fullySelected, m_level2 and m_authSector fields, and deselect resets all of them.
 * Reads and writes check that progress, then pass to the first card in the field, whose SimCard
 * rules decide. Keys loaded with dc_load_key_hex stay until dc_init or dc_exit.
 */
#include "card/sim_encoder.h"

using Mifare::Key;

namespace {

// An empty string counts as hex, so callers check the length first.
bool isHex(QStringView s)
{
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if (!((u >= '0' && u <= '9') || (u >= 'A' && u <= 'F') || (u >= 'a' && u <= 'f')))
            return false;
    }
    return true;
}

// Byte 0 becomes the lowest byte, e.g. 01 02 03 04 gives 0x04030201; fewer than 4 bytes leave the
// high bytes zero.
quint32 littleEndian(const QByteArray &b)
{
    quint32 v = 0;
    for (int i = 0; i < 4 && i < b.size(); ++i)
        v |= static_cast<quint32>(static_cast<quint8>(b.at(i))) << (8 * i);
    return v;
}

QString n(int v) { return QString::number(v); }

}  // namespace

QString SimEncoder::Call::toString() const
{
    return name + QLatin1Char('(') + args.join(QLatin1Char(',')) + QStringLiteral(")=") + QString::number(status);
}

QStringList SimEncoder::callNames() const
{
    QStringList out;
    for (const Call &c : m_calls)
        out << c.name;
    return out;
}

QStringList SimEncoder::callLog() const
{
    QStringList out;
    for (const Call &c : m_calls)
        out << c.toString();
    return out;
}

// A null card leaves the field empty.
void SimEncoder::placeCard(std::shared_ptr<SimCard> card)
{
    removeCards();
    if (card)
        m_field.append(std::move(card));
}

void SimEncoder::addCard(std::shared_ptr<SimCard> card)
{
    if (card)
        m_field.append(std::move(card));
    // With a second card in the field, request and selection answer Collision.
    deselect();
}

void SimEncoder::removeCards()
{
    m_field.clear();
    deselect();
}

// begin increments m_callCount before checking, so with 5 calls made, failCall(1) marks call 6,
// the next one.
void SimEncoder::failCall(int n) { m_failAt.insert(m_callCount + n); }

void SimEncoder::failCall(const QString &name, int occurrence)
{
    // As above, but counted per name: with 2 dc_read_hex calls so far, occurrence 1 marks the
    // third.
    m_failNamed[name].insert(m_nameCount.value(name) + occurrence);
}

// With 5 calls made, removeCardAfter(2) sets 7; calls 6 and 7 still see the card, and call 8 finds
// the field empty.
void SimEncoder::removeCardAfter(int calls) { m_removeAt = m_callCount + calls; }

void SimEncoder::clearFaults()
{
    m_failAt.clear();
    m_failNamed.clear();
    m_removeAt = -1;
}

void SimEncoder::deselect()
{
    m_selected = false;
    m_fullySelected = false;
    m_level2Done = false;
    m_level2Serial = 0;
    m_authSector = -1;
}

// The cards are removed before the call is logged and run, so the call past the limit already sees
// no card. The log entry is added before the fault is checked, so an injected failure still
// appears in the log.
bool SimEncoder::begin(const QString &name, QStringList args)
{
    ++m_callCount;
    const int nth = ++m_nameCount[name];
    if (m_removeAt >= 0 && m_callCount > m_removeAt) {
        removeCards();
        m_removeAt = -1;
    }
    m_calls.append({name, std::move(args), 0});
    bool fail = m_failAt.remove(m_callCount);
    if (auto it = m_failNamed.find(name); it != m_failNamed.end() && it->remove(nth))
        fail = true;
    return fail;
}

qint16 SimEncoder::done(qint16 status)
{
    // Needs a prior begin, as it writes the status into the last log entry.
    m_calls.last().status = status;
    return status;
}

// Handle 0 means closed, so no icdev matches before dc_init.
qint16 SimEncoder::guard(qint32 icdev) { return (m_handle > 0 && icdev == m_handle) ? Ok : BadHandle; }

qint16 SimEncoder::enter(const QString &name, QStringList args, qint32 icdev)
{
    if (begin(name, std::move(args)))
        return InjectedFault;
    return guard(icdev);
}

qint16 SimEncoder::oneCardInField() const
{
    if (m_field.isEmpty())
        return NoCard;
    return m_field.size() > 1 ? Collision : Ok;
}

qint32 SimEncoder::dc_init(qint16 port, qint32 baud)
{
    if (begin(QStringLiteral("dc_init"), {n(port), n(baud)}) || !m_plugged)
        return done(-1);
    // Opening an open encoder hands back the same connection, as the driver keeps the port.
    if (m_handle <= 0)
        m_handle = m_nextHandle++;
    // Opening drops any selection and every loaded key, even when the connection is reused.
    deselect();
    m_keys.clear();
    // The handle is cast to qint16 for the log status and returned as the result.
    return done(static_cast<qint16>(m_handle));
}

qint16 SimEncoder::dc_exit(qint32 icdev)
{
    if (const qint16 e = enter(QStringLiteral("dc_exit"), {}, icdev))
        return done(e);
    // After this, guard fails every call until dc_init opens again.
    m_handle = 0;
    deselect();
    m_keys.clear();
    return done(Ok);
}

qint16 SimEncoder::dc_reset(qint32 icdev, quint16 msec)
{
    if (const qint16 e = enter(QStringLiteral("dc_reset"), {n(msec)}, icdev))
        return done(e);
    deselect();  // the field goes off and on again
    return done(Ok);
}

qint16 SimEncoder::dc_beep(qint32 icdev, quint16 msec)
{
    if (const qint16 e = enter(QStringLiteral("dc_beep"), {n(msec)}, icdev))
        return done(e);
    m_beeps.append(msec);
    return done(Ok);
}

qint16 SimEncoder::dc_request(qint32 icdev, quint8 mode, quint16 &tagType)
{
    if (const qint16 e = enter(QStringLiteral("dc_request"), {n(mode)}, icdev))
        return done(e);
    // Only modes 0 and 1 are accepted.
    if (mode > 1)
        return done(BadArgument);
    // Deselects before looking for a card, so even a request that fails drops any authentication.
    deselect();
    if (const qint16 f = oneCardInField())
        return done(f);
    tagType = m_field.first()->tagType();
    return done(Ok);
}

qint16 SimEncoder::dc_card(qint32 icdev, quint8 mode, quint32 &snr)
{
    if (const qint16 e = enter(QStringLiteral("dc_card"), {n(mode)}, icdev))
        return done(e);
    if (mode > 1)
        return done(BadArgument);
    deselect();
    if (const qint16 f = oneCardInField())
        return done(f);
    const SimCard &card = *m_field.first();
    // A seven-byte serial answers the first cascade level with the cascade tag 0x88.
    snr = card.isClassic() ? littleEndian(card.uid()) : littleEndian(QByteArray(1, '\x88') + card.uid().left(3));
    // Both card types count as selected here; an Ultralight card still needs dc_anticoll2 and
    // dc_select2.
    m_selected = true;
    return done(Ok);
}

qint16 SimEncoder::dc_anticoll2(qint32 icdev, quint8 bcnt, quint32 &snr)
{
    if (const qint16 e = enter(QStringLiteral("dc_anticoll2"), {n(bcnt)}, icdev))
        return done(e);
    if (const qint16 f = oneCardInField())
        return done(f);
    const SimCard &card = *m_field.first();
    // Cascade level 2 exists only for 7-byte Ultralight UIDs, after dc_card.
    if (!m_selected || card.isClassic())
        return done(NotSelected);
    // The level-2 serial is UID bytes 3-6; dc_select2 must pass back exactly this value.
    m_level2Serial = littleEndian(card.uid().mid(3, 4));
    m_level2Done = true;
    snr = m_level2Serial;
    return done(Ok);
}

qint16 SimEncoder::dc_select2(qint32 icdev, quint32 snr, QByteArray &data)
{
    if (const qint16 e = enter(QStringLiteral("dc_select2"), {QString::number(snr)}, icdev))
        return done(e);
    if (const qint16 f = oneCardInField())
        return done(f);
    if (!m_level2Done || snr != m_level2Serial)
        return done(NotSelected);
    m_fullySelected = true;
    // Ultralight reads and writes need the m_fullySelected flag set just above.
    data = QByteArray(16, '\0');  // SAK 00: a card without the Classic command set
    return done(Ok);
}

qint16 SimEncoder::dc_load_key_hex(qint32 icdev, quint8 mode, int sector, const QString &keyHex)
{
    if (const qint16 e = enter(QStringLiteral("dc_load_key_hex"), {n(mode), n(sector), keyHex}, icdev))
        return done(e);
    // Accepts modes 0, 1, 2, 4, 5 and 6, sectors 0-39, and exactly 12 hex digits.
    if ((mode & 3) == 3 || mode > 6 || sector < 0 || sector > 39 || keyHex.size() != 12 || !isHex(keyHex))
        return done(BadArgument);
    // The key is stored under both mode and sector, so dc_authentication finds it only with the
    // same mode.
    m_keys.insert(mode << 8 | sector, QByteArray::fromHex(keyHex.toLatin1()));
    return done(Ok);
}

qint16 SimEncoder::dc_authentication(qint32 icdev, quint8 mode, int sector)
{
    if (const qint16 e = enter(QStringLiteral("dc_authentication"), {n(mode), n(sector)}, icdev))
        return done(e);
    const auto key = m_keys.constFind(mode << 8 | sector);
    if (key == m_keys.cend())
        return done(BadArgument);
    if (const qint16 f = oneCardInField())
        return done(f);
    const SimCard &card = *m_field.first();
    if (!m_selected || !card.isClassic())
        return done(NotSelected);
    // Bit 2 of the mode picks key B; modes 4-6 load and use key B.
    const Key which = (mode & 4) ? Key::B : Key::A;
    if (!card.authenticate(sector, which, *key)) {
        deselect();  // a card that fails authentication falls back to idle
        return done(AuthFailed);
    }
    // Only one sector is open at a time; authenticating another replaces it.
    m_authSector = sector;
    m_authKey = which;
    return done(Ok);
}

qint16 SimEncoder::dc_read_hex(qint32 icdev, int block, QString &data)
{
    if (const qint16 e = enter(QStringLiteral("dc_read_hex"), {n(block)}, icdev))
        return done(e);
    if (const qint16 f = oneCardInField())
        return done(f);
    const SimCard &card = *m_field.first();
    std::optional<QByteArray> bytes;
    if (card.isClassic()) {
        // A Classic read needs the block's sector to be the authenticated one; the block index is
        // bounded here before sectorOfBlock is used.
        if (!m_selected || block < 0 || block >= card.unitCount() || m_authSector != Mifare::sectorOfBlock(block))
            return done(NotAuthenticated);
        bytes = card.readBlock(block, m_authKey);
    } else {
        if (!m_fullySelected)
            return done(NotSelected);
        // readPages bounds the page itself and returns nullopt outside 0-15.
        bytes = card.readPages(block);
    }
    if (!bytes) {
        // A refused access drops the selection and the authentication, so the caller must request
        // and authenticate again.
        deselect();
        return done(Refused);
    }
    data = QString::fromLatin1(bytes->toHex().toUpper());
    return done(Ok);
}

qint16 SimEncoder::dc_write_hex(qint32 icdev, int block, const QString &text)
{
    if (const qint16 e = enter(QStringLiteral("dc_write_hex"), {n(block), text}, icdev))
        return done(e);
    if (const qint16 f = oneCardInField())
        return done(f);
    SimCard &card = *m_field.first();
    // 32 hex digits make a 16-byte block, 8 make a 4-byte page; characters beyond these are
    // ignored.
    const int chars = card.isClassic() ? 32 : 8;
    if (text.size() < chars || !isHex(QStringView(text).left(chars)))
        return done(BadArgument);
    const QByteArray bytes = QByteArray::fromHex(text.left(chars).toLatin1());
    bool written;
    if (card.isClassic()) {
        if (!m_selected || block < 0 || block >= card.unitCount() || m_authSector != Mifare::sectorOfBlock(block))
            return done(NotAuthenticated);
        written = card.writeBlock(block, m_authKey, bytes);
    } else {
        if (!m_fullySelected)
            return done(NotSelected);
        written = card.writePage(block, bytes);
    }
    if (!written) {
        deselect();
        return done(Refused);
    }
    // The Ok status is logged before the callback runs, so a callback that saves the card sees
    // this write already complete in the log.
    done(Ok);
    if (onCardWritten)
        onCardWritten(card);
    return Ok;
}
