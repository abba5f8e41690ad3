#pragma once

#include <QString>
#include <QStringList>

#include "card/card_image.h"
#include "card/encoder.h"
#include "core/outcome.h"

// The card state of the desk and the card operations every card window shares: open and close
// the encoder, find a card and open a sector, check that the card belongs to this system, read
// the card image and write it back to both copies. Results are short texts: "0" success, "1" no
// card or failure, "2" a card without the system marker, or the name of the failed library call.
// It works on whatever Encoder it is given.
class CardStation {
public:
    // Key A of each area, as the encoder takes it.
    static inline const QString kSystemKey = QStringLiteral("3A71C0D94E25");   // sector 12
    static inline const QString kAltKey = QStringLiteral("2B8D05F3C716");      // sector 13 and the big sectors
    static inline const QString kFactoryKey = QStringLiteral("FFFFFFFFFFFF");  // sector 14
    // Block 51, the trailer of the second copy: system key, access bytes, key B. Variant A leaves
    // the data blocks writable, variant B read-only; both keep the trailer writable with key A so
    // the next issue can restore variant A.
    static inline const QString kTrailerA = QStringLiteral("3A71C0D94E25FF078069EEBACEEBAEEA");
    static inline const QString kTrailerB = QStringLiteral("3A71C0D94E258F078769EDECAABEDEEB");

    explicit CardStation(Encoder &encoder);
    Encoder &encoder() const { return m_encoder; }

    // --- the encoder ---------------------------------------------------------------------------
    bool OpenEncoder();
    bool CloseEncoder();
    // Closes first unless `aFirst`, then opens: EncoderState 1 and Message/Msg2 (with a beep), or
    // EncoderState 2 and Message/Msg3.
    Outcome ConnectToEncoder(bool aFirst);
    void EncoderBeep(quint16 duration = 10);
    // Program exit: when a handle is open, dc_reset (10) and dc_exit; the handle becomes -1.
    void Shutdown();

    // --- finding a card and opening a sector ---------------------------------------------------
    // Request, select, then key and authentication (Classic) or the second cascade level
    // (Ultralight). Sets CardKind from the tag type.
    bool SelectCard(int sector, const QString &key);
    bool SelectCard13() { return SelectCard(13, kAltKey); }
    bool SelectCard12() { return SelectCard(12, kSystemKey); }
    bool SelectCard14() { return SelectCard(14, kFactoryKey); }
    // Key, select, authenticate, without a request first: "0", "(dc_load_key_hex)", "(dc_card)"
    // or "(dc_authentication)".
    QString AuthSector(int sector, const QString &key);
    QString AuthSectorAltKey(int sector) { return AuthSector(sector, kAltKey); }
    QString AuthSectorSysKey(int sector) { return AuthSector(sector, kSystemKey); }

    // --- the card image ------------------------------------------------------------------------
    // "0" a card of this system, "1" no card or unreadable, "2" no system marker.
    QString CheckCardState();
    // Checks the card and resets the image. A card that cannot be used gives the message the
    // command must show before it stops (Msg35 no marker, Msg44 no card); nothing is written.
    Outcome PrepareImage();
    // Writes the image to the main copy (13), the second copy (12) or the spare area (14).
    QString WriteImage13() { return writeImage(13, kAltKey, QStringLiteral("dc_write_hex")); }
    QString WriteImage12() { return writeImage(12, kSystemKey, QStringLiteral("1")); }
    QString WriteImage14() { return writeImage(14, kFactoryKey, QStringLiteral("dc_write_hex")); }
    // Reads the image into CardHex: "0", "1" or "dc_read_hex". Guest and staff cards compare both
    // copies and keep the lesser. With `beep`, a card that is not blank beeps.
    QString ReadCardImage(bool beep);
    // PrepareImage, then ReadCardImage. The failure is PrepareImage's message.
    Result<QString> ReadAndPrepare(bool beep);
    // Checks and prepares (or stops with PrepareImage's message), reads the card and, when it
    // carries `hotelCode`, puts its card number in CardOnEncoderNo.
    Outcome IdentifyCard(const QString &hotelCode);
    // Rewrites block 51 with variant "B", or "A" for anything else.
    bool WriteTrailer12(const QString &variant);
    // Both copies, sector 12 left writable (WriteCard) or read-only (WriteCardLocked): "0" or "1".
    QString WriteCard(bool beep) { return writeCard(beep, false); }
    QString WriteCardLocked(bool beep) { return writeCard(beep, true); }
    // The result as the window shows it: ok with Message/successKey for "0", otherwise not ok with
    // Message/failureKey. The icon is Information when PopupResults asks for a box as well, None
    // when the text belongs only in the window's label.
    Outcome ShowCardResult(const QString &result, const QString &successKey, const QString &failureKey) const;

    // Prepares a factory-fresh MIFARE Classic 4K card for this system: sector 12 gets trailer
    // variant A, sector 13 and sectors 32-39 key A = the alternative key, sector 14 keeps its
    // factory key, and block 54 gets the system marker. Refuses (Simulator/InitRefused) a card
    // that already belongs to the system or is no blank Classic 4K, leaving it as it was;
    // Message/Msg44 without a card; Message/Msg6 when a write fails half-way.
    Outcome InitialiseCard();

    // Library calls on the open handle, for the windows that read or write blocks themselves.
    qint16 readBlock(int block, QString &hex) { return m_encoder.dc_read_hex(EncoderHandle, block, hex); }
    qint16 writeBlock(int block, const QString &hex) { return m_encoder.dc_write_hex(EncoderHandle, block, hex); }

    // --- state ---------------------------------------------------------------------------------
    qint32 EncoderHandle = 0;   // 0 before the first connection, -1 after exit
    quint8 CardKind = 0;        // 1 MIFARE Classic, 0 MIFARE Ultralight
    QString CardHex;            // the image as read: 96 hex digits
    QString CardOnEncoderNo;    // card number found by IdentifyCard, or empty
    quint8 EncoderState = 2;    // 1 connected, 2 not connected
    quint8 WriteStatus = 100;   // 4 last write succeeded, 5 failed, 100 nothing written yet
    bool PopupResults = false;  // ShowCardResult asks for a box too
    QString TrailerError;       // "ERR" after a refused trailer write
    QStringList image = PreparedImage();

private:
    QString writeImage(int sector, const QString &key, const QString &writeFailure);
    QString writeCard(bool beep, bool locked);
    // Text of one Classic block of the image: 16 bytes as 32 digits, then 24 zeros.
    QString blockText(int firstByte, int bytes) const;

    Encoder &m_encoder;
};
