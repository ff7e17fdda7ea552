// Draws the program's artwork: the globe icon (an .ico holding the globe at every size Windows
// asks for), the same globe at the icon theme's sizes, and the five demo planet pictures. The
// drawing uses fixed shapes and no randomness, so running it again gives the same pictures.
//
//   orbiterra-artwork ICON_FILE PICTURE_FOLDER
//   orbiterra-artwork --theme-icons FOLDER     (FOLDER/NxN/apps/orbiterra.png)
//   orbiterra-artwork --web-icons FOLDER       (FOLDER/orbiterra-N.png: the web page's window and
//                                              tab icon, and the web app's manifest)
#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <cstddef>

#include <cstdio>
#include <vector>

namespace {

QImage Canvas(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Light from the upper left: a bright spot fading into a dark rim.
void Shade(QPainter& painter, const QRectF& disc)
{
    QRadialGradient light(disc.center() - QPointF(disc.width() * 0.22, disc.height() * 0.22), disc.width() * 0.75);
    light.setColorAt(0.0, QColor(255, 255, 255, 70));
    light.setColorAt(0.45, QColor(255, 255, 255, 0));
    light.setColorAt(0.8, QColor(0, 0, 0, 60));
    light.setColorAt(1.0, QColor(0, 0, 0, 170));
    painter.setPen(Qt::NoPen);
    painter.setBrush(light);
    painter.drawEllipse(disc);
}

void Disc(QPainter& painter, const QRectF& disc, const QColor& inner, const QColor& outer)
{
    QRadialGradient fill(disc.center(), disc.width() / 2);
    fill.setColorAt(0.0, inner);
    fill.setColorAt(1.0, outer);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(disc);
}

QPainterPath DiscClip(const QRectF& disc)
{
    QPainterPath path;
    path.addEllipse(disc);
    return path;
}

// Below 40 pixels the detailed globe would blur into a brown-blue smudge: these sizes get a globe
// drawn for them, on their own pixel grid, with a crisp rim, two plain continents and no clouds.
QImage SmallGlobe(int size)
{
    QImage image = Canvas(size, size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const double unit = size / 16.0;
    const QRectF disc(0.5, 0.5, size - 1.0, size - 1.0);
    Disc(painter, disc, QColor(70, 150, 235), QColor(30, 80, 175));
    painter.setClipPath(DiscClip(disc));
    painter.setBrush(QColor(80, 165, 65));
    // On a 16 x 16 grid: the Americas on the left, Africa and Europe on the right.
    auto continent = [&](std::initializer_list<QPointF> corners) {
        QPolygonF outline;
        for (const QPointF& corner : corners)
            outline << corner * unit;
        painter.drawPolygon(outline);
    };
    continent({{3, 3}, {7, 2.5}, {6, 6.5}, {8, 10}, {6, 14}, {4.5, 10}, {2.5, 7}});
    continent({{10, 3}, {14, 5}, {13.5, 9}, {11.5, 13}, {10.5, 9}, {9.5, 6}});
    painter.setClipping(false);
    painter.setBrush(QColor(255, 255, 255, 60));
    painter.drawEllipse(QRectF(4 * unit, 2 * unit, 3 * unit, 2 * unit));
    // The rim on whole pixels, one pixel wide at every size.
    painter.setPen(QPen(QColor(15, 45, 110), 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(disc);
    painter.end();
    return image;
}

// Drawn on a 50 x 50 grid and scaled to `size`; small sizes have a drawing of their own.
QImage Globe(int size = 50)
{
    if (size < 40)
        return SmallGlobe(size);
    QImage image = Canvas(size, size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 50.0, size / 50.0);
    const QRectF disc(1, 1, 48, 48);
    Disc(painter, disc, QColor(60, 140, 230), QColor(20, 60, 150));
    painter.setClipPath(DiscClip(disc));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(70, 150, 60));
    // Two continents, roughly the Americas on one side and Africa/Europe on the other.
    QPainterPath west;
    west.moveTo(12, 8);
    west.cubicTo(22, 6, 24, 14, 18, 20);
    west.cubicTo(14, 24, 22, 28, 24, 34);
    west.cubicTo(25, 42, 18, 46, 16, 40);
    west.cubicTo(14, 33, 8, 28, 8, 20);
    west.cubicTo(8, 14, 9, 10, 12, 8);
    painter.drawPath(west);
    QPainterPath east;
    east.moveTo(32, 10);
    east.cubicTo(40, 8, 46, 14, 44, 20);
    east.cubicTo(46, 28, 40, 38, 36, 42);
    east.cubicTo(32, 36, 34, 28, 30, 24);
    east.cubicTo(28, 18, 28, 12, 32, 10);
    painter.drawPath(east);
    painter.setBrush(QColor(150, 120, 70));
    painter.drawEllipse(QRectF(36, 16, 6, 5));
    painter.setBrush(QColor(255, 255, 255, 190));
    painter.drawEllipse(QRectF(14, 0, 22, 5));
    painter.drawEllipse(QRectF(26, 29, 10, 3));
    painter.setClipping(false);
    Shade(painter, disc);
    painter.end();
    return image;
}

QImage Mars()
{
    QImage image = Canvas(160, 160);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF disc(5, 5, 150, 150);
    Disc(painter, disc, QColor(222, 110, 60), QColor(170, 70, 40));
    painter.setClipPath(DiscClip(disc));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(120, 50, 30, 170));
    painter.drawEllipse(QRectF(30, 60, 60, 22));
    painter.drawEllipse(QRectF(80, 90, 45, 30));
    painter.drawEllipse(QRectF(55, 115, 30, 14));
    painter.setBrush(QColor(140, 60, 35, 120));
    painter.drawEllipse(QRectF(95, 40, 35, 18));
    painter.setBrush(QColor(250, 245, 240, 220));
    painter.drawEllipse(QRectF(55, 0, 50, 16));
    painter.setClipping(false);
    Shade(painter, disc);
    painter.end();
    return image;
}

void Ring(QPainter& painter, const QRectF& outer, bool frontHalf)
{
    // The ring is drawn in two halves so that the planet hides the back half.
    QPainterPath ring;
    ring.addEllipse(outer);
    ring.addEllipse(outer.adjusted(outer.width() * 0.16, outer.height() * 0.2, -outer.width() * 0.16, -outer.height() * 0.2));
    ring.setFillRule(Qt::OddEvenFill);
    QPainterPath half;
    const QPointF centre = outer.center();
    if (frontHalf)
        half.addRect(QRectF(outer.left(), centre.y(), outer.width(), outer.height() / 2 + 1));
    else
        half.addRect(QRectF(outer.left(), outer.top() - 1, outer.width(), outer.height() / 2 + 1));
    QLinearGradient bands(outer.topLeft(), outer.topRight());
    bands.setColorAt(0.0, QColor(200, 180, 140, 200));
    bands.setColorAt(0.1, QColor(235, 215, 170, 230));
    bands.setColorAt(0.5, QColor(205, 185, 140, 235));
    bands.setColorAt(0.9, QColor(235, 215, 170, 230));
    bands.setColorAt(1.0, QColor(200, 180, 140, 200));
    painter.setPen(Qt::NoPen);
    painter.setBrush(bands);
    painter.drawPath(ring.intersected(half));
}

QImage Saturn()
{
    QImage image = Canvas(280, 150);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF rings(4, 48, 272, 60);
    const QRectF disc(80, 17, 120, 120);
    Ring(painter, rings, false);
    Disc(painter, disc, QColor(232, 205, 150), QColor(190, 160, 100));
    painter.setClipPath(DiscClip(disc));
    painter.setPen(Qt::NoPen);
    for (int band = 0; band < 6; ++band) {
        painter.setBrush(QColor(180, 145, 90, band % 2 ? 60 : 35));
        painter.drawRect(QRectF(disc.left(), disc.top() + 14 + band * 17, disc.width(), 8));
    }
    painter.setClipping(false);
    Shade(painter, disc);
    Ring(painter, rings, true);
    painter.end();
    return image;
}

QImage Jupiter()
{
    QImage image = Canvas(186, 186);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF disc(3, 3, 180, 180);
    Disc(painter, disc, QColor(225, 200, 170), QColor(190, 160, 125));
    painter.setClipPath(DiscClip(disc));
    painter.setPen(Qt::NoPen);
    const QColor bandColours[] = {QColor(160, 110, 75), QColor(200, 150, 110), QColor(150, 100, 70),
                                  QColor(205, 165, 125), QColor(165, 120, 85)};
    const double bandTops[] = {22, 48, 92, 120, 148};
    const double bandHeights[] = {12, 18, 20, 10, 14};
    for (int i = 0; i < 5; ++i) {
        painter.setBrush(bandColours[i]);
        painter.drawRect(QRectF(disc.left(), bandTops[i], disc.width(), bandHeights[i]));
    }
    painter.setBrush(QColor(190, 80, 55));
    painter.drawEllipse(QRectF(105, 112, 38, 20));
    painter.setBrush(QColor(215, 120, 90));
    painter.drawEllipse(QRectF(113, 117, 22, 10));
    painter.setClipping(false);
    Shade(painter, disc);
    painter.end();
    return image;
}

QImage Uranus()
{
    QImage image = Canvas(140, 140);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF disc(5, 5, 130, 130);
    Disc(painter, disc, QColor(190, 235, 235), QColor(120, 190, 200));
    painter.setClipPath(DiscClip(disc));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(230, 250, 250, 70));
    painter.drawEllipse(QRectF(30, 12, 80, 30));
    painter.setClipping(false);
    Shade(painter, disc);
    painter.end();
    return image;
}

QImage Venus()
{
    QImage image = Canvas(156, 156);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF disc(3, 3, 150, 150);
    Disc(painter, disc, QColor(250, 235, 180), QColor(215, 190, 120));
    painter.setClipPath(DiscClip(disc));
    painter.setBrush(Qt::NoBrush);
    for (int swirl = 0; swirl < 5; ++swirl) {
        painter.setPen(QPen(QColor(235, 215, 150, 160), 7, Qt::SolidLine, Qt::RoundCap));
        QPainterPath cloud;
        const double y = 30 + swirl * 24;
        cloud.moveTo(disc.left() - 5, y);
        cloud.cubicTo(40, y - 14, 90, y + 16, disc.right() + 5, y - 4);
        painter.drawPath(cloud);
    }
    painter.setClipping(false);
    Shade(painter, disc);
    painter.end();
    return image;
}

void PutLE(QByteArray& out, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(static_cast<char>(value >> (8 * i) & 0xFF));
}

// One image of an .ico file, 32 bits per pixel: a BITMAPINFOHEADER of twice the height, the
// colour rows from the bottom up in BGRA with straight alpha, then the 1-bit mask, set where the
// pixel is transparent.
QByteArray IcoBitmap(const QImage& premultiplied)
{
    const QImage image = premultiplied.convertToFormat(QImage::Format_ARGB32);
    const int size = image.width();
    const int maskRowBytes = ((size + 31) / 32) * 4;
    QByteArray out;
    PutLE(out, 40, 4);
    PutLE(out, size, 4);
    PutLE(out, size * 2, 4);
    PutLE(out, 1, 2);
    PutLE(out, 32, 2);
    PutLE(out, 0, 4);
    PutLE(out, size * size * 4 + maskRowBytes * size, 4);
    for (int i = 0; i < 4; ++i)
        PutLE(out, 0, 4);
    for (int y = size - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < size; ++x)
            PutLE(out, row[x], 4);
    }
    for (int y = size - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        QByteArray mask(maskRowBytes, '\0');
        for (int x = 0; x < size; ++x) {
            if (qAlpha(row[x]) == 0)
                mask[x / 8] = static_cast<char>(mask[x / 8] | (0x80 >> (x % 8)));
        }
        out.append(mask);
    }
    return out;
}

QByteArray Png(const QImage& image)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG");
    return out;
}

