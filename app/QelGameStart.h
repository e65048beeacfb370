#pragma once
// Before the engine starts: true when the data root the engine will choose
// exists. Otherwise a message box (also written on standard error) tells the
// player where the data folder is looked for, and the answer is false.
bool qelCheckDataFolder();
