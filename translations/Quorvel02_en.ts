<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ru_RU">
<context>
    <name>AtomicFile</name>
    <message>
        <source>Не удалось записать файл &quot;%1&quot;: %2</source>
        <translation>Could not write file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>это символическая ссылка, запись через неё запрещена</source>
        <translation>it is a symbolic link; writing through it is not allowed</translation>
    </message>
</context>
<context>
    <name>ChartDrawing</name>
    <message>
        <source>Расстояние, м</source>
        <translation>Distance, m</translation>
    </message>
    <message>
        <source>Время, с</source>
        <translation>Time, s</translation>
    </message>
    <message>
        <source>Скорость, м/с</source>
        <translation>Speed, m/s</translation>
    </message>
    <message>
        <source>Время от мин., с</source>
        <translation>Time from min., s</translation>
    </message>
    <message>
        <source>Время от мин. на уч., c</source>
        <translation>Time from min. per segment, s</translation>
    </message>
    <message>
        <source>Измер. №</source>
        <translation>Run #</translation>
    </message>
</context>
<context>
    <name>ColorText</name>
    <message>
        <source>&quot;%1&quot; не является цветом</source>
        <translation>&quot;%1&quot; is not a colour</translation>
    </message>
</context>
<context>
    <name>ConditionsFm</name>
    <message>
        <source>Условия: %1</source>
        <translation>Conditions: %1</translation>
    </message>
    <message>
        <source>В файле условий не прочитаны значения: %1. При сохранении они будут заменены.</source>
        <translation>Values not read from the conditions file: %1. They will be replaced when saved.</translation>
    </message>
    <message>
        <source>Не число: %1 «%2»</source>
        <translation>Not a number: %1 &quot;%2&quot;</translation>
    </message>
    <message>
        <source>Влажность должна быть от 0 до 100 %</source>
        <translation>Humidity must be from 0 to 100 %</translation>
    </message>
</context>
<context>
    <name>ConnectionSteps</name>
    <message>
        <source>Поиск устройства..</source>
        <translation>Searching for the device..</translation>
    </message>
    <message>
        <source>Подключение..</source>
        <translation>Connecting..</translation>
    </message>
    <message>
        <source>Опрос..</source>
        <translation>Querying..</translation>
    </message>
    <message>
        <source>Ожидание..</source>
        <translation>Waiting..</translation>
    </message>
    <message>
        <source>Не удалось запустить обнаружение устройств</source>
        <translation>Could not start the device search</translation>
    </message>
    <message>
        <source>Устройство не обнаружено</source>
        <translation>Device not found</translation>
    </message>
    <message>
        <source>Не удалось соединиться с устройством</source>
        <translation>Could not connect to the device</translation>
    </message>
    <message>
        <source>Не удалось запустить обнаружение сервисов устройства</source>
        <translation>Could not start the search for the device&apos;s services</translation>
    </message>
    <message>
        <source>Устройство не предоставляет нужный сервис!</source>
        <translation>The device does not offer the required service!</translation>
    </message>
    <message>
        <source>Не удалось обнаружить сервисы устройства</source>
        <translation>Could not find the device&apos;s services</translation>
    </message>
    <message>
        <source>Устройство разорвало соединение</source>
        <translation>The device closed the connection</translation>
    </message>
    <message>
        <source>Для обнаружения Bluetooth устройств, Android приложению требуется доступ с сервисам местоположения.</source>
        <translation>To find Bluetooth devices, the Android app needs access to location services.</translation>
    </message>
    <message>
        <source>Для обнаружения Bluetooth устройств, Android приложению требуется доступ с сервисам местоположения. Доступа нет.</source>
        <translation>To find Bluetooth devices, the Android app needs access to location services. Access is denied.</translation>
    </message>
</context>
<context>
    <name>DataFolderLock</name>
    <message>
        <source>Не удалось создать папку данных %1</source>
        <translation>Could not create the data folder %1</translation>
    </message>
    <message>
        <source>Нет прав на запись в папку данных %1</source>
        <translation>No permission to write to the data folder %1</translation>
    </message>
    <message>
        <source>Не удалось создать файл блокировки %1</source>
        <translation>Could not create the lock file %1</translation>
    </message>
</context>
<context>
    <name>DemoDevice</name>
    <message>
        <source>Демо-устройство</source>
        <translation>Demo device</translation>
    </message>
</context>
<context>
    <name>DemoSessions</name>
    <message>
        <source>Не удалось создать папку в &quot;%1&quot;: %2</source>
        <translation>Could not create a folder in &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Не удалось скопировать файл &quot;%1&quot;: %2</source>
        <translation>Could not copy file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Не удалось создать сессию &quot;%1&quot;</source>
        <translation>Could not create session &quot;%1&quot;</translation>
    </message>
</context>
<context>
    <name>DeviceLineInterpreter</name>
    <message>
        <source>Ошибка откатчика: <byte value="xd"/>
</source>
        <translation>Glide tester error: <byte value="xd"/>
</translation>
    </message>
</context>
<context>
    <name>DriftModel</name>
    <message>
        <source>Степень дрейфа должна быть 0, 1 или 2</source>
        <translation>The drift degree must be 0, 1 or 2</translation>
    </message>
    <message>
        <source>Нет прогонов</source>
        <translation>No runs</translation>
    </message>
    <message>
        <source>Эталон «%1» не участвует в сравнении</source>
        <translation>Reference &quot;%1&quot; is not in the comparison</translation>
    </message>
    <message>
        <source>Прогон «%1» относится к группе «%2», которой нет в сравнении</source>
        <translation>Run &quot;%1&quot; belongs to group &quot;%2&quot;, which is not in the comparison</translation>
    </message>
    <message>
        <source>У лыжи «%1» нет прогонов</source>
        <translation>Ski &quot;%1&quot; has no runs</translation>
    </message>
    <message>
        <source>Прогонов (%1) должно быть больше, чем параметров модели (%2)</source>
        <translation>There must be more runs (%1) than model parameters (%2)</translation>
    </message>
    <message>
        <source>У прогона «%1» нет времени финиша</source>
        <translation>Run &quot;%1&quot; has no finish time</translation>
    </message>
    <message>
        <source>Все прогоны сделаны в одно время: дрейф не определить</source>
        <translation>All runs were made at the same time: drift cannot be estimated</translation>
    </message>
    <message>
        <source>Для дрейфа степени %1 нужны прогоны не менее чем в %2 разных моментах</source>
        <translation>Drift of degree %1 needs runs at %2 or more different times</translation>
    </message>
    <message>
        <source>Лыжи и дрейф не разделить: прогоны каждой лыжи сделаны в своё время</source>
        <translation>Skis and drift cannot be separated: each ski&apos;s runs were made at their own time</translation>
    </message>
</context>
<context>
    <name>ErrorDisplay</name>
    <message>
        <source>Неизвестная ошибка</source>
        <translation>Unknown error</translation>
    </message>
