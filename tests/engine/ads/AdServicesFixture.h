#pragma once
// Test fixture for the ad services: stands in for the World's input phase and records which
// callbacks the services handed to it, by source name.

#include "engine/ads/AdServices.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class AdServicesFixture : public ::testing::Test {
protected:
  engine::AdServices ads{engine::AdFill::Always, 1};
  /// Source names of the callbacks delivered since the last take(), in order.
  std::vector<std::string> heard;

  /// One frame as the World runs it: its start, then its input phase delivers what is due.
  void frame() {
    ads.beginFrame();
    ads.deliver([this](const std::string& who, const std::function<void()>& call) {
      heard.push_back(who);
      call();
    });
  }
  /// The sources heard so far, clearing the record.
  std::vector<std::string> take() { return std::exchange(heard, {}); }
};
