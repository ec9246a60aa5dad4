#pragma once

struct CommandRun;

// list KIND [--OPTION VALUE] [--names]: the kind's entries, one a line, with their in-game
// names after a tab when asked.
int listCommand(CommandRun& run);