</context>
<context>
    <name>GroupStatistics</name>
    <message>
        <source>p — поправка Холма на число сравнений; выделено, где p &lt; %1</source>
        <translation>p — Holm correction for the number of comparisons; highlighted where p &lt; %1</translation>
    </message>
    <message>
        <source>скрыт</source>
        <translation>hidden</translation>
    </message>
    <message>
        <source>время не больше нуля</source>
        <translation>time not above zero</translation>
    </message>
    <message>
        <source>другая разметка трассы (%1 отрезков)</source>
        <translation>different track layout (%1 segments)</translation>
    </message>
    <message>
        <source>Группа «%1» смешивает разные разметки трассы: сравниваются только прогоны с разметкой эталона</source>
        <translation>Group &quot;%1&quot; mixes different track layouts: only runs with the reference&apos;s layout are compared</translation>
    </message>
    <message>
        <source>усреднённый прогон (среднее из %1): в группе есть отдельные прогоны</source>
        <translation>averaged run (mean of %1): the group has single runs</translation>
    </message>
    <message>
        <source>Отмеченный эталон «%1» не участвует в сравнении</source>
        <translation>The marked reference &quot;%1&quot; is not in the comparison</translation>
    </message>
    <message>
        <source>Эталон: «%1», отмечен пользователем</source>
        <translation>Reference: &quot;%1&quot;, marked by the user</translation>
    </message>
    <message>
        <source>Эталон: «%1», лучшее среднее (при равных средних — меньшее СКО, затем больше прогонов, затем имя)</source>
        <translation>Reference: &quot;%1&quot;, best mean (for equal means: smaller SD, then more runs, then name)</translation>
    </message>
    <message>
        <source>Эталон «%1» состоит из усреднённых прогонов: p и интервалы не вычисляются</source>
        <translation>Reference &quot;%1&quot; consists of averaged runs: p and intervals are not computed</translation>
    </message>
    <message>
        <source>усреднённые прогоны: разброс отдельных прогонов неизвестен</source>
        <translation>averaged runs: the spread of single runs is unknown</translation>
    </message>
    <message>
        <source>меньше двух прогонов в группе «%1»</source>
        <translation>fewer than two runs in group &quot;%1&quot;</translation>
    </message>
    <message>
        <source>нет разброса ни в одной из двух групп</source>
        <translation>no spread in either of the two groups</translation>
    </message>
    <message>
        <source>p не вычисляется</source>
        <translation>p is not computed</translation>
    </message>
    <message>
        <source>файл повреждён</source>
        <translation>file damaged</translation>
    </message>
</context>
<context>
    <name>HelpPage</name>
    <message>
        <source>index.html</source>
        <translation>index.en.html</translation>
    </message>
</context>
<context>
    <name>KorvaneFmA</name>
    <message>
        <source>Откатчик &quot;Горвик&quot;</source>
        <translation>Glide tester &quot;Gorvik&quot;</translation>
    </message>
    <message>
        <source>Не удалось создать рабочую папку</source>
        <translation>Could not create the working folder</translation>
    </message>
</context>
<context>
    <name>LSResult</name>
    <message>
        <source>Не удалось создать папку &quot;%1&quot;</source>
        <translation>Could not create folder &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Файл измерения &quot;%1&quot; повреждён: недопустимое число рефлекторов %2</source>
        <translation>Run file &quot;%1&quot; is damaged: invalid number of reflectors %2</translation>
    </message>
    <message>
        <source>нет значения %1 (%2)</source>
        <translation>no value %1 (%2)</translation>
    </message>
    <message>
        <source>%1 = %2 вне допустимого (%3)</source>
        <translation>%1 = %2 out of range (%3)</translation>
    </message>
    <message>
        <source>длина отрезка больше 0 и не больше %1 м</source>
        <translation>segment length above 0 and at most %1 m</translation>
    </message>
    <message>
        <source>время отрезка больше 0 и не больше %1 с</source>
        <translation>segment time above 0 and at most %1 s</translation>
    </message>
    <message>
        <source>Файл измерения повреждён: %1</source>
        <translation>Run file is damaged: %1</translation>
    </message>
    <message>
        <source>Ошибка в файле измерения &quot;%1&quot;: %2</source>
        <translation>Error in run file &quot;%1&quot;: %2</translation>
    </message>
</context>
<context>
    <name>LSSettings</name>
    <message>
        <source>Файл настроек &quot;%1&quot; записан не в кодировке UTF-8 (другая кодировка или повреждённые данные) и не прочитан: действуют прежние настройки. При следующем сохранении настроек он будет сохранён как &quot;%2&quot;.</source>
        <translation>Settings file &quot;%1&quot; is not in UTF-8 encoding (another encoding or damaged data) and was not read: the previous settings apply. The next time settings are saved it will be kept as &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>ключ %1: значение %2 вне пределов %3…%4, взято %5</source>
        <translation>key %1: value %2 outside %3…%4, %5 taken</translation>
    </message>
    <message>
        <source>Не удалось переименовать файл &quot;%1&quot; в &quot;%2&quot;: %3</source>
        <translation>Could not rename file &quot;%1&quot; to &quot;%2&quot;: %3</translation>
    </message>
    <message>
        <source>ключ %1: %2</source>
        <translation>key %1: %2</translation>
    </message>
    <message>
        <source>Ошибка в файле настроек &quot;%1&quot;, %2</source>
        <translation>Error in settings file &quot;%1&quot;, %2</translation>
    </message>
    <message>
        <source>Не удалось создать папку с настройками</source>
        <translation>Could not create the settings folder</translation>
    </message>
</context>
<context>
    <name>OsErrorText</name>
    <message>
        <source>Нет места на диске</source>
        <translation>No space left on disk</translation>
    </message>
    <message>
        <source>Исчерпана дисковая квота</source>
        <translation>Disk quota exceeded</translation>
    </message>
    <message>
        <source>Файл слишком большой</source>
        <translation>File too large</translation>
    </message>
    <message>
        <source>Нет прав доступа</source>
        <translation>Permission denied</translation>
    </message>
    <message>
        <source>Диск защищён от записи</source>
        <translation>Disk is write-protected</translation>
    </message>
    <message>
        <source>Файл или папка не найдены</source>
        <translation>File or folder not found</translation>
    </message>
    <message>
        <source>Файл или папка уже существуют</source>
        <translation>File or folder already exists</translation>
    </message>
    <message>
        <source>Это папка, а не файл</source>
        <translation>This is a folder, not a file</translation>
    </message>
    <message>
        <source>Часть пути — не папка</source>
        <translation>Part of the path is not a folder</translation>
    </message>
    <message>
        <source>Папка не пуста</source>
        <translation>Folder is not empty</translation>
    </message>
    <message>
        <source>Слишком длинное имя файла</source>
        <translation>File name too long</translation>
    </message>
    <message>
        <source>Ссылки в пути ведут по кругу</source>
        <translation>Links in the path form a loop</translation>
    </message>
    <message>
        <source>Открыто слишком много файлов</source>
        <translation>Too many open files</translation>
    </message>
    <message>
        <source>Не хватает памяти</source>
        <translation>Out of memory</translation>
    </message>
    <message>
        <source>Ошибка ввода-вывода: диск повреждён или отключён</source>
        <translation>Input/output error: the disk is damaged or disconnected</translation>
    </message>
    <message>
        <source>Устройство недоступно</source>
        <translation>Device unavailable</translation>
    </message>
    <message>
        <source>Файл занят другой программой</source>
        <translation>File is in use by another program</translation>
    </message>
    <message>
        <source>Файл нельзя перенести на другой диск в один шаг</source>
        <translation>The file cannot be moved to another disk in one step</translation>
    </message>
    <message>
        <source>Недопустимое имя или действие</source>
        <translation>Invalid name or action</translation>
    </message>
    <message>
        <source>Ошибка чтения файла</source>
        <translation>File read error</translation>
    </message>
    <message>
        <source>Ошибка записи файла</source>
        <translation>File write error</translation>
    </message>
    <message>
        <source>Неустранимая ошибка файла</source>
        <translation>Fatal file error</translation>
    </message>
    <message>
        <source>Не хватает ресурсов системы: места на диске, памяти или открытых файлов</source>
        <translation>Not enough system resources: disk space, memory or open files</translation>
    </message>
    <message>
        <source>Файл не открывается</source>
        <translation>File cannot be opened</translation>
    </message>
    <message>
        <source>Действие прервано</source>
        <translation>Action interrupted</translation>
    </message>
    <message>
        <source>Истекло время ожидания</source>
        <translation>Timed out</translation>
    </message>
    <message>
        <source>Ошибка файловой системы</source>
        <translation>File system error</translation>
    </message>
    <message>
        <source>Файл не удаляется</source>
        <translation>File cannot be deleted</translation>
    </message>
    <message>
        <source>Файл не переименовывается</source>
        <translation>File cannot be renamed</translation>
    </message>
    <message>
        <source>Ошибка перехода к месту в файле</source>
        <translation>File seek error</translation>
    </message>
    <message>
        <source>Размер файла не меняется</source>
        <translation>File size cannot be changed</translation>
    </message>
    <message>
        <source>Права доступа к файлу не меняются</source>
        <translation>File permissions cannot be changed</translation>
    </message>
    <message>
        <source>Файл не копируется</source>
        <translation>File cannot be copied</translation>
    </message>
    <message>
        <source>Ошибка системы: %1 (код %2)</source>
        <translation>System error: %1 (code %2)</translation>
    </message>
    <message>
        <source>Система не сообщила причину</source>
        <translation>The system gave no reason</translation>
    </message>
