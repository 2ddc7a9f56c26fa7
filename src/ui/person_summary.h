// Short facts about a person as the panels show them: the life dates and the gender icon. The
// inspector's head and the people list show the same.
#pragma once

#include <string>
#include <string_view>

#include "model/xml.h"

namespace rw::ui {

// The last three- or four-digit number in Birth/Date, then, when Death/Date has one, "–" and
// that number ("1900–1980", "1900", "–1980"); empty when neither date has one.
std::string lifeDates(const XmlElement* person);

// The icon of a gender code: "male", "female", "pet", else "users".
std::string_view genderIcon(std::string_view gender);

}  // namespace rw::ui
