// Tests of quorvex-cli bulletin through the built tool: its lists against BulletinData, Russian and Ukrainian.
#include "bulletin/bulletin_data.h"
#include "bulletin/bulletin_groups.h"
#include "platform/container_keys.h"
#include "platform/program_paths.h"
#include "support/test_seams.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace qvx;

namespace {

// The lines of a list printed as "HEADING: COUNT" and "  N text", in order; nothing when the heading is absent.
std::optional<QStringList> listAfter(const QStringList& lines, const QString& heading)
{
    // The heading is matched together with its colon and blank, so a line such as "make 0: ..." or
    // "model 0: ..." that names the chosen item never passes for the "makes" or "models" list.
    const QString head = heading + QStringLiteral(": ");
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!lines[i].startsWith(head)) {
            continue;
        }
        bool ok = false;
        // A count that is not a number makes the whole list absent rather than empty.
        const int count = lines[i].mid(head.size()).toInt(&ok);
        if (!ok || i + count >= lines.size()) {
            return std::nullopt;
        }
        QStringList items;
        for (int k = 0; k < count; ++k) {
            // Items are numbered from 0 in order, so one line with a wrong number or indent
            // rejects the whole list, and a reordered output cannot match.
            const QString prefix = QStringLiteral("  %1 ").arg(k);
            const QString& line = lines[i + 1 + k];
            if (!line.startsWith(prefix)) {
                return std::nullopt;
            }
            // Only the text after the number is kept, the form in which BulletinData holds
            // MarkaList and ModelList.
            items.append(line.mid(prefix.size()));
        }
        // Only the first line carrying the heading is read; any later one is ignored.
        return items;
    }
    return std::nullopt;
}

// The list as listAfter reads it, or one line saying there is none (so that a comparison shows it).
QStringList listOr(const QStringList& lines, const QString& heading)
{
    // An absent list becomes a one-line list naming the heading, so it never compares equal to an
    // expected empty list, and the failure shows which heading was missing.
    return listAfter(lines, heading).value_or(QStringList{QStringLiteral("(no list %1)").arg(heading)});
}

// The "  name: value" lines under "details:", as name -> value.
QMap<QString, QString> detailsOf(const QStringList& lines)
{
    QMap<QString, QString> fields;
    // Only an exact "details:" line starts the block; without one the map is empty and every field
    // reads as an empty string.
    qsizetype i = lines.indexOf(QStringLiteral("details:"));
    if (i < 0) {
        return fields;
    }
    // The block ends at the first line not indented by two blanks.
    for (++i; i < lines.size() && lines[i].startsWith(QStringLiteral("  ")); ++i) {
        const qsizetype colon = lines[i].indexOf(u':');
        // The name runs from the indent to the first colon and the value is the trimmed rest: "
        // curb mass: 1460 кг" gives "curb mass" -> "1460 кг". A repeated name keeps its last
        // value.
        fields.insert(lines[i].mid(2, colon - 2), lines[i].mid(colon + 1).trimmed());
    }
    return fields;
}

// The year rows under "years: COUNT" as the browser lists them.
QStringList yearsOf(const QStringList& lines)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Only the first "years: " line is used; its count is not read, and the rows are the
        // indented lines after it.
        if (lines[i].startsWith(QStringLiteral("years: "))) {
            QStringList rows;
            for (qsizetype k = i + 1; k < lines.size() && lines[k].startsWith(QStringLiteral("  ")); ++k) {
                rows.append(lines[k].mid(2));
            }
            return rows;
        }
    }
    // Output without a years heading gives an empty list, which matches a model whose YearList is
    // empty.
    return {};
}

} // namespace

// Runs the built tool as a separate process and checks that what it prints matches what
// BulletinData computes in this process from the same program folder; init gives each test
// function fresh temporary folders and cleanup removes them.
class TestBulletinCli : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void russianListsAgree();
    void ukrainianListsAgree();
    void newVehicleGroups();
    void usageErrors_data();
    void usageErrors();
    void unreadableBulletin_data();
    void unreadableBulletin();

private:
    // Every run is the "bulletin" command with the given arguments, in an environment built on
    // this test's own home folder.
    test::CliRun run(const QString& tool, const QStringList& args);
    // Compares every list of a category with the tool's output run by run.
    void compareCategory(const QString& tool, int category);
    // A copy of the Ukrainian program folder with the tool beside its data.
    QString ukrainianFolder();

    // Loads the bulletin of the program folder as start-up does, into m_groups.
    bool loadBulletin(bool ukr);

    // Both folders are created in init and deleted in cleanup, so no test sees another's files;
    // m_folders holds the program folders the tests assemble.
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<QTemporaryDir> m_folders;
    // Filled by loadBulletin and read by compareCategory and by the expected output in
    // newVehicleGroups.
    BulletinGroups m_groups;
    bool m_ukr = false;
};

