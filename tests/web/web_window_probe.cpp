// The window tests' probe for the web backend: reads the page's elements behind the form
// through window_probe.js.
#include "components/web/web_peers.h"
#include "window_probe.h"

#include "components/picture.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace testing_support {

namespace {

using emscripten::val;

// Reads the property from the Emscripten module on each call, so window_probe.js must have set it
// before the first query.
val Probe()
{
    return val::module_property("probe");
}

// Copies a JavaScript array of strings in its order; an empty array gives an empty vector.
std::vector<std::string> Strings(const val& list)
{
    std::vector<std::string> strings;
    for (int i = 0, count = list["length"].as<int>(); i < count; ++i)
        strings.push_back(list[i].as<std::string>());
    return strings;
}

// Keeps no copy of the window's state and no reference to the form: each query asks the page
// again, so the answers follow whatever the test has just done.
class WebWindowProbe final : public WindowProbe {
public:
    // Shows the form first, so that the page has a window to describe when the first query comes.
    explicit WebWindowProbe(components::TForm& form) { form.Show(); }

    std::string Title() override { return Window()["title"].as<std::string>(); }
    std::pair<int, int> FramePosition() override
    {
        // One description serves both numbers, so they belong to the same moment and the page is
        // asked once.
        const val window = Window();
        return {window["left"].as<int>(), window["top"].as<int>()};
    }
    components::Size ClientSize() override
    {
        const val window = Window();
        return {window["clientWidth"].as<int>(), window["clientHeight"].as<int>()};
    }
    bool ShownNormally() override { return Window()["shown"].as<bool>(); }
    bool HasIcon() override { return Window()["icon"].as<bool>(); }

    std::vector<std::string> MenuCaptions(int barEntry) override
    {
        return Strings(Probe().call<val>("menuCaptions", barEntry));
    }
    bool AnyEntryHasShortcutCheckOrImage() override
    {
        return Probe().call<bool>("anyEntryHasShortcutCheckOrImage");
    }

    std::optional<ControlView> ControlAt(int left, int top) override
    {
        // The page answers null where no control has its corner, which becomes an empty optional
        // and not an error.
        const val control = Probe().call<val>("controlAt", left, top);
        if (control.isNull())
            return std::nullopt;
        ControlView view;
        view.kind = control["kind"].as<std::string>();
        view.bounds = {control["left"].as<int>(), control["top"].as<int>(), control["width"].as<int>(),
                       control["height"].as<int>()};
        view.text = control["text"].as<std::string>();
        for (const std::string& trait : Strings(control["traits"]))
            view.traits.insert(trait);
        view.textHeight = control["textHeight"].as<int>();
        view.viewHeight = control["viewHeight"].as<int>();
        return view;
    }

    std::vector<std::pair<int, int>> StackingTopDown() override
    {
        // Each entry is a pair of left and top, the same corner that ControlAt takes, so callers
        // can tell which control it is. The page's order is kept.
        const val corners = Probe().call<val>("stackingTopDown");
        std::vector<std::pair<int, int>> result;
        for (int i = 0, count = corners["length"].as<int>(); i < count; ++i)
            result.emplace_back(corners[i][0].as<int>(), corners[i][1].as<int>());
        return result;
    }

    std::vector<std::uint32_t> ClientPixels(const components::Bounds& area) override
    {
        // Read as unsigned, since a pixel whose top bit is set lies beyond the range of int.
        const val pixels = Probe().call<val>("clientPixels", area.left, area.top, area.width, area.height);
        std::vector<std::uint32_t> result;
        for (int i = 0, count = pixels["length"].as<int>(); i < count; ++i)
            result.push_back(pixels[i].as<std::uint32_t>());
        return result;
    }

    void RequestClose() override
    {
        Probe().call<void>("requestClose");
        // Handles what the request has queued before returning, so the caller can check the result
        // at once; Choose does the same.
        components::DispatchPendingEvents();
    }

