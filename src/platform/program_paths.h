// Program paths: the methodology's file names ("data\data.dat", "DATA\invitation.rtf") resolved against the
// program's folder, case-insensitively, and the user's data folder for the files the program writes.
#pragma once

#include <QString>

namespace qvx {

class ProgramPaths {
public:
    // The folder of the program (the binary's folder unless set).
    static QString programDir();
    // The user's data folder for files the program writes (QStandardPaths::AppDataLocation unless set).
    static QString userDataDir();
    // Points both roots elsewhere (tests); an empty value restores the default.
    static void setRoots(const QString& programDir, const QString& userDataDir);

    // A path as the program's files write it ("\" or "/" separators, any letter case) resolved under root:
    // each folder and file name matches an existing entry case-insensitively (an exact match wins); a part
    // that does not exist keeps its spelling. An absolute path, "..", "." and empty parts are not walked.
    static QString resolveUnder(const QString& root, const QString& programPath);

    // A reference file of the program folder.
    static QString resolve(const QString& programPath);
    // A file the program also writes: the user's copy when there is one, else the program folder's.
    static QString resolveForRead(const QString& programPath);
    // Where the program writes that file: in the user's data folder. On first write the program folder's
    // copy is copied there first, so that a partial update (one INI section) keeps the rest.
    static QString resolveForWrite(const QString& programPath);
};

} // namespace qvx
