// The player's results kept between runs.
#include "play/records.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace play {

namespace {

constexpr std::string_view kHeader = "porteno-records 1";
// More than a game can take; a larger figure is not ours.
constexpr int kMostCuts = 9999;

// Howard Hinnant's days-from-civil, for the proleptic Gregorian calendar.
long daysFromCivil(long y, unsigned m, unsigned d) {
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long>(doe) - 719468;
}

bool leap(long y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// Splits a line at spaces; empty fields (doubled spaces) are not ours.
std::vector<std::string_view> fields(std::string_view line) {
  std::vector<std::string_view> out;
  while (true) {
    const std::size_t space = line.find(' ');
    out.push_back(line.substr(0, space));
    if (space == std::string_view::npos) break;
    line.remove_prefix(space + 1);
  }
  return out;
}

// A whole number in [low, high], digits only.
template <typename T>
std::optional<T> number(std::string_view text, T low, T high) {
  if (text.empty() || text.size() > 20) return std::nullopt;
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.front() == '-' || text.front() == '+')
    return std::nullopt;
  if (value < low || value > high) return std::nullopt;
  return value;
}

}  // namespace

std::optional<long> daysSinceEpoch(std::uint64_t yyyymmdd) {
  const std::uint64_t year = yyyymmdd / 10000;
  const auto month = static_cast<unsigned>(yyyymmdd / 100 % 100);
  const auto day = static_cast<unsigned>(yyyymmdd % 100);
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return std::nullopt;
  static constexpr unsigned kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const unsigned length = kLengths[month - 1] + (month == 2 && leap(static_cast<long>(year)) ? 1 : 0);
  if (day > length) return std::nullopt;
  return daysFromCivil(static_cast<long>(year), month, day);
}

std::uint64_t dateOfDays(long days) {
  // Hinnant's civil-from-days.
  days += 719468;
  const long era = (days >= 0 ? days : days - 146096) / 146097;
  const auto doe = static_cast<unsigned>(days - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  const long y = static_cast<long>(yoe) + era * 400 + (m <= 2);
  return static_cast<std::uint64_t>(y) * 10000 + m * 100 + d;
}

LayoutRecord& Records::touch(std::uint64_t number) {
  auto it = std::find_if(layouts_.begin(), layouts_.end(),
                         [&](const LayoutRecord& r) { return r.number == number; });
  if (it == layouts_.end()) {
    layouts_.insert(layouts_.begin(), LayoutRecord{number, 0, 0});
  } else {
    std::rotate(layouts_.begin(), it, it + 1);
  }
  return layouts_.front();
}

void Records::keepWithinBound() {
  while (layouts_.size() > kLayoutsKept) {
    // The most recent is the one just played: it always stays.
    auto unsolved = std::find_if(layouts_.rbegin(), layouts_.rend() - 1,
                                 [](const LayoutRecord& r) { return r.best == 0; });
    if (unsolved == layouts_.rend() - 1) {
      layouts_.pop_back();
    } else {
      layouts_.erase(std::next(unsolved).base());
    }
  }
}

void Records::started(std::uint64_t number) {
  LayoutRecord& record = touch(number);
  record.attempts = std::min(record.attempts + 1, kMostAttempts);
  keepWithinBound();
}

Records::Solve Records::solved(std::uint64_t number, int cuts, std::uint64_t solvedOn) {
  Solve result;
  LayoutRecord& record = touch(number);
  // A layout solved without its start on record (the file was replaced meanwhile) was still played once.
  record.attempts = std::max(record.attempts, 1);
  if (cuts > 0 && (record.best == 0 || cuts < record.best)) {
    record.best = std::min(cuts, kMostCuts);
    result.newBest = true;
  }
  keepWithinBound();

  const auto day = daysSinceEpoch(solvedOn);
  if (!day || number != solvedOn) return result;
  result.countsForDay = true;
  const auto last = daysSinceEpoch(streakLastDay_);
  if (last && *day == *last) return result;
  // A clock set back to a day before the last one counted changes nothing.
  if (last && *day < *last) return result;
  streakLength_ = last && *day == *last + 1 ? streakLength_ + 1 : 1;
  streakLastDay_ = solvedOn;
  longest_ = std::max(longest_, streakLength_);
  return result;
}

const LayoutRecord* Records::find(std::uint64_t number) const {
  auto it = std::find_if(layouts_.begin(), layouts_.end(),
                         [&](const LayoutRecord& r) { return r.number == number; });
  return it == layouts_.end() ? nullptr : &*it;
}

int Records::streak(std::uint64_t today) const {
  const auto day = daysSinceEpoch(today);
  const auto last = daysSinceEpoch(streakLastDay_);
  if (!day || !last) return 0;
  // A clock set back before the last day counted still shows the streak.
  return *day <= *last + 1 ? streakLength_ : 0;
}

std::string Records::serialise() const {
  std::string out(kHeader);
  out += '\n';
  if (streakLastDay_ != 0) {
    out += "streak " + std::to_string(streakLastDay_) + ' ' + std::to_string(streakLength_) + ' ' +
           std::to_string(longest_) + '\n';
  }
  for (const LayoutRecord& r : layouts_) {
    out += "layout " + std::to_string(r.number) + ' ' + std::to_string(r.attempts) + ' ' +
           std::to_string(r.best) + '\n';
  }
  return out;
}

Records::Reading Records::parse(std::string_view text) {
  Reading reading;
  if (text.find('\0') != std::string_view::npos) {
    reading.garbled = true;
    return reading;
  }
  bool header = false;
  bool streakSeen = false;
  Records& records = reading.records;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    if (!header) {
      // The first line says whose file this is; anything else is not ours to read.
      if (line != kHeader) {
        reading.garbled = true;
        reading.records = Records{};
        return reading;
      }
      header = true;
      continue;
    }
    const auto f = fields(line);
    bool good = false;
    if (f.size() == 4 && f[0] == "streak" && !streakSeen) {
      const auto last = number<std::uint64_t>(f[1], 0, UINT64_MAX);
      const auto length = number<int>(f[2], 1, kMostAttempts);
      const auto longest = number<int>(f[3], 1, kMostAttempts);
      if (last && daysSinceEpoch(*last) && length && longest && *longest >= *length) {
        records.streakLastDay_ = *last;
        records.streakLength_ = *length;
        records.longest_ = *longest;
        streakSeen = true;
        good = true;
      }
    } else if (f.size() == 4 && f[0] == "layout") {
      const auto n = number<std::uint64_t>(f[1], 0, UINT64_MAX);
      const auto attempts = number<int>(f[2], 1, kMostAttempts);
      const auto best = number<int>(f[3], 0, kMostCuts);
      // A second line for one layout is not ours: the first, the more recent, stands.
      if (n && attempts && best && !records.find(*n)) {
        // Lines past the bound are the least recently played: left out without a word.
        if (records.layouts_.size() < kLayoutsKept)
          records.layouts_.push_back(LayoutRecord{*n, *attempts, *best});
        good = true;
      }
    }
    if (!good) ++reading.badLines;
  }
  return reading;
}

}  // namespace play
