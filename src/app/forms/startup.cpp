// Start-up of the desktop program: the screen check, the splash, the reference data, the main window.
#include "app/forms/startup.h"

#include "app/container_keys.h"
#include "app/forms/message_box.h"
#include "app/forms/number_box.h"
#include "app/forms/splash.h"
#include "app/program_paths.h"
#include "app/reference_data.h"
#include "app/vin_year_table.h"
#include "bulletin/bulletin_groups.h"
#include "bulletin/valuta.h"
#include "case/datadata.h"
#include "app/forms/main_window.h"
#include "language/dictionary.h"
#include "language/ui_text_table.h"
#include "report/case_extras.h"
#include "text/language_flag.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QScreen>
#include <QTimer>

#include <cstdio>

namespace qvx {

namespace {

void progress(TfrmSplash* splash, int position)
{
    if (splash) {
        splash->setProgress(position);
        splash->repaint();
    }
}

} // namespace

bool LoadProgramData(TfrmSplash* splash)
{
    // Reference data: institution, experts, language.
    StartDirectory = QDir::currentPath();
    bool ukr = false;
    const QString dataPath = ProgramPaths::resolve(QStringLiteral("data\\data.dat"));
    switch (LoadReferenceData(dataPath, ContainerKeys::key(ContainerKey::Data), &ukr)) {
    case ReferenceLoad::Missing:
        MessageBoxes::error(nullptr, QStringLiteral("Ошибка при инициализации начальных значений..."),
                            QStringLiteral("Проверьте наличие файла DATA.DAT"));
        return false;
    case ReferenceLoad::Corrupt:
        MessageBoxes::warning(nullptr, QStringLiteral("Ошибка при инициализации начальных значений..."),
                              QStringLiteral("Файл \"%1\" поврежден или не читается.\nПрограмма работает на русском "
                                             "языке, без названия учреждения и без списка экспертов.")
                                  .arg(QDir::toNativeSeparators(dataPath)));
        break;
    case ReferenceLoad::Ok:
        break;
    }
    Ukr = ukr;
    applyProgramLocale(Ukr);
    if (splash && Ukr) {
        splash->showUkrainian();
    }
    progress(splash, 15);

    // The data module: the VIN year table and the records with the dictionary.
    const QString vinPath = ProgramPaths::resolve(QStringLiteral("data\\VINyear.txt"));
    if (!VinYears().load(vinPath)) {
        MessageBoxes::warning(nullptr, Ukr ? QStringLiteral("Виникла проблема...") : QStringLiteral("Возникла проблема..."),
                              Ukr ? QStringLiteral("Не вдається прочитати файл \"%1\".\nРік випуску за VIN-кодом "
                                                   "визначатися не буде.")
                                        .arg(QDir::toNativeSeparators(vinPath))
                                  : QStringLiteral("Не удается прочитать файл \"%1\".\nГод выпуска по VIN-коду "
                                                   "определяться не будет.")
                                        .arg(QDir::toNativeSeparators(vinPath)));
    }
    CaseData& c = TheCase();
    c.TrSredstvo.Reset();
    if (Ukr) {
        QStringList lines;
        if (LoadProgramDictionary(&lines)) {
            c.Vopros.Dictionary = lines;
        } else {
            MessageBoxes::warning(nullptr, QStringLiteral("Виникла проблема..."),
                                  QStringLiteral("Не вдається прочитати словник \"%1\".\nФрази звіту будуть "
                                                 "надруковані російською мовою.")
                                      .arg(QDir::toNativeSeparators(ProgramDictionaryPath())));
        }
    }
    c.Vopros.Reset();
    c.Vopros.aiTag = 1;
    progress(splash, 20);

    // What the main window's creation loads: the interface text table and the currency rates.
    if (Ukr) {
        if (!LoadProgramTextTable()) {
            MessageBoxes::warning(nullptr, QStringLiteral("Виникла проблема..."),
                                  QStringLiteral("Не вдається прочитати таблицю українських текстів \"%1\".\n"
                                                 "Написи вікон будуть російською мовою.")
                                      .arg(QDir::toNativeSeparators(ProgramTextTablePath())));
        }
        c.ai_Terpila = UkrTexts().line(kBaseIntroduction + 10, c.ai_Terpila);
    } else {
        UkrTexts().clear();
    }
    if (!LoadCurrencyRates(ProgramPaths::resolveForRead(QString::fromLatin1(kValutaFile)), c.CurrencyRates)) {
        MessageBoxes::error(nullptr, QStringLiteral("Возникла проблема..."),
                            QStringLiteral("Почему-то нельзя найти файл \"data\\valuta.txt\".\nБудете вводить курсы "
                                           "валют самостоятельно"));
    }
    // The bulletin and its translation files; what does not read is reported when the browser opens.
    LoadBulletin();
    RegisterReportCaseExtras();
    progress(splash, 30);
    return true;
}

void SaveProgramDataAtExit()
{
    if (CurrencyRatesEdited) {
        QString error;
        if (!SaveCurrencyRates(ProgramPaths::resolveForWrite(QString::fromLatin1(kValutaFile)),
                               TheCase().CurrencyRates, &error)) {
            MessageBoxes::error(nullptr, QStringLiteral("Возникла проблема..."), error);
        }
    }
}

int runDesktop(int argc, char** argv)
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvex"));
    QApplication::setApplicationVersion(QStringLiteral(QVX_VERSION));
    // Qt has set the C library's locale from the environment: numbers go back to "." at once.
    applyProgramLocale(false);

    if (const QScreen* screen = QApplication::primaryScreen(); screen && screen->size().width() < 799) {
        MessageBoxes::error(nullptr, QStringLiteral("Параметры экрана не соотвествуют ..."),
                            QStringLiteral("Для работы программы требуется разрешение\nэкрана не менее 800 х 600 "
                                           "точек при не менее\nчем 256 цветах.\nНастройте свойства экрана и "
                                           "попробуйте еще раз."));
    }

    TfrmSplash splash;
    splash.setProgressMaximum(150);
    splash.setProgress(0);
    splash.showAndPaint();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (!LoadProgramData(&splash)) {
        QApplication::restoreOverrideCursor();
        return 1;
    }

    TfrmMain window;
    window.setSplash(&splash);
    splash.setProgress(150);
    window.showMaximized();

    // A measuring aid for the start-up benchmark: report the time to an idle main window and leave.
    if (qEnvironmentVariableIsSet("QVX_QUIT_WHEN_IDLE")) {
        QTimer::singleShot(0, &window, [&] {
            std::printf("main window idle after %lld ms\n", static_cast<long long>(sinceStart.elapsed()));
            std::fflush(stdout);
            QApplication::quit();
        });
    }
    const int code = app.exec();
    SaveProgramDataAtExit();
    return code;
}

} // namespace qvx
