/*
 * Paints the wizard's pictures with QPainter at run time, so no image files are loaded.
 * ResourceImage looks an id up in its cache, then in ImageTable, whose entries are functions that
 * draw a picture when first asked for; ResourceIcon and StripImage build on it. The drawing
 * functions come in two layers: small ones that paint a shape with a painter they are given, and
 * others that create a pixmap and combine those shapes. QPixmap needs a running QApplication, so
 * ask for pictures only after it has been created.
 */
#include "wizard/shell/resource_images.h"

#include "wizard/shell/app_title.h"

#include <QFont>
#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <functional>
#include <map>

namespace wizard {

namespace {

const QColor kDarkBlue(0x15, 0x42, 0x8B);
const QColor kMidBlue(0x3B, 0x6F, 0xB6);
const QColor kLightBlue(0xBF, 0xD5, 0xF0);
const QColor kPaleBlue(0xEE, 0xF4, 0xFB);
const QColor kHotTop(0xFF, 0xD8, 0x7A);
const QColor kHotBottom(0xF2, 0x8C, 0x1C);

enum class Look { Normal, Hot };

// A new QPixmap has undefined contents. The transparent fill gives the corners around a badge, and
// other spots that nothing paints, a defined value.
QPixmap Canvas(int width, int height) {
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// A round, glossy badge that carries a white glyph: blue at rest, orange while hot.
void Badge(QPainter& p, const QRectF& r, Look look, QColor top = kMidBlue,
           QColor bottom = kDarkBlue) {
    // Hot replaces whatever colours the caller passed, so top and bottom matter for the normal
    // look only.
    if (look == Look::Hot) {
        top = kHotTop;
        bottom = kHotBottom;
    }
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    p.setPen(QPen(QColor(255, 255, 255, 220), 1.2));
    p.setBrush(fill);
    // The inset of 0.6 is half the 1.2 pen width, which keeps the outer edge of the outline on r
    // instead of cutting it off at the pixmap border.
    p.drawEllipse(r.adjusted(0.6, 0.6, -0.6, -0.6));
    // The gloss fades from alpha 150 at the top edge to nothing at the vertical centre. On a
    // 24-pixel badge its ellipse reaches y = 13.5, but the gradient already ends at y = 12, so no
    // lower rim shows.
    QLinearGradient gloss(r.topLeft(), QPointF(r.left(), r.center().y()));
    gloss.setColorAt(0, QColor(255, 255, 255, 150));
    gloss.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(gloss);
    p.drawEllipse(QRectF(r.left() + 3, r.top() + 1.5, r.width() - 6, r.height() / 2));
}

// Round caps extend a stroke by half its width at both ends: with the default 2.6, a line from 7
// to 17 paints from 5.7 to 18.3. Allow for that when moving glyph end points near the rim of the
// badge.
QPen GlyphPen(qreal width = 2.6) {
    return QPen(Qt::white, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void Arrow(QPainter& p, bool right) {
    p.setPen(GlyphPen());
    // The left arrow is the right one mirrored about x = 12, the middle of the 24-pixel badge: 17
    // becomes 7 and 12.5 becomes 11.5.
    const qreal tip = right ? 17 : 7, tail = right ? 7 : 17, head = right ? 12.5 : 11.5;
    p.drawLine(QPointF(tail, 12), QPointF(tip, 12));
    p.drawPolyline(QPolygonF{{head, 7.5}, {tip, 12}, {head, 16.5}});
}

// Roof, walls and door are open polylines and lines, which QPainter strokes without filling, so
// the gloss brush that Badge leaves set has no effect here.
void House(QPainter& p) {
    p.setPen(GlyphPen(2.0));
    p.drawPolyline(QPolygonF{{6, 12.5}, {12, 7}, {18, 12.5}});
    p.drawPolyline(QPolygonF{{8, 11}, {8, 17.5}, {16, 17.5}, {16, 11}});
    p.drawLine(QPointF(12, 17.5), QPointF(12, 14.5));
}

void QuestionMark(QPainter& p) {
    QFont font("DejaVu Sans", 11, QFont::Bold);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, 24, 24), Qt::AlignCenter, "?");
}

// One range serves both axes, so the cross is centred only on a square canvas and when from + to
// equals its side: 8 and 16 on a badge of 24.
void Cross(QPainter& p, qreal from, qreal to, qreal width = 2.6) {
    p.setPen(GlyphPen(width));
    p.drawLine(QPointF(from, from), QPointF(to, to));
    p.drawLine(QPointF(from, to), QPointF(to, from));
}

void Check(QPainter& p) {
    p.setPen(GlyphPen(2.8));
    p.drawPolyline(QPolygonF{{6.5, 12.5}, {10.5, 16.5}, {17.5, 8}});
}

// This glyph is filled, so it must set its own brush; otherwise it would be painted with the
// nearly transparent gloss left by Badge. Dropping the pen keeps the square at exactly 8 by 8.
void StopSquare(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(8, 8, 8, 8), 1.5, 1.5);
}

// A folder outline, optionally open (the browse buttons).
void Folder(QPainter& p, const QRectF& r, QColor body, bool open) {
    // The back panel goes first, with its raised tab over the left 40 percent of the width. The
    // front is painted over it, leaving only the tab and a strip along the top visible.
    QPainterPath back;
    back.moveTo(r.left(), r.top() + r.height() * 0.15);
    back.lineTo(r.left() + r.width() * 0.4, r.top() + r.height() * 0.15);
    back.lineTo(r.left() + r.width() * 0.5, r.top() + r.height() * 0.3);
    back.lineTo(r.right(), r.top() + r.height() * 0.3);
    back.lineTo(r.right(), r.bottom());
    back.lineTo(r.left(), r.bottom());
    back.closeSubpath();
    p.setPen(QPen(body.darker(160), 1));
    p.setBrush(body.darker(115));
    p.drawPath(back);
    QPolygonF front;
    if (open) {
        // The open front leans to the right and reaches one unit past r, so the caller must leave
        // room there. For the rectangle (2, 6, 19, 15) its top edge runs from x = 5.42 to 22 at y
        // = 12.75, and its bottom edge from 2 to 18.72 at y = 21.
        front << QPointF(r.left() + r.width() * 0.18, r.top() + r.height() * 0.45)
              << QPointF(r.right() + 1, r.top() + r.height() * 0.45) << QPointF(r.right() - r.width() * 0.12, r.bottom())
              << QPointF(r.left(), r.bottom());
    } else {
        front << QPointF(r.left(), r.top() + r.height() * 0.4) << QPointF(r.right(), r.top() + r.height() * 0.4)
              << QPointF(r.right(), r.bottom()) << QPointF(r.left(), r.bottom());
    }
    p.setBrush(body);
    p.drawPolygon(front);
}

// The split glyph: one sheet becoming two.
void SplitGlyph(QPainter& p) {
    // A single stroke forks at (11, 12). The two branches and their arrowheads mirror each other
    // about y = 12, so a change to one needs the matching change in the other, for example 7
    // against 17.
    p.setPen(GlyphPen(2.0));
    p.drawLine(QPointF(6, 12), QPointF(11, 12));
    p.drawPolyline(QPolygonF{{17, 7}, {11, 12}, {17, 17}});
    p.drawPolyline(QPolygonF{{14.5, 6.5}, {17.5, 7}, {17, 10}});
    p.drawPolyline(QPolygonF{{14.5, 17.5}, {17.5, 17}, {17, 14}});
}

using Glyph = std::function<void(QPainter&)>;

// The badge is painted before the glyph, which therefore lies on top of the gloss. Glyphs get the
// same painter and work in coordinates from 0 to 24.
QPixmap BadgeButton(Look look, const Glyph& glyph, QColor top = kMidBlue, QColor bottom = kDarkBlue) {
    QPixmap pixmap = Canvas(24, 24);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    Badge(p, QRectF(0, 0, 24, 24), look, top, bottom);
    glyph(p);
    return pixmap;
}

QPixmap FolderButton(Look look, bool withSheet) {
    QPixmap pixmap = Canvas(24, 24);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The sheet must be painted before the folder, which then hides its lower part and makes it
    // look tucked in. The loop rules lines at y = 5.5, 8 and 10.5.
    if (withSheet) {
        p.setPen(QPen(kDarkBlue, 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(8.5, 2.5, 10, 12));
        p.setPen(QPen(kMidBlue, 1));
        for (qreal y = 5.5; y < 12; y += 2.5) p.drawLine(QPointF(10.5, y), QPointF(16.5, y));
    }
    const QColor body = look == Look::Hot ? QColor(0xFF, 0xC8, 0x4A) : QColor(0xF3, 0xD0, 0x6B);
    Folder(p, QRectF(2, 6, 19, 15), body, true);
    return pixmap;
}

QPixmap TitleBarIcon(Look look, bool close) {
    QPixmap pixmap = Canvas(26, 20);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Only the hot look has a plate behind the glyph, red for close and light blue otherwise. The
    // normal look is a white glyph on transparency, so it needs a dark title bar behind it to be
    // visible.
    if (look == Look::Hot) {
        p.setPen(QPen(QColor(255, 255, 255, 200), 1));
        p.setBrush(close ? QColor(0xD9, 0x3A, 0x2B) : QColor(0x6E, 0x9C, 0xDA));
        p.drawRoundedRect(QRectF(0.5, 0.5, 25, 19), 3, 3);
    }
    p.setPen(GlyphPen(2.0));
    if (close) {
        // Cross does not fit this canvas of 26 by 20, because the centre (13, 10) needs different
        // ranges across and down: 9 to 17 and 6 to 14.
        p.drawLine(QPointF(9, 6), QPointF(17, 14));
        p.drawLine(QPointF(9, 14), QPointF(17, 6));
    } else {
        p.drawLine(QPointF(8, 14), QPointF(18, 14));
    }
    return pixmap;
}

QPixmap InfoIcon() {
    QPixmap pixmap = Canvas(16, 16);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Badge scales with its rectangle, but the dot and stem below are fixed coordinates for 16
    // pixels.
    Badge(p, QRectF(0, 0, 16, 16), Look::Normal);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(7, 3, 2.2, 2.2));
    p.drawRoundedRect(QRectF(7, 6.5, 2.2, 6.5), 1, 1);
    return pixmap;
}

// A PST data file: a blue cylinder with an envelope on its face.
void DataFile(QPainter& p, const QRectF& r) {
    // The lip is the height of the ellipses that round off the cylinder, 18 percent of the whole:
    // 7.92 for a height of 44. The straight sides start and stop half a lip inside r, so the
    // curves stay within it.
    const qreal lip = r.height() * 0.18;
    QLinearGradient body(r.topLeft(), r.topRight());
    body.setColorAt(0, kMidBlue);
    body.setColorAt(0.5, QColor(0x7F, 0xA9, 0xE0));
    body.setColorAt(1, kDarkBlue);
    // The outline grows with the picture but never drops below 1, which is what widths up to 40
    // get.
    p.setPen(QPen(kDarkBlue.darker(130), qMax<qreal>(1, r.width() / 40)));
    p.setBrush(body);
    QPainterPath side;
    side.moveTo(r.left(), r.top() + lip / 2);
    side.lineTo(r.left(), r.bottom() - lip / 2);
    // Qt measures arc angles counterclockwise from three o'clock, so starting at 180 and sweeping
    // 180 goes from the left side through the lowest point to the right side.
    side.arcTo(QRectF(r.left(), r.bottom() - lip, r.width(), lip), 180, 180);
    side.lineTo(r.right(), r.top() + lip / 2);
    side.closeSubpath();
    p.drawPath(side);
    p.setBrush(kLightBlue);
    // The lid is painted after the side because it covers the straight edge that closes the path
    // across the top.
    p.drawEllipse(QRectF(r.left(), r.top(), r.width(), lip));
    const QRectF letter(r.left() + r.width() * 0.2, r.top() + r.height() * 0.38, r.width() * 0.6, r.height() * 0.34);
    p.setBrush(Qt::white);
    p.drawRect(letter);
    // The flap is an open line from corner to corner that dips to just below the middle of the
    // letter.
    p.drawPolyline(QPolygonF{letter.topLeft(), QPointF(letter.center().x(), letter.center().y() + letter.height() * 0.1),
                             letter.topRight()});
}

QPixmap AppIcon() {
    QPixmap pixmap = Canvas(64, 64);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Later shapes cover earlier ones where they overlap: the large file ends at x = 38 while the
    // two smaller ones begin at 36.
    DataFile(p, QRectF(4, 6, 34, 44));
    DataFile(p, QRectF(36, 14, 22, 28));
    DataFile(p, QRectF(36, 40, 22, 22));
    return pixmap;
}

QPixmap FileListIcon() {
    QPixmap pixmap = Canvas(16, 16);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    DataFile(p, QRectF(2, 1, 12, 14));
    return pixmap;
}

QPixmap Banner() {
    // No transparent fill is needed, because the gradient covers the whole pixmap before anything
    // else is painted.
    QPixmap pixmap(645, 72);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 72);
    sky.setColorAt(0, QColor(0x2B, 0x5C, 0xA8));
    sky.setColorAt(1, QColor(0x12, 0x3C, 0x7E));
    p.fillRect(pixmap.rect(), sky);
    // Soft light from the left, and a thin pale rule along the bottom edge.
    QRadialGradient glow(QPointF(120, -10), 260);
    glow.setColorAt(0, QColor(255, 255, 255, 70));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(pixmap.rect(), glow);
    // The rule is painted after the glow so that the light does not tint it; it fills the last two
    // rows, 70 and 71.
    p.fillRect(QRect(0, 70, 645, 2), QColor(0x9E, 0xC1, 0xEA));
    DataFile(p, QRectF(16, 12, 34, 44));
    p.setPen(Qt::white);
    p.setFont(QFont("DejaVu Sans", 20, QFont::Bold));
    p.drawText(QRectF(64, 8, 400, 34), Qt::AlignLeft | Qt::AlignVCenter, "Quoravel");
    p.setPen(QColor(0xDD, 0xE8, 0xF6));
    p.setFont(QFont("DejaVu Sans", 9));
    p.drawText(QRectF(66, 40, 420, 22), Qt::AlignLeft | Qt::AlignVCenter,
               "Split a large PST file into smaller PST files");
    return pixmap;
}

QPixmap AboutPicture() {
    QPixmap pixmap(420, 270);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 270);
    sky.setColorAt(0, QColor(0x2B, 0x5C, 0xA8));
    // Two stops almost at the same place turn the gradient into a hard edge, at about y = 111 of
    // 270. Title text above it is white and the description from y = 126 is dark blue, so moving
    // the edge means checking both for contrast.
    sky.setColorAt(0.41, QColor(0x12, 0x3C, 0x7E));
    sky.setColorAt(0.411, kPaleBlue);
    sky.setColorAt(1, QColor(0xD6, 0xE4, 0xF5));
    p.fillRect(pixmap.rect(), sky);
    // The 64-pixel icon is stretched to 76 here. Calling AppIcon directly also keeps ResourceImage
    // from being entered again while it is filling its cache.
    p.drawPixmap(QRect(20, 18, 76, 76), AppIcon());
    p.setPen(Qt::white);
    p.setFont(QFont("DejaVu Sans", 22, QFont::Bold));
    p.drawText(QRectF(112, 22, 300, 40), Qt::AlignLeft | Qt::AlignVCenter, "Quoravel");
    p.setFont(QFont("DejaVu Sans", 10));
    p.drawText(QRectF(114, 60, 300, 24), Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(kAppTitle));
    p.setPen(kDarkBlue);
    p.setFont(QFont("DejaVu Sans", 9));
    p.drawText(QRectF(24, 126, 372, 80), Qt::AlignLeft | Qt::TextWordWrap,
               "Splits one large Outlook personal folders file (PST) into smaller PST files by "
               "size, date range, sender address or folder. The source file is never changed. "
               "Quoravel reads and writes PST files itself; Outlook is not needed.");
    return pixmap;
}

