#pragma once
// SceneError: a scene or content file that cannot be used. The message names the file, where in
// it (a JSON path such as /objects/3/components/0/text, or a line and column), and what was
// expected.

#include <stdexcept>

namespace engine {

class SceneError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace engine
