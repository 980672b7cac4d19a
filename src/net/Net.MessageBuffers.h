#pragma once
// Message buffers handed back and taken again, so that a run of large messages
// reuses memory whose pages are there already instead of faulting in fresh ones
// for every body (the allocator returns freed memory to the system as it goes).
// Process-wide, safe on any thread, bounded by kMaxKeptBufferBytes.

#include <cstddef>

#include "Lib.Stream.h"

// What the kept buffers hold together at most; only buffers of kMinKeptBuffer
// to kMaxKeptBuffer bytes of capacity are kept. Messages of a few MiB (a stored
// file's block travels in one) are kept, and so are the buffers their bodies
// grow through as they arrive, with room for one going out and one coming in.
constexpr size_t kMaxKeptBufferBytes = 24 * 1024 * 1024;
constexpr size_t kMinKeptBuffer = 16 * 1024;
constexpr size_t kMaxKeptBuffer = 8 * 1024 * 1024;

// A buffer of `size` bytes: a kept one when one has the room, else a new one.
// The bytes of a kept one are left from its earlier use, so that it is not
// filled twice: the caller overwrites every byte it hands on.
TBytes TakeMessageBuffer(size_t size);
// Keeps `buffer` for a later TakeMessageBuffer when its capacity is kept and the
// bound allows; frees it otherwise.
void KeepMessageBuffer(TBytes buffer);
// The bytes of capacity kept now.
size_t KeptMessageBufferBytes();
