// The failures of the document layer and of opening a case file as the user reads them: a Russian sentence, or a
// Ukrainian one in Ukrainian mode, with nothing in Latin letters but the file names, keys and values quoted from
// the files.
#include "case/case_file.h"
#include "document/document_export.h"
#include "document/rtf_reader.h"
#include "document/style_catalogue.h"
#include "document/style_ini.h"
#include "document/text_document_sink.h"
#include "support/test_support.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

#include <functional>

using namespace qvx;

namespace {

// Produces the message of one failure in the language asked for; dir is an empty folder for the failure's files.
using Failure = std::function<QString(bool ukr, const QString& dir)>;

struct Case {
    const char* name;
    Failure produce;
};

QString rtfError(QByteArrayView bytes)
{
    QTextDocument doc;
    StyleCatalogue catalogue = StyleCatalogue::defaults();
    QString error;
    if (documentFromRtf(bytes, &doc, &catalogue, RtfStyles::Merge, &error)) {
        return QStringLiteral("(read)");
    }
    return error;
}

// Loads the style table from an INI file of the given text.
QString styleError(const QByteArray& ini, const QString& dir)
{
    const QString path = dir + QStringLiteral("/styles.ini");
    QFile file(path);
    if (!ini.isNull() && !(file.open(QIODevice::WriteOnly) && file.write(ini) == ini.size())) {
        return QStringLiteral("(not written)");
    }
    file.close();
    StyleCatalogue catalogue;
    QString error;
    return loadStyleTable(&catalogue, path, QStringLiteral("Main"), &error) ? QStringLiteral("(read)") : error;
}

// A style table of one text and one paragraph style with one more line.
QByteArray oneStyleWith(const char* line)
{
    return QByteArray("[Main]\nTextStyleCount=1\nParaStyleCount=1\n") + line + '\n';
}

// Runs one operation on a fresh sink and returns its errorString (or a marker when the operation succeeded).
QString sinkError(bool ukr, const std::function<bool(TextDocumentSink&)>& operation)
{
    QTextDocument doc;
    StyleCatalogue catalogue = StyleCatalogue::defaults();
    TextDocumentSink sink(&doc, &catalogue);
    sink.setUkrainian(ukr);
    return operation(sink) ? QStringLiteral("(done)") : sink.errorString();
}

const QList<Case>& cases()
{
    static const QList<Case> all = {
        {"not RTF", [](bool, const QString&) { return rtfError("PK\x03\x04"); }},
        {"RTF too large",
         [](bool, const QString&) {
             // Never touched: the size alone refuses it.
             const QByteArray huge(kMaxRtfSize + 1, Qt::Uninitialized);
             return rtfError(huge);
         }},
        {"template missing",
         [](bool ukr, const QString& dir) {
             return sinkError(ukr, [&](TextDocumentSink& s) { return s.LoadTemplate(dir + QStringLiteral("/a.rtf")); });
         }},
        {"letterhead not RTF",
         [](bool ukr, const QString&) {
             return sinkError(ukr, [](TextDocumentSink& s) { return s.LoadHeader("<html>"); });
         }},
        {"styles missing", [](bool, const QString& dir) { return styleError(QByteArray(), dir); }},
        {"no style section", [](bool, const QString& dir) { return styleError("[Other]\n", dir); }},
        {"no style counts", [](bool, const QString& dir) { return styleError("[Main]\nA=1\n", dir); }},
        {"style counts out of range",
         [](bool, const QString& dir) { return styleError("[Main]\nTextStyleCount=0\nParaStyleCount=1\n", dir); }},
        {"not a number", [](bool, const QString& dir) { return styleError(oneStyleWith("TextSize0=11pt"), dir); }},
        {"not 0 or 1", [](bool, const QString& dir) { return styleError(oneStyleWith("ParaReadOnly0=2"), dir); }},
        {"not a colour", [](bool, const QString& dir) { return styleError(oneStyleWith("TextColor0=red"), dir); }},
        {"unknown alignment",
         [](bool, const QString& dir) { return styleError(oneStyleWith("ParaAlignment0=middle"), dir); }},
        {"unknown text flag", [](bool, const QString& dir) { return styleError(oneStyleWith("TextFlags0=BX"), dir); }},
        {"unknown protection",
         [](bool, const QString& dir) { return styleError(oneStyleWith("TextProtection0=style,all"), dir); }},
        {"unknown border side",
         [](bool, const QString& dir) { return styleError(oneStyleWith("ParaBorderSides0=ltx"), dir); }},
        {"styles not written",
         [](bool, const QString& dir) {
             // A file stands where the folder of the file should be made.
             QFile blocker(dir + QStringLiteral("/data"));
             blocker.open(QIODevice::WriteOnly);
             blocker.close();
             QString error;
             return saveStyleTable(StyleCatalogue::defaults(), blocker.fileName() + QStringLiteral("/Current.ini"),
                                   QStringLiteral("Main"), &error)
                        ? QStringLiteral("(written)")
                        : error;
         }},
        {"PDF not written",
         [](bool ukr, const QString& dir) {
             QTextDocument doc(QStringLiteral("текст"));
             QString error;
             // The folder itself cannot be replaced by a file.
             return exportPdf(doc, StyleCatalogue::defaults(), dir, ukr, &error) ? QStringLiteral("(written)") : error;
         }},
        {"case file missing",
         [](bool ukr, const QString& dir) {
             CaseState into;
             QString error;
             return ReadCase(dir + QStringLiteral("/a.exp"), QStringLiteral("key"), ukr, into, nullptr, &error)
                        ? QStringLiteral("(read)")
                        : error;
         }},
        {"sink styles missing",
         [](bool ukr, const QString& dir) {
             return sinkError(ukr, [&](TextDocumentSink& s) {
                 return s.LoadStyles(dir + QStringLiteral("/a.ini"), QStringLiteral("Main"));
             });
         }},
    };
    return all;
}

// What remains of a message once the quoted parts (file names, "key=value"), the section names in brackets and
// the names of file formats are taken out.
QString ownWords(QString message)
{
    static const QRegularExpression quoted(QStringLiteral("\"[^\"]*\"|\\[[^\\]]*\\]|\\b(RTF|PDF)\\b"));
    return message.remove(quoted);
}

} // namespace

