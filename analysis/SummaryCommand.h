#pragma once

#include "analysis/SummaryExport.h"

#include <QString>
#include <QStringList>

class IFileSystem;
class QTextStream;

// The command line's summary of a session for scripts:
//   Quorvel02 --summary <session folder> [--reference GROUP]
//             [--drift 0|1|2] [--format csv|tsv|json]
// (each option also as --option=value). Reads the session's runs as the
// window would and writes TSummaryExport's text, without any window.
// Exit codes: 0 done (files that could not be read are left out and named
// on the error stream), 1 the folder is missing or cannot be read, 2 the
// arguments are wrong (the usage follows the message).
class TSummaryCommand
{
public:
    enum TExitCode { ecOk = 0, ecFolder = 1, ecUsage = 2 };

    struct TArguments
    {
        QString Folder;
        TSummaryExport::TOptions Options;
    };

    // The arguments (without the program's name) ask for the summary.
    static bool Asked(const QStringList &AArguments);
    // False with the reason in AError for arguments that cannot be followed.
    static bool Parse(const QStringList &AArguments, TArguments &AParsed, QString &AError);
    static QString Usage();
    // Parses, loads the folder's runs through AFileSystem and writes the
    // summary to AOut, messages to AErr; answers the exit code.
    static int Run(const QStringList &AArguments, IFileSystem &AFileSystem, QTextStream &AOut, QTextStream &AErr);
};
