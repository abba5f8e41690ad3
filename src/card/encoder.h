#pragma once

#include <QByteArray>
#include <QString>

// The card encoder, one method per call of the reader's library. Every call but dc_init takes the
// connection handle first and returns a status: 0 is success, anything else a failure whose value
// nobody interprets. Nothing here retries. Mode arguments are 0 for "single card, key A".
class Encoder {
public:
    virtual ~Encoder() = default;

    // A handle greater than 0 when the encoder opened.
    virtual qint32 dc_init(qint16 port, qint32 baud) = 0;
    virtual qint16 dc_exit(qint32 icdev) = 0;
    virtual qint16 dc_reset(qint32 icdev, quint16 msec) = 0;
    virtual qint16 dc_beep(qint32 icdev, quint16 msec) = 0;
    // Wakes the card in the field; `tagType` 2 or 4 is MIFARE Classic, 0x44 MIFARE Ultralight.
    virtual qint16 dc_request(qint32 icdev, quint8 mode, quint16 &tagType) = 0;
    // Selects the one card in the field and gives its serial number.
    virtual qint16 dc_card(qint32 icdev, quint8 mode, quint32 &snr) = 0;
    // Second cascade level of a seven-byte serial (Ultralight).
    virtual qint16 dc_anticoll2(qint32 icdev, quint8 bcnt, quint32 &snr) = 0;
    virtual qint16 dc_select2(qint32 icdev, quint32 snr, QByteArray &data) = 0;
    // Keeps a key (12 hex characters) in the encoder for a sector (0-39).
    virtual qint16 dc_load_key_hex(qint32 icdev, quint8 mode, int sector, const QString &keyHex) = 0;
    // Opens a sector of the selected card with the key loaded for it.
    virtual qint16 dc_authentication(qint32 icdev, quint8 mode, int sector) = 0;
    // 32 hex characters (16 bytes): a Classic block, or four Ultralight pages from `block` on.
    virtual qint16 dc_read_hex(qint32 icdev, int block, QString &data) = 0;
    // The first 32 hex characters go to a Classic block, the first 8 to an Ultralight page.
    virtual qint16 dc_write_hex(qint32 icdev, int block, const QString &data) = 0;
};
