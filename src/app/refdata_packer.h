// Packs the readable reference data sources (UTF-8 text) into the program folder: Windows-1251 or CP866
// text files with CR LF line ends, and named-stream containers under their keys.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace qvx {

// The manifest is UTF-8 text, one directive a line; "#" starts a comment line. Paths of sources are
// relative to the manifest's folder, outputs relative to the output folder ("/" separators).
//
//   include SOURCE                   the lines of another manifest, in place (its paths, too, are
//                                    relative to this manifest's folder)
//   keys SOURCE                      the settings file with the [Keys] section that names the keys
//   folder OUT                       an empty folder
//   copy OUT SOURCE                  a file copied byte for byte
//   text OUT cp1251|cp866 SOURCE     a text file re-encoded, line ends made CR LF
//   rtf OUT SOURCE                   an RTF document written with readable UTF-8 text: every character
//                                    beyond ASCII becomes \'xx (Windows-1251) or \uN? (beyond it); a
//                                    document the program's RTF reader refuses is refused
//   container OUT KEYNAME            a container (compressed; enciphered unless KEYNAME is "none");
//                                    the "stream" lines that follow fill it
//   case OUT                         a case file: the "stream" lines that follow are read as a case file
//                                    and the case is written by the program's case writer (under the
//                                    key "case"), which the file must read back to the same bytes
//   stream NAME KIND SOURCE|=VALUE   KIND: short (a length byte and up to 255 bytes of text),
//                                    text (Windows-1251, CR LF; several sources are joined in order),
//                                    byte (one byte, a number 0 ... 255),
//                                    bytes (the source file as it is), numbered ("NNN text" lines that
//                                    become a Windows-1251 table of lines; unnumbered lines read "#NNN";
//                                    several sources may follow, one per part of the program).
//                                    NAME may hold a range "{4..20}" that repeats the line for each number.
//
// Every container is sealed with the integrity stream. Unchanged outputs are not rewritten, so the build stays
// incremental.
class RefdataPacker {
public:
    // Judges an "rtf" output: false (with *why) when the program would not read it. Without one every RTF
    // that begins like RTF passes.
    std::function<bool(const QByteArray& rtf, QString* why)> rtfCheck;

    bool run(const QString& manifestPath, const QString& outputDir);
    QString errorString() const { return m_error; }
    // Outputs written or found up to date, relative to the output folder.
    QStringList outputs() const { return m_outputs; }

private:
    QString m_error;
    QStringList m_outputs;
};

} // namespace qvx
