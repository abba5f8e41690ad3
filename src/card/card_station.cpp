/*
 * Drives one Encoder through the desk's card cycle: connect, find a card and open a sector, check
 * the system marker, read the image copies, write them back, and prepare blank cards. Card
 * operations start with SelectCard, directly or through SelectCard12/13, which sets CardKind. The
 * reads and writes that follow then pick Classic blocks or Ultralight pages from CardKind.
 * PrepareImage resets the shared image that the card windows fill, writeCard puts that image on
 * the card, and ReadCardImage fills CardHex for the decoder.
 */
#include "card/card_station.h"

#include "card/mifare.h"

namespace {

// Padding added to every written text. dc_write_hex takes only the first 32 characters of a
// Classic block or the first 8 of an Ultralight page, so these zeros never reach the card.
const QString kZeros24(24, QLatin1Char('0'));
const QString kOk = QStringLiteral("0");
const QString kFail = QStringLiteral("1");

}  // namespace

// Only a reference is kept, so the encoder must outlive the station.
CardStation::CardStation(Encoder &encoder) : m_encoder(encoder) {}

bool CardStation::OpenEncoder()
{
    // A handle greater than 0 means the encoder opened. Any other value stays in EncoderHandle,
    // and Shutdown then skips it.
    EncoderHandle = m_encoder.dc_init(100, 115200);
    return EncoderHandle > 0;
}

bool CardStation::CloseEncoder() { return m_encoder.dc_exit(EncoderHandle) == 0; }

Outcome CardStation::ConnectToEncoder(bool aFirst)
{
    // Closing first keeps a reconnect from leaving the earlier handle open; on the first
    // connection there is none yet.
    if (!aFirst)
        CloseEncoder();
    if (OpenEncoder()) {
        EncoderState = 1;
        EncoderBeep();
        return Outcome::info(QStringLiteral("Msg2"));
    }
    EncoderState = 2;
    return Outcome::warning(QStringLiteral("Msg3"));
}

void CardStation::EncoderBeep(quint16 duration) { m_encoder.dc_beep(EncoderHandle, duration); }

void CardStation::Shutdown()
{
    // The handle becomes -1, so a second Shutdown does nothing.
    if (EncoderHandle > 0) {
        m_encoder.dc_reset(EncoderHandle, 10);
        m_encoder.dc_exit(EncoderHandle);
        EncoderHandle = -1;
    }
}

bool CardStation::SelectCard(int sector, const QString &key)
{
    quint16 tagType = 0;
    if (m_encoder.dc_request(EncoderHandle, 0, tagType) != 0)
        return false;
    // Any other tag type leaves CardKind as an earlier call set it.
    if (tagType == 2 || tagType == 4)
        CardKind = 1;
    else if (tagType == 0x44)
        CardKind = 0;
    quint32 snr = 0;
    if (m_encoder.dc_card(EncoderHandle, 0, snr) != 0)
        return false;
    // Ultralight has no sectors or keys, so `sector` and `key` play no part here; the data that
    // dc_select2 returns is not used.
    if (CardKind == 0) {
        quint32 snr2 = 0;
        QByteArray discarded;
        return m_encoder.dc_anticoll2(EncoderHandle, 0, snr2) == 0
               && m_encoder.dc_select2(EncoderHandle, snr2, discarded) == 0;
    }
    // Classic: once the key is loaded and the sector authenticated, dc_read_hex and dc_write_hex
    // reach that sector's blocks.
    if (CardKind == 1)
        return m_encoder.dc_load_key_hex(EncoderHandle, 0, sector, key) == 0
               && m_encoder.dc_authentication(EncoderHandle, 0, sector) == 0;
    return false;
}

