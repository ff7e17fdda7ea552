// Reads a stored form description (JSON) into a form.
//
// The root object describes the form itself; every object holds "class", "name" for all but
// the root, its properties by name, and "children": the controls and the menu of a form, the
// entries of a menu or of an entry. Unknown classes, properties, fields and handlers, values of
// the wrong type and duplicate names throw EFormDescriptionError naming the source, the place
// inside the description (a JSON pointer) and the culprit.
#pragma once

#include <string>
#include <string_view>

namespace components {

class TForm;

// When true, a form class needs a stored description; see LoadFormFromResource().
extern bool RequireDerivedFormResource;

// Builds the form from the stored description of its class, every component whole and no peer
// yet. When none is stored the form stays empty, unless RequireDerivedFormResource is set:
// then EResNotFound is thrown.
void LoadFormFromResource(TForm& form);

void ReadFormDescription(TForm& form, std::string_view description, const std::string& sourceName);

} // namespace components