</context>
<context>
    <name>PlanController</name>
    <message>
        <source>План выполнен: %1/%2</source>
        <translation>Plan completed: %1/%2</translation>
    </message>
    <message>
        <source>План: %1/%2 — %3</source>
        <translation>Plan: %1/%2 — %3</translation>
    </message>
    <message>
        <source>План теста</source>
        <translation>Test plan</translation>
    </message>
    <message>
        <source>Удаление плана теста</source>
        <translation>Delete test plan</translation>
    </message>
    <message>
        <source>Шаг по плану теста</source>
        <translation>Step in the test plan</translation>
    </message>
</context>
<context>
    <name>QtDialogService</name>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>QtFileSystem</name>
    <message>
        <source>Не удалось создать папку %1</source>
        <translation>Could not create folder %1</translation>
    </message>
    <message>
        <source>Не удалось переместить папку %1 в %2</source>
        <translation>Could not move folder %1 to %2</translation>
    </message>
    <message>
        <source>папка не найдена</source>
        <translation>folder not found</translation>
    </message>
    <message>
        <source>папка с таким именем уже существует</source>
        <translation>a folder with this name already exists</translation>
    </message>
    <message>
        <source>Не удалось скопировать папку %1 в %2</source>
        <translation>Could not copy folder %1 to %2</translation>
    </message>
    <message>
        <source>Не удалось удалить папку %1</source>
        <translation>Could not delete folder %1</translation>
    </message>
    <message>
        <source>это не папка</source>
        <translation>not a folder</translation>
    </message>
    <message>
        <source>Не удалось удалить файл %1</source>
        <translation>Could not delete file %1</translation>
    </message>
    <message>
        <source>это папка</source>
        <translation>it is a folder</translation>
    </message>
    <message>
        <source>Не удалось переименовать файл %1 в %2</source>
        <translation>Could not rename file %1 to %2</translation>
    </message>
    <message>
        <source>не удалось создать папку %1: %2</source>
        <translation>could not create folder %1: %2</translation>
    </message>
    <message>
        <source>Не удалось переместить в корзину %1</source>
        <translation>Could not move %1 to the trash</translation>
    </message>
    <message>
        <source>не найдено</source>
        <translation>not found</translation>
    </message>
    <message>
        <source>корзина недоступна</source>
        <translation>trash unavailable</translation>
    </message>
    <message>
        <source>Не удалось переместить %1 в %2</source>
        <translation>Could not move %1 to %2</translation>
    </message>
    <message>
        <source>%1 уже существует</source>
        <translation>%1 already exists</translation>
    </message>
</context>
<context>
    <name>ReflectorPassProcessor</name>
    <message>
        <source>Разрыв связи с откатчиком</source>
        <translation>Connection to the glide tester lost</translation>
    </message>
</context>
<context>
    <name>ResultAverage</name>
    <message>
        <source>Нельзя объединить измерения: все отмеченные измерения повреждены</source>
        <translation>Runs cannot be combined: all marked runs are damaged</translation>
    </message>
    <message>
        <source>Нельзя объединить измерения с разными конфигурациями рефлекторов</source>
        <translation>Runs with different reflector layouts cannot be combined</translation>
    </message>
    <message>
        <source>Нельзя объединить измерения: среднее время вне допустимого диапазона</source>
        <translation>Runs cannot be combined: the mean time is out of range</translation>
    </message>
</context>
<context>
    <name>ResultIndicator</name>
    <message>
        <source> с</source>
        <translation> s</translation>
    </message>
</context>
<context>
    <name>ResultListController</name>
    <message>
        <source>Показ измерения</source>
        <translation>Show run</translation>
    </message>
    <message>
        <source>Скрытие измерения</source>
        <translation>Hide run</translation>
    </message>
    <message>
        <source>Удаление</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Изменение измерения</source>
        <translation>Edit run</translation>
    </message>
    <message>
        <source>Усреднение</source>
        <translation>Average</translation>
    </message>
    <message>
        <source>Группа</source>
        <translation>Group</translation>
    </message>
    <message>
        <source>Название группы</source>
        <translation>Group name</translation>
    </message>
</context>
<context>
    <name>Rounding</name>
    <message>
        <source>Недопустимое значение для округления</source>
        <translation>Invalid value for rounding</translation>
    </message>
    <message>
        <source>Значение %1 не помещается в целое число</source>
        <translation>Value %1 does not fit into an integer</translation>
    </message>
</context>
<context>
    <name>RunCommands</name>
    <message>
        <source>Файл %1 уже существует</source>
        <translation>File %1 already exists</translation>
    </message>
    <message>
        <source>Измерение &quot;%1&quot; не найдено в списке</source>
        <translation>Run &quot;%1&quot; not found in the list</translation>
    </message>
</context>
<context>
    <name>SessionArchive</name>
    <message>
        <source>запись без имени</source>
        <translation>entry without a name</translation>
    </message>
    <message>
        <source>запись &quot;%1&quot; — абсолютный путь</source>
        <translation>entry &quot;%1&quot; is an absolute path</translation>
    </message>
    <message>
        <source>запись &quot;%1&quot; ведёт за пределы папки сессии (&quot;..&quot;)</source>
        <translation>entry &quot;%1&quot; leads outside the session folder (&quot;..&quot;)</translation>
    </message>
    <message>
        <source>запись &quot;%1&quot; — недопустимый путь</source>
        <translation>entry &quot;%1&quot; is an invalid path</translation>
    </message>
    <message>
        <source>запись &quot;%1&quot; лежит во вложенной папке</source>
        <translation>entry &quot;%1&quot; is in a subfolder</translation>
    </message>
    <message>
        <source>запись &quot;%1&quot;: недопустимое имя папки</source>
        <translation>entry &quot;%1&quot;: invalid folder name</translation>
    </message>
    <message>
        <source>запись &quot;%1&quot; повреждена</source>
        <translation>entry &quot;%1&quot; is damaged</translation>
    </message>
    <message>
        <source>запись &quot;%1&quot; больше %2 КиБ</source>
        <translation>entry &quot;%1&quot; is larger than %2 KiB</translation>
    </message>
    <message>
        <source>распакованные записи больше %1 МиБ</source>
        <translation>unpacked entries larger than %1 MiB</translation>
    </message>
    <message>
        <source>архив больше %1 МиБ</source>
        <translation>archive larger than %1 MiB</translation>
    </message>
    <message>
        <source>это не ZIP-архив или он повреждён</source>
        <translation>not a ZIP archive, or it is damaged</translation>
    </message>
    <message>
        <source>в архиве больше %1 записей</source>
        <translation>more than %1 entries in the archive</translation>
    </message>
    <message>
        <source>имя записи не читается</source>
        <translation>entry name cannot be read</translation>
    </message>
    <message>
        <source>имя записи &quot;%1&quot; не читается</source>
        <translation>entry name &quot;%1&quot; cannot be read</translation>
    </message>
    <message>
        <source>запись &quot;%1&quot; — ссылка</source>
        <translation>entry &quot;%1&quot; is a link</translation>
    </message>
    <message>
        <source>запись &quot;%1&quot; зашифрована</source>
        <translation>entry &quot;%1&quot; is encrypted</translation>
    </message>
    <message>
        <source>запись &quot;%1&quot; — не обычный файл</source>
        <translation>entry &quot;%1&quot; is not a regular file</translation>
    </message>
    <message>
        <source>записи лежат в разных папках</source>
        <translation>entries are in different folders</translation>
    </message>
    <message>
        <source>запись &quot;%1&quot; — не файл заезда (*.strc) и не session.ini</source>
        <translation>entry &quot;%1&quot; is neither a run file (*.strc) nor session.ini</translation>
    </message>
    <message>
        <source>запись &quot;%1&quot; повторяется</source>
        <translation>entry &quot;%1&quot; is repeated</translation>
    </message>
    <message>
        <source>в архиве нет ни заездов, ни session.ini</source>
        <translation>the archive has neither runs nor session.ini</translation>
    </message>
    <message>
        <source>Не удалось записать файл &quot;%1&quot;: %2</source>
        <translation>Could not write file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Не удалось собрать архив: %1</source>
        <translation>Could not build the archive: %1</translation>
    </message>
    <message>
        <source>В сессии больше %1 файлов, архив не записан</source>
        <translation>The session has more than %1 files; the archive was not written</translation>
    </message>
    <message>
        <source>Архив &quot;%1&quot; не принят: %2</source>
        <translation>Archive &quot;%1&quot; rejected: %2</translation>
    </message>
    <message>
        <source>Не удалось прочитать файл &quot;%1&quot;: %2</source>
        <translation>Could not read file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Импорт</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>Не удалось импортировать сессию в папку &quot;%1&quot;: %2</source>
        <translation>Could not import the session into folder &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>недопустимое имя сессии</source>
        <translation>invalid session name</translation>
    </message>
    <message>
        <source>сессия с таким именем уже есть</source>
        <translation>a session with this name already exists</translation>
    </message>
