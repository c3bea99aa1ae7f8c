#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

// The conditions of a test session as testers note them: date, air and snow
// temperature, humidity, snow type, track and a free note. They are kept in
// the file "session.ini" of the session folder, so they move with the folder
// when it is renamed or copied; the session loader reads only measurement
// files and never sees it.
//
// File: UTF-8 INI like the measurement files (byte-order mark, CR LF),
// section "Conditions"; the date as yyyy-MM-dd, numbers with three decimals
// and "." (read with "." or the locale's separator), texts on one line.
// A field that is not noted has no value.
class TSessionConditions
{
public:
    static const QString FileName; // "session.ini"

    QDate Date;                            // invalid: not noted
    std::optional<double> AirTemperature;  // °C
    std::optional<double> SnowTemperature; // °C
    std::optional<double> Humidity;        // %
    QString SnowType;
    QString Track;
    QString Note;

    // Keys whose text could not be read, as "key=text". Loading leaves those
    // fields empty and the file as it is; only a save replaces them.
    QStringList Unreadable;

    bool IsEmpty() const;
    bool operator==(const TSessionConditions &AOther) const;

    // A missing file gives empty conditions. Raises EFileError when the
    // file exists but cannot be read.
    static TSessionConditions Load(const QString &AFileName);
    // Writes every field into the file, replaced atomically; keys of the
    // file that are not ours stay. Raises EFileError.
    void Save(const QString &AFileName) const;

    // The captions of the fields, shared by the dialog, the summary and the
    // exports.
    static const QString DateCaption;
    static const QString AirTemperatureCaption;
    static const QString SnowTemperatureCaption;
    static const QString HumidityCaption;
    static const QString SnowTypeCaption;
    static const QString TrackCaption;
    static const QString NoteCaption;

    // The noted fields as (caption, text) pairs in the order above: numbers
    // with the locale's separator and up to one decimal, the date in the
    // locale's short format (ISO yyyy-MM-dd with AIsoDate).
    QList<std::pair<QString, QString>> Lines(bool AIsoDate = false) const;
};
