/// A look inside the error dialogue for screen tests: when set, called once
/// the window and its texts are drawn, before the dialogue waits.
#pragma once

extern void (*errordialogdrawn)();
