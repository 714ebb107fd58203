// The photo table that ends the conclusion: the case's photographs, one, two or four to a page, each scaled to the
// print area and numbered with its caption below, signed as the conclusion is.
#include "case/case_photos.h"
#include "document/page_geometry.h"
#include "report/conclusion_writer.h"
#include "text/dates.h"

#include <algorithm>

namespace qvx {

namespace {

// Room kept on every page of the table for its heading (two lines) and under each photograph for its caption (two
// lines), in document pixels.
constexpr double kHeadingRoom = 64;
constexpr double kCaptionRoom = 48;
// What the table's cell frame and padding take from a photograph laid four to a page.
constexpr double kCellRoom = 12;

// The size of a photograph scaled to fit the box, its proportions kept. The box is the whole width it is given:
// a photograph stands in a centred paragraph without indents.
std::pair<double, double> fitted(const CasePhoto& photo, double boxWidth, double boxHeight)
{
    const double scale = std::min(boxWidth / photo.width, boxHeight / photo.height);
    return {photo.width * scale, photo.height * scale};
}

} // namespace

QString ConclusionWriter::photoTableOpening(bool ukrainian)
{
    return ukrainian ? QStringLiteral("Фототаблиця до висновку № ") : QStringLiteral("Фототаблица к заключению № ");
}

void ConclusionWriter::photoTable()
{
    const CasePhotoList& photos = m_case.Photos;
    if (photos.isEmpty()) {
        return;
    }
    const int perPage = ValidPhotosPerPage(m_o.PhotosPerPage);
    const QString number = m_case.ai_AktN.str();
    const QString date = FormatDate(m_case.ai_Sostav);
    m_sink.AddPageBreak();
    para(photoTableOpening(m_in.ukrainian) + number +
             (m_in.ukrainian ? QStringLiteral(" від ") : QStringLiteral(" от ")) + date,
         ts::Heading, ps::Centered);
    para(QStringLiteral(" "), ts::Heading, ps::Centered);
    const auto caption = [&](qsizetype i) {
        QString text = QStringLiteral("Фото ") + QString::number(i + 1) + u'.';
        if (!photos[i].caption.isEmpty()) {
            text += u' ' + photos[i].caption;
        }
        return text;
    };
    const double area = kPrintAreaHeightPx - kHeadingRoom;
    if (perPage == 4) {
        // Two rows of two a page, each a photograph above its caption.
        const double boxWidth = kPrintAreaWidthPx / 2 - kCellRoom;
        const double boxHeight = area / 2 - kCaptionRoom - kCellRoom;
        for (qsizetype first = 0; first < photos.size(); first += 4) {
            const qsizetype count = std::min<qsizetype>(4, photos.size() - first);
            const int rows = count > 2 ? 4 : 2;
            const DocumentSink::TableId t = m_sink.CreateTable(rows, 2);
            for (qsizetype k = 0; k < count; ++k) {
                const int row = static_cast<int>(k / 2) * 2;
                const int col = static_cast<int>(k % 2);
                const auto [w, h] = fitted(photos[first + k], boxWidth, boxHeight);
                m_sink.CellAddPicture(t, row, col, photos[first + k].jpeg, w, h, ps::TableCenter);
                m_sink.CellAdd(t, row + 1, col, caption(first + k), ts::Normal, ps::Centered);
            }
            for (int col = 0; col < 2; ++col) {
                m_sink.SetCellWidthPercent(t, 0, col, 50);
            }
            if (first > 0) {
                m_sink.AddPageBreak();
            }
            m_sink.InsertTable(QStringLiteral("TbPhoto%1").arg(first / 4 + 1), t);
        }
    } else {
        const double boxHeight = area / perPage - kCaptionRoom;
        for (qsizetype i = 0; i < photos.size(); ++i) {
            if (i > 0 && i % perPage == 0) {
                m_sink.AddPageBreak();
            }
            const auto [w, h] = fitted(photos[i], kPrintAreaWidthPx, boxHeight);
            m_sink.AddPicture(photos[i].jpeg, w, h, ps::TableCenter);
            para(caption(i), ts::Normal, ps::Centered);
        }
    }
    signatures();
}

} // namespace qvx
