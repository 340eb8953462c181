#include "scaled_window.h"

#include "editor_screen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace kelvarin::testing {

namespace {

// A box of the main window's layout, in logical pixels of the client area.
struct LayoutBox {
    const char* name;
    QRect box;
};

// The controls with a box of their own to see: the level list, the map, the
// tile information box, "Change it!" and the progress bar.
constexpr std::array<LayoutBox, 5> kControls{{
    {"List1", QRect(8, 32, 121, 17)},
    {"Map", QRect(8, 96, 208, 176)},
    {"Label4", QRect(296, 64, 73, 41)},
    {"Command1", QRect(296, 104, 73, 25)},
    {"ProgressBar1", QRect(0, 376, 433, 17)},
}};

// The labels, each the part of its box that no control covers: the level
// list lies over Label1's last row, "Change it!" over Label4's.
constexpr std::array<LayoutBox, 4> kLabels{{
    {"Label1", QRect(0, 16, 145, 16)},
    {"Label2", QRect(0, 72, 169, 17)},
    {"Label3", QRect(272, 16, 137, 25)},
    {"Label4", QRect(296, 64, 73, 40)},
}};

// A place of the client area that shows its background: below the level
// list and Label3, left of the tile information box, above Label2.
constexpr QPoint kEmptyPlace{250, 58};

// How far a control's box is looked for beyond its layout box, in logical
// pixels: its frame may be drawn just outside it.
constexpr int kControlMargin = 2;

// How much a text's pixel must differ from the background, in one of its
// channels, to count as text: the faint edges of smoothed letters do not.
constexpr int kInkContrast = 64;

// The pixels of the screen whose centres lie in a logical box of the client
// area at `scale`.
QRect DeviceBox(const QRect& logical, QPointF clientArea, qreal scale)
{
    const auto first = [](qreal edge) { return int(std::ceil(edge - 0.5)); };
    const int left = first(clientArea.x() + logical.left() * scale);
    const int top = first(clientArea.y() + logical.top() * scale);
    const int right = first(clientArea.x() + (logical.left() + logical.width()) * scale);
    const int bottom = first(clientArea.y() + (logical.top() + logical.height()) * scale);
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

// The box of the pixels of `area` that `wanted` takes; an empty box when none.
QRect BoxOf(const QImage& rgb, const QRect& area, const std::function<bool(QRgb)>& wanted)
{
    const QRect inside = area & rgb.rect();
    int left = inside.right() + 1, right = inside.left() - 1, top = inside.bottom() + 1, bottom = inside.top() - 1;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (!wanted(line[x] & RGB_MASK))
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    return left <= right ? QRect(QPoint(left, top), QPoint(right, bottom)) : QRect();
}

bool IsInk(QRgb pixel, QRgb background)
{
    return std::abs(qRed(pixel) - qRed(background)) > kInkContrast ||
           std::abs(qGreen(pixel) - qGreen(background)) > kInkContrast ||
           std::abs(qBlue(pixel) - qBlue(background)) > kInkContrast;
}

// The lines of text in `area`: bands of rows holding ink, each the box of
// its ink.
QList<QRect> TextLines(const QImage& rgb, const QRect& area, QRgb background)
{
    QList<QRect> lines;
    QRect band;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const QRect row = BoxOf(rgb, QRect(area.left(), y, area.width(), 1),
                                [background](QRgb pixel) { return IsInk(pixel, background); });
        if (!row.isNull()) {
            band = band.isNull() ? row : band.united(row);
        } else if (!band.isNull()) {
            lines << band;
            band = QRect();
        }
    }
    if (!band.isNull())
        lines << band;
    return lines;
}

QString Describe(const QRectF& box)
{
    return QStringLiteral("(%1, %2) %3 x %4")
        .arg(box.x(), 0, 'f', 1)
        .arg(box.y(), 0, 'f', 1)
        .arg(box.width(), 0, 'f', 1)
        .arg(box.height(), 0, 'f', 1);
}

// Whether each edge of `seen` lies within `slack(expected edge)` of the
// edge of `unscaled` grown by the scale.
bool EdgesNear(const QRectF& seen, const QRectF& unscaled, qreal scale, const std::function<qreal(qreal)>& slack)
{
    const qreal seenEdges[] = {seen.left(), seen.top(), seen.right(), seen.bottom()};
    const qreal unscaledEdges[] = {unscaled.left(), unscaled.top(), unscaled.right(), unscaled.bottom()};
    for (int i = 0; i < 4; ++i) {
        const qreal expected = unscaledEdges[i] * scale;
        if (std::abs(seenEdges[i] - expected) > slack(expected))
            return false;
    }
    return true;
}

} // namespace

