// Case files handed to the program from outside: named on the command line (the launcher's %f, "Open with")
// or dropped onto the window.
#pragma once

#include <QString>
#include <QStringList>

class QUrl;

namespace qvx {

class MainWindow;

// The case file the command line names: its first argument after the program that is not an option, as a local
// path (a "file:" URL is turned into one); empty when there is none.
QString CaseFileFromArguments(const QStringList& arguments);

// A dropped URL that names a case file ("*.exp", local); empty when it does not.
QString DroppedCaseFile(const QUrl& url);

// Opens a case file given from outside: the question about unsaved changes first, then the file; a file that
// does not read gives the usual message and leaves the case as it was. True when the case was loaded.
bool OpenCaseFromOutside(MainWindow& window, const QString& path);

// Lets the window (its editor, toolbars and side panels) take a case file dropped onto it.
void AcceptCaseDrops(MainWindow& window);

} // namespace qvx