// The globe at every size Windows asks for: Explorer, the taskbar, Alt+Tab, the Start menu and
// "Programs and Features" take 16 to 256 pixels, the window 50. The 50 x 50 image comes first,
// for readers that take only the first; 256 is stored as PNG, as Windows expects at that size.
QByteArray IcoFile()
{
    const int sizes[] = {50, 16, 20, 24, 32, 40, 48, 64, 256};
    std::vector<QByteArray> images;
    for (const int size : sizes)
        images.push_back(size == 256 ? Png(Globe(size)) : IcoBitmap(Globe(size)));

    QByteArray out;
    PutLE(out, 0, 2);
    PutLE(out, 1, 2);
    PutLE(out, static_cast<quint32>(images.size()), 2);
    quint32 offset = 6 + 16 * static_cast<quint32>(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        PutLE(out, sizes[i] % 256, 1);
        PutLE(out, sizes[i] % 256, 1);
        PutLE(out, 0, 1);
        PutLE(out, 0, 1);
        PutLE(out, 1, 2);
        PutLE(out, 32, 2);
        PutLE(out, static_cast<quint32>(images[i].size()), 4);
        PutLE(out, offset, 4);
        offset += static_cast<quint32>(images[i].size());
    }
    for (const QByteArray& image : images)
        out.append(image);
    return out;
}