    void Choose(int barEntry, int command) override
    {
        Probe().call<void>("choose", barEntry, command);
        components::DispatchPendingEvents();
    }

private:
    // A fresh snapshot on each call; it does not change when the window does.
    static val Window() { return Probe().call<val>("describeWindow"); }
};

} // namespace

std::unique_ptr<WindowProbe> ProbeWindow(components::TForm& form)
{
    return std::make_unique<WebWindowProbe>(form);
}

std::optional<DialogView> AnswerDialogWithEscape(const std::function<void()>& opening)
{
    // The answer has to be arranged before the dialog opens, because opening() may not return
    // until the dialog is closed. What was seen is fetched afterwards, and null means that no
    // dialog came.
    Probe().call<void>("answerNextDialogWithEscape");
    opening();
    const val seen = Probe().call<val>("takeDialog");
    if (seen.isNull())
        return std::nullopt;
    EXPECT_TRUE(seen["alertdialog"].as<bool>()) << "a modal alertdialog";
    DialogView view;
    view.caption = seen["caption"].as<std::string>();
    view.text = seen["text"].as<std::string>();
    view.buttons = Strings(seen["buttons"]);
    view.defaultButton = seen["defaultButton"].as<std::string>();
    view.errorSymbol = seen["errorSymbol"].as<bool>();
    return view;
}

namespace {

// Steps waiting for the page's loop, first in, first out: PostToLoop adds at the back and
// RunPostedStep takes from the front.
std::deque<std::function<void()>> PostedSteps;

void RunPostedStep()
{
    // A call with nothing queued does nothing.
    if (PostedSteps.empty())
        return;
    // Taken off the queue before it runs: a step that lets the loop run again would otherwise meet
    // itself at the front, and pop_front after it could drop the wrong one.
    const std::function<void()> step = std::move(PostedSteps.front());
    PostedSteps.pop_front();
    step();
}

// Makes the function callable from JavaScript as runPostedStep; the name must match the one used
// there.
EMSCRIPTEN_BINDINGS(window_probe)
{
    emscripten::function("runPostedStep", &RunPostedStep);
}

} // namespace

void PostToLoop(std::function<void()> step)
{
    // Queued before the page is told, so the step is there however soon the call back comes.
    PostedSteps.push_back(std::move(step));
    Probe().call<void>("postToLoop");
}

// The page keeps the decoded picture: its straight RGBA bytes, as a canvas gives them, are read
// back and premultiplied.
components::Bitmap DecodedPixels(const components::TGraphic& graphic)
{
    components::Bitmap bitmap = graphic.Decoded();
    // Widened before multiplying, so the product is not limited to int. The buffer is shared
    // because the returned bitmap has to keep it alive.
    auto pixels = std::make_shared<std::vector<std::uint32_t>>(static_cast<std::size_t>(bitmap.width) * bitmap.height);
    components::Page().PicturePixels(components::PictureOf(bitmap).id,
                                     {reinterpret_cast<unsigned char*>(pixels->data()), pixels->size() * 4});
    for (std::uint32_t& pixel : *pixels) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&pixel);
        const unsigned alpha = bytes[3];
        // Scales with rounding to the nearest: 201 at alpha 128 gives (25728 + 127) / 255 = 101.
        // Alpha 255 leaves a channel as it is and alpha 0 makes it 0.
        const auto scaled = [alpha](unsigned channel) { return (channel * alpha + 127) / 255; };
        // The bytes lie in memory as R, G, B, A and become the number 0xAARRGGBB. They alias this
        // pixel, so the whole value is computed before it is stored.
        pixel = alpha << 24 | scaled(bytes[0]) << 16 | scaled(bytes[1]) << 8 | scaled(bytes[2]);
    }
    // Set while the local pointer still owns the buffer. Moving it into storage below empties the
    // local but leaves the pixels where they are, so this address stays valid.
    bitmap.pixels = pixels->data();
    bitmap.stride = bitmap.width;
    bitmap.storage = std::move(pixels);
    return bitmap;
}

} // namespace testing_support
