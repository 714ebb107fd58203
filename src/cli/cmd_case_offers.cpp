// quorvex-cli case offers: the offers for sale of a case file listed, added, removed, left out, imported, exported
// and taken over as its price, the file written atomically under its lock.
#include "case/case_file.h"
#include "cli/cli_common.h"
#include "document/photo_import.h"
#include "platform/case_file_lock.h"
#include "platform/input_file.h"
#include "platform/save_file.h"
#include "text/dates.h"
#include "text/float_format.h"
#include "valuation/market_value.h"
#include "valuation/offer_price.h"
#include "valuation/offer_table.h"

#include <QCoreApplication>
#include <QDir>

#include <functional>

namespace qvx::cli {

namespace {

// With no arguments this text goes to stderr and the command exits kUsage; with --help or -h
// anywhere in the arguments it goes to stdout and the command exits kOk.
const QString kOffersHelp = QStringLiteral(
    "Usage: quorvex-cli case offers list FILE.exp\n"
    "       quorvex-cli case offers add FILE.exp --source TEXT --reference TEXT --date DD.MM.YYYY --price P\n"
    "                                   --currency UAH|USD|EUR|RUB --year YYYY --mileage THOUSAND_KM\n"
    "                                   [--modification TEXT] [--gearbox TEXT] [--region TEXT] [--note TEXT]\n"
    "       quorvex-cli case offers remove FILE.exp N\n"
    "       quorvex-cli case offers exclude FILE.exp N --reason TEXT\n"
    "       quorvex-cli case offers include FILE.exp N\n"
    "       quorvex-cli case offers confirm FILE.exp N\n"
    "       quorvex-cli case offers picture FILE.exp N IMAGE\n"
    "       quorvex-cli case offers discount FILE.exp PERCENT\n"
    "       quorvex-cli case offers import FILE.exp TABLE.csv\n"
    "       quorvex-cli case offers export FILE.exp TABLE.csv\n"
    "       quorvex-cli case offers take FILE.exp\n\n"
    "list     one line per offer (number, source, reference, date, price, currency, price in hryvnias at the\n"
    "         case's rates, year, mileage, status), tab-separated, then the count, mean, median, minimum,\n"
    "         maximum, coefficient of variation, discount, price Сд and mileage of the counted offers\n"
    "add      appends one offer, checked as a row of a table\n"
    "remove   takes offer N (from 1) out of the case\n"
    "exclude  leaves offer N out of the price, with the reason; include counts it again\n"
    "confirm  counts offer N although it was seen more than six months before the valuation date\n"
    "picture  takes a screenshot of ad N (JPEG, PNG, WebP, TIFF) as the photo table takes photographs;\n"
    "         the conclusion shows it with its SHA-256 in \"Сведения об аналогах\"\n"
    "discount the bargaining discount applied to the mean, 0 ... 50 %\n"
    "import   appends the offers of a CSV table (UTF-8 or Windows-1251, \";\" or \",\", the header naming the\n"
    "         columns source, reference, date, price, currency, year, mileage in English, Russian or\n"
    "         Ukrainian); one faulty cell refuses the whole table, naming its row and column\n"
    "export   writes the offers as a CSV table (UTF-8, \";\")\n"
    "take     takes the offers' price over as the case's Сд (formula 0, hryvnias) with their mean mileage,\n"
    "         as the offers window does; at least three offers of the vehicle's year must count\n\n"
    "Only offers of the vehicle's year of manufacture count. Every change is all or nothing: the case file is\n"
    "written atomically under its lock, or not at all. While the case's price is taken from the offers, a change\n"
    "of the offers takes the new price over (and gives it up, said on stderr, when fewer than three count).");

// The case, its document and the file's path, read for a change under the file's lock.
struct CaseFile {
    // The lock object is built from the same path. readCaseForChange and writeChangedCase both
    // receive it, so one CaseFile must live from the read to the write.
    explicit CaseFile(const QString& file) : path(file), lock(file) {}
    QString path;
    CaseFileLock lock;
    CaseState data;
    // What readCaseForChange gives besides the case: the stored conclusion and its last build,
    // each with a flag saying whether the file had it. This file never edits either; both are
    // handed back to writeChangedCase.
    ReadCaseResult extra;
};

// Reads the case under its lock, applies the change and writes it back; nothing is written when the change fails.
int change(const QString& path, const QString& key, const std::function<bool(CaseState&, QString*)>& edit)
{
    CaseFile file(path);
    QString message;
    // The case is read through the same lock that the final write uses, so read, edit and write
    // make one locked change. A failed read returns before the edit runs.
    if (!readCaseForChange(file.path, key, false, &file.lock, file.data, &file.extra, &message)) {
        return failed(message);
    }
    // Each subcommand passes its change as edit, which works on file.data only and may put a
    // reason into message. A false return leaves the file on disk as it was.
    if (!edit(file.data, &message)) {
        return failed(message);
    }
    // A price taken from the offers follows them.
    if (file.data.Offers.priceTaken) {
        QString why;
        // When the edited offers no longer yield a price, the change is still written. priceTaken
        // is cleared, the reason and the Сд kept in Question.aiPrice go to stderr, and the command
        // still ends with kOk.
        if (!TakeOverOfferPrice(file.data, &why)) {
            file.data.Offers.priceTaken = false;
            err(QStringLiteral("quorvex-cli: ") + why + u' ' +
                QCoreApplication::translate("CaseOffersCommand",
                                            "Цена больше не берется из предложений: Сд остается %1.")
                    .arg(FormatReal(file.data.Question.aiPrice)));
        }
    }
    // The stored conclusion and last build are passed back only when the file had them; a null
    // pointer stands for one the file did not have.
    if (!writeChangedCase(file.lock, file.path, file.data, file.extra.hasDocument ? &file.extra.document : nullptr, key,
                          &message, file.extra.hasLastBuild ? &file.extra.lastBuild : nullptr)) {
        return failed(message);
    }
    return kOk;
}

// Offer N (from 1) of the case; false with *message naming the file when there is none.
bool offerAt(const CaseState& c, const QString& path, const QString& which, qsizetype* index, QString* message)
{
    bool ok = false;
    // which is 1-based, as typed. Non-numbers, 0, negatives and numbers past the end are refused:
    // with two offers, "3" fails naming the path, 3 and the count 2, while "2" gives index 1.
    const int n = which.toInt(&ok);
    if (!ok || n < 1 || n > c.Offers.items.size()) {
        *message = QCoreApplication::translate("CaseOffersCommand", "%1: нет предложения %2 (в заключении их %3)")
                       .arg(QDir::toNativeSeparators(path), which)
                       .arg(c.Offers.items.size());
        return false;
    }
    *index = n - 1;
    return true;
}

bool appendOffers(CaseState& c, const QList<SaleOffer>& offers, QString* message)
{
    // The whole batch is checked against kOfferTableRowLimit before anything is appended. A table
    // that would overflow the limit adds no offer at all, not even the rows that would still fit.
    if (c.Offers.items.size() + offers.size() > kOfferTableRowLimit) {
        *message = QCoreApplication::translate("CaseOffersCommand", "В заключении может быть не больше %1 предложений.")
                       .arg(kOfferTableRowLimit);
        return false;
    }
    c.Offers.items += offers;
    return true;
}

int list(const QString& path, const QString& key)
{
    CaseState c;
    QString message;
    // The case is read with readCaseFile and no lock object, since list writes nothing back.
    if (!readCaseFile(path, key, false, c, nullptr, &message)) {
        return failed(message);
    }
    // The rows of OfferPriceOf are indexed like c.Offers.items; the loop relies on this to pair
    // each offer with its status and hryvnia price.
    const OfferPrice p = OfferPriceOf(c);
    for (qsizetype i = 0; i < c.Offers.items.size(); ++i) {
        const SaleOffer& o = c.Offers.items[i];
        const OfferRow& row = p.rows[i];
        out(QStringList{QString::number(i + 1), o.source, o.reference, FormatDate(o.date), FormatReal(o.price),
                        CurrencyCode(o.currency), row.status == OfferStatus::Invalid ? QString() : Fixed2(row.hryvnias),
                        QString::number(o.year), FormatReal(o.mileage), OfferStatusText(o, row)}
                .join(u'\t'));
    }
    out(QStringLiteral("count: %1").arg(p.count));
    // Mean, median, extremes, cv and mileage are printed only when some offer counts. Discount,
    // price and taken are printed always; price reads "none" while fewer than kMinimumOffers
    // count.
    if (p.count > 0) {
        out(QStringLiteral("mean: %1").arg(Fixed2(p.mean)));
        out(QStringLiteral("median: %1").arg(Fixed2(p.median)));
        out(QStringLiteral("minimum: %1").arg(Fixed2(p.minimum)));
        out(QStringLiteral("maximum: %1").arg(Fixed2(p.maximum)));
        out(QStringLiteral("cv, %: %1").arg(FormatFixed(p.cv, 1)));
        out(QStringLiteral("mileage: %1").arg(FormatFixed(p.mileage, 1)));
    }
    out(QStringLiteral("discount, %: %1").arg(FormatReal(p.discount)));
    out(p.enough ? QStringLiteral("price: %1").arg(Fixed2(p.price))
                 : QStringLiteral("price: none (fewer than %1 offers count)").arg(kMinimumOffers));
    out(QStringLiteral("taken: %1").arg(c.Offers.priceTaken ? u"yes" : u"no"));
    return kOk;
}

// The offer the options of add describe, read as a row of a table.
int add(const QString& path, QStringList args, const QString& key)
{
    // Options are looked up by name, not position, and each found pair is removed from args. A
    // repeated option is found once; its second copy stays in args and is refused below as
    // unexpected.
    static const char* const kOptions[] = {"source",  "reference",    "date",    "price",  "currency", "year",
                                           "mileage", "modification", "gearbox", "region", "note"};
    QStringList header;
    QStringList row;
    for (const char* option : kOptions) {
        const qsizetype at = args.indexOf(QStringLiteral("--") + QLatin1StringView(option));
        if (at < 0) {
            continue;
        }
        if (at + 1 >= args.size()) {
            return usage(QStringLiteral("case"), QStringLiteral("--%1 needs a value").arg(QLatin1StringView(option)));
        }
        // header and row follow the order of kOptions, not the order typed, so column i of the
        // header always names value i of the row.
        header << QLatin1StringView(option);
        // A tab or line break in a value would split it into extra columns or rows of the pasted
        // table built below, so each becomes a space.
        row << QString(args[at + 1]).replace(u'\t', u' ').replace(u'\n', u' ').replace(u'\r', u' ');
        args.remove(at, 2);
    }
    // Anything left over, such as a stray word or an unknown --option, is refused before the case
    // file is opened.
    if (!args.isEmpty()) {
        return usage(QStringLiteral("case"), QStringLiteral("unexpected '%1'").arg(args[0]));
    }
    return change(path, key, [&](CaseState& c, QString* message) {
        QList<SaleOffer> offers;
        // The options are joined into a two-line tab-separated table, header then row, so
        // ReadPastedOffers checks them as a pasted table against the case's valuation date. This
        // command itself requires none of the options.
        if (!ReadPastedOffers(header.join(u'\t') + u'\n' + row.join(u'\t'), c.Sources.ValuationDate, &offers,
                              message)) {
            *message = QDir::toNativeSeparators(path) + QStringLiteral(": ") + *message;
            return false;
        }
        return appendOffers(c, offers, message);
    });
}

} // namespace

int runCaseOffers(QStringList args, const QString& key)
{
    // The help check comes before anything else, so --help works with any subcommand and any other
    // arguments.
    if (args.isEmpty() || args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        (args.isEmpty() ? err : out)(kOffersHelp);
        return args.isEmpty() ? kUsage : kOk;
    }
    const QString sub = args.takeFirst();
    const QStringList known = {QStringLiteral("list"),     QStringLiteral("add"),     QStringLiteral("remove"),
                               QStringLiteral("exclude"),  QStringLiteral("include"), QStringLiteral("confirm"),
                               QStringLiteral("discount"), QStringLiteral("import"),  QStringLiteral("export"),
                               QStringLiteral("take"),     QStringLiteral("picture")};
    // The subcommand is checked before the file argument, so a misspelt subcommand is reported
    // even without FILE.exp.
    if (!known.contains(sub)) {
        return usage(QStringLiteral("case"), QStringLiteral("unknown offers subcommand '%1'").arg(sub));
    }
    // A first argument beginning with '-' is taken for a misplaced option, not a path.
    if (args.isEmpty() || args[0].startsWith(u'-')) {
        return usage(QStringLiteral("case"), QStringLiteral("expected FILE.exp"));
    }
    const QString path = args.takeFirst();
    if (sub == u"add") {
        // add parses its own options, so it is dispatched before the --reason handling and the
        // argument count check below.
        return add(path, args, key);
    }
    QString reason;
    if (sub == u"exclude") {
        // --reason is taken out of args wherever it stands, so "N --reason X" and "--reason X N"
        // both leave only N for the count check. A blank reason is refused, and simplified()
        // collapses inner whitespace.
        const qsizetype at = args.indexOf(QStringLiteral("--reason"));
        if (at < 0 || at + 1 >= args.size() || args[at + 1].trimmed().isEmpty()) {
            return usage(QStringLiteral("case"), QStringLiteral("exclude needs --reason TEXT"));
        }
        reason = args[at + 1].simplified();
        args.remove(at, 2);
    }
    if (sub == u"picture") {
        // Exactly N and IMAGE must follow the path.
        if (args.size() != 2) {
            return usage(QStringLiteral("case"), QStringLiteral("expected FILE.exp N IMAGE"));
        }
        // The picture is taken before the case is: the case file stays locked only while it is read and written.
        const PhotoImport picture = ImportPhotoFile(args[1]);
        if (!picture.ok) {
            return failed(picture.error);
        }
        const QString which = args[0];
        return change(path, key, [&](CaseState& c, QString* message) {
            qsizetype i = 0;
            if (!offerAt(c, path, which, &i, message)) {
                return false;
            }
            // The imported photo's JPEG bytes and size are stored on the offer, replacing any
            // earlier picture it had.
            c.Offers.items[i].picture = picture.photo.jpeg;
            c.Offers.items[i].pictureWidth = picture.photo.width;
            c.Offers.items[i].pictureHeight = picture.photo.height;
            return true;
        });
    }
    // list and take need nothing after the path. remove, exclude (its --reason already taken out),
    // include, confirm, discount, import and export need exactly one argument.
    const qsizetype expected = sub == u"list" || sub == u"take" ? 0 : 1;
    if (args.size() != expected) {
        return usage(QStringLiteral("case"), QStringLiteral("wrong arguments for '%1'").arg(sub));
    }
    if (sub == u"list") {
        return list(path, key);
    }
    if (sub == u"take") {
        // When TakeOverOfferPrice refuses, for example because too few offers count, its message
        // is reported and the file stays unwritten.
        return change(path, key, [](CaseState& c, QString* message) { return TakeOverOfferPrice(c, message); });
    }
    const QString arg = args[0];
    if (sub == u"export") {
        // export reads the case with no lock object and writes only TABLE.csv, atomically; the
        // case file is left untouched.
        CaseState c;
        QString message;
        if (!readCaseFile(path, key, false, c, nullptr, &message)) {
            return failed(message);
        }
        if (!saveFileAtomically(arg, OfferTableBytes(c.Offers.items), &message)) {
            return failed(message);
        }
        return kOk;
    }
    if (sub == u"import") {
        // The table is read before the case: the case file stays locked only while it is read and written.
        return change(path, key, [&](CaseState& c, QString* message) {
            QList<SaleOffer> offers;
            // The whole table is read and checked before appendOffers, so a faulty cell or an
            // overflowing count leaves the offers as they were. The table's path leads the
            // message.
            if (!ReadOfferTableFile(arg, c.Sources.ValuationDate, &offers, message)) {
                *message = QDir::toNativeSeparators(arg) + QStringLiteral(":\n") + *message;
                return false;
            }
            return appendOffers(c, offers, message);
        });
    }
    if (sub == u"discount") {
        double percent = 0;
        // The percent is checked before the case is opened, so a value such as 60 is refused
        // without touching the file. 0 and kMaximumOfferDiscount themselves pass.
        if (!ParseDouble(arg, &percent) || percent < 0 || percent > kMaximumOfferDiscount) {
            return failed(QCoreApplication::translate("CaseOffersCommand", "Скидка на торг должна быть от 0 до %1 %.")
                              .arg(FormatReal(kMaximumOfferDiscount)));
        }
        // percent is captured by value, and this edit cannot fail.
        return change(path, key, [percent](CaseState& c, QString*) {
            c.Offers.discountPercent = percent;
            return true;
        });
    }
    // Only remove, exclude, include and confirm reach this point, so the final else is confirm.
    return change(path, key, [&](CaseState& c, QString* message) {
        qsizetype i = 0;
        if (!offerAt(c, path, arg, &i, message)) {
            return false;
        }
        SaleOffer& o = c.Offers.items[i];
        if (sub == u"remove") {
            // After removeAt the later offers shift down by one, so offer 4 becomes offer 3 for
            // the next command.
            c.Offers.items.removeAt(i);
        } else if (sub == u"exclude") {
            o.excluded = true;
            o.reason = reason;
        } else if (sub == u"include") {
            // include clears the stored reason along with the flag, so a later exclude needs a
            // reason of its own.
            o.excluded = false;
            o.reason.clear();
        } else {
            o.ageConfirmed = true;
        }
        return true;
    });
}

} // namespace qvx::cli
