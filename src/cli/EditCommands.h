#pragma once

struct CommandRun;

// set KIND NAME KEY=VALUE... [--replace]: one entry's edits, written at once.
int setCommand(CommandRun& run);
// batch [FILE] [--replace]: the edit lines of FILE or standard input, all checked, then
// every edited file written once, all or nothing.
int batchCommand(CommandRun& run);
