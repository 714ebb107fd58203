// The style table of the document in an INI file section ("data\Default.ini", "Data\Current.ini", section "Main").
#pragma once

#include "document/style_catalogue.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace qvx {

// The style table as the lines ("key=value") of one INI section: the counts, then every text style and every
// paragraph style, one property a line. Indents and sizes in points, colours "#RRGGBB".
QStringList styleTableLines(const StyleCatalogue& catalogue);
// Reads the lines written by styleTableLines (keys in any letter case, in any order). A missing property keeps
// its default; a missing count or a value that does not read is an error, and *catalogue is left as it was.
// Errors (*error when given) are sentences for the user, in the run's language.
bool readStyleTable(const QStringList& lines, StyleCatalogue* catalogue, QString* error);

// A whole INI file holding only the style table in the section, Windows-1251 with CR LF.
QByteArray styleTableIni(const StyleCatalogue& catalogue, const QString& section = QStringLiteral("Main"));

// Writes the style table to the section of the INI file, keeping the file's other sections.
bool saveStyleTable(const StyleCatalogue& catalogue, const QString& path, const QString& section, QString* error);
// Reads the style table from the section of the INI file (section names compare without letter case).
bool loadStyleTable(StyleCatalogue* catalogue, const QString& path, const QString& section, QString* error);

// The lines of one section of an INI text (without the header and without blank lines and ";" comments); false
// when the section is absent.
bool iniSectionLines(const QString& iniText, const QString& section, QStringList* lines);
// The INI text with the section's body replaced by lines (the section appended when absent). Line ends CR LF.
QString replaceIniSection(const QString& iniText, const QString& section, const QStringList& lines);

} // namespace qvx
