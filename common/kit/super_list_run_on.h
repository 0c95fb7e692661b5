#pragma once
// Text slots of a SuperList that run on past their own cells.

class SuperList;

// Lets text slot `slot` of `column` (laid out with DefineCellSlot first) run on past its cell across the
// later cells of its row, drawn over each of them (a line along the foot of a tall row whose later
// cells leave that line free). Where a later cell does show a text or a slot on that line, the slot's
// text ends a digit's width before it, cut with "…", and shows whole as a tip where the pointer rests on
// it. Without it a slot never draws out of its cell.
void SetCellSlotRunsOn(SuperList& list, int column, int slot, bool runsOn = true);
