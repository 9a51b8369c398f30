/// The ZIP lister: the table of contents of a ZIP archive, taken from its
/// central directory, which the end-of-central-directory record locates (so
/// data descriptors, comments, data before the archive and ZIP64 sizes all
/// list correctly). Archives come from callers and uploads: every length is
/// checked against the data and every loop is bounded by the archive's size.
#pragma once
#include "filer/archivelist.h"

extern const char* const ZIP_NOTZIP;   // "Not a ZIP file"
extern const char* const ZIP_INVALID;  // "Invalid ZIP file format"

// nullptr when the whole directory was listed or the sink stopped it,
// otherwise the message the listing ends with.
const char* listzip(const ArchiveSource& source, const MemberSink& sink);
ArchiveListing listzip(const uint8_t* data, size_t size);

// The method's name in 8 characters.
const char* zipmethodname(int method);
