#pragma once

// C++20 coroutines for every compiler the game is built with. GCC and the desktop's libstdc++
// have <coroutine>; the browser build's libc++ still has them only as <experimental/coroutine>,
// which its Clang accepts in C++20 mode. The names the engine uses are made visible in std either
// way, so timed sequences are written once.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
