/*
 * Collects rows of figures and goal verdicts in one list and prints them in the order they were
 * added. Each row keeps its cells by column name, and the table's own column list decides which
 * are printed and in what order. The goals also feed one overall verdict, all_met.
 */
#pragma once
// The suite's table: rows of figures by program, and goal rows with the
// figure, the goal and PASS or FAIL.

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

struct Row {
  std::string label;
  std::map<std::string, std::string> cells{};  // by column
  void set(const std::string& column, const std::string& text) { cells[column] = text; }
  std::string get(const std::string& column) const {
    auto it = cells.find(column);
    return it == cells.end() ? "-" : it->second;
  }
};

class Table {
 public:
  explicit Table(std::vector<std::string> columns) : columns_(std::move(columns)) {}
  // The empty figure and goal are placeholders: print looks at is_goal first and never reads them
  // for a plain row.
  void add(const Row& row) { lines_.push_back(Line{row, "", "", false, false}); }
  void goal(const std::string& label, const std::string& figure, const std::string& goal,
            bool met) {
    lines_.push_back(Line{Row{label}, figure, goal, met, true});
    // One missed goal keeps this false for good; a table without goals counts as met.
    all_met_ = all_met_ && met;
  }
  bool all_met() const { return all_met_; }

  void print(FILE* out) const {
    for (const Line& l : lines_) {
      if (l.is_goal) {
        std::fprintf(out, "%-44s %-52s goal %-30s %s\n", l.row.label.c_str(), l.figure.c_str(),
                     l.goal.c_str(), l.met ? "PASS" : "FAIL");
        continue;
      }
      std::fprintf(out, "%s\n", l.row.label.c_str());
      // Cells under a column the table was not given are left out, and an absent cell prints no
      // line.
      for (const std::string& c : columns_)
        if (l.row.cells.count(c))
          std::fprintf(out, "    %-10s %s\n", c.c_str(), l.row.get(c).c_str());
    }
  }

 private:
  struct Line {
    Row row;
    std::string figure, goal;
    bool met, is_goal;
  };
  std::vector<std::string> columns_;
  std::vector<Line> lines_;
  bool all_met_ = true;
};

}  // namespace bench
