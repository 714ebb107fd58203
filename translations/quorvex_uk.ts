<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="uk_UA" sourcelanguage="ru_RU">
<context>
    <name>AboutProgram</name>
    <message>
        <source>Версия программы: %1
Выпуск бюллетеня: %2
Данные пользователя: %3</source>
        <translation>Версія програми: %1
Випуск бюлетеня: %2
Дані користувача: %3</translation>
    </message>
</context>
<context>
    <name>AnalogDerivation</name>
    <message>
        <source>Не установлено значение </source>
        <translation>Не встановлено значення </translation>
    </message>
</context>
<context>
    <name>ArchiveCommand</name>
    <message>
        <source>архив: %1</source>
        <translation>архів: %1</translation>
    </message>
</context>
<context>
    <name>ArchiveLocation</name>
    <message>
        <source>Не указан файл архива.</source>
        <translation>Не вказано файл архіву.</translation>
    </message>
    <message>
        <source>Адрес базы PostgreSQL содержит пароль. Пароль не хранят в настройках и не передают в командной строке: запишите его в файл ~/.pgpass.</source>
        <translation>Адреса бази PostgreSQL містить пароль. Пароль не зберігають у налаштуваннях і не передають у командному рядку: запишіть його у файл ~/.pgpass.</translation>
    </message>
    <message>
        <source>В адресе базы PostgreSQL не указана база данных.</source>
        <translation>В адресі бази PostgreSQL не вказано базу даних.</translation>
    </message>
    <message>
        <source>Не задана папка пользователя (переменная окружения HOME), в которой хранится архив. Задайте HOME или укажите файл архива.</source>
        <translation>Не задано папку користувача (змінна оточення HOME), у якій зберігається архів. Задайте HOME або вкажіть файл архіву.</translation>
    </message>
    <message>
        <source>Адрес базы PostgreSQL не читается:</source>
        <translation>Адреса бази PostgreSQL не читається:</translation>
    </message>
    <message>
        <source>параметр «%1» в адресе архива не допускается.</source>
        <translation>параметр «%1» в адресі архіву не допускається.</translation>
    </message>
    <message>
        <source>в значении параметра «%1» есть управляющий символ.</source>
        <translation>у значенні параметра «%1» є керівний символ.</translation>
    </message>
    <message>
        <source>порт «%1» не число от 1 до 65535.</source>
        <translation>порт «%1» не число від 1 до 65535.</translation>
    </message>
    <message>
        <source>sslmode «%1» не из списка libpq.</source>
        <translation>sslmode «%1» не зі списку libpq.</translation>
    </message>
    <message>
        <source>connect_timeout должен быть целым числом секунд не меньше %1.</source>
        <translation>connect_timeout має бути цілим числом секунд, не меншим за %1.</translation>
    </message>
    <message>
        <source>в значении параметра «%1» есть «;».</source>
        <translation>у значенні параметра «%1» є «;».</translation>
    </message>
    <message>
        <source>Библиотека PostgreSQL libpq не установлена (пакет libpq5).</source>
        <translation>Бібліотеку PostgreSQL libpq не встановлено (пакет libpq5).</translation>
    </message>
</context>
<context>
    <name>ArchiveRegister</name>
    <message>
        <source>Журнал регистрации заключений</source>
        <translation>Журнал реєстрації висновків</translation>
    </message>
    <message>
        <source>№ п/п</source>
        <translation>№ з/п</translation>
    </message>
    <message>
        <source>Номер заключения</source>
        <translation>Номер висновку</translation>
    </message>
    <message>
        <source>Дата</source>
        <translation>Дата</translation>
    </message>
    <message>
        <source>Владелец</source>
        <translation>Власник</translation>
    </message>
    <message>
        <source>Транспортное средство</source>
        <translation>Транспортний засіб</translation>
    </message>
    <message>
        <source>VIN / гос. номер</source>
        <translation>VIN / держ. номер</translation>
    </message>
    <message>
        <source>С / УТС</source>
        <translation>С / ВТВ</translation>
    </message>
    <message>
        <source>Сумма, грн</source>
        <translation>Сума, грн</translation>
    </message>
    <message>
        <source>Эксперты</source>
        <translation>Експерти</translation>
    </message>
    <message>
        <source>УТС</source>
        <translation>ВТВ</translation>
    </message>
    <message>
        <source>за %1 год</source>
        <translation>за %1 рік</translation>
    </message>
    <message>
        <source>Заказчик</source>
        <translation>Замовник</translation>
    </message>
    <message>
        <source>Версия, выдано</source>
        <translation>Версія, видано</translation>
    </message>
    <message>
        <source>%1 от %2</source>
        <translation>%1 від %2</translation>
    </message>
</context>
<context>
    <name>BulletinAge</name>
    <message>
        <source>Дата оценки %1 более чем на год позже выпуска бюллетеня № %2 (%3): его цены и пробеги отвечают дате выпуска.</source>
        <translation>Дата оцінки %1 більш ніж на рік пізніша за випуск бюлетеня № %2 (%3): його ціни та пробіги відповідають даті випуску.</translation>
    </message>
</context>
<context>
    <name>BulletinData</name>
    <message>
        <source> л.с.</source>
        <translation> к.с.</translation>
    </message>
    <message>
        <source>Категория по пробегу:</source>
        <translation>Категория з пробігу:</translation>
    </message>
</context>
<context>
    <name>BulletinGroups</name>
    <message>
        <source>Бюллетень прочитан не полностью:</source>
        <translation>Бюлетень прочитаний не повністю:</translation>
    </message>
    <message>
        <source>Записей бюллетеня, которые не удалось прочитать: %1. Они пропущены.</source>
        <translation>Записів бюлетеня, які не вдалося прочитати: %1. Вони пропущені.</translation>
    </message>
</context>
<context>
    <name>BulletinRecord</name>
    <message>
        <source>задний</source>
        <translation>задній</translation>
    </message>
    <message>
        <source>передний</source>
        <translation>передній</translation>
    </message>
    <message>
        <source>полный</source>
        <translation>повний</translation>
    </message>
</context>
<context>
    <name>BulletinSource</name>
    <message>
        <source>Не удалось прочитать бюллетень: не хватает памяти.</source>
        <translation>Не вдалося прочитати бюлетень: не вистачає пам&apos;яті.</translation>
    </message>
</context>
<context>
    <name>BulletinWait</name>
    <message>
        <source>Бюллетень</source>
        <translation>Бюлетень</translation>
    </message>
    <message>
        <source>Загрузка бюллетеня...</source>
        <translation>Завантаження бюлетеня...</translation>
    </message>
</context>
<context>
    <name>Calculator</name>
    <message>
        <source>Пропущено число или действие; отрицательное число: NEG(5).</source>
        <translation>Пропущено число або дію; від&apos;ємне число: NEG(5).</translation>
    </message>
    <message>
        <source>Скобки не парные.</source>
        <translation>Дужки не парні.</translation>
    </message>
    <message>
        <source>Основание степени должно быть больше нуля.</source>
        <translation>Основа степеня має бути більшою за нуль.</translation>
    </message>
    <message>
        <source>Деление на ноль.</source>
        <translation>Ділення на нуль.</translation>
    </message>
    <message>
        <source>Непонятно: </source>
        <translation>Незрозуміло: </translation>
    </message>
    <message>
        <source>: аргумент вне области определения.</source>
        <translation>: аргумент поза областю визначення.</translation>
    </message>
    <message>
        <source>Результат слишком велик.</source>
        <translation>Результат завеликий.</translation>
    </message>
    <message>
        <source>Строка длиннее %1 символов.</source>
        <translation>Рядок довший за %1 символів.</translation>
    </message>
</context>
<context>
    <name>CaseFileLock</name>
    <message>
        <source>Файл заключения изменяется другой программой: &quot;%1&quot;.</source>
        <translation>Файл висновку змінюється іншою програмою: &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Файл заключения &quot;%1&quot; изменен другой программой после того, как был прочитан: изменения не записаны, чтобы не потерять сделанное ею.</source>
        <translation>Файл висновку &quot;%1&quot; змінено іншою програмою після того, як його було прочитано: зміни не записано, щоб не втратити зроблене нею.</translation>
    </message>
</context>
<context>
    <name>CaseIndex</name>
    <message>
        <source>Ошибка архива:</source>
        <translation>Помилка архіву:</translation>
    </message>
    <message>
        <source>Драйвер SQLite для Qt не установлен (пакет libqt6sql6-sqlite).</source>
        <translation>Драйвер SQLite для Qt не встановлено (пакет libqt6sql6-sqlite).</translation>
    </message>
    <message>
        <source>Не удается открыть архив «%1»:</source>
        <translation>Не вдається відкрити архів «%1»:</translation>
    </message>
    <message>
        <source>Архив «%1» поврежден, и его не удается убрать.</source>
        <translation>Архів «%1» пошкоджений, і його не вдається прибрати.</translation>
    </message>
    <message>
        <source>Файл архива «%1» поврежден. Он сохранен как «%2», архив строится заново из файлов заключений.</source>
        <translation>Файл архіву «%1» пошкоджений. Його збережено як «%2», архів будується заново з файлів висновків.</translation>
    </message>
    <message>
        <source>Драйвер PostgreSQL для Qt не установлен (пакет libqt6sql6-psql).</source>
        <translation>Драйвер PostgreSQL для Qt не встановлено (пакет libqt6sql6-psql).</translation>
    </message>
    <message>
        <source>Не удается подключиться к архиву %1:</source>
        <translation>Не вдається підключитися до архіву %1:</translation>
    </message>
    <message>
        <source>Архив %1 создан более новой версией программы; эта версия не может его вести.</source>
        <translation>Архів %1 створено новішою версією програми; ця версія не може його вести.</translation>
    </message>
    <message>
        <source>Архив не открыт.</source>
        <translation>Архів не відкрито.</translation>
    </message>
    <message>
        <source>Папка «%1» не найдена.</source>
        <translation>Папку «%1» не знайдено.</translation>
    </message>
    <message>
        <source>Нет доступа к папке «%1»: %2.</source>
        <translation>Немає доступу до папки «%1»: %2.</translation>
    </message>
    <message>
        <source>Архив %1 построен заново и еще не заполнен: поиск и журнал регистрации не покажут всех заключений, пока архив не будет обновлен из папок с заключениями.</source>
        <translation>Архів %1 побудовано заново, і його ще не заповнено: пошук і журнал реєстрації не покажуть усіх висновків, доки архів не буде оновлено з папок із висновками.</translation>
    </message>
    <message>
        <source>Сервер архива не ответил за %1 с; соединение прервано.</source>
        <translation>Сервер архіву не відповів за %1 с; з&apos;єднання перервано.</translation>
    </message>
    <message>
        <source>Связь с сервером архива прервана.</source>
        <translation>Зв&apos;язок із сервером архіву перервано.</translation>
    </message>
    <message>
        <source>Сервер архива не принял пользователя.</source>
        <translation>Сервер архіву не прийняв користувача.</translation>
    </message>
    <message>
        <source>На сервере нет такой базы данных.</source>
        <translation>На сервері немає такої бази даних.</translation>
    </message>
    <message>
        <source>Нет прав на это действие в базе архива.</source>
        <translation>Немає прав на цю дію в базі архіву.</translation>
    </message>
    <message>
        <source>Серверу архива не хватает места на диске или памяти.</source>
        <translation>Серверу архіву бракує місця на диску або пам&apos;яті.</translation>
    </message>
    <message>
        <source>Сервер архива не ответил вовремя; запрос отменен.</source>
        <translation>Сервер архіву не відповів вчасно; запит скасовано.</translation>
    </message>
    <message>
        <source>Сервер архива остановлен.</source>
        <translation>Сервер архіву зупинено.</translation>
    </message>
    <message>
        <source>Архив занят другой программой; попробуйте еще раз.</source>
        <translation>Архів зайнятий іншою програмою; спробуйте ще раз.</translation>
    </message>
    <message>
        <source>Ошибка базы данных архива.</source>
        <translation>Помилка бази даних архіву.</translation>
    </message>
    <message>
        <source>Нет доступа к файлу архива.</source>
        <translation>Немає доступу до файлу архіву.</translation>
    </message>
    <message>
        <source>Не хватает памяти.</source>
        <translation>Бракує пам&apos;яті.</translation>
    </message>
    <message>
        <source>Архив доступен только для чтения.</source>
        <translation>Архів доступний лише для читання.</translation>
    </message>
    <message>
        <source>Недостаточно места на диске.</source>
        <translation>Недостатньо місця на диску.</translation>
    </message>
    <message>
        <source>Ошибка чтения или записи диска.</source>
        <translation>Помилка читання або запису диска.</translation>
    </message>
    <message>
        <source>Файл архива поврежден.</source>
        <translation>Файл архіву пошкоджений.</translation>
    </message>
    <message>
        <source>Файл архива не открывается.</source>
        <translation>Файл архіву не відкривається.</translation>
    </message>
    <message>
        <source>Не указан файл архива.</source>
        <translation>Не вказано файл архіву.</translation>
    </message>
    <message>
        <source>Файл «%1» не является архивом заключений этой программы; программа его не изменяет. Укажите другой файл архива.</source>
        <translation>Файл «%1» не є архівом висновків цієї програми; програма його не змінює. Вкажіть інший файл архіву.</translation>
    </message>
    <message>
        <source>«%1» — это папка, а не файл архива.</source>
        <translation>«%1» — це папка, а не файл архіву.</translation>
    </message>
    <message>
        <source>«%1» — не обычный файл; архив в нем не ведется.</source>
        <translation>«%1» — не звичайний файл; архів у ньому не ведеться.</translation>
    </message>
    <message>
        <source>Не удается прочитать файл архива «%1»: %2.</source>
        <translation>Не вдається прочитати файл архіву «%1»: %2.</translation>
    </message>
    <message>
        <source>Архива «%1» еще нет: сначала его нужно обновить из папок с заключениями.</source>
        <translation>Архіву «%1» ще немає: спочатку його треба оновити з папок із висновками.</translation>
    </message>
    <message>
        <source>Не удается создать папку архива «%1»: %2.</source>
        <translation>Не вдається створити папку архіву «%1»: %2.</translation>
    </message>
    <message>
        <source>Не удается создать архив «%1»: %2.</source>
        <translation>Не вдається створити архів «%1»: %2.</translation>
    </message>
    <message>
        <source>база «%1», пользователь «%2»</source>
        <translation>база «%1», користувач «%2»</translation>
    </message>
    <message>
        <source>Архив %1 доступен только для чтения: изменить его нельзя.</source>
        <translation>Архів %1 доступний лише для читання: змінити його не можна.</translation>
    </message>
    <message>
        <source>Архив %1 записан прежней версией программы, и его нужно построить заново, но он доступен только для чтения.</source>
        <translation>Архів %1 записано попередньою версією програми, і його треба побудувати заново, але він доступний лише для читання.</translation>
    </message>
    <message>
        <source>Архив %1 доступен только для чтения: обновить его нельзя.</source>
        <translation>Архів %1 доступний лише для читання: оновити його не можна.</translation>
    </message>
    <message>
        <source>Нет доступа к файлу «%1».</source>
        <translation>Немає доступу до файлу «%1».</translation>
    </message>
    <message>
        <source>Строка архива повреждена, а файл заключения не найден; обновите архив.</source>
        <translation>Рядок архіву пошкоджений, а файл висновку не знайдено; оновіть архів.</translation>
    </message>
    <message>
        <source>Обновите архив: он будет построен заново из файлов заключений.</source>
        <translation>Оновіть архів: його буде побудовано заново з файлів висновків.</translation>
    </message>
    <message>
        <source>Строка поиска длиннее %1 знаков.</source>
        <translation>Рядок пошуку довший за %1 знаків.</translation>
    </message>
    <message>
        <source>Архив %1 поврежден, но доступен только для чтения:</source>
        <translation>Архів %1 пошкоджений, але доступний лише для читання:</translation>
    </message>
    <message>
        <source>Строк архива с ошибкой контрольной суммы: %1; архив доступен только для чтения, исправить их нельзя.</source>
        <translation>Рядків архіву з помилкою контрольної суми: %1; архів доступний лише для читання, виправити їх не можна.</translation>
    </message>
</context>
<context>
    <name>CasePhotosCommand</name>
    <message>
        <source>%1: нет фотографии %2 (в заключении их %3)</source>
        <translation>%1: немає фотографії %2 (у висновку їх %3)</translation>
    </message>
    <message>
        <source>Подпись фотографии длиннее %1 символов (в ней %2).</source>
        <translation>Підпис фотографії довший за %1 символів (у ньому %2).</translation>
    </message>
</context>
<context>
    <name>Cli</name>
    <message>
        <source>Недостаточно памяти для этой команды.</source>
        <translation>Недостатньо пам&apos;яті для цієї команди.</translation>
    </message>
    <message>
        <source>Бюллетень не читается: </source>
        <translation>Бюлетень не читається: </translation>
    </message>
    <message>
        <source>Ни один из ключей программы его не открывает.</source>
        <translation>Жоден із ключів програми його не відкриває.</translation>
    </message>
    <message>
        <source>Папки &quot;%1&quot; нет.</source>
        <translation>Папки &quot;%1&quot; немає.</translation>
    </message>
    <message>
        <source>Имя файла &quot;%1&quot; не может быть именем потока: нужны символы Windows-1251, не более 65535 байт.</source>
        <translation>Ім&apos;я файлу &quot;%1&quot; не може бути ім&apos;ям потоку: потрібні символи Windows-1251, не більше 65535 байт.</translation>
    </message>
    <message>
        <source>Файл &quot;%1&quot;: поток с таким именем в другом регистре уже упакован.</source>
        <translation>Файл &quot;%1&quot;: потік з таким ім&apos;ям в іншому регістрі вже упаковано.</translation>
    </message>
    <message>
        <source>Файл &quot;%1&quot;: имя потока &quot;%2&quot; не может быть именем файла в папке &quot;%3&quot;.</source>
        <translation>Файл &quot;%1&quot;: ім&apos;я потоку &quot;%2&quot; не може бути ім&apos;ям файлу в папці &quot;%3&quot;.</translation>
    </message>
    <message>
        <source>Не удается создать папку &quot;%1&quot;.</source>
        <translation>Не вдається створити папку &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Не удается прочитать список литературы &quot;%1&quot;.</source>
        <translation>Не вдається прочитати список літератури &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Не удается прочитать таблицу годов по VIN &quot;%1&quot;.</source>
        <translation>Не вдається прочитати таблицю років за VIN &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Не удается записать файл &quot;%1&quot;: папки &quot;%2&quot; нет.</source>
        <translation>Не вдається записати файл &quot;%1&quot;: папки &quot;%2&quot; немає.</translation>
    </message>