std::optional<MainWindowOnScreen> ReadMainWindow(const QImage& screen, qreal scale, QRgb desktop)
{
    const QImage rgb = screen.convertToFormat(QImage::Format_RGB32);
    const QRect tileInfo =
        BoxOf(rgb, rgb.rect(), [](QRgb pixel) { return pixel == (kTileInfoBackground & RGB_MASK); });
    if (tileInfo.isNull())
        return std::nullopt;

    MainWindowOnScreen shown;
    shown.clientArea = QPointF(tileInfo.topLeft()) - QPointF(kTileInfoBox) * scale;
    shown.window = BoxOf(rgb, rgb.rect(), [desktop](QRgb pixel) { return pixel != (desktop & RGB_MASK); });
    const QPoint empty = DeviceBox(QRect(kEmptyPlace, QSize(1, 1)), shown.clientArea, scale).topLeft();
    if (!rgb.rect().contains(empty))
        return std::nullopt;
    const QRgb background = rgb.pixel(empty) & RGB_MASK;
    // Nothing of the client area lies left of its corner.
    const int clientLeft = int(std::ceil(shown.clientArea.x() - 0.5));

    for (const LayoutBox& control : kControls) {
        QRect area = DeviceBox(control.box.adjusted(-kControlMargin, -kControlMargin, kControlMargin, kControlMargin),
                               shown.clientArea, scale);
        area.setLeft(std::max(area.left(), clientLeft));
        const QRect seen = BoxOf(rgb, area, [background](QRgb pixel) { return pixel != background; });
        shown.controls.insert(QString::fromLatin1(control.name),
                              seen.isNull() ? QRectF() : QRectF(seen).translated(-shown.clientArea));
    }

    for (const LayoutBox& label : kLabels) {
        const QString name = QString::fromLatin1(label.name);
        const QRgb behind = name == QLatin1String("Label4") ? (kTileInfoBackground & RGB_MASK) : background;
        // The label's pixels: text that reaches the last of them runs on
        // past the box, where the label cuts it off. Text laid out to fill
        // its box to the pixel before, as the dialog font fills Label1, is
        // whole.
        const QRect area = DeviceBox(label.box, shown.clientArea, scale);
        const QPointF corner = shown.clientArea + QPointF(label.box.topLeft()) * scale;
        QList<QRectF> lines;
        bool cut = false;
        for (const QRect& line : TextLines(rgb, area, behind)) {
            lines << QRectF(line).translated(-corner);
            cut = cut || line.right() >= area.right() || line.bottom() >= area.bottom();
        }
        shown.labelLines.insert(name, lines);
        if (cut)
            shown.cutLabels << name;
    }
    return shown;
}

QStringList NotShown(const MainWindowOnScreen& shown)
{
    QStringList missing;
    for (const LayoutBox& control : kControls) {
        if (shown.controls.value(QString::fromLatin1(control.name)).isNull())
            missing << QStringLiteral("%1 does not show").arg(QLatin1String(control.name));
    }
    for (const LayoutBox& label : kLabels) {
        if (shown.labelLines.value(QString::fromLatin1(label.name)).isEmpty())
            missing << QStringLiteral("%1 shows no text").arg(QLatin1String(label.name));
    }
    return missing;
}

QStringList DifferencesFromGrown(const MainWindowOnScreen& unscaled, const MainWindowOnScreen& scaled, qreal scale)
{
    // A box's edge lies on a whole pixel: each may be a pixel off the grown
    // one, and the client area's corner is known to half a pixel.
    const auto boxSlack = [](qreal) { return 2.0; };
    // Text is drawn by its font at a size of its own at each scale, each
    // letter fitted to that size's pixels: a line may move by a pixel and
    // the scale, and its length change by 3%. A word or a line missing is
    // far more.
    const auto textSlack = [scale](qreal expected) { return 1 + scale + 0.03 * std::abs(expected); };
    QStringList differences;

    const QSizeF grownWindow = QSizeF(unscaled.window.size()) * scale;
    if (std::abs(scaled.window.width() - grownWindow.width()) > 2 ||
        std::abs(scaled.window.height() - grownWindow.height()) > 2) {
        differences << QStringLiteral("the window is %1 x %2 pixels, not about %3 x %4")
                           .arg(scaled.window.width())
                           .arg(scaled.window.height())
                           .arg(grownWindow.width())
                           .arg(grownWindow.height());
    }
    const QPointF clientInWindow = scaled.clientArea - QPointF(scaled.window.topLeft());
    const QPointF grownClientInWindow = (unscaled.clientArea - QPointF(unscaled.window.topLeft())) * scale;
    if (std::abs(clientInWindow.x() - grownClientInWindow.x()) > 2 ||
        std::abs(clientInWindow.y() - grownClientInWindow.y()) > 2) {
        differences << QStringLiteral("the client area begins at (%1, %2) in the window, not about (%3, %4)")
                           .arg(clientInWindow.x())
                           .arg(clientInWindow.y())
                           .arg(grownClientInWindow.x())
                           .arg(grownClientInWindow.y());
    }

    for (auto control = unscaled.controls.cbegin(); control != unscaled.controls.cend(); ++control) {
        const QRectF seen = scaled.controls.value(control.key());
        if (seen.isNull() || !EdgesNear(seen, control.value(), scale, boxSlack)) {
            differences << QStringLiteral("%1 shows at %2, not about %3")
                               .arg(control.key(), Describe(seen),
                                    Describe(QRectF(control.value().topLeft() * scale, control.value().size() * scale)));
        }
    }

    for (auto label = unscaled.labelLines.cbegin(); label != unscaled.labelLines.cend(); ++label) {
        const QList<QRectF> seen = scaled.labelLines.value(label.key());
        if (seen.size() != label.value().size()) {
            differences << QStringLiteral("%1 shows %2 lines of text, not %3")
                               .arg(label.key())
                               .arg(seen.size())
                               .arg(label.value().size());
            continue;
        }
        for (qsizetype i = 0; i < seen.size(); ++i) {
            const QRectF& line = label.value()[i];
            if (!EdgesNear(seen[i], line, scale, textSlack)) {
                differences << QStringLiteral("%1's line %2 of text shows at %3, not about %4")
                                   .arg(label.key())
                                   .arg(i + 1)
                                   .arg(Describe(seen[i]), Describe(QRectF(line.topLeft() * scale, line.size() * scale)));
            }
        }
    }
    for (const QString& label : scaled.cutLabels)
        differences << QStringLiteral("%1 cuts its text off at the edge of its box").arg(label);
    return differences;
}

} // namespace kelvarin::testing
