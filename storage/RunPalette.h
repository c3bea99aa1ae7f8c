#pragma once

#include "storage/ColorText.h"

#include <memory>
#include <vector>

class TLSResult;

// The colours of the runs' lines on the white chart. New records take a
// palette colour not yet used in their session: distinct hues, each at
// least MinContrast against white, so every run can be seen and told
// apart. Stored colours are kept as they are in the files; the ones too
// pale to be seen are drawn darkened (DrawnColor).
class TRunPalette
{
public:
    // Contrast ratio against white that a line needs to be seen
    // (the ratio of relative luminances, (L1 + 0.05) / (L2 + 0.05)).
    static constexpr double MinContrast = 3.0;

    // Opaque, in the order new runs take them.
    static const std::vector<TAlphaColor> &Colors();

    // The colour for a new record of a session whose records have the
    // colours AUsed: the first palette colour none of them has (compared
    // without alpha); when every one is taken, the one taken least often,
    // the earlier on a tie.
    static TAlphaColor NewRunColor(const std::vector<TAlphaColor> &AUsed);
    // The same for a new record joining the records of ASession.
    static TAlphaColor NewRunColor(const std::vector<std::unique_ptr<TLSResult>> &ASession);

    // The colour to draw a stored colour with: opaque, as it looks over
    // white (its alpha blended in), darkened with its hue kept just until
    // it reaches MinContrast where it is paler.
    static TAlphaColor DrawnColor(TAlphaColor AStored);

    // Contrast against white of a colour as it looks over white.
    static double ContrastOnWhite(TAlphaColor AColor);
};
