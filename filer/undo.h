/// Undoing the run the change list records, from the menu, and rolling back
/// a processing run that never completed.
#pragma once

// Undoes what the list records, from its last line to its first: 0, or -1
// when there was nothing to undo. A record whose change never happened (the
// run stopped between the two) is passed over; each restored DIR file takes
// its place in one step, so an Undo cut short can simply be run again.
int restorechanges();
// The same, counting the files that could not be put back.
int restorechanges(int* failures);
// Main menu "Undo last change".
void undochanges();
// A processing run that never completed (killed, power lost, terminal gone)
// is rolled back: 1 when one was, 0 when there was none (or another run
// still holds the list), -1 when it could not be.
int rollbackinterrupted();
