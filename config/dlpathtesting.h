/// One DLPATH.LST with every awkward line at once, for the tests of each of
/// its readers: a CR-ended line, a path longer than any line limit the readers
/// ever had, an empty line, blanks around a path, CR LF and LF ends and a
/// last line without its end.
#pragma once
#include <string>
#include <vector>

namespace dlpathtest {

// The long folder below the drive root, with "/" between its parts: DOS
// names, over 300 characters in all.
inline std::string longfolder() {
  std::string path = "LONG";
  for (int i = 10; i < 45; i++) path += "/FOLDER" + std::to_string(i);
  return path;
}

inline std::string dospath(std::string host) {
  for (char& c : host)
    if (c == '/') c = '\\';
  return "D:\\" + host;
}

inline std::string listtext() {
  return "D:\\DL1\r" + dospath(longfolder()) + "\\\r\n\r\n  D:\\DL2  \nD:\\DL3";
}

// The folders the list names, in its order, as host paths below the drive.
inline std::vector<std::string> hostfolders() { return {"DL1", longfolder(), "DL2", "DL3"}; }

}  // namespace dlpathtest
