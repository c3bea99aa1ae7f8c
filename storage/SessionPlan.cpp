/*
 * Reads and writes a test plan as one section of an INI file. Load starts from the default plan
 * and overrides each field only where the file holds a readable value. Save first loads the whole
 * file so that other sections survive, then rewrites every key of the section and writes the
 * document back.
 */
#include "storage/SessionPlan.h"

#include "storage/IniDocument.h"
#include "storage/ValueText.h"


const QString TSessionPlan::Section = QStringLiteral("TestPlan");

namespace {

const QString kOrder = QStringLiteral("Order");
const QString kRounds = QStringLiteral("Rounds");
const QString kBetween = QStringLiteral("Between");
const QString kReference = QStringLiteral("Reference");
const QString kSkiCount = QStringLiteral("SkiCount");
const QString kPosition = QStringLiteral("Position");

QString SkiKey(int i)
{
    return QStringLiteral("Ski%1").arg(i);
}

// Falls back to ADefault when the trimmed text is no integer or lies below AMin; Rounds "0", for
// example, reads as 1.
int ReadInt(const TIniDocument &ADoc, const QString &AKey, int ADefault, int AMin)
{
    int v = 0;
    if (!TValueText::TryReadInteger(ADoc.ReadString(TSessionPlan::Section, AKey).trimmed(), v) || v < AMin)
        return ADefault;
    return v;
}

} // namespace

QString TSessionPlan::OrderKey(TPlanOrder AOrder)
{
    switch (AOrder) {
    case TPlanOrder::poMirrored: return QStringLiteral("mirrored");
    case TPlanOrder::poReferenceBetween: return QStringLiteral("reference");
    case TPlanOrder::poRounds: break;
    }
    // poRounds, and any value outside the enum, both write "rounds".
    return QStringLiteral("rounds");
}

bool TSessionPlan::operator==(const TSessionPlan &AOther) const
{
    return Skis == AOther.Skis && Reference == AOther.Reference && Rounds == AOther.Rounds && Order == AOther.Order
           && Between == AOther.Between && Position == AOther.Position;
}

TSessionPlan TSessionPlan::Load(const QString &AFileName)
{
    const TIniDocument doc = TIniDocument::LoadFromFile(AFileName);
    TSessionPlan p;
    if (!doc.HasSection(Section))
        return p;
    const QString order = doc.ReadString(Section, kOrder).trimmed();
    // Each key is compared without case in turn; an unknown text leaves the default poRounds.
    for (TPlanOrder o : {TPlanOrder::poRounds, TPlanOrder::poMirrored, TPlanOrder::poReferenceBetween})
        if (order.compare(OrderKey(o), Qt::CaseInsensitive) == 0)
            p.Order = o;
    p.Rounds = ReadInt(doc, kRounds, 1, 1);
    p.Between = ReadInt(doc, kBetween, 2, 1);
    p.Reference = doc.ReadString(Section, kReference);
    const int count = ReadInt(doc, kSkiCount, 0, 0);
    // Only indices below SkiCount are read, and empty entries are skipped: Ski0 "A", Ski1 "", Ski2
    // "B" load as A, B.
    for (int i = 0; i < count; ++i) {
        const QString ski = doc.ReadString(Section, SkiKey(i));
        if (!ski.isEmpty())
            p.Skis.append(ski);
    }
    p.Position = ReadInt(doc, kPosition, 0, 0);
    return p;
}

void TSessionPlan::Save(const QString &AFileName) const
{
    TIniDocument doc = TIniDocument::LoadFromFile(AFileName);
    doc.WriteString(Section, kOrder, OrderKey(Order));
    doc.WriteString(Section, kRounds, QString::number(Rounds));
    doc.WriteString(Section, kBetween, QString::number(Between));
    doc.WriteString(Section, kReference, Reference);
    doc.WriteString(Section, kSkiCount, QString::number(Skis.size()));
    for (int i = 0; i < int(Skis.size()); ++i)
        doc.WriteString(Section, SkiKey(i), Skis[i]);
    // Skis of a longer plan before: emptied, so the file says what it holds.
    for (int i = int(Skis.size()); doc.HasKey(Section, SkiKey(i)); ++i)
        doc.WriteString(Section, SkiKey(i), QString());
    doc.WriteString(Section, kPosition, QString::number(Position));
    // The file is written once, after every key has been set.
    doc.SaveToFile(AFileName);
}
