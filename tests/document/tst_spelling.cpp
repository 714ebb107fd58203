// Tests of the spelling check with Debian's real Hunspell dictionaries: which words are checked, the verdicts in
// the conclusion's language (the other language's words told apart), the dictionaries read on demand, the
// program's word list and the user's dictionary, missing dictionaries, the unknown words of a document, and
// "quorvex-cli spell" with its input checks.
#include "document/rtf_writer.h"
#include "document/spell_dictionaries.h"
#include "document/spell_document.h"
#include "document/text_document_sink.h"
#include "platform/program_paths.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

#include <sys/stat.h>

using namespace qvx;

namespace {

// The checked words of a text as "word@position+length", joined by " | ".
QString wordsOf(const QString& text)
{
    QStringList out;
    for (const SpellWord& w : checkedWords(text)) {
        out << QStringLiteral("%1@%2+%3").arg(w.text).arg(w.position).arg(w.length);
    }
    return out.join(QStringLiteral(" | "));
}

std::unique_ptr<SpellChecker> openChecker(bool ukr)
{
    QString error;
    std::unique_ptr<SpellChecker> checker = SpellChecker::open(ukr, &error);
    if (!checker) {
        qWarning().noquote() << error;
    }
    return checker;
}

} // namespace

class TestSpelling : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void checkedWords_data();
    void checkedWords();
    void verdicts_data();
    void verdicts();
    void suggestions_data();
    void suggestions();
    void dictionariesOnDemand();
    void wordLists();
    void missingDictionaries();
    void unknownWordsOfDocument();
    void otherLanguageSentence();
    void suggestedWordsBounded();
    void cliSpell_data();
    void cliSpell();

private:
    std::unique_ptr<QTemporaryDir> m_program;
    std::unique_ptr<QTemporaryDir> m_user;
};

void TestSpelling::init()
{
    m_program = std::make_unique<QTemporaryDir>();
    m_user = std::make_unique<QTemporaryDir>();
    ProgramPaths::setRoots(m_program->path(), m_user->path());
}

void TestSpelling::cleanup()
{
    ProgramPaths::setRoots(QString(), QString());
    setSpellDictionaryFolders({});
}

void TestSpelling::checkedWords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("words");
    QTest::newRow("prose, with places") << QStringLiteral("Стоимость  автомобиля.")
                                        << QStringLiteral("Стоимость@0+9 | автомобиля@11+10");
    QTest::newRow("hyphen and apostrophes join")
        << QStringLiteral("из-за п’ять мʼясо п'ять -слово- кое–что")
        << QStringLiteral("из-за@0+5 | п'ять@6+5 | м'ясо@12+5 | п'ять@18+5 | слово@25+5 | кое@32+3 | что@36+3");
    QTest::newRow("numbers, amounts, dates, words with digits")
        << QStringLiteral("1 234,56 грн. от 12.08.2011, 1-го, 2-х, 3Д, 10%") << QStringLiteral("грн@9+3 | от@14+2");
    QTest::newRow("VIN and plate") << QStringLiteral("VIN WVWZZZ1KZ8W123456, номер АА 1234 ВВ")
                                   << QStringLiteral("номер@23+5");
    QTest::newRow("single letters and initials")
        << QStringLiteral("г. Киев, т.е. И.И. Иванов, а") << QStringLiteral("Киев@3+4 | Иванов@19+6");
    QTest::newRow("abbreviations") << QStringLiteral("УТС ВТВ КамАЗ ГАЗель ДТП-шный Т-образный")
                                   << QStringLiteral("Т-образный@30+10");
    QTest::newRow("Latin and other scripts") << QStringLiteral("Toyota Camry «Tarvelin» Σσ") << QString();
    // A Latin letter among Cyrillic ones is a typing slip the check must show.
    QTest::newRow("mixed scripts") << QStringLiteral("aвтомобиль") << QStringLiteral("aвтомобиль@0+10");
    QTest::newRow("soft hyphen and stress left out")
        << QStringLiteral("авто\u00ADмобиль заме\u0301тка") << QStringLiteral("автомобиль@0+11 | заметка@12+8");
    QTest::newRow("quotes and dashes split")
        << QStringLiteral("«слово»—слово") << QStringLiteral("слово@1+5 | слово@8+5");
}

