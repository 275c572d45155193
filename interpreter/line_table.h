#pragma once
// The command file in memory, as the loader cut it, and the fetch that reads
// it a line at a time. The entries are pieces of one buffer, so that a
// table costs the file's bytes and 4 bytes per line: the loader keeps the
// file's bytes as the buffer and cuts the entries out of it where they stand.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quoral {

// Entry 0 is never loaded and stays empty; line n of the file is entry n.
// The table holds every line of the file, so its count and the pointers
// into it are wider than the other integers.
class LineTable {
 public:
  // Entry 0 alone, empty: it is never loaded.
  LineTable() : LineTable({""}) {}
  // These entries from entry 0 on.
  LineTable(std::initializer_list<std::string_view> entries);
  ~LineTable();
  LineTable(LineTable&& other) noexcept;
  LineTable& operator=(LineTable&& other) noexcept;

  std::string_view operator[](size_t n) const {
    const uint32_t entry = entries_[n];
    const uint32_t length = entry & kLengthMask;
    if (length == kWide) [[unlikely]]
      return {buffer_ + wide_[entry >> kLengthBits].offset, wide_[entry >> kLengthBits].length};
    return {buffer_ + groups_[n >> kGroupBits] + (entry >> kLengthBits), length};
  }
  size_t size() const { return count_; }
  int32_t line_count() const { return static_cast<int32_t>(count_) - 1; }
  // The entry at index, empty past the last loaded line.
  std::string_view entry(int32_t index) const {
    return index >= 0 && index <= line_count() ? (*this)[static_cast<size_t>(index)]
                                               : std::string_view();
  }

  // A copy of text as the next entry.
  void push_back(std::string_view text);

  // For the loader: a table of no entries whose buffer has room for size
  // bytes, the file's, which it reads in at free_space() and counts with
  // add_bytes; then the cut adds the entries.
  void start_buffer(size_t size);
  char* free_space() { return buffer_ + used_; }
  size_t free_bytes() const { return capacity_ - used_; }
  void add_bytes(size_t count) { used_ += count; }
  std::string_view bytes() const { return {buffer_, used_}; }
  // The bytes to rewrite in place before the cut (UTF-8 made the code
  // page's), then keep_bytes with how many of them are left.
  char* bytes_to_rewrite() { return buffer_; }
  void keep_bytes(size_t count) { used_ = count < used_ ? count : used_; }
  // No entries, the bytes kept: for a cut to be made again.
  void drop_entries();
  // The next entry: length bytes from offset in the buffer.
  void add_piece(size_t offset, size_t length) {
    if (count_ == entry_capacity_) grow_entries();
    const bool starts_group = (count_ & kGroupMask) == 0;
    const size_t from_group = offset - (starts_group ? offset : groups_.back());
    if (from_group > kFromGroupMost || length >= kWide) [[unlikely]]  // below the group: wraps
      return add_wide(offset, length, starts_group);
    if (starts_group) groups_.push_back(offset);
    entries_[count_++] = static_cast<uint32_t>(from_group << kLengthBits | length);
  }

  // Adds entries as add_piece does, for the loader, which adds one for
  // every line of the file: the table's count and the group's offset are
  // kept here meanwhile, and an entry that starts a group, needs more room or
  // is wide goes through add_piece. The table has them all once it ends.
  class Appender {
   public:
    explicit Appender(LineTable& table) : table_(table) { take_over(); }
    ~Appender() { table_.count_ = count_; }
    Appender(const Appender&) = delete;
    Appender& operator=(const Appender&) = delete;

    void add(size_t offset, size_t length) {
      const size_t from_group = offset - group_offset_;
      if (count_ < plain_until_ && from_group <= kFromGroupMost && length < kWide) [[likely]] {
        entries_[count_++] = static_cast<uint32_t>(from_group << kLengthBits | length);
        return;
      }
      table_.count_ = count_;
      table_.add_piece(offset, length);  // which may grow or throw: the table is whole meanwhile
      take_over();
    }

   private:
    // An entry needs add_piece where it starts a group (at a multiple of
    // the group's size) or the room has run out.
    void take_over() {
      entries_ = table_.entries_;
      count_ = table_.count_;
      const size_t next_group = (count_ + kGroupMask) & ~kGroupMask;
      plain_until_ = next_group < table_.entry_capacity_ ? next_group : table_.entry_capacity_;
      group_offset_ = table_.groups_.empty() ? 0 : table_.groups_.back();
    }

    LineTable& table_;
    uint32_t* entries_ = nullptr;
    size_t count_ = 0;
    size_t plain_until_ = 0;  // the first entry past those that need no add_piece
    size_t group_offset_ = 0;
  };

 private:
  // An entry is one 32-bit word: its length in the low bits, and above them
  // its offset from the first entry of its group of 4,096, which the
  // loader's entries never take more than 129 bytes each to pass. Any other
  // entry is wide: its word holds kWide and the index of its offset and
  // length among the wide ones.
  static constexpr int kLengthBits = 8;
  static constexpr uint32_t kLengthMask = (uint32_t{1} << kLengthBits) - 1;
  static constexpr uint32_t kWide = kLengthMask;
  static constexpr size_t kFromGroupMost = (size_t{1} << (32 - kLengthBits)) - 1;
  static constexpr int kGroupBits = 12;
  static constexpr size_t kGroupMask = (size_t{1} << kGroupBits) - 1;
  struct Wide {
    size_t offset;
    size_t length;
  };

  void make_room(size_t bytes);
  void grow_entries();
  void add_wide(size_t offset, size_t length, bool starts_group);
  void release();

  char* buffer_ = nullptr;
  size_t used_ = 0;      // bytes of the buffer in use
  size_t capacity_ = 0;  // bytes the buffer holds
  size_t count_ = 0;     // entries
  // stored as the buffer is, so that a large table grows by moving its
  // pages rather than by a copy
  uint32_t* entries_ = nullptr;
  size_t entry_capacity_ = 0;
  std::vector<size_t> groups_;  // the offset of each group's first entry
  std::vector<Wide> wide_;
};

// The line at pointer, joined with the next entry when it ends in "&";
// moves pointer past the entries it took. None past the last line, where
// the pointer stays.
std::optional<std::string> fetch(const LineTable& table, int32_t& pointer);

}  // namespace quoral
