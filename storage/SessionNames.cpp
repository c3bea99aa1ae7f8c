/*
 * Name helpers for sessions and measurements: a character check, ASCII-only case folding, numbered
 * run names and searches for a free name. FindFreeResultName clamps the start number, rejects an
 * invalid base at once and then counts upward while the caller's AIsTaken answers true.
 * SuffixedFreeName is the fallback for when that search ends with ncTaken.
 */
#include "storage/SessionNames.h"

#include "storage/LSResult.h"

#include <algorithm>

bool SessionNames::IsValidName(const QString &AName)
{
    // Characters below 0x20 are checked separately, so this list holds only the printable
    // forbidden ones.
    static const QString forbidden = QStringLiteral("\"*/:<>?\\|");
    return std::none_of(AName.cbegin(), AName.cend(),
                        [](QChar c) { return c.unicode() < 0x20 || forbidden.contains(c); });
}

QString SessionNames::AsciiLower(const QString &AText)
{
    QString s = AText;
    for (QChar &c : s)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    return s;
}

bool SessionNames::SameIgnoringAsciiCase(const QString &A, const QString &B)
{
    // Folding changes only A–Z, one character for one, so texts of different length never match
    // and the size check spares both copies.
    return A.size() == B.size() && AsciiLower(A) == AsciiLower(B);
}

QString SessionNames::ResultName(const QString &ABase, int ANumber)
{
    // Width 2 pads with '0' only below 10: base "Run" with 7 gives "Run07", with 123 gives
    // "Run123".
    return ABase + QStringLiteral("%1").arg(ANumber, 2, 10, QLatin1Char('0'));
}

QString SessionNames::DefaultSessionName(const QDate &ADate)
{
    return ADate.toString(QStringLiteral("yyyy_MM_dd"));
}

bool SessionNames::ResultExists(const TResultList &AList, const QString &ADescr)
{
    return std::any_of(AList.cbegin(), AList.cend(), [&ADescr](const std::unique_ptr<TLSResult> &R) {
        return R && SameIgnoringAsciiCase(R->Descr, ADescr);
    });
}

QString SessionNames::DescrFromFileName(const QString &AFileName)
{
    const qsizetype dot = AFileName.lastIndexOf(QLatin1Char('.'));
    // A name without a dot stays whole; "a.b.strc" gives "a.b", and ".strc" gives the empty name.
    return dot < 0 ? AFileName : AFileName.left(dot);
}

SessionNames::TResultNameSearch SessionNames::FindFreeResultName(const QString &ABase, int ANumber,
                                                                 const std::function<bool(const QString &)> &AIsTaken)
{
    TResultNameSearch s;
    // A start of 0 becomes 1, so FirstChoice is the base followed by "01".
    s.Number = std::clamp(ANumber, MinResultNumber, MaxResultNumber);
    s.FirstChoice = ResultName(ABase, s.Number);
    s.Name = s.FirstChoice;
    // Digits are valid, so the base alone decides whether any name can be.
    if (!IsValidName(ABase)) {
        s.Status = TNameCheck::ncInvalid;
        return s;
    }
    while (AIsTaken(s.Name)) {
        if (s.Number >= MaxResultNumber) {
            s.Status = TNameCheck::ncTaken;
            return s;
        }
        ++s.Number;
        s.Name = ResultName(ABase, s.Number);
    }
    s.Status = TNameCheck::ncFree;
    return s;
}

QString SessionNames::SuffixedFreeName(const QString &AName, const std::function<bool(const QString &)> &AIsTaken)
{
    // Only finitely many names are taken, so a free suffix is always found.
    for (qint64 k = 1;; ++k) {
        const QString name = AName + QStringLiteral("_%1").arg(k);
        if (!AIsTaken(name))
            return name;
    }
}
