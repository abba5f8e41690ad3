/*
 * Implements the card command, which makes, initialises and prints simulated card dump files
 * without starting a session. The card function picks new, init or dump from the first argument
 * and hands the file name to the matching routine; each routine returns 0 on success and 1 on
 * failure. The registrar marks the command as needing no session, so main passes a null session,
 * and report then falls back to the English texts below instead of the catalogue.
 */
#include <QFileInfo>
#include <QRegularExpression>

#include "app/session.h"
#include "card/card_station.h"
#include "card/sim_card_file.h"
#include "card/sim_encoder.h"
#include "cli/cli.h"

namespace {

// These commands run without the desk's start-up, so without a catalogue; their few messages
// have English texts here.
QString fallbackText(const Outcome &o)
{
    // A literal text wins over the key, and an unknown key is printed as itself.
    if (!o.literal.isEmpty())
        return o.literal;
    if (o.key == QLatin1String("InitDone"))
        return QStringLiteral("The card is now initialised for the system.");
    if (o.key == QLatin1String("InitRefused"))
        return QStringLiteral("This card cannot be initialised: it already belongs to the system, or it is not a "
                              "factory-fresh MIFARE Classic 4K card. It was left as it was.");
    if (o.key == QLatin1String("Msg44"))
        return QStringLiteral("There is no card on the encoder, or it cannot be read.");
    if (o.key == QLatin1String("Msg6"))
        return QStringLiteral("Writing the card failed; it may be partly written.");
    return o.key;
}

// Unlike CliContext::report, the fallback branch prints a line for every outcome: to standard
// output when it succeeded, to the error stream otherwise.
int report(CliContext &c, const Outcome &o)
{
    if (c.session)
        return c.report(o);
    (o.ok ? c.out : c.err) << fallbackText(o) << Qt::endl;
    return o.ok ? 0 : 1;
}

int usageError(CliContext &c)
{
    return c.fail(QStringLiteral(
        "usage: card new FILE [--type classic1k|classic4k|ultralight] [--uid HEX] [--force] | card init FILE | "
        "card dump FILE"));
}

int cardNew(CliContext &c, const QString &file)
{
    // The type is matched case-insensitively and defaults to classic4k, so "--type Classic1K" is
    // accepted.
    const QString typeName = c.option(QStringLiteral("--type"), QStringLiteral("classic4k")).toLower();
    SimCard::Type type;
    if (typeName == QLatin1String("classic1k"))
        type = SimCard::Type::Classic1K;
    else if (typeName == QLatin1String("classic4k"))
        type = SimCard::Type::Classic4K;
    else if (typeName == QLatin1String("ultralight"))
        type = SimCard::Type::Ultralight;
    else
        return c.fail(QStringLiteral("unknown card type \"%1\": use classic1k, classic4k or ultralight").arg(typeName));

    // Ultralight serials are 7 bytes and the Classic ones 4, so an Ultralight --uid needs 14 hex
    // digits and a Classic one needs 8.
    const int uidBytes = type == SimCard::Type::Ultralight ? 7 : 4;
    QByteArray uid;
    if (c.args.contains(QStringLiteral("--uid"))) {
        const QString hex = c.option(QStringLiteral("--uid"));
        static const QRegularExpression hexDigits(QStringLiteral("^[0-9A-Fa-f]+$"));
        uid = QByteArray::fromHex(hex.toLatin1());
        // The length and digit checks run on the text, so the bytes from fromHex above are only
        // used once both checks pass; "0102030G" has the right length but fails the pattern.
        if (hex.size() != 2 * uidBytes || !hexDigits.match(hex).hasMatch())
            return c.fail(QStringLiteral("--uid wants %1 hex digits for this card type").arg(2 * uidBytes));
        // Only 4-byte serials are refused a first byte of 0x88; the length check above guarantees
        // that byte exists.
        if (type != SimCard::Type::Ultralight && static_cast<quint8>(uid.at(0)) == 0x88)
            return c.fail(QStringLiteral("--uid cannot start with 88, the cascade tag"));
    } else {
        RandomSource random;
        uid = SimCard::randomUid(type, random);
    }
    // The existence test comes after the serial checks, so a bad --uid is reported even when the
    // file already exists.
    if (QFileInfo::exists(file) && !c.flag(QStringLiteral("--force")))
        return c.fail(QStringLiteral("%1 already exists; add --force to replace it").arg(file));

    const SimCard card = SimCard::factoryNew(type, uid);
    if (Outcome o = card.save(file); !o.ok)
        return report(c, o);
    c.out << "New " << SimCard::typeName(type) << " card, serial " << QString::fromLatin1(uid.toHex().toUpper())
          << ", in " << file << Qt::endl;
    return 0;
}

int cardInit(CliContext &c, const QString &file)
{
    // The dump is loaded onto a private simulated encoder and the station works on that encoder,
    // so the card reaches the file again only through dump.saveIfChanged.
    SimEncoder encoder;
    SimCardFile dump;
    if (Outcome o = dump.load(encoder, file); !o.ok)
        return report(c, o);
    CardStation station(encoder);
    if (!station.OpenEncoder())
        return c.fail(QStringLiteral("the simulated encoder does not open"));
    const Outcome result = station.InitialiseCard();
    station.Shutdown();
    // A run that stopped half-way still changed the card, as a real one would keep it.
    if (Outcome saved = dump.saveIfChanged(); !saved.ok)
        return report(c, saved);
    // A failed save is reported instead of the initialisation result; otherwise the initialisation
    // outcome decides the exit code.
    return report(c, result);
}

int cardDump(CliContext &c, const QString &file)
{
    const Result<SimCard> card = SimCard::load(file);
    if (!card)
        return report(c, card.failure());
    // Indexes are padded to three columns once there are more than 99 units, two otherwise, so a
    // dump of 120 units prints "  0" through "119".
    const int width = card->unitCount() > 99 ? 3 : 2;
    for (int i = 0; i < card->unitCount(); ++i)
        c.out << QStringLiteral("%1").arg(i, width) << ' ' << QString::fromLatin1(card->unit(i).toHex().toUpper())
              << '\n';
    // The lines end in plain newlines without endl, so the stream is flushed once here.
    c.out.flush();
    return 0;
}

int card(CliContext &c)
{
    // Main has already removed the word card, so the first argument is the subcommand and the
    // second the file; fewer than two gives the usage text.
    if (c.args.size() < 2)
        return usageError(c);
    const QString sub = c.args.at(0);
    const QString file = c.args.at(1);
    if (sub == QLatin1String("new"))
        return cardNew(c, file);
    if (sub == QLatin1String("init"))
        return cardInit(c, file);
    if (sub == QLatin1String("dump"))
        return cardDump(c, file);
    return usageError(c);
}

// Registered with both flags false, so main neither starts a session nor asks for a login for this
// command.
const CliRegistrar reg({QStringLiteral("card"),
                        QStringLiteral("card new FILE [--type classic1k|classic4k|ultralight] [--uid HEX] [--force]"
                                       "  — a factory-fresh card dump\n"
                                       "  card init FILE  — initialise a card dump for the system\n"
                                       "  card dump FILE  — every block (or page) of a card dump in hex"),
                        false, false, card});

}  // namespace