</context>
<context>
    <name>SessionConditions</name>
    <message>
        <source>Дата</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Температура воздуха, °C</source>
        <translation>Air temperature, °C</translation>
    </message>
    <message>
        <source>Температура снега, °C</source>
        <translation>Snow temperature, °C</translation>
    </message>
    <message>
        <source>Влажность, %</source>
        <translation>Humidity, %</translation>
    </message>
    <message>
        <source>Снег</source>
        <translation>Snow</translation>
    </message>
    <message>
        <source>Трасса</source>
        <translation>Track</translation>
    </message>
    <message>
        <source>Примечание</source>
        <translation>Note</translation>
    </message>
</context>
<context>
    <name>SessionController</name>
    <message>
        <source>Переименование сессии</source>
        <translation>Rename session</translation>
    </message>
    <message>
        <source>Копия сессии</source>
        <translation>Copy session</translation>
    </message>
    <message>
        <source>Удаление сессии</source>
        <translation>Delete session</translation>
    </message>
</context>
<context>
    <name>SessionExchange</name>
    <message>
        <source>Архив сессии ZIP (*.zip)</source>
        <translation>ZIP session archive (*.zip)</translation>
    </message>
    <message>
        <source>Экспорт сессии</source>
        <translation>Export session</translation>
    </message>
    <message>
        <source>Импорт сессии</source>
        <translation>Import session</translation>
    </message>
</context>
<context>
    <name>SessionReport</name>
    <message>
        <source>Сводка сессии: %1</source>
        <translation>Session summary: %1</translation>
    </message>
    <message>
        <source>Сессия: %1</source>
        <translation>Session: %1</translation>
    </message>
    <message>
        <source>Сводка сессии</source>
        <translation>Session summary</translation>
    </message>
    <message>
        <source>Нет показанных заездов с временем.</source>
        <translation>No shown runs with a time.</translation>
    </message>
    <message>
        <source>Место</source>
        <translation>Rank</translation>
    </message>
    <message>
        <source>График</source>
        <translation>Chart</translation>
    </message>
    <message>
        <source>круги (A B C, A B C …)</source>
        <translation>rounds (A B C, A B C …)</translation>
    </message>
    <message>
        <source>зеркальные круги (A B C, C B A …)</source>
        <translation>mirrored rounds (A B C, C B A …)</translation>
    </message>
    <message>
        <source>эталон между лыжами (Э A B Э C D Э …)</source>
        <translation>reference between skis (R A B R C D R …)</translation>
    </message>
    <message>
        <source>Порядок: %1; кругов: %2; лыжи: %3</source>
        <translation>Order: %1; rounds: %2; skis: %3</translation>
    </message>
    <message>
        <source>Эталон плана: %1</source>
        <translation>Plan reference: %1</translation>
    </message>
    <message>
        <source>План не выполним: %1</source>
        <translation>Plan cannot be carried out: %1</translation>
    </message>
    <message>
        <source>Прогоны по порядку (в скобках — следующий): %1</source>
        <translation>Runs in order (next in brackets): %1</translation>
    </message>
    <message>
        <source>План выполнен</source>
        <translation>Plan completed</translation>
    </message>
    <message>
        <source>Отставание от эталона по участкам, с</source>
        <translation>Time behind the reference by segment, s</translation>
    </message>
    <message>
        <source>Время прогонов по времени финиша и дрейф</source>
        <translation>Run times over finish time, and drift</translation>
    </message>
    <message>
        <source>План теста</source>
        <translation>Test plan</translation>
    </message>
    <message>
        <source>Все прогоны</source>
        <translation>All runs</translation>
    </message>
    <message>
        <source>* — группа взята из имени прогона (в файле её нет)</source>
        <translation>* — group taken from the run name (not in the file)</translation>
    </message>
</context>
<context>
    <name>SessionReports</name>
    <message>
        <source>Экспорт в CSV</source>
        <translation>Export to CSV</translation>
    </message>
    <message>
        <source>Сессия сменилась, экспорт отменён</source>
        <translation>The session changed; export cancelled</translation>
    </message>
    <message>
        <source>График сохраняется в файл PNG или PDF: %1</source>
        <translation>The chart is saved as a PNG or PDF file: %1</translation>
    </message>
    <message>
        <source>Сохранить график</source>
        <translation>Save chart</translation>
    </message>
    <message>
        <source>Не удалось записать файл &quot;%1&quot;: %2</source>
        <translation>Could not write file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Не удалось записать файл &quot;%1&quot;</source>
        <translation>Could not write file &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Отчёт PDF</source>
        <translation>PDF report</translation>
    </message>
    <message>
        <source>CSV, поля через «;», десятичная запятая (*.csv)</source>
        <translation>CSV, fields separated by &quot;;&quot;, decimal comma (*.csv)</translation>
    </message>
    <message>
        <source>CSV, поля через «,», десятичная точка (*.csv)</source>
        <translation>CSV, fields separated by &quot;,&quot;, decimal point (*.csv)</translation>
    </message>
    <message>
        <source>CSV, поля через «;», десятичная точка (*.csv)</source>
        <translation>CSV, fields separated by &quot;;&quot;, decimal point (*.csv)</translation>
    </message>
    <message>
        <source>CSV, поля через табуляцию, десятичная запятая (*.csv)</source>
        <translation>CSV, tab-separated fields, decimal comma (*.csv)</translation>
    </message>
    <message>
        <source>CSV, поля через табуляцию, десятичная точка (*.csv)</source>
        <translation>CSV, tab-separated fields, decimal point (*.csv)</translation>
    </message>
    <message>
        <source>Excel (*.xlsx)</source>
        <translation>Excel (*.xlsx)</translation>
    </message>
</context>
<context>
    <name>SessionStore</name>
    <message>
        <source>Не удалось прочитать файлы измерений, они пропущены:<byte value="xd"/>