void TestSpelling::checkedWords()
{
    QFETCH(QString, text);
    QFETCH(QString, words);
    QCOMPARE(wordsOf(text), words);
}

void TestSpelling::verdicts_data()
{
    // The conclusion's language decides; a word only the other language knows is told apart from an unknown one.
    QTest::addColumn<bool>("ukr");
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("verdict");
    constexpr int right = int(SpellVerdict::Right);
    constexpr int other = int(SpellVerdict::OtherLanguage);
    constexpr int unknown = int(SpellVerdict::Unknown);
    for (bool ukr : {false, true}) {
        const char* lang = ukr ? "uk" : "ru";
        QTest::addRow("%s: Russian word", lang) << ukr << QStringLiteral("автомобиля") << (ukr ? other : right);
        QTest::addRow("%s: Ukrainian word", lang) << ukr << QStringLiteral("автомобіля") << (ukr ? right : other);
        QTest::addRow("%s: capitalised", lang) << ukr << QStringLiteral("Заключение") << (ukr ? other : right);
        QTest::addRow("%s: apostrophe", lang) << ukr << QStringLiteral("п'ять") << (ukr ? right : other);
        QTest::addRow("%s: hyphenated", lang) << ukr << QStringLiteral("из-за") << (ukr ? other : right);
        QTest::addRow("%s: both languages", lang) << ukr << QStringLiteral("мельник") << right;
        QTest::addRow("%s: Russian slip", lang) << ukr << QStringLiteral("ошыбка") << unknown;
        QTest::addRow("%s: Ukrainian slip", lang) << ukr << QStringLiteral("вартысть") << unknown;
        QTest::addRow("%s: small letter of a name", lang) << ukr << QStringLiteral("харків") << unknown;
    }
}

void TestSpelling::verdicts()
{
    QFETCH(bool, ukr);
    QFETCH(QString, word);
    QFETCH(int, verdict);
    const std::unique_ptr<SpellChecker> checker = openChecker(ukr);
    QVERIFY(checker);
    QVERIFY(!checker->knownVerdict(word));
    QCOMPARE(int(checker->verdict(word)), verdict);
    QCOMPARE(checker->accepts(word), verdict == int(SpellVerdict::Right));
    QCOMPARE(int(checker->knownVerdict(word).value()), verdict);
}

void TestSpelling::suggestions_data()
{
    QTest::addColumn<bool>("ukr");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("first");
    QTest::newRow("Russian") << false << QStringLiteral("ошыбка") << QStringLiteral("ошибка");
    QTest::newRow("Ukrainian") << true << QStringLiteral("вартысть") << QStringLiteral("вартість");
    // Ukrainian letters only: the Russian dictionary's "присутствие" is no correction of a Ukrainian word.
    QTest::newRow("Ukrainian, nothing Russian")
        << true << QStringLiteral("присутнісці") << QStringLiteral("присутність");
    // "ы" is no Ukrainian letter: the Russian corrections follow the Ukrainian ones.
    QTest::newRow("Russian letter in Ukrainian")
        << true << QStringLiteral("автомобыль") << QStringLiteral("автомобіль");
}

void TestSpelling::suggestions()
{
    QFETCH(bool, ukr);
    QFETCH(QString, word);
    QFETCH(QString, first);
    const std::unique_ptr<SpellChecker> checker = openChecker(ukr);
    QVERIFY(checker);
    const QStringList corrections = checker->suggestions(word, 8);
    QCOMPARE(corrections.value(0), first);
    QVERIFY(corrections.size() <= 8);
    QCOMPARE(checker->suggestions(word, 1), QStringList{first});
    // Each correction is a word of the conclusion's language, unless the word itself was typed in the other one.
    SpellDictionaries& dictionaries = SpellDictionaries::shared();
    const bool otherLetters = word.contains(ukr ? u'ы' : u'і');
    for (const QString& c : corrections) {
        QVERIFY2(otherLetters || dictionaries.spell(ukr, c), qPrintable(c));
    }
    QCOMPARE(otherLetters, std::any_of(corrections.begin(), corrections.end(),
                                       [&](const QString& c) { return !dictionaries.spell(ukr, c); }));
}

