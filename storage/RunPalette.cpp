/*
 * Chooses chart line colours. NewRunColor walks the fixed palette in order, counts the used
 * colours with each entry's RGB, and stops at the first unused entry. DrawnColor blends a stored
 * colour over white and measures its contrast ratio from sRGB relative luminance. When that ratio
 * is below MinContrast, it bisects a common scale factor for the channels.
 */
#include "storage/RunPalette.h"

#include "storage/LSResult.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr TAlphaColor RgbMask = 0x00FFFFFFu;

// Extracts the 8-bit channel at AShift: 24 is alpha, 16 red, 8 green, 0 blue.
int Channel(TAlphaColor AColor, int AShift)
{
    return int((AColor >> AShift) & 0xFFu);
}

TAlphaColor Opaque(int R, int G, int B)
{
    return 0xFF000000u | (TAlphaColor(R) << 16) | (TAlphaColor(G) << 8) | TAlphaColor(B);
}

// The colour as it looks over white, opaque.
TAlphaColor OverWhite(TAlphaColor AColor)
{
    // Alpha compositing over white: each channel becomes a·C + (1 − a)·255. For alpha 128 (a ≈
    // 0.502) and a channel of 0, the result is 127.
    const double a = Channel(AColor, 24) / 255.0;
    const auto blend = [a](int C) { return int(std::lround(a * C + (1.0 - a) * 255.0)); };
    return Opaque(blend(Channel(AColor, 16)), blend(Channel(AColor, 8)), blend(Channel(AColor, 0)));
}

double Linear(int AChannel)
{
    const double c = AChannel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(TAlphaColor AOpaque)
{
    return 0.2126 * Linear(Channel(AOpaque, 16)) + 0.7152 * Linear(Channel(AOpaque, 8))
           + 0.0722 * Linear(Channel(AOpaque, 0));
}

// All three channels scaled alike: the hue stays, the colour darkens.
TAlphaColor Scaled(TAlphaColor AOpaque, double AFactor)
{
    const auto scale = [AFactor](int C) { return int(std::floor(C * AFactor)); };
    return Opaque(scale(Channel(AOpaque, 16)), scale(Channel(AOpaque, 8)), scale(Channel(AOpaque, 0)));
}

} // namespace

const std::vector<TAlphaColor> &TRunPalette::Colors()
{
    // Hues 0, 215, 135, 30, 285, 180, 320, 60, 250 and 90 degrees, each
    // about 4.5:1 against white, the most distinct first.
    static const std::vector<TAlphaColor> colors{
        0xFFE81717u, // red
        0xFF1871EDu, // blue
        0xFF0E872Cu, // green
        0xFFB26212u, // orange
        0xFFBE18F5u, // purple
        0xFF0D8282u, // teal
        0xFFDB169Au, // magenta
        0xFF7A7A0Cu, // olive
        0xFF4019FFu, // indigo
        0xFF49850Du, // yellow-green
    };
    return colors;
}

TAlphaColor TRunPalette::NewRunColor(const std::vector<TAlphaColor> &AUsed)
{
    const std::vector<TAlphaColor> &palette = Colors();
    std::size_t best = 0;
    // bestCount starts above any possible count, so the first entry always becomes best. Only a
    // strictly smaller count replaces it, which keeps the earlier entry on a tie.
    std::size_t bestCount = AUsed.size() + 1;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const auto count = std::size_t(std::count_if(AUsed.begin(), AUsed.end(), [&](TAlphaColor C) {
            return (C & RgbMask) == (palette[i] & RgbMask);
        }));
        if (count < bestCount) {
            best = i;
            bestCount = count;
        }
        if (count == 0)
            break;
    }
    return palette[best];
}

TAlphaColor TRunPalette::NewRunColor(const std::vector<std::unique_ptr<TLSResult>> &ASession)
{
    std::vector<TAlphaColor> used;
    used.reserve(ASession.size());
    for (const std::unique_ptr<TLSResult> &r : ASession)
        used.push_back(r->Color);
    return NewRunColor(used);
}

double TRunPalette::ContrastOnWhite(TAlphaColor AColor)
{
    // White's luminance is 1, so the ratio is (1 + 0.05) / (L + 0.05): 21 for black, 1 for white.
    return 1.05 / (Luminance(OverWhite(AColor)) + 0.05);
}

TAlphaColor TRunPalette::DrawnColor(TAlphaColor AStored)
{
    const TAlphaColor seen = OverWhite(AStored);
    if (ContrastOnWhite(seen) >= MinContrast)
        return seen;
    // The largest factor that still reaches the contrast: darker changes
    // the colour more than the line needs.
    double dark = 0.0; // black: 21:1
    double pale = 1.0;
    // After 40 halvings the interval is far narrower than one channel level. dark always meets the
    // contrast, since factor 0 gives black.
    for (int i = 0; i < 40; ++i) {
        const double mid = (dark + pale) / 2.0;
        if (ContrastOnWhite(Scaled(seen, mid)) >= MinContrast)
            dark = mid;
        else
            pale = mid;
    }
    return Scaled(seen, dark);
}
