/*
 * Builds an ad request in place: the setters write into the private fields of the one request the
 * builder holds, and build() hands out a copy, so later changes to the builder leave earlier
 * requests alone. Repeated list entries are dropped, and only the birthday is validated.
 */
#include "engine/ads/AdRequest.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace engine {

void AdRequest::Builder::addOnce(std::vector<std::string>& list, const std::string& value) {
  if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
}

AdRequest::Builder& AdRequest::Builder::addTestDevice(const std::string& deviceId) {
  addOnce(request_.testDevices_, deviceId);
  return *this;
}

AdRequest::Builder& AdRequest::Builder::addKeyword(const std::string& keyword) {
  addOnce(request_.keywords_, keyword);
  return *this;
}

AdRequest::Builder& AdRequest::Builder::setGender(Gender gender) {
  request_.gender_ = gender;
  return *this;
}

AdRequest::Builder& AdRequest::Builder::setBirthday(int year, int month, int day) {
  const bool inRange = year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= 31;
  // Out-of-range input is replaced by 1 here because the chrono types do not preserve large
  // values, and inRange still rejects it below. 2023-2-29 passes the range test but fails ok().
  const std::chrono::year_month_day date{std::chrono::year{year},
                                         std::chrono::month{static_cast<unsigned>(inRange ? month : 1)},
                                         std::chrono::day{static_cast<unsigned>(inRange ? day : 1)}};
  if (!inRange || !date.ok()) {
    throw std::invalid_argument("AdRequest birthday " + std::to_string(year) + "-" + std::to_string(month) +
                                "-" + std::to_string(day) + " is not a calendar date");
  }
  // Written only after the check, so a rejected date leaves the earlier birthday in place.
  request_.birthday_ = Date{year, month, day};
  return *this;
}

AdRequest::Builder& AdRequest::Builder::tagForChildDirectedTreatment(bool childDirected) {
  request_.childDirected_ = childDirected;
  return *this;
}

AdRequest::Builder& AdRequest::Builder::addExtra(const std::string& key, const std::string& value) {
  request_.extras_[key] = value;
  return *this;
}

AdRequest AdRequest::Builder::build() const { return request_; }

}  // namespace engine
