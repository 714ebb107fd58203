// The reference data read at start-up: the institution and its experts from "data\data.dat", the phrase
// dictionary, the Ukrainian interface text table, the VIN year table and the bulletin.
#include "reference/reference_data.h"

#include "container/named_streams.h"
#include "text/codepage.h"

#include <QFileInfo>
#include <QStringList>

namespace qvx {

namespace {

// A length byte and that many bytes; what the stream lacks reads as nothing.
QString shortText(const NamedStreams& s, const QString& name)
{
    const QByteArray bytes = s.GetStream(name);
    if (bytes.isEmpty()) {
        return {};
    }
    const int length = static_cast<unsigned char>(bytes[0]);
    return fromCp1251(bytes.mid(1, length));
}

// The stream's lines, each followed by CR LF.
QString lines(const NamedStreams& s, const QString& name)
{
    QString text = fromCp1251(s.GetStream(name));
    if (text.isEmpty()) {
        return {};
    }
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList parts = text.split(u'\n');
    if (parts.last().isEmpty()) {
        parts.removeLast();
    }
    QString out;
    for (const QString& line : parts) {
        out += line + QStringLiteral("\r\n");
    }
    return out;
}

} // namespace

ReferenceLoad LoadReferenceData(const QString& path, const QString& key, ReferenceData& into, bool* ukr)
{
    if (!QFileInfo(path).isFile()) {
        return ReferenceLoad::Missing;
    }
    NamedStreams s;
    s.Compressed = true;
    s.Encrypted = true;
    s.Key = key;
    if (!s.LoadFromFile(path, InputKind::Table)) {
        return ReferenceLoad::Corrupt;
    }
    into.InstitutionName = shortText(s, QStringLiteral("Osn01"));
    into.ExpertTable.fill(Expert());
    for (size_t i = 1; i <= 20; ++i) {
        const QString n = QString::number(i);
        into.ExpertTable[i].ShortName = shortText(s, QStringLiteral("ExpS") + n);
        into.ExpertTable[i].Paragraph = lines(s, QStringLiteral("ExpM") + n);
        into.ExpertTable[i].FullName = shortText(s, QStringLiteral("ExpF") + n);
    }
    const QByteArray language = s.GetStream(QStringLiteral("Ukr"));
    *ukr = !language.isEmpty() && language[0] != 0;
    return ReferenceLoad::Ok;
}

QStringList ExpertNames(const ExpertRecords& table)
{
    QStringList names;
    for (size_t i = 1; i <= 20 && !table[i].FullName.isEmpty(); ++i) {
        names << table[i].FullName.str();
    }
    return names;
}

} // namespace qvx
