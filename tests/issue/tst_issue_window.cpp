// Issuing in the main window: the sample case issued, read-only with its bar, a second version with one changed
// mileage issued as a supplement, the history window's difference, and an issued file opening read-only.
#include "app/forms/main_window.h"
#include "app/forms/startup.h"
#include "case/case_file.h"
#include "issue/forms/issue_dialog.h"
#include "issue/forms/issue_history_dialog.h"
#include "platform/program_paths.h"
#include "platform/user_settings.h"
#include "reference/run_state.h"
#include "support/controls.h"
#include "support/modal_driving.h"
#include "support/soft_token.h"
#include "support/step_run.h"
#include "support/temporary_documents.h"
#include "support/test_seams.h"
#include "support/test_support.h"
#include "widgets/message_box.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

using namespace qvx;

// Drives the main window's issue flow end to end through Qt Test slots. For each slot, init builds
// a fresh temporary user root and run state. The test then copies the sample case into that root
// and loads it into a MainWindow that shares m_run. It opens the issue dialog through the menu
// action with withDialog and answers it in code. Every message box goes to an answerer that
// records it in m_shown and answers Yes, so tests check what was said afterwards. The signing
// slots first make keys with openssl or a SoftHSM2 token, and they are reported through
// QVX_PEER_MISSING when those tools are absent.
class TestIssueWindow : public QObject {
    Q_OBJECT

private slots:
    // Runs before every slot and every data row, so each case starts from its own user root and a
    // freshly loaded run state.
    void init();
    // Runs after every slot, including one whose checks failed and returned early.
    void cleanup();
    void issueNewVersionAndHistory();
    void incompleteCaseSaysWhatIsMissing();
    void signedIssue_data();
    void signedIssue();
    void tokenSignedIssue_data();
    void tokenSignedIssue();

private:
    // Triggers "Выдать заключение…" and answers the issue window (a later version as a supplement); false when it
    // did not open.
    bool issue(MainWindow& w, bool supplement);

    // Created in init and released in cleanup after m_run.
    std::unique_ptr<test::TemporaryDocuments> m_documents;
    // The user root handed to ProgramPaths, where tests write case copies, keys and the soft
    // token; init replaces it each time.
    std::unique_ptr<QTemporaryDir> m_user;
    // Shared with every MainWindow a test builds; tests read the case back through m_run->Case
    // after the window has acted on it.
    std::unique_ptr<RunState> m_run;
    // Every message shown during a slot, in order; tests clear it just before the step whose
    // messages they count.
    QList<ShownMessage> m_shown;
};

void TestIssueWindow::init()
{
    m_documents = std::make_unique<test::TemporaryDocuments>();
    m_user = std::make_unique<QTemporaryDir>();
    ProgramPaths::setRoots(test::programDir(), m_user->path());
    m_shown.clear();
    // Every question answered Yes (the text older than the values is issued on the user's word).
    MessageBoxes::setAnswerer([this](const ShownMessage& m) {
        m_shown << m;
        // Answering Yes lets the supplement in issueNewVersionAndHistory go ahead even though its
        // text is older than the values.
        return QMessageBox::Yes;
    });
    m_run = std::make_unique<RunState>();
    QVERIFY(LoadProgramData(*m_run, nullptr));
    // Starts with an empty case and no file path; each test loads the sample case itself.
    m_run->Case.replace(CaseState(), QString());
}

void TestIssueWindow::cleanup()
{
    // Undoes the test seams before the run state goes, so the next init starts from defaults.
    test::ResetTestSeams();
    // The run state is dropped before the documents, the reverse of the order init created them
    // in.
    m_run.reset();
    m_documents.reset();
}

bool TestIssueWindow::issue(MainWindow& w, bool supplement)
{
    // The issue starts through the menu action, so the window's own checks run before any dialog;
    // the second lambda runs only on a caught IssueDialog.
    return test::withDialog<IssueDialog>([&] { test::action(w, "miIssue")->trigger(); },
                                         [&](IssueDialog* d) {
                                             if (supplement) {
                                                 // Only the supplement choice is set; otherwise the
                                                 // dialog keeps whatever it preselects.
                                                 test::control<QRadioButton>(d, "rbSupplement")->setChecked(true);
                                             }
                                             // accept() stands in for pressing OK, so the issue is
                                             // carried out as on confirmation.
                                             d->accept();
                                         });
}

