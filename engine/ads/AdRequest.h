#pragma once
// The targeting a load of the primary ad network carries, put together with AdRequest::Builder.

#include "engine/ads/Gender.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// An immutable ad request; make one with AdRequest::Builder, a fresh one per load.
class AdRequest {
public:
  /// A calendar date (year 1..9999, month 1..12, day within the month).
  struct Date {
    int year = 0;
    int month = 0;
    int day = 0;
    friend bool operator==(const Date&, const Date&) = default;
  };

  class Builder;

  /// Test devices in the order added.
  const std::vector<std::string>& testDevices() const { return testDevices_; }
  /// Keywords in the order added.
  const std::vector<std::string>& keywords() const { return keywords_; }
  Gender gender() const { return gender_; }
  /// Empty when no birthday was set.
  const std::optional<Date>& birthday() const { return birthday_; }
  /// Empty when the request was not tagged either way.
  const std::optional<bool>& childDirected() const { return childDirected_; }
  const std::map<std::string, std::string>& extras() const { return extras_; }

private:
  AdRequest() = default;
  std::vector<std::string> testDevices_;
  std::vector<std::string> keywords_;
  Gender gender_ = Gender::Unknown;
  std::optional<Date> birthday_;
  std::optional<bool> childDirected_;
  std::map<std::string, std::string> extras_;
};

/// Collects the parts of a request; each setter returns the builder for chaining.
class AdRequest::Builder {
public:
  /// Adds a device that receives test ads; repeats are kept once.
  Builder& addTestDevice(const std::string& deviceId);
  /// Adds a targeting keyword; repeats are kept once.
  Builder& addKeyword(const std::string& keyword);
  Builder& setGender(Gender gender);
  /// Sets the audience birthday; throws std::invalid_argument for a date that does not exist.
  Builder& setBirthday(int year, int month, int day);
  /// Marks the request as directed (or not) at children.
  Builder& tagForChildDirectedTreatment(bool childDirected);
  /// Adds a network-specific extra; a repeated key takes the later value.
  Builder& addExtra(const std::string& key, const std::string& value);
  /// A request with everything added so far (the builder can go on being used).
  AdRequest build() const;

private:
  static void addOnce(std::vector<std::string>& list, const std::string& value);
  AdRequest request_;
};

}  // namespace engine
