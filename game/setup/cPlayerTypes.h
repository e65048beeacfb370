#pragma once
// Every player class built so far, in one table. A class joins the type
// registry only when its object file is in the program, so the player-kind
// table (cPlayerKindInfo::type, defined with this table) looks its names up
// here first.
class QelDTI;

// The player class of that name, or null when it is not in the table.
const QelDTI* findGamePlayerType(const char* className);
// Tests put one stand-in class in place of the class of that name (the
// name must outlive it); a null type takes the stand-in away.
void replaceGamePlayerType(const char* className, const QelDTI* type);
