#pragma once
// Small stateless routines of the HTTP layer: the MIME table, percent coding, the
// splitting of request targets and URLs, request and status lines, and header
// parameters (name=value items). None of them raises.

#include <cstdint>
#include <string>

std::string GetMIMEType(const std::string& extension);
// The extension of the first row whose content type is a prefix of `contentType`;
// empty when none is.
std::string GetMIMEExtension(const std::string& contentType);

// Decoded target; the input unchanged when a "%" is not followed by two hex digits.
std::string URLDecode(const std::string& text);
// Percent-encodes path, query and fragment of a whole request target.
std::string URLEncode(const std::string& resource);

void SplitResource(const std::string& resource, std::string& path, std::string& query, std::string& fragment);
std::string ResourcePath(const std::string& resource);
void SplitURL(const std::string& url, std::string& scheme, std::string& host, std::string& resource);

std::string AdjustFileExtension(const std::string& fileName, const std::string& contentType);
// Paths use "/" on this platform, so the path comes back unchanged.
std::string LocalPath(const std::string& path);

// False, with all three outputs empty, when the line has no two distinct spaces.
bool ParseRequestLine(const std::string& line, std::string& method, std::string& resource,
                      std::string& protocol);
// False when the code is not a decimal integer; the outputs may be partly filled.
bool ParseStatusLine(const std::string& line, std::string& protocol, int32_t& code, std::string& text);

// The ";"-separated item of `value` that starts with `name` and "=", trimmed; or empty.
std::string GetHeaderParam(const std::string& value, const std::string& name);
// The text after the first "=" without surrounding spaces and quotes; or empty.
std::string GetParamValue(const std::string& param);
// The text after the first ":" without surrounding spaces; or empty.
std::string GetHeaderLineValue(const std::string& line);

// Helpers shared by the HTTP units.
std::string TrimText(const std::string& text);
// A decimal integer that fits 32 bits (optional sign, nothing else).
bool TryStrToInt32(const std::string& text, int32_t& value);
bool TryStrToInt64(const std::string& text, int64_t& value);
