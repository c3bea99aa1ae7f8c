/*
 * Turns the --summary command line into a session summary. Asked spots the option. Parse turns the
 * arguments into a folder and TSummaryExport options. Run checks the folder, loads its runs
 * through TSessionStore and writes TSummaryExport::Build's text. Run stops at the first failure
 * with an exit code, and every return flushes the error stream; files the store skipped are named
 * there but do not stop the summary.
 */
#include "analysis/SummaryCommand.h"

#include "storage/LSResult.h"
#include "storage/SessionStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <algorithm>

namespace {

// The four option names Parse accepts; each takes its value either joined with '=' or as the next
// argument.
const QString kSummary = QStringLiteral("--summary");
const QString kReference = QStringLiteral("--reference");
const QString kDrift = QStringLiteral("--drift");
const QString kFormat = QStringLiteral("--format");

// True for the bare option or its '=' form, so --summary=x counts but --summaryx does not.
bool IsOption(const QString &AArgument, const QString &AName)
{
    return AArgument == AName || AArgument.startsWith(AName + QLatin1Char('='));
}

} // namespace

// Looks only for --summary in either form; whether the other arguments make sense is left to
// Parse.
bool TSummaryCommand::Asked(const QStringList &AArguments)
{
    return std::any_of(AArguments.begin(), AArguments.end(),
                       [](const QString &A) { return IsOption(A, kSummary); });
}

QString TSummaryCommand::Usage()
{
    return QCoreApplication::translate("SummaryCommand", "Использование: Quorvel02 --summary <папка сессии> [--reference ГРУППА] [--drift 0|1|2] "
              "[--format csv|tsv|json]");
}

// Walks the arguments once and takes each option's value from after '=' or else from the next
// argument, which is then skipped; e.g. {"--summary", "S1", "--drift=1"} gives Folder S1 and Drift
// 1. The first unknown name, missing value, bad value or repeat ends with false and the reason in
// AError.
bool TSummaryCommand::Parse(const QStringList &AArguments, TArguments &AParsed, QString &AError)
{
    // Starts from defaults, so a reused TArguments keeps nothing from an earlier parse.
    AParsed = TArguments();
    bool haveFolder = false;
    bool haveReference = false;
    bool haveFormat = false;
    for (qsizetype i = 0; i < AArguments.size(); ++i) {
        const QString &arg = AArguments[i];
        // The name is the text before the first '='; a stray value such as "S1" with no option
        // before it is its own name and is reported as unknown.
        const QString name = arg.section(QLatin1Char('='), 0, 0);
        if (name != kSummary && name != kReference && name != kDrift && name != kFormat) {
            AError = QCoreApplication::translate("SummaryCommand", "Неизвестный параметр: %1").arg(arg);
            return false;
        }
        QString value;
        // An argument longer than its name carries '=value'; "--format=" gives an empty value
        // rather than taking the next argument.
        if (arg.size() > name.size()) {
            value = arg.mid(name.size() + 1);
        } else if (i + 1 < AArguments.size()) {
            // The next argument is consumed whatever it looks like, so "--reference --drift" takes
            // "--drift" as the group name.
            value = AArguments[++i];
        } else {
            AError = QCoreApplication::translate("SummaryCommand", "Не задано значение параметра %1").arg(name);
            return false;
        }
        bool repeated = false;
        if (name == kSummary) {
            repeated = haveFolder;
            haveFolder = true;
            if (value.isEmpty()) {
                AError = QCoreApplication::translate("SummaryCommand", "Не задана папка сессии");
                return false;
            }
            AParsed.Folder = value;
        } else if (name == kReference) {
            repeated = haveReference;
            haveReference = true;
            if (value.isEmpty()) {
                AError = QCoreApplication::translate("SummaryCommand", "Не задана группа эталона");
                return false;
            }
            AParsed.Options.Reference = value;
        } else if (name == kDrift) {
            // Drift needs no flag of its own: the optional already tells whether it was given.
            repeated = AParsed.Options.Drift.has_value();
            bool ok = false;
            const int degree = value.toInt(&ok);
            // The trimmed comparison turns away values with blanks around them, whatever toInt
            // makes of them.
            if (!ok || degree < 0 || degree > 2 || value.trimmed() != value) {
                AError = QCoreApplication::translate("SummaryCommand", "Степень дрейфа должна быть 0, 1 или 2: %1").arg(value);
                return false;
            }
            AParsed.Options.Drift = degree;
        } else {
            repeated = haveFormat;
            haveFormat = true;
            // ParseFormat ignores letter case and outer blanks, so "JSON" is taken here.
            if (!TSummaryExport::ParseFormat(value, AParsed.Options.Format)) {
                AError = QCoreApplication::translate("SummaryCommand", "Формат должен быть csv, tsv или json: %1").arg(value);
                return false;
            }
        }
        // A repeated option is refused even when both values agree, and only after its second
        // value passed its own check.
        if (repeated) {
            AError = QCoreApplication::translate("SummaryCommand", "Параметр %1 задан дважды").arg(name);
            return false;
        }
    }
    // Every other option may be left out, but without a folder there is nothing to summarise.
    if (!haveFolder) {
        AError = QCoreApplication::translate("SummaryCommand", "Не задана папка сессии");
        return false;
    }
    return true;
}

