#pragma once

struct CommandRun;

// show KIND NAME [--json]: the values of the fields the entry's file holds and its texts,
// KEY=VALUE a line or one JSON object.
int showCommand(CommandRun& run);
