#pragma once
// The I/O threads of node networking: two threads wait, read and write for every
// connection and listener of the process, so a thousand connections cost no
// thousand threads, while the two ends of a transfer inside one process (or two
// busy peers) do not take turns. Each connection's handlers run on a strand of
// its own, never at the same time. Started on first use; stopped and joined at
// process exit.

#include <asio.hpp>

#include <functional>

asio::io_context& NetIOContext();

// Runs `proc` on `executor` (a strand of the I/O threads) and returns once it
// has run: a listener closed so has freed its address when the caller goes on,
// for a server that starts again on it at once. The I/O threads never wait for
// another thread, so the wait ends. From an I/O thread it only posts `proc`;
// once the I/O threads have stopped (at process exit) it runs `proc` here. An
// exception of `proc` is raised again in the caller.
void RunOnIOThreads(const asio::any_io_executor& executor, std::function<void()> proc);