void TestIssueWindow::issueNewVersionAndHistory()
{
    MainWindow w(*m_run);
    w.show();
    // Shown and exposed so the later mouse click on btnNewVersion reaches a real on-screen button.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QString path = m_user->filePath(QStringLiteral("market-value.exp"));
    QVERIFY(QFile::copy(test::programDir() + QStringLiteral("/ARC/market-value.exp"), path));
    // QFile::copy keeps the source's permissions; owner read and write let the window save the
    // issued state back into this copy.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    QVERIFY(w.loadCaseFile(path));
    auto* bar = test::control<QFrame>(w, "pnlIssued");
    QVERIFY(!bar->isVisibleTo(&w));

    QVERIFY(issue(w, false));
    // Read through this reference after later steps, so the checks see the case as the window left
    // it.
    const CaseState& c = m_run->Case.state();
    QCOMPARE(c.History.versions.size(), 1);
    QVERIFY(c.History.issued());
    QVERIFY(!w.isModified());
    // The version record names the PDF, and the PDF lies in the case file's own directory.
    QVERIFY(QFileInfo::exists(QFileInfo(path).dir().filePath(c.History.versions[0].pdfName)));
    // Read-only, with its bar.
    QVERIFY(bar->isVisibleTo(&w));
    QVERIFY2(test::control<QLabel>(w, "lblIssued")->text().startsWith(QStringLiteral("Выдано ")) &&
                 test::control<QLabel>(w, "lblIssued")->text().endsWith(QStringLiteral("версия 1")),
             qPrintable(test::control<QLabel>(w, "lblIssued")->text()));
    // Issued means locked: the editor, the calculation action and the issue action stay off until
    // a new version is started.
    QVERIFY(w.editor()->isReadOnly());
    QVERIFY(!test::action(w, "btnRaschet")->isEnabled());
    QVERIFY(!test::action(w, "miIssue")->isEnabled());

    // Version 2: one mileage changed.
    QTest::mouseClick(test::control<QPushButton>(w, "btnNewVersion"), Qt::LeftButton);
    // Starting a new version hides the bar and makes the editor writable again.
    QVERIFY(!bar->isVisibleTo(&w));
    QVERIFY(!w.editor()->isReadOnly());
    const int mileage = c.Question.aiProbeg;
    // Changed through the case rather than the editor, so the built text goes stale; for example
    // 120000 becomes 123000, which the history must show as "Пробег: 120000 → 123000".
    m_run->Case.modify([&](CaseState& edited) { edited.Question.aiProbeg = mileage + 3000; });
    // Only messages from the supplement issue are counted.
    m_shown.clear();
    QVERIFY(issue(w, true));
    // The text built before the change is issued on the user's word.
    QCOMPARE(m_shown.size(), 1);
    // The one question must name the mileage, the field changed since the text was built.
    QVERIFY2(m_shown[0].text.contains(QStringLiteral("Пробег")), qPrintable(m_shown[0].text));
    QCOMPARE(c.History.versions.size(), 2);
    QCOMPARE(c.History.versions[1].mark, IssueMark::Supplement);
    // Each version keeps its own PDF, so version 1's file is not overwritten.
    QVERIFY(c.History.versions[0].pdfName != c.History.versions[1].pdfName);

    // The history window: both versions and the changed mileage.
    QVERIFY(test::withDialog<IssueHistoryDialog>(
        [&] { test::action(w, "miHistory")->trigger(); },
        [&](IssueHistoryDialog* d) {
            // Read while the dialog is still open, inside the lambda that withDialog runs on it.
            const QString difference = test::control<QPlainTextEdit>(d, "memDifference")->toPlainText();
            QVERIFY2(difference.contains(QStringLiteral("Пробег: %1 → %2").arg(mileage).arg(mileage + 3000)),
                     qPrintable(difference));
            d->accept();
        }));

    // Opened again, the case is read-only at version 2.
    QVERIFY(w.loadCaseFile(path));
    QVERIFY(bar->isVisibleTo(&w));
    QVERIFY(test::control<QLabel>(w, "lblIssued")->text().endsWith(QStringLiteral("версия 2")));
    QVERIFY(w.editor()->isReadOnly());
}