</source>
        <translation>Could not read run files; they were skipped:<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>Не удалось создать папку %1</source>
        <translation>Could not create folder %1</translation>
    </message>
    <message>
        <source>Измерение &quot;%1&quot; повреждено, программа его не перезаписывает. %2</source>
        <translation>Run &quot;%1&quot; is damaged; the program does not overwrite it. %2</translation>
    </message>
    <message>
        <source>Сессии &quot;%1&quot; больше нет: её папку %2 удалили или переименовали. Измерение &quot;%3&quot; не сохранено.</source>
        <translation>Session &quot;%1&quot; no longer exists: its folder %2 was deleted or renamed. Run &quot;%3&quot; was not saved.</translation>
    </message>
</context>
<context>
    <name>SessionTexts</name>
    <message>
        <source>Удалить &quot;%1&quot;?</source>
        <translation>Delete &quot;%1&quot;?</translation>
    </message>
    <message>
        <source>Нумератор измерений: &quot;%1&quot; уже существует.<byte value="xd"/>
Нумератор изменен<byte value="xd"/>
Название текущего измерения: &quot;%2&quot;</source>
        <translation>Run counter: &quot;%1&quot; already exists.<byte value="xd"/>
Counter changed<byte value="xd"/>
Name of the current run: &quot;%2&quot;</translation>
    </message>
    <message>
        <source>Нумератор измерений достиг наибольшего значения, и измерение &quot;%1&quot; уже существует.<byte value="xd"/>
Измерение сохранено под названием &quot;%2&quot;</source>
        <translation>The run counter reached its highest value, and run &quot;%1&quot; already exists.<byte value="xd"/>
The run was saved as &quot;%2&quot;</translation>
    </message>
    <message>
        <source>Сессия с таким названием уже существует</source>
        <translation>A session with this name already exists</translation>
    </message>
    <message>
        <source>Измерение с таким названием уже существует</source>
        <translation>A run with this name already exists</translation>
    </message>
    <message>
        <source>Недопустимые символы в названии</source>
        <translation>Invalid characters in the name</translation>
    </message>
    <message>
        <source>Недопустимые символы в наименовании измерения</source>
        <translation>Invalid characters in the run name</translation>
    </message>
    <message>
        <source>Необходимо выбрать сессию из списка или начать новую</source>
        <translation>Choose a session from the list or start a new one</translation>
    </message>
    <message>
        <source>Наименование сессии</source>
        <translation>Session name</translation>
    </message>
    <message>
        <source>Изменить сессию</source>
        <translation>Edit session</translation>
    </message>
    <message>
        <source>Копия сессии</source>
        <translation>Copy of session</translation>
    </message>
    <message>
        <source>Наименование</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Изменить измерение</source>
        <translation>Edit run</translation>
    </message>
    <message>
        <source>Название</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Цвет</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>Усреднить результат</source>
        <translation>Average runs</translation>
    </message>
    <message>
        <source>Новое название</source>
        <translation>New name</translation>
    </message>
    <message>
        <source>Удалить исходные</source>
        <translation>Delete the originals</translation>
    </message>
</context>
<context>
    <name>SessionXlsx</name>
    <message>
        <source>Не удалось записать файл &quot;%1&quot;: %2</source>
        <translation>Could not write file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Сессия</source>
        <translation>Session</translation>
    </message>
</context>
<context>
    <name>SettingsFm</name>
    <message>
        <source>Длина участка %1: &quot;%2&quot; не является числом</source>
        <translation>Segment %1 length: &quot;%2&quot; is not a number</translation>
    </message>
</context>
<context>
    <name>SmallFile</name>
    <message>
        <source>Не удалось прочитать файл &quot;%1&quot;: %2</source>
        <translation>Could not read file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>это папка, а не файл</source>
        <translation>it is a folder, not a file</translation>
    </message>
    <message>
        <source>это не обычный файл (канал, устройство или сокет)</source>
        <translation>not a regular file (pipe, device or socket)</translation>
    </message>
    <message>
        <source>файл больше %1 КиБ</source>
        <translation>file larger than %1 KiB</translation>
    </message>
</context>
<context>
    <name>SummaryCommand</name>
    <message>
        <source>Использование: Quorvel02 --summary &lt;папка сессии&gt; [--reference ГРУППА] [--drift 0|1|2] [--format csv|tsv|json]</source>
        <translation>Usage: Quorvel02 --summary &lt;session folder&gt; [--reference GROUP] [--drift 0|1|2] [--format csv|tsv|json]</translation>
    </message>
    <message>
        <source>Неизвестный параметр: %1</source>
        <translation>Unknown option: %1</translation>
    </message>
    <message>
        <source>Не задано значение параметра %1</source>
        <translation>No value given for option %1</translation>
    </message>
    <message>
        <source>Не задана папка сессии</source>
        <translation>No session folder given</translation>
    </message>
    <message>
        <source>Не задана группа эталона</source>
        <translation>No reference group given</translation>
    </message>
    <message>
        <source>Степень дрейфа должна быть 0, 1 или 2: %1</source>
        <translation>The drift degree must be 0, 1 or 2: %1</translation>
    </message>
    <message>
        <source>Формат должен быть csv, tsv или json: %1</source>
        <translation>The format must be csv, tsv or json: %1</translation>
    </message>
    <message>
        <source>Параметр %1 задан дважды</source>
        <translation>Option %1 given twice</translation>
    </message>
    <message>
        <source>Папка сессии не найдена: %1</source>
        <translation>Session folder not found: %1</translation>
    </message>
    <message>
        <source>Это не папка: %1</source>
        <translation>Not a folder: %1</translation>
    </message>
    <message>
        <source>Не удалось прочитать папку сессии: %1</source>
        <translation>Could not read the session folder: %1</translation>
    </message>
    <message>
        <source>Файл пропущен: %1: %2</source>
        <translation>File skipped: %1: %2</translation>
    </message>
    <message>
        <source>В сессии нет группы «%1»</source>
        <translation>The session has no group &quot;%1&quot;</translation>
    </message>
</context>
<context>
    <name>TChartPresenter</name>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Измерение повреждено, линия не строится: %1</source>
        <translation>Run is damaged; its line is not drawn: %1</translation>
    </message>
    <message>
        <source>Разность разгона и торможения не строится: скорости при разгоне или торможении не различаются</source>
        <translation>Acceleration minus deceleration is not drawn: speeds during acceleration and deceleration do not differ</translation>
    </message>
    <message>
        <source>Разность разгона и торможения не строится: в заезде мало участков разгона или торможения</source>
        <translation>Acceleration minus deceleration is not drawn: the run has too few acceleration or deceleration segments</translation>
    </message>
    <message>
        <source>Сглаженная линия не строится по временам этого заезда (сбой отметки?); без сглаживания она видна</source>
        <translation>The smoothed line cannot be drawn from this run&apos;s times (a missed mark?); it is visible without smoothing</translation>
    </message>
    <message>
        <source>Линия не строится по временам этого заезда: время участка равно нулю или неверно</source>
        <translation>The line cannot be drawn from this run&apos;s times: a segment time is zero or invalid</translation>
    </message>
