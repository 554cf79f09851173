// The check that the data-set list in the program folder can be opened, and
// its rebuild when it cannot.
#pragma once

namespace shell {

void CheckDataSetList();

}  // namespace shell
