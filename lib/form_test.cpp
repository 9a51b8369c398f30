/*
 * Drives runform over small forms under scripted keys and checks the order questions are asked in,
 * what check routine return values do, and what ends up in the variables and on screen.
 * recordvisit is the shared check routine: called with a nonzero flag before a field, it appends
 * the index of curquestion within form to visits; called after a field, it returns the next queued
 * entry of results. threetexts resets form, so those indexes always count from the form it built
 * last.
 */
#include "lib/form.h"

#include <cstdlib>
#include <vector>

#include "lib/daynum.h"
#include "lib/field_test.h"
#include "platform/keys.h"

namespace {

Question* form = nullptr;
std::vector<int> visits;   // question asked, in order (check with 1)
std::vector<int> results;  // what the check routine returns after each field

int recordvisit(int before) {
  if (before) {
    visits.push_back(int(curquestion - form));
    return 0;
  }
  // With the queue empty the check answers 0, so tests that queue nothing let every field pass.
  if (results.empty()) return 0;
  int r = results.front();
  results.erase(results.begin());
  return r;
}

char text0[8], text1[8], text2[8];

// Three text questions of width 3 at rows 5-7, each with the recording check.
Question* threetexts() {
  form = static_cast<Question*>(calloc(3, sizeof(Question)));
  char* vars[] = {text0, text1, text2};
  const char* prompts[] = {"First", "Second", "Third"};
  for (int i = 0; i < 3; i++) {
    // Cleared each time so text typed in an earlier test does not show up in a new form.
    vars[i][0] = 0;
    addquest(form, i, Q_TEXT, 0, cs_any, 3, 5 + i, 3, prompts[i], vars[i], 1, recordvisit);
  }
  return form;
}

TEST(Form, WrapsBothWays) {
  // From question 0, DOWN goes to 1 and then 2, the third DOWN wraps to 0, UP wraps back to 2, UP
  // goes to 1, and ESC leaves the form there, so runform returns 1.
  RUN_WITH_KEYS("DOWN DOWN DOWN UP UP ESC", {
    Question* q = threetexts();
    int left = runform(q, 2, 0, "Title", "Sub", 1, 1);
    EXPECT_EQ(visits, (std::vector<int>{0, 1, 2, 0, 2, 1}));
    EXPECT_EQ(left, 1);
    EXPECT_EQ(fieldexit, FE_ESC);
    freeform(q, 2);
  });
}

// Trace: 0 passes on ENTER; on question 1 the two -1 results ask it twice more; the following 0
// moves on to 2; F2 runs the check, which returns 0, but still asks 2 again; ESC then leaves at 2.
TEST(Form, CheckRoutineResults) {
  // -1 asks the same question again until the routine returns 0; an exit
  // key of the program (10 up) is turned into "ask again" when a check ran.
  RUN_WITH_KEYS("ENTER ENTER ENTER ENTER F2 ESC", {
    clearexitkeys();
    setexitkey(keys::K_F2, 10);
    Question* q = threetexts();
    results = {0, -1, -1, 0, 0, 0};
    int left = runform(q, 2, 0, "", "", 1, 1);
    EXPECT_EQ(visits, (std::vector<int>{0, 1, 1, 1, 2, 2}));
    EXPECT_EQ(left, 2);
    freeform(q, 2);
  });
}

TEST(Form, EscKeepsWhatWasTyped) {
  // The Name field is 5 wide, so the typed abc is stored padded with two blanks. ESC leaves the
  // form but keeps all three values typed before it.
  RUN_WITH_KEYS("\"abc\" ENTER \"7\" TAB \"y\" ESC", {
    char name[8] = "old";
    uint8_t count = 99, flag = 0;
    Question* q = static_cast<Question*>(calloc(3, sizeof(Question)));
    addquest(q, 0, Q_TEXT, 0, cs_any, 3, 5, 5, "Name", name, 1, nullptr);
    addquest(q, 1, Q_BYTE, 0, cs_numeric, 3, 6, 3, "Count", &count, 1, nullptr);
    addquest(q, 2, Q_FLAG, 0, cs_yesno, 3, 7, 1, "Flag", &flag, 1, nullptr);
    int left = runform(q, 2, 0, "", "", 1, 1);
    EXPECT_EQ(left, 2);
    EXPECT_EQ(fieldexit, FE_ESC);
    EXPECT_STREQ(name, "abc  ");
    EXPECT_EQ(count, 7);
    EXPECT_EQ(flag, 1);
    // Prompt, ":" one column after it, value two columns after the ":".
    EXPECT_EQ(uitest::text(3, 6, 12), "Count :   7 ");
    EXPECT_EQ(uitest::attr(9, 6), clr(13));
    EXPECT_EQ(uitest::attr(11, 6), clr(11));
    freeform(q, 2);
  });
}

// The questions are built by aggregate initialization instead of addquest, and initquest readies
// them before drawform shows the stored values. A zero date is shown as 00-00-00. A bare ENTER
// leaves None at 0. Typing 300 into the 8-bit field stores 300 - 256 = 44.
TEST(Form, DatesAndNumbersAsShownAndStored) {
  RUN_WITH_KEYS("ENTER \"1-2-88\" ENTER \"300\" ESC", {
    DayNum none = 0, date = 0;
    uint8_t small = 7;
    Question q[3] = {};
    q[0] = Question{Q_DATE, cs_any, 0, 3, 5, 8, 1, "None", nullptr, &none, nullptr};
    q[1] = Question{Q_DATE, cs_any, 0, 3, 6, 8, 1, "Date", nullptr, &date, nullptr};
    q[2] = Question{Q_BYTE, cs_numeric, 0, 3, 7, 3, 1, "Byte", nullptr, &small, nullptr};
    initquest(q, 3);
    drawform(q, 2, "", "", 1);
    EXPECT_EQ(uitest::text(10, 5, 8), "00-00-00");
    EXPECT_EQ(uitest::text(10, 7, 3), "  7");
    runform(q, 2, 0, "", "", 1, 1);
    EXPECT_EQ(none, 0);
    EXPECT_EQ(date, datetodays("01-02-88"));
    EXPECT_EQ(uitest::text(10, 6, 8), "01-02-88");
    EXPECT_EQ(small, 44);  // kept in 8 bits, and shown as stored
    EXPECT_EQ(uitest::text(10, 7, 3), " 44");
    freebuffers(q, 3);
  });
}

// With q[1] a label, DOWN from question 0 goes straight to 2, and the next DOWN wraps to 0, so the
// label is never visited.
TEST(Form, LabelsAreStepped) {
  RUN_WITH_KEYS("DOWN DOWN ESC", {
    Question* q = threetexts();
    q[1].variable = nullptr;  // a label
    runform(q, 2, 0, "", "", 1, 1);
    EXPECT_EQ(visits, (std::vector<int>{0, 2, 0}));
    freeform(q, 2);
  });
}

// Asks for a redraw (1) before a field and lets the form go on (0) after it.
int redrawbefore(int before) { return before ? 1 : 0; }

// After its field, fills the third question from the first and redraws.
int copyandredraw(int before) {
  if (before) return 0;
  snprintf(text2, sizeof text2, "%s", text0);
  return 1;
}

// ENTER after abc moves to question 1. ENTER there runs copyandredraw, and its 1 redraws the form,
// so the third field at column 11 of row 7 shows the copied text. ESC on question 2 returns 2.
TEST(Form, CheckAfterAFieldRedrawsWithNewValues) {
  RUN_WITH_KEYS("\"abc\" ENTER ENTER ESC", {
    Question* q = threetexts();
    q[0].check = nullptr;
    q[1].check = copyandredraw;
    q[2].check = nullptr;
    EXPECT_EQ(runform(q, 2, 0, "", "", 1, 1), 2);
    EXPECT_EQ(uitest::text(11, 7, 3), "abc");  // the third field, after the redraw
    EXPECT_STREQ(text2, "abc");
    freeform(q, 2);
  });
}

// Entering question 1 triggers a redraw from redrawbefore. The abc typed into question 0 must
// already be stored at that point, because both text0 and row 5 of the screen still hold it.
TEST(Form, RedrawBeforeAFieldKeepsEarlierTyping) {
  RUN_WITH_KEYS("\"abc\" ENTER ESC", {
    Question* q = threetexts();
    q[0].check = nullptr;
    q[1].check = redrawbefore;
    runform(q, 2, 0, "", "", 1, 1);
    EXPECT_STREQ(text0, "abc");
    EXPECT_EQ(uitest::text(11, 5, 3), "abc");
    freeform(q, 2);
  });
}

// With no check routine, exit key F2 (code 12) ends runform at once. It returns the current
// question, 1, and leaves the key's code in fieldexit.
TEST(Form, ProgramKeyLeavesAFormWithoutCheck) {
  RUN_WITH_KEYS("DOWN F2", {
    clearexitkeys();
    setexitkey(keys::K_F2, 12);
    Question* q = threetexts();
    for (int i = 0; i < 3; i++) q[i].check = nullptr;
    EXPECT_EQ(runform(q, 2, 0, "", "", 1, 1), 1);
    EXPECT_EQ(fieldexit, 12);
    freeform(q, 2);
  });
}

}  // namespace
