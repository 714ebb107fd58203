// Start-up of the desktop program: the screen check, the splash, the reference data, the main window.
#include "app/forms/startup.h"

#include "app/forms/case_autosave.h"
#include "app/forms/case_opening.h"
#include "app/forms/single_instance.h"
#include "app/forms/main_window.h"
#include "app/forms/splash_window.h"
#include "app/startup_data.h"
#include "platform/case_folder.h"
#include "widgets/action_icons.h"
#include "widgets/button_mnemonics.h"
#include "widgets/message_box.h"
#include "widgets/window_places.h"
#include "widgets/program_locale.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QIcon>
#include <QLibraryInfo>
#include <QScreen>
#include <QTimer>
#include <QTranslator>

namespace qvx {

namespace {

void progress(SplashWindow* splash, int position)
{
    if (splash) {
        splash->setProgress(position);
        splash->repaint();
    }
}

} // namespace

bool LoadProgramData(RunState& run, SplashWindow* splash)
{
    QString error;
    if (!LoadRunSettings(run.Settings, &error)) {
        MessageBoxes::error(nullptr, QStringLiteral("Ошибка при инициализации начальных значений..."), error);
        return false;
    }
    const QList<StartupMessage> messages = LoadReference(run, BulletinLoading::OnWorker, [&](int position) {
        if (position == 15) {
            applyProgramLocale(run.Settings.Ukr);
            if (splash && run.Settings.Ukr) {
                splash->showUkrainian();
            }
        }
        progress(splash, position);
    });
    bool usable = true;
    for (const StartupMessage& m : messages) {
        if (m.kind == StartupMessage::Kind::Warning) {
            MessageBoxes::warning(nullptr, m.title, m.text);
        } else {
            MessageBoxes::error(nullptr, m.title, m.text);
            usable = usable && m.kind != StartupMessage::Kind::Fatal;
        }
    }
    return usable;
}

void SaveProgramDataAtExit(const RunState& run)
{
    QString error;
    if (!SaveRunDataAtExit(run, &error)) {
        MessageBoxes::error(nullptr, QCoreApplication::translate("Startup", "Возникла проблема..."), error);
    }
}

bool LoadQtTexts(QTranslator& translator, bool ukr)
{
    return translator.load(ukr ? QStringLiteral("qtbase_uk") : QStringLiteral("qtbase_ru"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

int runDesktop(int argc, char** argv, const DesktopIdleHook& whenIdle)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvex"));
    QApplication::setApplicationVersion(QStringLiteral(QVX_VERSION));
    // The launcher the desktop shows for the window (the package installs it under this name).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.quorvex.Quorvex"));
    InstallIconTheme();
    QApplication::setWindowIcon(
        QIcon::fromTheme(QStringLiteral("quorvex"), QIcon(QStringLiteral(":/icons/quorvex.svg"))));
    // Qt has set the C library's locale from the environment: numbers go back to "." at once.
    applyProgramLocale(false);
    // Each window opens where the user last left it on this screen.
    WindowPlaces::watch();
    // Every command of every window is pressed with Alt and a letter of its caption.
    ButtonMnemonics::watch();
    // A case file given while the program already runs opens there; a program that does not answer within a
    // second gets a second window instead. The measuring run (--quit-when-idle) is always a program of its own.
    const bool single = !whenIdle;
    const QString givenCase = CaseFileFromArguments(QApplication::arguments());
    if (single && !givenCase.isEmpty() && SingleInstance::handOver(givenCase)) {
        return 0;
    }

    if (const QScreen* screen = QApplication::primaryScreen(); screen && screen->size().width() < 799) {
        MessageBoxes::error(nullptr, QStringLiteral("Параметры экрана не соотвествуют ..."),
                            QStringLiteral("Для работы программы требуется разрешение\nэкрана не менее 800 х 600 "
                                           "точек при не менее\nчем 256 цветах.\nНастройте свойства экрана и "
                                           "попробуйте еще раз."));
    }

    // Qt's own texts (the buttons of message boxes, file dialogs, the edit boxes' menus) in the program's language:
    // Russian until the reference data has told the language.
    QTranslator qtTexts;
    if (LoadQtTexts(qtTexts, false)) {
        QApplication::installTranslator(&qtTexts);
    }

    SplashWindow splash;
    splash.setProgressMaximum(150);
    splash.setProgress(0);
    splash.showAndPaint();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    RunState run;
    if (!LoadProgramData(run, &splash)) {
        QApplication::restoreOverrideCursor();
        return 1;
    }
    if (run.Settings.Ukr) {
        QApplication::removeTranslator(&qtTexts);
        if (LoadQtTexts(qtTexts, true)) {
            QApplication::installTranslator(&qtTexts);
        }
    }

    // The folder where the cases go is there from the start, with the sample cases in it.
    PrepareCaseFolder();
    MainWindow window(run);
    window.setSplash(&splash);
    splash.setProgress(150);
    window.showMaximized();

    // Work a run that did not end cleanly left unsaved comes back first; then the case file the program was
    // started with (its unsaved-changes question then covers the restored work).
    CaseAutosave autosave(window);
    bool keepRecovery = false;
    if (autosave.start()) {
        autosave.offerRecovery();
        OnTerminationRequest(&window, [&] {
            // The machine or the session is going: no questions, the unsaved work stays in the recovery file.
            autosave.writeNow();
            keepRecovery = true;
            QApplication::exit(0);
        });
    }
    if (!givenCase.isEmpty()) {
        OpenCaseFromOutside(window, givenCase);
    }
    // The cases of later starts come here, the window brought to the front.
    SingleInstance instance;
    if (single) {
        instance.listen([&window](const QString& path) {
            window.raise();
            window.activateWindow();
            OpenCaseFromOutside(window, path);
        });
    }

    if (whenIdle) {
        QTimer::singleShot(0, &window, [&] { whenIdle(window, run); });
    }
    const int code = app.exec();
    if (!keepRecovery) {
        autosave.discard();
    }
    SaveProgramDataAtExit(run);
    return code;
}

} // namespace qvx