</context>
<context>
    <name>CmdCoeff</name>
    <message>
        <source>Строку %1 нельзя отметить.</source>
        <translation>Рядок %1 не можна позначити.</translation>
    </message>
    <message>
        <source>Дз уменьшается вдвое только для автомобилей старше 8 лет, а автомобилю %1 года выпуска в %2 году меньше 8 лет.</source>
        <translation>Дз зменшується вдвічі лише для автомобілів, старших за 8 років, а автомобілю %1 року випуску в %2 році менше 8 років.</translation>
    </message>
</context>
<context>
    <name>Datadata</name>
    <message>
        <source>заявление</source>
        <translation>заява</translation>
    </message>
</context>
<context>
    <name>DocumentExport</name>
    <message>
        <source>Документ не удалось вывести в PDF.</source>
        <translation>Документ не вдалося вивести в PDF.</translation>
    </message>
</context>
<context>
    <name>Equipment</name>
    <message>
        <source>Все</source>
        <translation>Всі</translation>
    </message>
</context>
<context>
    <name>Experts</name>
    <message>
        <source>поручено</source>
        <translation>доручено</translation>
    </message>
    <message>
        <source> и </source>
        <translation> та </translation>
    </message>
</context>
<context>
    <name>Identification</name>
    <message>
        <source>Ошибка при обработке Vin-кода.</source>
        <translation>Помилка при обробці Vin-коду.</translation>
    </message>
    <message>
        <source>Ошибка при вводе параметров. Проверьте правильность ввода.</source>
        <translation>Помилка при введенні параметрів. Перевірте правильність введення.</translation>
    </message>
    <message>
        <source>Ошибка при записи объема двигателя</source>
        <translation>Помилка при записі об&apos;єму двигуна</translation>
    </message>
    <message>
        <source>в</source>
        <translation>у</translation>
    </message>
    <message>
        <source>Вставить стандартную формулировку осмотра</source>
        <translation>Вставити стандартне формулювання огляду</translation>
    </message>
</context>
<context>
    <name>IncreaseDecrease</name>
    <message>
        <source>ИТОГО: </source>
        <translation>УСЬОГО: </translation>
    </message>
    <message>
        <source>Величина Дс слишком большая. Советуем произвести калькуляцию дополнительного ремонта.</source>
        <translation>Величина Дз занадто велика. Радимо провести калькуляцію додаткового ремонту.</translation>
    </message>
    <message>
        <source>Величина уменьшения стоимости от коррозионных повреждений не может быть больше 30%.</source>
        <translation>Величина зменшення вартості від корозійних пошкоджень не може бути більшою за 30%.</translation>
    </message>
</context>
<context>
    <name>IndexFile</name>
    <message>
        <source>нет прав доступа</source>
        <translation>немає прав доступу</translation>
    </message>
    <message>
        <source>диск доступен только для чтения</source>
        <translation>диск доступний лише для читання</translation>
    </message>
    <message>
        <source>недостаточно места на диске</source>
        <translation>недостатньо місця на диску</translation>
    </message>
    <message>
        <source>на пути к ней стоит файл, а не папка</source>
        <translation>на шляху до неї стоїть файл, а не папка</translation>
    </message>
    <message>
        <source>папка или файл не найдены</source>
        <translation>папку або файл не знайдено</translation>
    </message>
    <message>
        <source>слишком длинное имя</source>
        <translation>занадто довге ім&apos;я</translation>
    </message>
    <message>
        <source>ошибка чтения или записи диска</source>
        <translation>помилка читання або запису диска</translation>
    </message>
</context>
<context>
    <name>InputFile</name>
    <message>
        <source>Не удается прочитать файл &quot;%1&quot;. %2</source>
        <translation>Не вдається прочитати файл &quot;%1&quot;. %2</translation>
    </message>
    <message>
        <source>Это не обычный файл, а канал или устройство.</source>
        <translation>Це не звичайний файл, а канал або пристрій.</translation>
    </message>
    <message>
        <source>Файл больше %1 МБ: это слишком много для него.</source>
        <translation>Файл більший за %1 МБ: це забагато для нього.</translation>
    </message>
    <message>
        <source>Файл пуст.</source>
        <translation>Файл порожній.</translation>
    </message>
    <message>
        <source>Это не текстовый файл: в нем есть двоичные данные.</source>
        <translation>Це не текстовий файл: у ньому є двійкові дані.</translation>
    </message>
</context>
<context>
    <name>Introduction</name>
    <message>
        <source>номер заключения</source>
        <translation>номер висновку</translation>
    </message>
    <message>
        <source>вопрос</source>
        <translation>питання</translation>
    </message>
    <message>
        <source>список литературы</source>
        <translation>список літератури</translation>
    </message>
    <message>
        <source>Не указана дата осмотра ТС: формулировка об осмотре в заключение не войдёт.</source>
        <translation>Не вказано дату огляду ТЗ: формулювання про огляд до висновку не ввійде.</translation>
    </message>
    <message>
        <source>методика в списке литературы</source>
        <translation>методика в списку літератури</translation>
    </message>
    <message>
        <source>бюллетень «Tarvelin» в списке литературы</source>
        <translation>бюлетень «Tarvelin» у списку літератури</translation>
    </message>
    <message>
        <source>пособие по оценке в списке литературы</source>
        <translation>посібник з оцінки в списку літератури</translation>
    </message>
</context>
<context>
    <name>Letterhead</name>
    <message>
        <source>Файл &quot;data\data.dat&quot; не записан: проверка нового содержимого не удалась.</source>
        <translation>Файл &quot;data\data.dat&quot; не записано: перевірка нового вмісту не вдалася.</translation>
    </message>
</context>
<context>
    <name>Literature</name>
    <message>
        <source>Файл &quot;data\%1&quot; не найден.<byte value="xd"/>Будете создавать список литературы самостоятельно.</source>
        <translation>Файл &quot;data\%1&quot; не знайдено.<byte value="xd"/>Будете створювати список літератури самостійно.</translation>
    </message>
