// Fuzz target: the archive's search parsing on arbitrary bytes. The search box's text folds into terms whose texts
// start a word and hold no field separator and no quotation mark; a search of it over a small index of its own
// (SQLite with FTS5) gives an answer, or a refusal with a message only when it is too long; the whole index is
// there afterwards. The same bytes as the parameters of a PostgreSQL address are read by libpq and taken only
// with the program's parameters and no control character.
#include "archive/archive_location.h"
#include "archive/archive_text.h"
#include "archive/case_index.h"
#include "case/case_file.h"
#include "text/dates.h"
#include "valuation/market_value.h"

#include <QCoreApplication>
#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace qvx;

void fail(const char* what)
{
    std::fprintf(stderr, "fuzz_archive_search: %s\n", what);
    std::abort();
}

const QString kKey = QStringLiteral("fuzz-archive-key");

// The index: four cases with the plates, numbers, apostrophes and signs the folding is about.
struct Archive {
    int argc = 1;
    char name[16] = "fuzz";
    char* argv[2] = {name, nullptr};
    QCoreApplication app{argc, argv};
    QTemporaryDir dir;
    CaseIndex index;
    int rows = 0;

    Archive()
    {
        const struct {
            const char* number;
            const char* owner;
            const char* vehicle;
            const char* vin;
            const char* plate;
        } cases[] = {
            {"901/11", "Дем’яненко Ірина Олегівна", "ВАЗ-2107", "XTA210740C1122334", "АТ 9593 ОА"},
            {"1131/11", "Петренко Анна Ивановна", "Skoda Octavia 1.8", "TMBZZZ1Z8W1234567", "KA 5555 MK"},
            {"9/05", "ТОВ Авто_Сервіс 100%", "ЗАЗ Sens", "", "ВН 1234 ХХ"},
            {"17", "Иванов \"Олег\"", "Volkswagen Caddy", "WV1ZZZ2KZ8X012345", "АА 7777 АА"},
        };
        const QString folder = dir.filePath(QStringLiteral("cases"));
        QDir().mkpath(folder);
        int i = 0;
        for (const auto& c : cases) {
            CaseState s;
            s.ai_AktN = QString::fromUtf8(c.number);
            s.ai_Sostav = DaysFromDate(QDate(2011, 11, 20 + i));
            s.Vehicle.aiVladel = QString::fromUtf8(c.owner);
            s.Vehicle.aiMarka = QString::fromUtf8(c.vehicle);
            s.Vehicle.aiVin = QString::fromUtf8(c.vin);
            s.Vehicle.aiGosNomer = QString::fromUtf8(c.plate);
            s.Question.aiPrice = 1000 * (i + 1);
            if (!WriteCase(QDir(folder).filePath(QStringLiteral("%1.exp").arg(i++)), s, StoredResultsOf(s), nullptr,
                           kKey)) {
                fail("the cases were not written");
            }
        }
        ArchiveLocation l;
        l.file = dir.filePath(QStringLiteral("archive.sqlite"));
        CaseReading reading;
        reading.key = kKey;
        IndexStats stats;
        if (!index.open(l) || !index.indexFolders({folder}, reading, &stats) || stats.indexed != 4) {
            fail("the index was not made");
        }
        rows = index.count();
    }
};

Archive& archive()
{
    static Archive a;
    return a;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 4 * kMaxSearchLength) {
        return 0;
    }
    Archive& a = archive();
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    for (const SearchTerm& term : SearchTerms(text)) {
        if (term.texts.isEmpty()) {
            fail("a term without a text");
        }
        for (const QString& t : term.texts) {
            if (t.size() < 2 || t[0] != u' ' || t.contains(kFieldSeparator) || t.contains(u'"')) {
                fail("a term text that would not start a word in one field");
            }
        }
        if (term.identifier.contains(u' ') || term.identifier.contains(kFieldSeparator)) {
            fail("an identifier text with a blank or a separator");
        }
    }

    ArchiveQuery query;
    query.text = text;
    const std::optional<QList<ArchiveEntry>> found = a.index.search(query);
    if (!found) {
        if (text.size() <= kMaxSearchLength) {
            std::fprintf(stderr, "%s\n", qPrintable(a.index.errorString()));
            fail("a search that failed");
        }
        if (a.index.errorString().isEmpty()) {
            fail("a refusal without a message");
        }
    } else if (found->size() > a.rows) {
        fail("more rows than the index holds");
    }
    if (a.index.count() != a.rows) {
        fail("the index changed");
    }

    QString why;
    const std::optional<ArchiveLocation> location =
        ParseArchiveLocation(QStringLiteral("postgresql://expert@server/archive?") + text, &why);
    if (!location) {
        if (why.isEmpty()) {
            fail("an address refused without a message");
        }
        return 0;
    }
    const QStringList allowed = AllowedArchiveParameters();
    for (const auto& [name, value] : location->parameters) {
        if (!allowed.contains(name)) {
            fail("a parameter outside the program's list");
        }
        for (const QChar ch : value) {
            if (ch.unicode() < 0x20 || ch.unicode() == 0x7F) {
                fail("a control character in a parameter");
            }
        }
    }
    for (const QString& value : {location->host, location->user, location->database}) {
        for (const QChar ch : value) {
            if (ch.unicode() < 0x20 || ch.unicode() == 0x7F) {
                fail("a control character in the host, user or database");
            }
        }
    }
    return 0;
}
