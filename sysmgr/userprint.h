/// Printed forms of user records (one-line short and expiration forms, the
/// ten-line long form) and the "Print Users File" listing.
#pragma once
#include <string>
#include <vector>

#include "sysmgr/userview.h"

// The password as printed: as stored when include is set, else one "*" per
// character of it (trailing blanks not counted), so a listing that leaves
// the office gives no password away. Every printed form goes through here.
std::string printedpassword(const char* password, int include);

// The lines of each form, each ending in CR LF.
std::string shortformline(const UserView& v);
std::string expirationformline(const UserView& v, DayNum today);
std::vector<std::string> longformlines(const UserView& v, int passwords);

// Prints a record in the long form on the printer (with or without page
// headers); stops at the first line that fails. 0 or -1.
int printlongform(const UserView& v, int paging, int passwords);

struct ListingRequest {
  long first = 1;
  long last = 0;       // 0: to the end
  int exponly = 0;     // only users expired or expiring within 30 days
  char format = 'A';   // A short, B long, C expiration
  int passwords = 0;
};
// Prints the listing from the users file; ESC between records ends it.
// 0 printed, -1 the file or the printer failed.
int printlisting(const ListingRequest& req, DayNum today);

// "Print Users File", the menu item: the form, then the listing.
void printusers();
