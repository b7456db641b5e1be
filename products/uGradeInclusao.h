#pragma once

// Adding rows in an editable grid as in a spreadsheet.
class DbGrid;

// While the grid is editable: Insert, or Down on the last row, appends a row to its dataset (the
// row being typed is posted first); Esc drops the row being typed instead of closing the window.
// A read-only grid keeps its keys.
void PermiteIncluirNaGrade(DbGrid* grade);
