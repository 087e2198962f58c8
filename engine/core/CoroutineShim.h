#pragma once
// One place that names the coroutine header. The desktop toolchain has <coroutine>; the browser
// toolchain only ships <experimental/coroutine>, so everything else includes this file instead.

#if __has_include(<coroutine>) && !defined(CROSSTOWN_EXPERIMENTAL_COROUTINES)
#include <coroutine>
namespace engine::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::co
#else
#include <experimental/coroutine>
namespace engine::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine::co
#endif
