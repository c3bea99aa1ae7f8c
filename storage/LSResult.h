#pragma once

#include "storage/ColorText.h"
#include "storage/IChartSeries.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <memory>

class TIniDocument;

// One measurement: a timed run along the line of reflectors.
// Segment i (0 <= i <= N-2) runs from reflector i+1 to reflector i+2.
class TLSResult
{
public:
    static constexpr int MaxSegments = 101;
    static constexpr int MaxReflectors = MaxSegments + 1;
    // What a run of the device can hold: a segment lies between two
    // reflectors of one track (more than 0, at most 1 km), and no segment
    // lasts longer than the longest run the settings window allows
    // (6000 s). A file with values outside these, or without a value its
    // reflector count needs, loads as damaged.
    static constexpr double MaxSegmentLengthM = 1000.0;
    static constexpr double MaxSegmentTimeMs = 6000.0 * 1000.0;

    TLSResult();
    ~TLSResult();
    TLSResult(const TLSResult &) = delete;
    TLSResult &operator=(const TLSResult &) = delete;

    void Reset();
    // Copies count, name, colour, final time, all segment lengths and
    // times and the damage; not Active, the cumulative times, the chart
    // line or the file name.
    void AssignFrom(const TLSResult &ALSResult);
    void RecalcFinalTimeMs();
    // Raises EFileError when the file cannot be written; the old file then
    // stays as it was.
    void SaveToFile(const QString &AFileName) const;
    // Raises EConvertError for an unreadable number or colour and EFileError
    // for a reflector count the record cannot hold; both name the file.
    // A missing segment value, or one outside the limits above, does not
    // raise: the record loads as Damaged, with the reason. FileName is the
    // name of the file read, without folder.
    void LoadFromFile(const QString &AFileName);
    // The same two steps on a document in memory: SaveToDocument writes the
    // record's keys into ADoc, keeping every other key; LoadFromDocument
    // replaces the record's data with ADoc's, naming AFileName in errors.
    void SaveToDocument(TIniDocument &ADoc) const;
    void LoadFromDocument(const TIniDocument &ADoc, const QString &AFileName);

    // Segments that are in use: N-1, never below 0 nor above MaxSegments.
    int SegmentCount() const;

    // The group a run name belongs to when its file names none. A run is
    // named base + number, the number written with at least two digits
    // (1 -> "01", 100 -> "100"), so exactly that number is removed: the last
    // two digits when they are not "00" (no run is numbered 0), else the
    // shortest run of three or more trailing digits that does not begin
    // with "0". "Лыжа101" -> "Лыжа1" (run 01), "Ski12" -> "Ski" (run 12),
    // "Изм_100" -> "Изм_". A name with fewer than two trailing digits, one
    // made of digits only ("101") or one with no such number is its own
    // group. Names that could stand for a run past 99 ("Изм_123") are read
    // as base + two digits, the usual numbering of a test.
    static QString GroupFromName(const QString &ADescr);
    // Where the group is derived, derives it again from Descr (after the
    // name changed).
    void RefreshDerivedGroup();
    // The group the run counts in: Group, or derived from Descr when the
    // record never got one (a record built in memory).
    QString SkiGroup() const;
    // The finish time stamp as the file keeps it: ISO 8601 to the second
    // with the UTC offset ("2026-12-13T10:15:30+03:00"); empty when invalid.
    static QString FormatFinished(const QDateTime &AFinished);

    QString Descr;
    int ReflectorCount = 0;
    std::array<double, MaxSegments> ReflectorDistances{};
    std::array<double, MaxSegments> ReflectorTimesMs{};
    std::array<double, MaxSegments> ReflectorFinalTimesMs{};
    double FinalTimeMs = 0.0;
    std::unique_ptr<IChartSeries> ChartSer;
    bool Active = true;
    TAlphaColor Color = 0;
    // The file of the record lacks a value or holds an impossible one: the
    // run is no result (drawn nowhere, left out of bests, averages and
    // summaries) and the program never writes it again; DamageReason says
    // why, for the user.
    bool Damaged = false;
    QString DamageReason;
    // The name of the file the record was loaded from, as it is on disk
    // (its extension may be ".STRC"); empty for a record not loaded.
    QString FileName;

    // Optional header keys after the original ones; files without them
    // load as before.
    // "Group": the ski (wax, structure) the run belongs to, the base name in
    // use when it was saved. GroupDerived: the file named none, Group comes
    // from GroupFromName(Descr); such a group is not written back, so it
    // follows a later rename.
    QString Group;
    bool GroupDerived = false;
    // "Finished": when the run reached its last reflector; invalid when not
    // known. FinishedDerived: taken from the file's modification time by the
    // session loader (the file named none). Once known it is written back
    // whatever its source, so that a later save cannot move it.
    QDateTime Finished;
    bool FinishedDerived = false;
    // "Averaged": how many runs this averaged run stands for; 0 for an
    // ordinary run.
    int Averaged = 0;
};
