// The RTF control words the reader knows: for each its meaning, its kind and the reader's handler of it.
#pragma once

#include <string_view>

namespace qvx::rtf {

class Reader;

// What a control word means; several spellings may share one meaning (\ul, \uldb, \ulwave, …).
enum class Kw {
    // destinations
    Rtf,
    FontTable,
    ColorTable,
    StyleSheet,
    Pict,
    ShpPict,
    NonShpPict,
    FieldInst,
    FieldResult,
    SkipDest,
    TextDest,
    Upr,
    Ud,
    QvxStyles,
    QvxTableName,
    QvxHr,
    NestTableProps,
    // document
    AnsiCpg,
    DefaultFont,
    Uc,
    U,
    // characters
    Plain,
    Font,
    FontSize,
    Bold,
    Italic,
    Underline,
    UnderlineNone,
    Strike,
    Color,
    Up,
    Down,
    Super,
    Sub,
    NoSuperSub,
    CharScaleX,
    Hidden,
    CharStyle,
    // font and colour tables
    FontCharset,
    Red,
    Green,
    Blue,
    // paragraphs
    Pard,
    ParaStyleNo,
    AlignLeft,
    AlignCenter,
    AlignRight,
    AlignJustify,
    FirstIndent,
    LeftIndent,
    RightIndent,
    SpaceBefore,
    SpaceAfter,
    PageBreakBefore,
    InTable,
    BorderTop,
    BorderBottom,
    BorderLeft,
    BorderRight,
    Box,
    BorderSingle,
    BorderDouble,
    BorderNone,
    BorderWidth,
    BorderColor,
    BorderSpace,
    // special characters
    Par,
    Line,
    Tab,
    Page,
    Sect,
    Cell,
    Row,
    NestCell,
    NestRow,
    EmDash,
    EnDash,
    EmSpace,
    EnSpace,
    QmSpace,
    Bullet,
    LQuote,
    RQuote,
    LDblQuote,
    RDblQuote,
    // tables
    RowDefaults,
    CellX,
    CellVMergeFirst,
    CellVMerge,
    CellMergeFirst,
    CellMerge,
    CellWidth,
    CellWidthType,
    CellBorderTop,
    CellBorderBottom,
    CellBorderLeft,
    CellBorderRight,
    RowLeft,
    RowGap,
    RowWidth,
    RowWidthType,
    RowBorderTop,
    RowBorderBottom,
    RowBorderLeft,
    RowBorderRight,
    RowBorderH,
    RowBorderV,
    RowPadding,
    // pictures
    PngBlip,
    JpegBlip,
    DiBitmap,
    OtherPicture,
    PicW,
    PicH,
    PicWGoal,
    PicHGoal,
    QvxPhoto,
    PicScaleX,
    PicScaleY,
    Bin,
};

// Where a control word counts, and so when its handler runs.
enum class KwKind {
    // Starts a destination, or skips one whole: counts in every destination but a skipped one. Behind \* the
    // group is skipped.
    Destination,
    // The same, and read when written behind \* as well: the optional destinations the reader knows.
    OptionalDestination,
    // \uc and \u: count in every destination but a skipped one.
    Unicode,
    // \bin: the raw bytes that follow, taken in every destination.
    Binary,
    // A property or a character of the text: its handler runs in the text. The font and colour tables, pictures
    // and our style table read the few words that mean something there themselves.
    Text,
};

// What a control word does: `param` is its number (0 without one).
using KeywordHandler = void (Reader::*)(Kw kw, bool hasParam, int param);

struct Keyword {
    std::string_view word;
    Kw kw;
    KwKind kind;
    KeywordHandler handler; // null: nothing in the text
};

// The word's entry, or null for a word the reader does not know.
const Keyword* findKeyword(std::string_view word);

} // namespace qvx::rtf