</context>
<context>
    <name>MarketValue</name>
    <message>
        <source>Таким образом, УТС = (С + Свр)·Х/100 = (</source>
        <translation>Таким чином, ВТВ = (С + Свр)·Х/100 = (</translation>
    </message>
</context>
<context>
    <name>MileageCorrection</name>
    <message>
        <source>Ошибка вычисления</source>
        <translation>Помилка обчислення</translation>
    </message>
    <message>
        <source>Невозможно рассчитывать данные по пробегу автомобиля, если неизвестна его марка</source>
        <translation>Неможливо розраховувати дані за пробігом автомобіля, якщо невідома його марка</translation>
    </message>
    <message>
        <source>В поле объема двигателя введено не число</source>
        <translation>У полі об&apos;єму двигуна введено не число</translation>
    </message>
    <message>
        <source>Не установлен нормативный или фактический пробег.</source>
        <translation>Не встановлено нормативний або фактичний пробіг.</translation>
    </message>
    <message>
        <source>Приложение Методики не содержит таблиц корректирровки Гк по указанной категории. Воспользуйтесь данными &quot;Tarvelin&quot;</source>
        <translation>Додаток Методики не містить таблиць коригування Гк за вказаною категорією. Скористайтеся даними &quot;Tarvelin&quot;</translation>
    </message>
    <message>
        <source>Приложение Методики не содержит таблиц корректирорвки Гк по указанной категории. Воспользуйтесь данными &quot;Tarvelin&quot;</source>
        <translation>Додаток Методики не містить таблиць коригування Гк за вказаною категорією. Скористайтеся даними &quot;Tarvelin&quot;</translation>
    </message>
    <message>
        <source>неизвестная категория пробега:</source>
        <translation>невідома категорія пробігу:</translation>
    </message>
    <message>
        <source>Расчёта Гк реализован только для автомобилей и автобусов</source>
        <translation>Розрахунок Гк реалізовано тільки для автомобілів та автобусів</translation>
    </message>
    <message>
        <source>Не задан нормативный (среднегодовой) пробег КТС. Без него Гк для КТС старше одного года не определяется.</source>
        <translation>Не задано нормативний (середньорічний) пробіг КТЗ. Без нього Гк для КТЗ старше одного року не визначається.</translation>
    </message>
</context>
<context>
    <name>NamedStreams</name>
    <message>
        <source>Данные повреждены или записаны с другим ключом.</source>
        <translation>Дані пошкоджені або записані з іншим ключем.</translation>
    </message>
    <message>
        <source>Файл &quot;%1&quot; поврежден или записан с другим ключом.</source>
        <translation>Файл &quot;%1&quot; пошкоджений або записаний з іншим ключем.</translation>
    </message>
    <message>
        <source>Не удается записать файл &quot;%1&quot;. %2</source>
        <translation>Не вдається записати файл &quot;%1&quot;. %2</translation>
    </message>
    <message>
        <source>Данные повреждены: они не совпадают со своей контрольной суммой.</source>
        <translation>Дані пошкоджено: вони не збігаються зі своєю контрольною сумою.</translation>
    </message>
    <message>
        <source>Файл &quot;%1&quot; поврежден: его содержимое не совпадает с контрольной суммой, записанной вместе с ним.</source>
        <translation>Файл &quot;%1&quot; пошкоджено: його вміст не збігається з контрольною сумою, записаною разом із ним.</translation>
    </message>
</context>
<context>
    <name>Notebook</name>
    <message>
        <source>Символы «%1» нельзя записать в кодировке Windows-1251: замените их.</source>
        <translation>Символи «%1» не можна записати в кодуванні Windows-1251: замініть їх.</translation>
    </message>
</context>
<context>
    <name>PagePainter</name>
    <message>
        <source>- %1 из %2 -</source>
        <translation>- %1 з %2 -</translation>
    </message>
</context>
<context>
    <name>PercentageIndicator</name>
    <message>
        <source>Не установлено значение Цна</source>
        <translation>Не встановлено значення Цна</translation>
    </message>
    <message>
        <source>Не выбрана категория приложения 5 &quot;Методики&quot;.</source>
        <translation>Не вибрано категорію додатка 5 &quot;Методики&quot;.</translation>
    </message>
    <message>
        <source>Справочник &quot;Tarvelin&quot; не содержит значений Г для указанной категории ТС. Воспользуйтесь значениями приложения 5 &quot;Методики&quot;.</source>
        <translation>Довідник &quot;Tarvelin&quot; не містить значень Г для вказаної категорії ТЗ. Скористайтеся значеннями додатка 5 &quot;Методики&quot;.</translation>
    </message>
</context>
<context>
    <name>PhotoImport</name>
    <message>
        <source>Файл «%1» не является изображением JPEG, PNG, WebP или TIFF.</source>
        <translation>Файл «%1» не є зображенням JPEG, PNG, WebP або TIFF.</translation>
    </message>
    <message>
        <source>Изображение «%1» слишком велико: %2 × %3 пикселей (допускается не более 100 мегапикселей).</source>
        <translation>Зображення «%1» завелике: %2 × %3 пікселів (допускається не більше 100 мегапікселів).</translation>
    </message>
    <message>
        <source>Изображение «%1» повреждено и не читается.</source>
        <translation>Зображення «%1» пошкоджене і не читається.</translation>
    </message>
    <message>
        <source>Изображение «%1» не удалось сохранить как JPEG.</source>
        <translation>Зображення «%1» не вдалося зберегти як JPEG.</translation>
    </message>
    <message>
        <source>Изображение «%1» (%2 × %3 пикселей) заняло бы при чтении %4 МБ памяти, больше допустимых %5 МБ: уменьшите его.</source>
        <translation>Зображення «%1» (%2 × %3 пікселів) зайняло б під час читання %4 МБ пам’яті, більше за допустимі %5 МБ: зменште його.</translation>
    </message>
    <message>
        <source>Изображение «%1» (%2 × %3 пикселей) заняло бы при чтении %4 МБ памяти, больше допустимых %5 МБ: сохраните его в формате JPEG или уменьшите.</source>
        <translation>Зображення «%1» (%2 × %3 пікселів) зайняло б під час читання %4 МБ пам’яті, більше за допустимі %5 МБ: збережіть його у форматі JPEG або зменште.</translation>
    </message>
</context>
<context>
    <name>RecoveryFile</name>
    <message>
        <source>Восстановить несохраненное заключение от %1?</source>
        <translation>Відновити незбережений висновок від %1?</translation>
    </message>
</context>
<context>
    <name>RecoveryStore</name>
    <message>
        <source>Не удалось записать файл восстановления &quot;%1&quot;.
%2
Несохраненная работа не защищена от сбоя: сохраните заключение.</source>
        <translation>Не вдалося записати файл відновлення &quot;%1&quot;.
%2
Незбережена робота не захищена від збою: збережіть висновок.</translation>
    </message>
    <message>
        <source>Файл восстановления в папке &quot;%1&quot; недоступен: %2
Несохраненная работа не защищена от сбоя: сохраняйте заключение сами.</source>
        <translation>Файл відновлення в папці &quot;%1&quot; недоступний: %2
Незбережена робота не захищена від збою: зберігайте висновок самі.</translation>
    </message>
    <message>
        <source>его занимает другая запущенная программа.</source>
        <translation>його займає інша запущена програма.</translation>
    </message>
    <message>
        <source>Записанное заключение не читается обратно.</source>
        <translation>Записаний висновок не читається назад.</translation>
    </message>
</context>
<context>
    <name>ReductionCoefficient</name>
    <message>
        <source>Коэффициент в строке «%1» не является числом.</source>
        <translation>Коефіцієнт у рядку «%1» не є числом.</translation>
    </message>
    <message>
        <source>Базовая: </source>
        <translation>Базова: </translation>
    </message>
    <message>
        <source>, коэфф.= </source>
        <translation>, коеф.= </translation>
    </message>
    <message>
        <source>В файле &quot;%1&quot; нет ни одного раздела коэффициентов Кз.</source>
        <translation>У файлі &quot;%1&quot; немає жодного розділу коефіцієнтів Кз.</translation>
    </message>
</context>
<context>
    <name>RefdataPacker</name>
    <message>
        <source>Не удается создать папку &quot;%1&quot;.</source>
        <translation>Не вдається створити папку &quot;%1&quot;.</translation>
    </message>
</context>
<context>
    <name>ReportBuilder</name>
    <message>
        <source>Не удалось прочитать бланк заключения из файла data\data.dat. Заключение построено без бланка.</source>
        <translation>Не вдалося прочитати бланк висновку з файлу data\data.dat. Висновок побудовано без бланка.</translation>
    </message>
    <message>
        <source>Год выпуска установлен по VIN-коду (10-й символ «%1»).</source>
        <translation>Рік випуску встановлено за VIN-кодом (10-й символ «%1»).</translation>
    </message>
    <message>
        <source>Год выпуска установлен по данным программного продукта.</source>
        <translation>Рік випуску встановлено за даними програмного продукту.</translation>
    </message>
    <message>
        <source>Год выпуска установлен по данным программного продукта «%1».</source>
        <translation>Рік випуску встановлено за даними програмного продукту «%1».</translation>
    </message>
    <message>
        <source>Год выпуска установлен по данным свидетельства о регистрации (дата регистрации %1).</source>
        <translation>Рік випуску встановлено за даними свідоцтва про реєстрацію (дата реєстрації %1).</translation>
    </message>
    <message>
        <source>Год выпуска установлен на основании данных %1.</source>
        <translation>Рік випуску встановлено на підставі даних %1.</translation>
    </message>
    <message>
        <source>Рабочий объем двигателя установлен по модели двигателя согласно справочной литературе.</source>
        <translation>Робочий об&apos;єм двигуна встановлено за моделлю двигуна згідно з довідковою літературою.</translation>
    </message>
    <message>
        <source>Рабочий объем двигателя установлен по VIN-коду.</source>
        <translation>Робочий об&apos;єм двигуна встановлено за VIN-кодом.</translation>
    </message>
    <message>
        <source>Рабочий объем двигателя установлен путем непосредственного замера объема вытесняемого масла.</source>
        <translation>Робочий об&apos;єм двигуна встановлено шляхом безпосереднього виміру об&apos;єму витісненої оливи.</translation>
    </message>
    <message>
        <source>Рабочий объем двигателя установлен путем непосредственного замера объема вытесняемого воздуха.</source>
        <translation>Робочий об&apos;єм двигуна встановлено шляхом безпосереднього виміру об&apos;єму витісненого повітря.</translation>
    </message>
    <message>
        <source>Рабочий объем двигателя установлен расчетом по замеренным диаметру цилиндра, ходу поршня и числу цилиндров.</source>
        <translation>Робочий об&apos;єм двигуна встановлено розрахунком за виміряними діаметром циліндра, ходом поршня та кількістю циліндрів.</translation>
    </message>
    <message>
        <source>Рабочий объем двигателя установлен расчетом по замеренным диаметру цилиндра %1 мм, ходу поршня %2 мм и числу цилиндров %3.</source>
        <translation>Робочий об&apos;єм двигуна встановлено розрахунком за виміряними діаметром циліндра %1 мм, ходом поршня %2 мм та кількістю циліндрів %3.</translation>
    </message>
    <message>
        <source>Рабочий объем двигателя установлен на основании данных %1.</source>
        <translation>Робочий об&apos;єм двигуна встановлено на підставі даних %1.</translation>
    </message>
</context>
<context>
    <name>ReportCommands</name>
    <message>
        <source>Ошибка</source>
        <translation>Помилка</translation>
    </message>
    <message>
        <source>Внимание</source>
        <translation>Увага</translation>
    </message>
</context>
<context>
    <name>RtfReader</name>
    <message>
        <source>Документ RTF слишком велик (%1 МБ): программа читает документы до %2 МБ.</source>
        <translation>Документ RTF завеликий (%1 МБ): програма читає документи до %2 МБ.</translation>
    </message>
    <message>
        <source>Документ не в формате RTF.</source>
        <translation>Документ не у форматі RTF.</translation>
    </message>
    <message>
        <source>Документ RTF не помещается в памяти.</source>
        <translation>Документ RTF не вміщується в пам&apos;яті.</translation>
    </message>
    <message>
        <source>Документ RTF не читается: в строке %1 группы вложены глубже %2 уровней.</source>
        <translation>Документ RTF не читається: у рядку %1 групи вкладено глибше за %2 рівнів.</translation>
    </message>
</context>
<context>
    <name>RtfWriter</name>
    <message>
        <source> из </source>
        <translation> з </translation>
    </message>
</context>
<context>
    <name>SaveFile</name>
    <message>
        <source>Нет прав доступа к файлу.</source>
        <translation>Немає прав доступу до файлу.</translation>
    </message>
    <message>
        <source>Недостаточно места на диске.</source>
        <translation>Недостатньо місця на диску.</translation>
    </message>
    <message>
        <source>Файл не удается открыть: его нет или к нему нет доступа.</source>
        <translation>Файл не вдається відкрити: його немає або до нього немає доступу.</translation>
    </message>
    <message>
        <source>Ошибка чтения.</source>
        <translation>Помилка читання.</translation>
    </message>
    <message>
        <source>Ошибка записи.</source>
        <translation>Помилка запису.</translation>
    </message>
    <message>
        <source>Файл не удается заменить.</source>
        <translation>Файл не вдається замінити.</translation>
    </message>
    <message>
        <source>Ошибка файловой системы.</source>
        <translation>Помилка файлової системи.</translation>
    </message>
    <message>
        <source>Не удается прочитать файл &quot;%1&quot;. %2</source>
        <translation>Не вдається прочитати файл &quot;%1&quot;. %2</translation>
    </message>
    <message>
        <source>Не удается записать файл &quot;%1&quot;. %2</source>
        <translation>Не вдається записати файл &quot;%1&quot;. %2</translation>
    </message>
    <message>
        <source>Диск доступен только для чтения.</source>
        <translation>Диск доступний лише для читання.</translation>
    </message>
    <message>
        <source>Такого файла или папки нет.</source>
        <translation>Такого файлу або папки немає.</translation>
    </message>
    <message>
        <source>Часть пути не является папкой.</source>
        <translation>Частина шляху не є папкою.</translation>
    </message>
    <message>
        <source>Это папка, а не файл.</source>
        <translation>Це папка, а не файл.</translation>
    </message>
    <message>
        <source>Ошибка ввода-вывода диска.</source>
        <translation>Помилка введення-виведення диска.</translation>
    </message>
    <message>
        <source>Файл слишком велик для этого диска.</source>
        <translation>Файл завеликий для цього диска.</translation>
    </message>
    <message>
        <source>Слишком длинное имя файла.</source>
        <translation>Задовге ім&apos;я файлу.</translation>
    </message>
    <message>
        <source>Открыто слишком много файлов.</source>
        <translation>Відкрито забагато файлів.</translation>
    </message>
    <message>
        <source>Недостаточно памяти.</source>
        <translation>Недостатньо пам&apos;яті.</translation>
    </message>
    <message>
        <source>Не удается создать папку &quot;%1&quot;. %2</source>
        <translation>Не вдається створити папку &quot;%1&quot;. %2</translation>
    </message>
</context>
<context>
    <name>Saveload</name>
    <message>
        <source>последняя сборка заключения (для слияния)</source>
        <translation>остання збірка висновку (для злиття)</translation>
    </message>
    <message>
        <source>Не удалось сохранить заключение в файл &quot;%1&quot;.
%2</source>
        <translation>Не вдалося зберегти висновок у файл &quot;%1&quot;.
%2</translation>
    </message>
    <message>
        <source>Файл не является сохраненным заключением или поврежден.</source>
        <translation>Файл не є збереженим висновком або пошкоджений.</translation>
    </message>
    <message>
        <source>Не читается строка %1 текста заключения.</source>
        <translation>Не читається рядок %1 тексту висновку.</translation>
    </message>
    <message>
        <source>заключение</source>
        <translation>висновок</translation>
    </message>
    <message>
        <source>Файл заключения поврежден: его содержимое не совпадает с контрольной суммой, записанной вместе с ним.</source>
        <translation>Файл висновку пошкоджено: його вміст не збігається з контрольною сумою, записаною разом із ним.</translation>
    </message>
    <message>
        <source>Не читается строка %1 текста заключения: «%2».</source>
        <translation>Не читається рядок %1 тексту висновку: «%2».</translation>
    </message>
    <message>
        <source>Не читаются фотографии заключения (фототаблица).</source>
        <translation>Не читаються фотографії висновку (фототаблиця).</translation>
    </message>
    <message>
        <source>Заключение с фотографиями занимает %1 МБ, больше %2 МБ, которые программа может открыть: уберите часть фотографий.</source>
        <translation>Висновок із фотографіями займає %1 МБ, більше за %2 МБ, які програма може відкрити: приберіть частину фотографій.</translation>
    </message>
    <message>
        <source>текст заключения</source>
        <translation>текст висновку</translation>
    </message>
    <message>
        <source>фотографии (фототаблица)</source>
        <translation>фотографії (фототаблиця)</translation>
    </message>
    <message>
        <source>полный текст вопроса</source>
        <translation>повний текст питання</translation>
    </message>
    <message>
        <source>списки литературы</source>
        <translation>списки літератури</translation>
    </message>
    <message>
        <source>Из поврежденного файла не взяты: %1.</source>
        <translation>З пошкодженого файлу не взято: %1.</translation>
    </message>
    <message>
        <source>предложения о продаже</source>
        <translation>пропозиції щодо продажу</translation>
    </message>
    <message>
        <source>Не читаются предложения о продаже заключения.</source>
        <translation>Не читаються пропозиції щодо продажу висновку.</translation>
    </message>
    <message>
        <source>история выдачи заключения</source>
        <translation>історія видачі висновку</translation>
    </message>
</context>
<context>
    <name>SpellCommand</name>
    <message>
        <source>В файле &quot;%1&quot; нет текста заключения.</source>
        <translation>У файлі &quot;%1&quot; немає тексту висновку.</translation>
    </message>
    <message>
        <source>Текст заключения в файле &quot;%1&quot; записан в другом формате.</source>
        <translation>Текст висновку у файлі &quot;%1&quot; записаний в іншому форматі.</translation>
    </message>
</context>
<context>
    <name>Spelling</name>
    <message>
        <source>Не найден словарь проверки орфографии %1 (пакет %2) в папке %3.</source>
        <translation>Не знайдено словник перевірки орфографії %1 (пакет %2) у папці %3.</translation>
    </message>
    <message>
        <source>Не удается прочитать словарь проверки орфографии %1.</source>
        <translation>Не вдається прочитати словник перевірки орфографії %1.</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>Возникла проблема...</source>
        <translation>Виникла проблема...</translation>
    </message>
</context>
<context>
    <name>StartupData</name>
    <message>
        <source>Возникла проблема...</source>
        <translation>Виникла проблема...</translation>
    </message>
    <message>
        <source>Не удается прочитать файл &quot;%1&quot;.
Год выпуска по VIN-коду определяться не будет.</source>
        <translation>Не вдається прочитати файл &quot;%1&quot;.
Рік випуску за VIN-кодом визначатися не буде.</translation>
    </message>
    <message>
        <source>Почему-то нельзя найти файл &quot;data\valuta.txt&quot;.
Будете вводить курсы валют самостоятельно</source>
        <translation>Чомусь не вдається знайти файл &quot;data\valuta.txt&quot;.
Курси валют доведеться вводити самостійно</translation>
    </message>
    <message>
        <source>Файл опций &quot;%1&quot; не читается: %2
Корректировка по комплектности недоступна.</source>
        <translation>Файл опцій &quot;%1&quot; не читається: %2
Коригування за комплектністю недоступне.</translation>
    </message>
</context>
<context>
    <name>StyleIni</name>
    <message>
        <source>не является целым числом.</source>
        <translation>не є цілим числом.</translation>
    </message>
    <message>
        <source>должно быть 0 или 1.</source>
        <translation>має бути 0 або 1.</translation>
    </message>
    <message>
        <source>не является цветом (# и шесть шестнадцатеричных цифр).</source>
        <translation>не є кольором (# і шість шістнадцяткових цифр).</translation>
    </message>
    <message>
        <source>не является допустимым значением; допустимы %1.</source>
        <translation>не є допустимим значенням; допустимі %1.</translation>
    </message>
    <message>
        <source>может содержать только буквы &quot;B&quot;, &quot;I&quot;, &quot;U&quot;, &quot;S&quot;.</source>
        <translation>може містити лише літери &quot;B&quot;, &quot;I&quot;, &quot;U&quot;, &quot;S&quot;.</translation>
    </message>
    <message>
        <source>содержит неизвестный вид защиты; допустимы %1.</source>
        <translation>містить невідомий вид захисту; допустимі %1.</translation>
    </message>
    <message>
        <source>может содержать только буквы &quot;l&quot;, &quot;t&quot;, &quot;r&quot;, &quot;b&quot;.</source>
        <translation>може містити лише літери &quot;l&quot;, &quot;t&quot;, &quot;r&quot;, &quot;b&quot;.</translation>
    </message>
    <message>
        <source>Значение &quot;%1=%2&quot; %3</source>
        <translation>Значення &quot;%1=%2&quot; %3</translation>
    </message>
    <message>
        <source>Нет таблицы стилей: не задано &quot;TextStyleCount&quot; или &quot;ParaStyleCount&quot;.</source>
        <translation>Немає таблиці стилів: не задано &quot;TextStyleCount&quot; або &quot;ParaStyleCount&quot;.</translation>
    </message>
    <message>
        <source>Количество стилей текста (%1) и абзацев (%2) должно быть от 1 до %3.</source>
        <translation>Кількість стилів тексту (%1) і абзаців (%2) має бути від 1 до %3.</translation>
    </message>
    <message>
        <source>В файле &quot;%1&quot; нет раздела [%2].</source>
        <translation>У файлі &quot;%1&quot; немає розділу [%2].</translation>
    </message>
    <message>
        <source>Таблица стилей в файле &quot;%1&quot; (раздел [%2]) не читается. %3</source>
        <translation>Таблиця стилів у файлі &quot;%1&quot; (розділ [%2]) не читається. %3</translation>
    </message>
</context>
<context>
    <name>TemplateFiller</name>
    <message>
        <source>документ не читается</source>
        <translation>документ не читається</translation>
    </message>
</context>
<context>
    <name>TemplateReport</name>
    <message>
        <source>Не удалось прочитать шаблон «%1»: %2</source>
        <translation>Не вдалося прочитати шаблон «%1»: %2</translation>
    </message>
    <message>
        <source>файл не выбран</source>
        <translation>файл не вибрано</translation>
    </message>
    <message>
        <source>это не документ RTF</source>
        <translation>це не документ RTF</translation>
    </message>
    <message>
        <source>Шаблон «%1» не подходит для утраты товарной стоимости: в нем нет %2. Выберите шаблон расчета ВТВ.</source>
        <translation>Шаблон «%1» не підходить для втрати товарної вартості: у ньому немає %2. Виберіть шаблон розрахунку ВТВ.</translation>
    </message>
</context>
<context>
    <name>VehicleData</name>
    <message>
        <source>Объем двигателя из бюллетеня не является числом: &quot;%1&quot;.</source>
        <translation>Об&apos;єм двигуна з бюлетеня не є числом: &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>В бюллетене не выбран год выпуска.</source>
        <translation>У бюлетені не вибрано рік випуску.</translation>
    </message>
    <message>
        <source>В выбранной строке бюллетеня нет цены.</source>
        <translation>У вибраному рядку бюлетеня немає ціни.</translation>
    </message>
    <message>
        <source>Цена нового КТС не является числом: &quot;%1&quot;.</source>
        <translation>Ціна нового КТЗ не є числом: &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Нормативный пробег из бюллетеня не является числом: &quot;%1&quot;.</source>
        <translation>Нормативний пробіг з бюлетеня не є числом: &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Пробег по бюллетеню не является числом: &quot;%1&quot;.</source>
        <translation>Пробіг за бюлетенем не є числом: &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Коэффициент функционального износа из бюллетеня не является числом: &quot;%1&quot;.</source>
        <translation>Коефіцієнт функціонального зносу з бюлетеня не є числом: &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Цена с поправками (%1) не помещается в поле цены КТС по бюллетеню (aiPriceBu).</source>
        <translation>Ціна з поправками (%1) не вміщується в поле ціни КТЗ за бюлетенем (aiPriceBu).</translation>
    </message>
    <message>
        <source>Пробег по бюллетеню (%1) не помещается в поле пробега (aiProbeg).</source>
        <translation>Пробіг за бюлетенем (%1) не вміщується в поле пробігу (aiProbeg).</translation>
    </message>
    <message>
        <source>Поправка на комплектность (%1 долл.) дает цену КТС по бюллетеню %2 долл.: цена должна быть от 1 до %3 долл.</source>
        <translation>Поправка на комплектність (%1 дол.) дає ціну КТЗ за бюлетенем %2 дол.: ціна має бути від 1 до %3 дол.</translation>
    </message>
</context>
<context>
    <name>qvx::AnalogDerivationForm</name>
    <message>
        <source>Посчитать</source>
        <translation>Порахувати</translation>
    </message>
    <message>
        <source>Установить</source>
        <translation>Встановити</translation>
    </message>
    <message>
        <source>Выйти</source>
        <translation>Вихід</translation>
    </message>
    <message>
        <source>Цена не прочитана: </source>
        <translation>Ціну не прочитано: </translation>
    </message>
</context>
<context>
    <name>qvx::ArchiveCommands</name>
    <message>
        <source>Архив заключений</source>
        <translation>Архів висновків</translation>
    </message>
    <message>
        <source>Обновление архива…</source>
        <translation>Оновлення архіву…</translation>
    </message>
    <message>
        <source>%1
Программа работает с локальным архивом.</source>
        <translation>%1
Програма працює з локальним архівом.</translation>
    </message>
    <message>
        <source>Архив обновлен: прочитано %1, без изменений %2, удалено %3, поврежденных %4.</source>
        <translation>Архів оновлено: прочитано %1, без змін %2, видалено %3, пошкоджених %4.</translation>
    </message>
    <message>
        <source>Добавить папку…</source>
        <translation>Додати папку…</translation>
    </message>
    <message>
        <source>Убрать из архива: %1</source>
        <translation>Прибрати з архіву: %1</translation>
    </message>
    <message>
        <source>Папка с заключениями</source>
        <translation>Папка з висновками</translation>
    </message>
    <message>
        <source>PDF (*.pdf);;Документ Word (*.docx);;OpenDocument (*.odt);;RTF (*.rtf);;Таблица CSV (*.csv)</source>
        <translation>PDF (*.pdf);;Документ Word (*.docx);;OpenDocument (*.odt);;RTF (*.rtf);;Таблиця CSV (*.csv)</translation>
    </message>
    <message>
        <source>Журнал регистрации заключений</source>
        <translation>Журнал реєстрації висновків</translation>
    </message>
    <message>
        <source>Файл «%1» уже есть. Заменить его?</source>
        <translation>Файл «%1» вже є. Замінити його?</translation>
    </message>
    <message>
        <source>Предложения из архива</source>
        <translation>Пропозиції з архіву</translation>
    </message>
    <message>
        <source>Не указаны марка и модель транспортного средства.</source>
        <translation>Не зазначено марку та модель транспортного засобу.</translation>
    </message>
</context>
<context>
    <name>qvx::ArchiveLocationDialog</name>
    <message>
        <source>Где хранится архив</source>
        <translation>Де зберігається архів</translation>
    </message>
    <message>
        <source>Архив на этом компьютере</source>
        <translation>Архів на цьому комп’ютері</translation>
    </message>
    <message>
        <source>Общий архив учреждения (PostgreSQL)</source>
        <translation>Спільний архів установи (PostgreSQL)</translation>
    </message>
    <message>
        <source>Адрес базы: postgresql://пользователь@сервер:порт/база или, для сервера на этом компьютере, postgresql://пользователь@/база?host=/папка/сокета. Пароль в адрес не пишется: его берет из файла ~/.pgpass пользователя сама библиотека PostgreSQL.</source>
        <translation>Адреса бази: postgresql://користувач@сервер:порт/база або, для сервера на цьому комп’ютері, postgresql://користувач@/база?host=/тека/сокета. Пароль в адресу не записують: його бере з файлу ~/.pgpass користувача сама бібліотека PostgreSQL.</translation>
    </message>
    <message>
        <source>Проверить соединение</source>
        <translation>Перевірити з’єднання</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Скасувати</translation>
    </message>
    <message>
        <source>Соединение установлено.</source>
        <translation>З’єднання встановлено.</translation>
    </message>
    <message>
        <source>%1
Сохранить этот адрес? Пока архив недоступен, программа работает с локальным архивом.</source>
        <translation>%1
Зберегти цю адресу? Поки архів недоступний, програма працює з локальним архівом.</translation>
    </message>
    <message>
        <source>Соединение установлено: %1.</source>
        <translation>З&apos;єднання встановлено: %1.</translation>
    </message>
</context>
<context>
    <name>qvx::ArchiveModel</name>
    <message>
        <source>Файл не читается: %1</source>
        <translation>Файл не читається: %1</translation>
    </message>
    <message>
        <source>поврежден: %1</source>
        <translation>пошкоджений: %1</translation>
    </message>
    <message>
        <source>Номер</source>
        <translation>Номер</translation>
    </message>
    <message>
        <source>Дата</source>
        <translation>Дата</translation>
    </message>
    <message>
        <source>Владелец</source>
        <translation>Власник</translation>
    </message>
    <message>
        <source>Транспортное средство</source>
        <translation>Транспортний засіб</translation>
    </message>
    <message>
        <source>VIN</source>
        <translation>VIN</translation>
    </message>
    <message>
        <source>Гос. номер</source>
        <translation>Держ. номер</translation>
    </message>
    <message>
        <source>С, грн</source>
        <translation>С, грн</translation>
    </message>
    <message>
        <source>Файл</source>
        <translation>Файл</translation>
    </message>
</context>
<context>
    <name>qvx::ArchiveWindow</name>
    <message>
        <source>Архив заключений</source>
        <translation>Архів висновків</translation>
    </message>
    <message>
        <source>с</source>
        <translation>з</translation>
    </message>
    <message>
        <source>по</source>
        <translation>по</translation>
    </message>
    <message>
        <source>Все заключения</source>
        <translation>Усі висновки</translation>
    </message>
    <message>
        <source>Рыночная стоимость</source>
        <translation>Ринкова вартість</translation>
    </message>
    <message>
        <source>Утрата товарной стоимости</source>
        <translation>Втрата товарної вартості</translation>
    </message>
    <message>
        <source>Обновление архива: %v из %m</source>
        <translation>Оновлення архіву: %v з %m</translation>
    </message>
    <message>
        <source>Открыть</source>
        <translation>Відкрити</translation>
    </message>
    <message>
        <source>Папки архива…</source>
        <translation>Папки архіву…</translation>
    </message>
    <message>
        <source>Обновить архив</source>
        <translation>Оновити архів</translation>
    </message>
    <message>
        <source>Журнал регистрации…</source>
        <translation>Журнал реєстрації…</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Закрити</translation>
    </message>
    <message>
        <source>Дата заключения:</source>
        <translation>Дата висновку:</translation>
    </message>
    <message>
        <source>Найдено заключений: %1</source>
        <translation>Знайдено висновків: %1</translation>
    </message>
    <message>
        <source>Открыть папку</source>
        <translation>Відкрити папку</translation>
    </message>
    <message>
        <source>Переиндексировать</source>
        <translation>Переіндексувати</translation>
    </message>
    <message>
        <source>Просмотр…</source>
        <translation>Перегляд…</translation>
    </message>
    <message>
        <source>Печать…</source>
        <translation>Друк…</translation>
    </message>
    <message>
        <source>Сохранить в файл…</source>
        <translation>Зберегти у файл…</translation>
    </message>
    <message>
        <source>Где хранится архив…</source>
        <translation>Де зберігається архів…</translation>
    </message>
    <message>
        <source>Номер, владелец, заказчик, марка, VIN, гос. номер…</source>
        <translation>Номер, власник, замовник, марка, VIN, держ. номер…</translation>
    </message>
    <message>
        <source>Поиск</source>
        <translation>Пошук</translation>
    </message>
    <message>
        <source>Дата с</source>
        <translation>Дата з</translation>
    </message>
    <message>
        <source>Дата по</source>
        <translation>Дата по</translation>
    </message>
    <message>
        <source>Заключения</source>
        <translation>Висновки</translation>
    </message>
</context>
<context>
    <name>qvx::BulletinBrowser</name>
    <message>
        <source>Tarvelin. Выпуск №%1. Выбор ценовых данных </source>
        <translation>Tarvelin. Випуск №%1. Вибір цінових даних </translation>
    </message>
    <message>
        <source>Если необходимая цена (Сд  или Цн) отсутствует, <byte value="xd"/>
перейдите далее к окну &quot;Расчеты согласно <byte value="xd"/>
вопросов&quot; для выбора возможной схемы расчета</source>
        <translation>Якщо необхідна ціна (Сд або Цн) відсутня,<byte value="xd"/>перейдить до вікна &quot;Розрахунки згідно питань&quot;<byte value="xd"/>для вибору можливої схеми розрахунка</translation>
    </message>
    <message>
        <source>Снар. масса:</source>
        <translation>Снар. маса:</translation>
    </message>
    <message>
        <source>Полная масса:</source>
        <translation>Повна маса:</translation>
    </message>
    <message>
        <source>Коэф. функционального износа:</source>
        <translation>Коефіціент функціонального зносу:</translation>
    </message>
    <message>
        <source>Приведенная цена нового:</source>
        <translation>Приведена ціна нового:</translation>
    </message>
    <message>
        <source>Ср. год. норм. пробег:</source>
        <translation>Сер. річн. норм. пробіг:</translation>
    </message>
    <message>
        <source>Масло моторное:</source>
        <translation>Масло моторне -</translation>
    </message>
    <message>
        <source>Корректировка по комплектности:</source>
        <translation>Вартість     опцій модифікації</translation>
    </message>
    <message>
        <source>Сд с учетом комплектности:</source>
        <translation>Сд з урахуванням коплектності</translation>
    </message>
    <message>
        <source>Бюллетень</source>
        <translation>Бюлетень</translation>
    </message>
    <message>
        <source>Подтверждение</source>
        <translation>Підтвердження</translation>
    </message>
    <message>
        <source>При смене модели будeт уничтожены все списки комплектации. Переходить?</source>
        <translation>При зміні моделі будуть знищені всі списки комплектації. Переходити?</translation>
    </message>
    <message>
        <source>У выбранного ТС существует несколько вариантов исполнения.
Вы не выбрали ни одного из них.
Желаете задать нестандартный вариант исполнения?</source>
        <translation>У вибраного КТЗ існує декілька варіантів виконання.
Ви не вибрали жодного з них.
Бажаєте задати нестандартний варіант виконання?</translation>
    </message>
    <message>
        <source>Печать</source>
        <translation>Друк</translation>
    </message>
    <message>
        <source>Вы хотите распечатать данные по ценам на текущую марку?</source>
        <translation>Ви бажаєте надрукувати дані по цінам на дану марку?</translation>
    </message>
</context>
<context>
    <name>qvx::CalculatorDialog</name>
    <message>
        <source>Строка расчетов</source>
        <translation>Рядок розрахунків</translation>
    </message>
    <message>
        <source>Результат вычислений. Для его получения либо нажмите клавишу &lt;Enter&gt;, либо педаль &quot;Расчет&quot;</source>
        <translation>Результат обчислень. Щоб його отримати, натисніть клавішу &lt;Enter&gt; або кнопку &quot;Розрахунок&quot;</translation>
    </message>
    <message>
        <source>Точка, играет важную роль разделителя целой и дробной части чисел.</source>
        <translation>Крапка, відділяє цілу частину числа від дробової.</translation>
    </message>
    <message>
        <source>Открывает скобки.
Допускается любое количество вложенных скобок.</source>
        <translation>Відкриває дужки.
Дужки можна вкладати одна в одну скільки завгодно.</translation>
    </message>
    <message>
        <source>Закрывает скобки.</source>
        <translation>Закриває дужки.</translation>
    </message>
    <message>
        <source>Знак возведения в степень</source>
        <translation>Знак піднесення до степеня</translation>
    </message>
    <message>
        <source>Число 3.14 для тригонометрических функций.
     Обрабатываются следующие функции: 
LN, SINH, SIN, COSH, COS, TANH, TAN, COTH,
COT, SQRT, SQR, EXP,  ARCSIN, ARSINH,
ARCCOS,ARCOSH,ARCTAN,ARTANH,ARCCOT. 
     Тригонометрия оперирует с РАДИАНАМИ,
но не с градусами!</source>
        <translation>Число 3.14 для тригонометричних функцій.
     Обчислюються такі функції: 
LN, SINH, SIN, COSH, COS, TANH, TAN, COTH,
COT, SQRT, SQR, EXP,  ARCSIN, ARSINH,
ARCCOS,ARCOSH,ARCTAN,ARTANH,ARCCOT. 
     Тригонометрія працює з РАДІАНАМИ,
а не з градусами!</translation>
    </message>
    <message>
        <source>Стирает символ, слева от курсора.</source>
        <translation>Стирає символ ліворуч від курсора.</translation>
    </message>
    <message>
        <source>Помещает результат в буфер обмена (Ctrl+Shift+C).</source>
        <translation>Поміщає результат у буфер обміну (Ctrl+Shift+C).</translation>
    </message>
    <message>
        <source>Вставляет содержимое буфера обмена в текущую позицию курсора.</source>
        <translation>Вставляє вміст буфера обміну в поточну позицію курсора.</translation>
    </message>
    <message>
        <source>Копия</source>
        <translation>Копія</translation>
    </message>
    <message>
        <source>Расчет</source>
        <translation>Розрахунок</translation>
    </message>
    <message>
        <source>Расчет значения, введенного в строке расчетов.</source>
        <translation>Розрахунок значення, введеного в рядку розрахунків.</translation>
    </message>
</context>
<context>
    <name>qvx::CaseAutosave</name>
    <message>
        <source>Возникла проблема...</source>
        <translation>Виникла проблема...</translation>
    </message>
    <message>
        <source>Вопрос</source>
        <translation>Запитання</translation>
    </message>
    <message>
        <source>Без защиты от сбоя</source>
        <translation>Без захисту від збою</translation>
    </message>
</context>
<context>
    <name>qvx::DictionaryEditor</name>
    <message>
        <source>Расположение словаря:</source>
        <translation>Розташування словника:</translation>
    </message>
    <message>
        <source>Словарь</source>
        <translation>Словник</translation>
    </message>
</context>
<context>
    <name>qvx::DocumentEditor</name>
    <message>
        <source>Отменить</source>
        <translation>Скасувати</translation>
    </message>
    <message>
        <source>Повторить</source>
        <translation>Повторити</translation>
    </message>
    <message>
        <source>Вырезать</source>
        <translation>Вирізати</translation>
    </message>
    <message>
        <source>Копировать</source>
        <translation>Копіювати</translation>
    </message>
    <message>
        <source>Вставить</source>
        <translation>Вставити</translation>
    </message>
    <message>
        <source>Выделить все</source>
        <translation>Виділити все</translation>
    </message>
    <message>
        <source>Возникла проблема...</source>
        <translation>Виникла проблема...</translation>
    </message>
    <message>
        <source>Формат &quot;%1&quot; не поддерживается</source>
        <translation>Формат &quot;%1&quot; не підтримується</translation>
    </message>
    <message>
        <source>Не удается прочитать рисунок из файла &quot;%1&quot;.</source>
        <translation>Не вдається прочитати малюнок з файлу &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Вставка рисунка</source>
        <translation>Вставка малюнка</translation>
    </message>
    <message>
        <source>Графика (*.bmp *.wmf *.emf *.ico *.jpg *.jpeg *.dib *.png);;Все файлы (*.*)</source>
        <translation>Графіка (*.bmp *.wmf *.emf *.ico *.jpg *.jpeg *.dib *.png);;Усі файли (*.*)</translation>
    </message>
    <message>
        <source>Файл &quot;%1&quot; не удается вставить. %2</source>
        <translation>Файл &quot;%1&quot; не вдається вставити. %2</translation>
    </message>
    <message>
        <source>Вставка из файла</source>
        <translation>Вставка з файлу</translation>
    </message>
    <message>
        <source>Файлы RTF (*.rtf);;Текстовые файлы — автоопределение (*.txt);;Текстовые файлы ANSI (*.txt);;Текстовые файлы Unicode (*.txt);;Текстовые файлы OEM (*.txt)</source>
        <translation>Файли RTF (*.rtf);;Текстові файли — автовизначення (*.txt);;Текстові файли ANSI (*.txt);;Текстові файли Unicode (*.txt);;Текстові файли OEM (*.txt)</translation>
    </message>
</context>
<context>
    <name>qvx::DocumentOutput</name>
    <message>
        <source>Возникла проблема...</source>
        <translation>Виникла проблема...</translation>
    </message>
    <message>
        <source>В системе не установлено ни одного принтера.
Распечатка невозможна.</source>
        <translation>В системі не встановлено жодного принтера.
Друк неможливий.</translation>
    </message>
    <message>
        <source>Не удается записать файл &quot;%1&quot;.</source>
        <translation>Не вдається записати файл &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Принтер &quot;%1&quot; сообщил об ошибке.</source>
        <translation>Принтер &quot;%1&quot; повідомив про помилку.</translation>
    </message>
    <message>
        <source>Не удалось напечатать документ.</source>
        <translation>Не вдалося надрукувати документ.</translation>
    </message>
    <message>
        <source>Печать документа…</source>
        <translation>Друк документа…</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Скасувати</translation>
    </message>
    <message>
        <source>Экспорт в Word</source>
        <translation>Експорт у Word</translation>
    </message>
    <message>
        <source>Экспорт в OpenDocument</source>
        <translation>Експорт в OpenDocument</translation>
    </message>
    <message>
        <source>Экспорт в RTF</source>
        <translation>Експорт у RTF</translation>
    </message>
    <message>
        <source>Сохранить как PDF</source>
        <translation>Зберегти як PDF</translation>
    </message>
    <message>
        <source>Возникла проблема...</source>
        <comment>overwrite question</comment>
        <translation>Запитання</translation>
    </message>
    <message>
        <source>Файл с ТАКИМ именем уже существует.
ПЕРЕЗАПИСАТЬ?</source>
        <translation>Файл з ТАКИМ ім&apos;ям вже існує.
ПЕРЕЗАПИСАТИ?</translation>
    </message>
    <message>
        <source>Сохранение в %1…</source>
        <translation>Збереження у %1…</translation>
    </message>
    <message>
        <source>Экспорт</source>
        <translation>Експорт</translation>
    </message>
    <message>
        <source>Документ можно сохранить в RTF: его откроет любой текстовый редактор.</source>
        <translation>Документ можна зберегти в RTF: його відкриє будь-який текстовий редактор.</translation>
    </message>
    <message>
        <source>Сохранить в RTF</source>
        <translation>Зберегти в RTF</translation>
    </message>
    <message>
        <source>Документ сохранен в файл &quot;%1&quot;, но открыть его не удалось.</source>
        <translation>Документ збережено у файл &quot;%1&quot;, але відкрити його не вдалося.</translation>
    </message>
</context>
<context>
    <name>qvx::DocumentParametersDialog</name>
    <message>
        <source>Файл шаблона не найден: </source>
        <translation>Файл шаблону не знайдено: </translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Скасувати</translation>
    </message>
    <message>
        <source>Фотографий на странице фототаблицы:</source>
        <translation>Фотографій на сторінці фототаблиці:</translation>
    </message>
</context>
<context>
    <name>qvx::EditorSearch</name>
    <message>
        <source>Поиск закончен</source>
        <translation>Пошук закінчено</translation>
    </message>
    <message>
        <source>Не могу найти!</source>
        <translation>Не можу знайти!</translation>
    </message>
    <message>
        <source>Поиск и замена</source>
        <translation>Пошук і заміна</translation>
    </message>
    <message>
        <source>Строка не найдена</source>
        <translation>Рядок не знайдено</translation>
    </message>
    <message>
        <source>Замена</source>
        <translation>Заміна</translation>
    </message>
    <message>
        <source>Произведено %1 замен</source>
        <translation>Виконано замін: %1</translation>
    </message>
</context>
<context>
    <name>qvx::EditorSpelling</name>
    <message>
        <source>Орфография</source>
        <translation>Орфографія</translation>
    </message>
    <message>
        <source>Нет вариантов</source>
        <translation>Немає варіантів</translation>
    </message>
    <message>
        <source>Добавить в словарь</source>
        <translation>Додати до словника</translation>
    </message>
    <message>
        <source>Пропустить все</source>
        <translation>Пропустити все</translation>
    </message>
    <message>
        <source>Проверка орфографии недоступна. %1</source>
        <translation>Перевірка орфографії недоступна. %1</translation>
    </message>
</context>
<context>
    <name>qvx::EquipmentDialog</name>
    <message>
        <source>Корректировка стоимости по фактору комплектности отсутствует</source>
        <translation>Коригування вартості за фактором комплектності відсутнє</translation>
    </message>
    <message>
        <source> Модели</source>
        <translation> Моделі</translation>
    </message>
    <message>
        <source> Пояснения</source>
        <translation> Пояснення</translation>
    </message>
    <message>
        <source> Оборудование</source>
        <translation> Обладнання</translation>
    </message>
    <message>
        <source> Цена</source>
        <translation> Ціна</translation>
    </message>
    <message>
        <source>Добавить</source>
        <translation>Додати</translation>
    </message>
    <message>
        <source>Очистить</source>
        <translation>Очистити</translation>
    </message>
    <message>
        <source>Просмотр</source>
        <translation>Перегляд</translation>
    </message>
    <message>
        <source>Установить</source>
        <translation>Встановити</translation>
    </message>
    <message>
        <source>Выйти</source>
        <translation>Вийти</translation>
    </message>
    <message>
        <source>Эта опция уже есть в списке.</source>
        <translation>Ця опція вже є у списку.</translation>
    </message>
    <message>
        <source>Подтверждение</source>
        <translation>Підтвердження</translation>
    </message>
    <message>
        <source>Вы уверены, что хотите удалить списки опций?</source>
        <translation>Ви впевнені, що хочете стерти списки опцій?</translation>
    </message>
    <message>
        <source>Информация</source>
        <translation>Інформація</translation>
    </message>
</context>
<context>
    <name>qvx::ExpertsDialog</name>
    <message>
        <source>Выбор экспертов</source>
        <translation>Вибір експертів</translation>
    </message>
    <message>
        <source>ФИО первого эксперта</source>
        <translation>ФІО першого експерта</translation>
    </message>
    <message>
        <source>Подпись под заключением для первого эксперта</source>
        <translation>Підпис під висновком для першого експерта</translation>
    </message>
    <message>
        <source>ФИО второго эксперта</source>
        <translation>ФІО другого експерта</translation>
    </message>
    <message>
        <source>Подпись под заключением для второго эксперта</source>
        <translation>Підпис під висновком для другого експерта</translation>
    </message>
    <message>
        <source>Предпросмотр абзаца об экспертах в вводной части заключения</source>
        <translation>Попередній огляд абзацу про експертів у початку висновку</translation>
    </message>
    <message>
        <source>Установить</source>
        <translation>Встановити</translation>
    </message>
    <message>
        <source>Выйти</source>
        <translation>Вийти</translation>
    </message>
</context>
<context>
    <name>qvx::FindDialog</name>
    <message>
        <source>Найти</source>
        <translation>Знайти</translation>
    </message>
    <message>
        <source>Образец:</source>
        <translation>Зразок:</translation>
    </message>
    <message>
        <source>С учетом регистра</source>
        <translation>З урахуванням регістру</translation>
    </message>
    <message>
        <source>Только слово целиком</source>
        <translation>Лише слово повністю</translation>
    </message>
    <message>
        <source>Направление</source>
        <translation>Напрямок</translation>
    </message>
    <message>
        <source>Вверх</source>
        <translation>Вгору</translation>
    </message>
    <message>
        <source>Найти далее</source>
        <translation>Знайти далі</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Скасувати</translation>
    </message>
</context>
<context>
    <name>qvx::FormatToolbar</name>
    <message>
        <source>Орфография</source>
        <translation>Орфографія</translation>
    </message>
    <message>
        <source>Проверить орфографию (Shift+F7)</source>
        <translation>Перевірити орфографію (Shift+F7)</translation>
    </message>
    <message>
        <source>Подчеркивание ошибок</source>
        <translation>Підкреслення помилок</translation>
    </message>
    <message>
        <source>Подчеркивать слова с ошибками</source>
        <translation>Підкреслювати слова з помилками</translation>
    </message>
    <message>
        <source>Название шрифта</source>
        <translation>Назва шрифту</translation>
    </message>
    <message>
        <source>Размер шрифта</source>
        <translation>Розмір шрифту</translation>
    </message>
    <message>
        <source>Жирный (Ctrl-b)</source>
        <translation>Жирний (Ctrl-b)</translation>
    </message>
    <message>
        <source>Наклонный (Ctrl-k)</source>
        <translation>Похилий (Ctrl-k)</translation>
    </message>
    <message>
        <source>Подчеркнутый (Ctrl-u)</source>
        <translation>Підкреслений (Ctrl-u)</translation>
    </message>
    <message>
        <source>Выровнять влево</source>
        <translation>Вирівняти ліворуч</translation>
    </message>
    <message>
        <source>Выровнять по середине</source>
        <translation>Вирівняти по центру</translation>
    </message>
    <message>
        <source>Выровнять вправо</source>
        <translation>Вирівняти праворуч</translation>
    </message>
    <message>
        <source>Выровнять по ширине</source>
        <translation>Вирівняти по ширині</translation>
    </message>
    <message>
        <source>Отменить</source>
        <translation>Скасувати</translation>
    </message>
    <message>
        <source>Откат</source>
        <translation>Повернути</translation>
    </message>
    <message>
        <source>Вставить таблицу</source>
        <translation>Вставити таблицю</translation>
    </message>
    <message>
        <source>Вставить картинку из файла</source>
        <translation>Вставити малюнок з файлу</translation>
    </message>
    <message>
        <source>Вставить разделитель</source>
        <translation>Вставити роздільник</translation>
    </message>
</context>
<context>
    <name>qvx::HelpWindow</name>
    <message>
        <source>Руководство пользователя — Quorvex</source>
        <translation>Посібник користувача — Quorvex</translation>
    </message>
    <message>
        <source>Назад</source>
        <translation>Назад</translation>
    </message>
    <message>
        <source>Вперёд</source>
        <translation>Вперед</translation>
    </message>
    <message>
        <source>Содержание</source>
        <translation>Зміст</translation>
    </message>
    <message>
        <source>Назад (Alt+Стрелка влево)</source>
        <translation>Назад (Alt+Стрілка ліворуч)</translation>
    </message>
    <message>
        <source>Вперёд (Alt+Стрелка вправо)</source>
        <translation>Вперед (Alt+Стрілка праворуч)</translation>
    </message>
    <message>
        <source>Содержание руководства (Alt+Home)</source>
        <translation>Зміст посібника (Alt+Home)</translation>
    </message>
    <message>
        <source>Найти в руководстве (Ctrl+F)</source>
        <translation>Знайти в посібнику (Ctrl+F)</translation>
    </message>
    <message>
        <source>Найти в руководстве</source>
        <translation>Знайти в посібнику</translation>
    </message>
    <message>
        <source>Предыдущее</source>
        <translation>Попереднє</translation>
    </message>
    <message>
        <source>Предыдущее место (Shift+F3)</source>
        <translation>Попереднє місце (Shift+F3)</translation>
    </message>
    <message>
        <source>Следующее</source>
        <translation>Наступне</translation>
    </message>
    <message>
        <source>Следующее место (F3, Enter)</source>
        <translation>Наступне місце (F3, Enter)</translation>
    </message>
    <message>
        <source>Текст руководства</source>
        <translation>Текст посібника</translation>
    </message>
    <message>
        <source>Руководство пользователя не найдено: нет файла «%1».</source>
        <translation>Посібник користувача не знайдено: немає файлу «%1».</translation>
    </message>
    <message>
        <source>Не найдено</source>
        <translation>Не знайдено</translation>
    </message>
</context>
<context>
    <name>qvx::InspectionDialog</name>
    <message>
        <source>не указана</source>
        <translation>не вказано</translation>
    </message>
</context>
<context>
    <name>qvx::IntroductionDialog</name>
    <message>
        <source>Список литературы вмещает не более 31 элемента.</source>
        <translation>Список літератури вміщує не більше 31 елемента.</translation>
    </message>
    <message>
        <source>Вставка элемента в список литературы</source>
        <translation>Вставка елемента до списку літератури</translation>
    </message>
    <message>
        <source>Корректировка элемента в списке литературы</source>
        <translation>Коригування елемента у списку літератури</translation>
    </message>
    <message>
        <source>Подтвердите удаление</source>
        <translation>Підтвердіть видалення</translation>
    </message>
    <message>
        <source>Действительно удалить текущий элемент?</source>
        <translation>Дійсно видалити поточний елемент?</translation>
    </message>
    <message>
        <source>Этот номер уже есть в архиве: %1</source>
        <translation>Цей номер уже є в архіві: %1</translation>
    </message>
    <message>
        <source>и ещё %1</source>
        <translation>і ще %1</translation>
    </message>
    <message>
        <source>От кого поступило</source>
        <translation>Від кого надійшло</translation>
    </message>
    <message>
        <source>Вопрос</source>
        <translation>Питання</translation>
    </message>
    <message>
        <source>Вопросы</source>
        <translation>Питання</translation>
    </message>
</context>
<context>
    <name>qvx::LetterheadEditor</name>
    <message>
        <source>Шапка для отчета</source>
        <translation>Шапка для звіту</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Зберегти</translation>
    </message>
    <message>
        <source>Из файла…</source>
        <translation>З файлу…</translation>
    </message>
    <message>
        <source>В файл…</source>
        <translation>У файл…</translation>
    </message>
    <message>
        <source>Исходная</source>
        <translation>Початкова</translation>
    </message>
    <message>
        <source>Выйти</source>
        <translation>Вийти</translation>
    </message>
    <message>
        <source>Шапка из файла</source>
        <translation>Шапка з файлу</translation>
    </message>
    <message>
        <source>Файлы RTF (*.rtf)</source>
        <translation>Файли RTF (*.rtf)</translation>
    </message>
    <message>
        <source>Шапка в файл</source>
        <translation>Шапка у файл</translation>
    </message>
    <message>
        <source>Шапка изменена. Сохранить изменения?</source>
        <translation>Шапку змінено. Зберегти зміни?</translation>
    </message>
    <message>
        <source>Шапку нельзя изменить: сохранение потеряло бы название учреждения и список экспертов.</source>
        <translation>Шапку не можна змінити: збереження втратило б назву установи та список експертів.</translation>
    </message>
</context>
<context>
    <name>qvx::MainWindow</name>
    <message>
        <source>Текст заключения не соответствует данным: изменено: %1.</source>
        <translation>Текст висновку не відповідає даним: змінено: %1.</translation>
    </message>
    <message>
        <source>Изменения данных</source>
        <translation>Зміни даних</translation>
    </message>
    <message>
        <source>Показать</source>
        <translation>Показати</translation>
    </message>
    <message>
        <source>Обновить</source>
        <translation>Оновити</translation>
    </message>
    <message>
        <source>Вывести так</source>
        <translation>Вивести так</translation>
    </message>
    <message>
        <source>Текст заключения не соответствует данным: изменено: %1. Вывести его так?</source>
        <translation>Текст висновку не відповідає даним: змінено: %1. Вивести його так?</translation>
    </message>
    <message>
        <source>Заключение перестроено: обновлено абзацев: %1, сохранено исправлений эксперта: %2.</source>
        <translation>Висновок перебудовано: оновлено абзаців: %1, збережено виправлень експерта: %2.</translation>
    </message>
    <message>
        <source>Не перестраивать</source>
        <translation>Не перебудовувати</translation>
    </message>
    <message>
        <source>Не сейчас</source>
        <translation>Не зараз</translation>
    </message>
    <message>
        <source>Обновить, сохранив исправления</source>
        <translation>Оновити, зберігши виправлення</translation>
    </message>
    <message>
        <source>Данные изменились. Обновить текст заключения? Исправления, внесённые в текст вручную, будут сохранены.</source>
        <translation>Дані змінилися. Оновити текст висновку? Виправлення, внесені в текст вручну, буде збережено.</translation>
    </message>
    <message>
        <source>Параметры документа…</source>
        <translation>Параметри документа…</translation>
    </message>
    <message>
        <source>Перестроить</source>
        <translation>Перебудувати</translation>
    </message>
    <message>
        <source>Сохраненная с заключением последняя сборка текста не читается: при перестроении исправления, внесенные вручную, не будут сохранены автоматически.</source>
        <translation>Збережена з висновком остання збірка тексту не читається: під час перебудови виправлення, внесені вручну, не буде збережено автоматично.</translation>
    </message>
    <message>
        <source>В Word</source>
        <translation>У Word</translation>
    </message>
    <message>
        <source>В RTF</source>
        <translation>У RTF</translation>
    </message>
    <message>
        <source>Сохранить как PDF…</source>
        <translation>Зберегти як PDF…</translation>
    </message>
    <message>
        <source>Возникла проблема...</source>
        <translation>Виникла проблема...</translation>
    </message>
    <message>
        <source>Вопрос</source>
        <translation>Запитання</translation>
    </message>
    <message>
        <source>Подтверждение</source>
        <translation>Підтвердження</translation>
    </message>
    <message>
        <source>Вы действительно хотите закрыть программу ?</source>
        <translation>Ви дійсно бажаєте закрити програму ?</translation>
    </message>
    <message>
        <source>Сохраненные заключения (*.exp)</source>
        <translation>Збережені висновки (*.exp)</translation>
    </message>
    <message>
        <source>Сохранить изменения?</source>
        <translation>Зберегти зміни?</translation>
    </message>
    <message>
        <source>Сохранить заключение</source>
        <translation>Зберегти висновок</translation>
    </message>
    <message>
        <source>Возникла проблема...</source>
        <comment>overwrite question</comment>
        <translation>Запитання</translation>
    </message>
    <message>
        <source>Файл с ТАКИМ именем уже существует.
ПЕРЕЗАПИСАТЬ?</source>
        <translation>Файл з ТАКИМ ім&apos;ям вже існує.
ПЕРЕЗАПИСАТИ?</translation>
    </message>
    <message>
        <source>Открыть заключение</source>
        <translation>Відкрити висновок</translation>
    </message>
    <message>
        <source>Текст заключения в файле &quot;%1&quot; не читается.</source>
        <translation>Текст висновку у файлі &quot;%1&quot; не читається.</translation>
    </message>
    <message>
        <source>Внимание</source>
        <translation>Увага</translation>
    </message>
    <message>
        <source>Текст заключения в этом файле записан в другом формате и не загружен; постройте заключение заново.</source>
        <translation>Текст висновку в цьому файлі записаний в іншому форматі і не завантажений; побудуйте висновок заново.</translation>
    </message>
    <message>
        <source>Файл &quot;%1&quot; поврежден: его содержимое изменилось после записи.
Открыть то, что в нем еще читается, как новое несохраненное заключение?</source>
        <translation>Файл &quot;%1&quot; пошкоджено: його вміст змінився після запису.
Відкрити те, що в ньому ще читається, як новий незбережений висновок?</translation>
    </message>
    <message>
        <source>Не удалось открыть папку &quot;%1&quot;.</source>
        <translation>Не вдалося відкрити папку &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Зберегти</translation>
    </message>
    <message>
        <source>Сохранить как…</source>
        <translation>Зберегти як…</translation>
    </message>
    <message>
        <source>Перестроить заключение? Исправления, внесённые в текст вручную, будут заменены.</source>
        <translation>Перебудувати висновок? Виправлення, внесені в текст вручну, буде замінено.</translation>
    </message>
    <message>
        <source>Во вводной части не заполнено: %1. В заключении эти места останутся пустыми.</source>
        <translation>У вступній частині не заповнено: %1. У висновку ці місця залишаться порожніми.</translation>
    </message>
    <message>
        <source>Открыть вводную (F6)</source>
        <translation>Відкрити вступну (F6)</translation>
    </message>
    <message>
        <source>Построить так</source>
        <translation>Побудувати так</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Скасувати</translation>
    </message>
    <message>
        <source>Новое заключение</source>
        <translation>Новий висновок</translation>
    </message>
    <message>
        <source>Документ сохранен в файл %1</source>
        <translation>Документ збережено у файл %1</translation>
    </message>
    <message>
        <source>Открыть папку с файлом</source>
        <translation>Відкрити папку з файлом</translation>
    </message>
    <message>
        <source>Файл &quot;%1&quot; не найден: его удалили или переместили. Укажите, куда сохранить заключение.</source>
        <translation>Файл &quot;%1&quot; не знайдено: його видалили або перемістили. Вкажіть, куди зберегти висновок.</translation>
    </message>
    <message>
        <source>Файл &quot;%1&quot; доступен только для чтения.</source>
        <translation>Файл &quot;%1&quot; доступний лише для читання.</translation>
    </message>
    <message>
        <source>Папка &quot;%1&quot; закрыта для записи.</source>
        <translation>Папка &quot;%1&quot; закрита для запису.</translation>
    </message>
    <message>
        <source>Укажите, куда сохранить заключение.</source>
        <translation>Вкажіть, куди зберегти висновок.</translation>
    </message>
    <message>
        <source>Файл &quot;%1&quot; изменен другой программой после того, как заключение было открыто или сохранено. Заменить его этим заключением?</source>
        <translation>Файл &quot;%1&quot; змінено іншою програмою після того, як висновок було відкрито або збережено. Замінити його цим висновком?</translation>
    </message>
    <message>
        <source>Заменить</source>
        <translation>Замінити</translation>
    </message>
    <message>
        <source>Заключение сохранено в файл %1</source>
        <translation>Висновок збережено у файл %1</translation>
    </message>
    <message>
        <source>Открыто заключение %1</source>
        <translation>Відкрито висновок %1</translation>
    </message>
    <message>
        <source>ХОТИТЕ НАЧАТЬ РАБОТАТЬ С НОВЫМ ТРАНСПОРТНЫМ СРЕДСТВОМ?</source>
        <translation>БАЖАЄТЕ ПОЧАТИ РОБОТУ З НОВИМ ТРАНСПОРТНИМ ЗАСОБОМ?</translation>
    </message>
    <message>
        <source>Архив</source>
        <translation>Архів</translation>
    </message>
    <message>
        <source>Архив заключений
(Ctrl+Shift+F)</source>
        <translation>Архів висновків
(Ctrl+Shift+F)</translation>
    </message>
    <message>
        <source>Фототаблица</source>
        <translation>Фототаблиця</translation>
    </message>
    <message>
        <source>Фотографии к заключению: фототаблица
(Shift+F4)</source>
        <translation>Фотографії до висновку: фототаблиця
(Shift+F4)</translation>
    </message>
    <message>
        <source>Указать осмотр</source>
        <translation>Вказати огляд</translation>
    </message>
    <message>
        <source>Фототаблица обновлена.</source>
        <translation>Фототаблицю оновлено.</translation>
    </message>
    <message>
        <source>Заключение по этому делу ещё не построено. Заполните данные (F5, F6, F7) и постройте его.</source>
        <translation>Висновок у цій справі ще не побудовано. Заповніть дані (F5, F6, F7) і побудуйте його.</translation>
    </message>
    <message>
        <source>Построить заключение</source>
        <translation>Побудувати висновок</translation>
    </message>
    <message>
        <source>Снимок объявления</source>
        <translation>Знімок оголошення</translation>
    </message>
    <message>
        <source>Изображения (*.jpg *.jpeg *.png *.webp *.tif *.tiff)</source>
        <translation>Зображення (*.jpg *.jpeg *.png *.webp *.tif *.tiff)</translation>
    </message>
    <message>
        <source>Выдать</source>
        <translation>Видати</translation>
    </message>
    <message>
        <source>Выдать заключение: PDF для выдачи, после чего заключение только для чтения</source>
        <translation>Видати висновок: PDF для видачі, після чого висновок лише для читання</translation>
    </message>
    <message>
        <source>Выдать заключение…</source>
        <translation>Видати висновок…</translation>
    </message>
    <message>
        <source>История версий…</source>
        <translation>Історія версій…</translation>
    </message>
    <message>
        <source>Изменить (новая версия)</source>
        <translation>Змінити (нова версія)</translation>
    </message>
    <message>
        <source>Выдано %1, версия %2</source>
        <translation>Видано %1, версія %2</translation>
    </message>
    <message>
        <source>Текст заключения</source>
        <translation>Текст висновку</translation>
    </message>
    <message>
        <source>Загрузить…</source>
        <translation>Завантажити…</translation>
    </message>
    <message>
        <source>Последние заключения</source>
        <translation>Останні висновки</translation>
    </message>
    <message>
        <source>Очистить список</source>
        <translation>Очистити список</translation>
    </message>
    <message>
        <source>Список пуст</source>
        <translation>Список порожній</translation>
    </message>
    <message>
        <source>Руководство пользователя
(F1)</source>
        <translation>Посібник користувача
(F1)</translation>
    </message>
</context>
<context>
    <name>qvx::MarketValueDialog</name>
    <message>
        <source>Шестизначный/пятизначный счетчик</source>
        <translation>Шестизначний/п`ятизначний лічильник</translation>
    </message>
    <message>
        <source>Расчет растаможки..</source>
        <translation>Розрах. розмитнення</translation>
    </message>
    <message>
        <source>Расчет стоимостного эквивлента установленных государством таможенных платежей (для физических лиц)
(F11)</source>
        <translation>Розрахунок вартісного еквівалента встановлених державою митних платежів (для фізичних осіб)
(F11)</translation>
    </message>
    <message>
        <source>Коэффициент рынка региона принимает одно из трёх значений (0.97, 1, 1.03)</source>
        <translation>Коефіцієнт ринку регіону приймає одне з трьох значень (0.97, 1, 1.03)</translation>
    </message>
    <message>
        <source>Срок эксплуатации в месяцах</source>
        <translation>Термін експлуатації в місяцях</translation>
    </message>
    <message>
        <source>К построению отчета</source>
        <translation>До побудови звіту</translation>
    </message>
    <message>
        <source>В связи с внесением изменений в законодательство<byte value="xd"/>
расчёт таможенной пошлины временно не может быть произведён.<byte value="xd"/>
При необходимости расчёт выполняется вручную.</source>
        <translation>У зв&apos;язку з внесенням змін до законодавства<byte value="xd"/>
розрахунок розмитнення тимчасово не може бути виконан.<byte value="xd"/>
Якщо необхідно розрахунок виконується самостійно.</translation>
    </message>
    <message>
        <source>Не установлен нормативный или фактический пробег.</source>
        <translation>Не встановлено нормативний або фактичний пробіг.</translation>
    </message>
    <message>
        <source>У вас задан курс доллара равным 0 !</source>
        <translation>У вас задано курс долара рівним 0 !</translation>
    </message>
    <message>
        <source>Сдод = Св1 - (Свр + ВТВ)</source>
        <translation>Сдод = Св1 - (Свр + ВТВ)</translation>
    </message>
    <message>
        <source>По датам ТС: с %1 по дату оценки %2.</source>
        <translation>За датами ТЗ: з %1 до дати оцінки %2.</translation>
    </message>
    <message>
        <source>0 месяцев: проверьте даты изготовления и оценки.</source>
        <translation>0 місяців: перевірте дати виготовлення та оцінки.</translation>
    </message>
    <message>
        <source>Введено вручную; по датам ТС %1 мес.</source>
        <translation>Введено вручну; за датами ТЗ %1 міс.</translation>
    </message>
    <message>
        <source>Введено вручную.</source>
        <translation>Введено вручну.</translation>
    </message>
    <message>
        <source>Даты ТС не указаны: введите срок или укажите даты в данных ТС.</source>
        <translation>Дати ТЗ не вказано: введіть строк або вкажіть дати в даних ТЗ.</translation>
    </message>
    <message>
        <source>Срок эксплуатации, лет</source>
        <translation>Строк експлуатації, років</translation>
    </message>
    <message>
        <source>Пометка в исследовании о том, что М = 0 
из-за того, что срок экспл. ТС&gt;8 лет</source>
        <translation>Позначка в дослідженні про те, що М = 0 
через те, що строк експл. ТЗ&gt;8 років</translation>
    </message>
    <message>
        <source>Предложения...</source>
        <translation>Пропозиції...</translation>
    </message>
    <message>
        <source>Цена по предложениям о продаже той же модели и года выпуска (Ctrl+F10)</source>
        <translation>Ціна за пропозиціями щодо продажу тієї ж моделі та року випуску (Ctrl+F10)</translation>
    </message>
</context>
<context>
    <name>qvx::ModificationOptionsDialog</name>
    <message>
        <source>Выйти</source>
        <translation>Вийти</translation>
    </message>
    <message>
        <source> Наименование оборудования</source>
        <translation> Найменування обладнання</translation>
    </message>
    <message>
        <source>Информация</source>
        <translation>Інформація</translation>
    </message>
    <message>
        <source>Перечень опций модификации не приводится</source>
        <translation>Перелік опцій модифікації не наводиться</translation>
    </message>
    <message>
        <source>Опции модификации</source>
        <translation>Опції модифікації</translation>
    </message>
</context>
<context>
    <name>qvx::NewPriceAnalogDialog</name>
    <message>
        <source>Расчет Цн</source>
        <translation>Розрахунок Цн</translation>
    </message>
    <message>
        <source>Источник информации!</source>
        <translation>Джерело інформації</translation>
    </message>
</context>
<context>
    <name>qvx::NewVehiclesDialog</name>
    <message>
        <source>Поставщик информации:</source>
        <translation>Постачальник інформації:</translation>
    </message>
    <message>
        <source>Цена этой модели не указана числом.</source>
        <translation>Ціна цієї моделі не вказана числом.</translation>
    </message>
</context>
<context>
    <name>qvx::OfficeConversion</name>
    <message>
        <source>Для сохранения в DOCX и ODT нужен LibreOffice (пакет libreoffice-writer), а он не найден.</source>
        <translation>Для збереження у DOCX та ODT потрібен LibreOffice (пакет libreoffice-writer), а його не знайдено.</translation>
    </message>
    <message>
        <source>Не удалось записать временный файл для LibreOffice.</source>
        <translation>Не вдалося записати тимчасовий файл для LibreOffice.</translation>
    </message>
    <message>
        <source>LibreOffice не смог преобразовать документ: не удалось запустить %1.</source>
        <translation>LibreOffice не зміг перетворити документ: не вдалося запустити %1.</translation>
    </message>
    <message>
        <source>его процесс прервался.</source>
        <translation>його процес перервався.</translation>
    </message>
    <message>
        <source>он завершился с кодом %1.</source>
        <translation>він завершився з кодом %1.</translation>
    </message>
    <message>
        <source>файл не создан.</source>
        <translation>файл не створено.</translation>
    </message>
    <message>
        <source>LibreOffice не смог преобразовать документ: %1</source>
        <translation>LibreOffice не зміг перетворити документ: %1</translation>
    </message>
    <message>
        <source>LibreOffice не закончил преобразование за %1 с.</source>
        <translation>LibreOffice не завершив перетворення за %1 с.</translation>
    </message>
    <message>
        <source>Преобразование отменено.</source>
        <translation>Перетворення скасовано.</translation>
    </message>
</context>
<context>
    <name>qvx::OwnCategoryDialog</name>
    <message>
        <source>Другая категория ТС</source>
        <translation>Інша категорія ТЗ</translation>
    </message>
    <message>
        <source>Категория ТС в именительном падеже</source>
        <translation>Категорія ТЗ в називному відмінку</translation>
    </message>
    <message>
        <source>Категория ТС в родительном падеже</source>
        <translation>Категорія ТЗ в родовому відмінку</translation>
    </message>
    <message>
        <source>Ввод наименования категории в обоих падежах нужен обязательно для КОРРЕКТНОГО построения отчета.</source>
        <translation>Уведення найменування у двох відмінниках потрібний для КОРЕКТНІЙ побудови звіта...</translation>
    </message>
    <message>
        <source>Установить</source>
        <translation>Встановити</translation>
    </message>
    <message>
        <source>Выйти</source>
        <translation>Вийти</translation>
    </message>
</context>
<context>
    <name>qvx::PartsListDialog</name>
    <message>
        <source>Укажите наименование деталей</source>
        <translation>Вкажіть назву деталей</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Скасувати</translation>
    </message>
    <message>
        <source>Наименования деталей</source>
        <translation>Найменування деталей</translation>
    </message>
</context>
<context>
    <name>qvx::PercentageIndicatorDialog</name>
    <message>
        <source>Цена не прочитана: </source>
        <translation>Ціну не прочитано: </translation>
    </message>
</context>
<context>
    <name>qvx::PhotoTableDialog</name>
    <message>
        <source>Фототаблица</source>
        <translation>Фототаблиця</translation>
    </message>
    <message>
        <source>Перетащите сюда файлы фотографий или перетаскивайте фотографии, чтобы изменить их порядок. Подпись изменяется двойным щелчком.</source>
        <translation>Перетягніть сюди файли фотографій або перетягуйте фотографії, щоб змінити їхній порядок. Підпис змінюється подвійним клацанням.</translation>
    </message>
    <message>
        <source>Добавить…</source>
        <translation>Додати…</translation>
    </message>
    <message>
        <source>Удалить</source>
        <translation>Видалити</translation>
    </message>
    <message>
        <source>Раньше</source>
        <translation>Раніше</translation>
    </message>
    <message>
        <source>Позже</source>
        <translation>Пізніше</translation>
    </message>
    <message>
        <source>Повернуть влево</source>
        <translation>Повернути ліворуч</translation>
    </message>
    <message>
        <source>Повернуть вправо</source>
        <translation>Повернути праворуч</translation>
    </message>
    <message>
        <source>Подпись</source>
        <translation>Підпис</translation>
    </message>
    <message>
        <source>Просмотр</source>
        <translation>Перегляд</translation>
    </message>
    <message>
        <source>Отменить</source>
        <translation>Скасувати</translation>
    </message>
    <message>
        <source>Повторить</source>
        <translation>Повторити</translation>
    </message>
    <message>
        <source>ОК</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Скасувати</translation>
    </message>
    <message>
        <source>Добавить фотографии</source>
        <translation>Додати фотографії</translation>
    </message>
    <message>
        <source>Изображения (*.jpg *.jpeg *.png *.webp *.tif *.tiff);;Все файлы (*)</source>
        <translation>Зображення (*.jpg *.jpeg *.png *.webp *.tif *.tiff);;Усі файли (*)</translation>
    </message>
    <message>
        <source>Добавление фотографий…</source>
        <translation>Додавання фотографій…</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Закрити</translation>
    </message>
    <message>
        <source>Фотографии</source>
        <translation>Фотографії</translation>
    </message>
</context>
<context>
    <name>qvx::PhotoTableModel</name>
    <message>
        <source>Добавить фотографии</source>
        <translation>Додати фотографії</translation>
    </message>
    <message>
        <source>Удалить фотографию</source>
        <translation>Видалити фотографію</translation>
    </message>
    <message>
        <source>Переместить фотографию</source>
        <translation>Перемістити фотографію</translation>
    </message>
    <message>
        <source>Повернуть фотографию</source>
        <translation>Повернути фотографію</translation>
    </message>
    <message>
        <source>Изменить подпись</source>
        <translation>Змінити підпис</translation>
    </message>
</context>
<context>
    <name>qvx::PresentOptionsDialog</name>
    <message>
        <source>Опции модификации</source>
        <translation>Опції модифікації</translation>
    </message>
    <message>
        <source> Опциональное оборудование</source>
        <translation>Опціональне обладнання</translation>
    </message>
    <message>
        <source>Изменить цену</source>
        <translation> Змінити ціну</translation>
    </message>
    <message>
        <source>Удалить</source>
        <translation>Видалити</translation>
    </message>
</context>
<context>
    <name>qvx::PrintPreviewDialog</name>
    <message>
        <source>Просмотр перед печатью</source>
        <translation>Перегляд перед друком</translation>
    </message>
    <message>
        <source>По ширине страницы (Ctrl+1)</source>
        <translation>По ширині сторінки (Ctrl+1)</translation>
    </message>
    <message>
        <source>Страница полностью (Ctrl+2)</source>
        <translation>Сторінка повністю (Ctrl+2)</translation>
    </message>
    <message>
        <source>По ширине</source>
        <translation>По ширині</translation>
    </message>
    <message>
        <source>Вся страница</source>
        <translation>Вся сторінка</translation>
    </message>
    <message>
        <source>Первая (Ctrl-PgUp)</source>
        <translation>Перша (Ctrl-PgUp)</translation>
    </message>
    <message>
        <source>Предыдущая (PgUp)</source>
        <translation>Попередня (PgUp)</translation>
    </message>
    <message>
        <source>Следующая (PgDn)</source>
        <translation>Наступна (PgDn)</translation>
    </message>
    <message>
        <source>Последняя (Ctrl-PgDn)</source>
        <translation>Остання (Ctrl-PgDn)</translation>
    </message>
    <message>
        <source>Печать документа</source>
        <translation>Друк документа</translation>
    </message>
    <message>
        <source>Печать…</source>
        <translation>Друк…</translation>
    </message>
    <message>
        <source>Сохранить как PDF/A</source>
        <translation>Зберегти як PDF/A</translation>
    </message>
    <message>
        <source>Сохранить как PDF…</source>
        <translation>Зберегти як PDF…</translation>
    </message>
    <message>
        <source>Закрыть окно (Esc)</source>
        <translation>Закрити вікно (Esc)</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Закрити</translation>
    </message>
    <message>
        <source>Требуется значение в интервале [10;500]</source>
        <translation>Потрібне значення в інтервалі [10;500]</translation>
    </message>
    <message>
        <source>%1 из %2</source>
        <translation>%1 з %2</translation>
    </message>
    <message>
        <source>Страницы</source>
        <translation>Сторінки</translation>
    </message>
</context>
<context>
    <name>qvx::QuestionDialog</name>
    <message>
        <source>Вставить &quot;государственный номерной  знак&quot;</source>
        <translation>Вставити &quot;державний номерний знак&quot;</translation>
    </message>
    <message>
        <source>Вставить &quot;идентификационный номер&quot;</source>
        <translation>Вставити &quot;ідентифікаційний номер&quot;</translation>
    </message>
    <message>
        <source>Вставить &quot;номер кузова&quot;</source>
        <translation>Вставити &quot;номер кузова&quot;</translation>
    </message>
    <message>
        <source>Вставить &quot;номер двигателя&quot;</source>
        <translation>Вставити &quot;номер двигуна&quot;</translation>
    </message>
    <message>
        <source>Вставить &quot;номер шасси&quot;</source>
        <translation>Вставити &quot;номер шасі&quot;</translation>
    </message>
    <message>
        <source>Вставить &quot;номер рамы&quot;</source>
        <translation>Вставити &quot;номер рами&quot;</translation>
    </message>
    <message>
        <source>Вставить &quot;свидетельство о регистрации&quot;</source>
        <translation>Вставити &quot;свідоцтво про реєстрацію&quot;</translation>
    </message>
    <message>
        <source>Вставить &quot;технический паспорт&quot;</source>
        <translation>Вставити &quot;технічний паспорт&quot;</translation>
    </message>
    <message>
        <source>Вставить &quot;владелец&quot;</source>
        <translation>Вставити &quot;власник&quot;</translation>
    </message>
    <message>
        <source>Вставить &quot;год выпуска&quot;</source>
        <translation>Вставити &quot;рік випуску&quot;</translation>
    </message>
    <message>
        <source>Формулировка вопроса</source>
        <translation>Формулювання питань</translation>
    </message>
    <message>
        <source>Какой вопрос формировать?</source>
        <translation>Яке питання зформувати?</translation>
    </message>
    <message>
        <source>Вопрос по поводу определения стоимости</source>
        <translation>Питання про ринкову вартість ТЗ</translation>
    </message>
    <message>
        <source>Вопрос по поводу определения ВТВ</source>
        <translation>Питання про розрахунок ВТВ</translation>
    </message>
    <message>
        <source>Предварительный просмотр вопроса:</source>
        <translation>Попередній огляд питання</translation>
    </message>
    <message>
        <source>Установить</source>
        <translation>Встановити</translation>
    </message>
    <message>
        <source>Выйти</source>
        <translation>Вийти</translation>
    </message>
</context>
<context>
    <name>qvx::RadioGroup</name>
    <message>
        <source>Отмена</source>
        <translation>Скасувати</translation>
    </message>
</context>
<context>
    <name>qvx::ReplaceDialog</name>
    <message>
        <source>Заменить</source>
        <translation>Замінити</translation>
    </message>
    <message>
        <source>Образец:</source>
        <translation>Зразок:</translation>
    </message>
    <message>
        <source>Заменить на:</source>
        <translation>Замінити на:</translation>
    </message>
    <message>
        <source>С учетом регистра</source>
        <translation>З урахуванням регістру</translation>
    </message>
    <message>
        <source>Только слово целиком</source>
        <translation>Лише слово повністю</translation>
    </message>
    <message>
        <source>Найти далее</source>
        <translation>Знайти далі</translation>
    </message>
    <message>
        <source>Заменить все</source>
        <translation>Замінити все</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Скасувати</translation>
    </message>
    <message>
        <source>Поиск и замена</source>
        <translation>Пошук і заміна</translation>
    </message>
    <message>
        <source>Строка не найдена</source>
        <translation>Рядок не знайдено</translation>
    </message>
</context>
<context>
    <name>qvx::ReportStylesDialog</name>
    <message>
        <source>Возникла проблема...</source>
        <translation>Виникла проблема...</translation>
    </message>
    <message>
        <source>INI-файлы (*.ini)</source>
        <translation>INI-файли (*.ini)</translation>
    </message>
    <message>
        <source>Сохранение выполнено удовлетворительно.</source>
        <translation>Збереження виконано задовільно.</translation>
    </message>
    <message>
        <source>Сохранить шрифты программы</source>
        <translation>Зберегти шрифти програми</translation>
    </message>
    <message>
        <source>Открыть шрифты программы</source>
        <translation>Відкрити шрифти програми</translation>
    </message>
    <message>
        <source>Загрузка выполнена удовлетворительно.</source>
        <translation>Завантаження виконано задовільно.</translation>
    </message>
    <message>
        <source>Размер:</source>
        <translation>Розмір:</translation>
    </message>
    <message>
        <source>Подпись эксперта</source>
        <translation>Підпис експерта</translation>
    </message>
    <message>
        <source>не задана: подпись без штампа времени</source>
        <translation>не задано: підпис без штампа часу</translation>
    </message>
    <message>
        <source>Адрес службы штампов времени (RFC 3161), http:// или https://: ее штамп получает каждая подпись эксперта.</source>
        <translation>Адреса служби штампів часу (RFC 3161), http:// або https://: її штамп отримує кожен підпис експерта.</translation>
    </message>
    <message>
        <source>Библиотека PKCS#11 токена или смарт-карты эксперта (файл .so).</source>
        <translation>Бібліотека PKCS#11 токена або смарт-картки експерта (файл .so).</translation>
    </message>
    <message>
        <source>Обзор…</source>
        <translation>Огляд…</translation>
    </message>
    <message>
        <source>Служба штампов времени:</source>
        <translation>Служба штампів часу:</translation>
    </message>
    <message>
        <source>Модуль токена PKCS#11:</source>
        <translation>Модуль токена PKCS#11:</translation>
    </message>
    <message>
        <source>Модуль токена PKCS#11</source>
        <translation>Модуль токена PKCS#11</translation>
    </message>
    <message>
        <source>Модули PKCS#11 (*.so *.so.*)</source>
        <translation>Модулі PKCS#11 (*.so *.so.*)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; не является адресом службы штампов времени: нужен адрес http:// или https://.</source>
        <translation>&quot;%1&quot; не є адресою служби штампів часу: потрібна адреса http:// або https://.</translation>
    </message>
</context>
<context>
    <name>qvx::ResearchPartDialog</name>
    <message>
        <source>Выход</source>
        <translation>Вихід</translation>
    </message>
    <message>
        <source>Исследовательская часть</source>
        <translation>Дослідницька частина</translation>
    </message>
    <message>
        <source>Вывод</source>
        <translation>Висновок</translation>
    </message>
</context>
<context>
    <name>qvx::SnippetNotebookDialog</name>
    <message>
        <source>«Записная книжка» для заготовок</source>
        <translation>«Записна книжка» для заготівок</translation>
    </message>
    <message>
        <source>Выделите требуемый фрагмент и скопируйте его через буфер обмена (Clipboard). Выход из окна - Esc.</source>
        <translation>Виділить потрібний фрагмент і зкопіруйте його через буфер обміну (Clipboard).</translation>
    </message>
    <message>
        <source>Выйти</source>
        <translation>Вихід</translation>
    </message>
    <message>
        <source>Закрыть без сохранения?</source>
        <translation>Закрити без збереження?</translation>
    </message>
    <message>
        <source>Заготовки</source>
        <translation>Заготовки</translation>
    </message>
</context>
<context>
    <name>qvx::SpellingDialog</name>
    <message>
        <source>Проверить орфографию</source>
        <translation>Перевірити орфографію</translation>
    </message>
    <message>
        <source>Нет в словаре:</source>
        <translation>Немає в словнику:</translation>
    </message>
    <message>
        <source>Заменить на:</source>
        <translation>Замінити на:</translation>
    </message>
    <message>
        <source>Варианты:</source>
        <translation>Варіанти:</translation>
    </message>
    <message>
        <source>Заменить</source>
        <translation>Замінити</translation>
    </message>
    <message>
        <source>Заменить все</source>
        <translation>Замінити все</translation>
    </message>
    <message>
        <source>Пропустить</source>
        <translation>Пропустити</translation>
    </message>
    <message>
        <source>Пропустить все</source>
        <translation>Пропустити все</translation>
    </message>
    <message>
        <source>Добавить в словарь</source>
        <translation>Додати до словника</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Закрити</translation>
    </message>
    <message>
        <source>Нет в словаре (абзац %1):</source>
        <translation>Немає в словнику (абзац %1):</translation>
    </message>
    <message>
        <source>Слово другого языка (абзац %1): %2</source>
        <translation>Слово іншої мови (абзац %1): %2</translation>
    </message>
    <message>
        <source>Слов с ошибками не найдено.</source>
        <translation>Слів з помилками не знайдено.</translation>
    </message>
    <message>
        <source>Проверка орфографии завершена.</source>
        <translation>Перевірку орфографії завершено.</translation>
    </message>
    <message>
        <source>Орфография</source>
        <translation>Орфографія</translation>
    </message>
</context>
<context>
    <name>qvx::UsedPriceAnalogDialog</name>
    <message>
        <source>Расчет Сд</source>
        <translation>Розрахунок Сд</translation>
    </message>
</context>
<context>
    <name>qvx::VariantsDialog</name>
    <message>
        <source>Варианты исполнения КТС</source>
        <translation>Варіанти виконання</translation>
    </message>
    <message>
        <source>Информация</source>
        <translation>Інформація</translation>
    </message>
    <message>
        <source>У данного КТС не существует альтернативных вариантов исполнения!</source>
        <translation>У даного КТЗ не існує альтернативних варіантів виконання!</translation>
    </message>
</context>
<context>
    <name>qvx::VehicleDataDialog</name>
    <message>
        <source>Ошибка</source>
        <translation>Помилка</translation>
    </message>
    <message>
        <source>Это не число!</source>
        <translation>Це не число!</translation>
    </message>
    <message>
        <source>Предупреждение</source>
        <translation>Попередження</translation>
    </message>
    <message>
        <source>Дата оценки %1 раньше даты изготовления КТС %2.
Проверьте даты: срок эксплуатации вычислен между ними.</source>
        <translation>Дата оцінки %1 раніше дати виготовлення КТЗ %2.
Перевірте дати: строк експлуатації обчислено між ними.</translation>
    </message>
    <message>
        <source>Количество полных лет эксплуатации: %1, больше %2. Продолжить?</source>
        <translation>Кількість повних років експлуатації: %1, більше %2. Продовжити?</translation>
    </message>
    <message>
        <source>Предложения...</source>
        <translation>Пропозиції...</translation>
    </message>
    <message>
        <source>Цена по предложениям о продаже той же модели и года выпуска (Ctrl+F10)</source>
        <translation>Ціна за пропозиціями щодо продажу тієї ж моделі та року випуску (Ctrl+F10)</translation>
    </message>
    <message>
        <source>Цена взята из предложений о продаже. Заменить ее ценой бюллетеня?</source>
        <translation>Ціну взято з пропозицій щодо продажу. Замінити її ціною бюлетеня?</translation>
    </message>
</context>
<context>
    <name>qvx::YearByProgramDialog</name>
    <message>
        <source>Введите название программного продукта</source>
        <translation>Введіть назву програмного продукту</translation>
    </message>
    <message>
        <source>Название программного продукта</source>
        <translation>Назва програмного продукту</translation>
    </message>
</context>
<context>
    <name>qvx::YearByRegistrationDialog</name>
    <message>
        <source>Введите дату регистрации</source>
        <translation>Введіть дату реєстрації</translation>
    </message>
    <message>
        <source>Дата регистрации</source>
        <translation>Дата реєстрації</translation>
    </message>
</context>
<context>
    <name>CurrencyRates</name>
    <message>
        <source>Курсы валют:
Доллар США - %1
Марка Германии - %2
Рос. рубль - %3
ЕВРО - %4</source>
        <translation>Курси валют:
Долар США - %1
Марка Німеччини - %2
Рос. рубль - %3
ЄВРО - %4</translation>
    </message>
</context>
<context>
    <name>qvx::InsertTableDialog</name>
    <message>
        <source>Вставка таблицы</source>
        <translation>Вставлення таблиці</translation>
    </message>
    <message>
        <source>Количество столбцов</source>
        <translation>Кількість стовпців</translation>
    </message>
    <message>
        <source>Количество строк</source>
        <translation>Кількість рядків</translation>
    </message>
    <message>
        <source>Выход</source>
        <translation>Вихід</translation>
    </message>
</context>
<context>
    <name>qvx::ReplacedPartsDialog</name>
    <message>
        <source>Увеличение стоимости ТС при замене его деталей, узлов, агрегатов на новые</source>
        <translation>Збільшення вартості ТЗ при заміні його деталей, вузлів, агрегатів на нові</translation>
    </message>
    <message>
        <source>Добавить строчку</source>
        <translation>Додати рядок</translation>
    </message>
    <message>
        <source>Пересчитать</source>
        <translation>Перерахувати</translation>
    </message>
    <message>
        <source>Установить</source>
        <translation>Встановити</translation>
    </message>
    <message>
        <source>Выйти</source>
        <translation>Вийти</translation>
    </message>
    <message>
        <source>Ошибка при вводе данных</source>
        <translation>Помилка під час введення даних</translation>
    </message>
    <message>
        <source>Цi, строка %1</source>
        <translation>Цi, рядок %1</translation>
    </message>
    <message>
        <source>Цпод, строка %1</source>
        <translation>Цпод, рядок %1</translation>
    </message>
    <message>
        <source>Цнов, строка %1</source>
        <translation>Цнов, рядок %1</translation>
    </message>
</context>
<context>
    <name>qvx::SymbolDialog</name>
    <message>
        <source>Вставить символ</source>
        <translation>Вставити символ</translation>
    </message>
    <message>
        <source>Вставить</source>
        <translation>Вставити</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Закрити</translation>
    </message>
    <message>
        <source>Символы</source>
        <translation>Символи</translation>
    </message>
</context>
<context>
    <name>qvx::MergeConflictsDialog</name>
    <message>
        <source>исправлено</source>
        <translation>виправлено</translation>
    </message>
    <message>
        <source>новый текст</source>
        <translation>новий текст</translation>
    </message>
    <message>
        <source>текст эксперта</source>
        <translation>текст експерта</translation>
    </message>
    <message>
        <source>не решено</source>
        <translation>не вирішено</translation>
    </message>
    <message>
        <source>Новый текст:</source>
        <translation>Новий текст:</translation>
    </message>
    <message>
        <source>Текст эксперта (его можно исправить):</source>
        <translation>Текст експерта (його можна виправити):</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Скасувати</translation>
    </message>
    <message>
        <source>Применить</source>
        <translation>Застосувати</translation>
    </message>
    <message>
        <source>Взять новый текст</source>
        <translation>Взяти новий текст</translation>
    </message>
    <message>
        <source>Оставить текст эксперта</source>
        <translation>Залишити текст експерта</translation>
    </message>
    <message>
        <source>Изменились данные: %1.</source>
        <translation>Змінилися дані: %1.</translation>
    </message>
    <message>
        <source>Эти абзацы исправлены вручную, а новое построение их изменило.</source>
        <translation>Ці абзаци виправлено вручну, а нова побудова їх змінила.</translation>
    </message>
    <message>
        <source>Перестроение: исправления эксперта и новый текст</source>
        <translation>Перебудова: виправлення експерта і новий текст</translation>
    </message>
    <message>
        <source>Абзацы с расхождениями</source>
        <translation>Абзаци з розбіжностями</translation>
    </message>
    <message>
        <source>Текст эксперта</source>
        <translation>Текст експерта</translation>
    </message>
    <message>
        <source>Текст нового построения</source>
        <translation>Текст нової побудови</translation>
    </message>
</context>
<context>
    <name>ConclusionValues</name>
    <message>
        <source>ВТВ</source>
        <translation>ВТВ</translation>
    </message>
    <message>
        <source>Рыночная стоимость</source>
        <translation>Ринкова вартість</translation>
    </message>
    <message>
        <source>Фотографии</source>
        <translation>Фотографії</translation>
    </message>
    <message>
        <source>Свр</source>
        <translation>Свр</translation>
    </message>
    <message>
        <source>Св1</source>
        <translation>Св1</translation>
    </message>
    <message>
        <source>Гк</source>
        <translation>Гк</translation>
    </message>
    <message>
        <source>Цена</source>
        <translation>Ціна</translation>
    </message>
    <message>
        <source>Пробег</source>
        <translation>Пробіг</translation>
    </message>
    <message>
        <source>Дата осмотра</source>
        <translation>Дата огляду</translation>
    </message>
    <message>
        <source>Владелец</source>
        <translation>Власник</translation>
    </message>
    <message>
        <source>Объем двигателя</source>
        <translation>Об&apos;єм двигуна</translation>
    </message>
    <message>
        <source>Год выпуска</source>
        <translation>Рік випуску</translation>
    </message>
    <message>
        <source>VIN</source>
        <translation>VIN</translation>
    </message>
    <message>
        <source>Регистрационный номер</source>
        <translation>Реєстраційний номер</translation>
    </message>
    <message>
        <source>Цвет</source>
        <translation>Колір</translation>
    </message>
    <message>
        <source>Марка</source>
        <translation>Марка</translation>
    </message>
    <message>
        <source>Вопрос</source>
        <translation>Питання</translation>
    </message>
    <message>
        <source>Дата поступления</source>
        <translation>Дата надходження</translation>
    </message>
    <message>
        <source>Номер заключения</source>
        <translation>Номер висновку</translation>
    </message>
</context>
<context>
    <name>OfferPrice</name>
    <message>
        <source>цена должна быть больше 0 и не больше %1</source>
        <translation>ціна має бути більшою за 0 і не більшою за %1</translation>
    </message>
    <message>
        <source>неизвестная валюта</source>
        <translation>невідома валюта</translation>
    </message>
    <message>
        <source>год выпуска должен быть от 1900 до %1</source>
        <translation>рік випуску має бути від 1900 до %1</translation>
    </message>
    <message>
        <source>пробег должен быть от 0 до 10000 тыс. км</source>
        <translation>пробіг має бути від 0 до 10000 тис. км</translation>
    </message>
    <message>
        <source>не указана дата предложения</source>
        <translation>не зазначено дату пропозиції</translation>
    </message>
    <message>
        <source>дата предложения %1 позже даты оценки %2</source>
        <translation>дата пропозиції %1 пізніша за дату оцінки %2</translation>
    </message>
    <message>
        <source>нет курса валюты %1</source>
        <translation>немає курсу валюти %1</translation>
    </message>
    <message>
        <source>Для цены нужно не меньше %1 учтенных предложений, учтено %2.</source>
        <translation>Для ціни потрібно не менше %1 врахованих пропозицій, враховано %2.</translation>
    </message>
    <message>
        <source>Цена по предложениям (%1 грн.) больше наибольшей цены %2.</source>
        <translation>Ціна за пропозиціями (%1 грн.) більша за найбільшу ціну %2.</translation>
    </message>
    <message>
        <source>учтено (выброс)</source>
        <translation>враховано (викид)</translation>
    </message>
    <message>
        <source>учтено</source>
        <translation>враховано</translation>
    </message>
    <message>
        <source>другой год выпуска (%1)</source>
        <translation>інший рік випуску (%1)</translation>
    </message>
    <message>
        <source>старше %1 месяцев, не подтверждено</source>
        <translation>старша за %1 місяців, не підтверджено</translation>
    </message>
    <message>
        <source>исключено</source>
        <translation>виключено</translation>
    </message>
    <message>
        <source>исключено: %1</source>
        <translation>виключено: %1</translation>
    </message>
    <message>
        <source>дата предложения %1 еще не наступила</source>
        <translation>дата пропозиції %1 ще не настала</translation>
    </message>
</context>
<context>
    <name>OfferTable</name>
    <message>
        <source>В таблице больше %1 строк предложений.</source>
        <translation>У таблиці більше %1 рядків пропозицій.</translation>
    </message>
    <message>
        <source>Строка %1: ячейка длиннее %2 символов.</source>
        <translation>Рядок %1: комірка довша за %2 символів.</translation>
    </message>
    <message>
        <source>Строка %1, столбец «%2»: %3</source>
        <translation>Рядок %1, стовпець «%2»: %3</translation>
    </message>
    <message>
        <source>«%1» не дата (нужно дд.мм.гггг)</source>
        <translation>«%1» не дата (потрібно дд.мм.рррр)</translation>
    </message>
    <message>
        <source>дата %1 позже даты оценки %2</source>
        <translation>дата %1 пізніша за дату оцінки %2</translation>
    </message>
    <message>
        <source>«%1» не число</source>
        <translation>«%1» не число</translation>
    </message>
    <message>
        <source>цена должна быть больше 0 и не больше %1</source>
        <translation>ціна має бути більшою за 0 і не більшою за %1</translation>
    </message>
    <message>
        <source>неизвестная валюта «%1» (UAH, USD, EUR или RUB)</source>
        <translation>невідома валюта «%1» (UAH, USD, EUR або RUB)</translation>
    </message>
    <message>
        <source>«%1» не год выпуска (от 1900 до %2)</source>
        <translation>«%1» не рік випуску (від 1900 до %2)</translation>
    </message>
    <message>
        <source>«%1» не пробег в тыс. км (от 0 до 10000)</source>
        <translation>«%1» не пробіг у тис. км (від 0 до 10000)</translation>
    </message>
    <message>
        <source>… и еще ошибок: %1</source>
        <translation>… і ще помилок: %1</translation>
    </message>
    <message>
        <source>В таблице нет столбцов: %1 (первая строка должна называть столбцы).</source>
        <translation>У таблиці немає стовпців: %1 (перший рядок має називати стовпці).</translation>
    </message>
    <message>
        <source>Таблица пуста.</source>
        <translation>Таблиця порожня.</translation>
    </message>
    <message>
        <source>дата %1 еще не наступила</source>
        <translation>дата %1 ще не настала</translation>
    </message>
</context>
<context>
    <name>CaseOffersCommand</name>
    <message>
        <source>Цена больше не берется из предложений: Сд остается %1.</source>
        <translation>Ціна більше не береться з пропозицій: Сд залишається %1.</translation>
    </message>
    <message>
        <source>%1: нет предложения %2 (в заключении их %3)</source>
        <translation>%1: немає пропозиції %2 (у висновку їх %3)</translation>
    </message>
    <message>
        <source>В заключении может быть не больше %1 предложений.</source>
        <translation>У висновку може бути не більше %1 пропозицій.</translation>
    </message>
    <message>
        <source>Скидка на торг должна быть от 0 до %1 %.</source>
        <translation>Знижка на торг має бути від 0 до %1 %.</translation>
    </message>
</context>
<context>
    <name>qvx::SaleOffersDialog</name>
    <message>
        <source>Предложения о продаже</source>
        <translation>Пропозиції щодо продажу</translation>
    </message>
    <message>
        <source>Источник</source>
        <translation>Джерело</translation>
    </message>
    <message>
        <source>Ссылка</source>
        <translation>Посилання</translation>
    </message>
    <message>
        <source>Дата</source>
        <translation>Дата</translation>
    </message>
    <message>
        <source>Цена</source>
        <translation>Ціна</translation>
    </message>
    <message>
        <source>Валюта</source>
        <translation>Валюта</translation>
    </message>
    <message>
        <source>Год</source>
        <translation>Рік</translation>
    </message>
    <message>
        <source>Пробег, тыс. км</source>
        <translation>Пробіг, тис. км</translation>
    </message>
    <message>
        <source>Модификация</source>
        <translation>Модифікація</translation>
    </message>
    <message>
        <source>КПП</source>
        <translation>КПП</translation>
    </message>
    <message>
        <source>Регион</source>
        <translation>Регіон</translation>
    </message>
    <message>
        <source>Примечание</source>
        <translation>Примітка</translation>
    </message>
    <message>
        <source>Исключено (причина)</source>
        <translation>Виключено (причина)</translation>
    </message>
    <message>
        <source>Цена, грн</source>
        <translation>Ціна, грн</translation>
    </message>
    <message>
        <source>Учтено</source>
        <translation>Враховано</translation>
    </message>
    <message>
        <source>Добавить</source>
        <translation>Додати</translation>
    </message>
    <message>
        <source>Удалить</source>
        <translation>Видалити</translation>
    </message>
    <message>
        <source>Вставить</source>
        <translation>Вставити</translation>
    </message>
    <message>
        <source>Из CSV...</source>
        <translation>З CSV...</translation>
    </message>
    <message>
        <source>В CSV...</source>
        <translation>У CSV...</translation>
    </message>
    <message>
        <source>Принять цену</source>
        <translation>Прийняти ціну</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Скасувати</translation>
    </message>
    <message>
        <source>Скидка на торг, %:</source>
        <translation>Знижка на торг, %:</translation>
    </message>
    <message>
        <source>Учтено предложений: %1.</source>
        <translation>Враховано пропозицій: %1.</translation>
    </message>
    <message>
        <source>Минимум %1, максимум %2, медиана %3 грн; коэффициент вариации %4 %; средний пробег %5 тыс. км.</source>
        <translation>Мінімум %1, максимум %2, медіана %3 грн; коефіцієнт варіації %4 %; середній пробіг %5 тис. км.</translation>
    </message>
    <message>
        <source>Сд = %1 грн.</source>
        <translation>Сд = %1 грн.</translation>
    </message>
    <message>
        <source>Учтено меньше %1 предложений: цена по предложениям не определяется.</source>
        <translation>Враховано менше %1 пропозицій: ціна за пропозиціями не визначається.</translation>
    </message>
    <message>
        <source>В заключении может быть не больше %1 предложений.</source>
        <translation>У висновку може бути не більше %1 пропозицій.</translation>
    </message>
    <message>
        <source>Предложения из таблицы</source>
        <translation>Пропозиції з таблиці</translation>
    </message>
    <message>
        <source>Таблицы CSV (*.csv);;Все файлы (*)</source>
        <translation>Таблиці CSV (*.csv);;Усі файли (*)</translation>
    </message>
    <message>
        <source>Предложения в таблицу</source>
        <translation>Пропозиції в таблицю</translation>
    </message>
    <message>
        <source>Таблицы CSV (*.csv)</source>
        <translation>Таблиці CSV (*.csv)</translation>
    </message>
    <message>
        <source>предложения</source>
        <translation>пропозиції</translation>
    </message>
    <message>
        <source>Из архива...</source>
        <translation>З архіву...</translation>
    </message>
    <message>
        <source>Учесть старое</source>
        <translation>Врахувати стару</translation>
    </message>
    <message>
        <source>Учитывать выбранное предложение, хотя оно старше шести месяцев до даты оценки</source>
        <translation>Враховувати вибрану пропозицію, хоча вона старша за шість місяців до дати оцінки</translation>
    </message>
    <message>
        <source>Снимок...</source>
        <translation>Знімок...</translation>
    </message>
    <message>
        <source>Снимок объявления выбранного предложения для приложения к заключению</source>
        <translation>Знімок оголошення вибраної пропозиції для додатка до висновку</translation>
    </message>
    <message>
        <source>есть снимок</source>
        <translation>є знімок</translation>
    </message>
</context>
<context>
    <name>qvx::ArchiveOffersDialog</name>
    <message>
        <source>Предложения из архива: %1, %2 г.</source>
        <translation>Пропозиції з архіву: %1, %2 р.</translation>
    </message>
    <message>
        <source>Найти</source>
        <translation>Знайти</translation>
    </message>
    <message>
        <source>Дата</source>
        <translation>Дата</translation>
    </message>
    <message>
        <source>Источник</source>
        <translation>Джерело</translation>
    </message>
    <message>
        <source>Ссылка</source>
        <translation>Посилання</translation>
    </message>
    <message>
        <source>Цена</source>
        <translation>Ціна</translation>
    </message>
    <message>
        <source>Валюта</source>
        <translation>Валюта</translation>
    </message>
    <message>
        <source>Пробег, тыс. км</source>
        <translation>Пробіг, тис. км</translation>
    </message>
    <message>
        <source>Заключение</source>
        <translation>Висновок</translation>
    </message>
    <message>
        <source>Марка, модель</source>
        <translation>Марка, модель</translation>
    </message>
    <message>
        <source>Взять отмеченные</source>
        <translation>Взяти позначені</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Скасувати</translation>
    </message>
    <message>
        <source>Увиденные за последние дни:</source>
        <translation>Побачені за останні дні:</translation>
    </message>
    <message>
        <source>Найдено предложений: %1.</source>
        <translation>Знайдено пропозицій: %1.</translation>
    </message>
    <message>
        <source>из заключения %1</source>
        <translation>з висновку %1</translation>
    </message>
    <message>
        <source>Предложения из архива</source>
        <translation>Пропозиції з архіву</translation>
    </message>
</context>
<context>
    <name>IssueHistory</name>
    <message>
        <source>История выдачи заключения не читается: %1</source>
        <translation>Історія видачі висновку не читається: %1</translation>
    </message>
    <message>
        <source>запись повреждена.</source>
        <translation>запис пошкоджено.</translation>
    </message>
    <message>
        <source>она записана другой версией программы.</source>
        <translation>її записано іншою версією програми.</translation>
    </message>
    <message>
        <source>версия %1 записана не полностью.</source>
        <translation>версію %1 записано не повністю.</translation>
    </message>
    <message>
        <source>данные версии %1 не совпадают с ее контрольной суммой.</source>
        <translation>дані версії %1 не збігаються з її контрольною сумою.</translation>
    </message>
    <message>
        <source>в ней нет ни одной версии.</source>
        <translation>у ній немає жодної версії.</translation>
    </message>
</context>
<context>
    <name>ConclusionIssue</name>
    <message>
        <source>УТС</source>
        <translation>ВТВ</translation>
    </message>
    <message>
        <source>С</source>
        <translation>С</translation>
    </message>
    <message>
        <source>Не указан номер заключения.</source>
        <translation>Не вказано номер висновку.</translation>
    </message>
    <message>
        <source>Не указана дата составления заключения.</source>
        <translation>Не вказано дату складання висновку.</translation>
    </message>
    <message>
        <source>Не поставлен вопрос эксперту.</source>
        <translation>Не поставлено питання експертові.</translation>
    </message>
    <message>
        <source>Не рассчитана величина УТС.</source>
        <translation>Не розраховано величину ВТВ.</translation>
    </message>
    <message>
        <source>Не рассчитана рыночная стоимость С.</source>
        <translation>Не розраховано ринкову вартість С.</translation>
    </message>
    <message>
        <source>Не выбран эксперт, подписывающий заключение.</source>
        <translation>Не вибрано експерта, який підписує висновок.</translation>
    </message>
    <message>
        <source>Текст заключения не сформирован.</source>
        <translation>Текст висновку не сформовано.</translation>
    </message>
    <message>
        <source>Текст заключения собран до изменения данных (изменено: %1). Выдать заключение с этим текстом?</source>
        <translation>Текст висновку складено до зміни даних (змінено: %1). Видати висновок із цим текстом?</translation>
    </message>
    <message>
        <source>Текст заключения исправлен вручную. Выдать заключение с исправленным текстом?</source>
        <translation>Текст висновку виправлено вручну. Видати висновок із виправленим текстом?</translation>
    </message>
    <message>
        <source>Заключение не удалось вывести в PDF.</source>
        <translation>Висновок не вдалося вивести в PDF.</translation>
    </message>
    <message>
        <source>Заключение не выдано: не удалось записать файл &quot;%1&quot;.
%2</source>
        <translation>Висновок не видано: не вдалося записати файл &quot;%1&quot;.
%2</translation>
    </message>
    <message>
        <source>Заключение не выдано: не удалось записать историю выдачи в файл заключения.
%1</source>
        <translation>Висновок не видано: не вдалося записати історію видачі у файл висновку.
%1</translation>
    </message>
    <message>
        <source>Заключение не выдано: %1</source>
        <translation>Висновок не видано: %1</translation>
    </message>
</context>
<context>
    <name>VersionCompare</name>
    <message>
        <source>Версия %1 → версия %2</source>
        <translation>Версія %1 → версія %2</translation>
    </message>
    <message>
        <source>Данные и текст заключения не отличаются.</source>
        <translation>Дані й текст висновку не відрізняються.</translation>
    </message>
    <message>
        <source>Изменены данные:</source>
        <translation>Змінено дані:</translation>
    </message>
    <message>
        <source>Изменены абзацы текста:</source>
        <translation>Змінено абзаци тексту:</translation>
    </message>
</context>
<context>
    <name>qvx::IssueDialog</name>
    <message>
        <source>Выдать заключение</source>
        <translation>Видати висновок</translation>
    </message>
    <message>
        <source>Отметка на первой странице</source>
        <translation>Позначка на першій сторінці</translation>
    </message>
    <message>
        <source>Взамен версии %1</source>
        <translation>Замість версії %1</translation>
    </message>
    <message>
        <source>Дополнение к заключению № %1 от %2</source>
        <translation>Доповнення до висновку № %1 від %2</translation>
    </message>
    <message>
        <source>Выдать</source>
        <translation>Видати</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Скасувати</translation>
    </message>
    <message>
        <source>Подпись эксперта</source>
        <translation>Підпис експерта</translation>
    </message>
    <message>
        <source>Обзор…</source>
        <translation>Огляд…</translation>
    </message>
    <message>
        <source>Файл ключа:</source>
        <translation>Файл ключа:</translation>
    </message>
    <message>
        <source>Пароль:</source>
        <translation>Пароль:</translation>
    </message>
    <message>
        <source>Файл ключа эксперта</source>
        <translation>Файл ключа експерта</translation>
    </message>
    <message>
        <source>Ключи PKCS#12 (*.p12 *.pfx)</source>
        <translation>Ключі PKCS#12 (*.p12 *.pfx)</translation>
    </message>
    <message>
        <source>Подписать сертификатом эксперта</source>
        <translation>Підписати сертифікатом експерта</translation>
    </message>
    <message>
        <source>Файл ключа PKCS#12</source>
        <translation>Файл ключа PKCS#12</translation>
    </message>
    <message>
        <source>Токен PKCS#11</source>
        <translation>Токен PKCS#11</translation>
    </message>
    <message>
        <source>Модуль токена не задан: укажите его в окне &quot;Опции&quot;.</source>
        <translation>Модуль токена не задано: вкажіть його у вікні &quot;Опції&quot;.</translation>
    </message>
    <message>
        <source>Модуль: %1</source>
        <translation>Модуль: %1</translation>
    </message>
    <message>
        <source>Найти ключи</source>
        <translation>Знайти ключі</translation>
    </message>
    <message>
        <source>Ключ на токене:</source>
        <translation>Ключ на токені:</translation>
    </message>
    <message>
        <source>PIN-код:</source>
        <translation>PIN-код:</translation>
    </message>
    <message>
        <source>На токене нет сертификатов: введите метку ключа.</source>
        <translation>На токені немає сертифікатів: введіть мітку ключа.</translation>
    </message>
</context>
<context>
    <name>qvx::IssueHistoryDialog</name>
    <message>
        <source>История версий заключения</source>
        <translation>Історія версій висновку</translation>
    </message>
    <message>
        <source>Версия</source>
        <translation>Версія</translation>
    </message>
    <message>
        <source>Номер</source>
        <translation>Номер</translation>
    </message>
    <message>
        <source>Выдано</source>
        <translation>Видано</translation>
    </message>
    <message>
        <source>Контрольная сумма (SHA-256)</source>
        <translation>Контрольна сума (SHA-256)</translation>
    </message>
    <message>
        <source>Эксперты</source>
        <translation>Експерти</translation>
    </message>
    <message>
        <source>Сравнить версию</source>
        <translation>Порівняти версію</translation>
    </message>
    <message>
        <source>с версией</source>
        <translation>з версією</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Закрити</translation>
    </message>
    <message>
        <source>Выданные версии</source>
        <translation>Видані версії</translation>
    </message>
    <message>
        <source>Различия версий</source>
        <translation>Відмінності версій</translation>
    </message>
</context>
<context>
    <name>qvx::IssueCommands</name>
    <message>
        <source>Выдача заключения</source>
        <translation>Видача висновку</translation>
    </message>
    <message>
        <source>Версия %1 заключения уже выдана. Чтобы изменить заключение, начните новую версию: &quot;Изменить (новая версия)&quot;.</source>
        <translation>Версію %1 висновку вже видано. Щоб змінити висновок, почніть нову версію: &quot;Змінити (нова версія)&quot;.</translation>
    </message>
    <message>
        <source>Заключение нельзя выдать:</source>
        <translation>Висновок не можна видати:</translation>
    </message>
    <message>
        <source>Файл заключения изменен другой программой после открытия. Откройте его заново.</source>
        <translation>Файл висновку змінено іншою програмою після відкриття. Відкрийте його знову.</translation>
    </message>
    <message>
        <source>Заключение № %1 от %2, версия %3</source>
        <translation>Висновок № %1 від %2, версія %3</translation>
    </message>
    <message>
        <source>Эксперты: %1</source>
        <translation>Експерти: %1</translation>
    </message>
    <message>
        <source>Файл: %1</source>
        <translation>Файл: %1</translation>
    </message>
    <message>
        <source>После выдачи заключение открывается только для чтения; изменения оформляются новой версией.</source>
        <translation>Після видачі висновок відкривається лише для читання; зміни оформлюються новою версією.</translation>
    </message>
    <message>
        <source>Заключение выдано: %1</source>
        <translation>Висновок видано: %1</translation>
    </message>
    <message>
        <source>История версий заключения</source>
        <translation>Історія версій висновку</translation>
    </message>
    <message>
        <source>Заключение еще не выдавалось.</source>
        <translation>Висновок ще не видавався.</translation>
    </message>
    <message>
        <source>Модуль токена PKCS#11 не задан: укажите его в окне &quot;Опции&quot;.</source>
        <translation>Модуль токена PKCS#11 не задано: вкажіть його у вікні &quot;Опції&quot;.</translation>
    </message>
</context>
<context>
    <name>DocumentSigner</name>
    <message>
        <source>Подпись не создана: %1</source>
        <translation>Підпис не створено: %1</translation>
    </message>
    <message>
        <source>Файл &quot;%1&quot; не является файлом ключа PKCS#12.</source>
        <translation>Файл &quot;%1&quot; не є файлом ключа PKCS#12.</translation>
    </message>
    <message>
        <source>Неверный пароль к файлу ключа &quot;%1&quot; (или файл поврежден).</source>
        <translation>Неправильний пароль до файлу ключа &quot;%1&quot; (або файл пошкоджено).</translation>
    </message>
    <message>
        <source>Сертификат эксперта еще не действует: он действителен с %1.</source>
        <translation>Сертифікат експерта ще не діє: він чинний з %1.</translation>
    </message>
    <message>
        <source>Срок действия сертификата эксперта истек %1.</source>
        <translation>Строк дії сертифіката експерта минув %1.</translation>
    </message>
    <message>
        <source>Сертификат эксперта не разрешает цифровую подпись (нет назначения ключа &quot;digitalSignature&quot;).</source>
        <translation>Сертифікат експерта не дозволяє цифровий підпис (немає призначення ключа &quot;digitalSignature&quot;).</translation>
    </message>
    <message>
        <source>PDF не подписан: его строение не то, которое пишет программа.</source>
        <translation>PDF не підписано: його будова не та, яку пише програма.</translation>
    </message>
    <message>
        <source>Подпись не помещается в PDF (%1 байт).</source>
        <translation>Підпис не вміщується в PDF (%1 байт).</translation>
    </message>
    <message>
        <source>Модуль токена &quot;%1&quot; не загружается.</source>
        <translation>Модуль токена &quot;%1&quot; не завантажується.</translation>
    </message>
    <message>
        <source>Токен не найден: подключите его и повторите.</source>
        <translation>Токен не знайдено: під&apos;єднайте його й повторіть.</translation>
    </message>
    <message>
        <source>Токен не принял PIN-код (неверный PIN-код или токен заблокирован).</source>
        <translation>Токен не прийняв PIN-код (неправильний PIN-код або токен заблоковано).</translation>
    </message>
    <message>
        <source>На токене нет ключа &quot;%1&quot; с его сертификатом.</source>
        <translation>На токені немає ключа &quot;%1&quot; з його сертифікатом.</translation>
    </message>
    <message>
        <source>PDF уже подписан.</source>
        <translation>PDF уже підписано.</translation>
    </message>
</context>
<context>
    <name>qvx::YearByDocumentDialog</name>
    <message>
        <source>Реквизиты документа</source>
        <translation>Реквізити документа</translation>
    </message>
</context>
<context>
    <name>qvx::DisplacementDocumentDialog</name>
    <message>
        <source>Реквизиты документа</source>
        <translation>Реквізити документа</translation>
    </message>
</context>
<context>
    <name>qvx::CaseTextDialog</name>
    <message>
        <source>Содержимое файла заключения</source>
        <translation>Вміст файлу висновку</translation>
    </message>
</context>
<context>
    <name>TimeStamp</name>
    <message>
        <source>подпись не прочитана.</source>
        <translation>підпис не прочитано.</translation>
    </message>
    <message>
        <source>запрос не составлен (%1).</source>
        <translation>запит не складено (%1).</translation>
    </message>
    <message>
        <source>служба не прислала ответа.</source>
        <translation>служба не надіслала відповіді.</translation>
    </message>
    <message>
        <source>ответ не является ответом службы штампов времени.</source>
        <translation>відповідь не є відповіддю служби штампів часу.</translation>
    </message>
    <message>
        <source>служба отказала (статус %1).</source>
        <translation>служба відмовила (статус %1).</translation>
    </message>
    <message>
        <source>в ответе нет сертификата службы.</source>
        <translation>у відповіді немає сертифіката служби.</translation>
    </message>
    <message>
        <source>ответ не проверен (%1).</source>
        <translation>відповідь не перевірено (%1).</translation>
    </message>
    <message>
        <source>ответ не прошел проверку (%1).</source>
        <translation>відповідь не пройшла перевірку (%1).</translation>
    </message>
    <message>
        <source>штамп не добавлен к подписи (%1).</source>
        <translation>штамп не додано до підпису (%1).</translation>
    </message>
    <message>
        <source>служба не ответила за %1 с.</source>
        <translation>служба не відповіла за %1 с.</translation>
    </message>
    <message>
        <source>служба недоступна (%1).</source>
        <translation>служба недоступна (%1).</translation>
    </message>
    <message>
        <source>служба ответила кодом HTTP %1.</source>
        <translation>служба відповіла кодом HTTP %1.</translation>
    </message>
</context>
<context>
    <name>TimeStampingSigner</name>
    <message>
        <source>Штамп времени от службы %1 не получен: %2 Подпись сделана без штампа времени.</source>
        <translation>Штамп часу від служби %1 не отримано: %2 Підпис зроблено без штампа часу.</translation>
    </message>
</context>
</TS>
