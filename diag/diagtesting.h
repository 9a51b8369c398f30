/// Test support for the diagnostics: a scratch folder mapped as drive D: and
/// made the current directory, a configuration held in memory, and the
/// report captured as a string.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "config/configvalue.h"
#include "config/datafile.h"
#include "diag/diagstate.h"
#include "diag/report.h"
#include "lib/filetesting.h"
#include "lib/notice.h"

class DiagBoard : public ScratchDrive {
 protected:
  std::string out;

  void SetUp() override {
    ScratchDrive::SetUp();
    ASSERT_EQ(::chdir(root.c_str()), 0);
    dos::reset();
    freeconfig();
    diag = DiagState{};
    setunattended(true);  // no dialogue waits for a key in a test
    retry = RetrySettings{};
    retry.retrylimit = 3;
    conferences(0);
  }
  void TearDown() override {
    freeconfig();
    ScratchDrive::TearDown();
  }

  // The table for numconf conferences, all fields empty.
  void conferences(int numconf) {
    std::free(mainconfig.conftable);
    mainconfig.numconf = uint8_t(numconf);
    mainconfig.conftable = static_cast<ConferenceEntry*>(std::calloc(numconf + 1u, sizeof(ConferenceEntry)));
    copyfield(mainconfig.conftable[0].confname, sizeof mainconfig.conftable[0].confname, "Main Board");
  }
  template <size_t N>
  static void set(char (&field)[N], const char* text) {
    copyfield(field, int(N), text);
  }

  // Runs one part of the report and gives back what it wrote.
  template <typename F>
  std::string capture(F f) {
    out.clear();
    reportcapture(&out);
    f();
    reportclose();
    return out;
  }
};

inline bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}
