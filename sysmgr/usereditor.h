/// The users file editor: one record at a time in three views, moving,
/// adding, deleting, searching and printing, while the board may be up.
#pragma once
#include <string>

#include "config/userrecord.h"

// "Edit  Users File", the menu item.
void editusers();

// Checks a number typed into a field: blanks around it, digits only, and
// at most max. 0 and the value, or -1.
int parsefieldnumber(const char* text, long max, long* value);

// What the text search looks in: name, city, password, both phones, the
// six date characters last on, the time last on and both comments, each as
// stored.
std::string usersearchtext(const UserRecord& rec);
