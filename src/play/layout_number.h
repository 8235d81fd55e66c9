// A layout's number: how it is read from a command line or an address, and
// the day's layout, numbered by its date.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace play {

// Why a text is not a layout number or a date.
enum class ReadFault {
  None,
  Empty,       // nothing given
  NotANumber,  // something other than the digits 0-9 (a sign too)
  TooLarge,    // more than 18446744073709551615
  NotADate,    // not YYYY-MM-DD
  NoSuchDay,   // a month or day that the calendar does not have
};

// A whole number of digits only, leading zeros allowed: "007" is 7.
struct NumberReading {
  std::optional<std::uint64_t> value;
  ReadFault fault = ReadFault::None;
};
NumberReading readLayoutNumber(std::string_view text);

// The same rule a character at a time, for a text of any length that is not
// held whole (the page's address).
class NumberReader {
 public:
  void add(char c);
  NumberReading result() const;

 private:
  std::uint64_t value_ = 0;
  bool any_ = false;
  ReadFault fault_ = ReadFault::None;
};

struct Date {
  int year = 0;   // 1000..9999, so the layout number has eight digits
  int month = 0;  // 1..12
  int day = 0;    // 1..31
  bool operator==(const Date&) const = default;
};

// YYYY-MM-DD, each part read as a layout number is, of four, two and two digits.
struct DateReading {
  std::optional<Date> value;
  ReadFault fault = ReadFault::None;
};
DateReading readDate(std::string_view text);

bool isRealDate(const Date& date);

// The day's layout number: 2027-01-01 is 20270101. Never to change, so players can compare days.
std::uint64_t dayNumber(const Date& date);

// The date whose layout `number` is, when it is one.
std::optional<Date> dateOfNumber(std::uint64_t number);

}  // namespace play
