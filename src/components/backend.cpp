#include "backend.h"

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

} // namespace components
