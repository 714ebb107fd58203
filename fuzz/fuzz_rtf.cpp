// Fuzz target: the RTF reader on arbitrary bytes; whatever it reads must write as our RTF and read back to the same
// text and catalogue, and that RTF must write again unchanged.
#include "document/document_export.h"
#include "document/rtf_reader.h"
#include "document/rtf_writer.h"
#include "document/style_ini.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void quiet(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", qPrintable(message));
        std::abort();
    }
}

void fail(const char* what)
{
    std::fprintf(stderr, "fuzz_rtf: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quiet);
    static QGuiApplication app(*argc, *argv); // fonts and pictures need it, for the whole run
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (std::size_t(1) << 20)) {
        return 0;
    }
    QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (!qvx::looksLikeRtf(bytes)) {
        bytes.prepend("{\\rtf1 "); // the rest of the reader is worth the run too
    }
    QTextDocument doc;
    qvx::StyleCatalogue catalogue = qvx::StyleCatalogue::defaults();
    if (!qvx::documentFromRtf(bytes, &doc, &catalogue, qvx::RtfStyles::Replace)) {
        fail("RTF that begins like RTF was refused");
    }
    const QByteArray ours = qvx::documentToRtf(doc, catalogue);
    QTextDocument back;
    qvx::StyleCatalogue backCatalogue = qvx::StyleCatalogue::defaults();
    if (!qvx::documentFromRtf(ours, &back, &backCatalogue, qvx::RtfStyles::Replace)) {
        fail("our own RTF was refused");
    }
    if (qvx::documentPlainText(back) != qvx::documentPlainText(doc)) {
        fail("the text changed on the way through our RTF");
    }
    if (!(backCatalogue == catalogue)) {
        fail("the catalogue changed on the way through our RTF");
    }
    if (qvx::documentToRtf(back, backCatalogue) != ours) {
        fail("our RTF read and written again differs");
    }
    return 0;
}
