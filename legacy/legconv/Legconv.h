// Legconv: converts the herd data that Tarn Holt 5.6 exports into a data set.
// The frame `Main` finds the data set and, on "Convert &Data", has the tables
// exported (or asks where they are) and starts `ConvertTarnholt`, which works
// on a copy of the set and replaces the set's files only once every step has
// ended.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace classlib {
class Window;
}

namespace legconv {

// The program main; arguments: the data-set folder, optionally. Returns the
// exit code.
int Legconv(const std::vector<std::string>& arguments);
void Main();
void ConvertTarnholt();

// The folder the conversion reads the exported tables from, set by the frame
// before it starts the conversion window.
std::string& sourceFolder();
// While a conversion window is open (one at a time).
bool& converting();

// The export step of "Convert &Data": runs the export program TnOms of the
// program folder when there is one (the data folder its one argument), or
// asks for the folder holding the exported tables; then lists the tables
// that are missing and asks whether to go on. The folder to read, or nothing
// when the user stopped or the export failed (said).
std::optional<std::string> exportTables(classlib::Window& frame);

}  // namespace legconv
