/*
 * Keeps the one backend pointer that the components share, without owning it, and splits menu
 * captions at their marks.
 */
#include "backend.h"

#include <cstddef>
#include <stdexcept>

namespace components {

namespace {

Backend* Current = nullptr;

} // namespace

Backend& CurrentBackend()
{
    if (!Current)
        throw std::logic_error("no window system: Application->Initialize() has not run");
    return *Current;
}

void SetCurrentBackend(Backend* backend)
{
    Current = backend;
}

MenuCaption ParseMenuCaption(std::string_view caption)
{
    MenuCaption parsed;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        // A single "&" at the very end stays as text. "A&&B&C" becomes "A&BC" with mnemonic 3, the
        // length before "C" is added.
        if (caption[i] == '&' && i + 1 < caption.size()) {
            ++i;
            if (caption[i] != '&' && !parsed.mnemonic)
                parsed.mnemonic = parsed.text.size();
        }
        parsed.text += caption[i];
    }
    return parsed;
}

} // namespace components
