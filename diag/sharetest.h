/// File sharing: whether it answers at start-up, and the test of the sharing
/// modes and record locks written into the report. Both use plain DOS calls,
/// never the retry dialogue: a refusal is the answer being looked for.
#pragma once

// Creates "$$temp$$", locks and unlocks its first byte, deletes it. True when
// both the lock and the unlock worked.
bool detectsharing();

// The report lines of the sharing test on "$$smtest".
void sharingtest();
