#pragma once
// The peer protocol's vocabulary: the package codes, the version text, and the
// readers and writers of the package payloads. Every reader takes bytes from a
// peer and never raises on their content, except the inflation of compressed
// blocks, which refuses what does not inflate or inflates past the cap.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Lib.Stream.h"
#include "Net.Socket.h"

enum : int32_t {
  UNCONFIRMED_TRANSACTIONS = 500,
  ACCUMULATED_TRANSACTIONS = 501,
  BLOCKS_DATA = 502,
  BLOCKS_ZIPDATA = 503,
  BLOCKS_PARTDATA = 505,
  BLOCKS_ZIPPARTDATA = 506,
  REQUEST_BLOCKS = 700,
  CHANGE_SERVER = 701,
  SET_SERVER = 702,
  ACCEPT_SERVER = 703,
  BIND_ACCOUNT = 704,
  REQUEST_ROLL = 705,
  RESPONSE_ROLL = 706,
  BIND_ADDRESS = 707,
  REQUEST_PARTBLOCKS = 708,
  ECHO = 720,
  NET_CLIENTS = 721,
  NET_SERVERS = 722,
  CLIENT_INFO = 723,
  REMOTE_COMMAND = 724,
};

// The payloads of a batch of requests, of blocks, of part blocks.
using TData = std::vector<TBytes>;

constexpr int32_t kNetVersion = 7;
constexpr uint16_t kNetPort = 5555;
// CLIENT_INFO's platform number of this build: Linux.
constexpr int32_t kClientPlatform = 6;
// Block streams from this size on travel compressed.
constexpr int64_t kZipThreshold = 1025;
// A compressed payload may inflate to no more than a message may hold.
constexpr uint64_t kMaxInflatedSize = kMaxMessageSize;

// The network name, "." and the protocol version: "mainnet.7".
std::string VersionText(const std::string& network, int32_t version = kNetVersion);

// The text of a payload (ANSI, which is UTF-8 here; broken sequences read as U+FFFD).
std::string PayloadText(const TBytes& payload);
// The text cut at every single space, empty parts kept.
std::vector<std::string> SplitAtSpaces(const std::string& text);
// The whole text as a decimal integer (an optional sign, then digits); 0 when it
// is not one or does not fit.
int64_t DecimalOr0(std::string_view text);
int32_t Decimal32Or0(std::string_view text);
// Whether the dotted address lies in 127.0.0.0/8.
bool IsLoopbackAddress(const std::string& address);

// REQUEST_PARTBLOCKS from this index on, past any chain's end, is answered
// with the master count alone (and the master chain's empty section): the
// question a node asks a configured server for its count.
constexpr int64_t kCountQuestionIndex = int64_t(1) << 62;

// A master-chain index payload (700, 708): 8 bytes, signed, little-endian.
TBytes MasterIndexPayload(int64_t index);
// False, leaving `index` alone, when the payload is shorter than 8 bytes.
bool ReadMasterIndex(const TBytes& payload, int64_t& index);

// CHANGE_SERVER: the version text, the server and, when not empty, the service node.
std::string ChangeServerText(const std::string& versionText, const std::string& server,
                             const std::string& service = {});

// A compressed payload that would inflate past its limit.
ZT_DECLARE_EXCEPTION(EInflateLimit, EStreamError);

// zlib format at the fastest level. A long stream is compressed in parts
// shared with worker threads, still as one zlib stream.
TBytes Deflate(const uint8_t* data, size_t size);
// Raises EStreamError "invalid compressed data" for bytes that do not inflate,
// and EInflateLimit when they would inflate past `limit` bytes.
TBytes Inflate(const TBytes& payload, uint64_t limit = kMaxInflatedSize);