// The folder tree's strip: fourteen 16 x 16 pictures side by side.
void StripPicture(QPainter& p, int index) {
    // Coordinates are relative to the cell, since FolderStrip has already moved the origin.
    // Nothing clips the painting, so a picture that goes beyond 0 to 16 would spill into its
    // neighbour.
    const QRectF cell(0, 0, 16, 16);
    const QColor yellow(0xF3, 0xD0, 0x6B);
    switch (index) {
        case 0: DataFile(p, QRectF(2, 1, 12, 14)); break;
        case 1:  // calendar
            p.setPen(QPen(kDarkBlue, 1));
            p.setBrush(Qt::white);
            p.drawRect(QRectF(2.5, 3.5, 11, 10));
            p.fillRect(QRectF(3, 4, 10, 3), QColor(0xD9, 0x3A, 0x2B));
            for (int i = 0; i < 3; ++i) p.fillRect(QRectF(4 + i * 3, 9, 2, 2), kMidBlue);
            break;
        // These indexes share the closed folder and differ in the mark on it: 2 a slanted stroke,
        // 3 a white box, 7 the same box with a red patch, 6 and 12 an arrow, and 10 no mark. Index
        // 12 also has a blue folder instead of a yellow one.
        case 2: case 3: case 6: case 7: case 10: case 12:
            Folder(p, QRectF(1, 2, 14, 12), index == 12 ? QColor(0x7F, 0xA9, 0xE0) : yellow, false);
            p.setPen(QPen(index == 6 ? kMidBlue : kDarkBlue, 1.3));
            if (index == 2) p.drawLine(QPointF(6, 12), QPointF(12, 7));
            if (index == 3 || index == 7) {
                p.setBrush(Qt::white);
                p.drawRect(QRectF(5.5, 8.5, 7, 4.5));
                if (index == 7) p.fillRect(QRectF(10, 9, 2, 2), QColor(0xD9, 0x3A, 0x2B));
            }
            if (index == 6 || index == 12) {
                p.setPen(QPen(index == 12 ? QColor(0x2E, 0x9E, 0x3F) : kMidBlue, 1.6));
                p.drawLine(QPointF(6, 10.5), QPointF(12, 10.5));
                p.drawPolyline(QPolygonF{{9.5, 8}, {12, 10.5}, {9.5, 13}});
            }
            break;
        case 4:  // green book with a clock
            p.setPen(QPen(QColor(0x1F, 0x6E, 0x2C), 1));
            p.setBrush(QColor(0x3F, 0xA8, 0x4F));
            p.drawRoundedRect(QRectF(2.5, 1.5, 10, 13), 1.5, 1.5);
            p.setBrush(Qt::white);
            // The clock face is centred on (11, 11), where its single hand starts.
            p.drawEllipse(QRectF(7.5, 7.5, 7, 7));
            p.drawLine(QPointF(11, 11), QPointF(11, 9));
            break;
        case 5:  // yellow sticky note
            p.setPen(QPen(QColor(0xB8, 0x92, 0x1A), 1));
            p.setBrush(QColor(0xFF, 0xE8, 0x6E));
            p.drawPolygon(QPolygonF{{2.5, 2.5}, {13.5, 2.5}, {13.5, 10}, {10, 13.5}, {2.5, 13.5}});
            break;
        case 8:  // clipboard with a check mark
            p.setPen(QPen(QColor(0x8A, 0x5A, 0x2B), 1));
            p.setBrush(QColor(0xF6, 0xF1, 0xE6));
            p.drawRect(QRectF(3.5, 2.5, 9, 12));
            p.setPen(QPen(QColor(0x2E, 0x9E, 0x3F), 1.8));
            p.drawPolyline(QPolygonF{{5.5, 8.5}, {7.5, 10.5}, {11, 6}});
            break;
        case 9:  // blue monitor
            p.setPen(QPen(kDarkBlue, 1));
            p.setBrush(kMidBlue);
            p.drawRect(QRectF(1.5, 2.5, 13, 9));
            p.drawLine(QPointF(8, 11.5), QPointF(8, 13.5));
            p.drawLine(QPointF(5, 13.5), QPointF(11, 13.5));
            break;
        case 11:  // contact card
            p.setPen(QPen(kDarkBlue, 1));
            p.setBrush(Qt::white);
            p.drawRoundedRect(QRectF(1.5, 3.5, 13, 9), 1.5, 1.5);
            p.setBrush(kMidBlue);
            p.drawEllipse(QRectF(3.5, 5.5, 4, 4));
            p.drawLine(QPointF(9, 6.5), QPointF(13, 6.5));
            p.drawLine(QPointF(9, 9.5), QPointF(12, 9.5));
            break;
        case 13:  // sheet with a pencil
            p.setPen(QPen(kDarkBlue, 1));
            p.setBrush(Qt::white);
            p.drawRect(QRectF(2.5, 1.5, 9, 13));
            p.setPen(QPen(QColor(0xE0, 0x8A, 0x1E), 2));
            p.drawLine(QPointF(7, 12), QPointF(14, 5));
            break;
        // Painting transparent over the canvas changes nothing, so an index without a picture
        // leaves its cell empty.
        default: p.fillRect(cell, Qt::transparent); break;
    }
}

