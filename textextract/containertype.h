// SPDX-License-Identifier: GPL-3.0-or-later
// The format inside a zip or compound file, told from the container's directory names
// (and an ODF or EPUB package's stored mimetype entry). Internal to filetype.cpp.
#pragma once

#include "textextract/filetype.h"

namespace tessaly {

// The type of a zip: Unknown when neither an end record with a readable central
// directory nor a stored mimetype first entry is found (a truncated archive), else the
// format its names show, or ZipArchive.
FileType identifyZip(const ContentSource& source);

// The type of a compound file (the caller has seen the 8-byte signature): Unknown when
// its header or directory chain is damaged or longer than the cap, else the format
// its stream names show, or CompoundFile.
FileType identifyCompoundFile(const ContentSource& source);

}  // namespace tessaly
