// Every writer of a file of the program's core and document layer, as one table for the tests of writes that fail
// (injected faults, a real full file system): each writes its file under a folder with one of two contents.
#pragma once

#include <QString>

#include <functional>
#include <vector>

namespace qvx::test {

// What one write gave: the file it writes, whether it said it wrote it, and its message when not.
struct WriteOutcome {
    QString path;
    bool ok = false;
    QString error;
};

struct ProgramWriter {
    const char* name;
    // Writes under `folder` the content `variant` (0 or 1: two contents that differ).
    std::function<WriteOutcome(const QString& folder, int variant)> write;
    // The writer has no way to say that it failed (its caller goes on without the file): only the file tells.
    bool silent = false;
};

// The writers: the case file, the recovery file, the currency rates, the literature list and its selection, the
// notebook, the letterhead in "data.dat", the style settings, a container, a PDF, the user's settings. The
// program's roots point into `folder` while a writer that uses them writes.
const std::vector<ProgramWriter>& ProgramWriters();

} // namespace qvx::test