bool TestBulletinCli::loadBulletin(bool ukr)
{
    // The tests set the ProgramPaths roots before calling this, so the groups come from the same
    // folder the tool is run from.
    m_ukr = ukr;
    m_groups = LoadBulletin(ukr, ContainerKeys::key(ContainerKey::Bulletin));
    // Only load errors fail here; unreadable records are not checked.
    return m_groups.Load.Errors.isEmpty();
}

void TestBulletinCli::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    m_folders = std::make_unique<QTemporaryDir>();
    // A folder that cannot be created stops the test function before any tool run.
    QVERIFY(m_home->isValid() && m_folders->isValid());
}

void TestBulletinCli::cleanup()
{
    // Resetting a QTemporaryDir removes its folder with its contents, and m_groups is emptied, so
    // no test inherits another's bulletin.
    test::ResetTestSeams();
    m_groups = BulletinGroups();
    m_home.reset();
    m_folders.reset();
}

test::CliRun TestBulletinCli::run(const QString& tool, const QStringList& args)
{
    return test::runCli(QStringList{QStringLiteral("bulletin")} + args, test::cliEnvironment(m_home->path()), tool);
}

void TestBulletinCli::compareCategory(const QString& tool, int category)
{
    // Built over the loaded groups with the same language flag, so its texts are the ones the tool
    // should print.
    BulletinData data(m_groups, m_ukr);
    data.setCategory(category);
    data.FillMarkaList();
    const QString c = QString::number(category);
    // With only --category the tool prints the makes and no models list, which the check two lines
    // below confirms.
    const test::CliRun makes = run(tool, {QStringLiteral("--category"), c});
    QCOMPARE(makes.code, 0);
    QCOMPARE(listOr(makes.outLines(), QStringLiteral("makes")), data.MarkaList);
    QVERIFY(!listAfter(makes.outLines(), QStringLiteral("models")));

    // Each make and each model costs one tool run, so a category of 3 makes with 2 models each
    // takes 1 + 3 + 6 runs.
    for (int make = 0; make < data.MarkaList.size(); ++make) {
        data.FillModelList(make, -1);
        // A copy, because ModelList is refilled for the next make while these values are still
        // compared.
        const QStringList models = data.ModelList;
        const QString m = QString::number(make);
        const test::CliRun shown = run(tool, {QStringLiteral("--category"), c, QStringLiteral("--make"), m});
        QCOMPARE(shown.code, 0);
        QVERIFY(shown.outLines().contains(QStringLiteral("make %1: %2").arg(make).arg(data.MarkaList[make])));
        QCOMPARE(listOr(shown.outLines(), QStringLiteral("models")), models);

        for (int model = 0; model < models.size(); ++model) {
            const test::CliRun chosen = run(tool, {QStringLiteral("--category"), c, QStringLiteral("--make"), m,
                                                   QStringLiteral("--model"), QString::number(model)});
            QCOMPARE(chosen.code, 0);
            QVERIFY(chosen.outLines().contains(QStringLiteral("model %1: %2").arg(model).arg(models[model])));
            // FillYearList also fills Details for this model, which the field checks below read.
            data.FillYearList(make, model);
            QCOMPARE(yearsOf(chosen.outLines()), data.YearList);

            const RecordDetails& d = data.Details;
            const QMap<QString, QString> fields = detailsOf(chosen.outLines());
            QCOMPARE(fields.value(QStringLiteral("fuel")), d.Fuel);
            QCOMPARE(fields.value(QStringLiteral("displacement")), d.Displacement);
            QCOMPARE(fields.value(QStringLiteral("power")), d.PowerHp);
            QCOMPARE(fields.value(QStringLiteral("drive")), d.Drive);
            // The body line is printed only when BodyLineVisible is set, so its value is compared
            // only then.
            QCOMPARE(fields.contains(QStringLiteral("body")), d.BodyLineVisible);
            if (d.BodyLineVisible) {
                QCOMPARE(fields.value(QStringLiteral("body")), d.Body);
            }
            QCOMPARE(fields.value(QStringLiteral("curb mass")), d.CurbMass);
            QCOMPARE(fields.value(QStringLiteral("reduced new price")), d.ReducedNewPriceText);
            QCOMPARE(fields.value(QStringLiteral("bulletin mileage")), d.BulletinMileage);
            QCOMPARE(fields.value(QStringLiteral("norm mileage")), d.NormMileage);
            QCOMPARE(fields.value(QStringLiteral("engine oil")), d.EngineOil);
            QCOMPARE(fields.value(QStringLiteral("wear coefficient")), d.WearCoefficient);
            // An absent line reads as an empty string, so a record without a remark must print no
            // remark line, or an empty one.
            QCOMPARE(fields.value(QStringLiteral("remark")), d.HasRemark ? d.Remark : QString());
        }
    }
}

