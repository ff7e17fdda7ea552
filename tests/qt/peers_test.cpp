// What the Qt memo and label peers show for what the component holds; the image peer is read
// back in the shared window tests (tests/backends/pictures_test.cpp).
#include "components/application.h"
#include "components/label.h"
#include "components/memo.h"
#include "named_case.h"
#include "qt_window.h"

#include <gtest/gtest.h>

namespace {

using components::TForm;

// `text` goes into the component and `shown` is what the widget must hold; the two differ where
// line breaks are converted.
struct TextCase : testing_support::NamedCase {
    std::string text;
    QString shown;
};

class QtMemoText : public testing::TestWithParam<TextCase> {};

TEST_P(QtMemoText, ShowsUtf8WithItsLineBreaks)
{
    TForm form("TPlainForm");
    // The form takes over the memo, and the returned reference is cast back to its real type. No
    // position is set, so the widget is looked up at 0,0 below.
    auto& memo = static_cast<components::TMemo&>(form.InsertComponent(std::make_unique<components::TMemo>()));
    form.PlaceControl(memo);
    form.Show();
    // Set after Show, so the widget already on screen has to follow the change.
    memo.SetText(GetParam().text);
    auto* widget = testing_support::ControlAt<QPlainTextEdit>(form, 0, 0);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->toPlainText(), GetParam().shown);
}

// In CrLfLines each CR LF becomes one LF, and the empty line and the closing break both survive.
// The degree sign is two bytes in UTF-8 and must arrive as one character.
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
    form.PlaceControl(label);
    form.Show();
    components::TFont font;
    font.family = "Arial Nova";
    // A negative height gives the letter height in pixels: -23 becomes pixel size 23.
    font.height = -23;
    font.bold = true;
    label.SetFont(font);
    label.SetCaption("Jupiter");
    auto* widget = testing_support::ControlAt<QLabel>(form, 0, 0);
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(widget->font().bold());
    EXPECT_EQ(widget->font().pixelSize(), 23);
    // The size flows back from the widget to the component, as the test sets none itself.
    EXPECT_EQ(QSize(label.Width(), label.Height()), widget->sizeHint());
    EXPECT_GT(label.Width(), 50);
}

} // namespace
