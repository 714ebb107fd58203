// The list of report templates: the "*.rtf" files of the "Templates" folders of the program and of the user.
#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace qvx {

struct TemplateEntry {
    QString name; // the file name as it is on disk
    QString path; // its full path
};

// The "*.rtf" files (any letter case) of "Templates" in the program folder and in the user's data folder, sorted
// by name ignoring letter case. A file of the user's folder wins over one of the same name in the program
// folder, which an installation leaves read-only.
QList<TemplateEntry> TemplateList();

// The entry of that name (".rtf" may be left out, letter case is ignored).
std::optional<TemplateEntry> FindTemplate(const QString& name);

} // namespace qvx