QString CardStation::AuthSector(int sector, const QString &key)
{
    // No dc_request is sent here; InitialiseCard calls this after its own request. The first
    // failing call is named in parentheses, and the later steps are skipped.
    if (m_encoder.dc_load_key_hex(EncoderHandle, 0, sector, key) != 0)
        return QStringLiteral("(dc_load_key_hex)");
    quint32 snr = 0;
    if (m_encoder.dc_card(EncoderHandle, 0, snr) != 0)
        return QStringLiteral("(dc_card)");
    if (m_encoder.dc_authentication(EncoderHandle, 0, sector) != 0)
        return QStringLiteral("(dc_authentication)");
    return kOk;
}

QString CardStation::CheckCardState()
{
    if (!SelectCard13())
        return kFail;
    QString data;
    // Block 54, the last data block of sector 13, or pages 12-15 hold image bytes 32-47.
    // Characters 24-31 of the read are therefore bytes 44-47, where PreparedImage puts the marker.
    if (m_encoder.dc_read_hex(EncoderHandle, CardKind == 1 ? 54 : 12, data) != 0)
        return kFail;
    return data.mid(24, 8) == CardImageLayout::kMarker ? kOk : QStringLiteral("2");
}

Outcome CardStation::PrepareImage()
{
    const QString state = CheckCardState();
    // Cleared before either refusal, so a card that fails the check never keeps the number of an
    // earlier card.
    CardOnEncoderNo.clear();
    if (state == QLatin1String("2"))
        return Outcome::warning(QStringLiteral("Msg35"));
    if (state == kFail)
        return Outcome::warning(QStringLiteral("Msg44"));
    // The image is reset only for a usable card; after a refusal it keeps its earlier contents.
    image = PreparedImage();
    return Outcome::success();
}

QString CardStation::blockText(int firstByte, int bytes) const { return ImageHex(image, firstByte, bytes) + kZeros24; }

QString CardStation::writeImage(int sector, const QString &key, const QString &writeFailure)
{
    if (!SelectCard(sector, key))
        return kFail;
    // A byte that is not two hex digits would shift every later byte on the card.
    if (!ImageWellFormed(image))
        return writeFailure;
    if (CardKind == 1) {
        // A small Classic sector n starts at block 4n. Sector 13 writes blocks 52-54, sector 12
        // blocks 48-50 and sector 14 blocks 56-58; the trailer, the fourth block, is never touched
        // here.
        const int first = sector * 4;
        for (int i = 0; i < 3; ++i)
            if (m_encoder.dc_write_hex(EncoderHandle, first + i, blockText(i * 16, 16)) != 0)
                return writeFailure;
    } else if (CardKind == 0) {
        // Ultralight: page 4 takes bytes 0-3, and so on up to page 15 with bytes 44-47. SelectCard
        // ignores the sector for Ultralight, so WriteImage12, 13 and 14 all write these same
        // pages.
        for (int page = 4; page <= 15; ++page)
            if (m_encoder.dc_write_hex(EncoderHandle, page, blockText(4 * (page - 4), 4)) != 0)
                return writeFailure;
    }
    return kOk;
}

QString CardStation::ReadCardImage(bool beep)
{
    if (!SelectCard13())
        return kFail;
    CardHex.clear();
    // Classic reads sector 13's blocks 52-54. An Ultralight read returns four pages, so pages 4, 8
    // and 12 cover pages 4-15. Either way, three reads of 32 digits make the 96-digit image; a
    // failed read leaves CardHex with the blocks read so far.
    const QList<int> blocks = CardKind == 1 ? QList<int>{52, 53, 54} : QList<int>{4, 8, 12};
    for (int block : blocks) {
        QString data;
        if (m_encoder.dc_read_hex(EncoderHandle, block, data) != 0)
            return QStringLiteral("dc_read_hex");
        CardHex += data;
    }
    // Characters 6-7 are byte 3, the type code.
    const QString type = CardHex.mid(6, 2);
    if (CardKind == 1 && (type == QLatin1String("0E") || type == QLatin1String("0D"))) {
        // SelectCard12 sends a new request and opens sector 12, whose blocks 48-50 hold the second
        // copy.
        if (!SelectCard12())
            return kFail;
        QString second;
        for (int block = 48; block <= 50; ++block) {
            QString data;
            if (m_encoder.dc_read_hex(EncoderHandle, block, data) != 0)
                return QStringLiteral("dc_read_hex");
            second += data;
        }
        // The copies differ when a write stopped half-way; the lesser one is kept.
        if (CardHex > second)
            CardHex = second;
    }
    // A card whose bytes 0-4 are all zero counts as blank and gets no beep.
    if (beep && CardHex.left(10) != QLatin1String("0000000000"))
        EncoderBeep(10);
    return kOk;
}

