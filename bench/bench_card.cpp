/*
 * Benchmarks three card paths against a simulated encoder: a full guest issue, a plain card-image
 * read, and the CRC over a fixed hex string. The two station benchmarks each build their own
 * SimEncoder and CardStation, open the encoder and place a card from systemCard() before timing
 * starts. Each timed iteration begins with clearCalls() on the encoder. The CRC benchmark touches
 * no encoder at all.
 */
#include <benchmark/benchmark.h>

#include "card/card_image.h"
#include "card/card_station.h"
#include "card/mifare.h"
#include "card/sim_encoder.h"

namespace {

// Builds a factory-new Classic 4K card with a fixed serial, then overwrites units 51, 55 and 54
// with fixed bytes. Unit 51 takes its bytes from CardStation::kTrailerA. Every run therefore
// starts from the same card contents.
std::shared_ptr<SimCard> systemCard()
{
    auto card = std::make_shared<SimCard>(SimCard::factoryNew(SimCard::Type::Classic4K, QByteArray::fromHex("A1B2C3D4")));
    card->setUnit(51, QByteArray::fromHex(CardStation::kTrailerA.toLatin1()));
    card->setUnit(55, QByteArray::fromHex("2B8D05F3C716FF078069FFFFFFFFFFFF"));
    card->setUnit(54, QByteArray::fromHex("00000000000000000000000001010205"));
    return card;
}

// One guest issue on the card: check, erase, write both copies.
void BM_IssueOnSimEncoder(benchmark::State &state)
{
    SimEncoder encoder;
    CardStation station(encoder);
    station.OpenEncoder();
    encoder.placeCard(systemCard());
    // A fixed seed, so the digits generated for the image follow the same sequence on every run.
    RandomSource random(1);
    for (auto _ : state) {
        encoder.clearCalls();
        benchmark::DoNotOptimize(station.IdentifyCard(QStringLiteral("123456")));
        // The first write goes out before the image is edited. Field 3 is then set, fields 9 to 11
        // are filled from the seeded source and a fresh CRC is added before the second write.
        station.WriteCardLocked(false);
        station.image[3] = QStringLiteral("0D");
        RandomDigits(station.image, 9, 11, random);
        WriteStandardCrc(station.image);
        benchmark::DoNotOptimize(station.WriteCardLocked(true));
    }
}
BENCHMARK(BM_IssueOnSimEncoder);

void BM_ReadCardImage(benchmark::State &state)
{
    SimEncoder encoder;
    CardStation station(encoder);
    station.OpenEncoder();
    encoder.placeCard(systemCard());
    for (auto _ : state) {
        encoder.clearCalls();
        benchmark::DoNotOptimize(station.ReadCardImage(false));
    }
}
BENCHMARK(BM_ReadCardImage);

void BM_Crc16Hex(benchmark::State &state)
{
    // A fixed 24-character hex input, so only Crc16Hex itself is timed.
    const QString input = QStringLiteral("0D0102030000000000000000");
    for (auto _ : state)
        benchmark::DoNotOptimize(Crc16Hex(input));
}
BENCHMARK(BM_Crc16Hex);

}  // namespace

// Supplies main(), which runs every benchmark registered above.
BENCHMARK_MAIN();