</context>
<context>
    <name>TChartReadout</name>
    <message>
        <source>%1 м/с</source>
        <translation>%1 m/s</translation>
    </message>
    <message>
        <source>%1 с</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1 м</source>
        <translation>%1 m</translation>
    </message>
    <message>
        <source>%1 м/с²</source>
        <translation>%1 m/s²</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>TChartScene</name>
    <message>
        <source>Отставание от лучших считается по отражателям: эти виды строятся без сглаживания</source>
        <translation>Time behind the best is computed at the reflectors: these views are drawn without smoothing</translation>
    </message>
    <message>
        <source>Скорость, м/с</source>
        <translation>Speed, m/s</translation>
    </message>
    <message>
        <source>Время, с</source>
        <translation>Time, s</translation>
    </message>
    <message>
        <source>Расстояние, м</source>
        <translation>Distance, m</translation>
    </message>
    <message>
        <source>Время от мин., с</source>
        <translation>Time from min., s</translation>
    </message>
    <message>
        <source>Время от мин. на уч., c</source>
        <translation>Time from min. per segment, s</translation>
    </message>
    <message>
        <source>Разность ускорений, м/с²</source>
        <translation>Acceleration difference, m/s²</translation>
    </message>
    <message>
        <source>Ускорение, м/с²</source>
        <translation>Acceleration, m/s²</translation>
    </message>
    <message>
        <source>Путь по времени</source>
        <translation>Distance over time</translation>
    </message>
    <message>
        <source>Путь по времени (отставание от лучших строится только по расстоянию)</source>
        <translation>Distance over time (time behind the best is drawn over distance only)</translation>
    </message>
    <message>
        <source>Отставание от лучшего времени на отражателе</source>
        <translation>Time behind the best at each reflector</translation>
    </message>
    <message>
        <source>Отставание от лучшего времени на участке</source>
        <translation>Time behind the best on each segment</translation>
    </message>
    <message>
        <source>Время по расстоянию</source>
        <translation>Time over distance</translation>
    </message>
    <message>
        <source>Скорость по времени</source>
        <translation>Speed over time</translation>
    </message>
    <message>
        <source>Скорость по расстоянию</source>
        <translation>Speed over distance</translation>
    </message>
    <message>
        <source>Ускорение по скорости</source>
        <translation>Acceleration over speed</translation>
    </message>
    <message>
        <source>Разность разгона и торможения по скорости</source>
        <translation>Acceleration minus deceleration over speed</translation>
    </message>
    <message>
        <source>Ускорение по скорости: разность разгона и торможения строится только со сглаживанием</source>
        <translation>Acceleration over speed: acceleration minus deceleration is drawn only with smoothing</translation>
    </message>
    <message>
        <source>Ускорение по времени</source>
        <translation>Acceleration over time</translation>
    </message>
    <message>
        <source>Ускорение по расстоянию</source>
        <translation>Acceleration over distance</translation>
    </message>
    <message>
        <source>, сглажено</source>
        <translation>, smoothed</translation>
    </message>
    <message>
        <source>Измер. №</source>
        <translation>Run #</translation>
    </message>
</context>
<context>
    <name>TChartView</name>
    <message>
        <source>… и ещё %1</source>
        <translation>… and %1 more</translation>
    </message>
</context>
<context>
    <name>TDriftChart</name>
    <message>
        <source>Время финиша</source>
        <translation>Finish time</translation>
    </message>
    <message>
        <source>Время прогона, с</source>
        <translation>Run time, s</translation>
    </message>
    <message>
        <source>%1 (эталон)</source>
        <translation>%1 (reference)</translation>
    </message>
    <message>
        <source>Дрейф: подогнанное время эталона</source>
        <translation>Drift: fitted reference time</translation>
    </message>
    <message>
        <source>Время прогона по времени финиша</source>
        <translation>Run time over finish time</translation>
    </message>
    <message>
        <source>(без времени финиша не показано: %1)</source>
        <translation>(not shown without a finish time: %1)</translation>
    </message>
</context>
<context>
    <name>TGroupSummaryModel</name>
    <message>
        <source>Δ — отставание от эталона, ДИ — его 95 % доверительный интервал (t Уэлча). p — с поправкой Холма на число сравнений; жирным — где такое p &lt; %1.</source>
        <translation>Δ — time behind the reference, CI — its 95 % confidence interval (Welch&apos;s t). p — with Holm correction for the number of comparisons; in bold where this p &lt; %1.</translation>
    </message>
    <message>
        <source>«испр.» — по модели с дрейфом степени %1: средние на середину сессии, ДИ и p по остаточному разбросу модели, p тоже с поправкой Холма.</source>
        <translation>&quot;corr.&quot; — from the model with drift of degree %1: means at the middle of the session, CI and p from the model&apos;s residual spread, p also with Holm correction.</translation>
    </message>
    <message>
        <source>Поправка на дрейф выключена: сравниваются средние как есть.</source>
        <translation>Drift correction is off: means are compared as they are.</translation>
    </message>
    <message>
        <source>Поправка на дрейф невозможна: %1.</source>
        <translation>Drift correction is not possible: %1.</translation>
    </message>
    <message>
        <source>Дрейф трассы (степень %1): %2 с/ч</source>
        <translation>Track drift (degree %1): %2 s/h</translation>
    </message>
    <message>
        <source>, %1 с/ч²</source>
        <translation>, %1 s/h²</translation>
    </message>
    <message>
        <source>; остаточное СКО %1 с, степеней свободы %2. Исправленное время — на середину сессии (%3).</source>
        <translation>; residual SD %1 s, degrees of freedom %2. Corrected time is at the middle of the session (%3).</translation>
    </message>
    <message>
        <source>%1 (%2): %3</source>
        <translation>%1 (%2): %3</translation>
    </message>
    <message>
        <source>Не сравниваются: %1</source>
        <translation>Not compared: %1</translation>
    </message>
    <message>
        <source>; и ещё %1</source>
        <translation>; and %1 more</translation>
    </message>
    <message>
        <source>(без имени)</source>
        <translation>(no name)</translation>
    </message>
    <message>
        <source>%1 (усредн.)</source>
        <translation>%1 (avg.)</translation>
    </message>
    <message>
        <source>эталон</source>
        <translation>reference</translation>
    </message>
    <message>
        <source>Эталон: все сравнения — с этой группой</source>
        <translation>Reference: all comparisons are with this group</translation>
    </message>
    <message>
        <source>В группе есть прогоны с другой разметкой трассы: они не сравниваются</source>
        <translation>The group has runs with a different track layout: they are not compared</translation>
    </message>
    <message>
        <source>Группа из усреднённых прогонов: среднее по %1 прогонам, без разброса</source>
        <translation>Group of averaged runs: mean of %1 runs, no spread</translation>
    </message>
    <message>
        <source>Прогон %1</source>
        <translation>Run %1</translation>
    </message>
    <message>
        <source>p нет: %1</source>
        <translation>No p: %1</translation>
    </message>
    <message>
        <source>p без поправки %1, с поправкой Холма %2</source>
        <translation>p uncorrected %1, with Holm correction %2</translation>
    </message>
    <message>
        <source>p нет: у разницы нет разброса</source>
        <translation>No p: the difference has no spread</translation>
    </message>
    <message>
        <source>Среднее на середину сессии ± %1 с (стандартная ошибка)</source>
        <translation>Mean at the middle of the session ± %1 s (standard error)</translation>
    </message>
    <message>
        <source>Исправлено на дрейф трассы (модель степени %1); p с поправкой Холма</source>
        <translation>Corrected for track drift (model of degree %1); p with Holm correction</translation>
    </message>
    <message>
        <source>t-тест Уэлча против эталона, p с поправкой Холма</source>
        <translation>Welch&apos;s t-test against the reference, p with Holm correction</translation>
    </message>
    <message>
        <source>95 % доверительный интервал отставания (Уэлч)</source>
        <translation>95 % confidence interval of the time behind (Welch)</translation>
    </message>
    <message>
        <source>Лыжи</source>
        <translation>Skis</translation>
    </message>
    <message>
        <source>Прогонов</source>
        <translation>Runs</translation>
    </message>
    <message>
        <source>Среднее, с</source>
        <translation>Mean, s</translation>
    </message>
    <message>
        <source>СКО, с</source>
        <translation>SD, s</translation>
    </message>
    <message>
        <source>Лучшее, с</source>
        <translation>Best, s</translation>
    </message>
    <message>
        <source>Δ, с</source>
        <translation>Δ, s</translation>
    </message>
    <message>
        <source>Δ, %</source>
        <translation>Δ, %</translation>
    </message>
    <message>
        <source>ДИ Δ, с</source>
        <translation>CI Δ, s</translation>
    </message>
    <message>
        <source>p (Холм)</source>
        <translation>p (Holm)</translation>
    </message>
    <message>
        <source>Ср. испр., с</source>
        <translation>Corr. mean, s</translation>
    </message>
    <message>
        <source>Δ испр., с</source>
        <translation>Δ corr., s</translation>
    </message>
    <message>
        <source>ДИ испр., с</source>
        <translation>CI corr., s</translation>
    </message>
    <message>
        <source>p испр.</source>
        <translation>p corr.</translation>
    </message>
