// The case document: the one case of the program, with the file it belongs to, its revision and whether it is
// saved.
#pragma once

#include "case/case_state.h"

#include <QObject>
#include <QString>

namespace qvx {

// Owns the program's case. Windows read it through state() and change it through commit() or modify(); a change
// that leaves every value as it was is no change. Each change raises the revision and emits changed(); New and a
// load put another case in place and emit replaced(). The modified mark follows the revision: the case is modified
// while its revision differs from the one last saved (or opened).
class CaseDocument : public QObject {
    Q_OBJECT

public:
    // A fresh case in the language `ukr`, belonging to no file, saved.
    explicit CaseDocument(bool ukr = false, QObject* parent = nullptr);

    const CaseState& state() const { return m_state; }

    // Puts `edited` in place of the case when any value differs; true when the case changed.
    bool commit(const CaseState& edited);
    // Runs `change` on a copy of the case and commits it.
    template <class Change> bool modify(Change&& change)
    {
        CaseState edited = m_state;
        change(edited);
        return commit(edited);
    }

    // Another case takes the place of this one: a new case (no file) or a loaded one (its file), saved as it is.
    void replace(const CaseState& state, const QString& file);

    // Counts up with every change; never the same for two different states of one run.
    quint64 revision() const { return m_revision; }
    // How many times another case took the place of the one before (New, a load).
    quint64 generation() const { return m_generation; }

    // The file the case belongs to (opened or saved last, absolute); empty for a new case.
    QString fileName() const { return m_fileName; }
    void setFileName(const QString& path);

    // Whether the case changed since it was last saved, opened or started.
    bool isModified() const { return m_revision != m_savedRevision; }
    // The case as it is now is the one its file holds.
    void markSaved();
    // The case is a change no file holds (work brought back from the recovery file).
    void markUnsaved();

signals:
    // A value of the case changed.
    void changed();
    // Another case took the place of the one before (New, a load).
    void replaced();
    // The modified mark came or went.
    void modifiedChanged(bool modified);
    // The case now belongs to another file (or none).
    void fileNameChanged(const QString& path);

private:
    void setModifiedBase(quint64 savedRevision);

    CaseState m_state;
    QString m_fileName;
    quint64 m_revision = 1;
    quint64 m_savedRevision = 1;
    quint64 m_generation = 0;
};

} // namespace qvx
