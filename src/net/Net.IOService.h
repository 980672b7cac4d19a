#pragma once
// The one I/O thread of node networking: every connection and listener of the
// process waits, reads and writes on it, so a thousand connections cost no
// thousand threads. Started on first use; stopped and joined at process exit.

#include <asio.hpp>

asio::io_context& NetIOContext();
