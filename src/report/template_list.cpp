// The list of report templates: the program's and the user's "Templates" folders merged by file name.
#include "report/template_list.h"

#include "platform/program_paths.h"

#include <QDir>
#include <QMap>

#include <algorithm>

namespace qvx {

QList<TemplateEntry> TemplateList()
{
    // Keyed by the lower-case name: the user's folder, read last, replaces the program folder's file.
    QMap<QString, TemplateEntry> byName;
    for (const QString& root : {ProgramPaths::programDir(), ProgramPaths::userDataDir()}) {
        const QDir dir(ProgramPaths::resolveUnder(root, QStringLiteral("Templates")));
        for (const QFileInfo& info : dir.entryInfoList(QDir::Files | QDir::Readable)) {
            if (info.suffix().compare(u"rtf", Qt::CaseInsensitive) == 0) {
                byName.insert(info.fileName().toLower(), {info.fileName(), info.absoluteFilePath()});
            }
        }
    }
    QList<TemplateEntry> list = byName.values();
    std::stable_sort(list.begin(), list.end(), [](const TemplateEntry& a, const TemplateEntry& b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    return list;
}

std::optional<TemplateEntry> FindTemplate(const QString& name)
{
    for (const TemplateEntry& e : TemplateList()) {
        if (e.name.compare(name, Qt::CaseInsensitive) == 0 ||
            e.name.compare(name + QStringLiteral(".rtf"), Qt::CaseInsensitive) == 0) {
            return e;
        }
    }
    return std::nullopt;
}

} // namespace qvx
