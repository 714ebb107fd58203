// quorvex-cli spell: the unknown words of a document or of a case file's conclusion, as the editor underlines them.
#include "case/case_file.h"
#include "cli/cli_common.h"
#include "document/rtf_reader.h"
#include "document/spell_dictionaries.h"
#include "document/spell_document.h"
#include "document/style_catalogue.h"
#include "platform/container_keys.h"
#include "platform/input_file.h"
#include "platform/language_switch.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextDocument>

namespace qvx::cli {

namespace {

const QString kSpellHelp = QStringLiteral(
    "Usage: quorvex-cli spell FILE.rtf|FILE.exp [--lang ru|uk] [--key K | --key-of NAME]\n\n"
    "Checks the spelling of an RTF document, or of the conclusion a case file holds, as the\n"
    "program's editor does, in the conclusion's language: a word is right when Hunspell's dictionary\n"
    "of that language (Debian's hunspell-ru or hunspell-uk), the program's word list\n"
    "(data/spelling.txt) or the user's dictionary (personal_dictionary.txt in the user's data folder)\n"
    "knows it. Numbers, words with digits, single letters, abbreviations in capitals and Latin words\n"
    "are not checked. Each word that is not right is printed once, in the order of the document, as\n"
    "the line\n\n"
    "    WORD<TAB>PARAGRAPHS<TAB>SUGGESTION\n\n"
    "PARAGRAPHS are the numbers of the paragraphs it stands in (from 1, table cells counted),\n"
    "comma-separated; SUGGESTION is the first correction in the conclusion's language, empty when there\n"
    "is none (only the first 1000 words get one). A word that only the other language's dictionary\n"
    "knows gets a fourth field, the note \"слово на русском языке\" or \"слово українською\".\n"
    "--lang names the conclusion's language (and that of the messages); without it the text's own\n"
    "letters tell. The case key comes from the program's settings; --key K gives another.\n"
    "Exit status: 0 every word is right, 1 words that are not were found, 2 a file or dictionary\n"
    "could not be read, or wrong usage.");

// An error of the check itself, told apart from unknown words found.
constexpr int kSpellError = 2;

// Prints the message through failed but returns kSpellError instead of failed's own status. This
// keeps check errors apart from the status for words found.
int spellError(const QString& message)
{
    failed(message);
    return kSpellError;
}

bool isCaseFile(const QString& path)
{
    // Only the suffix counts, in any case: "Report.EXP" is a case file and "report.exp.rtf" is
    // not.
    return QFileInfo(path).suffix().compare(QStringLiteral("exp"), Qt::CaseInsensitive) == 0;
}

// The document of an RTF file or of a case file, each read through the checked input path; false with *message.
bool readDocument(const QString& path, const QString& key, bool ukr, QTextDocument* document, QString* message)
{
    QByteArray rtf;
    if (isCaseFile(path)) {
        CaseState loaded;
        ReadCaseResult result;
        if (!readCaseFile(path, key, ukr, loaded, &result, message)) {
            return false;
        }
        // A case file without conclusion text, or with empty text, is reported instead of being
        // checked as empty.
        if (!result.hasDocument || result.document.isEmpty()) {
            *message = QCoreApplication::translate("SpellCommand", "В файле \"%1\" нет текста заключения.").arg(path);
            return false;
        }
        // The stored conclusion must look like RTF before it is handed to the RTF reader.
        if (!looksLikeRtf(result.document)) {
            *message =
                QCoreApplication::translate("SpellCommand", "Текст заключения в файле \"%1\" записан в другом формате.")
                    .arg(path);
            return false;
        }
        rtf = result.document;
    } else if (!ReadInputFile(path, InputKind::Document, &rtf, message)) {
        return false;
    }
    StyleCatalogue catalogue = StyleCatalogue::defaults();
    QString why;
    // The reader's own error is prefixed with the path.
    if (!documentFromRtf(rtf, document, &catalogue, RtfStyles::Replace, &why)) {
        *message = QStringLiteral("%1: %2").arg(path, why);
        return false;
    }
    return true;
}

} // namespace

int runSpell(QStringList args)
{
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        out(kSpellHelp);
        return kOk;
    }
    std::optional<bool> ukr;
    // Takes every "--lang X" pair out of args, and a later one overrides an earlier one. i
    // advances only when nothing was removed.
    for (qsizetype i = 0; i < args.size();) {
        if (args[i] == u"--lang") {
            if (i + 1 >= args.size() || (args[i + 1] != u"ru" && args[i + 1] != u"uk")) {
                return usage(QStringLiteral("spell"), QStringLiteral("--lang takes ru or uk"));
            }
            ukr = args[i + 1] == u"uk";
            args.remove(i, 2);
        } else {
            ++i;
        }
    }
    KeyOptions keys;
    QString message;
    if (!takeKeyOptions(args, &keys, &message)) {
        return usage(QStringLiteral("spell"), message);
    }
    for (const QString& a : args) {
        if (a.startsWith(u'-') && a.size() > 1) {
            return usage(QStringLiteral("spell"), QStringLiteral("unknown option %1").arg(a));
        }
    }
    if (args.size() != 1) {
        return usage(QStringLiteral("spell"), QStringLiteral("expected FILE.rtf or FILE.exp"));
    }
    // Messages follow --lang. Without it SetLanguage(false) is used, whatever language the text's
    // letters suggest later.
    SetLanguage(ukr.value_or(false));
    // The key options' error is shown only after the language is set. It exits with kSpellError
    // rather than a usage error.
    if (!keys.unreadable.isEmpty()) {
        return spellError(keys.unreadable);
    }
    // A named language's dictionary is read on the second core while the document is read on this one.
    if (ukr) {
        SpellDictionaries::shared().loadInBackground(*ukr);
    }
    // An explicit key wins. A case file without one takes the program's case key, which needs the
    // program's keys to load. An RTF file gets an empty key and loads no keys.
    QString key;
    if (keys.key) {
        key = *keys.key;
    } else if (isCaseFile(args[0])) {
        ContainerKeySet programKeys;
        if (!ContainerKeys::loadAll(&programKeys, &message)) {
            return spellError(message);
        }
        key = programKeys.cases;
    }

    QTextDocument document;
    if (!readDocument(args[0], key, ukr.value_or(false), &document, &message)) {
        return spellError(message);
    }
    const std::unique_ptr<SpellChecker> checker =
        SpellChecker::open(ukr.value_or(looksUkrainian(document.toPlainText())), &message);
    if (!checker) {
        return spellError(message);
    }

    const QList<SpellFinding> findings = spellFindings(document, *checker);
    for (const SpellFinding& f : findings) {
        QStringList numbers;
        for (int p : f.paragraphs) {
            numbers.append(QString::number(p));
        }
        // value(0) gives an empty string when there are no suggestions, so the third field is
        // empty.
        QString line = QStringLiteral("%1\t%2\t%3").arg(f.word, numbers.join(u','), f.suggestions.value(0));
        if (f.verdict == SpellVerdict::OtherLanguage) {
            line += u'\t' + checker->otherLanguageNote();
        }
        out(line);
    }
    // The command returns kOk when no word was found and kFailed when at least one was.
    return findings.isEmpty() ? kOk : kFailed;
}

} // namespace qvx::cli