void TestBulletinCli::russianListsAgree()
{
    QTemporaryDir user;
    ProgramPaths::setRoots(test::programDir(), user.path());
    QVERIFY(loadBulletin(false));
    // Without arguments the tool lists the three categories and then reports category 0 as chosen.
    const test::CliRun first = run(test::cliPath(), {});
    QCOMPARE(first.code, 0);
    QCOMPARE(first.errLines(), QStringList());
    QCOMPARE(first.outLines().mid(0, 5),
             (QStringList{QStringLiteral("categories:"), QStringLiteral("  0 Легковые TC"),
                          QStringLiteral("  1 Грузовые ТС,  сельхоз- и спецтехника"), QStringLiteral("  2 Автобусы"),
                          QStringLiteral("category 0: Легковые TC")}));
    for (int category : {0, 1, 2}) {
        compareCategory(test::cliPath(), category);
    }
}

QString TestBulletinCli::ukrainianFolder()
{
    // Only the files of the Ukrainian demo's data folder are copied; copy failures are not checked
    // here.
    const QString from = test::demoProgramDir(true) + QStringLiteral("/data");
    const QString folder = m_folders->filePath(QStringLiteral("ukr"));
    QDir().mkpath(folder + QStringLiteral("/data"));
    for (const QString& name : QDir(from).entryList(QDir::Files)) {
        QFile::copy(from + u'/' + name, folder + QStringLiteral("/data/") + name);
    }
    // The tool is copied beside the data and given owner read and execute rights so that the copy
    // can be started.
    QFile::copy(test::cliPath(), folder + QStringLiteral("/quorvex-cli"));
    QFile::setPermissions(folder + QStringLiteral("/quorvex-cli"), QFile::ReadOwner | QFile::ExeOwner);
    return folder;
}

void TestBulletinCli::ukrainianListsAgree()
{
    const QString folder = ukrainianFolder();
    QTemporaryDir user;
    ProgramPaths::setRoots(folder, user.path());
    const test::MessageLanguage ukrainian(true);
    QVERIFY(loadBulletin(true));
    const QString tool = folder + QStringLiteral("/quorvex-cli");
    // A spot check before the full comparison: the truck category and its first make come out in
    // Ukrainian, with the factory name translated.
    const test::CliRun trucks = run(tool, {QStringLiteral("--category"), QStringLiteral("1")});
    QCOMPARE(trucks.code, 0);
    QVERIFY(trucks.outLines().contains(QStringLiteral("category 1: Грузові ТЗ, сільгосп- та спецтехніка")));
    QCOMPARE(listOr(trucks.outLines(), QStringLiteral("makes")).value(0), QStringLiteral("ГАЗ (Горьківський завод)"));
    for (int category : {0, 1, 2}) {
        compareCategory(tool, category);
    }
}

void TestBulletinCli::newVehicleGroups()
{
    // What the tool should print for the groups the program loaded.
    const auto expected = [this] {
        // Each PriceGroup holds its name at index 0 and its lines after it; the name goes on a
        // numbered "group" line and each line follows indented by two blanks.
        const QList<PriceGroup>& groups = m_groups.NewVehicles;
        QStringList lines{QStringLiteral("new-vehicle groups: %1").arg(groups.size())};
        for (qsizetype g = 0; g < groups.size(); ++g) {
            lines.append(QStringLiteral("group %1: %2").arg(g).arg(groups[g][0]));
            for (qsizetype k = 1; k < groups[g].size(); ++k) {
                lines.append(QStringLiteral("  ") + groups[g][k]);
            }
        }
        return lines;
    };
    QTemporaryDir user;
    ProgramPaths::setRoots(test::programDir(), user.path());
    QVERIFY(loadBulletin(false));
    const test::CliRun fresh = run(test::cliPath(), {QStringLiteral("--new")});
    QCOMPARE(fresh.code, 0);
    // The whole output is compared, so any extra or missing line fails.
    QCOMPARE(fresh.outLines(), expected());

    // The same user folder is kept while the roots move to the Ukrainian copy and the groups are
    // loaded again with the Ukrainian flag.
    const QString folder = ukrainianFolder();
    ProgramPaths::setRoots(folder, user.path());
    QVERIFY(loadBulletin(true));
    const test::CliRun ukr = run(folder + QStringLiteral("/quorvex-cli"), {QStringLiteral("--new")});
    QCOMPARE(ukr.code, 0);
    QCOMPARE(ukr.outLines(), expected());
    // One translated line must appear in the output itself, not only agree with what the loaded
    // groups hold.
    QVERIFY(ukr.outLines().contains(QStringLiteral("  ~Легкові автомобілі Toyota, ціни в доларах США")));
}

