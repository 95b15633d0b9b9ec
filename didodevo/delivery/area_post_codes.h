#pragma once
// The post codes of a delivery area: assigning numbers to the area and
// taking post codes off it, each row under its own lock. Every suburb that
// shares a post code is assigned with it; numbers not on file are told in
// one message, not one box each.
#include <cstdint>
#include <string>
#include <vector>

namespace didodevo::delivery {

struct PostCodeEntry {
  std::vector<double> codes;  // the five typed post codes (0: empty)
  double from = 0;            // the range; an empty start runs from 1
  double to = 0;
};

// The numbers to assign: the typed codes in row order, then the range
// upwards, 0 left out.
std::vector<int> PostCodeNumbers(const PostCodeEntry& entry);

struct AssignResult {
  int assigned = 0;            // rows given the area
  std::vector<int> missing;    // numbers with no row
  std::vector<int> elsewhere;  // numbers already in an area
  bool refused = false;        // the post-code table could not be used (told)
};

// Gives every free row of each number the area ("Post Code : <n> Already
// Assigned To <area>" for a row that has one, tested again under its
// lock); then one message for the numbers not on file. A post-code table
// that cannot be opened is told, refused set.
AssignResult AssignPostCodes(double area, const std::vector<int>& numbers);
// The message for the numbers not on file; "" for none.
std::string MissingPostCodesText(const std::vector<int>& missing);

// Takes the post codes at the record numbers off area, each judged under
// its lock: one another workstation moved to another area meanwhile stays
// there, told (MovedPostCodeText). The rows changed.
int RemovePostCodes(double area, const std::vector<uint32_t>& recnos);
std::string MovedPostCodeText(int code, double area);

}  // namespace didodevo::delivery