void TestSpelling::dictionariesOnDemand()
{
    // Dictionaries of their own for this test (the process's others may be read already): the conclusion's
    // language is read first, the other only for a word the first does not know, on a thread of its own.
    QTemporaryDir folder;
    for (const char* file : {"ru_RU.aff", "ru_RU.dic", "uk_UA.aff", "uk_UA.dic"}) {
        QVERIFY(QFile::link(QStringLiteral("/usr/share/hunspell/") + QLatin1String(file),
                            QDir(folder.path()).filePath(QLatin1String(file))));
    }
    setSpellDictionaryFolders({folder.path()});
    SpellDictionaries& dictionaries = SpellDictionaries::shared();
    QVERIFY(!dictionaries.isLoaded(false) && !dictionaries.isLoaded(true));
    const std::unique_ptr<SpellChecker> checker = openChecker(false);
    QVERIFY(checker);
    QVERIFY(dictionaries.isLoaded(false));
    QTextDocument russian;
    russian.setPlainText(QStringLiteral("Рыночная стоимость автомобиля определена на дату оценки."));
    QVERIFY(unknownWordsOf(russian, *checker).isEmpty());
    QVERIFY(!dictionaries.isLoaded(true));

    // A word Russian does not know waits for the Ukrainian dictionary, read in the background.
    QFuture<void> reading;
    QVERIFY(!checker->verdictNow(QStringLiteral("автомобіля"), &reading));
    QVERIFY(reading.isValid());
    reading.waitForFinished();
    QVERIFY(dictionaries.isLoaded(true));
    QCOMPARE(checker->verdictNow(QStringLiteral("автомобіля")), std::optional(SpellVerdict::OtherLanguage));
    QCOMPARE(checker->verdictNow(QStringLiteral("автомобыля")), std::optional(SpellVerdict::Unknown));
}

void TestSpelling::wordLists()
{
    // The program's word list: small letters count capitalised and in capitals; a listed name stands capitalised.
    QDir(m_program->path()).mkpath(QStringLiteral("data"));
    test::writeFile(QDir(m_program->path()).filePath(QStringLiteral("data/spelling.txt")),
                    "\xEF\xBB\xBF# a comment line\n"
                    "автотовароведческий\r\n"
                    "  Тарвелин  \n");
    std::unique_ptr<SpellChecker> checker = openChecker(false);
    QVERIFY(checker);
    QVERIFY(checker->accepts(QStringLiteral("автотовароведческий")));
    QVERIFY(checker->accepts(QStringLiteral("Автотовароведческий")));
    QVERIFY(checker->accepts(QStringLiteral("Тарвелин")));
    QVERIFY(!checker->accepts(QStringLiteral("тарвелин")));
    QVERIFY(!checker->accepts(QStringLiteral("# a comment line")));

    // "Добавить в словарь" writes the user's file (UTF-8, one word a line, the typographic apostrophe as "'"), and
    // another checker reads it; adding again changes nothing.
    QVERIFY(!checker->accepts(QStringLiteral("шумоизоляцыя")));
    QString error;
    QVERIFY2(checker->addToDictionary(QStringLiteral("шумоизоляцыя"), &error), qPrintable(error));
    QVERIFY2(checker->addToDictionary(QStringLiteral("об’єднанняя"), &error), qPrintable(error));
    QVERIFY(checker->addToDictionary(QStringLiteral("шумоизоляцыя"), &error));
    QVERIFY(checker->accepts(QStringLiteral("шумоизоляцыя")));
    QCOMPARE(QString::fromUtf8(test::readFile(userDictionaryPath())), QStringLiteral("шумоизоляцыя\nоб'єднанняя\n"));
    QCOMPARE(userDictionaryPath(), QDir(m_user->path()).filePath(QStringLiteral("personal_dictionary.txt")));

    // "Пропустить все" holds for this checker only.
    QVERIFY(!checker->accepts(QStringLiteral("ошыбка")));
    checker->ignoreAll(QStringLiteral("ошыбка"));
    QVERIFY(checker->accepts(QStringLiteral("ошыбка")));
    checker = openChecker(true);
    QVERIFY(checker->accepts(QStringLiteral("об'єднанняя")));
    QVERIFY(checker->accepts(QStringLiteral("Шумоизоляцыя")));
    QVERIFY(!checker->accepts(QStringLiteral("ошыбка")));

    // A user's file that cannot be written: the word still counts for the run, the message names the file.
    QFile::remove(userDictionaryPath());
    QDir(m_user->path()).mkpath(QStringLiteral("personal_dictionary.txt"));
    QVERIFY(!checker->addToDictionary(QStringLiteral("кузовщина"), &error));
    QVERIFY2(error.contains(QStringLiteral("personal_dictionary.txt")), qPrintable(error));
    QVERIFY(checker->accepts(QStringLiteral("кузовщина")));
}

