// Fuzz target: the spelling check of "quorvex-cli spell" on arbitrary bytes, read as a word list and as a document
// (RTF when it begins like RTF, else UTF-8 text), with the real dictionaries of both languages. What it finds must
// hold the check's promises: the checked words of a paragraph lie in it in order without overlapping; each word
// found is one the checker does not take, listed once with the paragraphs it stands in (ascending) and corrections
// for the first ones only; every other checked word is right; a word list's words are whole words.
#include "document/rtf_reader.h"
#include "document/spell_dictionaries.h"
#include "document/spell_document.h"
#include "platform/program_paths.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QHash>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Corrections are asked for the first word found of one input in eight: Hunspell takes a tenth of a second for
// each, which would hold the whole run up.
int suggestedFor(const QByteArray& bytes)
{
    return bytes.size() % 8 == 0 ? 1 : 0;
}

void quiet(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", qPrintable(message));
        std::abort();
    }
}

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "fuzz_spell: %s\n", what);
        std::abort();
    }
}

void wordList(const QByteArray& bytes)
{
    for (const QString& word : qvx::parseWordList(bytes)) {
        check(!word.contains(u'\n'), "a word of a list holds a line break");
        check(qvx::normalizedSpellWord(word) == word, "a listed word changes when it is normalized again");
    }
}

void document(const QByteArray& bytes)
{
    QTextDocument doc;
    if (qvx::looksLikeRtf(bytes)) {
        qvx::StyleCatalogue catalogue = qvx::StyleCatalogue::defaults();
        if (!qvx::documentFromRtf(bytes, &doc, &catalogue, qvx::RtfStyles::Replace)) {
            return;
        }
    } else {
        doc.setPlainText(QString::fromUtf8(bytes));
    }
    // A checker of its own for each input, so that no verdict of an earlier one is remembered.
    qvx::SpellChecker checker(qvx::SpellDictionaries::shared(), bytes.size() % 2 == 1);
    const int suggested = suggestedFor(bytes);
    const QList<qvx::SpellFinding> findings = qvx::spellFindings(doc, checker, suggested);
    QHash<QString, qsizetype> found;
    for (qsizetype i = 0; i < findings.size(); ++i) {
        const qvx::SpellFinding& f = findings[i];
        check(!found.contains(f.word), "a word is listed twice");
        found.insert(f.word, i);
        check(f.verdict != qvx::SpellVerdict::Right, "a right word is listed");
        check(checker.verdict(f.word) == f.verdict, "a listed word's verdict changed");
        check(!f.paragraphs.isEmpty(), "a listed word stands in no paragraph");
        for (qsizetype p = 1; p < f.paragraphs.size(); ++p) {
            check(f.paragraphs[p - 1] < f.paragraphs[p], "paragraphs out of order");
        }
        check(i < suggested || f.suggestions.isEmpty(), "a word past the first ones has corrections");
        check(f.suggestions.size() <= 1, "more corrections than asked for");
    }
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QString text = b.text();
        int end = 0;
        for (const qvx::SpellWord& w : qvx::checkedWords(text)) {
            check(w.position >= end && w.length > 0 && w.position + w.length <= text.size(),
                  "a checked word outside its paragraph or over the one before");
            end = w.position + w.length;
            const auto it = found.constFind(w.text);
            if (it == found.cend()) {
                check(checker.verdict(w.text) == qvx::SpellVerdict::Right, "a word not taken is not listed");
            } else {
                check(findings[*it].paragraphs.contains(b.blockNumber() + 1), "a listed word's paragraph is missing");
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quiet);
    static QGuiApplication app(*argc, *argv); // fonts of the RTF reader need it, for the whole run
    // No word list of the program's and no user's dictionary: the dictionaries alone judge.
    static QTemporaryDir roots;
    qvx::ProgramPaths::setRoots(roots.filePath(QStringLiteral("program")), roots.filePath(QStringLiteral("user")));
    QString error;
    for (bool ukr : {false, true}) {
        if (!qvx::SpellDictionaries::shared().load(ukr, &error)) {
            std::fprintf(stderr, "fuzz_spell: %s\n", qPrintable(error));
            std::abort();
        }
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (std::size_t(1) << 14)) {
        return 0;
    }
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    wordList(bytes);
    document(bytes);
    return 0;
}