</context>
<context>
    <name>THelpViewer</name>
    <message>
        <source>Справка</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Страница справки не найдена: %1</source>
        <translation>Help page not found: %1</translation>
    </message>
</context>
<context>
    <name>TRunTableModel</name>
    <message>
        <source>Прогон</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>Группа</source>
        <translation>Group</translation>
    </message>
    <message>
        <source>Финиш</source>
        <translation>Finish</translation>
    </message>
    <message>
        <source>Итог, с</source>
        <translation>Total, s</translation>
    </message>
    <message>
        <source>Испр., с</source>
        <translation>Corr., s</translation>
    </message>
    <message>
        <source>Уч. %1</source>
        <translation>Seg. %1</translation>
    </message>
    <message>
        <source>среднее из %1</source>
        <translation>mean of %1</translation>
    </message>
    <message>
        <source>не сравнивается: %1</source>
        <translation>not compared: %1</translation>
    </message>
    <message>
        <source>Примечание</source>
        <translation>Note</translation>
    </message>
</context>
<context>
    <name>TSegmentLossModel</name>
    <message>
        <source>Нет заездов с этим участком</source>
        <translation>No runs with this segment</translation>
    </message>
    <message>
        <source>Среднее %1 с</source>
        <translation>Mean %1 s</translation>
    </message>
    <message>
        <source>, у эталона %1 с</source>
        <translation>, reference %1 s</translation>
    </message>
    <message>
        <source>Лыжи</source>
        <translation>Skis</translation>
    </message>
    <message>
        <source>Участок %1</source>
        <translation>Segment %1</translation>
    </message>
</context>
<context>
    <name>TSessionReports</name>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
</context>
<context>
    <name>TestPlan</name>
    <message>
        <source>В плане нет лыж</source>
        <translation>The plan has no skis</translation>
    </message>
    <message>
        <source>Число кругов должно быть не меньше 1</source>
        <translation>The number of rounds must be at least 1</translation>
    </message>
    <message>
        <source>Для порядка с эталоном между лыжами нужен эталон</source>
        <translation>The order with a reference between skis needs a reference</translation>
    </message>
    <message>
        <source>Между эталонами должна быть хотя бы одна лыжа</source>
        <translation>There must be at least one ski between references</translation>
    </message>
    <message>
        <source>Эталон «%1» указан и среди лыж</source>
        <translation>Reference &quot;%1&quot; is also listed among the skis</translation>
    </message>
    <message>
        <source>Лыжа «%1» указана дважды</source>
        <translation>Ski &quot;%1&quot; is listed twice</translation>
    </message>
    <message>
        <source>План выполнен: %1 прогонов</source>
        <translation>Plan completed: %1 runs</translation>
    </message>
    <message>
        <source>Прогон %1 из %2, круг %3 из %4: «%5»</source>
        <translation>Run %1 of %2, round %3 of %4: &quot;%5&quot;</translation>
    </message>
</context>
<context>
    <name>TfmConditions</name>
    <message>
        <source>указана</source>
        <translation>set</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>TfmConnect</name>
    <message>
        <source>Вкл.</source>
        <translation>On</translation>
    </message>
    <message>
        <source>Подключиться к откатчику</source>
        <translation>Connect to the glide tester</translation>
    </message>
    <message>
        <source>Соединение..</source>
        <translation>Connecting..</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>TfmDlgInput</name>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>TfmKorvane</name>
    <message>
        <source>Откатчик &quot;Горвик&quot;</source>
        <translation>Glide tester &quot;Gorvik&quot;</translation>
    </message>
    <message>
        <source>Сессия:</source>
        <translation>Session:</translation>
    </message>
    <message>
        <source>QComboBox QAbstractItemView::item { min-height: 48px; }</source>
        <translation>QComboBox QAbstractItemView::item { min-height: 48px; }</translation>
    </message>
    <message>
        <source>Действия с сессией</source>
        <translation>Session actions</translation>
    </message>
    <message>
        <source>Настройки</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Наимен.:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Изм_</source>
        <translation>Run_</translation>
    </message>
    <message>
        <source>След. №:</source>
        <translation>Next #:</translation>
    </message>
    <message>
        <source>Время</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Скорость</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>Ускор.</source>
        <translation>Accel.</translation>
    </message>
    <message>
        <source>DBG</source>
        <translation>DBG</translation>
    </message>
    <message>
        <source>color: #6A5ACD;</source>
        <translation>color: #6A5ACD;</translation>
    </message>
    <message>
        <source>0.00 c</source>
        <translation>0.00 s</translation>
    </message>
    <message>
        <source>Вкл./выкл. сглаживание</source>
        <translation>Smoothing on/off</translation>
    </message>
    <message>
        <source>QToolButton { background: rgba(200, 200, 200, 110); border: 1px solid rgba(0, 0, 0, 60); border-radius: 6px; }QToolButton:checked { background: rgba(65, 105, 225, 110); border: 1px solid rgba(0, 0, 80, 120); }</source>
        <translation>QToolButton { background: rgba(200, 200, 200, 110); border: 1px solid rgba(0, 0, 0, 60); border-radius: 6px; }QToolButton:checked { background: rgba(65, 105, 225, 110); border: 1px solid rgba(0, 0, 80, 120); }</translation>
    </message>
    <message>
        <source>Переключить отображение времени/расстояния вдоль оси X</source>
        <translation>Switch the X axis between time and distance</translation>
    </message>
    <message>
        <source>Режим множественного выбора</source>
        <translation>Multiple selection mode</translation>
    </message>
    <message>
        <source>Сортировка по названию/результату</source>
        <translation>Sort by name/result</translation>
    </message>
    <message>
        <source>Действия с измерениями</source>
        <translation>Run actions</translation>
    </message>
    <message>
        <source>Старт</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Стоп</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Подключиться</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>State?</source>
        <translation>State?</translation>
    </message>
    <message>
        <source>Замеры</source>
        <translation>Runs</translation>
    </message>
    <message>
        <source>Новая</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Переименовать</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>Создать копию</source>
        <translation>Make a copy</translation>
    </message>
    <message>
        <source>Удалить</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Условия</source>
        <translation>Conditions</translation>
    </message>
    <message>
        <source>Изменить</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Усреднить</source>
        <translation>Average</translation>
    </message>
    <message>
        <source>Сводка</source>
        <translation>Summary</translation>
    </message>
    <message>
        <source>Экспорт в CSV</source>
        <translation>Export to CSV</translation>
    </message>
    <message>
        <source>Сохранить график</source>
        <translation>Save chart</translation>
    </message>
    <message>
        <source>Отчёт PDF</source>
        <translation>PDF report</translation>
    </message>
    <message>
        <source>Экспорт сессии…</source>
        <translation>Export session…</translation>
    </message>
    <message>
        <source>Импорт сессии…</source>
        <translation>Import session…</translation>
    </message>
    <message>
        <source>Цвет линий по группам лыж</source>
        <translation>Line colour by ski group</translation>
    </message>
    <message>
        <source>План теста</source>
        <translation>Test plan</translation>
    </message>
    <message>
        <source>Назад по плану</source>
        <translation>Back in the plan</translation>
    </message>
    <message>
        <source>Пропустить лыжу</source>
        <translation>Skip ski</translation>
    </message>
    <message>
        <source>План теста: %1</source>
        <translation>Test plan: %1</translation>
    </message>
    <message>
        <source>Группа…</source>
        <translation>Group…</translation>
    </message>
    <message>
        <source>Bluetooth-адаптер не найден — только просмотр</source>
        <translation>Bluetooth adapter not found — view only</translation>
    </message>
    <message>
        <source>Демо-устройство</source>
        <translation>Demo device</translation>
    </message>
    <message>
        <source>Показать работу программы без откатчика: заезды играет демо-устройство</source>
        <translation>Show the program at work without a glide tester: the demo device plays the runs</translation>
    </message>
    <message>
        <source>Демо</source>
        <translation>Demo</translation>
    </message>
    <message>
        <source>Сессий пока нет. Создайте сессию в меню сессии или посмотрите пример.</source>
        <translation>No sessions yet. Create a session in the session menu or look at the example.</translation>
    </message>
    <message>
        <source>Открыть демо-сессию</source>
        <translation>Open demo session</translation>
    </message>
    <message>
        <source>Справка</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>%1 — Демо</source>
        <translation>%1 — Demo</translation>
    </message>