void TestSpelling::missingDictionaries()
{
    QTemporaryDir folder;
    setSpellDictionaryFolders({folder.path()});
    QString error;
    QVERIFY(!SpellChecker::open(false, &error));
    QVERIFY2(error.contains(QStringLiteral("ru_RU")) && error.contains(QStringLiteral("hunspell-ru")),
             qPrintable(error));
    QVERIFY2(error.contains(folder.path()), qPrintable(error));
    // Russian alone is not enough: the Ukrainian one is named.
    for (const char* file : {"ru_RU.aff", "ru_RU.dic"}) {
        QVERIFY(QFile::link(QStringLiteral("/usr/share/hunspell/") + QLatin1String(file),
                            QDir(folder.path()).filePath(QLatin1String(file))));
    }
    QVERIFY(!SpellChecker::open(true, &error));
    QVERIFY2(error.contains(QStringLiteral("uk_UA")) && error.contains(QStringLiteral("hunspell-uk")),
             qPrintable(error));
}

void TestSpelling::unknownWordsOfDocument()
{
    QTextDocument document;
    StyleCatalogue catalogue = StyleCatalogue::defaults();
    TextDocumentSink sink(&document, &catalogue);
    sink.AddItem(QStringLiteral("Автомобиль осмотрен, ошыбка в номере АА 1234 ВВ."), ts::Normal, ps::Justify);
    const auto table = sink.CreateTable(1, 2);
    sink.CellAdd(table, 0, 0, QStringLiteral("Пробег"), ts::Normal, ps::Left);
    sink.CellAdd(table, 0, 1, QStringLiteral("вартысть ошыбка"), ts::Normal, ps::Left);
    sink.InsertTable(QStringLiteral("Tb"), table);
    sink.AddItem(QStringLiteral("Конец."), ts::Normal, ps::Justify);
    const std::unique_ptr<SpellChecker> checker = openChecker(false);
    QVERIFY(checker);

    const QList<UnknownWord> words = unknownWordsOf(document, *checker);
    QStringList seen;
    for (const UnknownWord& w : words) {
        const QString inDocument = document.toPlainText().mid(w.position, w.length);
        seen << QStringLiteral("%1 ¶%2 \"%3\"").arg(w.word).arg(w.paragraph).arg(inDocument);
    }
    QCOMPARE(seen.size(), 3);
    QCOMPARE(seen.value(0), QStringLiteral("ошыбка ¶1 \"ошыбка\""));
    // The cells are paragraphs of their own, after the placeholder paragraph a table gets in front of it.
    QVERIFY2(seen.value(1).startsWith(QStringLiteral("вартысть ¶")), qPrintable(seen.join(u'\n')));
    QCOMPARE(words.value(1).paragraph, words.value(2).paragraph);
    QVERIFY(words.value(1).paragraph > 2);

    // The walk of the spelling dialog: from a position on, the next one.
    QCOMPARE(nextUnknownWord(document, *checker, 0)->position, words[0].position);
    QCOMPARE(nextUnknownWord(document, *checker, words[0].position + 1)->position, words[1].position);
    QCOMPARE(nextUnknownWord(document, *checker, words[2].position)->position, words[2].position);
    QVERIFY(!nextUnknownWord(document, *checker, words[2].position + 1));

    QVERIFY(looksUkrainian(QStringLiteral("Вартість автомобіля, її пробіг")));
    QVERIFY(!looksUkrainian(QStringLiteral("Стоимость автомобиля была выше; і")));
}

