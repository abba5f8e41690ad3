/*
 * Turns the Encoder setting into an encoder object. "sim" or an empty setting gives the simulated
 * encoder; anything else gives an encoder that never opens, with a failure outcome that quotes the
 * setting. kindOf normalises the setting for both makeEncoder and sameEncoderKind. Settings that
 * differ only in letter case, surrounding spaces or the reader after "pcsc:" therefore name the
 * same kind.
 */
#include "card/encoder_factory.h"

#include "card/sim_encoder.h"

namespace {

// Stands in for an encoder that is not there: it never opens, and every call fails.
class OfflineEncoder final : public Encoder {
public:
    // -1 is no handle greater than 0, so CardStation::OpenEncoder fails and ConnectToEncoder sets
    // EncoderState 2.
    qint32 dc_init(qint16, qint32) override { return -1; }
    qint16 dc_exit(qint32) override { return -1; }
    qint16 dc_reset(qint32, quint16) override { return -1; }
    qint16 dc_beep(qint32, quint16) override { return -1; }
    qint16 dc_request(qint32, quint8, quint16 &) override { return -1; }
    qint16 dc_card(qint32, quint8, quint32 &) override { return -1; }
    qint16 dc_anticoll2(qint32, quint8, quint32 &) override { return -1; }
    qint16 dc_select2(qint32, quint32, QByteArray &) override { return -1; }
    qint16 dc_load_key_hex(qint32, quint8, int, const QString &) override { return -1; }
    qint16 dc_authentication(qint32, quint8, int) override { return -1; }
    qint16 dc_read_hex(qint32, int, QString &) override { return -1; }
    qint16 dc_write_hex(qint32, int, const QString &) override { return -1; }
};

QString kindOf(const QString &setting)
{
    const QString s = setting.trimmed().toLower();
    if (s.isEmpty() || s == QLatin1String("sim"))
        return QStringLiteral("sim");
    if (s == QLatin1String("pcsc") || s.startsWith(QLatin1String("pcsc:")))
        return QStringLiteral("pcsc");
    // An unknown setting keeps its trimmed, lower-case text, so two unknown settings match only
    // when equal in that form.
    return s;
}

}  // namespace

bool sameEncoderKind(const QString &a, const QString &b) { return kindOf(a) == kindOf(b); }

EncoderChoice makeEncoder(const QString &setting)
{
    EncoderChoice c;
    const QString kind = kindOf(setting);
    if (kind == QLatin1String("sim")) {
        auto sim = std::make_unique<SimEncoder>();
        // Taken before the move. The object stays where it is, so the pointer remains valid while
        // c.encoder owns it.
        c.sim = sim.get();
        c.encoder = std::move(sim);
        return c;
    }
    // Both refusals get the offline encoder, so the desk still starts.
    c.encoder = std::make_unique<OfflineEncoder>();
    if (kind == QLatin1String("pcsc"))
        c.outcome = Outcome::failure(QStringLiteral("The PC/SC card reader (Encoder \"%1\") is not available in this "
                                                    "version; set Encoder to \"sim\" to use the simulated encoder.")
                                         .arg(setting.trimmed()),
                                     HintIcon::Warning);
    else
        c.outcome = Outcome::failure(QStringLiteral("Unknown card encoder \"%1\" in the settings; use \"sim\".")
                                         .arg(setting.trimmed()),
                                     HintIcon::Warning);
    return c;
}