// A case without a conclusion number: the message names it, the issue window does not open, nothing is written.
void TestIssueWindow::incompleteCaseSaysWhatIsMissing()
{
    MainWindow w(*m_run);
    const QString path = m_user->filePath(QStringLiteral("market-value.exp"));
    QVERIFY(QFile::copy(test::programDir() + QStringLiteral("/ARC/market-value.exp"), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    QVERIFY(w.loadCaseFile(path));
    // Only the conclusion number is cleared after loading; everything else stays as in the sample.
    m_run->Case.modify([](CaseState& c) { c.ai_AktN = QString(); });
    // The missing number stops the issue before IssueDialog opens, so withDialog reports false.
    QVERIFY(!issue(w, false));
    // Exactly one message, the one that names what is missing.
    QCOMPARE(m_shown.size(), 1);
    QVERIFY2(m_shown[0].text.contains(QStringLiteral("номер заключения")), qPrintable(m_shown[0].text));
    // No issued copy nor signature (the user's settings may keep the case among the recent ones).
    QVERIFY(QDir(m_user->path()).entryList({QStringLiteral("*.pdf"), QStringLiteral("*.p7s")}, QDir::Files).isEmpty());
}

void TestIssueWindow::signedIssue_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("issued");
    // Both rows use a key exported with the password "secret"; only the first row matches it.
    QTest::newRow("right password") << "secret" << true;
    QTest::newRow("wrong password") << "wrong" << false;
}

// Signing in the issue window with a PKCS#12 key: the PDF and its .p7s beside the case, the signer in the history;
// a wrong password is said and nothing is issued.
void TestIssueWindow::signedIssue()
{
    QFETCH(QString, password);
    QFETCH(bool, issued);
    // Without openssl no key can be made, so the slot is reported as missing a peer.
    if (QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty()) {
        QVX_PEER_MISSING("openssl is not installed");
    }
    const QString key = m_user->filePath(QStringLiteral("key.pem"));
    const QString p12 = m_user->filePath(QStringLiteral("expert.p12"));
    // A self-signed P-256 certificate with an unencrypted key, allowed for digital signature; its
    // subject is the signer checked at the end.
    QCOMPARE(QProcess::execute(QStringLiteral("openssl"),
                               {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes",
                                "-keyout", key, "-out", key + ".crt", "-days", "2", "-subj", "/CN=Window Expert",
                                "-addext", "keyUsage=critical,digitalSignature"}),
             0);
    // Key and certificate packed into the PKCS#12 file the dialog is given, protected by "secret".
    QCOMPARE(QProcess::execute(QStringLiteral("openssl"), {"pkcs12", "-export", "-inkey", key, "-in", key + ".crt",
                                                           "-out", p12, "-passout", "pass:secret"}),
             0);
    MainWindow w(*m_run);
    // The case sits in its own subdirectory, so the file-list checks see only what issuing wrote,
    // not the key files in the user root.
    QDir cases(m_user->filePath(QStringLiteral("cases")));
    QVERIFY(cases.mkpath(QStringLiteral(".")));
    const QString path = cases.filePath(QStringLiteral("market-value.exp"));
    QVERIFY(QFile::copy(test::programDir() + QStringLiteral("/ARC/market-value.exp"), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    QVERIFY(w.loadCaseFile(path));
    m_shown.clear();
    QVERIFY(test::withDialog<IssueDialog>([&] { test::action(w, "miIssue")->trigger(); },
                                          [&](IssueDialog* d) {
                                              test::control<QCheckBox>(d, "chbSign")->setChecked(true);
                                              test::control<QLineEdit>(d, "edtKeyFile")->setText(p12);
                                              test::control<QLineEdit>(d, "edtPassword")->setText(password);
                                              d->accept();
                                          }));
    const CaseState& c = m_run->Case.state();
    QCOMPARE(c.History.issued(), issued);
    if (!issued) {
        QVERIFY2(!m_shown.isEmpty() && m_shown.last().text.contains(QStringLiteral("Неверный пароль")),
                 qPrintable(m_shown.isEmpty() ? QString() : m_shown.last().text));
        // On refusal the directory still holds only the case: neither a PDF nor a .p7s was left
        // behind.
        QCOMPARE(cases.entryList(QDir::Files), QStringList{QStringLiteral("market-value.exp")});
        return;
    }
    const QString pdf = cases.filePath(c.History.versions[0].pdfName);
    QVERIFY(QFileInfo::exists(pdf));
    // The detached signature's name is the PDF's full name with .p7s appended.
    QVERIFY(QFileInfo::exists(pdf + QStringLiteral(".p7s")));
    QCOMPARE(c.History.versions[0].signedBy, QStringLiteral("CN=Window Expert"));
}

void TestIssueWindow::tokenSignedIssue_data()
{
    QTest::addColumn<QString>("pin");
    QTest::addColumn<QString>("service"); // the time-stamp service of the options
    QTest::addColumn<QString>("message"); // what the window says (empty: nothing)
    QTest::addColumn<bool>("issued");
    // An empty service leaves time stamping off; an empty message means no warning or critical
    // message may appear.
    QTest::newRow("right PIN") << "1234"
                               << ""
                               << "" << true;
    QTest::newRow("wrong PIN") << "9999"
                               << ""
                               << "PIN" << false;
    // The service given here is on this machine and nothing answers at it, so the window must warn
    // yet still issue.
    QTest::newRow("time-stamp service not there") << "1234"
                                                  << "http://127.0.0.1:1/tsr"
                                                  << "без штампа времени" << true;
}

// Signing in the issue window with the key of a PKCS#11 token (SoftHSM2): the module from the options, the token's
// keys listed by label, the PIN typed; pdfsig finds the issued PDF's signature valid. A wrong PIN is said and
// nothing is issued; a time-stamp service that does not answer is said, and the conclusion is issued signed
// without the stamp.
void TestIssueWindow::tokenSignedIssue()
{
    QFETCH(QString, pin);
    QFETCH(QString, service);
    QFETCH(QString, message);
    QFETCH(bool, issued);
    // pdfsig is needed to judge the result, and softTokenToolsPresent covers the token tools.
    if (!test::softTokenToolsPresent() || QStandardPaths::findExecutable(QStringLiteral("pdfsig")).isEmpty()) {
        QVX_PEER_MISSING("softhsm2, opensc or pdfsig is not installed");
    }
    const QString key = m_user->filePath(QStringLiteral("token-key.pem"));
    const QString cert = m_user->filePath(QStringLiteral("token-cert.pem"));
    QCOMPARE(QProcess::execute(QStringLiteral("openssl"),
                               {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert, "-days",
                                "2", "-subj", "/CN=Token Expert", "-addext", "keyUsage=critical,digitalSignature"}),
             0);
    const QProcessEnvironment env = test::softTokenEnvironment(m_user->filePath(QStringLiteral("token")));
    // Imports the key and certificate into a new soft token under the label "signer" with PIN
    // 1234, the PIN of the first and third rows.
    QVERIFY(test::makeSoftToken(env, key, cert, QStringLiteral("signer"), QStringLiteral("1234")));
    // The module loaded in this process finds the token through SOFTHSM2_CONF; the guard unsets it
    // on every exit, including early returns from failed checks.
    qputenv("SOFTHSM2_CONF", env.value(QStringLiteral("SOFTHSM2_CONF")).toLocal8Bit());
    const auto unset = qScopeGuard([] { qunsetenv("SOFTHSM2_CONF"); });
    // The module and service are set as options before the window is built, so the dialog reads
    // them when it opens.
    SetTokenModule(test::softTokenModule());
    SetTimeStampService(service);

    MainWindow w(*m_run);
    QDir cases(m_user->filePath(QStringLiteral("cases")));
    QVERIFY(cases.mkpath(QStringLiteral(".")));
    const QString path = cases.filePath(QStringLiteral("market-value.exp"));
    QVERIFY(QFile::copy(test::programDir() + QStringLiteral("/ARC/market-value.exp"), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    QVERIFY(w.loadCaseFile(path));
    m_shown.clear();
    QStringList listed;
    QVERIFY(test::withDialog<IssueDialog>([&] { test::action(w, "miIssue")->trigger(); },
                                          [&](IssueDialog* d) {
                                              test::control<QCheckBox>(d, "chbSign")->setChecked(true);
                                              QTest::mouseClick(test::control<QRadioButton>(d, "rbToken"),
                                                                Qt::LeftButton);
                                              auto* keys = test::control<QComboBox>(d, "cmbKeyLabel");
                                              // The whole key list is copied while the dialog is
                                              // open, so the test can check afterwards that the
                                              // token offered exactly one key.
                                              for (int i = 0; i < keys->count(); ++i) {
                                                  listed << keys->itemText(i);
                                              }
                                              // Selecting by text keeps the test independent of
                                              // the order of the list.
                                              keys->setCurrentIndex(keys->findText(QStringLiteral("signer")));
                                              // The PIN is typed key by key, as a user would type
                                              // it, rather than set directly.
                                              QTest::keyClicks(test::control<QLineEdit>(d, "edtPin"), pin);
                                              d->accept();
                                          }));
    QCOMPARE(listed, QStringList{QStringLiteral("signer")});
    const CaseState& c = m_run->Case.state();
    QCOMPARE(c.History.issued(), issued);
    if (message.isEmpty()) {
        // With no expected message, information is allowed but no warning or critical box may have
        // been shown.
        for (const ShownMessage& shown : m_shown) {
            QVERIFY2(shown.icon != QMessageBox::Critical && shown.icon != QMessageBox::Warning, qPrintable(shown.text));
        }
    } else {
        // Otherwise the last message shown must contain the expected part, such as "PIN" or the
        // missing-stamp notice.
        QVERIFY2(!m_shown.isEmpty() && m_shown.last().text.contains(message),
                 qPrintable(m_shown.isEmpty() ? QString() : m_shown.last().text));
    }
    if (!issued) {
        QCOMPARE(cases.entryList(QDir::Files), QStringList{QStringLiteral("market-value.exp")});
        return;
    }
    // The signer comes from the token's certificate subject.
    QCOMPARE(c.History.versions[0].signedBy, QStringLiteral("CN=Token Expert"));
    const QString pdf = cases.filePath(c.History.versions[0].pdfName);
    QProcess pdfsig;
    // -nocert makes pdfsig skip certificate validation, so the self-signed certificate does not
    // count against it; the checks then concern the signature itself and whether it covers the
    // whole file.
    pdfsig.start(QStringLiteral("pdfsig"), {QStringLiteral("-nocert"), pdf});
    // Waits up to 60 seconds; a timeout fails the check.
    QVERIFY(pdfsig.waitForFinished(60000));
    const QString judged = QString::fromUtf8(pdfsig.readAllStandardOutput());
    QVERIFY2(judged.contains(QStringLiteral("Signature is Valid")) &&
                 judged.contains(QStringLiteral("Total document signed")),
             qPrintable(judged));
    // Token signing also leaves a detached .p7s beside the PDF.
    QVERIFY(QFileInfo::exists(pdf + QStringLiteral(".p7s")));
}

// QTEST_MAIN creates the application and runs every private slot; the .moc include supplies the
// meta-object code for the Q_OBJECT class in this .cpp.
QTEST_MAIN(TestIssueWindow)
#include "tst_issue_window.moc"