void TestSpelling::otherLanguageSentence()
{
    // A Russian sentence in a Ukrainian conclusion is flagged word by word as Russian, and the reverse; a slip
    // stays an unknown word; words of both languages pass.
    QTextDocument document;
    document.setPlainText(QStringLiteral("Ринкова вартість автомобіля визначена.\n"
                                         "Стоимость автомобиля определена экспертом.\n"
                                         "Вартысть мельник."));
    const auto verdicts = [&](bool ukr) {
        const std::unique_ptr<SpellChecker> checker = openChecker(ukr);
        QStringList out;
        for (const UnknownWord& w : unknownWordsOf(document, *checker)) {
            out << QStringLiteral("%1 ¶%2 %3")
                       .arg(w.word)
                       .arg(w.paragraph)
                       .arg(w.verdict == SpellVerdict::OtherLanguage ? checker->otherLanguageNote()
                                                                     : QStringLiteral("?"));
        }
        return out;
    };
    QCOMPARE(verdicts(true),
             (QStringList{QStringLiteral("Стоимость ¶2 слово на русском языке"),
                          QStringLiteral("автомобиля ¶2 слово на русском языке"),
                          QStringLiteral("определена ¶2 слово на русском языке"),
                          QStringLiteral("экспертом ¶2 слово на русском языке"), QStringLiteral("Вартысть ¶3 ?")}));
    QCOMPARE(
        verdicts(false),
        (QStringList{QStringLiteral("Ринкова ¶1 слово українською"), QStringLiteral("вартість ¶1 слово українською"),
                     QStringLiteral("автомобіля ¶1 слово українською"),
                     QStringLiteral("визначена ¶1 слово українською"), QStringLiteral("Вартысть ¶3 ?")}));
}

void TestSpelling::suggestedWordsBounded()
{
    // The distinct words in the order they first appear, with their paragraphs; corrections only for the first
    // ones asked for.
    QTextDocument document;
    document.setPlainText(QStringLiteral("ошыбка вартысть\nавтомобыля ошыбка\nшумоизоляцыя ошыбка"));
    const std::unique_ptr<SpellChecker> checker = openChecker(false);
    QVERIFY(checker);
    QStringList out;
    for (const SpellFinding& f : spellFindings(document, *checker, 2)) {
        QStringList paragraphs;
        for (int p : f.paragraphs) {
            paragraphs << QString::number(p);
        }
        out << QStringLiteral("%1 %2 %3").arg(f.word, paragraphs.join(u','), f.suggestions.join(u'|'));
    }
    QCOMPARE(out, (QStringList{QStringLiteral("ошыбка 1,2,3 ошибка"), QStringLiteral("вартысть 1 стартовать"),
                               QStringLiteral("автомобыля 2 "), QStringLiteral("шумоизоляцыя 3 ")}));
}

void TestSpelling::cliSpell_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("error");
    // "@" stands for the test's folder (which also holds the user's data folder "Quorvex"), "%" for the tests'
    // packed case files. Exit codes: 0 every word right, 1 words found, 2 an error.
    QTest::newRow("unknown words, Russian text")
        << QStringList{QStringLiteral("@/ru.rtf")} << 1
        << QStringList{QStringLiteral("ошыбка\t1,3\tошибка"), QStringLiteral("автомобыля\t2\tавтомобиля")} << QString();
    QTest::newRow("Ukrainian text suggests Ukrainian")
        << QStringList{QStringLiteral("@/uk.rtf")} << 1 << QStringList{QStringLiteral("вартысть\t1\tвартість")}
        << QString();
    QTest::newRow("a Russian sentence in a Ukrainian text")
        << QStringList{QStringLiteral("@/mixed.rtf"), QStringLiteral("--lang"), QStringLiteral("uk")} << 1
        << QStringList{QStringLiteral("Стоимость\t2\tЖимолость\tслово на русском языке"),
                       QStringLiteral("автомобиля\t2\tавтомобіля\tслово на русском языке")}
        << QString();
    QTest::newRow("clean text") << QStringList{QStringLiteral("@/clean.rtf"), QStringLiteral("--lang"),
                                               QStringLiteral("uk")}
                                << 0 << QStringList{} << QString();
    QTest::newRow("a case's conclusion") << QStringList{QStringLiteral("%/cases/v30-market.exp")} << 0 << QStringList{}
                                         << QString();
    QTest::newRow("a case without a conclusion") << QStringList{QStringLiteral("%/cases/v20-market.exp")} << 2
                                                 << QStringList{} << QStringLiteral("нет текста заключения");
    QTest::newRow("missing file, Ukrainian message")
        << QStringList{QStringLiteral("@/none.rtf"), QStringLiteral("--lang"), QStringLiteral("uk")} << 2
        << QStringList{} << QStringLiteral("Не вдається прочитати файл");
    // Outside input goes through the checked reader: a pipe and a device are refused at once (they would hang or
    // never end), a file past a document's size is refused before it is read.
    QTest::newRow("a pipe") << QStringList{QStringLiteral("@/pipe.rtf")} << 2 << QStringList{}
                            << QStringLiteral("не обычный файл");
    QTest::newRow("a link to /dev/zero") << QStringList{QStringLiteral("@/zero.rtf")} << 2 << QStringList{}
                                         << QStringLiteral("не обычный файл");
    QTest::newRow("past 64 MB") << QStringList{QStringLiteral("@/large.rtf")} << 2 << QStringList{}
                                << QStringLiteral("Файл больше 64 МБ");
    QTest::newRow("the user's dictionary a pipe")
        << QStringList{QStringLiteral("@/ru.rtf"), QStringLiteral("--dictionary-pipe")} << 2 << QStringList{}
        << QStringLiteral("personal_dictionary.txt");
    QTest::newRow("bad language") << QStringList{QStringLiteral("@/ru.rtf"), QStringLiteral("--lang"),
                                                 QStringLiteral("en")}
                                  << 2 << QStringList{} << QStringLiteral("--lang takes ru or uk");
    QTest::newRow("no file") << QStringList{} << 2 << QStringList{} << QStringLiteral("expected FILE.rtf");
}

