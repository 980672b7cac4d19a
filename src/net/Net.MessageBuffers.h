#pragma once
// Message buffers handed back and taken again, so that a run of large messages
// reuses memory whose pages are there already instead of faulting in fresh ones
// for every body (the allocator returns freed memory to the system as it goes).
// Process-wide, safe on any thread, bounded by kMaxKeptBufferBytes and
// kMaxKeptLargeBufferBytes.

#include <cstddef>

#include "Lib.Stream.h"

// What the kept buffers of kMinKeptBuffer to kMaxKeptSmallBuffer bytes of
// capacity hold together at most; a large body grows through such buffers as
// it arrives.
constexpr size_t kMaxKeptBufferBytes = 8 * 1024 * 1024;
constexpr size_t kMinKeptBuffer = 16 * 1024;
constexpr size_t kMaxKeptSmallBuffer = 2 * 1024 * 1024;
// Large buffers, of kMinKeptLargeBuffer to kMaxKeptBuffer bytes of capacity, are
// kept apart, within kMaxKeptLargeBufferBytes: a stored file's block (5 MB)
// travels in one message, and a download has one going out, one coming in, one
// being written and hashed and one waiting for that. Capacities between the two
// ranges are not kept; a take of such a size may get a large buffer.
constexpr size_t kMinKeptLargeBuffer = 4 * 1024 * 1024;
constexpr size_t kMaxKeptBuffer = 8 * 1024 * 1024;
constexpr size_t kMaxKeptLargeBufferBytes = 32 * 1024 * 1024;

// A buffer of `size` bytes: a kept one when one has the room, else a new one.
// The bytes of a kept one are left from its earlier use, so that it is not
// filled twice: the caller overwrites every byte it hands on.
TBytes TakeMessageBuffer(size_t size);
// A kept buffer of `size` bytes, or an empty one when none has the room: unlike
// TakeMessageBuffer, it never makes a new one.
TBytes TakeKeptMessageBuffer(size_t size);
// Keeps `buffer` for a later TakeMessageBuffer when its capacity is kept and the
// bound allows; frees it otherwise.
void KeepMessageBuffer(TBytes buffer);
// The bytes of capacity kept now.
size_t KeptMessageBufferBytes();
