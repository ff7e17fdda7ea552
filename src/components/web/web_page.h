// The one way from the program to the page: a method for each function of the page's half of
// the backend (Module.page, made of the page_*.js files). No other C++ code names a function of
// the page or touches an element. Text crosses with LF line breaks; our CR LF is turned into
// LF here.
#pragma once

#include "components/backend.h"

#include <emscripten/val.h>

#include <span>
#include <string>
#include <vector>

namespace components {

class WebPage {
public:
    // An element of the page, or a window: a handle only the page looks into.
    using Handle = emscripten::val;

    enum class ControlKind { Memo, Label, Image };

    // The page's events, each an object naming the window ("form") and what happened ("kind":
    // "close", or "chosen" with the menu "entry").
    Handle NextEvent() const;    // waits for the next one
    Handle PendingEvent() const; // null when none has arrived

    Handle CreateWindow(int formId) const;
    void DestroyWindow(const Handle& window) const;
    void SetCaption(const Handle& window, const std::string& caption) const;
    void SetPosition(const Handle& window, int left, int top) const;
    void SetClientSize(const Handle& window, int width, int height) const;
    void SetShown(const Handle& window, bool shown) const;
    void SetMenu(const Handle& window, const std::vector<MenuEntry>& entries) const;
    void SetIcon(std::span<const unsigned char> icoFile) const;

    Handle CreateControl(const Handle& window, ControlKind kind) const;
    void RemoveControl(const Handle& control) const;
    void SetBounds(const Handle& control, const Bounds& bounds) const;
    // Puts `control` directly below `above`, or on top of all when `above` is null.
    void Stack(const Handle& window, const Handle& control, const Handle& above) const;
    void SetMemoText(const Handle& memo, const std::string& text) const;
    void SetReadOnly(const Handle& memo, bool readOnly) const;
    void SetLabelText(const Handle& label, const std::string& text) const;
    void SetFont(const Handle& label, const FontSpec& font) const;
    Size NaturalSize(const Handle& label) const;
    // Shows a picture that DecodePicture() made; 0 shows nothing.
    void SetPicture(const Handle& image, int pictureId) const;
    // Names the picture box as an image; empty: neither name nor role.
    void SetPictureName(const Handle& image, const std::string& name) const;

    // Waits for the user's answer.
    DialogAnswer ShowErrorDialog(const std::string& caption, const std::string& text) const;

    // Waits for the browser's decoder: {ok: true, width, height, id} or {ok: false, reason}. The
    // page keeps the decoded picture under its id until ReleasePicture().
    Handle DecodePicture(std::span<const unsigned char> png) const;
    // Copies the picture's pixels into `rgba`, width x height straight (not premultiplied)
    // RGBA bytes.
    void PicturePixels(int pictureId, std::span<unsigned char> rgba) const;
    void ReleasePicture(int pictureId) const;
    // Waits for the server: {status: "ok", bytes}, {status: "missing"}, {status: "tooLarge",
    // size} or {status: "failed", reason}.
    Handle FetchFile(const std::string& name, double maxBytes) const;

    // Copies a byte array of the page (a typed array of bytes) into `to`, which is as long as it.
    static void CopyBytes(const Handle& from, std::span<unsigned char> to);

    // The line that stays on the page once the program has ended.
    void Ended(const std::string& line) const;
};

// The page this program runs in.
const WebPage& Page();

} // namespace components
