// The price from offers for sale: the window's recomputation with 200 offers (aim under 5 ms), against the floor of
// what it must do (the 200 prices converted, sorted and summed), and the reading of a CSV table of 1000 offers.
#include "text/dates.h"
#include "valuation/offer_price.h"
#include "valuation/offer_table.h"

#include <benchmark/benchmark.h>

#include <QDate>

#include <algorithm>
#include <random>
#include <vector>

namespace {

constexpr quint32 kSeed = 40;
// 15.06.2024 as a day count.
constexpr double kValued = 45458;

qvx::CurrencyTable rates()
{
    qvx::CurrencyTable r;
    r.USD = 36.6;
    r.EURO = 39.9;
    r.RR = 0.4;
    return r;
}

qvx::SaleOffers offers(int n)
{
    std::mt19937 gen(kSeed);
    qvx::SaleOffers s;
    s.discountPercent = 5;
    for (int i = 0; i < n; ++i) {
        qvx::SaleOffer o;
        o.source = QStringLiteral("auto.ria");
        o.reference = QStringLiteral("https://example.org/ad/%1").arg(i);
        o.date = kValued - static_cast<double>(gen() % 200);
        o.currency = static_cast<int>(gen() % 3);
        o.price = (o.currency == 0 ? 300000 : 8000) + static_cast<double>(gen() % 4000);
        o.year = 2015 + static_cast<int>(gen() % 3);
        o.mileage = 50 + static_cast<double>(gen() % 150);
        o.ageConfirmed = true;
        s.items << o;
    }
    return s;
}

void Recompute200(benchmark::State& state)
{
    const qvx::SaleOffers s = offers(200);
    for (auto _ : state) {
        benchmark::DoNotOptimize(qvx::PriceFromOffers(s, rates(), 2016, kValued));
    }
}
BENCHMARK(Recompute200)->Unit(benchmark::kMicrosecond);

// The floor: each price converted, the prices sorted twice (median and deviations) and summed.
void Floor200(benchmark::State& state)
{
    const qvx::SaleOffers s = offers(200);
    const qvx::CurrencyTable r = rates();
    for (auto _ : state) {
        std::vector<long double> prices;
        prices.reserve(s.items.size());
        for (const qvx::SaleOffer& o : s.items) {
            prices.push_back(o.price * (o.currency == 1 ? r.USD : o.currency == 2 ? r.EURO : 1));
        }
        std::sort(prices.begin(), prices.end());
        std::vector<long double> deviations = prices;
        std::sort(deviations.begin(), deviations.end());
        long double sum = 0;
        for (const long double p : prices) {
            sum += p;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(Floor200)->Unit(benchmark::kMicrosecond);

void ReadTable1000(benchmark::State& state)
{
    const QByteArray table = qvx::OfferTableBytes(offers(1000).items);
    for (auto _ : state) {
        QList<qvx::SaleOffer> read;
        QString error;
        benchmark::DoNotOptimize(qvx::ReadOfferTable(table, kValued, &read, &error));
    }
}
BENCHMARK(ReadTable1000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
