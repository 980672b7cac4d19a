#pragma once
// The update package on this platform: a zip archive holding one plain file
// named as the running executable, signed by the publisher. Nothing of it is
// opened before its signature is checked, and the running program is replaced
// only by a whole, checked file.

#include <string>
#include <vector>

// The lower-case hexadecimal SHA-256 of the file's content.
std::string FileSHA256Hex(const std::string& fileName);

// The text the publisher signs: "<package key>\n<version>\n<SHA-256 hex of the package>".
std::string PackageSignedText(const std::string& packageKey, const std::string& version,
                              const std::string& packageFile);

// Raises unless `signatureBase64` is the publisher's signature of the
// package's signed text under `publisherKeyPem` (RSA PKCS #1 v1.5 or ECDSA
// over SHA-256, or Ed25519).
void VerifyPackage(const std::string& packageFile, const std::string& packageKey, const std::string& version,
                   const std::string& signatureBase64, const std::string& publisherKeyPem);

// Whether a user other than this one (or the system's) may create, replace or
// remove names in the folder that holds `appPath`, or rename any folder above
// it up to the root (one that others may write without the sticky bit, or
// that another user owns), or owns a link on the way to it (which it may
// point elsewhere at any time): a program there cannot be replaced safely.
bool OthersMayWriteFolderOf(const std::string& appPath);

// Unpacks the package's one file, which must be named as `appPath`'s file, to
// "<appPath>.new" with the running file's permissions less the set-user-ID,
// set-group-ID and group and other write bits. It is unpacked in a new folder
// beside the program that only this user may enter, every name reached through
// the opened program folder, and nothing is written through an existing name.
// Raises, leaving no "<appPath>.new", for any other content, for a program whose
// folder others may write, and when no program file is at `appPath`.
void UnpackExecutable(const std::string& packageFile, const std::string& appPath);

// Renames `appPath` to "<appPath>.old" and "<appPath>.new" to `appPath`, both
// within the opened program folder; when the second rename fails the first is
// undone and the failure raised.
void ReplaceExecutable(const std::string& appPath);

// The argument that makes a program started by an update wait, before anything
// else, until the program that started it has ended (WaitForPreviousProgram),
// so that the data folder's lock and the ports are free; and the bound of that wait.
inline constexpr char kAfterUpdateArgument[] = "--after-update";
inline constexpr int kPreviousProgramWaitMs = 30000;
// The descriptor on which the started program sees this one end.
inline constexpr int kPreviousProgramFd = 3;

// Starts the program `argv[0]` with `argv`, without a shell and without
// waiting. It gets the standard streams and, as kPreviousProgramFd, the read
// end of a pipe whose write end this process holds until it ends (or calls
// ReleaseStartedPrograms); no other descriptor of this process reaches it.
void StartProgram(const std::vector<std::string>& argv);
// Closes the write ends StartProgram keeps, as the end of this process does.
void ReleaseStartedPrograms();

// Takes kAfterUpdateArgument out of `arguments`; when it was there, waits
// until the program that started this one has ended (descriptor `fd` reaches
// its end) or `timeoutMs` have passed, and closes `fd`. False when the wait
// timed out.
bool WaitForPreviousProgram(std::vector<std::string>& arguments, int timeoutMs = kPreviousProgramWaitMs,
                            int fd = kPreviousProgramFd);