class TestUserMessages : public QObject {
    Q_OBJECT

private slots:
    void russianAndUkrainian_data();
    void russianAndUkrainian();
};

void TestUserMessages::russianAndUkrainian_data()
{
    QTest::addColumn<int>("index");
    for (qsizetype i = 0; i < cases().size(); ++i) {
        QTest::newRow(cases()[i].name) << int(i);
    }
}

void TestUserMessages::russianAndUkrainian()
{
    QFETCH(int, index);
    QTemporaryDir dir;
    const QString russian = cases()[index].produce(false, dir.path());
    const QString ukrainian = [&] {
        const test::MessageLanguage language(true);
        return cases()[index].produce(true, dir.path());
    }();
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    static const QRegularExpression onlyUkrainian(QStringLiteral("[ІіЇїЄєҐґ]"));
    static const QRegularExpression onlyRussian(QStringLiteral("[ЫыЭэЪъЁё]"));
    for (const QString& m : {russian, ukrainian}) {
        QVERIFY2(!m.isEmpty() && !m.startsWith(u'('), qPrintable(m));
        QVERIFY2(!ownWords(m).contains(latin), qPrintable(m));
    }
    QVERIFY2(!russian.contains(onlyUkrainian), qPrintable(russian));
    QVERIFY2(!ukrainian.contains(onlyRussian), qPrintable(ukrainian));
    QVERIFY2(russian != ukrainian, qPrintable(russian));
}

QTEST_MAIN(TestUserMessages)
#include "tst_user_messages.moc"
