// A form built from its stored description and given to the application to run its commands,
// as Application->CreateForm() makes one, but owned by the test.
#pragma once

#include "components/application.h"
#include "components/form_reader.h"

namespace testing_support {

inline void Load(components::TForm& form)
{
    components::LoadFormFromResource(form);
    form.SetHost(*components::Application);
}

// A form built in the test, given to the application and shown: its peers exist from here on.
inline void ShowHosted(components::TForm& form)
{
    form.SetHost(*components::Application);
    form.Show();
}

} // namespace testing_support
