// The frame `Main`: logs the user in, refuses users without the right to run
// it, shows the menus and toolbar, keeps its title, locale and the login
// kit's language in step with the language in use, has a data set chosen at
// every start, and logs the user out when it closes.
#pragma once

#include <string>
#include <string_view>

namespace shell {

// Runs the frame until it closes (at once when login or the access check refuses).
void Main();

// Where the frame's separate programs are run from: the file of that name
// ("VlkBack", "Legconv", "VlkConv") beside mavro's executable, else in the
// program folder, also with the old ".Exe" ending. Empty when there is none.
std::string programFile(std::string_view stem);

}  // namespace shell
