// The offers for sale in the conclusion: where Сд is described, the sentence, the table of the offers and the line
// of the mean; after the photo table, the ads' pictures with their references and SHA-256.
#include "case/sale_offers.h"
#include "document/page_geometry.h"
#include "report/conclusion_writer.h"
#include "text/dates.h"
#include "text/float_format.h"
#include "valuation/offer_price.h"

#include <QCryptographicHash>

#include <algorithm>

namespace qvx {

namespace {

// Room kept under each ad's picture for its lines, in document pixels.
constexpr double kAdLinesRoom = 96;
// Room kept on the first page for the appendix's heading.
constexpr double kHeadingRoom = 64;

} // namespace

// True only when the case took its price from the offers, the question uses formula 0 and
// OfferPriceOf reports enough. formula0Section uses it to choose between offersSection and the
// bulletin paragraph, and offersAppendix writes nothing without it. OfferPriceOf is recomputed on
// each call.
bool ReportBase::offersPriced() const
{
    return m_case.Offers.priceTaken && m_q.aiForm == kFormulaUsedPrice && OfferPriceOf(m_case).enough;
}

// Returns an eight-column table that is not yet inserted: one header row, then one row per offer.
// Each row reads p.rows[i], so p.rows must hold an entry for every offer, in the same order.
DocumentSink::TableId ReportBase::buildOffersTable()
{
    const OfferPrice p = OfferPriceOf(m_case);
    const QList<SaleOffer>& offers = m_case.Offers.items;
    // The extra row is the header, so three offers give a four-row table.
    const int rows = static_cast<int>(offers.size()) + 1;
    const DocumentSink::TableId t = m_sink.CreateTable(rows, 8);
    m_sink.SetTableWidthPercent(t, 100);
    // The cell is cleared first, so the text replaces whatever the new cell holds instead of
    // following it.
    const auto cell = [&](int r, int c, const QString& text, int textStyle, int paraStyle) {
        m_sink.CellClear(t, r, c);
        m_sink.CellAdd(t, r, c, text, textStyle, paraStyle);
    };
    const char* const heads[] = {"№",           "Источник и ссылка", "Дата",  "Цена", "Цена, грн",
                                 "Год выпуска", "Пробег, тыс. км",   "Учтено"};
    for (int c = 0; c < 8; ++c) {
        cell(0, c, c == 0 ? QStringLiteral("№") : T(heads[c]), ts::FormB, ps::TableCenter);
    }
    // These are percentages of the table width and sum to 100. They are set on the header row
    // only.
    const int widths[] = {5, 27, 11, 13, 13, 8, 9, 14};
    for (int c = 0; c < 8; ++c) {
        m_sink.SetCellWidthPercent(t, 0, c, widths[c]);
    }
    for (int i = 0; i < offers.size(); ++i) {
        const SaleOffer& o = offers[i];
        const OfferRow& row = p.rows[i];
        const int r = i + 1;
        // Source and reference are joined by a comma only when both are present. Source "X" with
        // reference "Y" gives "X, Y", and an empty source gives just "Y".
        QString where = o.source;
        if (!o.reference.isEmpty()) {
            where += (where.isEmpty() ? QString() : QStringLiteral(", ")) + o.reference;
        }
        QString status;
        // Every status except Counted says why the offer was left out. Excluded adds the reason
        // typed for that offer.
        switch (row.status) {
        case OfferStatus::Counted:
            status = T("учтено");
            break;
        case OfferStatus::WrongYear:
            status = T("не учтено: другой год выпуска");
            break;
        case OfferStatus::TooOld:
            status = T("не учтено: предложение старше шести месяцев");
            break;
        case OfferStatus::Invalid:
            status = T("не учтено: неполные данные");
            break;
        case OfferStatus::Excluded:
            status = T("не учтено:") + u' ' + o.reason;
            break;
        }
        // The row number is the offer's position plus one, which is the same number the appendix
        // gives its picture.
        cell(r, 0, QString::number(r), ts::CustomTableStyle, ps::TableCenter);
        cell(r, 1, where, ts::CustomTableStyle, DocumentSink::Continue);
        cell(r, 2, FormatDate(o.date), ts::CustomTableStyle, ps::TableCenter);
        cell(r, 3, D2(o.price) + u' ' + CurrencyCode(o.currency), ts::CustomTableStyle, ps::TableCenter);
        // An offer with incomplete data has no hryvnia price to show, so its cell stays empty.
        cell(r, 4, row.status == OfferStatus::Invalid ? QString() : D2(row.hryvnias), ts::CustomTableStyle,
             ps::TableCenter);
        cell(r, 5, QString::number(o.year), ts::CustomTableStyle, ps::TableCenter);
        cell(r, 6, plain(o.mileage), ts::CustomTableStyle, ps::TableCenter);
        cell(r, 7, status, ts::CustomTableStyle, ps::TableCenter);
    }
    return t;
}

// Writes the mean first as symbols, then with numbers. Only counted offers are listed, and they
// are divided by p.count. The discount factor appears in both halves only when p.discount is
// positive. With two counted offers and a discount of 5, the numbers half reads (a + b) / 2 · (1 –
// 5/100) = p.price. The result is OfferPrice's own and is not recomputed here.
QString ReportBase::offersMeanLine() const
{
    const OfferPrice p = OfferPriceOf(m_case);
    QStringList prices;
    for (const OfferRow& row : p.rows) {
        if (row.status == OfferStatus::Counted) {
            prices << D2(row.hryvnias);
        }
    }
    const bool discounted = p.discount > 0;
    const QString discount = QStringLiteral(" · (1 – ") + plain(p.discount) + QStringLiteral("/100)");
    return QStringLiteral("Сд = (Ц1 + … + ЦN) / N") + (discounted ? QStringLiteral(" · (1 – Т/100)") : QString()) +
           QStringLiteral(" = (") + prices.join(QStringLiteral(" + ")) + QStringLiteral(") / ") +
           QString::number(p.count) + (discounted ? discount : QString()) + QStringLiteral(" = ") + D2(p.price) +
           QStringLiteral(" грн.");
}

// Сд of the offers where formula 0 describes the bulletin's price.
void ConclusionWriter::offersSection()
{
    const OfferPrice p = OfferPriceOf(m_case);
    // An empty justified paragraph that the following runs fill. Two runs form the letter and its
    // subscript.
    justify(QString());
    run(QStringLiteral("C"), ts::FormB);
    run(QStringLiteral("д"), ts::SubB);
    // The count stated is the number of counted offers, not every offer in the table.
    run(QStringLiteral(" – ") +
            T("средняя рыночная цена подержанного транспортного средства, определенная как среднее арифметическое цен "
              "предложений о продаже транспортных средств той же модели и того же года выпуска на рынке по состоянию "
              "на дату оценки; учтено предложений:") +
            u' ' + QString::number(p.count) + QStringLiteral(" (") + T("см. таблицу") + QStringLiteral("):"),
        ts::Normal);
    // Table, mean line and legend follow in that order. The legend names Т only when the mean line
    // carries a discount.
    m_sink.InsertTable(QStringLiteral("TbOffers"), buildOffersTable());
    para(offersMeanLine(), ts::Normal, ps::Centered);
    if (p.discount > 0) {
        justify(T("где Ц1 … ЦN – цены учтенных предложений в гривнах по курсу НБУ на дату оценки, Т – скидка на "
                  "торг (цены предложений – цены запрашиваемые), %."));
    } else {
        justify(T("где Ц1 … ЦN – цены учтенных предложений в гривнах по курсу НБУ на дату оценки."));
    }
}

// The ads' pictures after the photo table, each with its offer, its reference and the SHA-256 of the file as taken.
QString ConclusionWriter::offersAppendixHeading(bool ukrainian)
{
    return ukrainian ? QStringLiteral("Відомості про аналоги") : QStringLiteral("Сведения об аналогах");
}

void ConclusionWriter::offersAppendix()
{
    const QList<SaleOffer>& offers = m_case.Offers.items;
    // Only the picture bytes are tested here. Offers whose stored size is not positive are skipped
    // inside the loop.
    const bool any = std::any_of(offers.begin(), offers.end(), [](const SaleOffer& o) { return !o.picture.isEmpty(); });
    if (!offersPriced() || !any) {
        return;
    }
    // The appendix starts a new page, with its heading and a blank line.
    m_sink.AddPageBreak();
    para(T("Сведения об аналогах"), ts::Heading, ps::Centered);
    para(QStringLiteral(" "), ts::Heading, ps::Centered);
    // The first picture shares the heading's page, and each later one starts a page of its own.
    bool first = true;
    for (int i = 0; i < offers.size(); ++i) {
        const SaleOffer& o = offers[i];
        if (o.picture.isEmpty()) {
            continue;
        }
        // A zero or negative size is skipped, which also keeps the scale's divisions away from
        // zero.
        if (o.pictureWidth <= 0 || o.pictureHeight <= 0) {
            continue;
        }
        if (!first) {
            m_sink.AddPageBreak();
        }
        first = false;
        // The scale is capped at 1, so pictures are only shrunk. The width must fit the print
        // area, and the height must fit the print area less 96 + 64 pixels. A low picture twice
        // the print width gets 0.5.
        const double scale = std::min({1.0, kPrintAreaWidthPx / o.pictureWidth,
                                       (kPrintAreaHeightPx - kAdLinesRoom - kHeadingRoom) / o.pictureHeight});
        // Pictures are numbered by position among all offers, so the numbers match the table even
        // when offers without pictures are skipped.
        para(T("Аналог") + u' ' + QString::number(i + 1) + QStringLiteral(". ") + o.source + QStringLiteral(", ") +
                 FormatDate(o.date),
             ts::FormB, ps::Left);
        para(o.reference, ts::Normal, ps::Left);
        m_sink.AddPicture(o.picture, o.pictureWidth * scale, o.pictureHeight * scale, ps::TableCenter);
        // The hash is taken over the stored picture bytes and written as hex.
        para(QStringLiteral("SHA-256: ") +
                 QString::fromLatin1(QCryptographicHash::hash(o.picture, QCryptographicHash::Sha256).toHex()),
             ts::Normal, ps::Left);
    }
    signatures();
}

} // namespace qvx
