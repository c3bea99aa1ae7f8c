#pragma once

#include <QString>
#include <QStringList>

// The plan of a ski test as the user sets it up: the skis, optionally the
// reference ski, the number of rounds, the order of the runs and how far the
// test has come. The order itself is worked out in analysis (TTestPlan).
//
// Kept in the session's "session.ini" beside the conditions, in a section
// of its own ("TestPlan"), so it survives a restart and moves with the
// session folder; the other sections of the file stay as they are.
// Keys: Order (rounds, mirrored, reference), Rounds, Between, Reference,
// SkiCount, Ski0 … Ski<n-1>, Position. Values that cannot be read take the
// defaults below; skis with an empty name are dropped.
enum class TPlanOrder {
    poRounds,          // A B C, A B C, …
    poMirrored,        // A B C, C B A, …
    poReferenceBetween // Э A B Э C D Э …
};

class TSessionPlan
{
public:
    static const QString Section; // "TestPlan"

    QStringList Skis;       // the skis to test, without the reference
    QString Reference;      // empty: none
    int Rounds = 1;
    TPlanOrder Order = TPlanOrder::poRounds;
    int Between = 2;        // skis between two runs of the reference
    int Position = 0;       // index of the next run in the order

    bool IsEmpty() const { return Skis.isEmpty() && Reference.isEmpty(); }
    bool operator==(const TSessionPlan &AOther) const;

    // A missing file or section gives an empty plan. Raises EFileError when
    // the file exists but cannot be read.
    static TSessionPlan Load(const QString &AFileName);
    // Writes the plan's section, replacing the file atomically; every other
    // section and key stays. Raises EFileError.
    void Save(const QString &AFileName) const;

    static QString OrderKey(TPlanOrder AOrder);
};