bool Save(const QImage& image, const QString& path)
{
    if (image.convertToFormat(QImage::Format_ARGB32).save(path, "PNG"))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--theme-icons") {
        const QDir folder(QString::fromLocal8Bit(argv[2]));
        bool saved = true;
        for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
            const QString sizeFolder = QString("%1x%1/apps").arg(size);
            folder.mkpath(sizeFolder);
            saved = Save(Globe(size), folder.filePath(sizeFolder + "/orbiterra.png")) && saved;
        }
        return saved ? 0 : 1;
    }
    if (argc == 3 && QByteArray(argv[1]) == "--web-icons") {
        const QDir folder(QString::fromLocal8Bit(argv[2]));
        bool saved = true;
        for (const int size : {16, 32, 192, 512})
            saved = Save(Globe(size), folder.filePath(QString("orbiterra-%1.png").arg(size))) && saved;
        return saved ? 0 : 1;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s ICON_FILE PICTURE_FOLDER\n       %s --theme-icons FOLDER\n       %s --web-icons FOLDER\n",
                     argv[0], argv[0], argv[0]);
        return 2;
    }
    QFile icon(QString::fromLocal8Bit(argv[1]));
    if (!icon.open(QIODevice::WriteOnly) || icon.write(IcoFile()) < 0) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    const QDir pictures(QString::fromLocal8Bit(argv[2]));
    bool saved = Save(Mars(), pictures.filePath("mars.png"));
    saved = Save(Saturn(), pictures.filePath("saturn.png")) && saved;
    saved = Save(Jupiter(), pictures.filePath("jupiter.png")) && saved;
    saved = Save(Uranus(), pictures.filePath("uranus.png")) && saved;
    saved = Save(Venus(), pictures.filePath("venus.png")) && saved;
    return saved ? 0 : 1;
}
