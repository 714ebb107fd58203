// What start-up reads into the run: the container keys, the reference data, the currency rates; and what the
// run writes back at its end.
#include "app/startup_data.h"

#include "bulletin/currency_rates.h"
#include "language/dictionary.h"
#include "platform/language_switch.h"
#include "platform/program_paths.h"
#include "platform/save_file.h"
#include "report/literature.h"

#include <QCoreApplication>
#include <QDir>

namespace qvx {

bool LoadRunSettings(RunSettings& settings, QString* error)
{
    settings.StartDirectory = QDir::currentPath();
    return ContainerKeys::loadAll(&settings.Keys, error);
}

QList<StartupMessage> LoadReference(RunState& run, BulletinLoading bulletin, const std::function<void(int)>& progress)
{
    QList<StartupMessage> messages;
    const auto tell = [&](StartupMessage::Kind kind, const QString& title, const QString& text) {
        messages.append({kind, title, text});
    };
    const auto step = [&](int position) {
        if (progress) {
            progress(position);
        }
    };
    RunSettings& settings = run.Settings;
    ReferenceData& ref = run.Reference;

    // Reference data: institution, experts, language.
    bool ukr = false;
    // The user's copy first: the letterhead edited in the program is saved there with the rest of the file.
    const QString dataPath = ProgramPaths::resolveForRead(QStringLiteral("data\\data.dat"));
    switch (LoadReferenceData(dataPath, settings.Keys.data, ref, &ukr)) {
    case ReferenceLoad::Missing:
        tell(StartupMessage::Kind::Fatal, QStringLiteral("Ошибка при инициализации начальных значений..."),
             QStringLiteral("Проверьте наличие файла DATA.DAT"));
        return messages;
    case ReferenceLoad::Corrupt:
        tell(StartupMessage::Kind::Warning, QStringLiteral("Ошибка при инициализации начальных значений..."),
             QStringLiteral("Файл \"%1\" поврежден или не читается.\nПрограмма работает на русском языке, без "
                            "названия учреждения и без списка экспертов.")
                 .arg(QDir::toNativeSeparators(dataPath)));
        break;
    case ReferenceLoad::Ok:
        break;
    }
    settings.Ukr = ukr;
    SetLanguage(ukr);
    // The case the run starts with: what a new case has in the run's language, with the user's rates and
    // literature list read below.
    CaseState c = FreshCase(ukr);
    // The bulletin needs only the language and its key: the worker reads it while the rest is read and the
    // main window comes up.
    if (bulletin == BulletinLoading::OnWorker) {
        ref.Bulletin.startLoading(ukr, settings.Keys.bulletin);
    }
    step(15);

    // The data module: the VIN year table, the records, the dictionary.
    const QString problem = QCoreApplication::translate("StartupData", "Возникла проблема...");
    const QString vinPath = ProgramPaths::resolve(QStringLiteral("data\\VINyear.txt"));
    if (!ref.VinYears.load(vinPath)) {
        tell(StartupMessage::Kind::Warning, problem,
             QCoreApplication::translate(
                 "StartupData", "Не удается прочитать файл \"%1\".\nГод выпуска по VIN-коду определяться не будет.")
                 .arg(QDir::toNativeSeparators(vinPath)));
    }
    ref.Dictionary.clear();
    if (ukr && !LoadDictionary(ProgramDictionaryPath(), settings.Keys.dictionary, &ref.Dictionary)) {
        tell(StartupMessage::Kind::Warning, problem,
             QStringLiteral("Не вдається прочитати словник \"%1\".\nФрази звіту будуть надруковані російською мовою.")
                 .arg(QDir::toNativeSeparators(ProgramDictionaryPath())));
    }
    step(20);

    // What the main window's creation loads: the interface text table and the currency rates.
    ref.Texts.clear();
    if (ukr) {
        if (!ref.Texts.load(ProgramTextTablePath(), settings.Keys.dictionary)) {
            tell(StartupMessage::Kind::Warning, problem,
                 QStringLiteral("Не вдається прочитати таблицю українських текстів \"%1\".\nНаписи вікон будуть "
                                "російською мовою.")
                     .arg(QDir::toNativeSeparators(ProgramTextTablePath())));
        }
        c.ai_Terpila = ref.Texts.line(kBaseIntroduction + 10, c.ai_Terpila);
    }
    ref.Categories = ukr ? CategoryNames::fromTable(ref.Texts) : CategoryNames();
    if (!LoadCurrencyRates(ProgramPaths::resolveForRead(QString::fromLatin1(kValutaFile)), c.CurrencyRates)) {
        tell(StartupMessage::Kind::Error, problem,
             QCoreApplication::translate(
                 "StartupData", "Почему-то нельзя найти файл \"data\\valuta.txt\".\nБудете вводить курсы валют "
                                "самостоятельно"));
    }
    ref.UserRates = c.CurrencyRates;
    // The literature list of the introduction: the user's copy (the one the introduction writes) first.
    LiteratureList literature;
    const QString literaturePath = ProgramPaths::resolveForRead(LiteratureFileName(ukr));
    switch (ReadLiteratureFile(literaturePath, &literature)) {
    case LiteratureRead::Missing:
        tell(StartupMessage::Kind::Error, LiteratureMessageTitle(), LiteratureMissingMessage(ukr));
        break;
    case LiteratureRead::Unreadable:
        tell(StartupMessage::Kind::Error, problem, CannotReadFileText(literaturePath, QFileDevice::OpenError));
        break;
    case LiteratureRead::Ok:
        break;
    }
    c.LiteratureShort = literature.Short;
    c.LiteratureFull = literature.Full;
    run.Case.replace(c, QString());
    // The bulletin and its translation files; what does not read is told when the browser opens.
    if (bulletin == BulletinLoading::AtOnce) {
        ref.Bulletin = LoadBulletin(ukr, settings.Keys.bulletin);
    }
    // The equipment file goes with the bulletin, however that is read (it is small: read here at once).
    if (bulletin != BulletinLoading::None) {
        // A missing equipment file leaves the lists empty ("Компл." then says there are no data); an unreadable
        // one is told here, once.
        ref.Equipment = LoadEquipment(ukr, settings.Keys.dictionary);
        if (!ref.Equipment.Error.isEmpty()) {
            tell(StartupMessage::Kind::Warning, problem,
                 QCoreApplication::translate(
                     "StartupData", "Файл опций \"%1\" не читается: %2\nКорректировка по комплектности недоступна.")
                     .arg(EquipmentFile(ukr), ref.Equipment.Error));
        }
    }
    step(30);
    return messages;
}

bool SaveRunDataAtExit(const RunState& run, QString* error)
{
    if (!run.Reference.CurrencyRatesEdited) {
        return true;
    }
    return SaveCurrencyRates(ProgramPaths::resolveForWrite(QString::fromLatin1(kValutaFile)), run.Reference.UserRates,
                             error);
}

} // namespace qvx