</context>
<context>
    <name>TfmSettings</name>
    <message>
        <source>Настройки</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Основное</source>
        <translation>General</translation>
    </message>
    <message>
        <source>Сетевые параметры датчика</source>
        <translation>Sensor network settings</translation>
    </message>
    <message>
        <source>IP адрес</source>
        <translation>IP address</translation>
    </message>
    <message>
        <source>Порт</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Временны́е параметры</source>
        <translation>Timing</translation>
    </message>
    <message>
        <source>Макс. время замера (скатки), с</source>
        <translation>Max. run time, s</translation>
    </message>
    <message>
        <source>Кол-во выборок на рефлектор</source>
        <translation>Samples per reflector</translation>
    </message>
    <message>
        <source>Минимум выборок между рефл.</source>
        <translation>Min. samples between reflectors</translation>
    </message>
    <message>
        <source>Рефлекторы</source>
        <translation>Reflectors</translation>
    </message>
    <message>
        <source>Зона детекции рефлекторов (от лыжи)</source>
        <translation>Reflector detection zone (from the ski)</translation>
    </message>
    <message>
        <source>Ближняя граница, см</source>
        <translation>Near limit, cm</translation>
    </message>
    <message>
        <source>Дальняя граница, см</source>
        <translation>Far limit, cm</translation>
    </message>
    <message>
        <source>[pro] Fмин</source>
        <translation>[pro] Fmin</translation>
    </message>
    <message>
        <source>[pro] Fмакс</source>
        <translation>[pro] Fmax</translation>
    </message>
    <message>
        <source>Расстановка</source>
        <translation>Layout</translation>
    </message>
    <message>
        <source>Кол-во</source>
        <translation>Count</translation>
    </message>
    <message>
        <source>Участок</source>
        <translation>Segment</translation>
    </message>
    <message>
        <source>Длина, м</source>
        <translation>Length, m</translation>
    </message>
    <message>
        <source>Прочие</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>Интерфейс пользователя</source>
        <translation>User interface</translation>
    </message>
    <message>
        <source>Звук при проезде рефлектора</source>
        <translation>Sound when passing a reflector</translation>
    </message>
    <message>
        <source>Вибрация при проезде рефлектора</source>
        <translation>Vibration when passing a reflector</translation>
    </message>
    <message>
        <source>Язык</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Как в системе</source>
        <translation>System default</translation>
    </message>
    <message>
        <source>Язык меняется при следующем запуске программы.</source>
        <translation>The language changes at the next start of the program.</translation>
    </message>
    <message>
        <source>Справка</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Путь к файлам:</source>
        <translation>Data folder:</translation>
    </message>
    <message>
        <source>Просмотр файлов</source>
        <translation>Browse files</translation>
    </message>
    <message>
        <source>Онлайн справка</source>
        <translation>Online help</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>TfmSummary</name>
    <message>
        <source>Нет показанных заездов с временем.</source>
        <translation>No shown runs with a time.</translation>
    </message>
    <message>
        <source>Эталон:</source>
        <translation>Reference:</translation>
    </message>
    <message>
        <source>Группа, с которой сравниваются все остальные</source>
        <translation>The group all others are compared with</translation>
    </message>
    <message>
        <source>Поправка на дрейф:</source>
        <translation>Drift correction:</translation>
    </message>
    <message>
        <source>Степень многочлена дрейфа трассы по времени финиша</source>
        <translation>Degree of the track drift polynomial over finish time</translation>
    </message>
    <message>
        <source>Сводка сессии</source>
        <translation>Session summary</translation>
    </message>
    <message>
        <source>нет</source>
        <translation>none</translation>
    </message>
    <message>
        <source>линейная (степень 1)</source>
        <translation>linear (degree 1)</translation>
    </message>
    <message>
        <source>квадратичная (степень 2)</source>
        <translation>quadratic (degree 2)</translation>
    </message>
    <message>
        <source>Место</source>
        <translation>Rank</translation>
    </message>
    <message>
        <source>Отставание от эталона по участкам, с (цвет: от белого — нет потерь — до красного — наибольшая потеря)</source>
        <translation>Time behind the reference by segment, s (colour: from white — no loss — to red — largest loss)</translation>
    </message>
    <message>
        <source>Сессия не выбрана</source>
        <translation>No session selected</translation>
    </message>
    <message>
        <source>Сессия: %1</source>
        <translation>Session: %1</translation>
    </message>
    <message>
        <source>не отмечен — лучшее среднее</source>
        <translation>not marked — best mean</translation>
    </message>
    <message>
        <source>(без имени)</source>
        <translation>(no name)</translation>
    </message>
</context>
<context>
    <name>TfmTestPlan</name>
    <message>
        <source>План теста</source>
        <translation>Test plan</translation>
    </message>
    <message>
        <source>Лыжи, по одной в строке:</source>
        <translation>Skis, one per line:</translation>
    </message>
    <message>
        <source>Эталон (необязательно):</source>
        <translation>Reference (optional):</translation>
    </message>
    <message>
        <source>Кругов:</source>
        <translation>Rounds:</translation>
    </message>
    <message>
        <source>Порядок:</source>
        <translation>Order:</translation>
    </message>
    <message>
        <source>Лыж между эталонами:</source>
        <translation>Skis between references:</translation>
    </message>
    <message>
        <source>Удалить план</source>
        <translation>Delete plan</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Круги: A B C, A B C …</source>
        <translation>Rounds: A B C, A B C …</translation>
    </message>
    <message>
        <source>Зеркально: A B C, C B A …</source>
        <translation>Mirrored: A B C, C B A …</translation>
    </message>
    <message>
        <source>Эталон между: Э A B Э C D Э …</source>
        <translation>Reference between: R A B R C D R …</translation>
    </message>
    <message>
        <source>Прогонов: %1. Порядок: %2</source>
        <translation>Runs: %1. Order: %2</translation>
    </message>
</context>
<context>
    <name>UndoControls</name>
    <message>
        <source>Отменить</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Повторить</source>
        <translation>Redo</translation>
    </message>
</context>
<context>
    <name>UndoTrash</name>
    <message>
        <source>Не удалось вернуть %1: такое имя уже занято. Удалённое осталось в %2</source>
        <translation>Could not restore %1: the name is already taken. The deleted item remains in %2</translation>
    </message>
</context>
<context>
    <name>UnixSignalBridge</name>
    <message>
        <source>Обработка сигналов уже включена</source>
        <translation>Signal handling is already on</translation>
    </message>
    <message>
        <source>Не удалось создать канал для сигналов</source>
        <translation>Could not create the signal pipe</translation>
    </message>
</context>
<context>
    <name>ValueText</name>
    <message>
        <source>&quot;%1&quot; не является числом</source>
        <translation>&quot;%1&quot; is not a number</translation>
    </message>
</context>
<context>
    <name>Waver</name>
    <message>
        <source>Устройство не открывается</source>
        <translation>The device cannot be opened</translation>
    </message>
    <message>
        <source>Ошибка при работе со звуком</source>
        <translation>Sound error</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Программа уже открыта с этой папкой данных в другом окне.</source>
        <translation>The program is already open with this data folder in another window.</translation>
    </message>
</context>
</TS>
