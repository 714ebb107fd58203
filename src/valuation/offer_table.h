// Tables of offers for sale: CSV files read and written, rows pasted from a spreadsheet.
#pragma once

#include "case/sale_offers.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace qvx {

// Reads a CSV table of offers: UTF-8 with or without its byte-order mark, or Windows-1251 (UTF-16 after a mark);
// ";" or "," between the cells (the one the header line uses), cells in double quotes where they hold one;
// the header names the columns in Russian, Ukrainian or English, at least source, reference, date, price,
// currency, year and mileage (modification, gearbox, region, note and reason may follow, in any order). Dates as
// dd.mm.yyyy, not after the valuation date (days; 0 today); the currency as its ISO code (UAH, USD, EUR, RUB), a
// sign or the program's names; mileage in thousand km; a reason marks the offer left out. All or nothing: false
// with *error (the run's language, one line per fault naming the row and the column, the first twenty faults)
// when a column is missing, a cell does not read, a cell is longer than kOfferTableCellLimit or there are more than
// kOfferTableRowLimit rows.
bool ReadOfferTable(const QByteArray& bytes, double valuationDate, QList<SaleOffer>* offers, QString* error);
// ReadOfferTable of a file, read through the checked reader as a table.
bool ReadOfferTableFile(const QString& path, double valuationDate, QList<SaleOffer>* offers, QString* error);

// The CSV file of offers: UTF-8 with its byte-order mark (spreadsheets take it as UTF-8), ";" between the cells,
// the English header "source;reference;date;price;currency;year;mileage;modification;gearbox;region;note;reason",
// CR LF line ends; ReadOfferTable reads it back as it was (the reason of an offer left out).
QByteArray OfferTableBytes(const QList<SaleOffer>& offers);

// Rows pasted from a spreadsheet (tab-separated, with or without the header line; without one the columns stand in
// the order of the file's header). A line that is a web address alone opens an offer with it as the reference and
// nothing else, for the appraiser to complete. False with *error as ReadOfferTable.
bool ReadPastedOffers(const QString& text, double valuationDate, QList<SaleOffer>* offers, QString* error);

// The columns of an offers table, in the order of the file's header: source, reference, date, price, currency,
// year, mileage, modification, gearbox, region, note, reason (an offer with a reason is left out).
inline constexpr int kOfferColumns = 12;
// A cell as the table shows it (the date dd.mm.yyyy, the currency's ISO code, numbers without the locale; empty for
// a value not given yet).
QString OfferCell(const SaleOffer& offer, int column);
// Puts a typed cell into the offer: a number, date, currency or year that does not read becomes "not given" (0 or
// -1), which the offer's status then names.
void SetOfferCell(SaleOffer& offer, int column, const QString& text);

} // namespace qvx