QPixmap FolderStrip() {
    // The width, the loop below and the cases in StripPicture must agree on the number of
    // pictures.
    QPixmap pixmap = Canvas(14 * 16, 16);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 14; ++i) {
        // Saving and restoring undoes the move as well as pen and brush. Without it the offsets
        // would add up: picture 2 would land at 0 + 16 + 32 = 48 instead of 32.
        p.save();
        p.translate(i * 16, 0);
        StripPicture(p, i);
        p.restore();
    }
    return pixmap;
}

const QColor kRedTop(0xE8, 0x6A, 0x5C), kRedBottom(0xB0, 0x23, 0x17);
const QColor kGreenTop(0x5C, 0xC0, 0x6A), kGreenBottom(0x1F, 0x7A, 0x2E);

// The table from resource id to picture.
const std::map<int, std::function<QPixmap()>>& ImageTable() {
    // Most pairs have the normal picture first and the hot one at the next id, but 170/171 and
    // 202/203 are the other way round. Ids 134 and 135 have no hot variant.
    static const std::map<int, std::function<QPixmap()>> table = {
        {128, AppIcon},
        {134, [] { return BadgeButton(Look::Normal, [](QPainter& p) { Cross(p, 8, 16); }, kRedTop, kRedBottom); }},
        {135, [] { return BadgeButton(Look::Normal, Check, kGreenTop, kGreenBottom); }},
        {138, [] { return BadgeButton(Look::Normal, [](QPainter& p) { Arrow(p, false); }); }},
        {139, [] { return BadgeButton(Look::Hot, [](QPainter& p) { Arrow(p, false); }); }},
        {140, [] { return BadgeButton(Look::Normal, House); }},
        {141, [] { return BadgeButton(Look::Hot, House); }},
        {142, [] { return BadgeButton(Look::Normal, [](QPainter& p) { Arrow(p, true); }); }},
        {143, [] { return BadgeButton(Look::Hot, [](QPainter& p) { Arrow(p, true); }); }},
        {149, [] { return BadgeButton(Look::Normal, QuestionMark); }},
        {150, [] { return BadgeButton(Look::Hot, QuestionMark); }},
        {151, [] { return BadgeButton(Look::Normal, [](QPainter& p) { Cross(p, 8, 16); }); }},
        {152, [] { return BadgeButton(Look::Hot, [](QPainter& p) { Cross(p, 8, 16); }); }},
        {155, Banner},
        {156, AboutPicture},
        {158, [] { return TitleBarIcon(Look::Normal, false); }},
        {159, [] { return TitleBarIcon(Look::Hot, false); }},
        {162, [] { return TitleBarIcon(Look::Normal, true); }},
        {163, [] { return TitleBarIcon(Look::Hot, true); }},
        {166, InfoIcon},
        {170, [] { return BadgeButton(Look::Hot, StopSquare); }},
        {171, [] { return BadgeButton(Look::Normal, StopSquare, kRedTop, kRedBottom); }},
        {179, [] { return FolderButton(Look::Normal, false); }},
        {180, [] { return FolderButton(Look::Hot, false); }},
        {181, FolderStrip},
        {192, [] { return FolderButton(Look::Normal, true); }},
        {193, [] { return FolderButton(Look::Hot, true); }},
        {198, FileListIcon},
        {202, [] { return BadgeButton(Look::Hot, SplitGlyph); }},
        {203, [] { return BadgeButton(Look::Normal, SplitGlyph); }},
    };
    return table;
}

}  // namespace

QPixmap ResourceImage(int id) {
    static QHash<int, QPixmap> cache;
    if (auto found = cache.constFind(id); found != cache.constEnd()) return *found;
    const auto& table = ImageTable();
    const auto entry = table.find(id);
    // An unknown id is not stored in the cache, so it is looked up again on the next call.
    if (entry == table.end()) return {};
    // The picture is drawn once and kept until the process ends; later calls share its pixel data,
    // as QPixmap copies on write.
    return cache[id] = entry->second();
}

// An unknown id gives a null icon, because QIcon ignores a null pixmap.
QIcon ResourceIcon(int id) { return QIcon(ResourceImage(id)); }

QPixmap StripImage(int stripId, int index) {
    const QPixmap strip = ResourceImage(stripId);
    // The right edge of the requested cell must lie within the strip. With a width of 224, index
    // 13 ends at 224 and is accepted, while index 14 would end at 240 and gives a null pixmap.
    if (strip.isNull() || index < 0 || (index + 1) * 16 > strip.width()) return {};
    return strip.copy(index * 16, 0, 16, 16);
}

}  // namespace wizard
