/// Fatal error report: the library's only way to end a program on a condition
/// it cannot recover from, naming the source module and line.
#pragma once

[[noreturn]] void fatalerror(int line, const char* module, const char* message, const char* detail);
