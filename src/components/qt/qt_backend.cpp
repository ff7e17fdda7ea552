// The Qt Widgets backend: the application object, the event loop, the error dialog and PNG
// decoding through Qt's own image reader.
#include "components/errors.h"
#include "qt_peers.h"

#include <QApplication>
#include <QBuffer>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace components {

namespace {

// Qt ends the process with abort() when it cannot reach the window system. While the
// connection is made, its messages are held back: a fatal one becomes one line and exit code
// 1, the others are passed on once the connection stands.
struct HeldMessage {
    QtMsgType type;
    std::string category;
    QString text;
};
std::vector<HeldMessage> HeldMessages;
std::string ProgramName;

// The window opens where its description places it, and only X11 lets a program place its
// own window. So X11 comes first, through XWayland in a Wayland session, and native Wayland
// only where there is no X display. Only the displays the session names are tried: without
// any, X11 alone fails with the one line below.
QByteArray PreferredPlatforms()
{
    QByteArray platforms;
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        platforms = "xcb";
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        platforms += platforms.isEmpty() ? "wayland" : ";wayland";
    return platforms.isEmpty() ? "xcb" : platforms;
}

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s: cannot connect to a display (DISPLAY=%s, WAYLAND_DISPLAY=%s)\n", ProgramName.c_str(),
                     qEnvironmentVariable("DISPLAY").toLocal8Bit().constData(),
                     qEnvironmentVariable("WAYLAND_DISPLAY").toLocal8Bit().constData());
        std::_Exit(1);
    }
    HeldMessages.push_back({type, context.category ? context.category : "", text});
}

std::unique_ptr<QApplication> ConnectToDisplay(int& argc, char** argv)
{
    ProgramName = argc > 0 ? QFileInfo(QString::fromLocal8Bit(argv[0])).fileName().toStdString() : "orbiterra";
    // A platform the user chose (QT_QPA_PLATFORM) stands.
    const bool platformChosenHere = !qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
    if (platformChosenHere)
        qputenv("QT_QPA_PLATFORM", PreferredPlatforms());
    const QtMessageHandler previous = qInstallMessageHandler(HoldMessage);
    auto application = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previous);
    if (platformChosenHere)
        qunsetenv("QT_QPA_PLATFORM");
    for (const HeldMessage& held : HeldMessages) {
        // Falling back to Wayland is this program's own choice, not a fault to report.
        const bool aboutX11 = held.category == "qt.qpa.xcb" || held.category == "qt.qpa.plugin";
        if (platformChosenHere && aboutX11 && QGuiApplication::platformName() != "xcb")
            continue;
        qt_message_output(held.type, QMessageLogContext(nullptr, 0, nullptr, held.category.c_str()), held.text);
    }
    HeldMessages.clear();
    return application;
}

// Qt's image reader over bytes that stay the caller's, read in place.
struct BytesReader {
    BytesReader(std::span<const unsigned char> data, const char* format)
        : bytes(QByteArray::fromRawData(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size())))
    {
        buffer.setBuffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        reader.setDevice(&buffer);
        reader.setFormat(format);
    }

    QByteArray bytes;
    QBuffer buffer;
    QImageReader reader;
};

class QtBackend final : public Backend {
public:
    QtBackend(int& argc, char** argv)
    {
        // Every position and size is a logical pixel: Qt scales the whole window, fonts and
        // layout alike, by the desktop's factor (Xft.dpi / 96 on X11), at 125 % and 150 % too.
        QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
        QApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
        if (!QApplication::instance())
            m_application = ConnectToDisplay(argc, argv);
        // Closing the main form ends the loop through TApplication, not through Qt.
        QApplication::setQuitOnLastWindowClosed(false);
        // Our own header check keeps out huge pictures; this only has to let the rest through.
        QImageReader::setAllocationLimit(1024);
    }

    // Only X11 lets a program place its own window.
    bool PlacesWindows() const override { return QGuiApplication::platformName() != QLatin1String("wayland"); }

    std::string ExecutableTitle() const override
    {
        return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toStdString();
    }

    void SetApplicationIcon(std::span<const unsigned char> icoFile) override
    {
        // Every size the file holds, so that each place takes the image drawn for its size.
        BytesReader bytes(icoFile, "ico");
        QImageReader& reader = bytes.reader;
        QIcon icon;
        for (int i = 0; i < reader.imageCount() && reader.jumpToImage(i); ++i) {
            QImage image;
            if (reader.read(&image))
                icon.addPixmap(QPixmap::fromImage(image));
        }
        if (!icon.isNull())
            QApplication::setWindowIcon(icon);
    }

    std::unique_ptr<FormPeer> CreateForm(EventSink& sink) override { return CreateQtForm(sink); }

    void RunLoop() override
    {
        // Qt forgets an exit() that comes while no loop runs; this one is kept for the next.
        if (!std::exchange(m_quitBeforeLoop, false)) {
            m_running = true;
            QApplication::exec();
            m_running = false;
        }
    }

    void Quit() override
    {
        if (m_running)
            QCoreApplication::exit(0);
        else
            m_quitBeforeLoop = true;
    }

    DialogAnswer ShowErrorDialog(const std::string& caption, const std::string& text) override
    {
        QMessageBox box(QMessageBox::Critical, ToQt(caption), ToQt(text), QMessageBox::NoButton,
                        QApplication::activeWindow());
        box.setTextFormat(Qt::PlainText);
        QPushButton* ok = box.addButton(QMessageBox::Ok);
        QPushButton* abort = box.addButton(QMessageBox::Abort);
        box.setDefaultButton(ok);
        box.setEscapeButton(ok);
        // The symbol is a picture in a label of the box's own, which a screen reader reads
        // by name.
        for (QLabel* label : box.findChildren<QLabel*>()) {
            if (!label->pixmap().isNull())
                label->setAccessibleName(QString::fromUtf8(ErrorSymbolName));
        }
        box.exec();
        return box.clickedButton() == abort ? DialogAnswer::Abort : DialogAnswer::Ok;
    }

    Bitmap DecodePng(std::span<const unsigned char> data) override
    {
        BytesReader bytes(data, "png");
        QImageReader& reader = bytes.reader;
        QImage image;
        if (!reader.read(&image))
            throw EInvalidGraphic(reader.errorString().toStdString());
        // 0xffRRGGBB pixels are already premultiplied; everything else is converted once here
        // rather than at every paint.
        if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32_Premultiplied)
            image.convertTo(QImage::Format_ARGB32_Premultiplied);

        const auto stored = std::make_shared<const QImage>(std::move(image));
        Bitmap bitmap;
        bitmap.width = stored->width();
        bitmap.height = stored->height();
        bitmap.stride = static_cast<int>(stored->bytesPerLine() / 4);
        bitmap.pixels = reinterpret_cast<const std::uint32_t*>(stored->constBits());
        bitmap.storage = stored;
        return bitmap;
    }

private:
    std::unique_ptr<QApplication> m_application;
    bool m_running = false;
    bool m_quitBeforeLoop = false;
};

} // namespace

QFont DefaultControlFont()
{
    QFont font = QApplication::font();
    font.setPixelSize(DefaultFontHeight);
    return font;
}

std::unique_ptr<Backend> CreateBackend(int& argc, char** argv)
{
    return std::make_unique<QtBackend>(argc, argv);
}

} // namespace components
