// quorvex-cli spell: the unknown words of a document or of a case file's conclusion, as the editor underlines them.
#include "case/case_file.h"
#include "cli/cli_common.h"
#include "document/rtf_reader.h"
#include "document/spelling.h"
#include "document/style_catalogue.h"
#include "platform/container_keys.h"
#include "platform/language_switch.h"
#include "platform/save_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTextDocument>

namespace qvx::cli {

namespace {

const QString kSpellHelp =
    QStringLiteral("Usage: quorvex-cli spell FILE.rtf|FILE.exp [--lang ru|uk] [--key K | --key-of NAME]\n\n"
                   "Checks the spelling of an RTF document, or of the conclusion a case file holds, as the\n"
                   "program's editor does: Hunspell's Russian and Ukrainian dictionaries (Debian's hunspell-ru and\n"
                   "hunspell-uk), the program's word list (data/spelling.txt) and the user's dictionary\n"
                   "(personal_dictionary.txt in the user's data folder). Numbers, words with digits, single\n"
                   "letters, abbreviations in capitals and Latin words are not checked. Each unknown word is\n"
                   "printed once, in the order of the document, as the line\n\n"
                   "    WORD<TAB>PARAGRAPHS<TAB>SUGGESTION\n\n"
                   "PARAGRAPHS are the numbers of the paragraphs it stands in (from 1, table cells counted),\n"
                   "comma-separated; SUGGESTION is the first correction, empty when there is none. --lang names the\n"
                   "conclusion's language, whose dictionary suggests first (and of the messages); without it the\n"
                   "text's own letters tell. The case key comes from the program's settings; --key K gives another.\n"
                   "Exit status: 0 no unknown word, 1 unknown words or a file or dictionary that could not be\n"
                   "read, 2 wrong usage.");

// The document of an RTF file or of a case file; false with *message.
bool readDocument(const QString& path, const QString& key, bool ukr, QTextDocument* document, QString* message)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *message = CannotReadFileText(path, file.error(), ukr);
        return false;
    }
    QByteArray rtf = file.readAll();
    QString why;
    if (QFileInfo(path).suffix().compare(QStringLiteral("exp"), Qt::CaseInsensitive) == 0) {
        CaseState loaded;
        ReadCaseResult result;
        if (!ReadCaseBytes(rtf, key, ukr, loaded, &result, &why)) {
            *message = QStringLiteral("%1: %2").arg(path, why);
            return false;
        }
        if (!result.hasDocument || result.document.isEmpty()) {
            *message = QCoreApplication::translate("SpellCommand", "В файле \"%1\" нет текста заключения.").arg(path);
            return false;
        }
        if (!looksLikeRtf(result.document)) {
            *message =
                QCoreApplication::translate("SpellCommand", "Текст заключения в файле \"%1\" записан в другом формате.")
                    .arg(path);
            return false;
        }
        rtf = result.document;
    }
    StyleCatalogue catalogue = StyleCatalogue::defaults();
    if (!documentFromRtf(rtf, document, &catalogue, RtfStyles::Replace, ukr, &why)) {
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
    SetLanguage(ukr.value_or(false));
    if (!keys.unreadable.isEmpty()) {
        return failed(keys.unreadable);
    }
    QString key;
    if (keys.key) {
        key = *keys.key;
    } else if (QFileInfo(args[0]).suffix().compare(QStringLiteral("exp"), Qt::CaseInsensitive) == 0) {
        ContainerKeySet programKeys;
        if (!ContainerKeys::loadAll(&programKeys, &message)) {
            return failed(message);
        }
        key = programKeys.cases;
    }

    QTextDocument document;
    if (!readDocument(args[0], key, ukr.value_or(false), &document, &message)) {
        return failed(message);
    }
    const std::unique_ptr<SpellChecker> checker =
        SpellChecker::open(ukr.value_or(looksUkrainian(document.toPlainText())), &message);
    if (!checker) {
        return failed(message);
    }

    // Each word once, with every paragraph it stands in.
    QStringList order;
    QHash<QString, QList<int>> paragraphs;
    for (const UnknownWord& w : unknownWordsOf(document, *checker)) {
        QList<int>& in = paragraphs[w.word];
        if (in.isEmpty()) {
            order.append(w.word);
        }
        if (!in.contains(w.paragraph)) {
            in.append(w.paragraph);
        }
    }
    for (const QString& word : order) {
        QStringList numbers;
        for (int p : paragraphs.value(word)) {
            numbers.append(QString::number(p));
        }
        out(QStringLiteral("%1\t%2\t%3").arg(word, numbers.join(u','), checker->suggestions(word, 1).value(0)));
    }
    return order.isEmpty() ? kOk : kFailed;
}

} // namespace qvx::cli
