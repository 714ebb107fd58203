// The program's page: A4 paper and the print margins, and the print area they leave, in the units documents use.
#pragma once

namespace qvx {

// The print margins of the program, in millimetres from the paper's edge.
inline constexpr double kMarginLeftMm = 14;
inline constexpr double kMarginRightMm = 10;
inline constexpr double kMarginTopMm = 15;
inline constexpr double kMarginBottomMm = 18;

// A4 paper, millimetres.
inline constexpr double kPaperWidthMm = 210;
inline constexpr double kPaperHeightMm = 297;

// Document pixels (1/96 inch) of a length in millimetres.
constexpr double mmToDocumentPixels(double mm)
{
    return mm / 25.4 * 96.0;
}

// The print area of an A4 page in document pixels.
inline constexpr double kPrintAreaWidthPx = mmToDocumentPixels(kPaperWidthMm - kMarginLeftMm - kMarginRightMm);
inline constexpr double kPrintAreaHeightPx = mmToDocumentPixels(kPaperHeightMm - kMarginTopMm - kMarginBottomMm);
// The width of the print area of an A4 page turned to landscape, in document pixels.
inline constexpr double kLandscapePrintAreaWidthPx =
    mmToDocumentPixels(kPaperHeightMm - kMarginLeftMm - kMarginRightMm);

} // namespace qvx
