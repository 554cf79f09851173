// The record buffer the procedures see of a keyed file. Each file manager
// (one per file and logical thread) owns a driver open of its file and
// copies between that driver's record and the file's buffer. Code that reads
// a driver record on the procedures' behalf (a joined view loading a row's
// related records) puts the record in that buffer too.
#pragma once

namespace storage {
class KeyedFile;
}

namespace classlib {

// The buffer of the file manager whose driver open `file` is; null for an
// open no file manager owns.
unsigned char* managerBuffer(const storage::KeyedFile& file);

}  // namespace classlib
