#pragma once

struct CommandRun;

// refs PATH [--json]: the files of the game (as played) or the program folder that refer to
// PATH, one a line (escaped), sorted; nothing for a path none refers to. With --json one object:
// the path and the referring files. What could not be read is said on standard error.
int refsCommand(CommandRun& run);
