// The table a query returns: row-major cells, the first row holding the column names.
#pragma once
#include <string>
#include <vector>

struct QueryResult {
    std::vector<std::string> cells;  // (rows + 1) * columns entries, header row first
    std::vector<char> isNull;        // one flag per cell: 1 for an SQL NULL
    int rows = 0;                    // data rows, the header row not counted
    int columns = 0;
};