Result<QString> CardStation::ReadAndPrepare(bool beep)
{
    Outcome prepared = PrepareImage();
    if (!prepared.ok)
        return prepared;
    // A read result other than "0" comes back as the value, not as a failure, so the caller gets
    // "1" or "dc_read_hex" as text.
    return ReadCardImage(beep);
}

Outcome CardStation::IdentifyCard(const QString &hotelCode)
{
    const Result<QString> read = ReadAndPrepare(false);
    if (!read)
        return read.failure();
    // An unreadable card gives success with CardOnEncoderNo empty, as PrepareImage left it.
    if (*read != kOk)
        return Outcome::success();
    // A card of another hotel keeps CardOnEncoderNo empty; the next write overwrites it.
    if (CardHex.left(6).compare(hotelCode, Qt::CaseInsensitive) != 0)
        return Outcome::success();
    // Reached only when the first six digits, bytes 0-2 where FillAuthCode puts the authorisation
    // code, match hotelCode in any letter case.
    CardOnEncoderNo = CardNumberFromHex(CardHex);
    return Outcome::success();
}

bool CardStation::WriteTrailer12(const QString &variant)
{
    TrailerError.clear();
    // SelectCard12 opens sector 12 with the system key, which both trailer variants keep as key A.
    // A failed select leaves TrailerError empty.
    if (!SelectCard12())
        return false;
    const QString &text = variant == QLatin1String("B") ? kTrailerB : kTrailerA;
    // Block 51 is the trailer of sector 12 (48 + 3).
    if (m_encoder.dc_write_hex(EncoderHandle, 51, text) != 0) {
        TrailerError = QStringLiteral("ERR");
        return false;
    }
    return true;
}

QString CardStation::writeCard(bool beep, bool locked)
{
    // The main copy's result is checked only at the end, so a failed sector 13 write still lets
    // the second copy be tried.
    const QString r13 = WriteImage13();
    // Every early end counts as a failed write, so the status bar never keeps an older success.
    if (!SelectCard12() || !WriteTrailer12(QStringLiteral("A"))) {
        WriteStatus = 5;
        return kFail;
    }
    // Written only after variant A is back; a card left in variant B by a locked issue would
    // otherwise refuse these blocks.
    const QString r12 = WriteImage12();
    // With `locked`, variant B goes back after the second copy, so sector 12 ends read-only.
    if (locked && !WriteTrailer12(QStringLiteral("B"))) {
        WriteStatus = 5;
        return kFail;
    }
    // Both copies must succeed; WriteStatus then records 4 or 5.
    const bool ok = r13 == kOk && r12 == kOk;
    if (ok && beep)
        EncoderBeep(10);
    WriteStatus = ok ? 4 : 5;
    return ok ? kOk : kFail;
}

Outcome CardStation::ShowCardResult(const QString &result, const QString &successKey, const QString &failureKey) const
{
    Outcome o = result == kOk ? Outcome::info(successKey) : Outcome::warning(failureKey);
    o.icon = PopupResults ? HintIcon::Information : HintIcon::None;
    return o;
}

