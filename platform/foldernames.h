/// Case-insensitive name lookup in host folders. A name that is not there in
/// its own spelling is looked up in a listing of the folder kept while the
/// folder stays unchanged, so that a batch run making hundreds of new files
/// (work files, backups) in one folder reads it once instead of once per
/// name. The program's own changes are noted so that they keep the listing.
#pragma once
#include <string>

namespace dos {

// The entry of dir whose name equals name ignoring case ("" when none); the
// first in name order when several do.
std::string foldercase(const std::string& dir, const std::string& name);
// The program made (present) or removed the entry at host: a listing of its
// folder takes the change instead of being read again. A change by another
// program at the same instant may go unseen by the listing; it matters only
// to a name differing from it in case alone.
void notefolderentry(const std::string& host, bool present);
// Forgets every listing (tests, drive changes).
void forgetfolders();

}  // namespace dos
