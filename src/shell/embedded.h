// Data compiled into the program: the page's assets as a GResource bundle, and the script that
// gives the page its bridge to the shell.
#pragma once

#include <string_view>

namespace rw::shell {

std::string_view webBundle();
std::string_view bridgeScript();

}  // namespace rw::shell
