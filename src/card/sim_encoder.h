#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>
#include <functional>
#include <memory>

#include "card/encoder.h"
#include "card/sim_card.h"

// An encoder with simulated cards in its field. It follows the card protocol: a request wakes the
// cards and drops any authentication, a card must be selected before a sector can be opened, a
// failed authentication deselects it, reads and writes need the sector they touch to be open, and
// the card applies its own access rules (SimCard). The field may hold no card, one card, or two,
// and then neither request nor selection succeeds.
//
// For tests it logs every call, counts beeps and injects faults.
class SimEncoder final : public Encoder {
public:
    enum Status : qint16 {
        Ok = 0,
        NoCard = 1,
        Collision = 2,
        BadHandle = 3,
        BadArgument = 4,
        NotSelected = 5,
        AuthFailed = 6,
        NotAuthenticated = 7,
        Refused = 8,
        InjectedFault = 99,
    };

    qint32 dc_init(qint16 port, qint32 baud) override;
    qint16 dc_exit(qint32 icdev) override;
    qint16 dc_reset(qint32 icdev, quint16 msec) override;
    qint16 dc_beep(qint32 icdev, quint16 msec) override;
    qint16 dc_request(qint32 icdev, quint8 mode, quint16 &tagType) override;
    qint16 dc_card(qint32 icdev, quint8 mode, quint32 &snr) override;
    qint16 dc_anticoll2(qint32 icdev, quint8 bcnt, quint32 &snr) override;
    qint16 dc_select2(qint32 icdev, quint32 snr, QByteArray &data) override;
    qint16 dc_load_key_hex(qint32 icdev, quint8 mode, int sector, const QString &keyHex) override;
    qint16 dc_authentication(qint32 icdev, quint8 mode, int sector) override;
    qint16 dc_read_hex(qint32 icdev, int block, QString &data) override;
    qint16 dc_write_hex(qint32 icdev, int block, const QString &data) override;

    // --- the field ---------------------------------------------------------------------------
    // The field holds exactly this card (or none for null).
    void placeCard(std::shared_ptr<SimCard> card);
    // One more card in the field.
    void addCard(std::shared_ptr<SimCard> card);
    void removeCards();
    // The first card in the field, or null.
    std::shared_ptr<SimCard> card() const { return m_field.isEmpty() ? nullptr : m_field.first(); }
    int cardsInField() const { return static_cast<int>(m_field.size()); }

    // Called after every write the card accepted, e.g. to keep the card's dump file up to date.
    std::function<void(SimCard &)> onCardWritten;

    // An unplugged encoder does not open.
    void setPluggedIn(bool plugged) { m_plugged = plugged; }
    bool isOpen() const { return m_handle > 0; }

    // --- faults --------------------------------------------------------------------------------
    // The n-th call from now (1 = the next) fails without effect.
    void failCall(int n);
    // The n-th call of this name from now fails without effect.
    void failCall(const QString &name, int occurrence = 1);
    // The cards leave the field after this many more calls.
    void removeCardAfter(int calls);
    void clearFaults();

    // --- what happened -------------------------------------------------------------------------
    struct Call {
        QString name;
        QStringList args;
        qint16 status = 0;
        QString toString() const;
    };
    const QList<Call> &calls() const { return m_calls; }
    QStringList callNames() const;
    // Each call as "name(arg,arg)=status", the easiest form to compare in a test.
    QStringList callLog() const;
    void clearCalls() { m_calls.clear(); }
    int callCount() const { return m_callCount; }
    int beepCount() const { return static_cast<int>(m_beeps.size()); }
    const QList<int> &beeps() const { return m_beeps; }

private:
    // Logs the call and applies scheduled faults; true when this call is to fail.
    bool begin(const QString &name, QStringList args);
    qint16 done(qint16 status);
    qint16 guard(qint32 icdev);
    // Logs the call, then the status it fails with at once (an injected fault, a wrong handle),
    // or Ok.
    qint16 enter(const QString &name, QStringList args, qint32 icdev);
    // NoCard, Collision (two cards answer), or Ok for exactly one card.
    qint16 oneCardInField() const;
    void deselect();

    QList<std::shared_ptr<SimCard>> m_field;
    bool m_plugged = true;
    qint32 m_handle = 0;
    qint32 m_nextHandle = 1;

    // Protocol state of the card in the field.
    bool m_selected = false;       // Classic selected, or Ultralight past cascade level 1
    bool m_fullySelected = false;  // Ultralight past cascade level 2
    quint32 m_level2Serial = 0;
    bool m_level2Done = false;
    int m_authSector = -1;
    Mifare::Key m_authKey = Mifare::Key::A;
    QHash<int, QByteArray> m_keys;  // (mode << 8 | sector) -> 6-byte key

    int m_callCount = 0;
    QSet<int> m_failAt;
    QHash<QString, int> m_nameCount;           // calls of each name so far
    QHash<QString, QSet<int>> m_failNamed;     // name -> which of its calls fail
    int m_removeAt = -1;
    QList<Call> m_calls;
    QList<int> m_beeps;
};