void TestBulletinCli::usageErrors_data()
{
    // Each row is a set of arguments that the tool must refuse as a usage error.
    QTest::addColumn<QStringList>("args");
    QTest::newRow("unknown option") << QStringList{QStringLiteral("--year"), QStringLiteral("1")};
    QTest::newRow("category 3") << QStringList{QStringLiteral("--category"), QStringLiteral("3")};
    QTest::newRow("make not a number") << QStringList{QStringLiteral("--make"), QStringLiteral("one")};
    QTest::newRow("negative make") << QStringList{QStringLiteral("--make"), QStringLiteral("-1")};
    QTest::newRow("model without make") << QStringList{QStringLiteral("--model"), QStringLiteral("0")};
    QTest::newRow("make out of range") << QStringList{QStringLiteral("--make"), QStringLiteral("999")};
    QTest::newRow("model out of range") << QStringList{QStringLiteral("--make"), QStringLiteral("0"),
                                                       QStringLiteral("--model"), QStringLiteral("999")};
    QTest::newRow("new with a make") << QStringList{QStringLiteral("--new"), QStringLiteral("--make"),
                                                    QStringLiteral("0")};
}

void TestBulletinCli::usageErrors()
{
    QFETCH(QStringList, args);
    const test::CliRun r = run(test::cliPath(), args);
    // A usage error exits with 2, prints nothing on standard output and explains itself on
    // standard error.
    QCOMPARE(r.code, 2);
    QCOMPARE(r.outLines(), QStringList());
    QVERIFY(!r.errLines().isEmpty());

    // --help still exits 0 and starts with its usage line; it is run again for every row.
    const test::CliRun help = run(test::cliPath(), {QStringLiteral("--help")});
    QCOMPARE(help.code, 0);
    QVERIFY(help.outLines().value(0).startsWith(QStringLiteral("Usage: quorvex-cli bulletin")));
}

void TestBulletinCli::unreadableBulletin_data()
{
    QTest::addColumn<QByteArray>("usedFile"); // the used-vehicle file's bytes; empty: no file
    QTest::newRow("missing") << QByteArray();
    // 4096 bytes that the loader cannot open as a container.
    QTest::newRow("not a container") << test::randomBytes(4096, 7);
}

void TestBulletinCli::unreadableBulletin()
{
    QFETCH(QByteArray, usedFile);
    // A program folder holding the copied keys.ini, data.dat and b060b.dat, with b060a.dat either
    // absent or filled with the row's bytes.
    const QString folder = m_folders->filePath(QStringLiteral("broken"));
    QDir().mkpath(folder + QStringLiteral("/data"));
    for (const char* name : {"keys.ini", "data.dat", "b060b.dat"}) {
        QVERIFY(QFile::copy(test::programDir() + QStringLiteral("/data/") + QLatin1StringView(name),
                            folder + QStringLiteral("/data/") + QLatin1StringView(name)));
    }
    if (!usedFile.isEmpty()) {
        test::writeFile(folder + QStringLiteral("/data/b060a.dat"), usedFile);
    }
    QVERIFY(QFile::copy(test::cliPath(), folder + QStringLiteral("/quorvex-cli")));
    // The default listing and --new both fail with exit 1, no standard output and one error line
    // naming b060a.dat, so an unreadable used-vehicle file also stops the new-vehicle listing.
    for (const QStringList& args : {QStringList(), QStringList{QStringLiteral("--new")}}) {
        const test::CliRun r = run(folder + QStringLiteral("/quorvex-cli"), args);
        QCOMPARE(r.code, 1);
        QCOMPARE(r.outLines(), QStringList());
        QCOMPARE(r.errLines().size(), 1);
        QVERIFY(r.errLines()[0].contains(QStringLiteral("b060a.dat")));
    }
}

QTEST_GUILESS_MAIN(TestBulletinCli)
#include "tst_bulletin_cli.moc"
