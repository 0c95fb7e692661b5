#pragma once
// Where a text's ink lies in a grabbed picture: the texts of a list are drawn in their own colours, so
// a test finds each by its pixels and sees what the trader sees (smoothed edges count when near).
#include <QColor>
#include <QImage>
#include <QRect>
#include <algorithm>
#include <cstdlib>
#include <optional>

namespace ink {

// The leftmost and rightmost columns of an area holding ink; empty when none does.
struct Span {
    int left = 1, right = 0;
    bool Empty() const { return left > right; }
};

// Whether `pixel` holds ink of `colour` over `background`: it lies on the way from the background to
// the colour, at least a quarter of it (the smoothed edges of a text included).
inline bool Inked(QColor pixel, QColor colour, QColor background) {
    const int d[3] = {colour.red() - background.red(), colour.green() - background.green(),
                      colour.blue() - background.blue()};
    const int p[3] = {pixel.red() - background.red(), pixel.green() - background.green(),
                      pixel.blue() - background.blue()};
    const double length = double(d[0]) * d[0] + double(d[1]) * d[1] + double(d[2]) * d[2];
    if (length <= 0) return false;
    const double t = (double(p[0]) * d[0] + double(p[1]) * d[1] + double(p[2]) * d[2]) / length;
    if (t < 0.25) return false;
    double off = 0;  // how far the pixel lies from that way
    for (int c = 0; c < 3; ++c) off = std::max(off, std::abs(p[c] - t * d[c]));
    return off < 48;
}

// The columns of `area` (clipped to the picture) holding ink of `colour`; the background is the pixel at
// the area's top left corner unless given.
inline Span Columns(const QImage& image, QRect area, QColor colour, std::optional<QColor> background = {}) {
    area &= image.rect();
    Span span;
    if (area.isEmpty()) return span;
    const QColor back = background ? *background : image.pixelColor(area.topLeft());
    for (int x = area.left(); x <= area.right(); ++x)
        for (int y = area.top(); y <= area.bottom(); ++y)
            if (Inked(image.pixelColor(x, y), colour, back)) {
                if (span.Empty()) span.left = x;
                span.right = x;
                break;
            }
    return span;
}

// The pixels of `area` (clipped to the picture) holding ink of `colour` over `background`.
inline int Count(const QImage& image, QRect area, QColor colour, QColor background) {
    area &= image.rect();
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (Inked(image.pixelColor(x, y), colour, background)) ++n;
    return n;
}

}  // namespace ink