void TestSpelling::cliSpell()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QStringList, lines);
    QFETCH(QString, error);
    QTemporaryDir dir;
    const auto rtf = [&](const char* name, const QStringList& paragraphs) {
        QTextDocument document;
        StyleCatalogue catalogue = StyleCatalogue::defaults();
        TextDocumentSink sink(&document, &catalogue);
        for (const QString& p : paragraphs) {
            sink.AddItem(p, ts::Normal, ps::Justify);
        }
        test::writeFile(dir.filePath(QLatin1String(name)), documentToRtf(document, catalogue));
    };
    rtf("ru.rtf", {QStringLiteral("Обнаружена ошыбка в документе."), QStringLiteral("Пробег автомобыля, грн."),
                   QStringLiteral("Ещё одна ошыбка: Toyota, УТС, 12.08.2011.")});
    rtf("uk.rtf", {QStringLiteral("Ринкова вартысть автомобіля і її пробіг.")});
    rtf("mixed.rtf", {QStringLiteral("Ринкова вартість автомобіля."), QStringLiteral("Стоимость автомобиля.")});
    rtf("clean.rtf", {QStringLiteral("Ринкова вартість автомобіля."), QStringLiteral("Пробіг, грн.")});
    QVERIFY(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe.rtf"))).constData(), 0600) == 0);
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), dir.filePath(QStringLiteral("zero.rtf"))));
    {
        QFile large(dir.filePath(QStringLiteral("large.rtf")));
        QVERIFY(large.open(QIODevice::WriteOnly));
        large.write("{\\rtf1 ");
        QVERIFY(large.resize(65 * 1024 * 1024)); // sparse: no disk is used
    }
    if (args.removeAll(QStringLiteral("--dictionary-pipe")) > 0) {
        QDir(dir.path()).mkpath(QStringLiteral("Quorvex"));
        const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("Quorvex/personal_dictionary.txt")));
        QVERIFY(::mkfifo(path.constData(), 0600) == 0);
    }
    for (QString& a : args) {
        a.replace(QStringLiteral("@"), dir.path())
            .replace(QStringLiteral("%"), qEnvironmentVariable("QVX_BUILT_TEST_DATA"));
    }
    const test::CliRun r = test::runCli(QStringList{QStringLiteral("spell")} + args, test::cliEnvironment(dir.path()));
    QCOMPARE(r.code, code);
    QCOMPARE(r.outLines(), lines);
    if (error.isEmpty()) {
        QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
    } else {
        QVERIFY2(r.err.contains(error), qPrintable(r.err));
    }
}

QTEST_MAIN(TestSpelling)
#include "tst_spelling.moc"
