// What each Qt peer shows for what the component holds.
#include "components/application.h"
#include "named_case.h"
#include "components/image.h"
#include "components/label.h"
#include "components/memo.h"
#include "qt_window.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <filesystem>

namespace {

using components::TForm;

struct TextCase : testing_support::NamedCase {
    std::string text;
    QString shown;
};

class QtMemoText : public testing::TestWithParam<TextCase> {};

TEST_P(QtMemoText, ShowsUtf8WithItsLineBreaks)
{
    TForm form("TPlainForm");
    auto& memo = static_cast<components::TMemo&>(form.InsertComponent(std::make_unique<components::TMemo>()));
    memo.SetParent(form);
    form.Show();
    memo.SetText(GetParam().text);
    auto* widget = testing_support::ControlAt<QPlainTextEdit>(form, 0, 0);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->toPlainText(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QtMemoText,
    testing::Values(TextCase{"Umlauts", "Größe äußeren Oberfläche", QString::fromUtf8("Größe äußeren Oberfläche")},
                    TextCase{"DegreeSign", "-133 °C", QString::fromUtf8("-133 \u00B0C")},
                    TextCase{"CrLfLines", "eins\r\n\r\nzwei\r\n", "eins\n\nzwei\n"},
                    TextCase{"QuestionMarkStays", "3,5? groß", QString::fromUtf8("3,5? groß")},
                    TextCase{"Empty", "", ""}),
    testing_support::ByName);

TEST(QtLabel, BoldFontOfGivenPixelHeight)
{
    TForm form("TPlainForm");
    auto& label = static_cast<components::TLabel&>(form.InsertComponent(std::make_unique<components::TLabel>()));
    label.SetParent(form);
    form.Show();
    components::TFont font;
    font.family = "Arial Nova";
    font.height = -23;
    font.bold = true;
    label.SetFont(font);
    label.SetCaption("Jupiter");
    auto* widget = testing_support::ControlAt<QLabel>(form, 0, 0);
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(widget->font().bold());
    EXPECT_EQ(widget->font().pixelSize(), 23);
    EXPECT_EQ(QSize(label.Width(), label.Height()), widget->sizeHint());
    EXPECT_GT(label.Width(), 50);
}

QImage Composed(const QImage& picture, const QColor& background)
{
    QImage result(picture.size(), QImage::Format_RGB32);
    result.fill(background);
    QPainter painter(&result);
    painter.drawImage(0, 0, picture);
    return result;
}

struct ImageCase {
    const char* file;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const ImageCase& c, std::ostream* os) { *os << c.file; }

class QtImage : public testing::TestWithParam<ImageCase> {};

// Paints the decoded picture unscaled from its corner, blended over the window's background.
TEST_P(QtImage, PaintsThePictureAtItsNaturalSize)
{
    const std::filesystem::path source = std::filesystem::path(ORBITERRA_TEST_DATA) / GetParam().file;
    TForm form("TPlainForm");
    auto& image = static_cast<components::TImage&>(form.InsertComponent(std::make_unique<components::TImage>()));
    image.SetParent(form);
    form.Show();
    image.SetBounds({5, 6, 90, 90});
    image.SetAutoSize(true);
    image.Picture->LoadFromFile(source.string());

    const QImage expected(QString::fromStdString(source.string()));
    ASSERT_FALSE(expected.isNull());
    EXPECT_EQ(QSize(image.Width(), image.Height()), expected.size());
    QWidget* widget = testing_support::ControlAt<QWidget>(form, 5, 6);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->size(), expected.size());

    const QColor background = widget->palette().color(QPalette::Window);
    const QImage shown = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage wanted = Composed(expected, background);
    int differing = 0;
    for (int y = 0; y < wanted.height(); ++y) {
        for (int x = 0; x < wanted.width(); ++x) {
            const QRgb a = shown.pixel(x, y), b = wanted.pixel(x, y);
            if (std::abs(qRed(a) - qRed(b)) > 2 || std::abs(qGreen(a) - qGreen(b)) > 2 || std::abs(qBlue(a) - qBlue(b)) > 2)
                ++differing;
        }
    }
    EXPECT_EQ(differing, 0);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, QtImage,
                         testing::Values(ImageCase{"rgb-24x16.png"}, ImageCase{"palette-20x10.png"},
                                         ImageCase{"grey-13x7.png"}, ImageCase{"deep-9x9.png"},
                                         ImageCase{"interlaced-31x17.png"}, ImageCase{"alpha-12x12.png"}),
                         [](const testing::TestParamInfo<ImageCase>& info) {
                             std::string name = info.param.file;
                             name = name.substr(0, name.find('.'));
                             std::erase(name, '-');
                             return name;
                         });

} // namespace
