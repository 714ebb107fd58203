// The offers for sale the appraiser collected for the vehicle's model and year (classified ads, dealers), and the
// "Offers" stream of the case file that keeps them.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace qvx {

// One offer for sale as the appraiser noted it.
struct SaleOffer {
    QString source;            // the site or dealer
    QString reference;         // the ad's address or number
    double date = 0;           // the day the offer was seen, days since 30.12.1899
    double price = 0;          // the asking price, in `currency`
    int currency = 0;          // currency index: 0 hryvnias, 1 US dollars, 2 euros, 3 roubles
    int year = 0;              // year of manufacture of the offered vehicle
    double mileage = 0;        // its mileage, thousand km
    QString modification;      // modification or engine
    QString gearbox;           // gearbox
    QString region;            // region of the sale
    QString note;              // the appraiser's note
    bool excluded = false;     // left out by the appraiser
    QString reason;            // why it was left out (one line)
    bool ageConfirmed = false; // counted although seen more than six months before the valuation date
    QByteArray picture;        // the ad's screenshot as taken (JPEG, upright), or empty
    int pictureWidth = 0;      // its pixels
    int pictureHeight = 0;

    bool operator==(const SaleOffer&) const = default;
};

// The offers of a case, the bargaining discount and whether the case's price was taken from them.
struct SaleOffers {
    QList<SaleOffer> items;
    double discountPercent = 0; // bargaining discount applied to the mean, %
    bool priceTaken = false;    // Сд of the case is the offers' price (else the bulletin's or a typed one)

    bool isEmpty() const { return items.isEmpty() && discountPercent == 0 && !priceTaken; }
    bool operator==(const SaleOffers&) const = default;
};

// The case file's stream of the offers; a case without offers writes none.
inline const char* const kStreamOffers = "Offers";

// The stream's bytes (UTF-8): the line "QVXOFFERS 1", the lines "discount <percent>" and "taken 0|1", one line per
// offer of tab-separated fields (source, reference, date dd.mm.yyyy, price, currency ISO code, year, mileage,
// modification, gearbox, region, note, excluded 0|1, reason, age confirmed 0|1, picture bytes, width, height; "\"
// written "\\", tabs "\t", line breaks "\n"), an empty line, and the pictures one after another.
QByteArray OfferStreamBytes(const SaleOffers& offers);
// Reads the stream; false (offers untouched) when a line does not read or the pictures do not match their sizes.
bool ReadOfferStream(const QByteArray& stream, SaleOffers* offers);

// The ISO code of a currency index ("UAH", "USD", "EUR", "RUB"); empty for another index.
QString CurrencyCode(int currency);
// The index of an ISO code (any case); -1 for none.
int CurrencyOfCode(const QString& code);

} // namespace qvx
