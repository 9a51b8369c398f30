/// The ARC lister: the table of contents of an ARC archive, its headers read
/// one behind the other, each behind its 1Ah marker. Archives come from
/// callers and uploads: a header cut short or a size that runs past the end
/// ends the listing with a message, never a read outside the data.
#pragma once
#include "filer/archivelist.h"

extern const char* const ARC_INVALID;    // "Invalid archive format"
extern const char* const ARC_READERROR;  // "I/O error reading file"

// nullptr when the listing reached the archive's end mark or the sink
// stopped it, otherwise the message the listing ends with.
const char* listarc(const ArchiveSource& source, const MemberSink& sink);
ArchiveListing listarc(const uint8_t* data, size_t size);

// The method's name in 8 characters; methods above 9 are no ARC's.
const char* arcmethodname(int method);