// Checks run in a fixed order: arguments (ecUsage), the folder's existence, kind and readability
// (ecFolder), then the reference against the loaded runs (ecUsage). AOut is written only after all
// of them pass, so a script gets either a whole summary or nothing.
int TSummaryCommand::Run(const QStringList &AArguments, IFileSystem &AFileSystem, QTextStream &AOut,
                         QTextStream &AErr)
{
    TArguments args;
    QString error;
    if (!Parse(AArguments, args, error)) {
        AErr << error << '\n' << Usage() << '\n';
        AErr.flush();
        return ecUsage;
    }
    // A relative path is resolved against the current directory and ".." steps are removed, so
    // "runs/../S1" becomes "<cwd>/S1" and the parent and file name taken below are those of the
    // real folder.
    const QFileInfo folder(QDir::cleanPath(QDir(args.Folder).absolutePath()));
    if (!folder.exists()) {
        AErr << QCoreApplication::translate("SummaryCommand", "Папка сессии не найдена: %1").arg(args.Folder) << '\n';
        AErr.flush();
        return ecFolder;
    }
    if (!folder.isDir()) {
        AErr << QCoreApplication::translate("SummaryCommand", "Это не папка: %1").arg(args.Folder) << '\n';
        AErr.flush();
        return ecFolder;
    }
    // A folder that cannot be listed would look like an empty session.
    const QDir dir(folder.absoluteFilePath());
    // Needs read and search rights on the folder, and QDir's own check that it can be listed.
    if (!folder.isReadable() || !folder.isExecutable() || !dir.isReadable()) {
        AErr << QCoreApplication::translate("SummaryCommand", "Не удалось прочитать папку сессии: %1").arg(args.Folder) << '\n';
        AErr.flush();
        return ecFolder;
    }

    // The store is rooted at the folder's parent and reads the folder by its last component, so
    // any folder on disk can be read as one session.
    const TSessionStore store(folder.absolutePath(), AFileSystem);
    // Each file is read into a fresh TLSResult from the factory; files that fail are listed in
    // SkippedFiles, each with its entry in SkippedErrors.
    TSessionLoad load = store.LoadSession(folder.fileName(), [] { return std::make_unique<TLSResult>(); });
    // value(i) gives an empty reason if the error list is shorter than the file list.
    for (qsizetype i = 0; i < load.SkippedFiles.size(); ++i)
        AErr << QCoreApplication::translate("SummaryCommand", "Файл пропущен: %1: %2").arg(load.SkippedFiles[i], load.SkippedErrors.value(i)) << '\n';

    // A misspelt reference would silently compare against another ski.
    if (!args.Options.Reference.isEmpty()
        && std::none_of(load.Results.begin(), load.Results.end(), [&args](const std::unique_ptr<TLSResult> &R) {
               return R->SkiGroup() == args.Options.Reference;
           })) {
        AErr << QCoreApplication::translate("SummaryCommand", "В сессии нет группы «%1»").arg(args.Options.Reference) << '\n';
        AErr.flush();
        return ecUsage;
    }

    // The summary is built from the runs that loaded; skipped files play no part in it.
    AOut << TSummaryExport::Build(load.Results, args.Options);
    AOut.flush();
    AErr.flush();
    return ecOk;
}
