#pragma once
// The asio loop's type, declared for the headers that keep asio out: they take or hold the
// loop by pointer, and only their sources include asio.

namespace boost {
namespace asio {
class io_context;
}
}  // namespace boost
