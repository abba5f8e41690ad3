/*
 * Draws the program's pictures with QPainter onto transparent pixmaps, so each one scales to the
 * size asked for and needs no picture file. roomState and statusBar choose a picture by index and
 * return a null pixmap for an index outside their count. roomState builds every room picture from
 * door() plus a badge from vacantBadge() or guest(), and adds bluetooth() for the lock variants.
 * Every helper sizes its shapes as fractions of the rectangle it is given, so the same code serves
 * a 20-pixel and a 96-pixel picture. loginPicture paints roomState(0) inside its own drawing, and
 * fromFolder loads a file from disk in place of a drawn picture.
 */
#include "ui/pictures.h"

#include <QDir>
#include <QFileInfo>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace ui::pictures {

namespace {

// Fill colours shared by the helpers. kVacant is used for vacant doors and ticks, kOccupied for
// occupied doors and crosses, kOther for further states and the idle disc, and kBlue for the lock
// disc and the logo gradients.
const QColor kVacant(0x2e, 0x9d, 0x4f);
const QColor kOccupied(0xd2, 0x3f, 0x31);
const QColor kOther(0x8a, 0x8f, 0x98);
const QColor kBlue(0x1f, 0x6f, 0xd1);

// A new QPixmap has undefined contents, so it is cleared to transparent before painting; anything
// outside the drawn shapes then shows the widget behind it.
QPixmap canvas(int w, int h)
{
    QPixmap pm(w, h);
    pm.fill(Qt::transparent);
    return pm;
}

// A door in a frame, filled with `color`; `open` draws it ajar.
void door(QPainter &p, const QRectF &r, const QColor &color, bool open)
{
    // The frame gives up 22% of the width on each side, 8% at the top and 4% at the bottom. At
    // size 48 that is x 10.56..37.44 and y 3.84..46.08.
    const QRectF frame = r.adjusted(r.width() * 0.22, r.height() * 0.08, -r.width() * 0.22, -r.height() * 0.04);
    // The pen width scales with the picture: 48 / 24 = 2 pixels at the default size.
    p.setPen(QPen(color.darker(150), r.width() / 24.0));
    p.setBrush(QColor(0xf4, 0xf4, 0xf2));
    p.drawRect(frame);
    QPainterPath leaf;
    // An ajar leaf keeps its left edge on the frame and pulls its right edge in by 38% of the
    // frame width, a little shorter than the frame. A closed leaf fills the whole frame.
    if (open) {
        const qreal inset = frame.width() * 0.38;
        leaf.moveTo(frame.topLeft());
        leaf.lineTo(frame.left() + frame.width() - inset, frame.top() + frame.height() * 0.08);
        leaf.lineTo(frame.left() + frame.width() - inset, frame.bottom() - frame.height() * 0.02);
        leaf.lineTo(frame.bottomLeft());
        leaf.closeSubpath();
    } else {
        leaf.addRect(frame);
    }
    // The gradient runs diagonally from a lighter shade at the top left to the plain colour at the
    // bottom right.
    QLinearGradient g(frame.topLeft(), frame.bottomRight());
    g.setColorAt(0, color.lighter(125));
    g.setColorAt(1, color);
    p.setBrush(g);
    p.drawPath(leaf);
    // Handle.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0xe0, 0x82));
    // The handle follows the leaf's free edge. When ajar it sits at 48% of the frame width, just
    // inside the edge at 62%. When closed it sits at 78%.
    const qreal hx = open ? frame.left() + frame.width() * 0.48 : frame.right() - frame.width() * 0.22;
    p.drawEllipse(QPointF(hx, frame.center().y()), r.width() / 22.0, r.width() / 22.0);
}

// A small person (head and shoulders) for occupied rooms.
void guest(QPainter &p, const QRectF &r)
{
    const qreal s = r.width();
    // A circle 44% of the picture wide, with a 2% margin, in the bottom-right corner. vacantBadge
    // uses the same rectangle, so either badge lands in the same place.
    const QRectF badge(r.right() - s * 0.46, r.bottom() - s * 0.46, s * 0.44, s * 0.44);
    p.setPen(QPen(Qt::white, s / 28.0));
    p.setBrush(kOccupied.darker(130));
    p.drawEllipse(badge);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // The head is a disc centred 36% down the badge.
    p.drawEllipse(QPointF(badge.center().x(), badge.top() + badge.height() * 0.36), badge.width() * 0.14,
                  badge.width() * 0.14);
    // drawChord measures angles in sixteenths of a degree, so a start of 0 and a span of 180 * 16
    // draws the upper half of the ellipse as shoulders.
    p.drawChord(QRectF(badge.left() + badge.width() * 0.24, badge.top() + badge.height() * 0.56, badge.width() * 0.52,
                       badge.height() * 0.5),
                0, 180 * 16);
}

// A check mark badge for vacant rooms.
void vacantBadge(QPainter &p, const QRectF &r)
{
    const qreal s = r.width();
    const QRectF badge(r.right() - s * 0.46, r.bottom() - s * 0.46, s * 0.44, s * 0.44);
    p.setPen(QPen(Qt::white, s / 28.0));
    p.setBrush(kVacant.darker(120));
    p.drawEllipse(badge);
    QPainterPath tick;
    // The tick is three points placed as fractions of the badge: down to the right from 27% to 44%
    // across, then up to 74%.
    tick.moveTo(badge.left() + badge.width() * 0.27, badge.top() + badge.height() * 0.52);
    tick.lineTo(badge.left() + badge.width() * 0.44, badge.top() + badge.height() * 0.68);
    tick.lineTo(badge.left() + badge.width() * 0.74, badge.top() + badge.height() * 0.34);
    // The tick gets a thicker, round-capped pen (s/16 against the outline's s/28) and no brush, so
    // only its stroke is painted.
    p.setPen(QPen(Qt::white, s / 16.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tick);
}

// The Bluetooth rune in a blue disc at the top left.
void bluetooth(QPainter &p, const QRectF &r)
{
    const qreal s = r.width();
    // A disc 40% of the picture wide in the top-left corner spans 1%..41%. The badges start at
    // 54%, so the two never overlap.
    const QRectF disc(r.left() + s * 0.01, r.top() + s * 0.01, s * 0.40, s * 0.40);
    p.setPen(QPen(Qt::white, s / 28.0));
    p.setBrush(kBlue);
    p.drawEllipse(disc);
    // The rune stays 18% inside the disc at the top and at the bottom. w is how far its points
    // reach on either side of the centre line.
    const qreal cx = disc.center().x(), top = disc.top() + disc.height() * 0.18, bottom = disc.bottom() - disc.height() * 0.18;
    const qreal w = disc.width() * 0.2, h = bottom - top;
    QPainterPath rune;
    // One open stroke: across from upper left to lower right, up the centre line from bottom to
    // top, then across from upper right to lower left. Together these form the two closed loops on
    // the right.
    rune.moveTo(cx - w, top + h * 0.28);
    rune.lineTo(cx + w, top + h * 0.72);
    rune.lineTo(cx, bottom);
    rune.lineTo(cx, top);
    rune.lineTo(cx + w, top + h * 0.28);
    rune.lineTo(cx - w, top + h * 0.72);
    p.setPen(QPen(Qt::white, s / 22.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(rune);
}

void statusText(QPainter &p, const QRectF &r, const QString &t)
{
    QFont f = p.font();
    f.setBold(true);
    // The text is 34% of the rectangle's height, but never below 8 pixels. At size 48 that is
    // int(16.32) = 16; at size 20 int(6.8) = 6 is raised to 8.
    f.setPixelSize(qMax(8, int(r.height() * 0.34)));
    p.setFont(f);
    p.setPen(Qt::white);
    // The top of the text box moves down by 10% of the height, which shifts the centred number
    // below the middle of the door.
    p.drawText(r.adjusted(0, r.height() * 0.1, 0, 0), Qt::AlignCenter, t);
}

}  // namespace

QPixmap roomState(int index, int size)
{
    // An index outside 0..kRoomStateCount-1, including -1, returns a null pixmap before any
    // painting starts.
    if (index < 0 || index >= kRoomStateCount)
        return {};
    QPixmap pm = canvas(size, size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(0, 0, size, size);
    // Indices 0, 1, 10 and 11 have their own drawings; every other index in range, 2..9, falls to
    // the default branch.
    switch (index) {
    case 0:
        door(p, r, kVacant, true);
        vacantBadge(p, r);
        break;
    case 1:
        door(p, r, kOccupied, false);
        guest(p, r);
        break;
    case 10:
        door(p, r, kVacant, true);
        vacantBadge(p, r);
        bluetooth(p, r);
        break;
    case 11:
        door(p, r, kOccupied, false);
        guest(p, r);
        bluetooth(p, r);
        break;
    default:
        // Further states: a grey door carrying the status number.
        door(p, r, kOther, false);
        // The label is index + 1, so index 2 is labelled 3 and index 9 is labelled 10.
        statusText(p, r, QString::number(index + 1));
        break;
    }
    return pm;
}

QPixmap statusBar(int index, int size)
{
    if (index < 0 || index >= kStatusBarCount)
        return {};
    QPixmap pm = canvas(size, size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The shape is inset by one pixel on every side so the outline pen, size/16 wide, is not
    // clipped at the pixmap edge.
    const QRectF r(1, 1, size - 2, size - 2);
    const qreal s = size;
    // One fill per index 0..5. The encoder states 1 and 2 share the vacant and occupied colours
    // with the write results 4 and 5. Only index 3 has a colour of its own.
    const QColor colors[kStatusBarCount] = {kOther, kVacant, kOccupied, QColor(0xe0, 0x9b, 0x18), kVacant, kOccupied};
    p.setPen(QPen(colors[index].darker(140), s / 16.0));
    p.setBrush(colors[index]);
    // Indices 1 and 2 draw a reader instead of a disc and return early, so the switch below is
    // reached only for 0, 3, 4 and 5.
    if (index == 1 || index == 2) {
        // The encoder: a card reader seen from above with a card on it.
        p.drawRoundedRect(r.adjusted(0, s * 0.25, 0, 0), s * 0.15, s * 0.15);
        p.setBrush(Qt::white);
        p.setPen(QPen(colors[index].darker(160), s / 20.0));
        // The white card stands upright from 5% to 55% of the height and overlaps the reader body,
        // which fills the lower 75%.
        p.drawRoundedRect(QRectF(s * 0.22, s * 0.05, s * 0.56, s * 0.5), s * 0.06, s * 0.06);
        p.setPen(QPen(Qt::white, s / 9.0, Qt::SolidLine, Qt::RoundCap));
        // Index 1 gets a tick and index 2 a cross, drawn in white across the reader body.
        if (index == 1) {
            p.drawLine(QPointF(s * 0.3, s * 0.72), QPointF(s * 0.45, s * 0.85));
            p.drawLine(QPointF(s * 0.45, s * 0.85), QPointF(s * 0.72, s * 0.6));
        } else {
            p.drawLine(QPointF(s * 0.35, s * 0.6), QPointF(s * 0.65, s * 0.88));
            p.drawLine(QPointF(s * 0.65, s * 0.6), QPointF(s * 0.35, s * 0.88));
        }
        return pm;
    }
    // The remaining states are a filled disc with a white mark: a dash for 0, two hands from the
    // centre for 3, a tick for 4 and a cross for 5.
    p.drawEllipse(r);
    p.setPen(QPen(Qt::white, s / 8.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    switch (index) {
    case 0:
        p.drawLine(QPointF(s * 0.3, s * 0.5), QPointF(s * 0.7, s * 0.5));
        break;
    case 3:
        p.drawLine(QPointF(s * 0.5, s * 0.25), QPointF(s * 0.5, s * 0.5));
        p.drawLine(QPointF(s * 0.5, s * 0.5), QPointF(s * 0.68, s * 0.62));
        break;
    case 4: {
        QPainterPath tick;
        tick.moveTo(s * 0.27, s * 0.52);
        tick.lineTo(s * 0.44, s * 0.7);
        tick.lineTo(s * 0.74, s * 0.32);
        // The brush still holds the disc colour, so it is cleared; otherwise the open tick path
        // would be filled.
        p.setBrush(Qt::NoBrush);
        p.drawPath(tick);
        break;
    }
    case 5:
        p.drawLine(QPointF(s * 0.32, s * 0.32), QPointF(s * 0.68, s * 0.68));
        p.drawLine(QPointF(s * 0.68, s * 0.32), QPointF(s * 0.32, s * 0.68));
        break;
    default:
        break;
    }
    return pm;
}

QPixmap logo()
{
    QPixmap pm = canvas(600, 400);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // A key whose bow is a stylised door, and the name beneath.
    const QPointF c(217, 150);  // the key as a whole sits in the middle
    p.setPen(Qt::NoPen);
    // The gradient spans 240 pixels on either side of the bow's centre and is shared by the bow
    // disc and the handle dot.
    QLinearGradient g(c.x() - 120, 40, c.x() + 120, 260);
    g.setColorAt(0, kBlue.lighter(130));
    g.setColorAt(1, kBlue.darker(120));
    p.setBrush(g);
    // The bow is a disc of radius 90. A white 60 x 104 rounded rectangle inside it forms the door,
    // and a small gradient disc on it forms the handle.
    p.drawEllipse(c, 90, 90);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(c.x() - 30, c.y() - 52, 60, 104), 6, 6);
    p.setBrush(g);
    p.drawEllipse(QPointF(c.x() + 16, c.y() + 4), 6, 6);
    p.setBrush(kBlue.darker(120));
    // The shaft starts at c.x() + 86, just inside the bow's 90-pixel radius, so the two shapes
    // join. Two teeth, 30 and 22 pixels long, hang below the far end.
    p.drawRoundedRect(QRectF(c.x() + 86, c.y() - 12, 170, 24), 6, 6);
    p.drawRect(QRectF(c.x() + 200, c.y() + 8, 16, 30));
    p.drawRect(QRectF(c.x() + 230, c.y() + 8, 16, 22));
    QFont f;
    f.setPixelSize(54);
    f.setBold(true);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 6);
    p.setFont(f);
    p.setPen(QColor(0x2b, 0x33, 0x40));
    // The name is centred in a full-width band from y 270 to 350, below the key.
    p.drawText(QRectF(0, 270, 600, 80), Qt::AlignCenter, QStringLiteral("TESSAVANE"));
    return pm;
}

QPixmap loginPicture()
{
    QPixmap pm = canvas(160, 200);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 160, 200);
    g.setColorAt(0, kBlue.lighter(150));
    g.setColorAt(1, kBlue.darker(110));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(0, 0, 160, 200), 12, 12);
    // The vacant room picture is drawn at 96 pixels and placed at x = 32, which centres it: (160 -
    // 96) / 2 = 32.
    const QPixmap d = roomState(0, 96);
    p.drawPixmap(32, 30, d);
    QFont f;
    f.setPixelSize(18);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 140, 160, 40), Qt::AlignCenter, QStringLiteral("TESSAVANE"));
    return pm;
}

QPixmap fromFolder(const QString &folder, const QString &fileName)
{
    // QDir::filePath joins the folder and the name. The isFile test gives a null pixmap for a
    // missing path or a folder without attempting to load anything.
    const QString path = QDir(folder).filePath(fileName);
    if (!QFileInfo(path).isFile())
        return {};
    QPixmap pm;
    // If load fails, pm stays null, so callers can tell a failed load by isNull.
    pm.load(path);
    return pm;
}

}  // namespace ui::pictures
