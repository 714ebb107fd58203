// Case files "*.exp": the case text "BigStr" of key-value lines, the document, the literature lists.
#include "case/case_file.h"

#include "case/case_extras.h"
#include "container/named_streams.h"
#include "platform/input_file.h"
#include "platform/program_info.h"
#include "platform/save_file.h"
#include "text/codepage.h"
#include "text/dates.h"
#include "text/float_format.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QRegularExpression>

#include <algorithm>

namespace qvx {

namespace {

// A value that must stay on its line.
QString oneLine(const QString& text)
{
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    out.replace(u'\r', u' ');
    out.replace(u'\n', u' ');
    return out;
}

QString bytesToText(const QByteArray& bytes)
{
    QString text = fromCp1251(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

QStringList textToLines(const QByteArray& bytes)
{
    QStringList lines = bytesToText(bytes).split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast();
    }
    for (QString& l : lines) {
        if (l.endsWith(u'\r')) {
            l.chop(1);
        }
    }
    return lines;
}

QByteArray linesToBytes(const QStringList& lines)
{
    QString text;
    for (const QString& l : lines) {
        text += l + QStringLiteral("\r\n");
    }
    return toCp1251(text);
}

// Writes the lines of the case text.
class Writer {
public:
    QStringList lines;

    void text(const char* key, const QString& value)
    {
        lines << QString::fromLatin1(key) + QStringLiteral(" :") + oneLine(value);
    }
    void integer(const char* key, int value) { text(key, QString::number(value)); }
    void flag(const char* key, bool value) { text(key, value ? QStringLiteral("1") : QStringLiteral("0")); }
    void real(const char* key, double value) { text(key, FormatReal(value)); }
    void date(const char* key, double days) { text(key, FormatDate(days)); }
    void raw(const QString& line) { lines << line; }
};

// Reads the lines of the case text by position, each line checked against the layout: a value line is its key,
// " :" and the value, and a marker line is the marker itself. The first line that is not what its place expects,
// or whose value does not convert, stops the reading with its line number. Salvaging what a damaged file still
// holds, such a line is passed over instead (the field keeps its value) and only a case text whose layout is lost
// stops the reading.
class Reader {
public:
    Reader(const QStringList& lines, bool salvage) : m_lines(lines), m_salvage(salvage) {}

    bool ok() const { return m_error.isEmpty() && !m_stopped; }
    bool salvaging() const { return m_salvage; }
    QString error() const { return m_error; }
    qsizetype pos() const { return m_pos; }
    void seek(qsizetype pos) { m_pos = pos; }
    bool atEnd() const { return m_pos >= m_lines.size(); }
    const QString& current() const { return m_lines[m_pos]; }

    // A marker line, which must be the marker itself.
    void marker(const char* marker)
    {
        if (!next()) {
            return;
        }
        if (m_lines[m_failedLine] != QLatin1StringView(marker)) {
            fail();
        }
    }
    template <typename Text> void text(const char* key, Text& into)
    {
        QString v;
        if (take(key, &v)) {
            into = v;
        }
    }
    void integer(const char* key, int& into)
    {
        QString v;
        if (!take(key, &v)) {
            return;
        }
        const QString t = v.trimmed();
        bool ok = false;
        const int n = t.toInt(&ok);
        if (ok) {
            into = n;
        } else if (looksLikeWhole(t)) {
            // Digits the type cannot hold: a value that does not convert.
            fail();
        } else {
            // Anything else that is not a number reads as 0, as it always did.
            into = 0;
        }
    }
    void flag(const char* key, bool& into)
    {
        QString v;
        if (!take(key, &v)) {
            return;
        }
        bool ok = false;
        const int n = v.trimmed().toInt(&ok);
        if (!ok) {
            fail();
            return;
        }
        into = n > 0;
    }
    void real(const char* key, double& into)
    {
        QString v;
        if (!take(key, &v)) {
            return;
        }
        double r = 0;
        if (!ParseDouble(v, &r)) {
            fail();
            return;
        }
        into = r;
    }
    void date(const char* key, double& into)
    {
        QString v;
        if (!take(key, &v)) {
            return;
        }
        double days = 0;
        if (!ParseDate(v, &days)) {
            fail();
            return;
        }
        into = days;
    }

    // The layout is not what the reader expects at line `line` (from 1): the reading stops (salvaging, without
    // an error).
    void failAt(qsizetype line)
    {
        if (m_salvage) {
            m_stopped = true;
        } else if (m_error.isEmpty()) {
            m_error = QString::number(line);
        }
    }

private:
    static bool looksLikeWhole(const QString& t)
    {
        static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
        return whole.match(t).hasMatch();
    }
    // Steps onto the next line; false past the end (the layout is cut short) or once the reading has stopped.
    bool next()
    {
        if (!ok()) {
            return false;
        }
        if (m_pos >= m_lines.size()) {
            failAt(m_lines.size() + 1);
            return false;
        }
        m_failedLine = m_pos++;
        return true;
    }
    // The value of the next line, which must be `key` + " :" + the value. A line of another key, or without
    // " :", does not read. A null key stands for a line whose key the layout does not name (the older Дз lines):
    // the value follows its first " :".
    bool take(const char* key, QString* value)
    {
        if (!next()) {
            return false;
        }
        const QString& line = m_lines[m_failedLine];
        qsizetype valueStart = -1;
        if (key == nullptr) {
            const qsizetype separator = line.indexOf(QLatin1StringView(" :"));
            valueStart = separator > 0 ? separator + 2 : -1;
        } else {
            const QLatin1StringView name(key);
            if (line.startsWith(name) && QStringView(line).sliced(name.size()).startsWith(u" :")) {
                valueStart = name.size() + 2;
            }
        }
        if (valueStart < 0) {
            fail();
            return false;
        }
        *value = line.mid(valueStart);
        return true;
    }
    void fail()
    {
        if (!m_salvage && m_error.isEmpty()) {
            m_error = QString::number(m_failedLine + 1);
        }
    }

    const QStringList& m_lines;
    const bool m_salvage;
    qsizetype m_pos = 0;
    qsizetype m_failedLine = 0;
    bool m_stopped = false;
    QString m_error;
};

void convertLegacyDs(QuestionRecord& v)
{
    const LegacyDs& l = v.legacyDs;
    auto f = [&](int n) { return n <= 14 ? l.flags1[n - 1] : l.flags2[n - 15]; }; // F1 ... F37
    auto r = [&](int n) { return FormatReal(l.values[n - 1]); };                  // R1 ... R14
    v.dss = DsSettings();
    for (int n = 1; n <= 4; ++n) {
        if (f(n)) {
            v.dss.aiCbUp |= 1 << (n - 1);
        }
    }
    v.dss.aiCbDown2 = (f(5) ? 8 : 0) + (f(12) ? 1 : 0) + (f(13) ? 2 : 0) + (f(14) ? 4 : 0);
    // The first-group flags name one of the Дз dialog's items (0 stands for "no factors").
    if (f(7)) {
        v.dss.aiCbDown1 = 1;
    }
    if (f(8)) {
        v.dss.aiCbDown1 = 2;
    }
    if (f(9) || f(10)) {
        v.dss.aiCbDown1 = 3;
    }
    v.dss.aiSedtUp = r(1) + u';' + r(2) + u';' + r(3) + u';' + r(4) + QStringLiteral(";30;");
    v.dss.aiSedtDown1 = r(7) + u';' + r(8) + QStringLiteral(";5;") + r(9) + u';' + r(10) + QStringLiteral(";10;");
    v.dss.aiSedtCorrozia = l.values[10];
    v.dss.aiSedtDown2 = r(12) + u';' + r(13) + u';' + r(14) + u';' + r(5) + u';';
    for (int k = 0; k <= 22; ++k) {
        if (f(15 + k)) {
            v.dss.aiCbCorrozia |= 1 << k;
        }
    }
}

// Indices read from a file stay inside their lists.
void clampIndices(CaseState& c)
{
    auto clamp = [](int& v, int lo, int hi) { v = std::clamp(v, lo, hi); };
    clamp(c.Question.aiForm, 0, 3);
    clamp(c.Question.aiValuta, 0, 3);
    clamp(c.Question.aiValuta2, 0, 3);
    clamp(c.Question.aiNazvaOtcheta, 0, 4);
    clamp(c.Question.aiZnach, 0, 2);
    clamp(c.Question.dss.aiCbDown1, 0, 6);
    clamp(c.Vehicle.aiKategoria, 0, 11);
    clamp(c.Vehicle.aiDvigok, 0, 1);
    clamp(c.Vehicle.aiOtech, 0, 1);
    clamp(c.Vehicle.aiKuzov, 0, 1);
    clamp(c.Vehicle.aiPlecho, 0, 1);
    clamp(c.Vehicle.aiSvReg, 0, 1);
    clamp(c.ai_Expert, 0, 19);
    clamp(c.bi00, 0, 2);
    c.bi01 = std::max(0, c.bi01);
    c.bi02 = std::max(0, c.bi02);
    c.bi03 = std::max(0, c.bi03);
}

} // namespace

QStringList CaseTextLines(const CaseState& c, const StoredResults& results)
{
    const QuestionRecord& v = c.Question;
    const VehicleRecord& t = c.Vehicle;
    Writer w;
    w.text("aiVERSION", QString::fromLatin1(kCaseLayoutVersion));
    w.integer("aiBUILD", kProgramBuild);
    w.text("ai_AktN", c.ai_AktN);
    w.date("ai_Sostav", c.ai_Sostav);
    w.date("ai_Postup", c.ai_Postup);
    w.text("ai_Zayava", c.ai_Zayava);
    w.text("ai_Terpila", c.ai_Terpila);
    w.integer("ai_Expert", c.ai_Expert);
    w.flag("ai_Uk178", c.ai_Uk178);
    w.integer("ai_Litra", c.ai_Litra);
    w.integer("pph", c.pph);
    w.text("kat0i", c.kat0i);
    w.text("kat0r", c.kat0r);
    w.date("dateOsmotr", v.dateOsmotr);
    w.text("Osvech", c.Osvech);
    w.text("vsutok", c.vsutok);
    w.text("territo", c.territo);
    w.text("prisut", c.prisut);
    w.flag("osmotr_ins", c.osmotr_ins);
    w.real("B_Probeg", v.B_Probeg);
    w.text("kat11", c.kat11);
    w.real("USD", c.CurrencyRates.USD);
    w.real("DM", c.CurrencyRates.DM);
    w.real("RR", c.CurrencyRates.RR);
    w.real("Euro", c.CurrencyRates.EURO);
    w.raw(QString::fromLatin1(kVehicleMarker));
    w.integer("aiTag", t.aiTag);
    w.integer("aiKategoria", t.aiKategoria);
    w.flag("aiBulet", t.aiBulet);
    w.text("aiMarka", t.aiMarka);
    w.integer("aiDvigok", t.aiDvigok);
    w.integer("aiV_dv", t.aiV_dv);
    w.integer("aiVes", t.aiVes);
    w.integer("aiGruz", t.aiGruz);
    w.integer("aiOtech", t.aiOtech);
    w.text("aiColor", t.aiColor);
    w.text("aiGosNomer", t.aiGosNomer);
    w.integer("aiGodVyp", t.aiGodVyp);
    w.integer("aiKuzov", t.aiKuzov);
    w.text("aiVin", t.aiVin);
    w.integer("aiPlecho", t.aiPlecho);
    w.text("aiNomDv", t.aiNomDv);
    w.text("aiNomSh", t.aiNomSh);
    w.text("aiNomRa", t.aiNomRa);
    w.integer("aiSvReg", t.aiSvReg);
    w.text("aiTehPas", t.aiTehPas);
    w.text("aiVladel", t.aiVladel);
    w.integer("aiPriceBu", t.aiPriceBu);
    w.integer("bi00", c.bi00);
    w.integer("bi01", c.bi01);
    w.integer("bi02", c.bi02);
    w.integer("bi03", c.bi03);
    w.flag("bi04", c.bi04);
    w.text("aiAdresVladel", t.aiAdresVladel);
    w.raw(QString());
    w.raw(QString::fromLatin1(kQuestionMarker));
    w.integer("aiTag", v.aiTag);
    w.text("aiVopros", v.aiVopros);
    w.integer("aiNazvaOtcheta", v.aiNazvaOtcheta);
    w.flag("aiLampYell", v.aiLampYell);
    w.integer("aiN_TS", v.aiN_TS);
    w.integer("aiN_Vopr", v.aiN_Vopr);
    for (int i = 0; i < 10; ++i) {
        const QByteArray key = "aipm" + QByteArray::number(i + 1);
        w.flag(key.constData(), v.aipm[i]);
    }
    w.integer("aiN_prilo", v.aiN_prilo);
    w.text("aiK_zakl", v.aiK_zakl);
    w.date("aiP_Ot", v.aiP_Ot);
    w.integer("aiForm", v.aiForm);
    w.real("aiPrice", v.aiPrice);
    w.integer("aiValuta", v.aiValuta);
    w.real("aiExpl", v.aiExpl);
    w.integer("aiProbeg", v.aiProbeg);
    w.integer("aiZnach", v.aiZnach);
    w.real("aiGodn", v.aiGodn);
    w.real("aiA", v.aiA);
    w.real("aiAA", v.aiAA);
    w.real("aiGk", v.aiGk);
    w.real("aiKpr", v.aiKpr);
    w.text("aiBaz", v.aiBaz);
    w.real("aiMzbu", v.aiMzbu);
    w.flag("aiMarked", v.aiMarked);
    w.real("aiDs", v.aiDs);
    w.real("aiSv1", v.aiSv1);
    w.real("aiSv2", v.aiSv2);
    w.real("aiSvr", v.aiSvr);
    w.real("aiUTS", v.aiUTS);
    w.real("aiSdop", results.sdod);
    w.real("aiKr", v.aiKr);
    w.real("aiUTSSo", v.aiUTSSo);
    w.integer("aiUTSme", v.aiUTSme);
    w.real("aiUTSVR", v.aiUTSVR);
    w.real("aiUTSRR", v.aiUTSRR);
    w.real("aiUTSDE", v.aiUTSDE);
    w.real("aiUTSMa", v.aiUTSMa);
    w.real("aiUTSA", results.utsA);
    w.real("aiUTSB", results.utsB);
    w.real("aiUTSX", results.utsX);
    w.real("aiUTSVal", results.uts);
    w.integer("dss.aiCbUp", v.dss.aiCbUp);
    w.text("dss.aiSedtUp", v.dss.aiSedtUp);
    w.integer("dss.aiCbDown1", v.dss.aiCbDown1);
    w.text("dss.aiSedtDown1", v.dss.aiSedtDown1);
    w.integer("dss.aiCbDown2", v.dss.aiCbDown2);
    w.text("dss.aiSedtDown2", v.dss.aiSedtDown2);
    w.integer("dss.aiCbCorrozia", v.dss.aiCbCorrozia);
    w.real("dss.aiSedtCorrozia", v.dss.aiSedtCorrozia);
    w.real("n_probeg", v.n_probeg);
    w.text("aitKuz", c.aitKuz);
    w.date("aiDateReg", v.aiDateReg);
    w.date("aiDateMade", v.aiDateMade);
    w.integer("aiFullYear", c.aiFullYear);
    w.real("aiFullMonth", c.aiFullMonth);
    w.raw(QString::fromLatin1(kReserveMarker));
    w.raw(QStringLiteral("ZapaSS01:"));
    for (int n = 2; n <= 20; ++n) {
        w.raw(QStringLiteral("ZapaSS%1 :").arg(n, 2, 10, QChar(u'0')));
    }
    for (const char* kind : {"II", "RR"}) {
        for (int n = 1; n <= 20; ++n) {
            w.raw(QStringLiteral("Zapa%1%2 :0").arg(QString::fromLatin1(kind)).arg(n, 2, 10, QChar(u'0')));
        }
    }
    for (int n = 1; n <= 20; ++n) {
        w.raw(QStringLiteral("ZapaDD%1 :01.01.2001").arg(n, 2, 10, QChar(u'0')));
    }
    return w.lines;
}

QByteArray CaseFileBytes(const CaseState& c, const StoredResults& results, const QByteArray* document,
                         const QString& key, const QByteArray* lastBuild)
{
    NamedStreams s;
    // Photographs are JPEG, which lh5 cannot make smaller: a case that carries them is stored without compression
    // (the container's other layout, which every reader of case files reads), a case without them as always.
    s.Compressed = c.Photos.isEmpty() && std::none_of(c.Offers.items.begin(), c.Offers.items.end(),
                                                      [](const SaleOffer& o) { return !o.picture.isEmpty(); });
    s.Encrypted = true;
    s.Sealed = true;
    s.Key = key;
    s.AddStream(QString::fromLatin1(kStreamCaseText), linesToBytes(CaseTextLines(c, results)));
    if (document) {
        s.AddStream(QString::fromLatin1(kStreamDocument), *document);
    }
    s.AddStream(QString::fromLatin1(kStreamLiteratureShort), linesToBytes(c.LiteratureShort));
    s.AddStream(QString::fromLatin1(kStreamLiteratureFull), linesToBytes(c.LiteratureFull));
    if (c.Question.aiVopros.contains(u'\n') || c.Question.aiVopros.contains(u'\r')) {
        s.AddStream(QString::fromLatin1(kStreamQuestion), toCp1251(c.Question.aiVopros));
    }
    s.AddStream(QString::fromLatin1(kStreamExtra), linesToBytes(CaseExtraLines(c)));
    if (!c.Photos.isEmpty()) {
        s.AddStream(QString::fromLatin1(kStreamPhotos), PhotoStreamBytes(c.Photos));
    }
    // Written only for a case with offers, so that any other case keeps the file it always had.
    if (!c.Offers.isEmpty()) {
        s.AddStream(QString::fromLatin1(kStreamOffers), OfferStreamBytes(c.Offers));
    }
    if (lastBuild) {
        s.AddStream(QString::fromLatin1(kStreamLastBuild), *lastBuild);
    }
    if (!c.History.versions.isEmpty()) {
        s.AddStream(QString::fromLatin1(kStreamHistory), HistoryStreamBytes(c.History));
    }
    return s.SaveToBytes();
}

bool WriteCase(const QString& path, const CaseState& c, const StoredResults& results, const QByteArray* document,
               const QString& key, QString* error, const QByteArray* lastBuild)
{
    QString why;
    bool written = false;
    const QByteArray bytes = CaseFileBytes(c, results, document, key, lastBuild);
    // A file the program would refuse to open is not written.
    constexpr qint64 kMegabyte = 1 << 20;
    if (bytes.size() > InputSizeLimit(InputKind::CaseFile)) {
        why = QCoreApplication::translate("Saveload",
                                          "Заключение с фотографиями занимает %1 МБ, больше %2 МБ, которые программа "
                                          "может открыть: уберите часть фотографий.")
                  .arg((bytes.size() + kMegabyte - 1) / kMegabyte)
                  .arg(InputSizeLimit(InputKind::CaseFile) / kMegabyte);
    } else {
        written = saveFileAtomically(path, bytes, &why);
    }
    if (!written) {
        if (error) {
            *error = QCoreApplication::translate("Saveload", "Не удалось сохранить заключение в файл \"%1\".\n%2")
                         .arg(path, why);
        }
        return false;
    }
    return true;
}

namespace {

// The head of the case text: the request, the inspection and the currency rates.
void readRequestBlock(Reader& r, CaseState& c)
{
    QuestionRecord& v = c.Question;
    r.text("aiVERSION", c.aiVERSION);
    r.integer("aiBUILD", c.aiBUILD);
    r.text("ai_AktN", c.ai_AktN);
    r.date("ai_Sostav", c.ai_Sostav);
    r.date("ai_Postup", c.ai_Postup);
    r.text("ai_Zayava", c.ai_Zayava);
    r.text("ai_Terpila", c.ai_Terpila);
    r.integer("ai_Expert", c.ai_Expert);
    r.flag("ai_Uk178", c.ai_Uk178);
    r.integer("ai_Litra", c.ai_Litra);
    r.integer("pph", c.pph);
    r.text("kat0i", c.kat0i);
    r.text("kat0r", c.kat0r);
    r.date("dateOsmotr", v.dateOsmotr);
    r.text("Osvech", c.Osvech);
    r.text("vsutok", c.vsutok);
    r.text("territo", c.territo);
    r.text("prisut", c.prisut);
    r.flag("osmotr_ins", c.osmotr_ins);
    r.real("B_Probeg", v.B_Probeg);
    r.text("kat11", c.kat11);
    r.real("USD", c.CurrencyRates.USD);
    r.real("DM", c.CurrencyRates.DM);
    r.real("RR", c.CurrencyRates.RR);
    r.real("Euro", c.CurrencyRates.EURO);
}

// The vehicle block, from its marker to the used price.
void readVehicleBlock(Reader& r, VehicleRecord& t)
{
    r.marker(kVehicleMarker);
    r.integer("aiTag", t.aiTag);
    r.integer("aiKategoria", t.aiKategoria);
    r.flag("aiBulet", t.aiBulet);
    r.text("aiMarka", t.aiMarka);
    r.integer("aiDvigok", t.aiDvigok);
    r.integer("aiV_dv", t.aiV_dv);
    r.integer("aiVes", t.aiVes);
    r.integer("aiGruz", t.aiGruz);
    r.integer("aiOtech", t.aiOtech);
    r.text("aiColor", t.aiColor);
    r.text("aiGosNomer", t.aiGosNomer);
    r.integer("aiGodVyp", t.aiGodVyp);
    r.integer("aiKuzov", t.aiKuzov);
    r.text("aiVin", t.aiVin);
    r.integer("aiPlecho", t.aiPlecho);
    r.text("aiNomDv", t.aiNomDv);
    r.text("aiNomSh", t.aiNomSh);
    r.text("aiNomRa", t.aiNomRa);
    r.integer("aiSvReg", t.aiSvReg);
    r.text("aiTehPas", t.aiTehPas);
    r.text("aiVladel", t.aiVladel);
    r.integer("aiPriceBu", t.aiPriceBu);
}

// The bulletin selection that newer files keep after the vehicle block, then on to the question block.
void readBulletinSelection(const QStringList& lines, Reader& r, CaseState& c)
{
    VehicleRecord& t = c.Vehicle;
    const QString questionMarker = QString::fromLatin1(kQuestionMarker);
    // Older files end the vehicle block here: the bulletin selection is read only up to the empty line or the
    // question marker that end the block; an empty line where "bi00" would be reads as 0.
    const auto goesOn = [&] { return r.ok() && !r.atEnd() && r.current() != questionMarker && !r.current().isEmpty(); };
    if (r.ok() && !r.atEnd() && r.current().isEmpty()) {
        c.bi00 = 0;
    }
    if (goesOn()) {
        r.integer("bi00", c.bi00);
    }
    if (goesOn()) {
        r.integer("bi01", c.bi01);
    }
    if (goesOn()) {
        r.integer("bi02", c.bi02);
    }
    if (goesOn()) {
        r.integer("bi03", c.bi03);
    }
    if (goesOn()) {
        r.flag("bi04", c.bi04);
    }
    if (goesOn()) {
        r.text("aiAdresVladel", t.aiAdresVladel);
    }
    if (!r.ok()) {
        return;
    }
    const qsizetype marker = lines.indexOf(questionMarker, r.pos());
    if (marker < 0) {
        r.failAt(lines.size() + 1);
        return;
    }
    // Only empty lines stand between the block and the question marker (salvaging, whatever stands there is
    // passed over).
    for (qsizetype i = r.pos(); i < marker && !r.salvaging(); ++i) {
        if (!lines[i].isEmpty()) {
            r.failAt(i + 1);
            return;
        }
    }
    r.seek(marker + 1);
}

// The question block up to the loss of commodity value.
void readQuestionBlock(Reader& r, QuestionRecord& v)
{
    r.integer("aiTag", v.aiTag);
    r.text("aiVopros", v.aiVopros);
    r.integer("aiNazvaOtcheta", v.aiNazvaOtcheta);
    r.flag("aiLampYell", v.aiLampYell);
    r.integer("aiN_TS", v.aiN_TS);
    r.integer("aiN_Vopr", v.aiN_Vopr);
    for (int i = 0; i < 10; ++i) {
        const QByteArray key = "aipm" + QByteArray::number(i + 1);
        r.flag(key.constData(), v.aipm[i]);
    }
    r.integer("aiN_prilo", v.aiN_prilo);
    r.text("aiK_zakl", v.aiK_zakl);
    r.date("aiP_Ot", v.aiP_Ot);
    r.integer("aiForm", v.aiForm);
    r.real("aiPrice", v.aiPrice);
    r.integer("aiValuta", v.aiValuta);
    r.real("aiExpl", v.aiExpl);
    r.integer("aiProbeg", v.aiProbeg);
    r.integer("aiZnach", v.aiZnach);
    r.real("aiGodn", v.aiGodn);
    r.real("aiA", v.aiA);
    r.real("aiAA", v.aiAA);
    r.real("aiGk", v.aiGk);
    r.real("aiKpr", v.aiKpr);
    r.text("aiBaz", v.aiBaz);
    r.real("aiMzbu", v.aiMzbu);
    r.flag("aiMarked", v.aiMarked);
    r.real("aiDs", v.aiDs);
    r.real("aiSv1", v.aiSv1);
    r.real("aiSv2", v.aiSv2);
    r.real("aiSvr", v.aiSvr);
    r.real("aiUTS", v.aiUTS);
    // The results kept for other programs are computed afresh: they are read only to be checked.
    double result = 0;
    r.real("aiSdop", result);
    r.real("aiKr", v.aiKr);
    r.real("aiUTSSo", v.aiUTSSo);
    r.integer("aiUTSme", v.aiUTSme);
    r.real("aiUTSVR", v.aiUTSVR);
    r.real("aiUTSRR", v.aiUTSRR);
    r.real("aiUTSDE", v.aiUTSDE);
    r.real("aiUTSMa", v.aiUTSMa);
    r.real("aiUTSA", result);
    r.real("aiUTSB", result);
    r.real("aiUTSX", result);
    r.real("aiUTSVal", result);
}

// What the file's version decides: the Дз settings in their old or new form, the dates and the service life.
void readVersionedBlock(Reader& r, CaseState& c)
{
    QuestionRecord& v = c.Question;
    const QString version = c.aiVERSION;
    if (version < u"2.0") {
        // The older Дз lines: their keys are not part of the layout, only their place.
        for (bool& f : v.legacyDs.flags1) {
            r.flag(nullptr, f);
        }
        for (double& x : v.legacyDs.values) {
            r.real(nullptr, x);
        }
        for (bool& f : v.legacyDs.flags2) {
            r.flag(nullptr, f);
        }
        if (r.ok()) {
            convertLegacyDs(v);
        }
    } else {
        r.integer("dss.aiCbUp", v.dss.aiCbUp);
        r.text("dss.aiSedtUp", v.dss.aiSedtUp);
        r.integer("dss.aiCbDown1", v.dss.aiCbDown1);
        r.text("dss.aiSedtDown1", v.dss.aiSedtDown1);
        r.integer("dss.aiCbDown2", v.dss.aiCbDown2);
        r.text("dss.aiSedtDown2", v.dss.aiSedtDown2);
        r.integer("dss.aiCbCorrozia", v.dss.aiCbCorrozia);
        r.real("dss.aiSedtCorrozia", v.dss.aiSedtCorrozia);
        r.real("n_probeg", v.n_probeg);
        r.text("aitKuz", c.aitKuz);
    }
    if (version >= u"3.0") {
        r.date("aiDateReg", v.aiDateReg);
        r.date("aiDateMade", v.aiDateMade);
        if (r.ok()) {
            c.Pending.VehicleDates = false;
        }
        r.integer("aiFullYear", c.aiFullYear);
        r.real("aiFullMonth", c.aiFullMonth);
    }
}

} // namespace

bool ReadCaseText(const QStringList& lines, CaseState& c, QString* error, bool salvage)
{
    Reader r(lines, salvage);
    readRequestBlock(r, c);
    readVehicleBlock(r, c.Vehicle);
    readBulletinSelection(lines, r, c);
    readQuestionBlock(r, c.Question);
    readVersionedBlock(r, c);
    if (!r.error().isEmpty()) {
        if (error) {
            *error = r.error();
        }
        return false;
    }
    clampIndices(c);
    return true;
}

bool ReadCaseBytes(const QByteArray& file, const QString& key, bool ukr, CaseState& into, ReadCaseResult* result,
                   QString* error, CaseDamage damage)
{
    into = FreshCase(ukr);
    auto fail = [&](const QString& why) {
        if (error) {
            *error = why;
        }
        return false;
    };
    if (result) {
        *result = ReadCaseResult();
    }
    const QString notACase =
        QCoreApplication::translate("Saveload", "Файл не является сохраненным заключением или поврежден.");
    NamedStreams s;
    s.Key = key;
    s.AcceptDamaged = damage == CaseDamage::Salvage;
    if (!s.LoadFromBytes(file)) {
        if (s.error() == NamedStreams::Error::Damaged) {
            if (result) {
                result->damaged = true;
            }
            return fail(QCoreApplication::translate("Saveload", "Файл заключения поврежден: его содержимое не "
                                                                "совпадает с контрольной суммой, записанной вместе с "
                                                                "ним."));
        }
        return fail(notACase);
    }
    if (!s.HasStream(QString::fromLatin1(kStreamCaseText))) {
        return fail(notACase);
    }
    // A damaged file gives what still reads: values that convert, and the other streams only when each is whole.
    const bool salvage = s.integrity() == NamedStreams::Integrity::Damaged;
    const auto whole = [&](const char* stream) {
        return s.HasStream(QString::fromLatin1(stream)) && (!salvage || s.StreamIntact(QString::fromLatin1(stream)));
    };
    const QStringList lines = textToLines(s.GetStream(QString::fromLatin1(kStreamCaseText)));
    QString where;
    if (!ReadCaseText(lines, into, &where, salvage)) {
        const qsizetype index = where.toLongLong() - 1;
        QString line = index >= 0 && index < lines.size() ? lines[index] : QString();
        if (line.size() > 60) {
            line = line.left(60) + QStringLiteral("…");
        }
        return fail(
            notACase + u'\n' +
            (line.isEmpty()
                 ? QCoreApplication::translate("Saveload", "Не читается строка %1 текста заключения.").arg(where)
                 : QCoreApplication::translate("Saveload", "Не читается строка %1 текста заключения: «%2».")
                       .arg(where, line)));
    }
    // What a damaged file holds and the salvage leaves out, for the user.
    QStringList leftOut;
    if (salvage) {
        const auto damagedStream = [&](const char* stream) {
            return s.HasStream(QString::fromLatin1(stream)) && !s.StreamIntact(QString::fromLatin1(stream));
        };
        if (damagedStream(kStreamDocument)) {
            leftOut << QCoreApplication::translate("Saveload", "текст заключения");
        }
        if (damagedStream(kStreamLastBuild)) {
            leftOut << QCoreApplication::translate("Saveload", "последняя сборка заключения (для слияния)");
        }
        if (damagedStream(kStreamPhotos)) {
            leftOut << QCoreApplication::translate("Saveload", "фотографии (фототаблица)");
        }
        if (damagedStream(kStreamOffers)) {
            leftOut << QCoreApplication::translate("Saveload", "предложения о продаже");
        }
        if (damagedStream(kStreamHistory)) {
            leftOut << QCoreApplication::translate("Saveload", "история выдачи заключения");
        }
        if (damagedStream(kStreamQuestion)) {
            leftOut << QCoreApplication::translate("Saveload", "полный текст вопроса");
        }
        if (damagedStream(kStreamLiteratureShort) || damagedStream(kStreamLiteratureFull)) {
            leftOut << QCoreApplication::translate("Saveload", "списки литературы");
        }
    }
    if (whole(kStreamQuestion)) {
        into.Question.aiVopros = bytesToText(s.GetStream(QString::fromLatin1(kStreamQuestion)));
    }
    if (whole(kStreamLiteratureShort) || !salvage) {
        into.LiteratureShort = textToLines(s.GetStream(QString::fromLatin1(kStreamLiteratureShort)));
    }
    if (whole(kStreamLiteratureFull) || !salvage) {
        into.LiteratureFull = textToLines(s.GetStream(QString::fromLatin1(kStreamLiteratureFull)));
    }
    if (result) {
        result->damaged = salvage;
        result->hasDocument = whole(kStreamDocument);
        result->document = result->hasDocument ? s.GetStream(QString::fromLatin1(kStreamDocument)) : QByteArray();
        result->hasLastBuild = whole(kStreamLastBuild);
        result->lastBuild = result->hasLastBuild ? s.GetStream(QString::fromLatin1(kStreamLastBuild)) : QByteArray();
        result->caseText = lines.join(u'\n');
        if (!leftOut.isEmpty()) {
            result->leftOut = QCoreApplication::translate("Saveload", "Из поврежденного файла не взяты: %1.")
                                  .arg(leftOut.join(QStringLiteral(", ")));
        }
    }
    ReadCaseExtras(textToLines(s.GetStream(QString::fromLatin1(kStreamExtra))), into);
    // An older file, or a case never issued, has no history: a draft. A history that does not read is refused: the
    // case would otherwise open as a draft and lose what was issued.
    if (whole(kStreamHistory)) {
        QString why;
        if (!ReadHistoryStream(s.GetStream(QString::fromLatin1(kStreamHistory)), &into.History, &why)) {
            return fail(notACase + u'\n' + why);
        }
    }
    // An older file has no photographs; a damaged file keeps them only when their stream is whole.
    if (whole(kStreamPhotos) && !ReadPhotoStream(s.GetStream(QString::fromLatin1(kStreamPhotos)), &into.Photos) &&
        !salvage) {
        return fail(notACase + u'\n' +
                    QCoreApplication::translate("Saveload", "Не читаются фотографии заключения (фототаблица)."));
    }
    if (whole(kStreamOffers) && !ReadOfferStream(s.GetStream(QString::fromLatin1(kStreamOffers)), &into.Offers) &&
        !salvage) {
        return fail(notACase + u'\n' +
                    QCoreApplication::translate("Saveload", "Не читаются предложения о продаже заключения."));
    }
    return true;
}

bool ReadCase(const QString& path, const QString& key, bool ukr, CaseState& into, ReadCaseResult* result,
              QString* error, CaseDamage damage)
{
    QByteArray bytes;
    if (!ReadInputFile(path, InputKind::CaseFile, &bytes, error)) {
        if (result) {
            *result = ReadCaseResult();
        }
        return false;
    }
    return ReadCaseBytes(bytes, key, ukr, into, result, error, damage);
}

QString ProposedCaseFileName(const CaseState& c)
{
    QString act = c.ai_AktN;
    act.replace(u'/', u'-').replace(u'\\', u'-').replace(u',', u'-');
    const QDate received = DateFromDays(c.ai_Postup);
    QString name = act + u'_' + c.Vehicle.aiMarka.str() + u'_' +
                   (received.isValid() ? received.toString(QStringLiteral("dd-MM-yyyy")) : QString());
    for (QChar ch : {u'/', u'.', u'\\', u','}) {
        name.replace(ch, u'-');
    }
    name.replace(u'"', u'`');
    // No control characters, no leading "-", a length every file system takes.
    QString clean;
    for (QChar ch : name) {
        if (ch.unicode() >= 32 && ch != QChar(0x7F)) {
            clean += ch;
        }
    }
    while (clean.startsWith(u'-')) {
        clean.remove(0, 1);
    }
    while (clean.toUtf8().size() > 200) {
        clean.chop(1);
    }
    clean = clean.trimmed();
    if (clean.isEmpty() || clean == u"_" || clean == u"__") {
        clean = QCoreApplication::translate("Saveload", "заключение");
    }
    return clean;
}

void AfterCaseLoaded(CaseState& c)
{
    // A loaded case has its number, dates and literature and its appendix date; only the vehicle dates of a file
    // before layout 3.0 are still to be given.
    c.Pending.Introduction = false;
    c.Pending.AppendixDate = false;
    // A case with its dates (layout 3.0 on) prints the registration date it holds.
    if (!c.Pending.VehicleDates) {
        c.Sources.RegistrationDocumentDate = FormatDate(c.Question.aiDateReg);
    }
    c.BulletinNormMileage = c.Question.n_probeg / 1000;
    // The mileage boxes show the loaded mileage, not the bulletin's default.
    c.Calc.MileageBoxFilled = true;
    // ai_Expert of the case text and the first signer are one value; the case text's holds.
    c.Signers.FirstExpert = c.ai_Expert;
    // The request kind decides the contract paragraph, whatever the extra stream said.
    c.Sources.IsContract = IsContractRequest(c.ai_Zayava);
    // Lists of unequal length pair by position.
    const qsizetype entries = std::max(c.LiteratureShort.size(), c.LiteratureFull.size());
    while (c.LiteratureShort.size() < entries) {
        c.LiteratureShort << QString();
    }
    while (c.LiteratureFull.size() < entries) {
        c.LiteratureFull << QString();
    }
    c.Intro = IntroductionState();
}

} // namespace qvx