Outcome CardStation::InitialiseCard()
{
    const Outcome refused = Outcome::warning(QStringLiteral("InitRefused"), QStringLiteral("Simulator"));
    const Outcome noCard = Outcome::warning(QStringLiteral("Msg44"));
    const Outcome failed = Outcome::warning(QStringLiteral("Msg6"));

    // This request also wakes the card for the AuthSector calls below, which send none of their
    // own.
    quint16 tagType = 0;
    if (m_encoder.dc_request(EncoderHandle, 0, tagType) != 0)
        return noCard;
    // Only tag type 2 is accepted; type 4, which SelectCard also treats as Classic, is refused.
    if (tagType != 0x0002)
        return refused;  // the big sectors need a Classic 4K
    // Set by hand because SelectCard is never called on this path.
    CardKind = 1;

    // Each sector is either factory-fresh (factory key, transport access bits) or already carries
    // its key from an earlier run that stopped half-way; anything else is not ours to change.
    struct Sector {
        int number;
        QString key;      // key A it gets
        QString keyB;     // key B it keeps (read while the factory key still opens it)
        bool fresh = false;
    };
    // Sector 12 gets the system key and trailer variant A, sectors 13 and 32-39 the alternative
    // key; sector 14 is checked but keeps the factory key.
    QList<Sector> sectors = {{12, kSystemKey, {}}, {13, kAltKey, {}}, {14, kFactoryKey, {}}};
    for (int s = 32; s <= 39; ++s)
        sectors.append({s, kAltKey, {}});

    // This first pass checks every sector before anything is written, so a refused card is left as
    // it was.
    for (Sector &s : sectors) {
        const QString opened = AuthSector(s.number, kFactoryKey);
        // A failure before authentication means no card answered; a failed authentication means
        // the sector no longer takes the factory key.
        if (opened != kOk && opened != QLatin1String("(dc_authentication)"))
            return noCard;  // nothing written yet
        if (opened == kOk) {
            QString trailer;
            if (m_encoder.dc_read_hex(EncoderHandle, Mifare::trailerOf(s.number), trailer) != 0)
                return noCard;
            // Characters 12-17 of the 32-digit trailer are bytes 6-8, the access bytes.
            if (trailer.mid(12, 6) != QLatin1String("FF0780"))
                return refused;
            // Characters 20-31 are bytes 10-15, key B, kept so the new trailer leaves it
            // unchanged.
            s.keyB = trailer.mid(20, 12);
            s.fresh = true;
        } else if (s.number == 13 || s.number == 14 || AuthSector(s.number, s.key) != kOk) {
            // Sector 13 keyed means the card is done already; sector 14 must keep the factory key.
            return refused;
        }
    }

    // Authenticates with the factory key each time, so it works only on sectors that are still
    // fresh; that is why half-done sectors are skipped.
    const auto writeTrailer = [this](const Sector &s, const QString &text) {
        return AuthSector(s.number, kFactoryKey) == kOk
               && m_encoder.dc_write_hex(EncoderHandle, Mifare::trailerOf(s.number), text) == 0;
    };
    // The three access bytes that the first pass required, followed by trailer byte 9.
    const auto access = QStringLiteral("FF078069");
    // The marker first and sector 13's key last: until the very end the card still opens as
    // a fresh one, so an interrupted run can simply be repeated.
    if (AuthSector(13, kFactoryKey) != kOk
        || m_encoder.dc_write_hex(EncoderHandle, 54, QString(24, QLatin1Char('0')) + CardImageLayout::kMarker + kZeros24)
               != 0)
        return failed;
    // Sector 14 keeps its factory trailer, and sector 13 comes last.
    for (const Sector &s : sectors) {
        if (!s.fresh || s.number == 13 || s.number == 14)
            continue;
        // Sector 12 takes variant A whole, key B included; the other sectors keep the key B they
        // came with.
        const QString text = s.number == 12 ? kTrailerA : s.key + access + s.keyB;
        if (!writeTrailer(s, text))
            return failed;
    }
    // sectors.at(1) is sector 13, which the first pass lets through only when fresh; once its key
    // changes, a repeat run refuses the card.
    if (!writeTrailer(sectors.at(1), kAltKey + access + sectors.at(1).keyB))
        return failed;
    EncoderBeep(10);
    return Outcome::info(QStringLiteral("InitDone"), QStringLiteral("Simulator"));
}
