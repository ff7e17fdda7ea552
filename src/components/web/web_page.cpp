/*
 * Turns each call on the page into a call by name on one JavaScript object, with C++ strings,
 * numbers and handles converted on the way and results read back as properties. The C++ side keeps
 * no state here: windows, controls and pictures are known to it only by handle or id. Event
 * waiting, the error dialog, picture decoding and file fetching end in await(), which suspends the
 * program until the page's promise settles; the other calls return at once. Byte buffers cross as
 * views of the program's own memory, so both sides depend on when they are copied.
 */
#include "web_page.h"

#include <cstddef>

namespace components {

using emscripten::val;

namespace {

val Functions()
{
    return val::module_property("page");
}

// Drops a CR only when an LF follows it, so "a\r\nb" becomes "a\nb", while a lone CR, also one at
// the very end, is kept.
std::string WithLfBreaks(const std::string& text)
{
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        result += text[i];
    }
    return result;
}

// The result is a window onto the program's memory, not a copy. It is good only while the span's
// buffer lives and until the heap grows, so the page must not keep it past the call without
// copying.
val Bytes(std::span<const unsigned char> bytes)
{
    return val(emscripten::typed_memory_view(bytes.size(), bytes.data()));
}

} // namespace

const WebPage& Page()
{
    static const WebPage page;
    return page;
}

val WebPage::NextEvent() const { return Functions().call<val>("nextEvent").await(); }
val WebPage::PendingEvent() const { return Functions().call<val>("pendingEvent"); }

val WebPage::CreateWindow(int formId) const { return Functions().call<val>("createWindow", formId); }
void WebPage::DestroyWindow(const val& window) const { Functions().call<void>("destroyWindow", window); }

void WebPage::SetCaption(const val& window, const std::string& caption) const
{
    Functions().call<void>("setCaption", window, caption);
}

void WebPage::SetPosition(const val& window, int left, int top) const
{
    Functions().call<void>("setPosition", window, left, top);
}

void WebPage::SetClientSize(const val& window, int width, int height) const
{
    Functions().call<void>("setClientSize", window, width, height);
}

void WebPage::SetShown(const val& window, bool shown) const { Functions().call<void>("setShown", window, shown); }

void WebPage::SetMenu(const val& window, const std::vector<MenuEntry>& entries) const
{
    val list = val::array();
    for (const MenuEntry& entry : entries) {
        // A fresh object for each entry, since push() stores a reference. The position in the list
        // is the entry's index, the number a "chosen" event brings back to the form.
        val described = val::object();
        // The page's menu bar shows the caption without its mnemonic mark.
        described.set("caption", ParseMenuCaption(entry.caption).text);
        described.set("parent", entry.parent);
        described.set("opensMenu", entry.opensMenu);
        list.call<void>("push", described);
    }
    Functions().call<void>("setMenu", window, list);
}

void WebPage::SetIcon(std::span<const unsigned char> icoFile) const { Functions().call<void>("setIcon", Bytes(icoFile)); }

val WebPage::CreateControl(const val& window, ControlKind kind) const
{
    // A kind added to the enum would fall through to "image" unless it is named here.
    const char* name = kind == ControlKind::Memo ? "memo" : kind == ControlKind::Label ? "label" : "image";
    return Functions().call<val>("createControl", window, std::string(name));
}

void WebPage::RemoveControl(const val& control) const { Functions().call<void>("removeControl", control); }

void WebPage::SetBounds(const val& control, const Bounds& bounds) const
{
    Functions().call<void>("setBounds", control, bounds.left, bounds.top, bounds.width, bounds.height);
}

void WebPage::Stack(const val& window, const val& control, const val& above) const
{
    Functions().call<void>("stack", window, control, above);
}

void WebPage::SetMemoText(const val& memo, const std::string& text) const
{
    Functions().call<void>("setMemoText", memo, WithLfBreaks(text));
}

void WebPage::SetReadOnly(const val& memo, bool readOnly) const { Functions().call<void>("setReadOnly", memo, readOnly); }

void WebPage::SetLabelText(const val& label, const std::string& text) const
{
    Functions().call<void>("setLabelText", label, WithLfBreaks(text));
}

// Character set and quality have no counterpart in CSS and are left to the browser.
void WebPage::SetFont(const val& label, const FontSpec& font) const
{
    // The sign of the height is dropped, so -13 and 13 both cross as 13; a font without a family
    // crosses as an empty string.
    Functions().call<void>("setFont", label, font.family.value_or(std::string()),
                           font.height < 0 ? -font.height : font.height, font.bold, font.italic,
                           font.pitch == FontPitch::Fixed);
}

Size WebPage::NaturalSize(const val& label) const
{
    const val size = Functions().call<val>("naturalSize", label);
    return {size["width"].as<int>(), size["height"].as<int>()};
}

void WebPage::SetPicture(const val& image, int pictureId) const { Functions().call<void>("setPicture", image, pictureId); }

void WebPage::SetPictureName(const val& image, const std::string& name) const
{
    Functions().call<void>("setPictureName", image, name);
}

DialogAnswer WebPage::ShowErrorDialog(const std::string& caption, const std::string& text) const
{
    const val answer = Functions().call<val>("showErrorDialog", caption, WithLfBreaks(text), std::string(ErrorSymbolName)).await();
    // Every answer but "abort" counts as Ok.
    return answer.as<std::string>() == "abort" ? DialogAnswer::Abort : DialogAnswer::Ok;
}

// The page copies the bytes before it lets go of the program.
val WebPage::DecodePicture(std::span<const unsigned char> png) const
{
    return Functions().call<val>("decodePicture", Bytes(png)).await();
}

void WebPage::PicturePixels(int pictureId, std::span<unsigned char> rgba) const
{
    CopyBytes(Functions().call<val>("picturePixels", pictureId), rgba);
}

void WebPage::ReleasePicture(int pictureId) const { Functions().call<void>("releasePicture", pictureId); }

val WebPage::FetchFile(const std::string& name, double maxBytes) const
{
    // The limit crosses as a double, which JavaScript takes as a plain number and which is exact
    // for whole numbers up to 2^53.
    return Functions().call<val>("fetchFile", name, maxBytes).await();
}

void WebPage::CopyBytes(const val& from, std::span<unsigned char> to)
{
    // The view is of the destination, so the page's set() writes straight into `to`. A longer
    // source makes set() throw, and a shorter one leaves the tail of `to` unchanged.
    val(emscripten::typed_memory_view(to.size(), to.data())).call<void>("set", from);
}

void WebPage::Ended(const std::string& line) const { Functions().call<void>("ended", line); }

} // namespace components
