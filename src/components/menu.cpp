#include "menu.h"

namespace components {

void TMenuItem::Click()
{
    if (OnClick)
        OnClick(this);
}

} // namespace components
