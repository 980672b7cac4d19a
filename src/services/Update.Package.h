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

// Unpacks the package's one file, which must be named as `appPath`'s file, to
// "<appPath>.new" with the running file's permissions. Raises, leaving no
// "<appPath>.new", for any other content.
void UnpackExecutable(const std::string& packageFile, const std::string& appPath);

// Renames `appPath` to "<appPath>.old" and "<appPath>.new" to `appPath`; when
// the second rename fails the first is undone and the failure raised.
void ReplaceExecutable(const std::string& appPath);

// Starts the program `argv[0]` with `argv`, without a shell and without waiting.
void StartProgram(const std::vector<std::string>& argv);
