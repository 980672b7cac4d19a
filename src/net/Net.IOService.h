#pragma once
// The I/O threads of node networking: two threads wait, read and write for every
// connection and listener of the process, so a thousand connections cost no
// thousand threads, while the two ends of a transfer inside one process (or two
// busy peers) do not take turns. Each connection's handlers run on a strand of
// its own, never at the same time. Started on first use; stopped and joined at
// process exit.

#include <asio.hpp>

asio::io_context& NetIOContext();
