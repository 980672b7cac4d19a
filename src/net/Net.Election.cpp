/*
 * Picks a server index from the candidates' rolls and tests whether an address accepts
 * connections; neither function keeps state.
 */
#include "Net.Election.h"

#include <asio.hpp>

int ChooseByRolls(const std::vector<uint32_t>& rolls) {
  if (rolls.empty()) return -1;
  uint32_t sum = 0;
  for (const uint32_t roll : rolls) sum += roll;
  return int(sum % rolls.size());
}

bool ProbeServer(const std::string& address, uint16_t port, std::chrono::milliseconds timeout) {
  asio::error_code error;
  const auto ip = asio::ip::make_address_v4(address, error);
  if (error) return false;
  asio::io_context io;
  asio::ip::tcp::socket socket(io);
  bool opened = false;
  socket.async_connect({ip, port}, [&](const asio::error_code& e) { opened = !e; });
  // If time runs out first, the handler has not run and opened stays false.
  io.run_for(timeout);
  return opened;
}
