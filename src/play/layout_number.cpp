// A layout's number, read by one rule wherever it comes from.
#include "play/layout_number.h"

namespace play {

// A stray character is recorded even after TooLarge, because its check comes before the early
// return; a digit never clears a fault.
void NumberReader::add(char c) {
  any_ = true;
  if (c < '0' || c > '9') {
    fault_ = ReadFault::NotANumber;
    return;
  }
  if (fault_ != ReadFault::None) return;
  const auto digit = static_cast<std::uint64_t>(c - '0');
  // Tested before multiplying, so value_ cannot wrap: at 1844674407370955161 a 5 still fits, while
  // a 6 lowers the quotient to ...160 and is refused.
  if (value_ > (UINT64_MAX - digit) / 10) {
    fault_ = ReadFault::TooLarge;
    return;
  }
  value_ = value_ * 10 + digit;
}

NumberReading NumberReader::result() const {
  if (!any_) return {std::nullopt, ReadFault::Empty};
  if (fault_ != ReadFault::None) return {std::nullopt, fault_};
  return {value_, ReadFault::None};
}

NumberReading readLayoutNumber(std::string_view text) {
  NumberReader reader;
  for (const char c : text) reader.add(c);
  return reader.result();
}

bool isRealDate(const Date& date) {
  // The month must be in range before it indexes kDays below.
  if (date.year < 1000 || date.year > 9999 || date.month < 1 || date.month > 12 || date.day < 1) return false;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (date.year % 4 == 0 && date.year % 100 != 0) || date.year % 400 == 0;
  const int last = date.month == 2 && leap ? 29 : kDays[date.month - 1];
  return date.day <= last;
}

DateReading readDate(std::string_view text) {
  if (text.empty()) return {std::nullopt, ReadFault::Empty};
  // The length is checked first, so the fixed positions read here and below exist.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return {std::nullopt, ReadFault::NotADate};
  const NumberReading year = readLayoutNumber(text.substr(0, 4));
  const NumberReading month = readLayoutNumber(text.substr(5, 2));
  const NumberReading day = readLayoutNumber(text.substr(8, 2));
  // Any fault in a part, such as a sign or letter, becomes NotADate; at most four digits always
  // fit an int.
  if (!year.value || !month.value || !day.value) return {std::nullopt, ReadFault::NotADate};
  const Date date{static_cast<int>(*year.value), static_cast<int>(*month.value),
                  static_cast<int>(*day.value)};
  if (!isRealDate(date)) return {std::nullopt, ReadFault::NoSuchDay};
  return {date, ReadFault::None};
}

std::uint64_t dayNumber(const Date& date) {
  return static_cast<std::uint64_t>(date.year) * 10000 + static_cast<std::uint64_t>(date.month) * 100 +
         static_cast<std::uint64_t>(date.day);
}

std::optional<Date> dateOfNumber(std::uint64_t number) {
  // Keeps the year to four digits, so the narrowing casts lose nothing.
  if (number > 99999999) return std::nullopt;
  // 20270101 splits into 2027, then 202701 % 100 = 1, then 1, undoing dayNumber.
  const Date date{static_cast<int>(number / 10000), static_cast<int>(number / 100 % 100),
                  static_cast<int>(number % 100)};
  if (!isRealDate(date)) return std::nullopt;
  return date;
}

}  // namespace play
