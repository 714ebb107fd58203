// The case document: the one case of the program, with the file it belongs to, its revision and whether it is
// saved.
#include "case/case_document.h"

#include <QFileInfo>

namespace qvx {

CaseDocument::CaseDocument(bool ukr, QObject* parent) : QObject(parent), m_state(FreshCase(ukr)) {}

bool CaseDocument::commit(const CaseState& edited)
{
    if (edited == m_state) {
        return false;
    }
    const bool wasModified = isModified();
    m_state = edited;
    ++m_revision;
    emit changed();
    if (!wasModified) {
        emit modifiedChanged(true);
    }
    return true;
}

void CaseDocument::replace(const CaseState& state, const QString& file)
{
    m_state = state;
    ++m_revision;
    ++m_generation;
    setFileName(file);
    setModifiedBase(m_revision);
    emit replaced();
    emit changed();
}

void CaseDocument::setFileName(const QString& path)
{
    const QString absolute = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
    if (absolute == m_fileName) {
        return;
    }
    m_fileName = absolute;
    emit fileNameChanged(m_fileName);
}

void CaseDocument::markSaved()
{
    setModifiedBase(m_revision);
}

void CaseDocument::markUnsaved()
{
    // No revision is ever saved as 0.
    setModifiedBase(0);
}

void CaseDocument::setModifiedBase(quint64 savedRevision)
{
    const bool wasModified = isModified();
    m_savedRevision = savedRevision;
    if (wasModified != isModified()) {
        emit modifiedChanged(isModified());
    }
}

} // namespace qvx
